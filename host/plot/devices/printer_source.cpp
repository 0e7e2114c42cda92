/*
 * Holds the one printer source the process uses and converts the papers a printer reports into
 * plot media. CurrentPrinterSource creates the CUPS source on demand when none is installed, and
 * SetPrinterSource swaps it. PrinterMedia does not touch that source: it works only on the papers
 * handed to it.
 */
#include "host/plot/devices/printer_source.h"

#include "host/base/cstring.h"
#include "host/plot/devices/cups_printer_source.h"

#include <algorithm>

namespace host::plot {

namespace {

std::unique_ptr<PrinterSource>& Installed() {
    static std::unique_ptr<PrinterSource> source;
    return source;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

bool Usable(const PrinterPaper& paper) {
    const bool sized = paper.width > 0 && paper.length > 0;
    const bool margins = paper.left >= 0 && paper.bottom >= 0 && paper.right >= 0 && paper.top >= 0;
    // Strict comparison: on a 21000 wide paper, side margins of 10500 each leave nothing to print
    // on and are refused.
    return !paper.name.empty() && sized && margins && paper.left + paper.right < paper.width &&
           paper.bottom + paper.top < paper.length;
}

Medium ToMedium(const PrinterPaper& paper) {
    Medium medium;
    medium.canonicalName = CString::FromUtf8(paper.name).Utf16();
    medium.localizedName = paper.readable.empty() ? medium.canonicalName : paper.readable;
    medium.width = paper.width / 100.0;
    medium.height = paper.length / 100.0;
    medium.printableLlx = paper.left / 100.0;
    medium.printableLly = paper.bottom / 100.0;
    // Margins are measured inwards from the edges, but the medium wants corner coordinates: width
    // 21000 with a right margin of 423 gives 205.77 mm.
    medium.printableUrx = (paper.width - paper.right) / 100.0;
    medium.printableUry = (paper.length - paper.top) / 100.0;
    return medium;
}

} // namespace

PrinterSource& CurrentPrinterSource() {
    std::unique_ptr<PrinterSource>& source = Installed();
    if (!source)
        source = MakeCupsPrinterSource();
    return *source;
}

std::unique_ptr<PrinterSource> SetPrinterSource(std::unique_ptr<PrinterSource> source) {
    std::unique_ptr<PrinterSource> previous = std::move(Installed());
    Installed() = std::move(source);
    // The caller now owns the old source; references from CurrentPrinterSource to it last only as
    // long as this pointer.
    return previous;
}

std::vector<Medium> PrinterMedia(const PrinterPapers& papers) {
    std::vector<const PrinterPaper*> ordered;
    const std::string wanted = Lower(papers.defaultName);
    for (const PrinterPaper& paper : papers.papers)
        if (!wanted.empty() && Lower(paper.name) == wanted && Usable(paper)) {
            ordered.push_back(&paper);
            break;
        }
    // The default is added a second time here; the check on seen names drops the repeat.
    for (const PrinterPaper& paper : papers.papers)
        ordered.push_back(&paper);

    std::vector<Medium> media;
    std::vector<std::string> seen;
    for (const PrinterPaper* paper : ordered) {
        if (media.size() >= kMaxMedia)
            break;
        std::string key = Lower(paper->name);
        // Unusable papers are not recorded as seen, so a later usable one of the same name is
        // still listed.
        if (!Usable(*paper) || std::ranges::find(seen, key) != seen.end())
            continue;
        seen.push_back(std::move(key));
        media.push_back(ToMedium(*paper));
    }
    return media;
}

} // namespace host::plot
