#pragma once
// The plot factory's preview engine: the platform's plot-engine protocol run for a preview.
//
//   AcPlPlotEngine* engine = nullptr;
//   AcPlPlotFactory::createPreviewEngine(engine, AcPlPlotFactory::kShowNextSheet);
//   engine->beginPlot(nullptr);
//   engine->beginDocument(info, name);             // a validated AcPlPlotInfo
//   engine->beginPage(pageInfo, info, true);
//   engine->beginGenerateGraphics();
//   engine->endGenerateGraphics();                 // the page is drawn here
//   engine->endPage(&endInfo);                     // shows it; endInfo.mStatus is the choice
//   engine->endDocument();
//   engine->endPlot();
//   engine->destroy();
//
// Each call must come in that order (else eInvalidInput). A preview never writes a file or
// plots: the plot choice is only reported. One preview engine exists at a time.

#include "host/base/status.h"
#include "host/base/win_types.h"
#include "host/db/layout.h"

#include <memory>
#include <string>

class AcPlPlotInfo;
class AcPlPlotProgress;

// What the user chose when the preview closed.
class AcPlPreviewEndPlotInfo {
public:
    enum PreviewStatus { kNormal = 0, kPlot = 1, kCancel = 2, kNext = 3, kPrevious = 4 };
    PreviewStatus mStatus = kNormal;
};

// Per-page information of the protocol; a preview has one page and needs nothing in it.
class AcPlPlotPageInfo {};

class AcPlPlotEngine {
public:
    AcPlPlotEngine(const AcPlPlotEngine&) = delete;
    AcPlPlotEngine& operator=(const AcPlPlotEngine&) = delete;

    // No progress is shown for a preview: the progress argument may be null.
    Acad::ErrorStatus beginPlot(AcPlPlotProgress* progress, void* params = nullptr);
    // endPlot copies the status of the last page into an AcPlPreviewEndPlotInfo given as params.
    Acad::ErrorStatus endPlot(void* params = nullptr);
    // The info must be validated. A preview never writes, whatever plotToFile says.
    Acad::ErrorStatus beginDocument(AcPlPlotInfo& plotInfo, const ACHAR* documentName, void* params = nullptr,
                                    int copies = 1, bool plotToFile = false, const ACHAR* fileName = nullptr);
    Acad::ErrorStatus endDocument(void* params = nullptr);
    Acad::ErrorStatus beginPage(AcPlPlotPageInfo& pageInfo, AcPlPlotInfo& plotInfo, bool lastPage,
                                void* params = nullptr);
    // Shows the page generated and waits for the user; an AcPlPreviewEndPlotInfo given as params
    // receives the choice. A page that could not be generated is not shown and returns kCancel.
    Acad::ErrorStatus endPage(void* params = nullptr);
    Acad::ErrorStatus beginGenerateGraphics(void* params = nullptr);
    // Draws the page of the validated settings (entities' worldDraw run here).
    Acad::ErrorStatus endGenerateGraphics(void* params = nullptr);

    bool isBackgroundPackaging() const { return false; }
    // Ends the engine; it must not be used afterwards.
    void destroy();

private:
    friend class AcPlPlotFactory;
    enum class Stage { Idle, Plot, Document, Page, Generating, Generated };

    explicit AcPlPlotEngine(long previewFlags);
    ~AcPlPlotEngine();

    long mFlags;
    Stage mStage = Stage::Idle;
    AcDbObjectId mLayout;
    std::unique_ptr<AcDbPlotSettings> mSettings;
    std::string mImagePath;
    AcPlPreviewEndPlotInfo::PreviewStatus mLastStatus = AcPlPreviewEndPlotInfo::kNormal;
};

class AcPlPlotFactory {
public:
    // Buttons of the preview besides close: plot is always offered here.
    enum PreviewEngineFlags { kShowPlot = 0x1, kShowNextSheet = 0x2, kShowPreviousSheet = 0x4 };

    // eAlreadyActive while another preview engine exists; engine is null then.
    static Acad::ErrorStatus createPreviewEngine(AcPlPlotEngine*& engine, long previewFlags = kShowPlot);
};
