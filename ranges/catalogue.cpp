/*
 * Builds a table listing the sheets of a set as texts and border lines in the drawing, and reads
 * the look for such a table from a text the user picks. Layout settings come from the shared
 * `g_TK_Library`, so a change there affects the next count or drawing. Titles are wrapped by
 * measuring them in the table's text style, which is why counting and drawing both obtain that
 * style first. Both go through the same wrapping, so the rows counted agree with the rows drawn as
 * long as the settings stay the same in between.
 */
#include "ranges/catalogue.h"

#include "host/db/database.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "host/ge/extents.h"
#include "ranges/frame_sheets.h"
#include "ranges/paper_display.h"
#include "ranges/tk_library.h"
#include "shell/entity_builders.h"
#include "shell/layers_styles.h"
#include "shell/selection.h"
#include "shell/string_utils.h"
#include "shell/zero_padded_number.h"

#include <memory>

namespace {

const wchar_t kLine_Joiner[] = L"[++}";
// Must equal the number of characters in the joiner, since Title_Parts skips this many after each
// match.
constexpr int kJoiner_Length = 4;
// Justification codes of the entity builders.
constexpr int kLeft_Middle = 6;
constexpr int kMiddle_Centre = 7;

// Width of the text on one line in the catalogue's height, width factor and style.
double Text_Width(const CString& text, AcDbObjectId style) {
    const Catalogue_Style& settings = g_TK_Library.Catalogue;
    std::unique_ptr<AcDbText> probe =
        Toolkit_Builders::Make_Text(AcGePoint2d(0.0, 0.0), 0.0, 0.0, text, settings.Text_Height,
                                    settings.Text_Width_Factor, kLeft_Middle, 0.0, style);
    // The probe is only measured and is freed on return. The style is set after the defaults, so
    // the one asked for has the last word whatever the defaults put there.
    probe->setDatabaseDefaults(acdbHostApplicationServices()->workingDatabase());
    if (!style.isNull())
        probe->setTextStyle(style);
    AcDbExtents extents;
    // A text that cannot be measured counts as having no width, so the wrapping joins it to the
    // current line instead of breaking before it.
    if (probe->getGeomExtents(extents) != Acad::eOk)
        return 0.0;
    return extents.maxPoint().x - extents.minPoint().x;
}

// The title's parts between the line joiners, each trimmed; empty parts are left out.
std::vector<CString> Title_Parts(const CString& title) {
    // For example "A[++} [++}B" gives A, then a blank part that is dropped, then B. A title
    // without a joiner gives one part, since the remainder is stored before the loop returns.
    std::vector<CString> parts;
    CString rest = title;
    for (;;) {
        const int joiner = rest.Find(kLine_Joiner);
        CString part = joiner < 0 ? rest : rest.Left(joiner);
        Trim_Spaces(part);
        if (!part.IsEmpty())
            parts.push_back(part);
        if (joiner < 0)
            return parts;
        rest = rest.Mid(joiner + kJoiner_Length);
    }
}

// Adds up the wrapped lines of the title columns, not the largest of them: two title columns of
// two lines each give 4. Draw_Catalogue likewise sets a second title column's lines below those of
// the first.
int Title_Line_Count(const Plot_Drawing2& sheet, AcDbObjectId style) {
    const TK_Library& library = g_TK_Library;
    int lines = 0;
    for (int column = 0; column < library.Catalogue_Column_Widths.length(); ++column) {
        if (column < library.Catalogue_Column_Kinds.length() &&
            library.Catalogue_Column_Kinds[column] == kColumn_Title)
            lines += static_cast<int>(
                Wrap_Catalogue_Title(sheet.Texts[2], library.Catalogue_Column_Widths[column], style).size());
    }
    return lines;
}

// A column that has a width but no kind gets -1; it still takes up its width in the table.
int Column_Kind(int column) {
    const AcArray<int>& kinds = g_TK_Library.Catalogue_Column_Kinds;
    return column < kinds.length() ? kinds[column] : -1;
}

// The catalogue layer, created with the catalogue's colour, line type and lineweight when missing.
AcDbObjectId Ensure_Catalogue_Layer() {
    const Catalogue_Style& settings = g_TK_Library.Catalogue;
    // Starts as 1 so that only a layer reported as newly made gets the settings below; a layer
    // already in the drawing keeps its own colour, lineweight and line type.
    int existed = 1;
    const AcDbObjectId layer = Toolkit_Layers::Find_Or_Create_Layer(settings.Layer_Name, existed);
    if (layer.isNull() || existed != 0)
        return layer;
    Toolkit_Layers::Set_Layer_Colour(layer, settings.Layer_Colour);
    Toolkit_Layers::Set_Layer_Lineweight(layer, static_cast<AcDb::LineWeight>(settings.Layer_Lineweight));
    Toolkit_Layers::Set_Layer_Linetype(layer, settings.Layer_Linetype);
    return layer;
}

// The single-line text the user picked: the text itself, or the first piece of a multiline text.
std::unique_ptr<AcDbText> Picked_Text(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk)
        return nullptr;
    // A clone is handed out because the picked entity is open only until this function returns;
    // the caller owns the copy.
    if (auto* text = AcDbText::cast(entity.object()))
        return std::unique_ptr<AcDbText>(static_cast<AcDbText*>(text->clone()));
    if (AcDbMText::cast(entity.object()) == nullptr)
        return nullptr;
    AcDbVoidPtrArray pieces;
    if (entity->explode(pieces) != Acad::eOk)
        return nullptr;
    std::unique_ptr<AcDbText> first;
    // Exploding makes new entities that belong to this function, so each is either returned or
    // deleted. When the first piece is not a text, all are deleted and the result is null.
    for (int i = 0; i < pieces.length(); ++i) {
        auto* piece = static_cast<AcDbEntity*>(pieces[i]);
        if (i == 0 && AcDbText::cast(piece) != nullptr)
            first.reset(static_cast<AcDbText*>(piece));
        else
            delete piece;
    }
    return first;
}

} // namespace

// A style already bearing the name is used as it stands, without applying the settings to it. The
// id is null when the style table cannot be opened.
AcDbObjectId Ensure_Catalogue_Text_Style() {
    const Catalogue_Style& settings = g_TK_Library.Catalogue;
    const AcDbObjectId existing = Toolkit_Layers::Text_Style_Id(settings.Style_Name);
    if (!existing.isNull())
        return existing;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* table = nullptr;
    if (db == nullptr || db->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId::kNull;
    auto record = std::make_unique<AcDbTextStyleTableRecord>();
    record->setName(settings.Style_Name.GetString());
    record->setFileName(settings.Font_File.GetString());
    record->setBigFontFileName(settings.Big_Font_File.GetString());
    record->setTextSize(settings.Style_Height);
    record->setXScale(settings.Style_Width_Factor);
    AcDbObjectId id;
    // Once added, the record belongs to the database and must be closed, not deleted, hence the
    // release. If adding fails, the unique_ptr still owns it and frees it.
    if (table->add(id, record.get()) == Acad::eOk)
        record.release()->close();
    table->close();
    return id;
}

// Fills each line with as many parts as fit and breaks only at joiners. With a column 60 wide and
// rows 9 high the room is 60 - 3 = 57: if "A B" measures 50 and "A B C" 62, the lines are "A B"
// and "C". A blank title gives no lines.
std::vector<CString> Wrap_Catalogue_Title(const CString& title, double column_width, AcDbObjectId style) {
    CString trimmed = title;
    Trim_Spaces(trimmed);
    std::vector<CString> lines;
    if (trimmed.IsEmpty())
        return lines;
    const std::vector<CString> parts = Title_Parts(trimmed);
    // The third of a row height is the indent Draw_Catalogue puts before a title.
    const double room = column_width - g_TK_Library.Catalogue_Row_Height / 3.0;
    std::size_t next = 0;
    while (next < parts.size()) {
        // The first part of a line is taken unmeasured, so a part wider than the room gets a line
        // of its own and the loop still advances.
        CString line = parts[next++];
        while (next < parts.size()) {
            const CString longer = line + L" " + parts[next];
            if (Text_Width(longer, style) > room)
                break;
            line = longer;
            ++next;
        }
        lines.push_back(line);
    }
    return lines;
}

CString Catalogue_Cell_Text(const Plot_Drawing2& sheet, int position, int kind) {
    const TK_Library& library = g_TK_Library;
    switch (kind) {
    case kColumn_Sequence:
        return Zero_Padded_Number(library.Sequence_Start + position, library.Sequence_Digits);
    case kColumn_Field_A:
    case kColumn_Field_B:
    case kColumn_Field_D:
    case kColumn_Field_E:
    case kColumn_Field_F:
        // The values of these kinds are tied to the order of the sheet's texts; renumbering them
        // would put other texts in the cells.
        return sheet.Texts[kind - 1];
    case kColumn_Paper: {
        CString name = sheet.Paper_Name;
        Paper_Name_Localise(name, library.Lengthened_Naming, library.Custom_Paper_Names);
        // U+2215 is the division slash. It is replaced after the localising, so one in the
        // localised name is caught too.
        name.Replace(L"\u2215", L"/");
        return name;
    }
    case kColumn_Scale: {
        // A scale of 100 reads 1:100, and 0.5 is inverted to read 2:1. Values of 1e-5 and below,
        // zero and negatives included, leave the cell empty, which also avoids dividing by zero.
        const double scale = sheet.Plot_Scale;
        CString number;
        if (scale >= 1.0) {
            Format_Number(scale, number);
            return CString(L"1:") + number;
        }
        if (scale > 1e-5) {
            Format_Number(1.0 / scale, number);
            return number + L":1";
        }
        return CString();
    }
    default:
        return CString();
    }
}

// Not a pure query: it may add the text style to the drawing, as measuring needs it.
int Count_Catalogue_Rows(const Frame_Sheet_Set& set) {
    const AcDbObjectId style = Ensure_Catalogue_Text_Style();
    int rows = 0;
    for (INT_PTR i = 0; i < set.Sheets.GetSize(); ++i) {
        const int lines = Title_Line_Count(*set.Sheets[i], style);
        // A sheet whose title is blank still takes one row.
        rows += lines > 1 ? lines : 1;
    }
    return rows;
}

void Draw_Catalogue(const Frame_Sheet_Set& set, const AcGePoint3d& top_left) {
    const TK_Library& library = g_TK_Library;
    const Catalogue_Style& settings = library.Catalogue;
    const AcDbObjectId style = Ensure_Catalogue_Text_Style();
    const AcDbObjectId layer = Ensure_Catalogue_Layer();
    // AutoCAD does not plot the Defpoints layer, so borders drawn on it show on screen but not on
    // paper.
    int defpoints_existed = 1;
    const AcDbObjectId defpoints =
        Toolkit_Layers::Find_Or_Create_Layer(CString(L"Defpoints"), defpoints_existed);
    const double row_height = library.Catalogue_Row_Height;
    const auto colour = static_cast<Adesk::UInt32>(settings.Text_Colour);
    const auto add_text = [&](double x, double y, const CString& text, int justification) {
        Toolkit_Builders::Add_Text(x, y, text, settings.Text_Height, settings.Text_Width_Factor,
                                   justification, 0.0, colour, layer, style);
    };
    // Rows count from 1 downwards: with rows 8 high, the centre of row 2 lies 12 below the top.
    const auto row_centre = [&](int row) { return top_left.y - (row - 0.5) * row_height; };

    int rows = 0;
    for (INT_PTR n = 0; n < set.Sheets.GetSize(); ++n) {
        const Plot_Drawing2& sheet = *set.Sheets[n];
        // Stays at the sheet's first row while its columns are drawn, so the other cells line up
        // with the first title line.
        ++rows;
        int title_lines = 0;
        double x = top_left.x;
        for (int column = 0; column < library.Catalogue_Column_Widths.length(); ++column) {
            const double width = library.Catalogue_Column_Widths[column];
            const int kind = Column_Kind(column);
            if (kind == kColumn_Title) {
                x += row_height / 3.0;
                for (const CString& line : Wrap_Catalogue_Title(sheet.Texts[2], width, style))
                    add_text(x, row_centre(rows + title_lines++), line, kLeft_Middle);
                // With the indent already added, this brings x to the column's right edge, where
                // the next column starts.
                x += width - row_height / 3.0;
                continue;
            }
            x += width / 2.0;
            const CString text = Catalogue_Cell_Text(sheet, static_cast<int>(n), kind);
            if (!text.IsEmpty())
                add_text(x, row_centre(rows), text, kMiddle_Centre);
            x += width / 2.0;
        }
        // A title of three lines starting in row 5 fills rows 5 to 7: two are added here, and the
        // next sheet starts in row 8.
        if (title_lines > 1)
            rows += title_lines - 1;
    }
    if (library.Catalogue_Borders == 0)
        return;
    double total_width = 0.0;
    for (int column = 0; column < library.Catalogue_Column_Widths.length(); ++column)
        total_width += library.Catalogue_Column_Widths[column];
    const auto add_line = [&](double x1, double y1, double x2, double y2) {
        Toolkit_Builders::Add_Line(x1, y1, x2, y2, 256, defpoints, AcDbObjectId::kNull);
    };
    // One line more than there are rows, to close the bottom. Wrapped title lines count as rows,
    // so lines run between them too.
    for (int i = 0; i <= rows; ++i)
        add_line(top_left.x, top_left.y - i * row_height, top_left.x + total_width,
                 top_left.y - i * row_height);
    double x = top_left.x;
    // Widths of 20, 60 and 30 give verticals at 0, 20, 80 and 110 from the left, the last meeting
    // the ends of the horizontal lines.
    for (int column = 0; column <= library.Catalogue_Column_Widths.length(); ++column) {
        if (column > 0)
            x += library.Catalogue_Column_Widths[column - 1];
        add_line(x, top_left.y, x, top_left.y - rows * row_height);
    }
}

bool Pick_Catalogue_Text_Style(Catalogue_Style& style) {
    AcDbObjectIdArray ids;
    if (!Toolkit_Selection::Select_Entities_Of_Type(CString(L"\n选择字符："), CString(L"Text,MText"), ids,
                                                    false, true))
        return false;
    const std::unique_ptr<AcDbText> text = Picked_Text(ids[0]);
    if (text == nullptr)
        return false;
    // Works on a copy of the caller's style, so whatever cannot be read below keeps its former
    // value.
    Catalogue_Style picked = style;
    picked.Text_Height = text->height();
    picked.Text_Width_Factor = text->widthFactor();
    picked.Layer_Name = text->layer();
    picked.Text_Colour = text->colorIndex();
    AcDbObjectPointer<AcDbTextStyleTableRecord> record(text->textStyle(), AcDb::kForRead);
    if (record.openStatus() == Acad::eOk) {
        record->getName(picked.Style_Name);
        const ACHAR* file = nullptr;
        if (record->fileName(file) == Acad::eOk && file != nullptr)
            picked.Font_File = file;
        const ACHAR* big_font = nullptr;
        if (record->bigFontFileName(big_font) == Acad::eOk && big_font != nullptr)
            picked.Big_Font_File = big_font;
        picked.Style_Height = record->textSize();
        picked.Style_Width_Factor = record->xScale();
        picked.Shape_File_Flag = record->isShapeFile() ? 1 : 0;
    }
    AcDbObjectPointer<AcDbLayerTableRecord> layer(text->layerId(), AcDb::kForRead);
    if (layer.openStatus() == Acad::eOk) {
        picked.Layer_Colour = layer->color().colorIndex();
        CString linetype;
        if (Toolkit_Layers::Linetype_Name(layer->linetypeObjectId(), linetype))
            picked.Layer_Linetype = linetype;
        picked.Layer_Lineweight = static_cast<int>(layer->lineWeight());
    }
    // The caller's style changes only here, so a failed or cancelled pick leaves it untouched.
    style = picked;
    return true;
}
