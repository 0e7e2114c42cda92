#pragma once
// cairo names a picture in its page's resources once for every time the page shows it
// ("/XObject << /x6 6 0 R /x6 6 0 R ... >>"): a dictionary of repeated keys, which PDF does not
// allow and checkers refuse. This filter stands between cairo and the file and blanks each repeat
// with as many spaces, so every byte keeps its offset and cairo's cross-reference table stays right.

#include <set>
#include <string>
#include <string_view>

namespace host::plot {

class PdfRepeatedNames {
public:
    // Takes the next bytes cairo wrote and appends to `out` those that are settled (an entry that
    // may still prove a repeat is held back until it is whole).
    void feed(std::string_view bytes, std::string& out);
    // Appends the bytes held back: the document is whole.
    void finish(std::string& out);

private:
    // Goes through the held bytes from `at`; answers where the settled ones end.
    std::size_t settle(std::size_t at);

    std::string mHeld;
    bool mInNames = false;
    std::set<std::string, std::less<>> mNames;
};

// The same over a whole document.
void BlankRepeatedNames(std::string& pdf);

} // namespace host::plot
