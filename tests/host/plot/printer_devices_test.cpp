#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/documents.h"
#include "host/ed/editor_host.h"
#include "host/ed/profile.h"
#include "host/ed/prompts.h"
#include "host/plot/device_lookup.h"
#include "host/plot/devices/cups_printer_source.h"
#include "host/plot/devices/device_list.h"
#include "host/plot/devices/printer_source.h"
#include "host/plot/plot_command.h"
#include "host/plot/plot_settings_validator.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using host::plot::PrinterPaper;
using host::plot::PrinterPapers;
using plot_test::Fixture;
using plot_test::ReadBytes;
using plot_test::RunTool;
using plot_test::ScratchDir;

PrinterPaper Paper(const char* name, const char16_t* readable, int width, int length, int margin = 500) {
    return {name, readable, width, length, margin, margin, margin, margin};
}

// A print server in memory: two printers, and the jobs it was given (each PDF copied away, since the
// host removes its file once the job is handed over).
class FakePrinters : public host::plot::PrinterSource {
public:
    explicit FakePrinters(std::string jobFolder) : mJobFolder(std::move(jobFolder)) {}

    std::vector<std::string> Printers() override { return {"Office_Laser", "z_pdf.PC3", "Empty_Tray"}; }

    PrinterPapers Papers(const std::string& printer) override {
        PrinterPapers result;
        if (printer == "Office_Laser") {
            result.papers = {Paper("iso_a3_297x420mm", u"A3", 29700, 42000),
                             Paper("iso_a4_210x297mm", u"A4", 21000, 29700, 420)};
            result.defaultName = "ISO_A4_210x297mm";
        } else if (printer != "z_pdf.PC3") {
            result.error = "no paper loaded";
        }
        return result;
    }

    host::plot::PrintJobResult Print(const std::string& printer, const std::string& pdfPath,
                                     const std::string& title, const std::string& paperName) override {
        host::plot::PrintJobResult result;
        if (refuse) {
            result.message = "printer is stopped";
            return result;
        }
        const std::string kept = mJobFolder + "/job" + std::to_string(jobs.size() + 1) + ".pdf";
        std::filesystem::copy_file(pdfPath, kept);
        jobs.push_back({printer, pdfPath, kept, title, paperName});
        result.ok = true;
        result.jobId = static_cast<int>(jobs.size()) + 40;
        return result;
    }

    struct Job {
        std::string printer, handedPath, keptCopy, title, paper;
    };
    std::vector<Job> jobs;
    bool refuse = false;

private:
    std::string mJobFolder;
};

TEST(PrinterMediaTest, DefaultFirstThenThePrintersOrderWithoutUnusableOrRepeatedPapers) {
    PrinterPapers papers;
    papers.papers = {Paper("na_letter_8.5x11in", u"Letter", 21590, 27940),
                     Paper("iso_a4_210x297mm", u"A4", 21000, 29700, 420),
                     Paper("ISO_A4_210x297mm", u"A4 borderless", 21000, 29700, 0),
                     Paper("", u"nameless", 10000, 10000),
                     Paper("custom_flat", u"", 10000, 0),
                     Paper("custom_margins", u"", 10000, 10000, 5000),
                     Paper("iso_a3_297x420mm", u"", 29700, 42000)};
    papers.defaultName = "iso_A4_210x297MM";
    const std::vector<host::plot::Medium> media = host::plot::PrinterMedia(papers);
    std::vector<std::u16string> canonical, local;
    for (const host::plot::Medium& m : media) {
        canonical.push_back(m.canonicalName);
        local.push_back(m.localizedName);
    }
    EXPECT_EQ(canonical,
              (std::vector<std::u16string>{u"iso_a4_210x297mm", u"na_letter_8.5x11in", u"iso_a3_297x420mm"}));
    EXPECT_EQ(local, (std::vector<std::u16string>{u"A4", u"Letter", u"iso_a3_297x420mm"}));
    ASSERT_FALSE(media.empty());
    const host::plot::Medium& a4 = media.front();
    EXPECT_DOUBLE_EQ(a4.width, 210);
    EXPECT_DOUBLE_EQ(a4.height, 297);
    EXPECT_DOUBLE_EQ(a4.printableLlx, 4.2);
    EXPECT_DOUBLE_EQ(a4.printableLly, 4.2);
    EXPECT_DOUBLE_EQ(a4.printableUrx, 205.8);
    EXPECT_DOUBLE_EQ(a4.printableUry, 292.8);
    EXPECT_FALSE(a4.inPixels);
}

TEST(PrinterMediaTest, AMissingDefaultKeepsThePrintersOrder) {
    PrinterPapers papers;
    papers.papers = {Paper("b", u"B", 20000, 20000), Paper("a", u"A", 10000, 10000)};
    papers.defaultName = "gone";
    const std::vector<host::plot::Medium> media = host::plot::PrinterMedia(papers);
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].canonicalName, u"b");
}

// With no print server every question answers at once: no printers, no papers, a refused job.
TEST(CupsPrinterSourceTest, WithoutAServerThereAreNoPrintersAndAJobFailsPlainly) {
    ScratchDir scratch;
    const char* previous = std::getenv("CUPS_SERVER");
    const std::string saved = previous != nullptr ? previous : "";
    for (const std::string& server : {scratch.file("no-cups.sock"), std::string("127.0.0.1:1")}) {
        SCOPED_TRACE(server);
        setenv("CUPS_SERVER", server.c_str(), 1);
        const std::unique_ptr<host::plot::PrinterSource> cups = host::plot::MakeCupsPrinterSource();
        EXPECT_TRUE(cups->Printers().empty());
        const PrinterPapers papers = cups->Papers("Office_Laser");
        EXPECT_TRUE(papers.papers.empty());
        EXPECT_NE(papers.error.find("no print server answers"), std::string::npos) << papers.error;
        const host::plot::PrintJobResult job = cups->Print("Office_Laser", Fixture("pc3/Z_PDF.pc3"), "t", "");
        EXPECT_FALSE(job.ok);
        EXPECT_NE(job.message.find("no print server answers"), std::string::npos) << job.message;
    }
    if (previous != nullptr)
        setenv("CUPS_SERVER", saved.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
}

// A host with the fixture plot folders, the fake printers installed and frames.dxf open.
class PrinterDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        mHost = plot_test::PlotCommandHost(mHome.path());
        mHost->SetSysVar(CString("FILEDIA"), 0);
        auto fake = std::make_unique<FakePrinters>(mJobs.path());
        mFake = fake.get();
        mPrevious = host::plot::SetPrinterSource(std::move(fake));

        AcApDocument* doc = plot_test::OpenFixtureCopy(*mHost, mOut, "frames.dxf");
        ASSERT_NE(doc, nullptr);
        // The plug-in holds the document lock while it sets up and previews or plots a sheet.
        ASSERT_EQ(acDocManager->lockDocument(doc), Acad::eOk);
        mDb = doc->database();
        mLayout = acdbLayoutManager()->findLayoutNamed(L"Model", mDb);
        ASSERT_FALSE(mLayout.isNull());
    }
    void TearDown() override {
        host::plot::SetPrinterSource(std::move(mPrevious));
        mHost.reset();
    }

    // Sets the model layout's device (as the plug-in does, by the validator) and a fitted window of
    // the A3 frame; returns the validator's status.
    Acad::ErrorStatus useDevice(const ACHAR* device) {
        AcDbLayout* layout = nullptr;
        EXPECT_EQ(acdbOpenObject(layout, mLayout, AcDb::kForWrite), Acad::eOk);
        AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
        const Acad::ErrorStatus status = v->setPlotCfgName(layout, device);
        v->setPlotWindowArea(layout, -0.1, -0.1, 420.1, 297.1);
        v->setPlotType(layout, AcDbPlotSettings::kWindow);
        v->setPlotCentered(layout, true);
        v->setUseStandardScale(layout, true);
        v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
        v->setPlotRotation(layout, AcDbPlotSettings::k90degrees);
        layout->close();
        return status;
    }

    // "-plot" with the answers of a batch to paper (detailed, landscape, fitted, centred), then
    // "N" (to the printer) or "Y" and a file.
    int plotToPrinter(const std::wstring& path = L"") {
        std::vector<std::wstring> items = {L"-plot", L"y", L"",  L"",  L"",  L"", L"L", L"N", L"W",
                                           L"",      L"",  L"F", L"C", L"Y", L"", L"",  L"A"};
        if (path.empty()) {
            items.push_back(L"N");
        } else {
            items.push_back(L"Y");
            items.push_back(path);
        }
        items.insert(items.end(), {L"N", L"Y"});
        return RunItems(items, std::make_index_sequence<24>());
    }

    // acedCommandS with one string item per answer, the list ended by RTNONE.
    template <std::size_t... I>
    static int RunItems(const std::vector<std::wstring>& items, std::index_sequence<I...>) {
        EXPECT_LE(items.size(), sizeof...(I));
        const auto item = [&](std::size_t i) {
            return i < items.size() ? std::make_tuple(RTSTR, items[i].c_str()) : std::make_tuple(RTNONE, L"");
        };
        return std::apply([](auto... args) { return acedCommandS(args..., RTNONE); },
                          std::tuple_cat(item(I)...));
    }

    std::string line() { return mHost->commandLine().Text().ToUtf8(); }

    ScratchDir mHome;
    ScratchDir mOut;
    ScratchDir mJobs;
    std::unique_ptr<host::EditorHost> mHost;
    FakePrinters* mFake = nullptr;
    std::unique_ptr<host::plot::PrinterSource> mPrevious;
    AcDbDatabase* mDb = nullptr;
    AcDbObjectId mLayout;
};

TEST_F(PrinterDeviceTest, PrintersFollowTheConfigurationsOnceAndOfferTheirPapersDefaultFirst) {
    const std::vector<std::string> devices = host::plot::ListPlotDevices({Fixture("pc3")});
    ASSERT_GE(devices.size(), 3u);
    EXPECT_EQ(devices.front(), "None");
    EXPECT_EQ(devices[devices.size() - 2], "Office_Laser");
    EXPECT_EQ(devices.back(), "Empty_Tray");
    EXPECT_EQ(std::count(devices.begin(), devices.end(), "Z_PDF.pc3"), 1);
    EXPECT_EQ(std::count(devices.begin(), devices.end(), "z_pdf.PC3"), 0);

    ASSERT_EQ(useDevice(L"office_LASER"), Acad::eOk);
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, mLayout, AcDb::kForWrite), Acad::eOk);
    const ACHAR* name = nullptr;
    layout->getPlotCfgName(name);
    EXPECT_EQ(CString(name), CString("Office_Laser"));
    AcArray<const ACHAR*> media;
    AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
    ASSERT_EQ(v->canonicalMediaNameList(layout, media), Acad::eOk);
    ASSERT_EQ(media.length(), 2);
    EXPECT_EQ(CString(media[0]), CString("iso_a4_210x297mm"));
    const ACHAR* local = nullptr;
    ASSERT_EQ(v->getLocaleMediaName(layout, 1, local), Acad::eOk);
    EXPECT_EQ(CString(local), CString("A3"));
    EXPECT_EQ(v->setCanonicalMediaName(layout, L"ISO_A3_297x420mm"), Acad::eOk);
    EXPECT_NE(v->setCanonicalMediaName(layout, L"A1"), Acad::eOk);
    layout->close();

    const host::plot::PlotDeviceResult empty =
        host::plot::FindPlotDevice("Empty_Tray", host::plot::CurrentPlotFolders());
    EXPECT_FALSE(empty.device);
    EXPECT_NE(empty.error.find("no paper loaded"), std::string::npos) << empty.error;
}

TEST_F(PrinterDeviceTest, PlotToAPrinterHandsItOneA4PdfPageOnItsPaperAndRemovesTheFile) {
    ASSERT_EQ(useDevice(L"Office_Laser"), Acad::eOk);
    ASSERT_EQ(plotToPrinter(), RTNORM) << line();
    ASSERT_EQ(mFake->jobs.size(), 1u) << line();
    const FakePrinters::Job& job = mFake->jobs.front();
    EXPECT_EQ(job.printer, "Office_Laser");
    EXPECT_EQ(job.paper, "iso_a4_210x297mm");
    EXPECT_EQ(job.title, "frames-Model");
    EXPECT_FALSE(std::filesystem::exists(job.handedPath));
    EXPECT_NE(line().find("已送往打印机 Office_Laser"), std::string::npos) << line();
    // The spooler's job number, in the user's language.
    EXPECT_NE(line().find("打印机“Office_Laser”已接受打印作业 41。"), std::string::npos) << line();

    const plot_test::ToolRun info = RunTool("pdfinfo " + job.keptCopy);
    double w = 0, h = 0;
    const std::size_t at = info.output.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info.output;
    std::sscanf(info.output.c_str() + at, "Page size: %lf x %lf", &w, &h);
    EXPECT_NEAR(w * 25.4 / 72, 210, 0.5);
    EXPECT_NEAR(h * 25.4 / 72, 297, 0.5);
    const std::size_t pagesAt = info.output.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info.output;
    int pages = 0;
    std::sscanf(info.output.c_str() + pagesAt, "Pages: %d", &pages);
    EXPECT_EQ(pages, 1) << info.output;
    EXPECT_EQ(RunTool("qpdf --check " + job.keptCopy).status, 0);
}

TEST_F(PrinterDeviceTest, ARefusedJobFailsWithTheSpoolersReasonAndLeavesNoFile) {
    ASSERT_EQ(useDevice(L"Office_Laser"), Acad::eOk);
    mFake->refuse = true;
    plotToPrinter();
    EXPECT_NE(line().find("printer is stopped"), std::string::npos) << line();
    EXPECT_EQ(line().find("已送往打印机"), std::string::npos) << line();
    EXPECT_EQ(line().find("已接受打印作业"), std::string::npos) << line();
    const std::string ownPrefix = "quorlin-print-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_NE(entry.path().filename().string().rfind(ownPrefix, 0), 0u) << entry.path();
}

TEST_F(PrinterDeviceTest, WritingAPrinterToAFileMakesHpglOnItsPaperAndPrintsNothing) {
    ASSERT_EQ(useDevice(L"Office_Laser"), Acad::eOk);
    const std::string plt = mOut.file("frames.plt");
    ASSERT_EQ(plotToPrinter(CString::FromUtf8(plt).GetString()), RTNORM) << line();
    EXPECT_TRUE(mFake->jobs.empty());
    const std::string bytes = ReadBytes(plt);
    EXPECT_NE(bytes.find("IN;"), std::string::npos) << bytes.substr(0, 80);
    EXPECT_NE(bytes.find("PD"), std::string::npos);
}

} // namespace
