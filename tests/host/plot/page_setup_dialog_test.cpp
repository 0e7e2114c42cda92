// The host's page-setup dialog on Qt's offscreen platform: the validator's devices and their
// media, the choice stored on the layout on OK only, damaged devices refused.

#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/documents.h"
#include "host/ed/editor_host.h"
#include "host/ed/profile.h"
#include "host/gui/application.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/message_box.h"
#include "host/plot/ap_layout_manager.h"
#include "host/plot/page_setup_dialog.h"
#include "host/plot/plot_settings_validator.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace automation = host::gui::automation;
using host::plot::kPageSetupDevice;
using host::plot::kPageSetupDialog;
using host::plot::kPageSetupPaper;
using plot_test::Fixture;

std::vector<std::string> Items(CDialog& dialog, int id) {
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
    std::vector<std::string> items;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        items.push_back(text.ToUtf8());
    }
    return items;
}

int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item)
            return static_cast<int>(i);
    return -1;
}

// Runs `steps` once the page-setup dialog shows; when an assertion stops them, the dialog is
// ended, so the test never waits.
template <class Steps> void WhenShown(Steps steps) {
    automation::WhenModalShown([steps](CDialog& dialog) {
        steps(dialog);
        if (::testing::Test::HasFatalFailure())
            dialog.EndDialog(IDABORT);
    });
}

int Selected(CDialog& dialog, int id) {
    return static_cast<CComboBox*>(dialog.GetDlgItem(id))->GetCurSel();
}

class PageSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        mHost = plot_test::OffscreenHostWithNewDrawing();
        const std::string folders = Fixture("pc3") + ";" + Fixture("damaged");
        acedSetEnv(L"PrinterConfigDir", CString::FromUtf8(folders).GetString());
        acedSetEnv(L"PrinterDescDir", CString::FromUtf8(Fixture("pmp")).GetString());
        acedSetEnv(L"ACADDRV", L"" QUORLIN_HOST_DRIVER_DIR);
        host::gui::SetScriptAnswers(&mAnswers);
        host::gui::SetLogSink([this](const CString& line) { mLog.push_back(line.ToUtf8()); });
        mLayouts = static_cast<AcApLayoutManager*>(acdbHostApplicationServices()->layoutManager());
    }
    void TearDown() override {
        host::gui::SetScriptAnswers(nullptr);
        host::gui::SetLogSink(nullptr);
        mHost.reset();
    }
    // The current layout's device and canonical medium.
    std::pair<std::string, std::string> Stored() {
        AcDbLayout* layout = nullptr;
        EXPECT_EQ(acdbOpenObject(layout, mLayouts->getActiveLayoutId(), AcDb::kForRead), Acad::eOk);
        if (!layout)
            return {};
        const ACHAR* device = nullptr;
        const ACHAR* media = nullptr;
        layout->getPlotCfgName(device);
        layout->getCanonicalMediaName(media);
        std::pair<std::string, std::string> stored{CString(device).ToUtf8(), CString(media).ToUtf8()};
        layout->close();
        return stored;
    }
    // Makes the current layout name a device that no configuration folder holds.
    void SetStoredDevice(const wchar_t* device) {
        ASSERT_EQ(acDocManager->lockDocument(curDoc()), Acad::eOk);
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, mLayouts->getActiveLayoutId(), AcDb::kForWrite), Acad::eOk);
        host::PlotSettingsData data = layout->plotSettingsData();
        data.plotCfgName = device;
        layout->setPlotSettingsData(data);
        layout->close();
        acDocManager->unlockDocument(curDoc());
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : mLog)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<host::EditorHost> mHost;
    host::gui::QueuedAnswers mAnswers;
    std::vector<std::string> mLog;
    AcApLayoutManager* mLayouts = nullptr;
};

TEST_F(PageSetupDialogTest, ChosenDeviceAndPaperAreStoredOnOk) {
    std::vector<std::string> devices, media;
    std::string caption;
    WhenShown([&](CDialog& dialog) {
        EXPECT_EQ(dialog.GetTemplateId(), static_cast<UINT>(kPageSetupDialog));
        CString text;
        dialog.GetWindowText(text);
        caption = text.ToUtf8();
        devices = Items(dialog, kPageSetupDevice);
        const int pdf = IndexOf(devices, "Z_PDF.pc3");
        ASSERT_GE(pdf, 0);
        ASSERT_EQ(automation::Choose(dialog, kPageSetupDevice, pdf), "");
        media = Items(dialog, kPageSetupPaper);
        ASSERT_GE(media.size(), 2u);
        ASSERT_EQ(automation::Choose(dialog, kPageSetupPaper, 1), "");
        ASSERT_EQ(automation::Click(dialog, IDOK), "");
    });
    EXPECT_EQ(mLayouts->pageSetup(), IDOK);
    EXPECT_EQ(caption, "页面设置 - Model");
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.front(), "None");
    EXPECT_NE(IndexOf(devices, "Z_PNG.pc3"), -1);

    // The paper list shows the validator's local names of the device's media, in its order.
    const auto [device, canonical] = Stored();
    EXPECT_EQ(device, "Z_PDF.pc3");
    AcDbPlotSettings probe(true);
    AcDbPlotSettingsValidator* validator = host::plot::PlotSettingsValidator();
    ASSERT_EQ(validator->setPlotCfgName(&probe, L"Z_PDF.pc3"), Acad::eOk);
    AcArray<const ACHAR*> names;
    validator->canonicalMediaNameList(&probe, names);
    ASSERT_EQ(names.length(), static_cast<int>(media.size()));
    EXPECT_EQ(canonical, CString(names[1]).ToUtf8());
    const ACHAR* local = nullptr;
    validator->getLocaleMediaName(&probe, 1, local);
    EXPECT_EQ(media[1], CString(local).ToUtf8());
}

TEST_F(PageSetupDialogTest, CancelAndARefusedDeviceLeaveTheLayoutAlone) {
    const auto before = Stored();
    for (const char* device : {"Z_PNG.pc3", "unclosed.pc3"}) {
        SCOPED_TRACE(device);
        mLog.clear();
        const bool damaged = std::string(device) == "unclosed.pc3";
        WhenShown([&](CDialog& dialog) {
            const std::vector<std::string> devices = Items(dialog, kPageSetupDevice);
            const int shown = Selected(dialog, kPageSetupDevice);
            if (damaged)
                mAnswers.PushMessageBox(IDOK);
            ASSERT_EQ(automation::Choose(dialog, kPageSetupDevice, IndexOf(devices, device)), "");
            if (damaged) {
                EXPECT_EQ(Selected(dialog, kPageSetupDevice), shown); // the previous choice stays
            }
            ASSERT_EQ(automation::Click(dialog, IDCANCEL), "");
        });
        EXPECT_EQ(mLayouts->pageSetup(), IDCANCEL);
        EXPECT_EQ(Stored(), before);
        EXPECT_TRUE(mAnswers.Empty());
        EXPECT_EQ(Logged("无法使用打印设备“unclosed.pc3”。"), damaged);
    }
}

TEST_F(PageSetupDialogTest, AnUnlistedDeviceMustBeReplacedBeforeOk) {
    SetStoredDevice(L"Gone.pc3");
    bool stayedOpen = false;
    WhenShown([&](CDialog& dialog) {
        EXPECT_EQ(Selected(dialog, kPageSetupDevice), -1);
        EXPECT_TRUE(Items(dialog, kPageSetupPaper).empty());
        mAnswers.PushMessageBox(IDOK);
        ASSERT_EQ(automation::Click(dialog, IDOK), "");
        stayedOpen = dialog.IsWindowVisible() != FALSE;
        ASSERT_EQ(automation::Choose(dialog, kPageSetupDevice, 0), ""); // "None"
        ASSERT_EQ(automation::Click(dialog, IDOK), "");
    });
    EXPECT_EQ(mLayouts->pageSetup(), IDOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(Logged("请选择打印机/绘图仪。"));
    EXPECT_EQ(Stored().first, "None");
}

TEST_F(PageSetupDialogTest, NoSuchLayoutBlockAnswersMinusOne) {
    // The layout object itself is no block table record.
    EXPECT_EQ(mLayouts->pageSetup(mLayouts->getActiveLayoutId()), -1);
    EXPECT_EQ(host::plot::RunPageSetupDialog(AcDbObjectId::kNull, nullptr), -1);
}

} // namespace
