#include "plot_test_support.h"

#include "host/base/cstring.h"
#include "host/base/status.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/documents.h"
#include "host/ed/editor_host.h"
#include "host/ed/key_watcher.h"
#include "host/ed/profile.h"
#include "host/gui/application.h"
#include "host/plot/frontend/frontend.h"
#include "host/plot/plot_command.h"
#include "host/plot/plot_settings_validator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plot_test {

void UseScratchHome(const std::string& home, bool userProfile) {
    setenv("APPDATA", (std::filesystem::path(home) / "roaming").c_str(), 1);
    setenv("LOCALAPPDATA", (std::filesystem::path(home) / "local").c_str(), 1);
    if (userProfile)
        setenv("USERPROFILE", home.c_str(), 1);
}

void UseFixturePlotFolders() {
    acedSetEnv(L"PrinterConfigDir", CString::FromUtf8(Fixture("pc3")).GetString());
    acedSetEnv(L"PrinterDescDir", CString::FromUtf8(Fixture("pmp")).GetString());
    acedSetEnv(L"PrinterStyleSheetDir", CString::FromUtf8(Fixture("ctb")).GetString());
    acedSetEnv(L"ACADDRV", L"" QUORLIN_HOST_DRIVER_DIR);
}

void AppendToModel(AcDbDatabase& db, AcDbEntity* entity) {
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(model->appendAcDbEntity(entity), Acad::eOk);
    entity->close();
    model->close();
}

host::plot::Page DrawModelOn100MmPage(AcDbDatabase& db) {
    return DrawSpaceOn100MmPage(db, db.modelSpaceId(), false);
}

host::plot::Page DrawSpaceOn100MmPage(AcDbDatabase& db, AcDbObjectId space, bool paperLayout) {
    host::plot::PlacementRequest request;
    request.window = {0, 0, 100, 100};
    request.printable = {0, 0, 100, 100};
    host::plot::FrontendOptions options;
    options.mapping = host::plot::PageMapping::Place(request);
    host::plot::Page page;
    page.widthMm = page.heightMm = 100;
    host::plot::DrawSpace(db, space, paperLayout, options, page);
    return page;
}

host::plot::PlotLayoutResult PlotLayoutWindow(AcDbDatabase& db, AcDbObjectId layoutId, const wchar_t* device,
                                              double x0, double y0, double x1, double y1,
                                              const std::string& path, const wchar_t* medium) {
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, layoutId, AcDb::kForWrite) != Acad::eOk)
        return {};
    AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
    v->setPlotCfgName(layout, device);
    if (medium != nullptr)
        v->setCanonicalMediaName(layout, medium);
    v->setPlotWindowArea(layout, x0, y0, x1, y1);
    v->setPlotType(layout, AcDbPlotSettings::kWindow);
    v->setPlotCentered(layout, true);
    v->setUseStandardScale(layout, true);
    v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
    v->setPlotRotation(layout, AcDbPlotSettings::k0degrees);
    layout->close();
    return host::plot::PlotLayout(db, layoutId, path);
}

host::plot::PlotLayoutResult PlotModelWindow(AcDbDatabase& db, const wchar_t* device, double x0, double y0,
                                             double x1, double y1, const std::string& path,
                                             const wchar_t* medium) {
    return PlotLayoutWindow(db, acdbLayoutManager()->findLayoutNamed(L"Model", &db), device, x0, y0, x1, y1,
                            path, medium);
}

std::unique_ptr<host::EditorHost> PlotCommandHost(const std::string& home) {
    UseScratchHome(home, true);
    auto editor = std::make_unique<host::EditorHost>();
    host::plot::RegisterPlotCommands(*editor);
    UseFixturePlotFolders();
    return editor;
}

AcApDocument* OpenFixtureCopy(host::EditorHost& editor, const ScratchDir& dir, const std::string& drawing) {
    const std::string copy = dir.file(drawing);
    std::filesystem::copy_file(Fixture("../" + drawing), copy);
    Acad::ErrorStatus status = Acad::eOk;
    AcApDocument* doc = editor.documents().Open(CString::FromUtf8(copy), status);
    EXPECT_NE(doc, nullptr) << acadErrorStatusText(status);
    return doc;
}

std::unique_ptr<host::EditorHost> OffscreenHostWithNewDrawing() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    host::gui::EnsureApplication();
    auto editor = std::make_unique<host::EditorHost>();
    editor->documents().New();
    return editor;
}

bool g_lastSheet = false;
int g_keysSeen = 0;

void StepWatcher(const MSG* message) {
    if (message->message != WM_KEYDOWN || message->wParam != 0x22)
        return;
    ++g_keysSeen;
    if (!g_lastSheet)
        acDocManager->sendStringToExecute(curDoc(), L"\x03\x03", false, true, false);
}

int WindowPixelX(double x) {
    return static_cast<int>(std::lround(297 + (x - 150) * 1.98));
}

int WindowPixelY(double y) {
    return static_cast<int>(std::lround(210 - (y - 100) * 1.98));
}

} // namespace plot_test
