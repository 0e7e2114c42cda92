#pragma once
// The system's printers as plot devices: where their names, papers and print jobs come from. The
// host asks CUPS (cups_printer_source.h); tests install a source of their own.

#include "host/plot/devices/media.h"

#include <memory>
#include <string>
#include <vector>

namespace host::plot {

// Printers beyond this count are not listed.
inline constexpr std::size_t kMaxPrinters = 512;

// One paper as a printer describes it, in hundredths of a millimetre (as IPP and CUPS give it).
struct PrinterPaper {
    std::string name;        // the stable key: a PWG media name such as "iso_a4_210x297mm"
    std::u16string readable; // the name shown to people ("A4"); empty when the printer has none
    int width = 0;
    int length = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

struct PrinterPapers {
    std::vector<PrinterPaper> papers;
    std::string defaultName; // the printer's default paper; may be empty
    std::string error;       // set when the printer cannot be asked
};

struct PrintJobResult {
    bool ok = false;
    int jobId = 0;
    std::string message; // why the job was refused; empty on success
};

class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    // The printer queue names; empty when no print server answers.
    virtual std::vector<std::string> Printers() = 0;
    virtual PrinterPapers Papers(const std::string& printer) = 0;
    // Hands a PDF file to the printer's queue on the paper of that key; returns once the spooler
    // has accepted or refused the job.
    virtual PrintJobResult Print(const std::string& printer, const std::string& pdfPath,
                                 const std::string& title, const std::string& paperName) = 0;
};

// The source the plot devices use: CUPS unless another was installed.
PrinterSource& CurrentPrinterSource();
// Installs a source and returns the one it replaces; null puts CUPS back.
std::unique_ptr<PrinterSource> SetPrinterSource(std::unique_ptr<PrinterSource> source);

// The printer's papers as plot media in millimetres: the default paper first, then the others in
// the printer's order. Papers without a name or size, with margins that leave no printable area,
// or with a name already listed (ASCII case not counting) are dropped. The readable name is the
// key when the printer gives none.
std::vector<Medium> PrinterMedia(const PrinterPapers& papers);

} // namespace host::plot
