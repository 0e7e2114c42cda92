/*
 * Lists the system's printers and their papers, and sends PDF files to them, through the CUPS
 * library. Each operation opens its own connection, asks its questions and closes it on return, so
 * no state passes from one call to the next and a changed server setting is picked up. Failures
 * come back as text in the result, except for the list of printers, which is then simply empty.
 */
#include "host/plot/devices/cups_printer_source.h"

#include "host/base/cstring.h"

#include <cups/cups.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <system_error>

namespace host::plot {

namespace {

// Bounds the paper list whatever count the server reports; each paper costs further calls.
constexpr int kMaxPapers = 1024;

// A wait for the server's answer that ran out gives up instead of waiting again.
int GiveUp(http_t*, void*) {
    return 0;
}

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// cupsFreeDests needs the length of the array, so it travels with the pointer; a single
// destination is freed as an array of 1.
struct DestsFree {
    int count = 0;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

// A connection to the system's print server, or null with `error` saying why there is none. A
// local socket that does not exist fails at once; a server that does not answer, after the
// connection timeout.
Connection Connect(std::string& error) {
    cupsSetServer(nullptr); // read CUPS_SERVER and client.conf afresh
    const char* server = cupsServer();
    if (server == nullptr || *server == 0) {
        error = "no print server is configured";
        return nullptr;
    }
    // A server name starting with a slash is the path of a local socket. The error_code form of
    // exists does not throw; a path that cannot be examined counts as absent.
    if (server[0] == '/') {
        std::error_code ec;
        if (!std::filesystem::exists(server, ec)) {
            error = std::string("no print server answers (no CUPS socket ") + server + ")";
            return nullptr;
        }
    }
    // The 1 asks for a blocking connection; the wait to connect is still bounded by
    // kCupsConnectMs.
    Connection http(
        httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kCupsConnectMs, nullptr));
    if (!http) {
        error = std::string("no print server answers at ") + server;
        return nullptr;
    }
    // CUPS takes seconds as a double: dividing by 1000.0 keeps the fraction, so 2500 ms would be
    // 2.5 and not 2.
    httpSetTimeout(http.get(), kCupsAnswerMs / 1000.0, GiveUp, nullptr);
    return http;
}

PrinterPaper PaperOf(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size) {
    PrinterPaper paper;
    paper.name = size.media;
    // Without a readable name from CUPS the field keeps its initial value; `name` is the one that
    // identifies the paper.
    if (const char* readable = cupsLocalizeDestMedia(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        paper.readable = CString::FromUtf8(readable).Utf16();
    // CUPS measures in hundredths of a millimetre, and the numbers are passed on unscaled: A4 is
    // 21000 by 29700.
    paper.width = size.width;
    paper.length = size.length;
    paper.left = size.left;
    paper.bottom = size.bottom;
    paper.right = size.right;
    paper.top = size.top;
    return paper;
}

class CupsPrinterSource final : public PrinterSource {
public:
    std::vector<std::string> Printers() override {
        std::vector<std::string> names;
        std::string error;
        const Connection http = Connect(error);
        // The reason in `error` is dropped here: to the caller, an unreachable server looks like a
        // system without printers.
        if (!http)
            return names;
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http.get(), &dests);
        // Frees the array on every way out; the names are copied into strings before that.
        const std::unique_ptr<cups_dest_t, DestsFree> owned(dests, DestsFree{count});
        // Entries with an instance are saved option sets of a printer already listed under its
        // plain name, so they are passed over and do not count towards the limit.
        for (int i = 0; i < count && names.size() < kMaxPrinters; ++i)
            if (dests[i].name != nullptr && dests[i].instance == nullptr)
                names.emplace_back(dests[i].name);
        return names;
    }

    PrinterPapers Papers(const std::string& printer) override {
        PrinterPapers result;
        const Connection http = Connect(result.error);
        if (!http)
            return result;
        // Declared after `http`, so it is freed before the connection closes.
        const std::unique_ptr<cups_dest_t, DestsFree> dest(
            cupsGetNamedDest(http.get(), printer.c_str(), nullptr), DestsFree{1});
        if (!dest) {
            result.error = "the print server has no printer " + printer + ": " + cupsLastErrorString();
            return result;
        }
        cups_dinfo_t* info = cupsCopyDestInfo(http.get(), dest.get());
        if (info == nullptr) {
            result.error = "printer " + printer + " does not describe its papers: " + cupsLastErrorString();
            return result;
        }
        // A count of zero or less skips the loop and leaves the list empty, which is not reported
        // as an error.
        const int count = std::min(
            cupsGetDestMediaCount(http.get(), dest.get(), info, CUPS_MEDIA_FLAGS_DEFAULT), kMaxPapers);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (cupsGetDestMediaByIndex(http.get(), dest.get(), info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                result.papers.push_back(PaperOf(http.get(), dest.get(), info, size));
        }
        // Without a default paper the name keeps its initial value, and the papers found still
        // stand.
        cups_size_t size{};
        if (cupsGetDestMediaDefault(http.get(), dest.get(), info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            result.defaultName = size.media;
        cupsFreeDestInfo(info);
        return result;
    }

    PrintJobResult Print(const std::string& printer, const std::string& pdfPath, const std::string& title,
                         const std::string& paperName) override {
        PrintJobResult result;
        const Connection http = Connect(result.message);
        if (!http)
            return result;
        // The list starts as null with a count of 0; cupsAddOption allocates it and returns the
        // new count. With no paper name it stays empty, and the choice of paper is left to the
        // printer's own settings.
        cups_option_t* options = nullptr;
        int optionCount = 0;
        if (!paperName.empty())
            optionCount = cupsAddOption("media", paperName.c_str(), optionCount, &options);
        result.jobId =
            cupsPrintFile2(http.get(), printer.c_str(), pdfPath.c_str(), title.c_str(), optionCount, options);
        // The options are needed only until the job is sent, and are freed whether or not it was
        // accepted.
        cupsFreeOptions(optionCount, options);
        // Job numbers start at 1; CUPS returns 0 when the job was not accepted.
        result.ok = result.jobId > 0;
        if (!result.ok)
            result.message = "printer " + printer + " refused the job: " + cupsLastErrorString();
        return result;
    }
};

} // namespace

std::unique_ptr<PrinterSource> MakeCupsPrinterSource() {
    return std::make_unique<CupsPrinterSource>();
}

} // namespace host::plot
