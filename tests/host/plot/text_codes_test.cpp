// The percent codes plotted alike by every text kind (TEXT, ATTRIB, MTEXT): the symbols in a PDF
// read back by pdftotext, and in a PNG the same pixels as the symbols themselves; the underline
// and overline toggles drawn as lines.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "plot_test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the plotting path for one short text at a time or for three in one drawing, and checks
// the finished output rather than the parsed codes. AddText builds a text of the wanted kind in a
// fresh database; the model is then drawn to a page and written as PDF or PNG. The PDF test
// searches the extracted characters, while the PNG test compares whole images and samples single
// pixels through Dark. Each image that Png returns belongs to the test, which destroys it.
enum class Kind { Text, Attribute, MText };

// Model space with one text of the kind, baseline starting at (10, y), 5 units high, drawn on a
// 100 x 100 mm page.
class TextCodesTest : public ::testing::Test {
protected:
    // The scratch home is set first, so the host is constructed with it already in place.
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    // Returns void because the ASSERT macros leave by a plain return. A failed one ends only this
    // call, and the calling test runs on.
    static void AddText(AcDbDatabase& db, Kind kind, const ACHAR* contents, double y) {
        if (kind == Kind::MText) {
            auto* mtext = new AcDbMText();
            mtext->setLocation({10, y, 0});
            mtext->setTextHeight(5);
            // Bottom-left attachment makes the location the text's lower left corner, to match the
            // start point given to the other kinds.
            mtext->setAttachment(AcDbMText::kBottomLeft);
            mtext->setContents(contents);
            plot_test::AppendToModel(db, mtext);
            return;
        }
        if (kind == Kind::Text) {
            plot_test::AppendToModel(db, new AcDbText({10, y, 0}, contents, AcDbObjectId(), 5, 0));
            return;
        }
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        // The name takes the whole part of y, so 50 gives TAG50. Attributes sharing a database
        // therefore need y values with different whole parts.
        block->setName(CString::FromUtf8("TAG" + std::to_string(static_cast<int>(y))));
        AcDbObjectId blockId;
        ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
        block->close();
        blocks->close();
        auto* reference = new AcDbBlockReference({0, 0, 0}, blockId);
        plot_test::AppendToModel(db, reference);
        // The reference is in model space by now, so it is opened again through its id to take the
        // attribute. The block itself is empty, which leaves the attribute as the only text drawn.
        AcDbBlockReference* open = nullptr;
        ASSERT_EQ(acdbOpenObject(open, reference->objectId(), AcDb::kForWrite), Acad::eOk);
        auto* attribute = new AcDbAttribute({10, y, 0}, contents, L"NOTE");
        attribute->setHeight(5);
        ASSERT_EQ(open->appendAttribute(attribute), Acad::eOk);
        attribute->close();
        open->close();
    }

    // The PNG of one text, 5 pixels a millimetre, read back.
    cairo_surface_t* Png(Kind kind, const ACHAR* contents, const std::string& name) {
        AcDbDatabase db(true, true);
        AddText(db, kind, contents, 50);
        host::plot::RenderOptions options;
        options.raster = {500, 500};
        const std::string path = mHome.file(name + ".png");
        EXPECT_TRUE(host::plot::WritePng(plot_test::DrawModelOn100MmPage(db), path, options).ok);
        // The pixels are held in memory once read, so a later call may reuse the same file name.
        return cairo_image_surface_create_from_png(path.c_str());
    }

    // Declared before the host, so it is destroyed after it.
    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
};

bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    // Equal height and stride are checked first, which keeps the comparison from reading past the
    // end of b.
    return height == cairo_image_surface_get_height(b) && stride == cairo_image_surface_get_stride(b) &&
           std::equal(cairo_image_surface_get_data(a), cairo_image_surface_get_data(a) + height * stride,
                      cairo_image_surface_get_data(b));
}

// Dark at page millimetres (x, y)?
bool Dark(cairo_surface_t* image, double xMm, double yMm) {
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Rows count down from the top while y counts up from the bottom. At 4 bytes a pixel, (12, 49)
    // gives row 255 and byte 240 within it.
    const auto at =
        static_cast<std::size_t>((100 - yMm) * 5) * stride + static_cast<std::size_t>(xMm * 5) * 4;
    return data[at] < 128 && data[at + 1] < 128 && data[at + 2] < 128;
}

TEST_F(TextCodesTest, EveryKindPlotsThePercentCodesAsTheirSymbolsInPdf) {
    AcDbDatabase db(true, true);
    const ACHAR* contents = L"A%%c50 B%%d C%%p1 D%%u下%%u E%%o上%%o F%%065 G%%%";
    AddText(db, Kind::Text, contents, 80);
    AddText(db, Kind::Attribute, contents, 50);
    AddText(db, Kind::MText, contents, 20);
    const std::string path = mHome.file("codes.pdf");
    const host::plot::RenderResult written =
        host::plot::WritePdf(plot_test::DrawModelOn100MmPage(db), path, {});
    ASSERT_TRUE(written.ok) << written.message;
    const plot_test::ToolRun text = plot_test::RunTool("pdftotext -layout '" + path + "' -");
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_EQ(text.output.find("%%"), std::string::npos) << text.output;
    // The toggles vanish and leave their letters joined, so D%%u下%%u reads D下. %%065 is character
    // 65, A, giving FA.
    for (const char* shown : {"AØ50", "B°", "C±1", "D下", "E上", "FA", "G%"}) {
        std::size_t count = 0;
        for (std::size_t at = text.output.find(shown); at != std::string::npos;
             at = text.output.find(shown, at + 1))
            ++count;
        // One match for each kind; a kind that failed to convert the code would leave 2.
        EXPECT_EQ(count, 3u) << shown << "\n" << text.output;
    }
}

TEST_F(TextCodesTest, EveryKindPlotsTheSymbolsAndTheLinesInPng) {
    struct Case {
        const ACHAR* coded;
        const ACHAR* plain;
    };
    // 90%%D has a capital letter where the PDF test uses a small one, so both cases are covered.
    const Case symbols[] = {
        {L"%%c50", L"\u00D850"}, {L"90%%D", L"90\u00B0"}, {L"%%p0.5", L"\u00B10.5"},
        {L"%%065%%066", L"AB"},  {L"50%%%", L"50%"},
    };
    for (Kind kind : {Kind::Text, Kind::Attribute, Kind::MText}) {
        SCOPED_TRACE(static_cast<int>(kind));
        for (const Case& c : symbols) {
            SCOPED_TRACE(CString(c.coded).ToUtf8());
            cairo_surface_t* coded = Png(kind, c.coded, "coded");
            cairo_surface_t* plain = Png(kind, c.plain, "plain");
            EXPECT_TRUE(SamePixels(coded, plain));
            cairo_surface_destroy(coded);
            cairo_surface_destroy(plain);
        }
        // Underline 1 mm below the baseline, overline 1 mm above the 5 mm capitals; plain text has
        // no ink there.
        cairo_surface_t* under = Png(kind, L"%%uAB%%u", "under");
        cairo_surface_t* over = Png(kind, L"%%oAB%%o", "over");
        cairo_surface_t* plain = Png(kind, L"AB", "AB");
        // Each image is also sampled at the other line's height, so swapped toggles would fail.
        EXPECT_TRUE(Dark(under, 12, 49));
        EXPECT_FALSE(Dark(under, 12, 56));
        EXPECT_TRUE(Dark(over, 12, 56));
        EXPECT_FALSE(Dark(over, 12, 49));
        EXPECT_FALSE(Dark(plain, 12, 49) || Dark(plain, 12, 56));
        for (cairo_surface_t* image : {under, over, plain})
            cairo_surface_destroy(image);
    }
}

} // namespace
