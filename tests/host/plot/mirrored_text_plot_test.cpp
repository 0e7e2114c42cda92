// Mirrored texts on paper: the frontend places a backwards or upside-down text (and a text in a block
// inserted mirrored) as a mirrored run, starting where the text's baseline starts as drawn; every
// output draws a mirrored run with its characters on the other side of its baseline.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/text/font_map.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "plot_test_support.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

class MirroredTextPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    // A block holding the text "B" at its origin.
    AcDbObjectId addBlock() {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(mDb.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbBlockTableRecord();
        record->setName(L"LETTER");
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, record), Acad::eOk);
        table->close();
        auto* text = new AcDbText({0, 0, 0}, L"B", AcDbObjectId(), 5);
        EXPECT_EQ(record->appendAcDbEntity(text), Acad::eOk);
        text->close();
        record->close();
        return id;
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{true, true};
};

TEST_F(MirroredTextPlotTest, TheFrontendPlacesMirroredRunsWhereTheirBaselinesStartAsDrawn) {
    struct Case {
        const char* what;
        double y;         // of the text's start, page millimetres
        bool mirrored;    // the run's characters on the clockwise side of its baseline
        double rotation;  // of the run's baseline on the page
        double runStartX; // page millimetres
    };
    const Case cases[] = {
        {"upright", 10, false, 0, 20},
        {"backwards", 25, true, kPi, 20},
        {"upside down", 40, true, 0, 20},
        {"both", 55, false, kPi, 20},
        {"block with an X scale of -1", 70, true, kPi, 20},
        {"block with both scales -1", 85, false, kPi, 20},
    };
    for (int flags = 0; flags < 4; ++flags) {
        auto* text = new AcDbText({20, cases[flags].y, 0}, L"B", AcDbObjectId(), 5);
        ASSERT_EQ(text->mirrorInX((flags & 1) != 0), Acad::eOk);
        ASSERT_EQ(text->mirrorInY((flags & 2) != 0), Acad::eOk);
        plot_test::AppendToModel(mDb, text);
    }
    const AcDbObjectId block = addBlock();
    for (const auto& [y, scales] :
         {std::pair{cases[4].y, AcGeScale3d(-1, 1, 1)}, std::pair{cases[5].y, AcGeScale3d(-1, -1, 1)}}) {
        auto* reference = new AcDbBlockReference({20, y, 0}, block);
        ASSERT_EQ(reference->setScaleFactors(scales), Acad::eOk);
        plot_test::AppendToModel(mDb, reference);
    }
    const host::plot::Page page = plot_test::DrawModelOn100MmPage(mDb);
    std::vector<host::plot::PageText> runs;
    for (const auto& item : page.items)
        if (const auto* run = std::get_if<host::plot::PageText>(&item))
            runs.push_back(*run);
    ASSERT_EQ(runs.size(), std::size(cases));
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(runs[i].mirrored, cases[i].mirrored);
        EXPECT_NEAR(std::remainder(runs[i].rotation - cases[i].rotation, 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(runs[i].position.x, cases[i].runStartX, 1e-9);
        EXPECT_NEAR(runs[i].position.y, cases[i].y, 1e-9);
    }
}

// A 60 x 40 mm page: "L" with its baseline at y = 20, upright from x = 5, mirrored about the
// baseline from x = 35.
host::plot::Page TwoLetters() {
    host::plot::Page page;
    page.widthMm = 60;
    page.heightMm = 40;
    host::plot::PageText letter;
    letter.emSizeMm = 15;
    letter.text = u"L";
    const auto font = host::text::MatchFontFile("Noto Sans CJK SC", false, false, true);
    if (font)
        letter.font = *font;
    letter.position = {5, 20};
    page.items.push_back(letter);
    letter.position = {35, 20};
    letter.mirrored = true;
    page.items.push_back(letter);
    return page;
}

// Dark pixels of a picture of TwoLetters() 10 pixels a millimetre from its upper-left corner (a
// converter may round the page up by a pixel or two, and place it within a pixel): the upright
// letter's above the baseline, the mirrored one's below it and right of its start, and any
// elsewhere.
struct Ink {
    int upright = 0, mirrored = 0, elsewhere = 0;
};

Ink Count(const plot_test::Pixels& p) {
    Ink ink;
    const int baseline = 200;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!p.dark(x, y) || std::abs(y - baseline) <= 2)
                continue;
            if (x < 300 && y < baseline)
                ++ink.upright;
            else if (x > 350 - 2 && y > baseline)
                ++ink.mirrored;
            else
                ++ink.elsewhere;
        }
    return ink;
}

TEST(MirroredTextOutputs, EveryOutputDrawsAMirroredRunOnTheOtherSideOfItsBaseline) {
    const host::plot::Page page = TwoLetters();
    ASSERT_FALSE(std::get<host::plot::PageText>(page.items[0]).font.path.empty())
        << "Noto Sans CJK SC is not installed";
    plot_test::ScratchDir dir;
    host::plot::RenderOptions options;
    options.raster = {600, 400};
    // Each output, and the command that turns it into a PNG picture of the page.
    struct Output {
        host::plot::OutputKind kind;
        const char* file;
        std::string toPng;
    };
    const std::string png = dir.file("page.png");
    const Output outputs[] = {
        {host::plot::OutputKind::Png, "page.png", ""},
        {host::plot::OutputKind::Jpg, "page.jpg", "convert '" + dir.file("page.jpg") + "' '" + png + "'"},
        {host::plot::OutputKind::Pdf, "page.pdf",
         "pdftoppm -r 254 -png -singlefile '" + dir.file("page.pdf") + "' '" + dir.file("page") + "'"},
        {host::plot::OutputKind::Eps, "page.eps",
         "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r254 -sOutputFile='" + png + "' '" +
             dir.file("page.eps") + "'"},
    };
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.file);
        std::filesystem::remove(png);
        const host::plot::RenderResult result =
            host::plot::RenderPage(page, output.kind, dir.file(output.file), options);
        ASSERT_TRUE(result.ok) << result.message;
        if (!output.toPng.empty()) {
            const plot_test::ToolRun run = plot_test::RunTool(output.toPng);
            ASSERT_EQ(run.status, 0) << run.output;
        }
        const plot_test::Pixels pixels = plot_test::ReadPng(png);
        ASSERT_GE(pixels.width, 600);
        ASSERT_GE(pixels.height, 400);
        const Ink ink = Count(pixels);
        EXPECT_GT(ink.upright, 500);
        // The letter's mirror image, as much of it: a turned letter would reach left of its start.
        EXPECT_NEAR(ink.mirrored, ink.upright, ink.upright / 10);
        EXPECT_EQ(ink.elsewhere, 0);
    }

    // The plotter file's glyph outlines, in units of 0.025 mm: x from 35 mm on below the baseline.
    const std::string plt = dir.file("page.plt");
    ASSERT_TRUE(host::plot::WritePlt(page, plt, {}).ok);
    const std::string hpgl = plot_test::ReadBytes(plt);
    const std::regex moves("P[UD]([-0-9,]+)");
    int upright = 0, mirrored = 0;
    for (auto it = std::sregex_iterator(hpgl.begin(), hpgl.end(), moves); it != std::sregex_iterator();
         ++it) {
        std::vector<int> numbers;
        const std::string list = (*it)[1];
        for (std::size_t at = 0; at < list.size(); at = list.find(',', at) + 1) {
            numbers.push_back(std::stoi(list.substr(at)));
            if (list.find(',', at) == std::string::npos)
                break;
        }
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            const int x = numbers[i], y = numbers[i + 1];
            if (x == 0 && y == 0)
                continue; // the pen parked at the origin
            if (x < 30 * 40) {
                EXPECT_GE(y, 20 * 40 - 4) << "an upright outline point below the baseline";
                ++upright;
            } else {
                EXPECT_LE(y, 20 * 40 + 4) << "a mirrored outline point above the baseline";
                EXPECT_GE(x, 35 * 40 - 4) << "a mirrored outline point left of its start";
                ++mirrored;
            }
        }
    }
    EXPECT_GT(upright, 3);
    EXPECT_GT(mirrored, 3);
}

} // namespace
