// Dialog 712 on the grid fixture (range_grid.dxf: nine 400 x 280 frames), driven through its
// controls: row deletion from the list and from the reactor (waiting while a batch plots), the
// controls each output format shows, red duplicate names, papers of sheets no paper can hold and
// the hand-over on OK.

#include "host/gui/automation.h"
#include "host/gui/module_resources.h"
#include "plot/batch_run.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "tests/ranges/ranges_test_host.h"
#include "tests/ranges/ranges_ui_fake.h"
#include "tests/ui/controls_test_env.h"
#include "tests/ui/popup_answers.h"
#include "ui/dlg_bplot1.h"

#include <array>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

namespace ui = host::gui::automation;
using popup_answers::Answer_Popup;

class DlgBPlot1Test : public RangesTest {
protected:
    void SetUp() override {
        RangesTest::SetUp();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        g_BPlot_Config.Merge_Pdf = 0;
        m_saved_folders = {g_Printer_Config_Dirs, g_Printer_Desc_Dirs, g_Printer_Style_Dirs,
                           g_Driver_Folders};
        std::filesystem::create_directories(m_dir / "plotters");
        const CString plotters = CString::FromUtf8((m_dir / "plotters").string());
        g_Printer_Config_Dirs = plotters;
        g_Printer_Desc_Dirs = plotters;
        g_Printer_Style_Dirs = plotters;
        g_Driver_Folders = CString::FromUtf8(QUORLIN_FIXTURES "/../../host/data/drv");
        Open_Fixture("range_grid.dxf");
        m_dialog = new Dlg_BPlot1();
        g_Dlg_BPlot1 = m_dialog;
        ASSERT_TRUE(m_dialog->Create(IDD_DLG_BPLOT1, nullptr));
        Default_Dwg_Plot_Setting(m_dialog->Options);
        m_dialog->Options.Filter_Percent = 0;
        m_dialog->Options.Plot_Scale = 1;
        g_Active_Dwg_Plot_Setting = &m_dialog->Options;
        g_Plot_Range_Set = &m_dialog->Range_Set;
        m_ui.Choices.push_back(0);
        Answer("\n");
        ASSERT_TRUE(m_dialog->Range_Set.Find_Ranges());
        m_dialog->Range_Set.Filter_Small_Ranges();
        m_dialog->Fill_List(true);
        m_dialog->Init_Path_Mode();
        m_dialog->Init_Format();
        m_dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (m_dialog != nullptr) {
            m_dialog->DestroyWindow();
            delete m_dialog;
        }
        EXPECT_EQ(g_Dlg_BPlot1, nullptr);
        EXPECT_EQ(g_Plot_Range_Set, nullptr);
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        g_Printer_Config_Dirs = m_saved_folders[0];
        g_Printer_Desc_Dirs = m_saved_folders[1];
        g_Printer_Style_Dirs = m_saved_folders[2];
        g_Driver_Folders = m_saved_folders[3];
        RangesTest::TearDown();
    }

    CListCtrl& List() { return *static_cast<CListCtrl*>(m_dialog->GetDlgItem(IDC_BP1_LIST)); }
    ListCtrl_RudavUriz& Sheet_List() {
        return *static_cast<ListCtrl_RudavUriz*>(m_dialog->GetDlgItem(IDC_BP1_LIST));
    }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < List().GetItemCount(); ++i)
            texts.push_back(List().GetItemText(i, column).ToUtf8());
        return texts;
    }
    // Chooses the rows as a person does: a click on the first, Ctrl and a click on each other.
    void Select_With_Ctrl(std::initializer_list<int> rows) {
        unsigned keys = 0;
        for (const int row : rows) {
            EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP1_LIST, row, 0, ui::Mouse::Click, keys), "");
            keys = MK_CONTROL;
        }
    }
    bool Visible(int id) { return m_dialog->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    bool Enabled(int id) { return m_dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    RECT Place(int id) {
        RECT rect;
        m_dialog->GetDlgItem(id)->GetWindowRect(&rect);
        m_dialog->ScreenToClient(&rect);
        return rect;
    }

    Dlg_BPlot1* m_dialog = nullptr;
    Fake_Range_Ui m_ui;
    std::array<CString, 4> m_saved_folders;
};

TEST_F(DlgBPlot1Test, DeleteCellOfASelectedRowDeletesTheSelectionAndRenumbers) {
    ASSERT_EQ(List().GetItemCount(), 9);
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP1_LIST, 2, 0), "");
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP1_LIST, 4, 0, ui::Mouse::Click, MK_SHIFT), "");
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP1_LIST, 4, 3, ui::Mouse::Click, MK_SHIFT), "");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"   1", "   2", "   3", "   4", "   5", "   6"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"range_grid01", "range_grid02", "range_grid03",
                                                   "range_grid04", "range_grid05", "range_grid06"}));
    EXPECT_EQ(Markers().size(), 6u);
    EXPECT_TRUE(Enabled(IDOK));
}

// Rows 2, 5 and 7 chosen with Ctrl: with the mouse over the delete cell of row 5 all three show the
// red cross, and a click without keys (which reduces the selection to row 5 as it is made) deletes
// all three; the other rows keep their order and are numbered again.
TEST_F(DlgBPlot1Test, AClickOnTheDeleteCellOfASelectedRowDeletesEverySelectedRow) {
    std::vector<Plot_Drawing1*> kept;
    for (const int row : {0, 1, 3, 4, 6, 8})
        kept.push_back(m_dialog->Range_Set.Kept_Ranges[row]);
    Select_With_Ctrl({2, 5, 7});
    const auto cell = [&](int row) {
        CRect rect;
        Sheet_List().GetSubItemRect(row, 3, LVIR_LABEL, rect);
        return rect;
    };
    const CPoint over = cell(5).CenterPoint();
    ASSERT_EQ(ui::MoveMouse(*m_dialog, IDC_BP1_LIST, over.x, over.y), "");
    const QImage picture = Sheet_List().m_hWnd->widget->grab().toImage();
    const auto red = [&](int row) {
        const CRect r = cell(row);
        return Count_Near(picture, QRect(r.left, r.top, r.Width(), r.Height()), QColor(255, 0, 0), 60);
    };
    for (const int row : {2, 5, 7})
        EXPECT_GT(red(row), 5) << row;
    EXPECT_EQ(red(3), 0);
    EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP1_LIST, 5, 3), "");
    ASSERT_EQ(List().GetItemCount(), 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges[row], kept[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(Column(0), (std::vector<std::string>{"   1", "   2", "   3", "   4", "   5", "   6"}));
    EXPECT_EQ(Markers().size(), 6u);
}

// The paper and scale cells of a selected row, clicked without keys, give every selected row the
// paper or scale chosen; the other rows keep theirs, and the chosen rows stay selected.
TEST_F(DlgBPlot1Test, APaperOrScaleChosenFromASelectedRowsCellGoesToEverySelectedRow) {
    struct Case {
        int column;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {4, [] { Answer_Popup(8); }}, // A1
        {5,
         [] {
             ui::WhenModalShown([](CDialog& d) {
                 ui::SetText(d, IDC_SCALE_VALUE, CString(L"2"));
                 ui::Click(d, IDOK);
             });
         }},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = Column(c.column);
        Select_With_Ctrl({2, 5, 7});
        c.answer();
        EXPECT_EQ(ui::ClickListCell(*m_dialog, IDC_BP1_LIST, 5, c.column), "");
        const std::vector<std::string> after = Column(c.column);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_NE(after[5], before[5]) << c.column;
        for (std::size_t row = 0; row < after.size(); ++row) {
            const bool chosen = row == 2 || row == 5 || row == 7;
            EXPECT_EQ(after[row], chosen ? after[5] : before[row]) << c.column << ": row " << row;
            EXPECT_EQ((List().GetItemState(static_cast<int>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0,
                      chosen)
                << c.column << ": row " << row;
        }
    }
}

TEST_F(DlgBPlot1Test, TheReactorsDeletionDropsOneRowAndErasesNothingElse) {
    AcArray<int> none;
    m_dialog->Delete_Rows(4, false, none);
    EXPECT_EQ(List().GetItemCount(), 8);
    EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges.GetSize(), 8);
    EXPECT_EQ(Markers().size(), 8u);
}

TEST_F(DlgBPlot1Test, DeletingTheLastSheetDisablesOk) {
    AcArray<int> all;
    for (int i = 0; i < 9; ++i)
        all.append(i);
    m_dialog->Delete_Rows(0, true, all);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_TRUE(Markers().empty());
}

TEST_F(DlgBPlot1Test, ADeletionAskedForWhileABatchPlotsWaitsUntilTheRunEnds) {
    m_dialog->Show_Progress(0, 9);
    EXPECT_FALSE(Enabled(IDC_BP1_LIST));
    EXPECT_TRUE(Visible(IDC_BP1_ABORT));
    AcArray<int> none;
    m_dialog->Delete_Rows(0, false, none);
    EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges.GetSize(), 9);
    m_dialog->Hide_Progress();
    EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges.GetSize(), 8);
    EXPECT_TRUE(Enabled(IDC_BP1_LIST));
    EXPECT_FALSE(Visible(IDC_BP1_ABORT));
}

TEST_F(DlgBPlot1Test, DwgOutputHidesThePdfSwitchesAndGreysThePlotColumns) {
    const RECT merge = Place(IDC_BP1_MERGE_PDF);
    const RECT signatures = Place(IDC_BP1_SIGNATURES);
    EXPECT_EQ(ui::Choose(*m_dialog, IDC_BP1_FORMAT, 6), "");
    EXPECT_FALSE(Visible(IDC_BP1_MERGE_PDF));
    EXPECT_FALSE(Visible(IDC_BP1_SIGNATURES));
    EXPECT_TRUE(Visible(IDC_BP1_SAVE_AS_BLOCK));
    EXPECT_FALSE(Enabled(IDC_BP1_MARGIN));
    EXPECT_FALSE(Enabled(IDC_BP1_STYLE));
    EXPECT_TRUE(Sheet_List().Grey_Columns.contains(4));
    EXPECT_FALSE(Sheet_List().Clickable_Columns.contains(1));
    EXPECT_EQ(ui::Choose(*m_dialog, IDC_BP1_FORMAT, 4), "");
    EXPECT_FALSE(Visible(IDC_BP1_MERGE_PDF));
    EXPECT_TRUE(Visible(IDC_BP1_SIGNATURES));
    EXPECT_EQ(Place(IDC_BP1_SIGNATURES).left, merge.left);
    EXPECT_EQ(Place(IDC_BP1_SIGNATURES).top, merge.top);
    EXPECT_EQ(ui::Choose(*m_dialog, IDC_BP1_FORMAT, 0), "");
    EXPECT_TRUE(Visible(IDC_BP1_MERGE_PDF));
    EXPECT_TRUE(Enabled(IDC_BP1_MARGIN));
    EXPECT_EQ(Place(IDC_BP1_SIGNATURES).top, signatures.top);
    EXPECT_TRUE(Sheet_List().Grey_Columns.isEmpty());
    EXPECT_TRUE(Sheet_List().Clickable_Columns.contains(1));
}

TEST_F(DlgBPlot1Test, NamesEqualButForCaseAreBothRed) {
    m_dialog->Range_Set.Kept_Ranges[0]->Output_Name = L"RANGE_GRID02";
    m_dialog->Mark_Duplicate_Names();
    EXPECT_TRUE(Sheet_List().Is_Red_Cell(0, 2));
    EXPECT_TRUE(Sheet_List().Is_Red_Cell(1, 2));
    EXPECT_FALSE(Sheet_List().Is_Red_Cell(2, 2));
    m_dialog->Rename_All_Rows();
    EXPECT_FALSE(Sheet_List().Is_Red_Cell(0, 2));
}

TEST_F(DlgBPlot1Test, OkWithoutMergingQueuesThePlotAskingNothing) {
    EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
    EXPECT_TRUE(m_dialog->Plotted);
    for (const std::string& box : m_boxes)
        ADD_FAILURE() << box;
    EXPECT_TRUE(Markers().empty());
    m_dialog->Close_After_Plot();
    EXPECT_FALSE(m_dialog->Plotted);
    EXPECT_FALSE(m_dialog->IsWindowVisible());
}

TEST_F(DlgBPlot1Test, PapersUnder50MmAreQuestionedAndNoKeepsTheDialogOpen) {
    m_dialog->Options.Plot_Scale = 100;
    m_dialog->Refit_All_Papers(true);
    m_answers.PushMessageBox(IDNO);
    EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
    EXPECT_TRUE(Box_Shown("有纸张尺寸过小，小于 50 x 50 mm。"));
    EXPECT_FALSE(m_dialog->Plotted);
    EXPECT_EQ(Markers().size(), 9u);
    EXPECT_TRUE(m_dialog->IsWindowVisible());
}

TEST_F(DlgBPlot1Test, PapersSavedForTheFramesComeBackOnTheirRows) {
    Plot_Drawing1& first = *m_dialog->Range_Set.Kept_Ranges[0];
    bool added = false;
    const MyPaper* a3 = m_dialog->Range_Set.Paper_For_Range(1, &first, false, added);
    ASSERT_NE(a3, nullptr);
    m_dialog->Set_Row_Paper(*a3, first, 0);
    const std::string shown = List().GetItemText(0, 4).ToUtf8();
    {
        Current_Document_Lock lock;
        m_dialog->Save_Frame_Papers();
    }
    m_dialog->Refit_All_Papers(true);
    EXPECT_NE(List().GetItemText(0, 4).ToUtf8(), shown);
    m_dialog->Restore_Row_Papers();
    EXPECT_EQ(List().GetItemText(0, 4).ToUtf8(), shown);
    EXPECT_EQ(List().GetItemText(1, 4).ToUtf8(), List().GetItemText(2, 4).ToUtf8());
}

// With "合并PDF" on, OK proposes the drawing's name in the output folder, a path the host's save
// dialog shows as it is (no separator of another platform in it), and makes no folder before the
// user has chosen: a file chosen elsewhere leaves no "PDF" folder beside the drawing. A bare name
// typed in the dialog lands in the proposed folder.
TEST_F(DlgBPlot1Test, TheMergedFileIsProposedInTheOutputFolderAndLandsWhereChosen) {
    namespace fs = std::filesystem;
    const fs::path drawing_folder = fs::path(QUORLIN_FIXTURES);
    g_BPlot_Config.Merge_Pdf = 1;
    m_answers.PushFile(CString::FromUtf8((m_dir / "elsewhere" / "all.pdf").string()));
    EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
    EXPECT_TRUE(Box_Shown("起始位置：" + (drawing_folder / "PDF" / "range_grid.pdf").string()))
        << ::testing::PrintToString(m_boxes);
    ASSERT_NE(Pending_Batch(), nullptr);
    EXPECT_EQ(Pending_Batch()->Merge_Target, CString::FromUtf8((m_dir / "elsewhere" / "all.pdf").string()));
    EXPECT_TRUE(fs::is_directory(m_dir / "elsewhere"));
    EXPECT_FALSE(fs::exists(drawing_folder / "PDF"));
    End_Batch();

    m_dialog->Close_After_Plot();
    m_dialog->Options.Output_Folder_Mode = 2;
    m_dialog->Options.Other_Output_Folder = CString::FromUtf8((m_dir / "out").string());
    m_dialog->Init_Path_Mode();
    m_dialog->ShowWindow(SW_SHOW);
    m_answers.PushFile(CString(L"合并.pdf"));
    EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
    EXPECT_TRUE(Box_Shown("起始位置：" + (m_dir / "out" / "range_grid.pdf").string()));
    ASSERT_NE(Pending_Batch(), nullptr);
    EXPECT_EQ(Pending_Batch()->Merge_Target, CString::FromUtf8((m_dir / "out" / "合并.pdf").string()));
    End_Batch();
}

// Once OK handed the batch over, the dialog hears only its abort button: Esc and the close box ask
// the run to stop (as the button does), and Enter neither hands the batch over again nor reaches
// the hidden buttons.
TEST_F(DlgBPlot1Test, WhileTheBatchIsHandedOverEscAndCloseAskToStopAndEnterDoesNothing) {
    EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
    ASSERT_TRUE(m_dialog->Plotted);
    Batch_Run* run = Pending_Batch();
    ASSERT_NE(run, nullptr);
    m_dialog->Show_Progress(0, 9);
    EXPECT_EQ(ui::PressKey(*m_dialog, VK_RETURN), "");
    EXPECT_EQ(Pending_Batch(), run);
    EXPECT_FALSE(m_dialog->Abort_Requested);
    EXPECT_EQ(ui::PressKey(*m_dialog, VK_ESCAPE), "");
    EXPECT_TRUE(m_dialog->Abort_Requested);
    EXPECT_TRUE(m_dialog->IsWindowVisible());
    m_dialog->Abort_Requested = false;
    EXPECT_EQ(ui::Close(*m_dialog), "");
    EXPECT_TRUE(m_dialog->Abort_Requested);
    EXPECT_TRUE(m_dialog->IsWindowVisible());
    for (const std::string& box : m_boxes)
        ADD_FAILURE() << box;
    End_Batch();
}

// A sheet of a hostile drawing: row 0's range made `size` wide and 0.7 of that high.
class DlgBPlot1HugeSheetTest : public DlgBPlot1Test {
protected:
    void Make_Huge(int row, double size) {
        Plot_Drawing1& range = *m_dialog->Range_Set.Kept_Ranges[row];
        range.Max_X = range.Min_X + size;
        range.Max_Y = range.Min_Y + 0.7 * size;
        range.Width = size;
        range.Height = 0.7 * size;
    }
    // The paper, scale and remark cells of a row.
    std::array<std::string, 3> Row_Texts(int row) {
        return {List().GetItemText(row, 4).ToUtf8(), List().GetItemText(row, 5).ToUtf8(),
                List().GetItemText(row, 7).ToUtf8()};
    }
    // Chooses `typed` in the scale dialog opened on rows 0 and 1.
    void Choose_Scale(const char* typed) {
        ui::WhenModalShown([typed](CDialog& d) {
            ui::SetText(d, IDC_SCALE_VALUE, CString::FromUtf8(typed));
            ui::Click(d, IDOK);
        });
        AcArray<int> rows;
        rows.append(0);
        rows.append(1);
        m_dialog->Choose_Row_Scale(0, rows);
    }
};

struct Huge_Scale_Case {
    const char* what;
    double size;            // of row 0 (row 1 stays 400 x 280)
    const char* typed;      // the scale chosen for rows 0 and 1
    int refused;            // rows that keep their paper and scale
    const char* row0_scale; // shown when row 0 takes the scale
    const char* row1_scale; // shown when row 1 takes the scale
};

void PrintTo(const Huge_Scale_Case& c, std::ostream* out) {
    *out << c.what;
}

class DlgBPlot1HugeScaleTest : public DlgBPlot1HugeSheetTest,
                               public ::testing::WithParamInterface<Huge_Scale_Case> {};

// A scale under which a sheet would need a paper beyond any paper leaves that sheet as it was and
// says so; the other rows take the scale.
TEST_P(DlgBPlot1HugeScaleTest, AScaleGivingAPaperBeyondAnyPaperIsRefusedForThatSheet) {
    const Huge_Scale_Case& c = GetParam();
    Make_Huge(0, c.size);
    m_dialog->Refit_All_Papers(true);
    const std::array<std::array<std::string, 3>, 2> before = {Row_Texts(0), Row_Texts(1)};
    const double scale0 = m_dialog->Range_Set.Kept_Ranges[0]->Plot_Scale;
    m_answers.PushMessageBox(IDOK);
    Choose_Scale(c.typed);
    const bool told =
        Box_Shown("有 " + std::to_string(c.refused) +
                  " 张图纸按此打印比例算出的纸张尺寸超过 10000000 mm，这些图纸的纸张和比例未修改");
    EXPECT_EQ(told, c.refused > 0) << ::testing::PrintToString(m_boxes);
    if (c.row0_scale == nullptr) {
        EXPECT_EQ(Row_Texts(0), before[0]);
        EXPECT_EQ(m_dialog->Range_Set.Kept_Ranges[0]->Plot_Scale, scale0);
    } else {
        EXPECT_EQ(Row_Texts(0)[1], c.row0_scale);
        EXPECT_EQ(Row_Texts(0)[2], "提示：纸张尺寸过大");
    }
    if (c.row1_scale == nullptr)
        EXPECT_EQ(Row_Texts(1), before[1]);
    else
        EXPECT_EQ(Row_Texts(1)[1], c.row1_scale);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DlgBPlot1HugeScaleTest,
                         ::testing::Values(Huge_Scale_Case{"1e12 units at 1:2", 1e12, "2", 1, nullptr, "1:2"},
                                           Huge_Scale_Case{"1e308 units at 1:2", 1e308, "2", 1, nullptr,
                                                           "1:2"},
                                           Huge_Scale_Case{"1e12 units at 1:1000000, a paper of 1000000 mm",
                                                           1e12, "1000000", 0, "1:1000000", "1:400"},
                                           Huge_Scale_Case{"any sheet at a scale of 1e-300", 1e12, "1e-300",
                                                           2, nullptr, nullptr}));

// Fitted to the block's scale, a hostile sheet takes the longest paper side there is, told too
// large, and OK refuses it; a remembered scale that would give a paper beyond any paper is passed
// over while an ordinary row's remembered scale comes back.
TEST_F(DlgBPlot1HugeSheetTest, AHugeSheetTakesTheLargestPaperAndARememberedScaleBeyondItIsPassedOver) {
    for (const double size : {1e12, 1e308}) {
        SCOPED_TRACE(size);
        Make_Huge(0, size);
        m_dialog->Refit_All_Papers(true);
        const std::array<std::string, 3> fitted = Row_Texts(0);
        EXPECT_NE(fitted[0].find("10000000"), std::string::npos) << fitted[0];
        EXPECT_FALSE(fitted[1].empty());
        EXPECT_EQ(fitted[2], "提示：纸张尺寸过大");

        for (Plot_Drawing1* range :
             {m_dialog->Range_Set.Kept_Ranges[0], m_dialog->Range_Set.Kept_Ranges[1]}) {
            range->Paper_Name = L"ZK_NOT_LISTED";
            range->Plot_Scale = range == m_dialog->Range_Set.Kept_Ranges[0] ? 1 : 2;
        }
        {
            Current_Document_Lock lock;
            m_dialog->Save_Frame_Papers();
        }
        m_dialog->Refit_All_Papers(true);
        m_dialog->Restore_Row_Papers();
        EXPECT_EQ(Row_Texts(0), fitted);
        EXPECT_EQ(Row_Texts(1)[1], "1:2");

        m_boxes.clear();
        m_answers.PushMessageBox(IDOK);
        EXPECT_EQ(ui::Click(*m_dialog, IDOK), "");
        EXPECT_TRUE(Box_Shown("有纸张尺寸过大，已超过 5080 mm")) << ::testing::PrintToString(m_boxes);
        EXPECT_FALSE(m_dialog->Plotted);
    }
}

TEST(PaperRemark, TooLargeExceptForDwfTooSmallAlwaysNothingForDwg) {
    const MyPaper huge(6000, 900), tiny(297, 40), a3(420, 297);
    EXPECT_EQ(Paper_Remark(0, huge).ToUtf8(), "提示：纸张尺寸过大");
    EXPECT_EQ(Paper_Remark(1, huge).ToUtf8(), "");
    EXPECT_EQ(Paper_Remark(1, tiny).ToUtf8(), "提示：纸张尺寸过小");
    EXPECT_EQ(Paper_Remark(6, tiny).ToUtf8(), "");
    EXPECT_EQ(Paper_Remark(0, a3).ToUtf8(), "");
}

} // namespace
