/*
 * Checks the spreadsheet reports on two levels: the helpers for addresses, widths, factors and
 * counts are called directly, while whole reports are written as workbooks and examined by a
 * Python script. A report test fills ranges or sheets from the shared samples, calls the report
 * function, and passes the one workbook it made to Check with a mode that tells the script what to
 * expect. Message boxes are answered from a queue and their texts collected, which is how refusals
 * are recognised. The column kinds and the installed applications are global, so the fixture puts
 * them back after each test.
 */
#include "host/gui/message_box.h"
#include "host/office/spreadsheet_application.h"
#include "ranges/frame_sheets.h"
#include "ranges/plot_range.h"
#include "ranges/tk_library.h"
#include "ui/file_list_reports.h"
#include "ui/paper_count_report.h"
#include "ui/paper_statistics.h"
#include "ui/spreadsheet_writer.h"

#include "tests/host/office/office_test_support.h"
#include "tests/support/unprivileged.h"
#include "tests/ui/report_samples.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace report_samples;

TEST(SpreadsheetWriter, ColumnNamesAndAddresses) {
    struct Case {
        int column;
        const char* name;
    };
    // Column letters count in 26s without a zero digit: 27 is 1 * 26 + 1, so "AA", and 702 is 26 *
    // 26 + 26, so "ZZ". Column 703 would need a third letter and gives an empty name, as does 0.
    for (const Case& c : {Case{1, "A"}, Case{26, "Z"}, Case{27, "AA"}, Case{52, "AZ"}, Case{53, "BA"},
                          Case{702, "ZZ"}, Case{703, ""}, Case{0, ""}})
        EXPECT_EQ(Spreadsheet_Column_Name(c.column).ToUtf8(), c.name) << c.column;
    // The column comes first and the row second: (3, 5) is the third column, row 5.
    EXPECT_EQ(Spreadsheet_Address(3, 5).ToUtf8(), "C5");
    EXPECT_EQ(Spreadsheet_Address(8, 1).ToUtf8(), "H1");
}

TEST(SpreadsheetWriter, FittedWidthsAreCappedAndTruncated) {
    // The second argument is added before the cap and the cut: 198.5 + 5 = 203.5 is capped at 200,
    // 12.7 + 5 = 17.7 becomes 17, and 8.43 + 5 = 13.43 becomes 13.
    EXPECT_EQ(Capped_Column_Width(198.5, 5), 200);
    EXPECT_EQ(Capped_Column_Width(12.7, 5), 17);
    EXPECT_EQ(Capped_Column_Width(8.43, 5), 13);
}

TEST(PaperStatistics, FactorsSnapToTheStandardsStepWithTheDecimalsTheyNeed) {
    struct Case {
        int long_side, short_side, standard;
        double factor;
        const char* format;
    };
    // The factor is the paper's area over the standard's. With standard 1 as A4, 420 x 297 is
    // twice 297 x 210, so 2. A size slightly off still snaps: 300 x 210 is about 1.01 times A4 and
    // counts as 1. With standard 5, A3 is an eighth of A0, hence 0.125 and three decimals.
    for (const Case& c :
         {Case{420, 297, 1, 2.0, "0"}, Case{420, 297, 5, 0.125, "0.000"}, Case{300, 210, 1, 1.0, "0"},
          Case{841, 594, 1, 8.0, "0"}, Case{297, 210, 2, 0.5, "0.0"}, Case{297, 210, 4, 0.125, "0.000"},
          Case{630, 297, 1, 3.0, "0"}, Case{1189, 841, 1, 16.0, "0"}}) {
        MyPaper paper(c.long_side, c.short_side);
        double factor = Paper_Standard_Factor(paper, c.standard);
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.long_side << "x" << c.short_side << " " << c.standard;
        EXPECT_EQ(Decimals_Format(factor).ToUtf8(), c.format) << factor;
    }
    // 0.0625 needs four decimals and 0.25 two. A remainder as small as in 1.00000001 adds none,
    // and 0.3333 shows four.
    for (const auto& [x, format] :
         {std::pair{0.0625, "0.0000"}, std::pair{0.25, "0.00"}, std::pair{0.03, "0.00"},
          std::pair{1.00000001, "0"}, std::pair{0.3333, "0.0000"}})
        EXPECT_EQ(Decimals_Format(x).ToUtf8(), format) << x;
}

TEST(PaperCount, SheetsAreSummedPerPaperWhateverItsCaseAndSortedByName) {
    // Spellings that differ in case share a row: 2 + 3 sheets for iso_a3 and 1 + 4 for iso_a4.
    // "custom" is unknown to the name function below, so its sheet is counted under an empty name.
    const std::vector<Sheet_Paper> sheets = {{CString("iso_a3"), 2},
                                             {CString("ISO_A4"), 1},
                                             {CString("iso_A3"), 3},
                                             {CString("iso_a4"), 4},
                                             {CString("custom"), 1}};
    const auto shown = [](const CString& name) {
        if (name.CompareNoCase(CString("iso_a3")) == 0)
            return CString("A3");
        if (name.CompareNoCase(CString("iso_a4")) == 0)
            return CString("A4");
        return CString();
    };
    std::vector<std::string> rows;
    for (const Paper_Count& row : Count_Sheets_Per_Paper(sheets, shown))
        rows.push_back(row.Paper.ToUtf8() + "=" + std::to_string(row.Sheets));
    // A paper the printer does not offer has an empty name and sorts first.
    EXPECT_EQ(rows, (std::vector<std::string>{"=1", "A3=5", "A4=5"}));
}

class SpreadsheetReports : public Office_Test {
protected:
    void SetUp() override {
        Office_Test::SetUp();
        host::gui::SetScriptAnswers(&answers_);
        // The sink and the answers refer to this fixture object, so TearDown has to detach both
        // before the object goes away.
        host::gui::SetLogSink([this](const CString& line) { boxes_.push_back(line.ToUtf8()); });
        saved_kinds_ = g_TK_Library.Catalogue_Column_Kinds;
    }
    void TearDown() override {
        g_TK_Library.Catalogue_Column_Kinds = saved_kinds_;
        host::gui::SetLogSink({});
        host::gui::SetScriptAnswers(nullptr);
        host::office::SetApplicationInstalled(CString("Excel.Application"), true);
        host::office::SetApplicationInstalled(CString("Ket.Application"), true);
        Office_Test::TearDown();
    }

    // Returns the script's exit status, with 0 as success, or -1 unless there is exactly one
    // workbook. The first logged message is added to that failure, as it may tell why no book was
    // made. The script receives the mode, the book's path, then the extra arguments.
    int Check(const std::string& mode, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> books = Books();
        EXPECT_EQ(books.size(), 1u) << (boxes_.empty() ? std::string() : boxes_.front());
        if (books.size() != 1)
            return -1;
        std::vector<std::string> arguments{mode, books[0]};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Run_Python(QUORLIN_REPORT_CHECK, arguments);
    }

    // Looks for a part of a line, since a logged box may hold more than the message itself.
    bool Box_Shown(const std::string& text) const {
        for (const std::string& line : boxes_)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    host::gui::QueuedAnswers answers_;
    std::vector<std::string> boxes_;
    AcArray<int> saved_kinds_;
};

TEST_F(SpreadsheetReports, PaperStatisticsCountsConvertsAndPricesTheKeptRanges) {
    Plot_Range_Set set;
    std::vector<std::string> names;
    Fill_Ranges(set, names);
    Range_Paper_Statistics(set, 1);
    EXPECT_EQ(Check("stats", names), 0);
    // The finished book must have been opened once, and the log entry must name that same file.
    ASSERT_EQ(open_log_.size(), 1u);
    EXPECT_NE(open_log_[0].find(Books()[0]), std::string::npos) << open_log_[0];
}

TEST_F(SpreadsheetReports, PaperStatisticsOfFrameSheetsLeaveOutSheetsWithoutAListedPaper) {
    Frame_Sheet_Set set;
    Fill_Sheets(set);
    set.Papers.Add(new MyPaper(420, 297));
    // Sheets 0 and 2 carry the name of the one listed paper, while sheet 1 names a paper that is
    // not in the list. That leaves one paper with a count of 2.
    set.Sheets[0]->Paper_Name = set.Papers[0]->Standard_Name();
    set.Sheets[1]->Paper_Name = CString("ZK_A1");
    set.Sheets[2]->Paper_Name = set.Papers[0]->Standard_Name();
    Paper_List papers;
    AcArray<int> counts;
    Gather_Sheet_Papers(set, papers, counts);
    ASSERT_EQ(papers.GetSize(), 1);
    // Compares pointers: the gathered list refers to the set's own paper object and not to a copy.
    EXPECT_EQ(papers[0], set.Papers[0]);
    EXPECT_EQ(counts[0], 2);

    Frame_Sheet_Set empty;
    Sheet_Paper_Statistics(empty, 3);
    EXPECT_TRUE(Box_Shown("[纸张统计] 无纸张可统计 !"));
    EXPECT_TRUE(Books().empty());
}

TEST_F(SpreadsheetReports, FileListShowsTheSheetsInRowOrder) {
    Frame_Sheet_Set set;
    Fill_Sheets(set);
    File_List_Report(set);
    EXPECT_EQ(Check("filelist", Sheet_Paper_Names(set)), 0);
}

TEST_F(SpreadsheetReports, ReportWithoutRowsWritesItsHeaderAndNoBodyStyling) {
    Frame_Sheet_Set set;
    File_List_Report(set);
    EXPECT_EQ(Check("filelist-empty"), 0);
}

TEST_F(SpreadsheetReports, CatalogueColumnsFollowTheConfiguredKinds) {
    Frame_Sheet_Set set;
    Fill_Sheets(set);
    // The kinds are global and keep their previous entries, so the array is emptied before this
    // test's columns are appended in order.
    g_TK_Library.Catalogue_Column_Kinds.setLogicalLength(0);
    for (int kind : {1, 3, 8})
        g_TK_Library.Catalogue_Column_Kinds.append(kind);
    Catalogue_Report(set);
    EXPECT_EQ(Check("catalogue-1-3-8"), 0);
}

TEST_F(SpreadsheetReports, CatalogueKindOutsideTheTableIsOnlyFramed) {
    Frame_Sheet_Set set;
    Fill_Sheets(set);
    g_TK_Library.Catalogue_Column_Kinds.setLogicalLength(0);
    for (int kind : {0, 7, 9})
        g_TK_Library.Catalogue_Column_Kinds.append(kind);
    // With Excel marked as not installed the report has to be made through the other application,
    // so this test covers that path as well.
    host::office::SetApplicationInstalled(CString("Excel.Application"), false);
    Catalogue_Report(set);
    EXPECT_EQ(Check("catalogue-0-7-9", Sheet_Paper_Names(set)), 0);
}

TEST_F(SpreadsheetReports, EmptyCatalogueOrNoApplicationGiveTheirMessagesAndNoBook) {
    Frame_Sheet_Set set;
    Fill_Sheets(set);
    // Excel is still installed at this point, so the first message can only come from the empty
    // column list. The second part switches both applications off, as either one would be enough
    // to write a book.
    g_TK_Library.Catalogue_Column_Kinds.setLogicalLength(0);
    Catalogue_Report(set);
    EXPECT_TRUE(Box_Shown("[Zenkor打印] 目录内容设置为空 !"));
    host::office::SetApplicationInstalled(CString("Excel.Application"), false);
    host::office::SetApplicationInstalled(CString("Ket.Application"), false);
    File_List_Report(set);
    EXPECT_TRUE(Box_Shown("[Zenkor] 未找到 Excel 软件，请先安装 Excel !"));
    EXPECT_TRUE(Books().empty());
}

TEST_F(SpreadsheetReports, TemporaryFolderThatCannotBeWrittenIsReportedInChinese) {
    Frame_Sheet_Set set;
    Fill_Sheets(set);
    // Mode 0555 takes the write permission from the folder. The superuser may write regardless of
    // it, so the report runs unprivileged for the refusal to happen.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    std::string folder = dir_.string();
    bool reported = quorlin::test::RunUnprivileged([&] {
        File_List_Report(set);
        bool named = false;
        // One line has to hold both the message and the folder's path, so the user learns which
        // folder is meant.
        for (const std::string& line : boxes_)
            named = named || (line.find("电子表格无法保存") != std::string::npos &&
                              line.find(folder) != std::string::npos);
        return named;
    });
    // The permission returns before the books are listed and the fixture cleans up, since entries
    // cannot be removed from a folder without write permission.
    chmod(dir_.c_str(), 0755);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(Books().empty());
}

TEST_F(SpreadsheetReports, PaperCountOfTheBatchToPaperWithPricesAndTotals) {
    // The last entry has an empty paper name, and the script gets it as "=1": a sheet without a
    // known paper still has to be in the report.
    Write_Paper_Count_Report({{CString("A3"), 5}, {CString("A4"), 2}, {CString(), 1}});
    EXPECT_EQ(Check("papercount", {"A3=5", "A4=2", "=1"}), 0);
}

TEST_F(SpreadsheetReports, PaperCountWithoutSheetsSaysSoAndMakesNoBook) {
    answers_.PushMessageBox(IDOK);
    Write_Paper_Count_Report({});
    EXPECT_TRUE(Books().empty());
    EXPECT_TRUE(Box_Shown("无纸张可统计 !"));
}

} // namespace
