#include "host/plot/printer_job.h"

#include "host/base/cstring.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace host::plot {

namespace {

std::string JobFilePath() {
    static std::atomic<int> counter{0};
    const std::string name =
        "quorlin-print-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pdf";
    return (std::filesystem::temp_directory_path() / name).string();
}

PlotLayoutResult Fail(std::string message) {
    PlotLayoutResult result;
    result.message = std::move(message);
    return result;
}

} // namespace

PlotLayoutResult PrintLayoutOnPrinter(AcDbDatabase& db, AcDbObjectId layoutId,
                                      const PlotSettingsData& settings, const std::string& printer,
                                      const std::string& title, PrinterSource& source) {
    LayoutPageResult built = BuildLayoutPage(db, layoutId, settings);
    if (!built.page) {
        PlotLayoutResult failed = Fail(built.message);
        failed.stopped = built.stopped;
        return failed;
    }
    const std::string pdf = JobFilePath();
    const RenderResult written = WritePdf(built.page->page, pdf, built.page->render);
    if (written.stopped) {
        PlotLayoutResult stopped = Fail(written.message);
        stopped.stopped = true;
        return stopped;
    }
    if (!written.ok)
        // The PDF is the host's own job file: its name means nothing to the user.
        return Fail("不能在打印机“" + printer + "”上打印：无法生成打印作业。");
    const PrintJobResult job =
        source.Print(printer, pdf, title, CString(settings.canonicalMediaName.c_str()).ToUtf8());
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
    if (!job.ok)
        return Fail("不能在打印机“" + printer + "”上打印：" + job.message);
    PlotLayoutResult result;
    result.ok = true;
    result.notes = built.page->notes.all();
    result.leftOut = std::move(built.page->notes.leftOut);
    result.notes.push_back("打印机“" + printer + "”已接受打印作业 " + std::to_string(job.jobId) + "。");
    return result;
}

} // namespace host::plot
