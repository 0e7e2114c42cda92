#pragma once
// A print server in memory for in-process tests of printing: two printers with their papers, and
// every job handed to them recorded with a copy of its PDF, in the order it arrived, or refused
// when asked. Installed as the host's printer source for the object's life; the source before it
// comes back at its end.

#include "host/plot/devices/printer_source.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace quorlin::test {

class Recording_Printers : public host::plot::PrinterSource {
public:
    struct Job {
        std::string Printer;
        std::string Paper;
        std::string Title;
        std::string Pdf; // the kept copy
    };

    static constexpr const char* Office = "Office_Laser";
    static constexpr const char* Wide = "Wide_Plotter";

    explicit Recording_Printers(std::filesystem::path job_folder) : m_folder(std::move(job_folder)) {
        std::filesystem::create_directories(m_folder);
    }

    std::vector<std::string> Printers() override { return {Office, Wide}; }

    host::plot::PrinterPapers Papers(const std::string& printer) override {
        host::plot::PrinterPapers result;
        if (printer == Office) {
            result.papers = {Paper("iso_a4_210x297mm", u"A4", 21000, 29700),
                             Paper("iso_a3_297x420mm", u"A3", 29700, 42000)};
            result.defaultName = "iso_a4_210x297mm";
        } else if (printer == Wide) {
            result.papers = {Paper("iso_a2_420x594mm", u"A2", 42000, 59400),
                             Paper("iso_a1_594x841mm", u"A1", 59400, 84100),
                             Paper("iso_a0_841x1189mm", u"A0", 84100, 118900)};
            result.defaultName = "iso_a1_594x841mm";
        }
        return result;
    }

    host::plot::PrintJobResult Print(const std::string& printer, const std::string& pdf_path,
                                     const std::string& title, const std::string& paper) override {
        host::plot::PrintJobResult result;
        if (Refuse_Jobs) {
            result.message = "the queue does not accept jobs";
            return result;
        }
        const std::string kept = (m_folder / ("job" + std::to_string(Jobs.size() + 1) + ".pdf")).string();
        std::filesystem::copy_file(pdf_path, kept, std::filesystem::copy_options::overwrite_existing);
        Jobs.push_back({printer, paper, title, kept});
        result.ok = true;
        result.jobId = static_cast<int>(Jobs.size());
        return result;
    }

    std::vector<Job> Jobs;
    // Every job is refused, as by a queue that rejects jobs (cupsreject).
    bool Refuse_Jobs = false;

private:
    static host::plot::PrinterPaper Paper(const char* name, const char16_t* readable, int width, int length) {
        return {name, readable, width, length, 420, 420, 420, 420};
    }

    std::filesystem::path m_folder;
};

// Installs the recording printers as the host's source while it lives.
class Recording_Printers_Installed {
public:
    explicit Recording_Printers_Installed(const std::filesystem::path& job_folder) {
        auto printers = std::make_unique<Recording_Printers>(job_folder);
        Printers = printers.get();
        m_previous = host::plot::SetPrinterSource(std::move(printers));
    }
    ~Recording_Printers_Installed() { host::plot::SetPrinterSource(std::move(m_previous)); }
    Recording_Printers_Installed(const Recording_Printers_Installed&) = delete;
    Recording_Printers_Installed& operator=(const Recording_Printers_Installed&) = delete;

    Recording_Printers* Printers = nullptr;

private:
    std::unique_ptr<host::plot::PrinterSource> m_previous;
};

// The page sizes of a PDF in millimetres (width x height), as poppler's pdfinfo reads them.
inline std::vector<std::pair<double, double>> Pdf_Page_Sizes_Mm(const std::string& path) {
    std::vector<std::pair<double, double>> sizes;
    FILE* pipe = popen(("pdfinfo -f 1 -l 9999 '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return sizes;
    char line[512];
    static const std::regex size(R"(^Page\s+\d+\s+size:\s+([0-9.]+)\s+x\s+([0-9.]+)\s+pts)");
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::cmatch found;
        if (std::regex_search(line, found, size))
            sizes.emplace_back(std::stod(found[1]) * 25.4 / 72, std::stod(found[2]) * 25.4 / 72);
    }
    pclose(pipe);
    return sizes;
}

} // namespace quorlin::test
