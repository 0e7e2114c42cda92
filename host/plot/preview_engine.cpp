#include "host/plot/preview_engine.h"

#include "host/ed/command_line.h"
#include "host/plot/plot_info.h"
#include "host/plot/plot_preview.h"

#include <filesystem>
#include <system_error>

namespace {

AcPlPlotEngine* g_activePreview = nullptr;

AcPlPreviewEndPlotInfo::PreviewStatus ToEndStatus(int status) {
    switch (status) {
    case host::plot::kPreviewClose:
        return AcPlPreviewEndPlotInfo::kNormal;
    case host::plot::kPreviewPlot:
        return AcPlPreviewEndPlotInfo::kPlot;
    case host::plot::kPreviewNext:
        return AcPlPreviewEndPlotInfo::kNext;
    case host::plot::kPreviewPrevious:
        return AcPlPreviewEndPlotInfo::kPrevious;
    default:
        return AcPlPreviewEndPlotInfo::kCancel;
    }
}

void RemoveImage(std::string& path) {
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    path.clear();
}

} // namespace

AcPlPlotEngine::AcPlPlotEngine(long previewFlags) : mFlags(previewFlags) {}

AcPlPlotEngine::~AcPlPlotEngine() {
    RemoveImage(mImagePath);
    if (g_activePreview == this)
        g_activePreview = nullptr;
}

Acad::ErrorStatus AcPlPlotEngine::beginPlot(AcPlPlotProgress*, void*) {
    if (mStage != Stage::Idle)
        return Acad::eInvalidInput;
    mStage = Stage::Plot;
    return Acad::eOk;
}

Acad::ErrorStatus AcPlPlotEngine::endPlot(void* params) {
    if (mStage != Stage::Plot)
        return Acad::eInvalidInput;
    mStage = Stage::Idle;
    if (params != nullptr)
        static_cast<AcPlPreviewEndPlotInfo*>(params)->mStatus = mLastStatus;
    return Acad::eOk;
}

Acad::ErrorStatus AcPlPlotEngine::beginDocument(AcPlPlotInfo& plotInfo, const ACHAR*, void*, int, bool,
                                                const ACHAR*) {
    if (mStage != Stage::Plot || !plotInfo.isValidated())
        return Acad::eInvalidInput;
    mStage = Stage::Document;
    return Acad::eOk;
}

Acad::ErrorStatus AcPlPlotEngine::endDocument(void*) {
    if (mStage != Stage::Document)
        return Acad::eInvalidInput;
    mStage = Stage::Plot;
    return Acad::eOk;
}

Acad::ErrorStatus AcPlPlotEngine::beginPage(AcPlPlotPageInfo&, AcPlPlotInfo& plotInfo, bool, void*) {
    if (mStage != Stage::Document || !plotInfo.isValidated())
        return Acad::eInvalidInput;
    mLayout = plotInfo.layout();
    const AcDbPlotSettings& validated = *plotInfo.validatedSettings();
    mSettings = std::make_unique<AcDbPlotSettings>(validated.modelType());
    mSettings->setPlotSettingsData(validated.plotSettingsData());
    mStage = Stage::Page;
    return Acad::eOk;
}

Acad::ErrorStatus AcPlPlotEngine::beginGenerateGraphics(void*) {
    if (mStage != Stage::Page)
        return Acad::eInvalidInput;
    mStage = Stage::Generating;
    return Acad::eOk;
}

Acad::ErrorStatus AcPlPlotEngine::endGenerateGraphics(void*) {
    if (mStage != Stage::Generating)
        return Acad::eInvalidInput;
    mStage = Stage::Generated;
    RemoveImage(mImagePath);
    AcDbDatabase* db = mLayout.database();
    if (db == nullptr) {
        host::TheCommandLine().Write(CString("\n无法预览：布局不存在。"));
        return Acad::eOk;
    }
    const host::plot::PreviewImage image =
        host::plot::RenderPreviewImage(*db, mLayout, mSettings->plotSettingsData());
    if (image.path.empty())
        host::TheCommandLine().Write(CString("\n无法预览：") + CString::FromUtf8(image.message));
    mImagePath = image.path;
    return Acad::eOk;
}

Acad::ErrorStatus AcPlPlotEngine::endPage(void* params) {
    if (mStage != Stage::Generated)
        return Acad::eInvalidInput;
    mStage = Stage::Document;
    int status = host::plot::kPreviewCancel;
    if (!mImagePath.empty()) {
        const host::plot::PreviewButtons buttons{(mFlags & AcPlPlotFactory::kShowNextSheet) != 0,
                                                 (mFlags & AcPlPlotFactory::kShowPreviousSheet) != 0};
        status = host::plot::ShowPreviewImage(mImagePath, buttons);
        RemoveImage(mImagePath);
    }
    mLastStatus = ToEndStatus(status);
    if (params != nullptr)
        static_cast<AcPlPreviewEndPlotInfo*>(params)->mStatus = mLastStatus;
    return Acad::eOk;
}

void AcPlPlotEngine::destroy() {
    delete this;
}

Acad::ErrorStatus AcPlPlotFactory::createPreviewEngine(AcPlPlotEngine*& engine, long previewFlags) {
    engine = nullptr;
    if (g_activePreview != nullptr)
        return Acad::eAlreadyActive;
    engine = new AcPlPlotEngine(previewFlags);
    g_activePreview = engine;
    return Acad::eOk;
}
