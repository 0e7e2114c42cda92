#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/documents.h"
#include "host/ed/editor_host.h"
#include "host/ed/input.h"
#include "host/ed/key_watcher.h"
#include "host/ed/profile.h"
#include "host/plot/plot_info.h"
#include "host/plot/plot_preview.h"
#include "host/plot/plot_settings_validator.h"
#include "host/plot/preview_engine.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using plot_test::Fixture;
using plot_test::ScratchDir;

constexpr const ACHAR* kA3 = L"P_(420.00_x_297.00_MM)";

using plot_test::g_keysSeen;
using plot_test::g_lastSheet;
using plot_test::StepWatcher;

// A host with the fixture plot folders and frames.dxf open, its model layout set to the A3 PDF
// device with a fitted window of the frame.
class PreviewEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), true);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
        AcApDocument* doc = plot_test::OpenFixtureCopy(*mHost, mOut, "frames.dxf");
        ASSERT_NE(doc, nullptr);
        // The plug-in holds the document lock while it sets up and previews or plots a sheet.
        ASSERT_EQ(acDocManager->lockDocument(doc), Acad::eOk);
        mLayout = acdbLayoutManager()->findLayoutNamed(L"Model", doc->database());
        ASSERT_FALSE(mLayout.isNull());
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, mLayout, AcDb::kForWrite), Acad::eOk);
        AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
        EXPECT_EQ(v->setPlotCfgName(layout, L"Z_PDF.pc3"), Acad::eOk);
        EXPECT_EQ(v->setCanonicalMediaName(layout, kA3), Acad::eOk);
        v->setPlotWindowArea(layout, -0.1, -0.1, 420.1, 297.1);
        v->setPlotType(layout, AcDbPlotSettings::kWindow);
        v->setPlotCentered(layout, true);
        v->setUseStandardScale(layout, true);
        v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
        mSettings.setPlotSettingsData(layout->plotSettingsData());
        layout->close();
    }
    void TearDown() override {
        acedRemoveWatchWinMsg(StepWatcher);
        mHost.reset();
    }

    void script(const char* text) {
        mHost->processor().SetInput(std::make_unique<host::ScriptInput>(CString(text)));
    }

    // The plug-in's preview: engine, validated info with the override settings, the whole protocol;
    // returns endPage's status, or -1 when a step failed.
    int preview(long flags) {
        AcPlPlotEngine* engine = nullptr;
        if (AcPlPlotFactory::createPreviewEngine(engine, flags) != Acad::eOk)
            return -1;
        AcPlPlotInfo info;
        info.setLayout(mLayout);
        info.setOverrideSettings(&mSettings);
        AcPlPlotInfoValidator validator;
        validator.setMediaMatchingPolicy(AcPlPlotInfoValidator::kMatchEnabled);
        AcPlPlotPageInfo page;
        AcPlPreviewEndPlotInfo end;
        const bool ran = validator.validate(info) == Acad::eOk && engine->beginPlot(nullptr) == Acad::eOk &&
                         engine->beginDocument(info, L"frames.dxf") == Acad::eOk &&
                         engine->beginPage(page, info, true) == Acad::eOk &&
                         engine->beginGenerateGraphics() == Acad::eOk &&
                         engine->endGenerateGraphics() == Acad::eOk && engine->endPage(&end) == Acad::eOk &&
                         engine->endDocument() == Acad::eOk && engine->endPlot() == Acad::eOk;
        engine->destroy();
        return ran ? end.mStatus : -1;
    }

    ScratchDir mHome;
    ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbObjectId mLayout;
    AcDbPlotSettings mSettings{true};
};

TEST_F(PreviewEngineTest, TheConsoleScriptAnswersThePreviewThroughEndPage) {
    struct Case {
        const char* answer;
        long flags;
        int status;
    };
    const Case cases[] = {{"\n", 0, AcPlPreviewEndPlotInfo::kNormal},
                          {"C\n", AcPlPlotFactory::kShowNextSheet, AcPlPreviewEndPlotInfo::kNormal},
                          {"P\n", 0, AcPlPreviewEndPlotInfo::kPlot},
                          {"N\n", AcPlPlotFactory::kShowNextSheet, AcPlPreviewEndPlotInfo::kNext},
                          {"B\n", AcPlPlotFactory::kShowNextSheet | AcPlPlotFactory::kShowPreviousSheet,
                           AcPlPreviewEndPlotInfo::kPrevious},
                          {"\x03", 0, AcPlPreviewEndPlotInfo::kCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        script(c.answer);
        EXPECT_EQ(preview(c.flags), c.status) << mHost->commandLine().Text().ToUtf8();
    }
    EXPECT_NE(mHost->commandLine().Text().Find(CString("下一张(N)")), -1);
}

TEST_F(PreviewEngineTest, AStepKeyWhoseWatcherQueuesTheDoubleCancelClosesThePreviewAndUsesItUp) {
    ASSERT_TRUE(acedRegisterWatchWinMsg(StepWatcher));
    g_lastSheet = false;
    g_keysSeen = 0;
    // The key closes the first preview as cancelled; the second preview must not see a left-over
    // cancel and takes the next answer.
    script("::key PgDn\nN\n");
    EXPECT_EQ(preview(AcPlPlotFactory::kShowNextSheet), AcPlPreviewEndPlotInfo::kCancel);
    EXPECT_EQ(preview(AcPlPlotFactory::kShowNextSheet), AcPlPreviewEndPlotInfo::kNext);
    EXPECT_EQ(g_keysSeen, 1);

    // On the last sheet the watcher sends nothing: the preview stays open for the next answer.
    g_lastSheet = true;
    script("::key PgDn\nP\n");
    EXPECT_EQ(preview(AcPlPlotFactory::kShowPreviousSheet), AcPlPreviewEndPlotInfo::kPlot);
    EXPECT_EQ(g_keysSeen, 2);
}

TEST_F(PreviewEngineTest, CallsOutOfOrderAndASecondEngineAreRefused) {
    AcPlPlotEngine* engine = nullptr;
    ASSERT_EQ(AcPlPlotFactory::createPreviewEngine(engine), Acad::eOk);
    AcPlPlotEngine* second = nullptr;
    EXPECT_EQ(AcPlPlotFactory::createPreviewEngine(second), Acad::eAlreadyActive);
    EXPECT_EQ(second, nullptr);

    AcPlPlotInfo info;
    info.setLayout(mLayout);
    AcPlPlotPageInfo page;
    EXPECT_EQ(engine->beginDocument(info, L"x"), Acad::eInvalidInput);
    EXPECT_EQ(engine->beginPlot(nullptr), Acad::eOk);
    EXPECT_EQ(engine->beginDocument(info, L"x"), Acad::eInvalidInput); // not validated
    EXPECT_EQ(engine->beginPage(page, info, true), Acad::eInvalidInput);
    EXPECT_EQ(engine->endPage(), Acad::eInvalidInput);
    EXPECT_EQ(engine->endPlot(), Acad::eOk);
    engine->destroy();
    EXPECT_EQ(AcPlPlotFactory::createPreviewEngine(engine), Acad::eOk);
    engine->destroy();
}

TEST_F(PreviewEngineTest, TheValidatorMatchesAMissingMediumOnlyWhenMatchingIsOn) {
    host::PlotSettingsData data = mSettings.plotSettingsData();
    data.canonicalMediaName = L"P_(430.00_x_300.00_MM)"; // not offered; A3 is the closest
    AcDbPlotSettings missing(true);
    missing.setPlotSettingsData(data);
    data.plotCfgName = L"None";
    AcDbPlotSettings none(true);
    none.setPlotSettingsData(data);

    AcPlPlotInfo info;
    info.setLayout(mLayout);
    info.setOverrideSettings(&missing);
    AcPlPlotInfoValidator validator;
    EXPECT_EQ(validator.validate(info), Acad::eInvalidInput);
    EXPECT_FALSE(info.isValidated());
    validator.setMediaMatchingPolicy(AcPlPlotInfoValidator::kMatchEnabled);
    ASSERT_EQ(validator.validate(info), Acad::eOk);
    const ACHAR* medium = nullptr;
    info.validatedSettings()->getCanonicalMediaName(medium);
    EXPECT_EQ(CString(medium), CString(kA3));

    info.setOverrideSettings(&none);
    EXPECT_FALSE(info.isValidated());
    EXPECT_EQ(validator.validate(info), Acad::eInvalidInput);
}

} // namespace
