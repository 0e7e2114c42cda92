#pragma once
// Plot media: the sizes a plotter configuration offers, read from its media file (.pmp) or from
// the configuration's own default medium.

#include "host/plot/devices/pia_file.h"

#include <optional>
#include <string>
#include <vector>

namespace host::plot {

// Media beyond this count in one file are ignored.
inline constexpr std::size_t kMaxMedia = 4096;

struct Medium {
    std::u16string canonicalName;   // the stable key ("P_(420.00_x_297.00_MM)")
    std::u16string localizedName;   // the readable name ("ZK_A3"); the canonical name when absent
    std::u16string descriptionName; // the description entry it uses
    // The page and its printable rectangle from the lower-left corner: millimetres, or pixels for
    // raster kinds. Width and height are as written: a tall medium has width < height.
    double width = 0;
    double height = 0;
    double printableLlx = 0;
    double printableLly = 0;
    double printableUrx = 0;
    double printableUry = 0;
    bool inPixels = false;

    bool operator==(const Medium&) const = default;
};

struct MediaResult {
    std::optional<std::vector<Medium>> media;
    std::string error; // set when media is empty
};

// The media of a parsed media file in file order: each size entry joined by name with its
// description entry. Entries with no description, a non-positive size or printable bounds outside
// the page are skipped; a file with a `udm` block but no usable medium is refused.
MediaResult MediaFromMediaFile(const PiaFile& file, bool inPixels);

// Reads a media file (text in the system ANSI code page).
MediaResult LoadMediaFile(const std::string& utf8Path, bool inPixels);

// The default medium a configuration holds in its `media` block; empty when it has none.
std::optional<Medium> DefaultMediumOfConfig(const PiaFile& file, bool inPixels);

// The medium of that canonical name (ASCII case not counting); null when absent.
const Medium* FindMedium(const std::vector<Medium>& media, std::u16string_view canonicalName);

} // namespace host::plot
