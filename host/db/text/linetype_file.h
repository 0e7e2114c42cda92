#pragma once
// Line type definition files (.lin): each definition is a header line "*NAME,description"
// followed by a pattern line "A,dash,dash,...": a positive length draws, a negative one leaves a
// gap, 0 draws a dot. Lines starting with ";;" are comments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::text {

struct LinetypeDef {
    std::string name;
    std::string description;
    std::vector<double> dashes;

    // The sum of the dash and gap lengths.
    double patternLength() const;
};

// The definitions of a .lin file in file order. Complex line types keep their dashes and drop the
// shape or text parts in [ ... ]. A definition whose pattern is damaged (an unknown alignment, a
// value that is not a number, too many dashes, no pattern line) is skipped; the others are kept.
// A name defined twice keeps its first definition. Empty optional when the file cannot be read.
std::optional<std::vector<LinetypeDef>> ReadLinetypeFile(const std::string& utf8Path);

// The same for the text of a .lin file.
std::vector<LinetypeDef> ParseLinetypes(std::string_view text);

// The path of a line type file shipped in the host's data folder ("acad.lin", "acadiso.lin"),
// its case not counting; a name holding a '/' is taken as a path.
std::optional<std::string> FindLinetypeFile(std::string_view fileName);

} // namespace host::text
