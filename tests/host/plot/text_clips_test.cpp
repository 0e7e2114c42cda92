// Texts crossing the edge of the plot window, a viewport or a block's clip: the box of a text's ink
// as its runs place it, the regions that cut it, every text kind of the frontend clipped wherever
// it starts, and the outputs showing it cut at the edge (a PLT outlining only the glyphs that show,
// and seeing Esc inside one text).
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/table.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/text/text_metrics.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "host/plot/backends/cairo_page.h"
#include "host/plot/frontend/text_clips.h"
#include "plot_test_support.h"
#include "window_page.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace host::plot;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<PagePoint> Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

const std::vector<PageClipRegion> kA3Window = {{Rectangle(0, 0, 420, 297), false}};

TextPlacement Placed(double x, double y, double height = 10) {
    TextPlacement placement;
    placement.baselineStart = {x, y};
    placement.heightMm = height;
    return placement;
}

// The placement whose ink ends `gap` millimetres before x = `edge` when the text stands upright.
TextPlacement EndingBefore(const std::u16string& text, double edge, double gap, double y) {
    const host::text::TextBox box = host::text::MeasureText(host::text::FontSpec{}, text);
    return Placed(edge - gap - box.right * 10, y);
}

} // namespace

// A text is cut by the regions its ink crosses, whatever side it starts on, and left out only when
// its ink lies wholly outside one of them.
TEST(TextClips, ATextIsCutByTheRegionsItsInkCrosses) {
    const std::u16string text = u"HHHHH";
    struct Case {
        const char* name;
        TextPlacement placement;
        std::vector<PageClipRegion> regions;
        std::optional<std::size_t> clips; // none: shown nowhere
    };
    TextPlacement turned = Placed(100, 290);
    turned.rotation = kPi / 2;
    TextPlacement turnedInside = Placed(100, 100);
    turnedInside.rotation = kPi / 2;
    TextPlacement mirrored = Placed(100, 5);
    mirrored.mirrored = true;
    TextPlacement slanted = EndingBefore(text, 420, 1, 100);
    slanted.oblique = kPi / 4;
    TextPlacement stretched = EndingBefore(text, 420, 1, 100);
    stretched.widthFactor = 1.5;
    const std::vector<PageClipRegion> hole = {kA3Window[0], {Rectangle(50, 50, 250, 250), true}};
    const Case cases[] = {
        {"inside", Placed(100, 100), kA3Window, 0},
        {"starting left of the window, running into it", Placed(-40, 150), kA3Window, 1},
        {"wholly left of the window", Placed(-400, 150), kA3Window, std::nullopt},
        {"starting inside, running out of the right side", Placed(400, 150), kA3Window, 1},
        {"ending just inside", EndingBefore(text, 420, 1, 100), kA3Window, 0},
        {"turned a quarter, out of the top", turned, kA3Window, 1},
        {"turned a quarter, inside", turnedInside, kA3Window, 0},
        {"mirrored: its ink below the baseline, out of the bottom", mirrored, kA3Window, 1},
        {"upright at the same place", Placed(100, 5), kA3Window, 0},
        {"slanted: its top leans out of the right side", slanted, kA3Window, 1},
        {"stretched: wider than upright, out of the right side", stretched, kA3Window, 1},
        {"wholly inside an inverted region", Placed(100, 100), hole, std::nullopt},
        {"across an inverted region's edge", Placed(20, 100), hole, 1},
        {"nothing clips the page", Placed(-400, 150), {}, 0},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<PageClipRegion>> clips =
            TextClips(host::text::FontSpec{}, text, c.placement, c.regions);
        ASSERT_EQ(clips.has_value(), c.clips.has_value()) << c.name;
        if (clips) {
            EXPECT_EQ(clips->size(), *c.clips) << c.name;
        }
    }
    EXPECT_FALSE(TextClips(host::text::FontSpec{}, u"   ", Placed(100, 100), kA3Window))
        << "blanks have no ink";
}

// The box is the ink's: every pixel a text's runs paint lies inside it, and the ink reaches each of
// its sides, whatever the turn, slant, stretch, mirroring and font.
TEST(TextClips, TheInkBoxHoldsWhatTheRunsPaintAndNoMore) {
    constexpr double kPixelsPerMm = 8;
    constexpr int kSide = 800; // pixels: a 100 mm page
    struct Case {
        const char* name;
        std::u16string text;
        double rotation, oblique, widthFactor;
        bool mirrored;
    };
    const Case cases[] = {
        {"upright Latin", u"Hgy[Q", 0, 0, 1, false},
        {"turned", u"Hgy[Q", 0.5, 0, 1, false},
        {"slanted and stretched", u"AbjW", 0, 20 * kPi / 180, 0.6, false},
        {"mirrored", u"Hgy", 0, 0, 1, true},
        {"Chinese with Latin", u"图号 A1", -0.3, 0, 1, false},
    };
    for (const Case& c : cases) {
        TextPlacement placement = Placed(30, 50, 8);
        placement.rotation = c.rotation;
        placement.oblique = c.oblique;
        placement.widthFactor = c.widthFactor;
        placement.mirrored = c.mirrored;
        const std::vector<PagePoint> corners = TextInkCorners(host::text::FontSpec{}, c.text, placement);
        ASSERT_EQ(corners.size(), 4u) << c.name;
        Page page;
        page.widthMm = page.heightMm = 100;
        for (PageText& run : TextRuns(host::text::FontSpec{}, c.text, placement))
            page.items.push_back(std::move(run));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
        cairo_t* cr = cairo_create(surface);
        CairoPageSetup setup;
        setup.unitsPerMmX = setup.unitsPerMmY = kPixelsPerMm;
        setup.deviceHeight = kSide;
        DrawPage(cr, page, setup);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        // Each pixel's centre in page millimetres against the box's sides: its distance inside each.
        const auto inside = [&](double x, double y, std::size_t side) {
            const PagePoint a = corners[side], b = corners[(side + 1) % 4];
            const PagePoint other = corners[(side + 2) % 4];
            const auto cross = [&](PagePoint p) {
                return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            };
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            return (cross({x, y}) / length) * (cross(other) > 0 ? 1 : -1);
        };
        std::array<double, 4> nearest{1e9, 1e9, 1e9, 1e9};
        std::size_t inked = 0;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column) {
                if ((reinterpret_cast<const std::uint32_t*>(data + row * stride)[column] >> 24) < 128)
                    continue;
                ++inked;
                const double x = (column + 0.5) / kPixelsPerMm, y = (kSide - row - 0.5) / kPixelsPerMm;
                for (std::size_t side = 0; side < 4; ++side) {
                    const double distance = inside(x, y, side);
                    EXPECT_GT(distance, -1.0 / kPixelsPerMm) << c.name << ": pixel " << column << ", " << row;
                    nearest[side] = std::min(nearest[side], distance);
                }
            }
        cairo_surface_destroy(surface);
        EXPECT_GT(inked, 100u) << c.name;
        for (std::size_t side = 0; side < 4; ++side)
            EXPECT_LT(nearest[side], 2.0 / kPixelsPerMm) << c.name << ": side " << side;
    }
}

namespace {

class ClippedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    // The texts of model space's window (0, 0)-(420, 297) on an A3 page clipped to it.
    std::vector<PageText> texts(AcDbDatabase& db) {
        Page page;
        plot_test::DrawWindowOnA3(db, db.modelSpaceId(), false, 0, 0, 420, 297, {}, page);
        std::vector<PageText> out;
        for (const PagePrimitive& item : page.items)
            if (const auto* text = std::get_if<PageText>(&item))
                out.push_back(*text);
        return out;
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
};

AcDbObjectId AddBlock(AcDbDatabase& db, const wchar_t* name, AcDbEntity* content) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    table->close();
    EXPECT_EQ(block->appendAcDbEntity(content), Acad::eOk);
    content->close();
    block->close();
    return id;
}

AcDbMText* MText(double x, double y, const wchar_t* contents) {
    auto* mtext = new AcDbMText();
    mtext->setLocation({x, y, 0});
    mtext->setTextHeight(8);
    mtext->setAttachment(AcDbMText::kBottomLeft);
    mtext->setContents(contents);
    return mtext;
}

} // namespace

// Every kind of text the frontend draws, starting left of the window and running 250 units into
// it, is drawn cut at the window's side; moved wholly left it is left out, moved inside it is drawn
// whole.
TEST_F(ClippedTextTest, EveryTextKindAcrossTheWindowsEdgeIsDrawnClippedThere) {
    struct Kind {
        const char* name;
        // Adds the kind's entity to the drawing, its text starting at x = `x`.
        std::function<void(AcDbDatabase&, double x)> add;
    };
    const std::u16string letters(25, u'H');
    const std::wstring wide(letters.begin(), letters.end());
    const Kind kinds[] = {
        {"TEXT",
         [&](AcDbDatabase& db, double x) {
             plot_test::AppendToModel(db, new AcDbText({x, 150, 0}, wide.c_str(), AcDbObjectId(), 10, 0));
         }},
        {"MTEXT",
         [&](AcDbDatabase& db, double x) { plot_test::AppendToModel(db, MText(x, 100, wide.c_str())); }},
        {"ATTRIB",
         [&](AcDbDatabase& db, double x) {
             const AcDbObjectId block =
                 AddBlock(db, L"LABEL", new AcDbAttributeDefinition({0, 0, 0}, L"", L"T", L""));
             auto* reference = new AcDbBlockReference({x, 200, 0}, block);
             plot_test::AppendToModel(db, reference);
             AcDbBlockReference* open = nullptr;
             ASSERT_EQ(acdbOpenObject(open, reference->objectId(), AcDb::kForWrite), Acad::eOk);
             auto* attribute = new AcDbAttribute({x, 200, 0}, wide.c_str(), L"T", AcDbObjectId());
             attribute->setHeight(10);
             ASSERT_EQ(open->appendAttribute(attribute), Acad::eOk);
             attribute->close();
             open->close();
         }},
        {"dimension's text",
         [&](AcDbDatabase& db, double x) {
             const AcDbObjectId block = AddBlock(db, L"*D1", MText(x, 50, wide.c_str()));
             auto* dimension = new AcDbDimension();
             ASSERT_EQ(dimension->setDimBlockId(block), Acad::eOk);
             plot_test::AppendToModel(db, dimension);
         }},
        {"table's cell",
         [&](AcDbDatabase& db, double x) {
             auto* table = new AcDbTable();
             ASSERT_EQ(table->setSize(1, 1), Acad::eOk);
             ASSERT_EQ(table->setColumnWidth(0, 300), Acad::eOk);
             ASSERT_EQ(table->setRowHeight(0, 20), Acad::eOk);
             ASSERT_EQ(table->setTextHeight(8), Acad::eOk);
             ASSERT_EQ(table->setTextString(0, 0, wide.c_str()), Acad::eOk);
             ASSERT_EQ(table->setPosition({x, 280, 0}), Acad::eOk);
             plot_test::AppendToModel(db, table);
         }},
        {"proxy's graphics",
         [&](AcDbDatabase& db, double x) {
             auto* proxy = new AcDbProxyEntity();
             AcDbProxyEntity::GraphicsText piece;
             piece.text = wide.c_str();
             piece.position = {x, 20, 0};
             piece.height = 10;
             ASSERT_EQ(proxy->setGraphicsTexts({piece}), Acad::eOk);
             plot_test::AppendToModel(db, proxy);
         }},
    };
    for (const Kind& kind : kinds) {
        for (const double x : {-40.0, -1000.0, 100.0}) {
            AcDbDatabase db(true, true);
            kind.add(db, x);
            const std::vector<PageText> runs = texts(db);
            if (x == -1000.0) {
                EXPECT_TRUE(runs.empty()) << kind.name << " wholly left of the window";
                continue;
            }
            ASSERT_FALSE(runs.empty()) << kind.name << " from x = " << x;
            for (const PageText& run : runs) {
                if (x > 0) {
                    EXPECT_TRUE(run.clips.empty()) << kind.name << " inside the window";
                    continue;
                }
                ASSERT_EQ(run.clips.size(), 1u) << kind.name << " across the window's side";
                EXPECT_EQ(run.clips[0].polygon.size(), 4u) << kind.name;
                EXPECT_LT(run.position.x, 0) << kind.name << " starts where it stands, outside";
            }
        }
    }
}

// The outputs show a clipped text only inside its regions: a PNG's pixels, and a PLT's outlines,
// stop at the window's side.
TEST(ClippedTextOutputs, PngAndPltShowTheTextOnlyInsideItsClip) {
    Page page;
    page.widthMm = 200;
    page.heightMm = 100;
    TextPlacement placement = Placed(20, 40, 20);
    for (PageText& run : TextRuns(host::text::FontSpec{}, u"HHHHHHHHHH", placement)) {
        run.clips = {{Rectangle(60, 0, 200, 100), false}};
        page.items.push_back(std::move(run));
    }
    plot_test::ScratchDir dir;
    RenderOptions options;
    options.raster = {400, 200}; // 2 pixels a millimetre
    ASSERT_TRUE(WritePng(page, dir.file("clipped.png"), options).ok);
    cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("clipped.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    std::size_t left = 0, right = 0;
    for (int row = 0; row < 200; ++row)
        for (int column = 0; column < 400; ++column) {
            const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(data + row * stride)[column];
            const bool dark = (argb >> 24) > 128 && (argb & 0xFF) < 128;
            (column < 120 ? left : right) += dark ? 1 : 0;
        }
    cairo_surface_destroy(png);
    EXPECT_EQ(left, 0u) << "ink left of the clip (x < 60 mm)";
    EXPECT_GT(right, 500u) << "no ink right of the clip";

    ASSERT_TRUE(WritePlt(page, dir.file("clipped.plt"), {}).ok);
    const std::string hpgl = plot_test::ReadBytes(dir.file("clipped.plt"));
    // The pen's moves (plotter units of 0.025 mm) but its start at the origin.
    const std::regex move("P[UD](-?\\d+),(-?\\d+)((?:,-?\\d+,-?\\d+)*)");
    const std::regex pair(",?(-?\\d+),(-?\\d+)");
    std::size_t points = 0;
    for (std::sregex_iterator it(hpgl.begin(), hpgl.end(), move), end; it != end; ++it) {
        const std::string coordinates = (*it)[0].str().substr(2);
        for (std::sregex_iterator p(coordinates.begin(), coordinates.end(), pair); p != end; ++p) {
            const double x = std::stod((*p)[1]) / 40, y = std::stod((*p)[2]) / 40;
            if (x == 0 && y == 0)
                continue;
            EXPECT_GE(x, 60 - 0.05) << p->str();
            ++points;
        }
    }
    EXPECT_GT(points, 20u);
}

namespace {

// The pen's points of a PLT in plotter units (0.025 mm), but its start at the origin.
std::vector<std::pair<long, long>> PltPoints(const std::string& hpgl) {
    const std::regex move("P[UD](-?\\d+),(-?\\d+)((?:,-?\\d+,-?\\d+)*)");
    const std::regex pair(",?(-?\\d+),(-?\\d+)");
    std::vector<std::pair<long, long>> points;
    for (std::sregex_iterator it(hpgl.begin(), hpgl.end(), move), end; it != end; ++it) {
        const std::string coordinates = (*it)[0].str().substr(2);
        for (std::sregex_iterator p(coordinates.begin(), coordinates.end(), pair); p != end; ++p)
            if (const std::pair<long, long> at{std::stol((*p)[1]), std::stol((*p)[2])};
                at != std::pair{0L, 0L})
                points.push_back(at);
    }
    return points;
}

std::vector<PagePoint> Circle(PagePoint centre, double radius, int sides) {
    std::vector<PagePoint> out;
    for (int k = 0; k < sides; ++k)
        out.push_back({centre.x + radius * std::cos(2 * kPi * k / sides),
                       centre.y + radius * std::sin(2 * kPi * k / sides)});
    return out;
}

} // namespace

// A PLT outlines a clipped text glyph by glyph: a glyph outside its clip (a convex region of 4,000
// edges) is passed over and one inside left whole, which gives the outlines that cutting every glyph
// to the clip gives.
TEST(ClippedTextOutputs, APltPassesOverGlyphsOutsideTheClipAndCutsThoseAcrossIt) {
    Page page;
    page.widthMm = 200;
    page.heightMm = 100;
    const std::vector<PageClipRegion> clips = {{Circle({100, 50}, 42, 4000), false}};
    for (PageText& run : TextRuns(host::text::FontSpec{}, u"HWHWHWHWHWHW", Placed(5, 40, 20))) {
        run.clips = clips;
        page.items.push_back(std::move(run));
    }
    // Every glyph outlined and cut, on the PLT's context.
    const OutlineContext outlines;
    std::vector<std::pair<long, long>> expected;
    std::size_t glyphs = 0, shown = 0;
    for (const PagePrimitive& item : page.items) {
        const TextGlyphs text(outlines.get(), std::get<PageText>(item));
        for (std::size_t i = 0; i < text.size(); ++i, ++glyphs) {
            bool any = false;
            for (const std::vector<PagePoint>& loop : text.outline(i)) {
                const std::vector<PagePoint> cut = ClipLoop(loop, PageClips(clips));
                if (cut.size() < 3)
                    continue;
                any = true;
                for (const PagePoint& p : cut)
                    expected.emplace_back(std::lround(p.x * 40), std::lround(p.y * 40));
            }
            shown += any ? 1 : 0;
        }
    }
    ASSERT_EQ(glyphs, 12u);
    ASSERT_GT(shown, 2u);
    ASSERT_LT(shown, glyphs);

    plot_test::ScratchDir dir;
    ASSERT_TRUE(WritePlt(page, dir.file("clipped.plt"), {}).ok);
    EXPECT_EQ(PltPoints(plot_test::ReadBytes(dir.file("clipped.plt"))), expected);
}

// Esc is seen inside one text of 10,000 small letters across a clip as its PLT is written: the
// writing ends there and leaves no file.
TEST(ClippedTextOutputs, EscEndsAPltInsideOneTextOfManyGlyphs) {
    Page page;
    page.widthMm = 420;
    page.heightMm = 297;
    PageText text =
        TextRuns(host::text::FontSpec{}, std::u16string(10'000, u'W'), Placed(120, 148.5, 0.02)).front();
    text.clips = {{Circle({210, 148.5}, 120, 20000), false}};
    page.items.push_back(std::move(text));
    plot_test::ScratchDir dir;
    RenderOptions options;
    int looks = 0;
    options.stopRequested = [&looks] { return ++looks >= 3; };
    const RenderResult result = WritePlt(page, dir.file("stopped.plt"), options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(looks, 3);
    EXPECT_FALSE(std::filesystem::exists(dir.file("stopped.plt")));
}
