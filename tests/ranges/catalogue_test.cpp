// The drawing catalogue: cell texts, title wrapping, row counts and the table drawn.

#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/text_style_table.h"
#include "ranges/catalogue.h"
#include "ranges/frame_sheets.h"
#include "ranges/tk_library.h"
#include "shell/layers_styles.h"
#include "tests/ranges/ranges_test_host.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Tests the catalogue from the text of a single cell up to the finished table in the drawing. The
// settings live in the global g_TK_Library, so the fixture saves them, puts known values in their
// place and restores them afterwards. A drawing test fills a sheet set, calls Draw_Catalogue and
// has Collect read the model space back into plain records. These are compared with positions
// worked out from the insertion point, the column widths and a row height of 1000.
struct Drawn_Text {
    std::string text;
    double x, y;
    int horizontal, vertical;
    std::string layer;
};

// Keeps the direction in which the line was drawn; the table test relies on it by expecting x2 -
// x1 and y1 - y2 to be positive.
struct Drawn_Line {
    double x1, y1, x2, y2;
    std::string layer;
};

class CatalogueTest : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        New_Drawing();
        // The saving has to come before the assignments below, or TearDown would restore the
        // test's values.
        m_saved_widths = g_TK_Library.Catalogue_Column_Widths;
        m_saved_kinds = g_TK_Library.Catalogue_Column_Kinds;
        m_saved_style = g_TK_Library.Catalogue;
        m_saved_borders = g_TK_Library.Catalogue_Borders;
        m_saved_row_height = g_TK_Library.Catalogue_Row_Height;
        m_saved_start = g_TK_Library.Sequence_Start;
        m_saved_digits = g_TK_Library.Sequence_Digits;
        g_TK_Library.Catalogue = Catalogue_Style();
        g_TK_Library.Catalogue_Borders = 1;
        g_TK_Library.Catalogue_Row_Height = 1000.0;
        g_TK_Library.Sequence_Start = 1;
        g_TK_Library.Sequence_Digits = 2;
        // The usual columns: the sequence number, then Texts[0] as the sheet number (kind 1) and
        // Texts[2] as the title (kind 3).
        Columns({900, 2300, 9850}, {0, 1, 3});
    }
    void TearDown() override {
        g_TK_Library.Catalogue_Column_Widths = m_saved_widths;
        g_TK_Library.Catalogue_Column_Kinds = m_saved_kinds;
        g_TK_Library.Catalogue = m_saved_style;
        g_TK_Library.Catalogue_Borders = m_saved_borders;
        g_TK_Library.Catalogue_Row_Height = m_saved_row_height;
        g_TK_Library.Sequence_Start = m_saved_start;
        g_TK_Library.Sequence_Digits = m_saved_digits;
        RangesTest::TearDown();
    }

    // Replaces both lists together, because the kind at an index belongs to the width at the same
    // index.
    static void Columns(std::vector<double> widths, std::vector<int> kinds) {
        g_TK_Library.Catalogue_Column_Widths.removeAll();
        g_TK_Library.Catalogue_Column_Kinds.removeAll();
        for (double w : widths)
            g_TK_Library.Catalogue_Column_Widths.append(w);
        for (int k : kinds)
            g_TK_Library.Catalogue_Column_Kinds.append(k);
    }
    // Fills the two fields that kinds 1 and 3 show and returns the sheet, so that a test can set
    // its scale in the same statement.
    static Plot_Drawing2* Sheet(Frame_Sheet_Set& set, const char* number, const char* title) {
        auto* sheet = new Plot_Drawing2;
        sheet->Texts[0] = CString(number);
        sheet->Texts[2] = CString(title);
        set.Sheets.Add(sheet);
        return sheet;
    }
    // A layer that cannot be opened gives an empty name, which then fails the caller's comparison.
    static std::string Layer_Name(AcDbObjectId layer) {
        AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForRead);
        CString name;
        if (record.openStatus() == Acad::eOk)
            record->getName(name);
        return name.ToUtf8();
    }
    // Reads the whole model space, so after two drawings it would return both tables. Entities
    // other than texts and lines are passed over.
    void Collect(std::vector<Drawn_Text>& texts, std::vector<Drawn_Line>& lines) const {
        const AcDbObjectIdArray ids = Model_Ids();
        for (int i = 0; i < ids.length(); ++i) {
            AcDbObjectPointer<AcDbEntity> entity(ids[i], AcDb::kForRead);
            if (auto* text = AcDbText::cast(entity.object())) {
                // For centred or middle-aligned text this is the point that fixes its place; the
                // plain position depends on the width of the letters.
                const AcGePoint3d at = text->alignmentPoint();
                texts.push_back({CString(text->textStringConst()).ToUtf8(), at.x, at.y,
                                 text->horizontalMode(), text->verticalMode(), Layer_Name(text->layerId())});
            } else if (auto* line = AcDbLine::cast(entity.object())) {
                lines.push_back({line->startPoint().x, line->startPoint().y, line->endPoint().x,
                                 line->endPoint().y, Layer_Name(line->layerId())});
            }
        }
    }

    AcGeDoubleArray m_saved_widths;
    AcArray<int> m_saved_kinds;
    Catalogue_Style m_saved_style;
    int m_saved_borders = 1;
    double m_saved_row_height = 1000.0;
    int m_saved_start = 1;
    int m_saved_digits = 2;
};

TEST_F(CatalogueTest, CellTextsOfEachColumnKind) {
    Plot_Drawing2 sheet;
    // Gives the six fields the letters A to F, so a cell that reads the wrong field shows a wrong
    // letter.
    for (int i = 0; i < 6; ++i)
        sheet.Texts[i] = CString(std::string(1, static_cast<char>('A' + i)).c_str());
    sheet.Paper_Name = L"ZK_A3_Plus_1+1-2";
    struct Case {
        int position, kind;
        double scale;
        int start, digits;
        const char* expected;
    };
    // The number is start plus position, padded with zeros: position 4 from start 7 gives "11".
    // The digits are a minimum, so position 99 gives "100" even with two. A scale below 1 is
    // turned round, 0.5 becoming "2:1", and a scale of 0 or an unknown kind gives an empty cell.
    const Case cases[] = {
        {0, kColumn_Sequence, 0, 1, 3, "001"},
        {1, kColumn_Sequence, 0, 1, 3, "002"},
        {99, kColumn_Sequence, 0, 1, 2, "100"},
        {4, kColumn_Sequence, 0, 7, 2, "11"},
        {0, kColumn_Field_A, 0, 1, 2, "A"},
        {0, kColumn_Field_B, 0, 1, 2, "B"},
        {0, kColumn_Field_D, 0, 1, 2, "D"},
        {0, kColumn_Field_E, 0, 1, 2, "E"},
        {0, kColumn_Field_F, 0, 1, 2, "F"},
        {0, kColumn_Paper, 0, 1, 2, "A3+1/2"},
        {0, kColumn_Scale, 100, 1, 2, "1:100"},
        {0, kColumn_Scale, 0.5, 1, 2, "2:1"},
        {0, kColumn_Scale, 0, 1, 2, ""},
        {0, kColumn_Scale, 1, 1, 2, "1:1"},
        {0, 9, 100, 1, 2, ""},
    };
    for (const Case& c : cases) {
        // Scale comes from the sheet but start and digits from the global library, so all three
        // are set again for each case.
        sheet.Plot_Scale = c.scale;
        g_TK_Library.Sequence_Start = c.start;
        g_TK_Library.Sequence_Digits = c.digits;
        EXPECT_EQ(Catalogue_Cell_Text(sheet, c.position, c.kind).ToUtf8(), c.expected) << c.kind;
    }
}

TEST_F(CatalogueTest, TitlePartsShareALineWhileTheyFitTheColumn) {
    const AcDbObjectId style = Ensure_Catalogue_Text_Style();
    // "[++}" joins the parts of a title. The blanks around the parts are there to be trimmed, as
    // the expected line has single spaces between them.
    const CString title(L"  总平面图[++}一层平面图 [++} 二层平面图 ");
    const std::vector<CString> wide = Wrap_Catalogue_Title(title, 9850, style);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].ToUtf8(), "总平面图 一层平面图 二层平面图");
    // At 2300 no two neighbouring parts fit side by side, so each gets its own line.
    const std::vector<CString> narrow = Wrap_Catalogue_Title(title, 2300, style);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow[1].ToUtf8(), "一层平面图");
    const std::vector<CString> too_wide =
        Wrap_Catalogue_Title(CString(L"一个很长很长很长的标题"), 900, style);
    ASSERT_EQ(too_wide.size(), 1u) << "a part wider than its column still takes one line";
    // A blank title gives no line at all, not one empty line; the row count has to allow for that.
    EXPECT_TRUE(Wrap_Catalogue_Title(CString(L"   "), 9850, style).empty());
    // Joiners at the start, at the end and doubled in the middle yield empty parts, which must not
    // add spaces or lines.
    const std::vector<CString> gaps = Wrap_Catalogue_Title(CString(L"[++}甲[++}[++}乙[++}"), 9850, style);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].ToUtf8(), "甲 乙")
        << "empty lines between joiners are left out, the joiner never shown";
}

TEST_F(CatalogueTest, RowsCountTheWrappedTitleLines) {
    Columns({900, 2300, 2300}, {0, 1, 3});
    Frame_Sheet_Set set;
    Sheet(set, "S-01", "总平面图[++}一层平面图[++}二层平面图");
    Sheet(set, "S-02", "");
    Sheet(set, "S-03", "三层平面图");
    // Three title lines, one row for the empty title and one for the last sheet make 5. In the
    // wide column below the first title fits on one line, which makes 3.
    EXPECT_EQ(Count_Catalogue_Rows(set), 5);
    Columns({900, 2300, 9850}, {0, 1, 3});
    EXPECT_EQ(Count_Catalogue_Rows(set), 3);
}

TEST_F(CatalogueTest, TheTableIsDrawnFromItsTopLeftCornerDownward) {
    // The widths add up to 7000, the length expected of the horizontal lines. Kind 8 is the scale
    // column.
    Columns({900, 2300, 2300, 1500}, {0, 1, 3, 8});
    Frame_Sheet_Set set;
    Sheet(set, "S-01", "总平面图[++}一层平面图[++}二层平面图")->Plot_Scale = 100;
    Sheet(set, "S-02", "")->Plot_Scale = 0;
    Draw_Catalogue(set, AcGePoint3d(1000, 5000, 0));
    std::vector<Drawn_Text> texts;
    std::vector<Drawn_Line> lines;
    Collect(texts, lines);

    // Looking up by text works because the eight texts all differ; the count is therefore taken
    // from the vector.
    std::map<std::string, Drawn_Text> by_text;
    for (const Drawn_Text& t : texts)
        by_text[t.text] = t;
    // The empty title and the scale of 0 draw no text entity, so the second sheet adds just its
    // two numbers to the six texts of the first.
    ASSERT_EQ(texts.size(), 8u) << "01, S-01, three title lines, 1:100, 02, S-02";
    const double centre_row_1 = 5000 - 500;
    EXPECT_DOUBLE_EQ(by_text["01"].x, 1000 + 450);
    EXPECT_DOUBLE_EQ(by_text["01"].y, centre_row_1);
    EXPECT_EQ(by_text["01"].horizontal, AcDb::kTextCenter);
    EXPECT_EQ(by_text["01"].vertical, AcDb::kTextVertMid);
    EXPECT_DOUBLE_EQ(by_text["S-01"].x, 1000 + 900 + 1150);
    // Titles start a third of a row height inside their column: 4200 + 333.33 = 4533.33. The other
    // columns are centred, the sheet number for example at 1900 + 1150 = 3050.
    const double title_x = 1000 + 900 + 2300 + 1000.0 / 3.0;
    for (const auto& [line, row] :
         std::vector<std::pair<std::string, int>>{{"总平面图", 1}, {"一层平面图", 2}, {"二层平面图", 3}}) {
        EXPECT_NEAR(by_text[line].x, title_x, 1e-9) << line;
        // The middles of the three title rows lie at 4500, 3500 and 2500.
        EXPECT_DOUBLE_EQ(by_text[line].y, 5000 - (row - 0.5) * 1000) << line;
        EXPECT_EQ(by_text[line].horizontal, AcDb::kTextLeft) << line;
        EXPECT_EQ(by_text[line].vertical, AcDb::kTextVertMid) << line;
    }
    EXPECT_DOUBLE_EQ(by_text["1:100"].x, 1000 + 900 + 2300 + 2300 + 750);
    // The scale stands level with the first title line and is not centred over the sheet's three
    // rows.
    EXPECT_DOUBLE_EQ(by_text["1:100"].y, centre_row_1);
    EXPECT_DOUBLE_EQ(by_text["02"].y, 5000 - 3.5 * 1000) << "the second sheet starts below the title's rows";
    EXPECT_EQ(by_text["S-02"].layer, "0");

    int horizontal = 0;
    int vertical = 0;
    for (const Drawn_Line& l : lines) {
        EXPECT_EQ(l.layer, "Defpoints");
        // An exact comparison is enough, as both ends of a horizontal line are expected to have
        // the same y.
        if (l.y1 == l.y2) {
            ++horizontal;
            EXPECT_DOUBLE_EQ(l.x2 - l.x1, 7000);
        } else {
            ++vertical;
            EXPECT_DOUBLE_EQ(l.y1 - l.y2, 4000) << "four rows";
        }
    }
    // Four rows need five horizontal lines, and four columns need five vertical ones.
    EXPECT_EQ(horizontal, 5);
    EXPECT_EQ(vertical, 5);
}

TEST_F(CatalogueTest, WithoutBorderLinesOnlyTextsAreDrawn) {
    g_TK_Library.Catalogue_Borders = 0;
    Frame_Sheet_Set set;
    Sheet(set, "S-01", "总平面图");
    Draw_Catalogue(set, AcGePoint3d(0, 0, 0));
    std::vector<Drawn_Text> texts;
    std::vector<Drawn_Line> lines;
    Collect(texts, lines);
    // Sequence number, sheet number and title, one in each of the fixture's three columns.
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_TRUE(lines.empty());
}

TEST_F(CatalogueTest, TheCatalogueStyleAndLayerAreMadeWhenMissingAndLeftAsTheyAre) {
    g_TK_Library.Catalogue.Style_Name = L"目录字体";
    g_TK_Library.Catalogue.Layer_Name = L"目录";
    g_TK_Library.Catalogue.Layer_Colour = 3;
    g_TK_Library.Catalogue.Text_Colour = 5;
    Frame_Sheet_Set set;
    Sheet(set, "S-01", "总平面图");
    Draw_Catalogue(set, AcGePoint3d(0, 0, 0));
    {
        // The inner block closes the style at its end, before the catalogue is drawn a second
        // time.
        AcDbObjectPointer<AcDbTextStyleTableRecord> style(Toolkit_Layers::Text_Style_Id(L"目录字体"),
                                                          AcDb::kForRead);
        ASSERT_EQ(style.openStatus(), Acad::eOk);
        const ACHAR* file = nullptr;
        style->fileName(file);
        // This test sets no font, height or width factor, so the values checked here are the
        // defaults.
        EXPECT_EQ(CString(file).ToUtf8(), "Zenkor_EN.shx");
        const ACHAR* big_font = nullptr;
        style->bigFontFileName(big_font);
        EXPECT_EQ(CString(big_font).ToUtf8(), "Zenkor_HZ.shx");
        EXPECT_DOUBLE_EQ(style->textSize(), 300.0);
        EXPECT_DOUBLE_EQ(style->xScale(), 0.8);
        EXPECT_FALSE(style->isShapeFile()) << "a text style, not a shape table";
    }
    AcDbObjectPointer<AcDbLayerTableRecord> layer(Layer("目录"), AcDb::kForRead);
    ASSERT_EQ(layer.openStatus(), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 3);
    std::vector<Drawn_Text> texts;
    std::vector<Drawn_Line> lines;
    Collect(texts, lines);
    for (const Drawn_Text& t : texts)
        EXPECT_EQ(t.layer, "目录");
    // Closed by hand because the second drawing uses the same layer, and an object still open for
    // reading cannot be opened for writing.
    layer.close();

    // Drawn again with other settings, the style and layer keep what they have.
    g_TK_Library.Catalogue.Layer_Colour = 6;
    g_TK_Library.Catalogue.Font_File = L"txt.shx";
    // Drawn 5000 lower, clear of the first table. The layer colour must stay 3 and the font file
    // the old one, although the settings now say otherwise.
    Draw_Catalogue(set, AcGePoint3d(0, -5000, 0));
    AcDbObjectPointer<AcDbLayerTableRecord> again(Layer("目录"), AcDb::kForRead);
    EXPECT_EQ(again->color().colorIndex(), 3);
    AcDbObjectPointer<AcDbTextStyleTableRecord> style(Toolkit_Layers::Text_Style_Id(L"目录字体"),
                                                      AcDb::kForRead);
    const ACHAR* file = nullptr;
    style->fileName(file);
    EXPECT_EQ(CString(file).ToUtf8(), "Zenkor_EN.shx");
}

TEST_F(CatalogueTest, ATextPickedGivesItsStyleHeightColourAndLayer) {
    int existed = 0;
    const AcDbObjectId layer = Toolkit_Layers::Find_Or_Create_Layer(L"文字", existed);
    Toolkit_Layers::Set_Layer_Colour(layer, 4);
    // Text colour 2 differs from the layer's 4, so mixing up the two would show. The null style id
    // is expected to read back as "Standard".
    const AcDbObjectId text =
        Toolkit_Builders::Add_Text(100, 100, L"图纸目录", 250, 0.7, 0, 0, 2, layer, AcDbObjectId::kNull);
    ASSERT_FALSE(text.isNull());
    Catalogue_Style style;
    // "L" selects the last object made, which is the text just added.
    Answer("L\n");
    ASSERT_TRUE(Pick_Catalogue_Text_Style(style));
    EXPECT_DOUBLE_EQ(style.Text_Height, 250);
    EXPECT_DOUBLE_EQ(style.Text_Width_Factor, 0.7);
    EXPECT_EQ(style.Text_Colour, 2);
    EXPECT_EQ(style.Layer_Name.ToUtf8(), "文字");
    EXPECT_EQ(style.Layer_Colour, 4);
    EXPECT_EQ(style.Style_Name.ToUtf8(), "Standard");

    Catalogue_Style untouched;
    // A marker value: a cancelled pick must return false and leave the caller's style alone.
    untouched.Text_Height = 123;
    Answer("::cancel\n");
    EXPECT_FALSE(Pick_Catalogue_Text_Style(untouched));
    EXPECT_DOUBLE_EQ(untouched.Text_Height, 123);
}

} // namespace
