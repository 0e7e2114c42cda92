/*
 * Runs "-plot" from its scripted answers to the finished file, and checks the bytes on disk, the
 * command line's text and the settings kept in the layout. A test opens a copy of a drawing in the
 * scratch output folder, writes device, medium, style table and window into the layout, then sends
 * the answers; the empty ones accept what the layout holds, so that preparation must come first.
 * PDFs are judged by outside tools and by the colours of pixels in a rendered image. Preview and
 * plot stamp are driven through the same host, and the fixture puts the stamp's settings back
 * after each test.
 */
#include "host/db/block_table.h"
#include "host/db/entities/line.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/ed/profile.h"
#include "host/ed/prompts.h"
#include "host/os/safe_file.h"
#include "host/plot/plot_command.h"
#include "host/plot/plot_preview.h"
#include "host/plot/plot_settings_validator.h"
#include "host/plot/plot_stamp.h"
#include "plot_test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using plot_test::Fixture;
using plot_test::ReadBytes;
using plot_test::RunTool;
using plot_test::ScratchDir;

constexpr const ACHAR* kA3 = L"P_(420.00_x_297.00_MM)";
constexpr const ACHAR* kJpgA3 = L"P_(840.00_x_594.00_MM)";
constexpr const ACHAR* kPngDefault = L"UserDefinedMetric (594.00 x 420.00毫米)";

// The answers the plug-in sends to "-plot" for a file device: model space asks the shade plot
// setting, a layout its three paper-space questions; PLT and EPS devices ask whether to write a file.
std::vector<std::wstring> FileAnswers(bool model, bool askWriteToFile, const std::string& path,
                                      const std::wstring& offset = L"C") {
    // Sixteen answers common to all devices. Tests change some by position: 3 is the device, 12
    // the offset. A new answer put in here shifts those positions.
    std::vector<std::wstring> answers = {L"-plot", L"y", L"", L"",  L"",    L"M", L"", L"N",
                                         L"W",     L"",  L"", L"F", offset, L"Y", L"", L""};
    if (model)
        answers.push_back(L"A");
    else
        answers.insert(answers.end(), {L"N", L"N", L"N"});
    // For model space this answer is number 17 and the path number 18; the printer case below
    // relies on both.
    if (askWriteToFile)
        answers.push_back(L"Y");
    answers.push_back(CString::FromUtf8(path).GetString());
    // The first of these two answers whether to save the changes to the page setup, so it is the
    // last but one in every list.
    answers.insert(answers.end(), {L"N", L"Y"});
    return answers;
}

// acedCommandS with one string item per answer, the list ended by RTNONE.
template <std::size_t... I> int CommandS(const std::vector<std::wstring>& items, std::index_sequence<I...>) {
    // The arguments of a variadic call are fixed when compiling, while the number of answers is
    // not. So every index gives a pair: type and text for an answer, RTNONE and an empty text past
    // the end. With 21 answers, 11 such pairs follow, and the first of them ends the list. The
    // text pointers point into items, which outlives the call.
    const auto item = [&](std::size_t i) {
        return i < items.size() ? std::make_tuple(RTSTR, items[i].c_str()) : std::make_tuple(RTNONE, L"");
    };
    return std::apply([](auto... args) { return acedCommandS(args..., RTNONE); }, std::tuple_cat(item(I)...));
}

int RunCommand(const std::vector<std::wstring>& items) {
    // An answer past the 32nd would be dropped without a word, as no index reaches it. Raise this
    // number together with the one in the index sequence.
    EXPECT_LE(items.size(), 32u);
    return CommandS(items, std::make_index_sequence<32>());
}

// A host with the plot commands, the fixture plot folders and one fixture drawing open.
class PlotCommandTest : public ::testing::Test {
protected:
    // With CMDECHO at 0 the prompts stay off the command line, which several tests look at; with
    // FILEDIA at 0 the file name is asked for there and not in a dialog.
    void SetUp() override {
        mHost = plot_test::PlotCommandHost(mHome.path());
        mHost->SetSysVar(CString("CMDECHO"), 0);
        mHost->SetSysVar(CString("FILEDIA"), 0);
    }
    // The stamp switch and its clock are set by free functions and not through the host, so
    // without this they would last into the next test.
    void TearDown() override {
        host::plot::SetPlotStampOn(false);
        host::plot::SetPlotStampClock({});
        mHost.reset();
    }

    // Opens a copy of a fixture drawing in the scratch folder; returns its database.
    AcDbDatabase* open(const std::string& drawing) {
        // Null when the drawing does not open, which callers assert on. The database belongs to
        // the open document and must not be deleted.
        AcApDocument* doc = plot_test::OpenFixtureCopy(*mHost, mOut, drawing);
        return doc != nullptr ? doc->database() : nullptr;
    }

    // Prepares a layout as the plug-in does before "-plot": device, medium, style table and a
    // window fitted and centred, no rotation.
    void prepare(AcDbDatabase& db, const ACHAR* layoutName, const ACHAR* device, const ACHAR* medium,
                 const ACHAR* style, double xmin, double ymin, double xmax, double ymax) {
        // The layout is also made current, as the command's answers do not name one. Its id stays
        // in mLayout for tests that open the layout again. A failed ASSERT leaves this helper but
        // not the test that called it.
        mLayout = acdbLayoutManager()->findLayoutNamed(layoutName, &db);
        ASSERT_FALSE(mLayout.isNull());
        ASSERT_EQ(acdbLayoutManager()->setCurrentLayoutId(mLayout), Acad::eOk);
        // Application context: the document is locked for the write, as the plug-in's caller does.
        AcAxDocLock lock(&db);
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, mLayout, AcDb::kForWrite), Acad::eOk);
        AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
        // The device goes first because a medium's name belongs to a device: kA3 means something
        // for Z_PDF.pc3, while the PNG device has names of its own.
        EXPECT_EQ(v->setPlotCfgName(layout, device), Acad::eOk);
        EXPECT_EQ(v->setCanonicalMediaName(layout, medium), Acad::eOk);
        EXPECT_EQ(v->setCurrentStyleSheet(layout, style), Acad::eOk);
        // The window's corners are set before the plot type that makes use of them.
        v->setPlotWindowArea(layout, xmin, ymin, xmax, ymax);
        v->setPlotType(layout, AcDbPlotSettings::kWindow);
        v->setPlotCentered(layout, true);
        v->setUseStandardScale(layout, true);
        v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
        v->setPlotRotation(layout, AcDbPlotSettings::k0degrees);
        // Lets the style table take part in the plot; the monochrome test depends on it.
        layout->setPlotPlotStyles(true);
        // Closed here so that the command can open the layout itself; the document lock ends with
        // the function.
        layout->close();
    }

    void prepareModelA3(AcDbDatabase& db, const ACHAR* device, const ACHAR* medium,
                        const ACHAR* style = L"") {
        // The window reaches 0.1 beyond 420 x 297 on each side, so lines on the sheet's very edge
        // lie inside it and are not cut along their middle. Fitted to A3, the scale stays just
        // below 1, so model units can be read as millimetres on the page.
        prepare(db, L"Model", device, medium, style, -0.1, -0.1, 420.1, 297.1);
    }

    std::string render(const std::string& pdf, int dpi) {
        // Each call writes the same render.ppm over the one before. The PDF's name goes into the
        // command as it is given, so a caller puts quotes round a name with spaces.
        const std::string base = mOut.file("render");
        RunTool("pdftoppm -r " + std::to_string(dpi) + " -singlefile " + pdf + " " + base);
        return ReadBytes(base + ".ppm");
    }

    // The colours of the pixels within 2 pixels of a page point (millimetres from the lower left).
    static std::vector<std::string> ColoursNear(const std::string& ppm, double xMm, double yMm, int dpi) {
        int w = 0, h = 0, max = 0, offset = 0;
        // %n gives the number of characters read up to the end of the header's last number. One
        // whitespace byte follows it, so the pixels start at offset + 1.
        std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &offset);
        const int cx = static_cast<int>(xMm / 25.4 * dpi);
        // Image rows run from the top while page points count from the bottom, so y is turned
        // over. At 300 dpi, 0.12 mm is 1.4 pixels, cut to 1; in an image 3508 rows high that is
        // row 3506.
        const int cy = h - 1 - static_cast<int>(yMm / 25.4 * dpi);
        std::vector<std::string> colours;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                // For a negative x or y this unsigned sum wraps round, so it may be used as an
                // index only after the check that follows.
                const std::size_t at =
                    static_cast<std::size_t>(offset + 1) + 3u * (static_cast<std::size_t>(y) * w + x);
                // Near an edge the 5 x 5 square reaches outside the image, and those pixels are
                // passed over. An empty image has width 0, so nothing is collected and the list
                // comes back empty.
                if (x < 0 || y < 0 || x >= w || y >= h || at + 2 >= ppm.size())
                    continue;
                char text[8];
                // Without the casts a byte such as 0xff could be passed as a negative number and
                // print as ffffffff instead of ff. Six digits and the closing zero fit the eight
                // bytes.
                std::snprintf(text, sizeof text, "%02x%02x%02x", static_cast<unsigned char>(ppm[at]),
                              static_cast<unsigned char>(ppm[at + 1]),
                              static_cast<unsigned char>(ppm[at + 2]));
                colours.emplace_back(text);
            }
        return colours;
    }
    // Anything but pure white counts, also the grey at a line's smoothed edge. An empty list has
    // no ink, so a check for blank paper means something only beside one that finds ink in the
    // same image.
    static bool HasInk(const std::vector<std::string>& colours) {
        for (const std::string& c : colours)
            if (c != "ffffff")
                return true;
        return false;
    }
    static bool Has(const std::vector<std::string>& colours, const std::string& colour) {
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    }

    static void ExpectA3Pdf(const std::string& pdf) {
        const plot_test::ToolRun info = RunTool("pdfinfo " + pdf);
        double w = 0, h = 0;
        const std::size_t at = info.output.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info.output;
        std::sscanf(info.output.c_str() + at, "Page size: %lf x %lf", &w, &h);
        // pdfinfo gives points, 72 to the inch: 1190.55 x 841.89 points are 420 x 297 mm.
        EXPECT_NEAR(w * 25.4 / 72, 420, 0.5);
        EXPECT_NEAR(h * 25.4 / 72, 297, 0.5);
        EXPECT_EQ(RunTool("qpdf --check " + pdf).status, 0);
    }

    ScratchDir mHome;
    ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbObjectId mLayout;
};

// The file name has a space and Chinese characters on purpose: it must come through the answers,
// the command and the tools' command lines unchanged.
TEST_F(PlotCommandTest, ModelA3FrameToPdfHasThePageTheCjkFontAndTheFrameAtTheEdges) {
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    prepareModelA3(*db, L"Z_PDF.pc3", kA3);
    const std::string pdf = mOut.file("模型 A3.pdf");
    ASSERT_EQ(RunCommand(FileAnswers(true, false, pdf)), RTNORM) << mHost->commandLine().Text().ToUtf8();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << mHost->commandLine().Text().ToUtf8();

    ExpectA3Pdf("'" + pdf + "'");
    const plot_test::ToolRun fonts = RunTool("pdffonts '" + pdf + "'");
    bool cjkEmbedded = false;
    std::size_t start = 0;
    // Goes line by line, because the font's name and its "yes" must stand on the same line; in the
    // whole output they could come from two different fonts.
    for (std::size_t end; (end = fonts.output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = fonts.output.substr(start, end - start);
        cjkEmbedded |= line.find("CJK") != std::string::npos && line.find(" yes ") != std::string::npos;
    }
    EXPECT_TRUE(cjkEmbedded) << fonts.output;

    const std::string ppm = render("'" + pdf + "'", 300);
    // The frame is about 0.1 mm from the paper's edge, so the edges are sampled at 0.12 mm, where
    // the square of pixels still covers the line.
    EXPECT_TRUE(HasInk(ColoursNear(ppm, 210, 0.12, 300)));   // bottom edge
    EXPECT_TRUE(HasInk(ColoursNear(ppm, 210, 296.88, 300))); // top edge
    EXPECT_TRUE(HasInk(ColoursNear(ppm, 0.12, 148, 300)));   // left edge
    EXPECT_TRUE(HasInk(ColoursNear(ppm, 419.88, 148, 300))); // right edge
    EXPECT_FALSE(HasInk(ColoursNear(ppm, 300, 148, 300)));   // inside the frame
    EXPECT_EQ(mHost->commandLine().Text().Find(CString("输入")), -1) << "prompts hidden while CMDECHO is 0";
}

// Moves on by one character after each find, so overlapping finds count too.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Content a plot cannot draw (tests/fixtures/make_left_out_fixture.py): blocks nested deeper than
// the plot goes, twice, and a picture whose file is missing. The page has the rest; the plot says
// what it left out, each kind once, while prompts are hidden too, and keeps it for the caller.
TEST_F(PlotCommandTest, WhatThePageLeavesOutIsSaidOnceEachAndKeptForTheCaller) {
    AcDbDatabase* db = open("left_out.dxf");
    ASSERT_NE(db, nullptr);
    prepareModelA3(*db, L"Z_PDF.pc3", kA3);
    const std::string pdf = mOut.file("left_out.pdf");
    ASSERT_EQ(RunCommand(FileAnswers(true, false, pdf)), RTNORM) << mHost->commandLine().Text().ToUtf8();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = mHost->commandLine().Text().ToUtf8();
    EXPECT_EQ(Occurrences(text, "有块参照嵌套超过 32 层，更深层的内容未画出"), 1u) << text;
    EXPECT_EQ(Occurrences(text, "图像文件缺失或无法读取，未画出："), 1u) << text;
    EXPECT_NE(text.find("missing_picture.png"), std::string::npos) << text;
    const std::vector<CString> leftOut = host::plot::LastPlotLeftOut();
    // One entry for the nesting, though two references go too deep, and one for the picture.
    ASSERT_EQ(leftOut.size(), 2u);
    EXPECT_EQ(text.find(leftOut[0].ToUtf8()) != std::string::npos, true);
    const std::string ppm = render("'" + pdf + "'", 150);
    EXPECT_TRUE(HasInk(ColoursNear(ppm, 210, 0.12, 150))); // the frame
    // A drawing the page has whole: nothing is left out.
    AcDbDatabase* whole = open("frames.dxf");
    ASSERT_NE(whole, nullptr);
    prepareModelA3(*whole, L"Z_PDF.pc3", kA3);
    // The list belongs to the latest plot: one that leaves nothing out must empty what the plot
    // before it left there.
    ASSERT_EQ(RunCommand(FileAnswers(true, false, mOut.file("frames.pdf"))), RTNORM);
    EXPECT_TRUE(host::plot::LastPlotLeftOut().empty());
}

TEST_F(PlotCommandTest, LayoutSheetPlotsItsViewportAtPaperScale) {
    AcDbDatabase* db = open("layouts.dxf");
    ASSERT_NE(db, nullptr);
    prepare(*db, L"布局1", L"Z_PDF.pc3", kA3, L"", 0, 0, 420, 297);
    const std::string pdf = mOut.file("layout.pdf");
    ASSERT_EQ(RunCommand(FileAnswers(false, false, pdf)), RTNORM) << mHost->commandLine().Text().ToUtf8();
    ExpectA3Pdf(pdf);

    // The viewport shows model (100,100) at the paper centre, 257 mm of paper for 150 units.
    const double scale = 257.0 / 150.0;
    const std::string ppm = render(pdf, 300);
    EXPECT_TRUE(HasInk(ColoursNear(ppm, 210 - 100 * scale, 148.5, 300))); // the model frame's left edge
    EXPECT_TRUE(HasInk(ColoursNear(ppm, 210, 148.5 + 50 * scale, 300)));  // top of the circle
    EXPECT_FALSE(HasInk(ColoursNear(ppm, 120, 200, 300)));                // empty model area
}

TEST_F(PlotCommandTest, EveryFileKindWritesTheMediumSize) {
    struct Case {
        const ACHAR* device;
        const ACHAR* medium;
        bool asksWriteToFile;
        const char* file;
    };
    const Case cases[] = {{L"Z_PNG.pc3", kPngDefault, false, "sheet.png"},
                          {L"Z_JPG.pc3", kJpgA3, false, "sheet.jpg"},
                          {L"Z_EPS.pc3", kA3, true, "sheet.eps"},
                          {L"Z_PLT.pc3", kA3, true, "sheet.plt"}};
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The same drawing serves every device, so device and medium are set anew for each file.
        prepareModelA3(*db, c.device, c.medium);
        const std::string path = mOut.file(c.file);
        ASSERT_EQ(RunCommand(FileAnswers(true, c.asksWriteToFile, path)), RTNORM)
            << mHost->commandLine().Text().ToUtf8();
        const std::string bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty()) << mHost->commandLine().Text().ToUtf8();
        const std::string kind = std::filesystem::path(path).extension().string();
        const auto byte = [&](std::size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
        };
        if (kind == ".png") {
            ASSERT_GT(bytes.size(), 24u);
            // A PNG keeps its width at byte 16 and its height at byte 20, each in four bytes with
            // the highest first. The pixels must equal the numbers in the medium's name, 594 x
            // 420.
            EXPECT_EQ(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19), 594u);
            EXPECT_EQ(byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23), 420u);
        } else if (kind == ".jpg") {
            // FF C0 marks the JPEG's frame header. After the marker come two bytes of length and
            // one of precision, so the height is at 5 and the width, after it, at 7.
            const std::size_t sof = bytes.find("\xFF\xC0");
            ASSERT_NE(sof, std::string::npos);
            EXPECT_EQ(byte(sof + 5) << 8 | byte(sof + 6), 594u);
            EXPECT_EQ(byte(sof + 7) << 8 | byte(sof + 8), 840u);
        } else if (kind == ".eps") {
            int llx = -1, lly = -1, urx = 0, ury = 0;
            const std::size_t at = bytes.find("%%BoundingBox:");
            ASSERT_NE(at, std::string::npos);
            // In a scanf format %% stands for one percent sign, so four of them match the two in
            // the file.
            ASSERT_EQ(std::sscanf(bytes.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &llx, &lly, &urx, &ury),
                      4);
            EXPECT_EQ(llx, 0);
            EXPECT_EQ(lly, 0);
            // The box is in whole points, so 1190.55 and 841.89 are compared to within one point.
            EXPECT_NEAR(urx, 420 * 72 / 25.4, 1.0);
            EXPECT_NEAR(ury, 297 * 72 / 25.4, 1.0);
        } else {
            // HPGL/2 at 40 units a millimetre: a pen-down stroke runs along the whole bottom edge.
            EXPECT_EQ(bytes.rfind("IN;", 0), 0u);
            bool bottomEdge = false;
            for (std::size_t at = bytes.find("PU"); at != std::string::npos; at = bytes.find("PU", at + 2)) {
                long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                // Counts only a pen-up move followed directly by a pen-down stroke. The sheet is
                // 420 x 40 = 16800 units wide, so a stroke over 16000 covers more than 400 mm of
                // it, and a y under 40 is within a millimetre of the edge.
                if (std::sscanf(bytes.c_str() + at, "PU%ld,%ld;PD%ld,%ld", &x0, &y0, &x1, &y1) == 4)
                    bottomEdge |= std::abs(y0) < 40 && std::abs(y1) < 40 && std::abs(x1 - x0) > 16000;
            }
            EXPECT_TRUE(bottomEdge);
        }
    }
}

TEST_F(PlotCommandTest, MonochromeTableTurnsColouredLinesBlack) {
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    {
        // The lock lasts for this block alone, and the model space is closed in it too, before the
        // layout is prepared and the command runs.
        AcAxDocLock lock(db);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* red = new AcDbLine({100, 150, 0}, {300, 150, 0});
        red->setColorIndex(1);
        // At 2 mm the line is about 12 pixels wide at 150 dpi, so the sampled square lies well
        // inside it and meets the full colour, not just a smoothed edge.
        red->setLineWeight(AcDb::kLnWt200);
        ASSERT_EQ(model->appendAcDbEntity(red), Acad::eOk);
        // Once appended, the line belongs to the database: it is closed here, not deleted.
        red->close();
        model->close();
    }

    struct Case {
        const ACHAR* style;
        const char* colour;
    };
    // The same red line is plotted without a table and then with mono.ctb, so a change of colour
    // can come from the table alone.
    for (const Case& c : {Case{L"", "ff0000"}, Case{L"mono.ctb", "000000"}}) {
        prepareModelA3(*db, L"Z_PDF.pc3", kA3, c.style);
        const std::string pdf = mOut.file("colour.pdf");
        ASSERT_EQ(RunCommand(FileAnswers(true, false, pdf)), RTNORM);
        EXPECT_TRUE(Has(ColoursNear(render(pdf, 150), 200, 150, 150), c.colour)) << c.colour;
    }
}

TEST_F(PlotCommandTest, FailuresPrintALineAndLeaveNoFile) {
    struct Case {
        const char* what;
        const ACHAR* device;
        std::vector<std::wstring> answers;
        std::string path;
        const char* message;
    };
    const std::string missing = mOut.file("no such folder/sheet.pdf");
    const std::string dwf = mOut.file("sheet.dwf");
    const std::string plt = mOut.file("printed.plt");
    std::vector<std::wstring> unknownDevice = FileAnswers(true, false, mOut.file("unknown.pdf"));
    unknownDevice[3] = L"NoSuchPlotter.pc3";
    std::vector<std::wstring> printer = FileAnswers(true, true, plt);
    // Answer 17 says no to writing a file, so the command goes to the printer port and asks for no
    // path; the path at 18 has to go, or it would answer the next question.
    printer[17] = L"N";
    printer.erase(printer.begin() + 18);
    const Case cases[] = {
        {"unwritable folder", L"Z_PDF.pc3", FileAnswers(true, false, missing), missing, "文件夹不存在"},
        {"DWF", L"Z_DWF.pc3", FileAnswers(true, false, dwf), dwf, "DWF"},
        {"unknown device", L"Z_PDF.pc3", unknownDevice, mOut.file("unknown.pdf"), "NoSuchPlotter.pc3"},
        {"printer port", L"Z_PLT.pc3", printer, plt, "Z_PLT.pc3"},
    };
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing with a std::wstring compares the characters; two plain pointers would be
        // compared by address. The DWF device is given the PNG medium's name in place of kA3.
        prepareModelA3(*db, c.device, c.device == std::wstring(L"Z_DWF.pc3") ? kPngDefault : kA3);
        // Cleared for each case, so that a message left by the case before cannot satisfy this
        // one.
        mHost->commandLine().Clear();
        RunCommand(c.answers);
        const std::string text = mHost->commandLine().Text().ToUtf8();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // The message names the user's file, never the temporary file written first.
        EXPECT_EQ(text.find(".save-"), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(c.path));
        // A failed plot must not leave its temporary file beside the drawing either.
        for (const auto& entry : std::filesystem::directory_iterator(mOut.path()))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// A layout that keeps a plotter of another machine: Enter at the device's question is refused there,
// in words, before any further question; nothing is written.
TEST_F(PlotCommandTest, AKeptDeviceThatIsNotThereIsRefusedAtItsAnswer) {
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    prepareModelA3(*db, L"Z_PDF.pc3", kA3);
    {
        AcAxDocLock lock(db);
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, mLayout, AcDb::kForWrite), Acad::eOk);
        // The name is put straight into the layout's data, not through the validator that
        // prepare() uses, after the valid device was set.
        host::PlotSettingsData data = layout->plotSettingsData();
        data.plotCfgName = L"Missing_Plotter.pc3";
        layout->setPlotSettingsData(data);
        layout->close();
    }
    const std::string pdf = mOut.file("missing.pdf");
    mHost->commandLine().Clear();
    EXPECT_NE(RunCommand(FileAnswers(true, false, pdf)), RTNORM);
    const std::string text = mHost->commandLine().Text().ToUtf8();
    EXPECT_NE(text.find("无法打印：没有名为“Missing_Plotter.pc3”的打印设备。"), std::string::npos) << text;
    // The paper size is the next question; its absence shows that the command stopped at the
    // device's answer.
    EXPECT_EQ(text.find("输入图纸尺寸"), std::string::npos) << text;
    EXPECT_EQ(text.find("no such"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PlotCommandTest, FolderlessNameGoesToTheDrawingsFolderAndSavingKeepsTheAnswers) {
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    prepareModelA3(*db, L"Z_PDF.pc3", kA3);
    // The offset "5,7" stands in place of "C" for centred, so the saved layout must have centring
    // off and the origin at 5 and 7.
    std::vector<std::wstring> answers = FileAnswers(true, false, "sheet.pdf", L"5,7");
    answers[answers.size() - 2] = L"Y"; // save the changes to the page setup
    ASSERT_EQ(RunCommand(answers), RTNORM) << mHost->commandLine().Text().ToUtf8();
    EXPECT_TRUE(std::filesystem::exists(mOut.file("sheet.pdf")));

    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, mLayout, AcDb::kForRead), Acad::eOk);
    // The settings are copied, so the layout can be closed before they are looked at.
    const host::PlotSettingsData saved = layout->plotSettingsData();
    layout->close();
    EXPECT_FALSE(saved.plotCentered);
    EXPECT_DOUBLE_EQ(saved.originX, 5);
    EXPECT_DOUBLE_EQ(saved.originY, 7);
}

TEST_F(PlotCommandTest, PlotStampOnDrawsTheLineWithTheFixedDateAndOffRemovesIt) {
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    prepareModelA3(*db, L"Z_PDF.pc3", kA3);
    // Noon leaves room for the machine's time zone: the local date stays the 10th from 12 hours
    // behind UTC to just under 12 hours ahead.
    host::plot::SetPlotStampClock([] { return std::time_t{1715342400}; }); // 2024-05-10 12:00 UTC
    struct Case {
        const wchar_t* answer;
        bool stamped;
    };
    // On comes before off, and both write stamp.pdf, so the second pass also shows that the
    // stamped page was replaced.
    for (const Case& c : {Case{L"O", true}, Case{L"OFF", false}}) {
        ASSERT_EQ(acedCommandS(RTSTR, L"-plotstamp", RTSTR, c.answer, RTSTR, L"", RTNONE), RTNORM);
        EXPECT_EQ(host::plot::PlotStampOn(), c.stamped);
        const std::string pdf = mOut.file("stamp.pdf");
        ASSERT_EQ(RunCommand(FileAnswers(true, false, pdf)), RTNORM);
        const std::string text = RunTool("pdftotext " + pdf + " -").output;
        EXPECT_EQ(text.find("2024-05-10") != std::string::npos, c.stamped) << text;
        EXPECT_EQ(text.find("Z_PDF.pc3") != std::string::npos, c.stamped) << text;
    }
}

TEST_F(PlotCommandTest, PreviewRendersThePageAndAnswersTheScriptsChoice) {
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    prepareModelA3(*db, L"Z_PDF.pc3", kA3);
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, mLayout, AcDb::kForRead), Acad::eOk);
    const host::PlotSettingsData settings = layout->plotSettingsData();
    layout->close();

    struct Case {
        const char* script;
        host::plot::PreviewButtons buttons;
        int status;
    };
    const Case cases[] = {{"\n", {}, host::plot::kPreviewClose},
                          {"N\n", {true, false}, host::plot::kPreviewNext},
                          {"B\n", {true, true}, host::plot::kPreviewPrevious},
                          {"P\n", {}, host::plot::kPreviewPlot},
                          {"\x03", {true, true}, host::plot::kPreviewCancel}};
    // The cancel comes last: the end of its line stays pending as an empty answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case hands the processor a new input of its own, holding just the one answer.
        mHost->processor().SetInput(std::make_unique<host::ScriptInput>(CString(c.script)));
        EXPECT_EQ(host::plot::PreviewLayout(*db, mLayout, settings, c.buttons).status, c.status);
    }

    // The image shown: the A3 page at the preview resolution, on the paper colour asked for.
    acedSetEnv(L"Plot preview background", L"255"); // red: R + 256 G + 65536 B
    std::string shown;
    // The picture is read while the viewer is being called, so the test does not depend on the
    // file staying there afterwards. The viewer refers to the local variable shown, so it is taken
    // away again right after the preview.
    host::plot::SetPreviewViewer([&](const std::string& png, host::plot::PreviewButtons) {
        shown = ReadBytes(png);
        return host::plot::kPreviewClose;
    });
    const host::plot::PreviewResult result = host::plot::PreviewLayout(*db, mLayout, settings, {});
    host::plot::SetPreviewViewer({});
    EXPECT_EQ(result.status, host::plot::kPreviewClose);
    ASSERT_GT(shown.size(), 24u);
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(shown[i]));
    };
    // 420 / 25.4 x 100 = 1653.5 and 297 / 25.4 x 100 = 1169.3, rounded to whole pixels.
    EXPECT_EQ(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19), 1654u); // 420 mm at 100 dpi
    EXPECT_EQ(byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23), 1169u);
    const std::string copy = mOut.file("preview.png");
    // Cairo's reader is given a file name, so the bytes kept from the viewer are written out again
    // first.
    std::FILE* out = std::fopen(copy.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(shown.data(), 1, shown.size(), out);
    std::fclose(out);
    cairo_surface_t* image = cairo_image_surface_create_from_png(copy.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(image);
    // Rows are found by the stride, which may be more than four bytes times the width. Row 100 and
    // column 600 lie about 25 mm down and 152 mm across.
    const unsigned char* row =
        cairo_image_surface_get_data(image) + 100 * cairo_image_surface_get_stride(image);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * 600, 4); // inside the frame, away from every line
    cairo_surface_destroy(image);
    // The mask drops the top byte, which is not part of the colour. Red is the lowest byte of the
    // setting, 255, but the third byte of a cairo pixel, so a colour passed on unchanged would
    // show as blue, 0x0000FF.
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);
}

} // namespace

// "-plot" on a disk that fills up while the file is written: the command fails with a line that
// says so, and the file of the last plot stays as it was.
TEST_F(PlotCommandTest, AFullDiskFailsThePlotAndKeepsTheFileOfTheLastPlot) {
    // The first plot runs with no limit and gives the bytes the failed one must leave untouched.
    AcDbDatabase* db = open("frames.dxf");
    ASSERT_NE(db, nullptr);
    prepareModelA3(*db, L"Z_PDF.pc3", kA3);
    const std::string path = mOut.file("sheet.pdf");
    ASSERT_EQ(RunCommand(FileAnswers(true, false, path)), RTNORM) << mHost->commandLine().Text().ToUtf8();
    const std::string plotted = ReadBytes(path);
    ASSERT_FALSE(plotted.empty());
    mHost->commandLine().Clear();
    host::os::LimitSafeWriteSpace(1000);
    const int result = RunCommand(FileAnswers(true, false, path));
    // The limit is lifted before anything is checked, so a failing check cannot leave it in force
    // for later writes.
    host::os::LimitSafeWriteSpace(std::nullopt);
    EXPECT_EQ(result, RTREJ);
    const std::string text = mHost->commandLine().Text().ToUtf8();
    EXPECT_NE(text.find("磁盘已满，不能写入“" + path + "”"), std::string::npos) << text;
    EXPECT_EQ(ReadBytes(path), plotted);
    // Counts the entries of the output folder: a temporary file left by the failed write would
    // make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mOut.path()),
                            std::filesystem::directory_iterator()),
              2); // the drawing and the plot
}
