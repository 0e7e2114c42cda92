/*
 * Blanks repeated entries in PDF bytes that arrive in pieces of any size. Each piece joins the
 * held bytes, which settle walks as a scanner with two states: searching for the opening of a
 * picture dictionary, or reading its entries. What can no longer change is passed on and erased;
 * the state and the names seen last from one call to the next, so an entry cut between two pieces
 * is still judged whole. finish has to come last, or the held tail never reaches the output.
 */
#include "host/plot/backends/pdf_repeated_names.h"

#include <algorithm>

namespace host::plot {
namespace {

constexpr std::string_view kNames = "/XObject <<";
// No entry cairo writes ("/x12 34 0 R") is nearly this long: a longer one is no entry of its.
constexpr std::size_t kLongestEntry = 64;

bool Blank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Where the entry "/NAME N G R" starting at `at` ends; npos when the bytes end before it does,
// `at` when they hold no such entry.
std::size_t EntryEnd(std::string_view bytes, std::size_t at) {
    std::size_t i = at + 1;
    const auto more = [&bytes, &i] { return i < bytes.size(); };
    while (more() && !Blank(bytes[i]) && bytes[i] != '/' && bytes[i] != '>')
        ++i;
    for (int number = 0; number < 2; ++number) {
        const std::size_t blanks = i;
        while (more() && Blank(bytes[i]))
            ++i;
        const std::size_t digits = i;
        while (more() && Digit(bytes[i]))
            ++i;
        // Running out of bytes is tested before the shape: "/x6 6" may still grow into "/x6 66 0
        // R", so it is undecided, not wrong.
        if (!more())
            return std::string_view::npos;
        if (i == blanks || digits == i)
            return at;
    }
    const std::size_t blanks = i;
    while (more() && Blank(bytes[i]))
        ++i;
    if (!more())
        return std::string_view::npos;
    return i > blanks && bytes[i] == 'R' ? i + 1 : at;
}

} // namespace

void PdfRepeatedNames::feed(std::string_view bytes, std::string& out) {
    mHeld.append(bytes);
    const std::size_t settled = settle(0);
    out.append(mHeld, 0, settled);
    mHeld.erase(0, settled);
}

void PdfRepeatedNames::finish(std::string& out) {
    out += mHeld;
    mHeld.clear();
    mInNames = false;
}

std::size_t PdfRepeatedNames::settle(std::size_t at) {
    while (true) {
        if (!mInNames) {
            const std::size_t found = mHeld.find(kNames, at);
            // The last 10 bytes may be the start of the 11-byte opening, so 100 held bytes settle
            // up to 90, though never back before `at`.
            if (found == std::string::npos)
                return std::max(at, mHeld.size() - std::min(mHeld.size(), kNames.size() - 1));
            at = found + kNames.size();
            mInNames = true;
            // A name counts as a repeat only within one dictionary.
            mNames.clear();
            continue;
        }
        while (at < mHeld.size() && Blank(mHeld[at]))
            ++at;
        if (at == mHeld.size())
            return at;
        if (mHeld[at] != '/') {
            // ">>" or anything else: the dictionary's names end here.
            mInNames = false;
            // `at` stays put, so the search for the next dictionary starts at this very byte.
            continue;
        }
        const std::size_t end = EntryEnd(mHeld, at);
        if (end == std::string::npos) {
            if (mHeld.size() - at <= kLongestEntry)
                return at;
            mInNames = false;
            continue;
        }
        if (end == at || end - at > kLongestEntry) {
            mInNames = false;
            continue;
        }
        std::size_t nameEnd = at + 1;
        while (!Blank(mHeld[nameEnd]))
            ++nameEnd;
        const std::string_view name(mHeld.data() + at, nameEnd - at);
        // Only the name is compared: the first entry stays, and a later one is blanked whatever
        // object it points to.
        if (mNames.contains(name))
            std::fill(mHeld.begin() + static_cast<std::ptrdiff_t>(at),
                      mHeld.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        else
            mNames.emplace(name);
        at = end;
    }
}

void BlankRepeatedNames(std::string& pdf) {
    PdfRepeatedNames names;
    std::string out;
    out.reserve(pdf.size());
    names.feed(pdf, out);
    names.finish(out);
    pdf = std::move(out);
}

} // namespace host::plot
