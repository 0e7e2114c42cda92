#pragma once
// The pictures of a page: where an image shows (clipped to the regions that cut it, as lines are,
// and not at all outside them), and each image definition's picture, read and decoded at the
// first of its images that shows, and only when the page's memory has room for its pixels and for
// their decoding. Its other images share the pixels.

#include "host/db/database.h"
#include "host/plot/backends/page.h"
#include "host/plot/backends/page_memory.h"
#include "host/plot/frontend/clip.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::plot {

// The regions that cut the picture whose corners (in order round it) are given: it is clipped to
// them; the regions it lies wholly within are left out. Nullopt when it lies wholly outside one:
// it shows nowhere. The edges and corners it tests are work spent from the innermost budget open.
std::optional<std::vector<PageClipRegion>> PictureClips(const std::vector<PagePoint>& corners,
                                                        const PageClips& clips);

class PagePictures {
public:
    enum class Read {
        Decoded,      // the pixels are there
        NoDefinition, // the image's definition does not open
        Unreadable,   // the file is missing, foreign or damaged
        NoRoom,       // the page's memory has no room for its pixels and their decoding
    };
    struct Picture {
        Read read = Read::Unreadable;
        std::string path; // the file read (UTF-8)
        std::shared_ptr<const PagePixels> pixels;
    };

    explicit PagePictures(AcDbDatabase& db) : mDb(db) {}

    // The picture of the image definition, read at the first call when `room` bytes hold what
    // `memory` counts for its pixels and what decoding takes meanwhile (the file's bytes, the
    // decoder's own copy of the pixels); the same answer at every later call.
    const Picture& picture(AcDbObjectId definition, std::size_t room, const PageMemory& memory);

private:
    // A picture's file: as stored, else (a relative name) beside the drawing.
    std::string pathOf(const std::string& stored) const;
    Picture read(const std::string& path, std::size_t room, const PageMemory& memory) const;

    AcDbDatabase& mDb;
    std::map<AcDbObjectId, Picture> mPictures;
};

} // namespace host::plot
