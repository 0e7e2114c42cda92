// The red marks of the frame-type sheet list: blank and repeated titles, and which sheets take
// part in the title check.

#include "ranges/frame_sheets.h"
#include "ranges/tk_library.h"
#include "ui/frame_sheet_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Title_Case {
    const char* title;
    std::vector<const char*> lines;
};

// The joiner is the character run [++}. Empty and all-blank titles give no lines at all. The ends
// of the whole title are trimmed, and so are the blanks after a joiner, but the blank before a
// joiner stays: the fourth case keeps "一层平面图 " with its trailing space.
TEST(FrameSheetChecks, TitlesSplitAtTheLineJoiner) {
    for (const Title_Case& c :
         {Title_Case{"", {}}, Title_Case{"   ", {}}, Title_Case{" 一层平面图 ", {"一层平面图"}},
          Title_Case{"一层平面图 [++}  及详图 ", {"一层平面图 ", "及详图"}},
          Title_Case{"甲[++}乙[++}丙", {"甲", "乙", "丙"}}}) {
        const std::vector<CString> lines = Split_Title_Lines(CString(c.title));
        // A fatal check, because the loop below indexes the result by the expected count.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.title;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines[i].ToUtf8(), c.lines[i]) << c.title;
    }
}

class TitleRemarks : public ::testing::Test {
protected:
    // The sheets are raw pointers made in Add, so each is deleted before its slot is removed. The
    // records belong to m_records and are not touched here.
    void TearDown() override {
        while (!m_sheets.IsEmpty()) {
            delete m_sheets.GetAt(0);
            m_sheets.RemoveAt(0);
        }
    }
    // The returned pointer stays valid while more records are added, since the vector moves only
    // the unique_ptr and not the record it points to.
    TK_Customization* Record(const wchar_t* rule, bool title_range) {
        auto& record = m_records.emplace_back(std::make_unique<TK_Customization>());
        record->Naming_Rule = rule;
        // Index 2 is the title's place both here and in the Texts set by Add. Without this step
        // the record keeps its default range, which counts as having none.
        if (title_range)
            record->Field_Ranges[2] = AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 20, 0));
        return record.get();
    }
    void Add(TK_Customization* record, const wchar_t* title) {
        auto* sheet = new Plot_Drawing2;
        sheet->Record = record;
        sheet->Texts[2] = title;
        m_sheets.Add(sheet);
    }
    std::vector<std::unique_ptr<TK_Customization>> m_records;
    Sheet_Array m_sheets;
};

TEST_F(TitleRemarks, SharedLinesAreRepeatedAndEmptyTitlesBlank) {
    TK_Customization* record = Record(L"A_C", true);
    Add(record, L"总平面图[++}一");
    Add(record, L"总平面图[++}二");
    Add(record, L"");
    Add(record, L"剖面图");
    Add(record, L"  ");
    EXPECT_EQ(Title_Remarks(m_sheets),
              (std::vector<Title_Remark>{Title_Remark::Repeated, Title_Remark::Repeated, Title_Remark::Blank,
                                         Title_Remark::None, Title_Remark::Blank}));
    EXPECT_EQ(Title_Remark_Text(Title_Remark::Repeated).ToUtf8(), "图名重复");
    EXPECT_EQ(Title_Remark_Text(Title_Remark::Blank).ToUtf8(), "图名空白");
}

// The second and fourth sheets meet only in 乙, at line two of both, so one shared line anywhere is
// enough to mark both sheets.
TEST_F(TitleRemarks, ALineCountsOnceInItsOwnSheetAndAnyLaterLineLinksSheets) {
    TK_Customization* record = Record(L"A_C", true);
    Add(record, L"详图[++}详图"); // its own line twice: not repeated
    Add(record, L"甲[++}乙");
    Add(record, L"丙");
    Add(record, L"丁[++}乙");       // shares its second line with the second sheet
    Add(Record(L"A", true), L"丙"); // takes no part, so the third sheet stays unmarked
    EXPECT_EQ(Title_Remarks(m_sheets),
              (std::vector<Title_Remark>{Title_Remark::None, Title_Remark::Repeated, Title_Remark::None,
                                         Title_Remark::Repeated, Title_Remark::None}));
}

// The first two sheets have empty titles and would be marked Blank if they took part, so None
// proves that they are skipped. The last two carry the same title under different records and
// still count as repeated.
TEST_F(TitleRemarks, OnlySheetsNamedByTheirTitleRangeTakePart) {
    Add(Record(L"A_CC", true), L"");       // C only as the literal CC
    Add(Record(L"A_C", false), L"");       // no title range
    Add(Record(L"CC_C", true), L"立面图"); // a C besides the literal
    Add(Record(L"A_B_C", true), L"立面图");
    EXPECT_EQ(Title_Remarks(m_sheets),
              (std::vector<Title_Remark>{Title_Remark::None, Title_Remark::None, Title_Remark::Repeated,
                                         Title_Remark::Repeated}));
}

} // namespace
