/*
 * Holds the rules behind editing a frame library: naming rules, paper sizes, the frame list, the
 * catalogue preview and the paper naming schemes. The functions take records or plain values and
 * return texts, numbers or geometry, without opening any dialog. The list text and the sort order
 * share one key function, so a new column has to be handled there. Few functions change their
 * input: those that clean a rule, set a paper size, sort the records or copy ranges.
 */
#include "tklib/tk_library_edit.h"

#include "ranges/paper_display.h"
#include "ranges/tk_library.h"
#include "shell/string_utils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A doubled letter stands for the letter itself. Entry k here belongs to entry k of the
// placeholders, so both tables must keep the same order.
constexpr const wchar_t* kDoubled_Letters[7] = {L"AA", L"BB", L"CC", L"DD", L"EE", L"FF", L"TT"};
// Stand-ins for the doubled letters while the single ones are replaced: none holds A-F or T.
constexpr const wchar_t* kPlaceholders[7] = {L"\x1\x1", L"\x1\x2", L"\x1\x3", L"\x1\x4",
                                             L"\x1\x5", L"\x1\x6", L"\x1\x7"};
// The order matters, as the values are put in one after another. B becomes "A" only after the A
// fields are replaced, and T with its "A1" comes last; otherwise those letters would be replaced
// again.
constexpr const wchar_t* kSample_Values[7][2] = {
    {L"A", L"建施03"}, {L"B", L"A"}, {L"C", L"一层建筑平面图"}, {L"D", L"2020.06.09"}, {L"E", L"信息1"},
    {L"F", L"信息2"},  {L"T", L"A1"}};

const wchar_t* const kColumn_Captions[9] = {L"序号",  L"图号",  L"版次", L"图名", L"日期",
                                            L"信息1", L"信息2", L"图幅", L"比例"};

bool Set(const AcDbExtents& box) {
    return Extents_Is_Set(box);
}

CString Tick(const AcDbExtents& box) {
    return Set(box) ? CString(L"√") : CString();
}

// The rule check's message in the library's wording; empty when the check passes.
CString Rule_Message(const TK_Customization& record) {
    CString message;
    return record.Check_Naming_Rule(message, 1) ? CString() : message;
}

// The result is flat: both corners get z = 0 whatever the source box had.
AcDbExtents Moved(const AcDbExtents& box, double dx, double dy) {
    return AcDbExtents(AcGePoint3d(box.minPoint().x + dx, box.minPoint().y + dy, 0.0),
                       AcGePoint3d(box.maxPoint().x + dx, box.maxPoint().y + dy, 0.0));
}

} // namespace

// Works in three passes: doubled letters are hidden, single letters get sample values, and hidden
// ones return as one letter. "AA-A" thus becomes "A-建施03".
CString Naming_Rule_Example(const CString& rule) {
    CString copy = rule;
    for (int k = 0; k < 7; ++k)
        copy.Replace(kDoubled_Letters[k], kPlaceholders[k]);
    for (const auto& [letter, value] : kSample_Values)
        copy.Replace(letter, value);
    for (int k = 0; k < 7; ++k)
        copy.Replace(CString(kPlaceholders[k]), CString(kDoubled_Letters[k]).Left(1));
    CString example = CString(L"输出示例： ") + copy;
    Sanitize_File_Name(example, true);
    return example;
}

// Edits the caller's string in place, even when the result is false because nothing was left.
bool Clean_Naming_Rule(CString& rule) {
    Sanitize_File_Name(rule, true);
    Trim_Left_Spaces(rule);
    Trim_Right_Spaces(rule);
    return !rule.IsEmpty();
}

bool Rule_Uses_Field(const CString& rule, wchar_t letter) {
    CString copy = rule;
    // Doubled letters are literal text and must not count as a field: "AAB" uses B but not A,
    // while "AAA" still uses A.
    for (int k = 0; k < 6; ++k)
        copy.Replace(CString(kDoubled_Letters[k]), CString());
    return copy.Find(letter) >= 0;
}

bool Paper_From_Range(double width, double height, double plot_scale, MyPaper& paper) {
    // A plot scale that is not positive counts as 100, so a range of 42000 x 29700 gives 420 x
    // 297.
    const double scale = plot_scale > 0.0 ? plot_scale : 100.0;
    return Paper_From_Frame_Size(width / scale, height / scale, paper);
}

bool Paper_Out_Of_Range(const MyPaper& paper) {
    return Paper_Too_Small(paper) || Paper_Too_Large(paper);
}

int Paper_Popup_Row(const MyPaper& paper) {
    const CString name = paper.Standard_Name();
    const wchar_t* const prefixes[5] = {L"ZK_A4", L"ZK_A3", L"ZK_A2", L"ZK_A1", L"ZK_A0"};
    // Only the first five characters are compared, so a name with something after them falls on
    // the row of its base size. A4 gives row 5 and A0 row 9; other names give -1.
    for (int k = 0; k < 5; ++k)
        if (name.Left(5) == prefixes[k])
            return 5 + k;
    return -1;
}

void Apply_Paper_Type(TK_Customization& record, int type) {
    // The plot range decides the size when it is set, otherwise the outline does. Only the two
    // paper sides of the record are passed on to be changed.
    const AcDbExtents& box = Set(record.Plot_Range) ? record.Plot_Range : record.Outline;
    const double width = box.maxPoint().x - box.minPoint().x;
    const double height = box.maxPoint().y - box.minPoint().y;
    Paper_Size_By_Type(type, width, height, record.Paper.Long_Side, record.Paper.Short_Side);
}

// Handles the columns whose shown text differs from their sort key and leaves the others to
// Frame_List_Sort_Key.
CString Frame_List_Cell(const TK_Customization& record, int row, int column) {
    CString text;
    switch (column) {
    case 0:
        // Rows count from 0 but are shown from 1, padded to four characters.
        text.Format(L"%4d", row + 1);
        return text;
    case 4:
        return CString(L"DEL");
    case 16: {
        const CString message = Rule_Message(record);
        if (message.IsEmpty())
            return record.Dynamic ? CString(L"动态图框") : CString();
        // The cell shows both the dynamic mark and the rule message, while the sort key uses only
        // the mark.
        return record.Dynamic ? CString(L"动态图框 ") + message : message;
    }
    default:
        return Frame_List_Sort_Key(record, column);
    }
}

CString Frame_List_Sort_Key(const TK_Customization& record, int column) {
    CString text;
    // Columns 6 to 11 map to field ranges 0 to 5, so this test must come before the index is used.
    if (column >= 6 && column <= 11)
        return Tick(record.Field_Ranges[column - 6]);
    switch (column) {
    case 1:
        return record.Block_Name;
    case 2:
        return record.Paper.Display_Name(false, false);
    case 3:
        // The priority is stored from 0 and shown from 1.
        text.Format(L"%d", record.Sort_Priority + 1);
        return text;
    case 5:
        return record.Naming_Rule;
    case 12:
        return Tick(record.Stamp_Registration);
    case 13:
        return Tick(record.Stamp_Issue);
    case 14:
        return Tick(record.Stamp_Project);
    case 15:
        return Tick(record.Stamp_As_Built);
    case 16:
        // The mark takes precedence over the rule message, so dynamic frames share one key and
        // sort together.
        if (record.Dynamic)
            return CString(L"动态图框");
        return Rule_Message(record);
    default:
        return CString();
    }
}

bool Frame_Rule_Fails(const TK_Customization& record) {
    return !Rule_Message(record).IsEmpty();
}

void Sort_Records_By_Column(TK_Library& library, int column, bool ascending) {
    // Columns 0 and 4 hold the row number and the delete mark, which have no sort key.
    if (column < 1 || column > 16 || column == 4)
        return;
    auto& records = library.Records;
    const INT_PTR n = records.GetSize();
    // A bubble sort: each pass carries the last record in sort order to the end, so the next pass
    // can stop one place earlier.
    for (INT_PTR pass = 0; pass + 1 < n; ++pass) {
        bool swapped = false;
        for (INT_PTR i = 0; i + 1 < n - pass; ++i) {
            const int order = Frame_List_Sort_Key(*records[i], column)
                                  .Compare(Frame_List_Sort_Key(*records[i + 1], column));
            // Equal keys are not swapped, so records with the same key keep their order in both
            // directions.
            if (ascending ? order > 0 : order < 0) {
                TK_Customization* left = records[i];
                // Only the pointers change places; the records stay where they are in memory.
                records.SetAt(i, records[i + 1]);
                records.SetAt(i + 1, left);
                swapped = true;
            }
        }
        // A pass without a swap means the list is in order.
        if (!swapped)
            break;
    }
}

void Copy_Ranges_From(TK_Customization& record, const TK_Customization& source) {
    record.Naming_Rule = source.Naming_Rule;
    record.Sort_Priority = source.Sort_Priority;
    // The ranges keep their distance from the lower-right corner of the outline. If that corner is
    // at (400, 0) in the source and at (600, -50) in the record, every range moves by 200 and -50.
    const double dx = record.Outline.maxPoint().x - source.Outline.maxPoint().x;
    const double dy = record.Outline.minPoint().y - source.Outline.minPoint().y;
    for (int i = 0; i < 6; ++i)
        record.Field_Ranges[i] = Moved(source.Field_Ranges[i], dx, dy);
    record.Stamp_Registration = Moved(source.Stamp_Registration, dx, dy);
    record.Stamp_Issue = Moved(source.Stamp_Issue, dx, dy);
    record.Stamp_Project = Moved(source.Stamp_Project, dx, dy);
    record.Stamp_As_Built = Moved(source.Stamp_As_Built, dx, dy);
}

int Copy_Popup_Columns(int records) {
    // Ten records go to a column up to 30; beyond that the count stays at 4, so the columns grow
    // longer.
    return records <= 10 ? 1 : records <= 20 ? 2 : records <= 30 ? 3 : 4;
}

CString Catalogue_Column_Caption(int kind) {
    return kind >= 0 && kind <= 8 ? CString(kColumn_Captions[kind]) : CString();
}

std::vector<int> Catalogue_Candidate_Kinds(const TK_Library& library) {
    std::vector<int> kinds;
    // The kinds come out in ascending order, without those the library already has as columns.
    for (int kind = 0; kind <= 8; ++kind)
        if (!library.Catalogue_Column_Kinds.contains(kind))
            kinds.push_back(kind);
    return kinds;
}

int Catalogue_Column_Count(const TK_Library& library) {
    // The shorter list decides, so an index below the count is valid in both lists.
    return std::min(library.Catalogue_Column_Kinds.length(), library.Catalogue_Column_Widths.length());
}

Row_Height_Check Check_Catalogue_Row_Height(const TK_Library& library) {
    // Without columns there is no catalogue to check, so the heights are not looked at.
    if (library.Catalogue_Column_Widths.isEmpty())
        return Row_Height_Check::Passes;
    const double row = library.Catalogue_Row_Height;
    const double text = library.Catalogue.Text_Height;
    // Both heights are tested before the divisions below, and the negated form also rejects NaN.
    if (!(row > 0.0))
        return Row_Height_Check::Row_Height_Not_Positive;
    if (!(text > 0.0))
        return Row_Height_Check::Text_Height_Not_Positive;
    if (row / text < 1.0)
        return Row_Height_Check::Row_Below_Text;
    // Both limits are allowed: with a text height of 3 the row may be 3 to 15 high.
    if (row / text > 5.0)
        return Row_Height_Check::Row_Far_Above_Text;
    return Row_Height_Check::Passes;
}

// Lays out one row of cells, centred in the given rectangle and scaled to fit it. Without columns
// the list is empty.
std::vector<Catalogue_Cell> Catalogue_Preview_Cells(const TK_Library& library, int left, int top, int width,
                                                    int height) {
    const int count = Catalogue_Column_Count(library);
    double sum = 0.0;
    for (int j = 0; j < count; ++j)
        sum += library.Catalogue_Column_Widths[j];
    const double row = library.Catalogue_Row_Height;
    // The smaller ratio fits both ways: a row 10 high and 200 wide in an area of 400 x 100 gets
    // min(10, 2) = 2. The lower bounds prevent a division by zero.
    const double k = std::min(height / std::max(row, 1e-5), width / std::max(sum, 1e-5));
    const double cell = k * row;
    // Truncated so that the row starts on a whole coordinate; the later cell edges may still be
    // fractions.
    const double x0 = std::trunc((left + width / 2) - k * sum / 2.0);
    const double y0 = std::trunc((top + height / 2) - cell / 2.0);
    std::vector<Catalogue_Cell> cells;
    double x = x0;
    for (int j = 0; j < count; ++j) {
        const double right = x + k * library.Catalogue_Column_Widths[j];
        cells.push_back({x, y0, right, y0 + cell});
        // Each cell starts at the right edge of the one before, so no gaps appear between them.
        x = right;
    }
    return cells;
}

CString Catalogue_Style_Text(const TK_Library& library) {
    const Catalogue_Style& style = library.Catalogue;
    const double t = style.Text_Height;
    CString text;
    // Larger heights get fewer decimals: 3.5 is shown as 3.50, 12.5 as 12.5 and 250.7 as 250. The
    // cap keeps the conversion to int within range.
    if (t > 100.0)
        text.Format(L"字型：%s     字高：%d     图层：%s", style.Style_Name,
                    static_cast<int>(std::min(t, static_cast<double>(INT_MAX))), style.Layer_Name);
    else if (t > 10.0)
        text.Format(L"字型：%s     字高：%.1f     图层：%s", style.Style_Name, t, style.Layer_Name);
    else
        text.Format(L"字型：%s     字高：%.2f     图层：%s", style.Style_Name, t, style.Layer_Name);
    return text;
}

int Catalogue_Caption_Size(double cell_height) {
    // Starts with a quarter of the cell height and takes a larger share when that is too small.
    // Height 40 gives 10 and returns 100; height 24 gives 6, then 8, and returns 80; height 15
    // ends at 7.5 and returns 75.
    double u = cell_height / 4.0;
    if (u < 8.0)
        u = cell_height / 3.0;
    if (u < 6.0)
        u = cell_height / 2.0;
    return static_cast<int>(std::min(10.0 * u, 1e6));
}

CString Separator_Example(const CString& separator) {
    return CString(L"示 例： 结施01_一层梁布置图") + separator + CString(L"二层梁布置图") + separator +
           CString(L"三层梁布置图");
}

void Scheme_Examples(int scheme, const CStringArray& custom_names, CString examples[4]) {
    static constexpr int sizes[4][2] = {{630, 297}, {1040, 420}, {1892, 594}, {1486, 841}};
    for (int k = 0; k < 4; ++k) {
        CString name = MyPaper(sizes[k][0], sizes[k][1]).Standard_Name();
        Paper_Name_Localise(name, scheme, custom_names);
        // Done after the names are localised, so a division slash from either step becomes a plain
        // one.
        name.Replace(static_cast<wchar_t>(0x2215), L'/');
        examples[k] = name;
    }
}

CString Scheme_Note(int scheme) {
    static constexpr const wchar_t* notes[8] = {L"(按国标命名)",
                                                L"(加长比例折算为数字)",
                                                L"(加长比例折算为数字)",
                                                L"(A3每增加1/2幅宽加1，A2、A1、A0每增加1/4幅宽加1)",
                                                L"(每增加1/4幅宽加一个“+”)",
                                                L"(所有加长图幅均用一个“+”表示)",
                                                L"(A3每增加1/2幅宽加1，A2、A1、A0每增加1/8幅宽加1)",
                                                L""};
    // Scheme 7 has an empty note, and a scheme outside 0 to 7 gives the same empty text.
    return scheme >= 0 && scheme < 8 ? CString(notes[scheme]) : CString();
}

CString Lengthened_Size_Label(const CString& default_name) {
    // Drops the first two characters and puts a space after the first plus: two characters
    // followed by "A3+1" become "A3+ 1", with three spaces in front.
    CString label = default_name.Mid(2);
    const int plus = label.Find(L'+');
    if (plus >= 0)
        label.Insert(plus + 1, L' ');
    return CString(L"   ") + label;
}

CString Clean_Custom_Paper_Name(const CString& typed) {
    // Cleans a copy, so the typed text stays as it was; the caller has to expect an empty result.
    CString name = typed;
    Remove_Spaces(name);
    Sanitize_File_Name(name, true);
    return name;
}
