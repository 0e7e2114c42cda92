#include "host/plot/plot_preview.h"

#include "host/ed/command_line.h"
#include "host/ed/profile.h"
#include "host/ed/prompts.h"
#include "host/plot/plot_layout.h"
#include "host/plot/preview_keys.h"
#include "host/plot/preview_window.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace host::plot {

namespace {

PreviewViewer g_viewer;

// Enter closes, Escape (U+0003) cancels; next and back only when their button is on. A cancel
// that a key watcher queued as two characters is used up whole.
int CommandLineViewer(const std::string& pngPath, PreviewButtons buttons) {
    CString keywords = CString("Close Plot");
    CString options = CString("关闭(C)/打印(P)");
    if (buttons.next) {
        keywords += CString(" Next");
        options += CString("/下一张(N)");
    }
    if (buttons.previous) {
        keywords += CString(" Back");
        options += CString("/上一张(B)");
    }
    CString prompt;
    prompt.Format(CString("\n预览 %s [%s] <关闭>: "), CString::FromUtf8(pngPath), options);
    acedInitGet(0, keywords);
    ACHAR keyword[16];
    const int status = acedGetKword(prompt, keyword, 16);
    if (status == RTNONE)
        return kPreviewClose;
    if (status != RTNORM) {
        TakeQueuedCancels();
        return kPreviewCancel;
    }
    const CString chosen(keyword);
    if (chosen == CString("Plot"))
        return kPreviewPlot;
    if (chosen == CString("Next"))
        return kPreviewNext;
    if (chosen == CString("Back"))
        return kPreviewPrevious;
    return kPreviewClose;
}

// 0xRRGGBB from the environment value, which holds R + 256 G + 65536 B; white when unset or bad.
PageRgb PreviewPaper() {
    wchar_t value[64] = {};
    if (acedGetEnv(L"Plot preview background", value, 64) != RTNORM)
        return 0xFFFFFF;
    const std::string text = CString(value).Trim().ToUtf8();
    long number = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || number < 0 || number > 0xFFFFFF)
        return 0xFFFFFF;
    const auto r = static_cast<PageRgb>(number & 0xFF);
    const auto g = static_cast<PageRgb>((number >> 8) & 0xFF);
    const auto b = static_cast<PageRgb>((number >> 16) & 0xFF);
    return (r << 16) | (g << 8) | b;
}

std::string PreviewImagePath() {
    static std::atomic<int> counter{0};
    const std::string name =
        "quorlin-preview-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".png";
    return (std::filesystem::temp_directory_path() / name).string();
}

} // namespace

void SetPreviewViewer(PreviewViewer viewer) {
    g_viewer = std::move(viewer);
}

PreviewImage RenderPreviewImage(AcDbDatabase& db, AcDbObjectId layoutId, const PlotSettingsData& settings) {
    PreviewImage image;
    const PageRgb paper = PreviewPaper();
    LayoutPageResult built = BuildLayoutPage(db, layoutId, settings);
    if (!built.page) {
        image.message = built.message;
        return image;
    }
    Page& page = built.page->page;
    page.background = paper;
    page.transparentBackground = false;
    RenderOptions render;
    render.raster = {PixelsAtDpi(page.widthMm, kPreviewDpi), PixelsAtDpi(page.heightMm, kPreviewDpi)};
    render.stopRequested = built.page->render.stopRequested;
    const std::string path = PreviewImagePath();
    const RenderResult written = WritePng(page, path, render);
    if (!written.ok) {
        image.message = written.message;
        return image;
    }
    image.path = path;
    return image;
}

int ShowPreviewImage(const std::string& pngPath, PreviewButtons buttons) {
    int status = kPreviewCancel;
    if (g_viewer)
        status = g_viewer(pngPath, buttons);
    else if (PreviewWindowAvailable())
        status = RunPreviewWindow(pngPath, buttons);
    else
        status = CommandLineViewer(pngPath, buttons);
    if ((status == kPreviewNext && !buttons.next) || (status == kPreviewPrevious && !buttons.previous))
        status = kPreviewClose;
    return status;
}

PreviewResult PreviewLayout(AcDbDatabase& db, AcDbObjectId layoutId, const PlotSettingsData& settings,
                            PreviewButtons buttons) {
    PreviewResult result;
    const PreviewImage image = RenderPreviewImage(db, layoutId, settings);
    if (image.path.empty()) {
        result.message = image.message;
        TheCommandLine().Write(CString("\n无法预览：") + CString::FromUtf8(image.message));
        return result;
    }
    result.status = ShowPreviewImage(image.path, buttons);
    std::error_code ignored;
    std::filesystem::remove(image.path, ignored);
    return result;
}

} // namespace host::plot
