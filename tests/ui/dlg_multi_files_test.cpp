// Dialog 827 driven as a user would: drawings added by file, by folder and by dropping, the cells
// of each drawing and the edits of its columns (alone and for the selection or every row), sorting,
// counting the frames, the output options and what OK accepts.

#include "host/gui/automation.h"
#include "host/gui/module_resources.h"
#include "host/gui/mouse_input.h"
#include "host/plot/plot_command.h"
#include "plot/multi_drawing.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "tests/shell/shell_test_host.h"
#include "tests/ui/dialog_pictures.h"
#include "tests/ui/popup_answers.h"
#include "ui/dlg_filter.h"
#include "ui/dlg_multi_files.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_options.h"
#include "ui/output_option_controls.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
namespace ui = host::gui::automation;

// The name is taken relative to the multi fixtures and may be a subfolder as well as a file, as
// the drop test uses it.
std::string Fixture(const std::string& name) {
    return std::string(QUORLIN_FIXTURES) + "/multi/" + name;
}

using popup_answers::Answer_Popup;
using popup_answers::Popup_Seen;

// Each test runs the real modal dialog through Run_Dialog, whose callback does the user's clicks
// while the dialog's own message loop is running. The dialog writes its edits to the global
// drawing list, the plot configuration and m_options, so results can be checked after it has
// closed. Texts and visibility have to be copied out inside the callback, because the controls are
// gone afterwards. The same globals outlive a test, so SetUp gives them known values and TearDown
// empties the lists.
class DlgMultiFilesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_host->documents().New();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        host::plot::RegisterPlotCommands(*m_host);
        g_File_Helper.Read_Host_Environment();
        Default_Dwg_Plot_Setting(m_options);
        g_Active_Dwg_Plot_Setting = &m_options;
        // Newly added drawings start from these numbers. The first is the range kind, and the last
        // is the paper's short side, 594, which together with a long side of 0 means A1 or a
        // lengthened A1.
        g_BPlot_Config.Multi_Drawing_Defaults = {0, 0, 0, 0, 0, 594};
        g_BPlot_Config.Multi_Drawing_Merge_Mode = 0;
        // A header click turns the direction of its column round, and the flags are global.
        // Cleared here, the first click in each test sorts upwards.
        g_Multi_File_Sort_Ascending = {};
        m_copies = m_dir / "copies";
        fs::create_directories(m_copies);
    }
    void TearDown() override {
        // The lists are emptied while the host is still up. The options pointer is dropped as
        // well, because m_options dies with the fixture.
        g_Multi_Drawing_List.clear();
        g_Remembered_Drawing_List.clear();
        g_Active_Dwg_Plot_Setting = nullptr;
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        ShellTest::TearDown();
    }

    // Runs the dialog with the drawings listed first; `action` acts while it shows, then Cancel
    // closes it unless the action ends it itself.
    INT_PTR Run_Dialog(const std::vector<std::string>& paths,
                       const std::function<void(Dlg_MultiFiles&)>& action, bool action_ends = false) {
        // The dialog works on m_options itself, not on a private copy, so tests set options before
        // the run and read the edits from it afterwards.
        Dlg_MultiFiles dialog(nullptr, m_options, CString::FromUtf8(m_copies.string()));
        CStringArray listed;
        for (const std::string& path : paths)
            listed.Add(CString::FromUtf8(path));
        // Drawings are added before the window exists. A test that adds or edits them while the
        // dialog shows has to call Fill_List itself to see them in the list.
        dialog.Add_Drawing_Files(listed);
        // Registered ahead of DoModal, which blocks until the dialog ends. The captured references
        // remain valid for the same reason: the callback runs inside that call.
        ui::WhenModalShown([&](CDialog& d) {
            action(static_cast<Dlg_MultiFiles&>(d));
            // Without this click DoModal would not return. An action that closes the dialog itself
            // passes action_ends, so that no second button is pressed on a dialog that has already
            // ended.
            if (!action_ends)
                ui::Click(d, IDCANCEL);
        });
        // The result is the button that ended the dialog: IDCANCEL after the click above, or
        // whatever the action used.
        return dialog.DoModal();
    }

    // The dialog is passed in because it lives only inside a run; the fixture holds no pointer to
    // it.
    static CListCtrl& List(CDialog& d) { return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_MULTI_LIST)); }
    static std::vector<std::string> Column(CDialog& d, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < List(d).GetItemCount(); ++i)
            texts.push_back(List(d).GetItemText(i, column).ToUtf8());
        return texts;
    }
    // A control also counts as invisible while its parent window is hidden, so this gives a useful
    // answer only while the dialog is showing.
    static bool Visible(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    static int Selected_Rows(CDialog& d) {
        int count = 0;
        for (int i = 0; i < List(d).GetItemCount(); ++i)
            count += (List(d).GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? 1 : 0;
        return count;
    }

    Dwg_Plot_Setting m_options;
    fs::path m_copies;
};

TEST_F(DlgMultiFilesTest, DroppedFoldersAndFilesAddEachDrawingOnceInAnyCase) {
    const std::string folder = Fixture("folder");
    CString upper = CString::FromUtf8(folder + "/north.dxf");
    std::vector<std::string> names;
    Run_Dialog({}, [&](Dlg_MultiFiles& d) {
        const RECT place{10, 10, 10, 10};
        // The first drop lands on the list control and the second on the dialog's own window, so
        // both are shown to take files.
        EXPECT_TRUE(host::gui::DropFiles(d.GetDlgItem(IDC_MULTI_LIST)->m_hWnd, {CString::FromUtf8(folder)},
                                         POINT{place.left, place.top}));
        // The second drop should add nothing. One path is north.dxf again, written in capitals
        // throughout, and the other is not a drawing.
        EXPECT_TRUE(host::gui::DropFiles(
            d.m_hWnd, {upper.MakeUpper(), CString::FromUtf8(folder + "/notes.txt")}, POINT{20, 20}));
        names = Column(d, 1);
    });
    // Sorted before comparing, because a folder's files come in no promised order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"east.dxf", "north.dxf", "south.DXF"}));
    EXPECT_EQ(g_Multi_Drawing_List.size(), 3u);
}

TEST_F(DlgMultiFilesTest, CellsShowTheOptionsOfEachDrawing) {
    // Set before the drawings are added, as each takes its starting values at that moment. Range
    // kind 2 shows as model plus layouts.
    g_BPlot_Config.Multi_Drawing_Defaults = {2, 0, 0, 0, 0, 594};
    m_options.Print_Signatures = 1;
    m_options.Filter_Percent = 12.5;
    m_options.Sheet_Order = 3;
    std::vector<std::vector<std::string>> rows;
    Run_Dialog({Fixture("spaces.dxf"), Fixture("one_frame.dxf")}, [&](Dlg_MultiFiles& d) {
        // Only the second drawing is changed, so each column compares a row with the defaults
        // against an edited one. The edits bypass the dialog, hence the Fill_List after them.
        g_Multi_Drawing_List[1]->Paper_Long = 841;
        g_Multi_Drawing_List[1]->Area_Filter = 0.0005;
        g_Multi_Drawing_List[1]->Plot_Signatures = 0;
        d.Fill_List();
        // The outer index of rows is the list column, so rows[5] holds the paper texts of both
        // drawings.
        for (int column = 0; column < 10; ++column)
            rows.push_back(Column(d, column));
    });
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{" 1", " 2"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"spaces.dxf", "one_frame.dxf"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"DEL", "DEL"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"模型 + 布局", "模型 + 布局"}));
    // A long side of 0 leaves the length open and is shown as A1 or lengthened A1. The second
    // drawing has a long side of 841 and is plain A1.
    EXPECT_EQ(rows[5], (std::vector<std::string>{"A1或A1加长", "A1"}));
    // A filter of 12.5 keeps its decimal and gets a percent sign, while one as small as 0.0005 is
    // shown as a bare 0.
    EXPECT_EQ(rows[6], (std::vector<std::string>{"12.5%", "0"}));
    EXPECT_EQ(rows[7], (std::vector<std::string>{"Y", "N"}));
    EXPECT_EQ(rows[8], (std::vector<std::string>{"S 3", "S 3"}));
    // Nothing has been counted yet, and the last column shows dashes for that, which keeps it
    // apart from a count of 0.
    EXPECT_EQ(rows[9], (std::vector<std::string>{"---", "---"}));
}

TEST_F(DlgMultiFilesTest, PaperCodesPreselectTheirEntryAndCustomPapersKeepTheTypedOrder) {
    struct Case {
        int long_side, short_side;
        int preselected;
    };
    // Two cases have a long side of 0, the open-length papers, and two have both sides fixed. With
    // the same short side of 594, long side 0 selects entry 8 and 841 selects entry 3.
    for (const Case& c : {Case{0, 594, 8}, Case{841, 594, 3}, Case{0, 210, 5}, Case{1189, 841, 4}}) {
        Popup_Seen seen;
        Run_Dialog({Fixture("one_frame.dxf")}, [&](Dlg_MultiFiles& d) {
            g_Multi_Drawing_List[0]->Paper_Long = c.long_side;
            g_Multi_Drawing_List[0]->Paper_Short = c.short_side;
            // Only what the popup shows on opening matters here, so the answer is -1, which is no
            // entry's index.
            Answer_Popup(-1, &seen);
            ui::ClickListCell(d, IDC_MULTI_LIST, 0, 5);
        });
        EXPECT_EQ(seen.Title, "选  择  纸  张");
        EXPECT_EQ(seen.Current, c.preselected) << c.long_side << "x" << c.short_side;
        EXPECT_EQ(seen.Items.size(), 10u);
    }
    for (const auto& [typed_width, typed_height] : {std::pair{"500", "300"}, std::pair{"300", "500"}}) {
        std::string shown;
        Run_Dialog({Fixture("one_frame.dxf")}, [&](Dlg_MultiFiles& d) {
            // Two modal dialogs open one inside the other. The outer handler gets the paper popup
            // and, before clicking its last cell, registers the inner handler for the size dialog
            // that this cell opens.
            ui::WhenModalShown([&](CDialog& popup) {
                ui::WhenModalShown([&](CDialog& paper) {
                    ui::SetText(paper, IDC_NEW_PAPER_WIDTH, typed_width);
                    ui::SetText(paper, IDC_NEW_PAPER_HEIGHT, typed_height);
                    ui::Click(paper, IDOK);
                });
                popup_answers::Click_Cell(popup, static_cast<Dlg_Options&>(popup).Cells.back());
            });
            ui::ClickListCell(d, IDC_MULTI_LIST, 0, 5);
            shown = Column(d, 5)[0];
        });
        // The typed width goes to the long side even when it is the smaller number: 300 by 500 is
        // stored as 300 and 500, not turned round.
        EXPECT_EQ(g_Multi_Drawing_List[0]->Paper_Long, std::stoi(typed_width));
        EXPECT_EQ(g_Multi_Drawing_List[0]->Paper_Short, std::stoi(typed_height));
        EXPECT_FALSE(shown.empty());
        // The list survives the run, so it is emptied to give the second size a fresh drawing.
        g_Multi_Drawing_List.clear();
    }
}

TEST_F(DlgMultiFilesTest, TheFilterHeaderEditsEveryDrawingAndLeavesNoneSelected) {
    std::vector<std::string> filters;
    // Starts at -1, so the check for 0 fails if the callback never ran.
    int selected = -1;
    Run_Dialog({Fixture("spaces.dxf"), Fixture("one_frame.dxf"), Fixture("no_frames.dxf")},
               [&](Dlg_MultiFiles& d) {
                   ui::WhenModalShown([](CDialog& filter) {
                       ui::SetText(filter, IDC_FILTER_PERCENT, "20");
                       ui::Click(filter, IDOK);
                   });
                   // The header acts for every drawing whatever is selected. The value also goes
                   // to the shared options, which is why m_options is checked below.
                   ui::ClickListHeader(d, IDC_MULTI_LIST, 6);
                   filters = Column(d, 6);
                   selected = Selected_Rows(d);
               });
    EXPECT_EQ(filters, (std::vector<std::string>{"20.0%", "20.0%", "20.0%"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(m_options.Filter_Percent, 20);
}

TEST_F(DlgMultiFilesTest, CountingShowsTheSheetsAndDropsDrawingsThatCannotBeRead) {
    const fs::path gone = m_dir / "gone.dxf";
    // The file must exist while it is being listed and is removed only once the dialog shows, so
    // it is the count that finds it missing.
    std::ofstream(gone) << "0\nEOF\n";
    std::vector<std::string> counts, names;
    bool red_none = false, red_some = false;
    Run_Dialog({Fixture("spaces.dxf"), gone.string(), Fixture("no_frames.dxf")}, [&](Dlg_MultiFiles& d) {
        fs::remove(gone);
        ui::Click(d, IDC_MULTI_COUNT);
        counts = Column(d, 9);
        names = Column(d, 1);
        auto& list = *static_cast<ListCtrl_RudavUriz*>(d.GetDlgItem(IDC_MULTI_LIST));
        // With the missing drawing dropped, row 1 is now no_frames.dxf. Its count of 0 is marked
        // red, and the count of 5 in row 0 is not.
        red_some = list.Is_Red_Cell(0, 9);
        red_none = list.Is_Red_Cell(1, 9);
        // Range kind 2 counts the layouts' frames too.
        Answer_Popup(2);
        // Changing the range kind of a counted drawing refreshes its count without another click
        // on the count button: 5 frames in the model become 7 with those of the layouts.
        ui::ClickListCell(d, IDC_MULTI_LIST, 0, 3);
        counts.push_back(Column(d, 9)[0]);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"spaces.dxf", "no_frames.dxf"}));
    EXPECT_EQ(counts, (std::vector<std::string>{"5", "0", "7"}));
    EXPECT_FALSE(red_some);
    EXPECT_TRUE(red_none);
}

// Drawings that counting cannot read leave the list, and one message after the count names each
// with the reason: damaged text, a file cut short, a number that is no number, a folder with a
// drawing's name, a file gone since it was listed.
TEST_F(DlgMultiFilesTest, CountingNamesTheDrawingsItDropsAndWhy) {
    // Read as raw bytes, so that the searches and offsets below work on the file exactly as it is
    // stored.
    std::string whole;
    {
        std::ifstream in(Fixture("spaces.dxf"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first coordinate of the first entity written as "n/a", which no reader takes for a number
    // (a "nan" or "1e999" is kept as read, with a note).
    const std::size_t entities = whole.find("ENTITIES");
    ASSERT_NE(entities, std::string::npos);
    // The pattern is five characters long, a line break, a space, 10 and a line break, so adding 5
    // leads to the first character of the value. Starting at ENTITIES skips the coordinates in the
    // header and the tables.
    const std::size_t value = whole.find("\n 10\n", entities) + 5;
    std::string noNumber = whole;
    // Replaces the text up to the end of its line and leaves the line break, so code and value
    // lines still alternate and the number is the only thing wrong.
    noNumber.replace(value, noNumber.find('\n', value) - value, "n/a");
    // For the unreadable files only the beginning of the reason is given, since the message goes
    // on with details; the other two reasons are compared as far as they are written here.
    const struct {
        const char* name;
        std::string content; // empty: a folder
        const char* why;
    } cases[] = {
        {"garbage.dxf", std::string("\x01\x02\xff garbage\n"), "无法读取，"},
        {"cut.dxf", whole.substr(0, whole.size() / 2), "无法读取，"},
        {"no_number.dxf", noNumber, "无法读取，"},
        {"folder.dxf", "", "这是一个文件夹，不是图纸文件"},
        {"gone.dxf", "0\nEOF\n", "文件不存在"},
    };
    // One good drawing stands first in the list, to show that the count removes the bad ones and
    // nothing else.
    std::vector<std::string> paths = {Fixture("spaces.dxf")};
    for (const auto& c : cases) {
        const fs::path path = m_dir / c.name;
        if (c.content.empty())
            fs::create_directories(path);
        else
            std::ofstream(path, std::ios::binary) << c.content;
        paths.push_back(path.string());
    }
    std::vector<std::string> names;
    // A single answer is queued for five dropped drawings. The check at the end that none is left
    // over shows that the message did appear and took it.
    m_answers.PushMessageBox(IDOK);
    Run_Dialog(paths, [&](Dlg_MultiFiles& d) {
        // Removed only after listing, for the same reason as in the test above: the file has to
        // get into the list first.
        fs::remove(m_dir / "gone.dxf");
        ui::Click(d, IDC_MULTI_COUNT);
        names = Column(d, 1);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"spaces.dxf"}));
    std::vector<std::string> told;
    for (const std::string& line : m_boxes) {
        // Other messages may have been recorded too, so only those with the heading for removed
        // drawings are picked out, and there must be exactly one.
        if (line.find("以下图纸已从打印列表中移除：") != std::string::npos)
            told.push_back(line);
    }
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(m_boxes);
    for (const auto& c : cases)
        EXPECT_NE(told[0].find((m_dir / c.name).string() + " : " + c.why), std::string::npos)
            << c.name << "\n"
            << told[0];
    EXPECT_TRUE(m_answers.Empty());
}

TEST_F(DlgMultiFilesTest, SortingBySheetsPutsUncountedDrawingsFirstAndByNameOrdinally) {
    std::vector<std::string> by_count, by_name_up, by_name_down;
    Run_Dialog({Fixture("spaces.dxf"), Fixture("one_frame.dxf")}, [&](Dlg_MultiFiles& d) {
        ui::Click(d, IDC_MULTI_COUNT);
        // Added after the count, so this drawing has no number of sheets. Sorting upwards puts it
        // ahead of the counted ones, and spaces.dxf with its 5 sheets comes last.
        CStringArray later;
        later.Add(CString::FromUtf8(Fixture("no_frames.dxf")));
        d.Add_Drawing_Files(later);
        d.Fill_List();
        ui::ClickListHeader(d, IDC_MULTI_LIST, 9);
        by_count = Column(d, 1);
        ui::ClickListHeader(d, IDC_MULTI_LIST, 1);
        by_name_up = Column(d, 1);
        // The second click on the same header reverses the order that the first one gave.
        ui::ClickListHeader(d, IDC_MULTI_LIST, 1);
        by_name_down = Column(d, 1);
    });
    EXPECT_EQ(by_count, (std::vector<std::string>{"no_frames.dxf", "one_frame.dxf", "spaces.dxf"}));
    EXPECT_EQ(by_name_up, (std::vector<std::string>{"no_frames.dxf", "one_frame.dxf", "spaces.dxf"}));
    EXPECT_EQ(by_name_down, (std::vector<std::string>{"spaces.dxf", "one_frame.dxf", "no_frames.dxf"}));
}

TEST_F(DlgMultiFilesTest, RemovingRowsTwoAndFourOfSixRenumbersTheRest) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 6; ++i) {
        const fs::path path = m_dir / ("d" + std::to_string(i) + ".dxf");
        // Each row needs a file of its own, since the same path would be listed only once.
        fs::copy_file(Fixture("one_frame.dxf"), path);
        paths.push_back(path.string());
    }
    std::vector<std::string> numbers, names;
    Run_Dialog(paths, [&](Dlg_MultiFiles& d) {
        // The lower row goes first. Deleting index 1 before index 3 would move the later rows up,
        // and the second click would then hit d5 instead of d4.
        ui::ClickListCell(d, IDC_MULTI_LIST, 3, 2);
        ui::ClickListCell(d, IDC_MULTI_LIST, 1, 2);
        numbers = Column(d, 0);
        names = Column(d, 1);
    });
    EXPECT_EQ(numbers, (std::vector<std::string>{" 1", " 2", " 3", " 4"}));
    EXPECT_EQ(names, (std::vector<std::string>{"d1.dxf", "d3.dxf", "d5.dxf", "d6.dxf"}));
}

TEST_F(DlgMultiFilesTest, OkWaitsForTheCountAndAcceptsAnEmptyList) {
    m_answers.PushMessageBox(IDOK);
    // OK is refused with the message and the dialog stays open, so it is the Cancel click in
    // Run_Dialog that gives the result.
    EXPECT_EQ(Run_Dialog({Fixture("one_frame.dxf")}, [](Dlg_MultiFiles& d) { ui::Click(d, IDOK); }),
              IDCANCEL);
    EXPECT_TRUE(Box_Shown("请先进行 < 图纸数量计算 > !"));
    // The uncounted drawing is still in the global list after the run and would make OK refuse
    // again.
    g_Multi_Drawing_List.clear();
    EXPECT_EQ(Run_Dialog(
                  {}, [](Dlg_MultiFiles& d) { ui::Click(d, IDOK); }, true),
              IDOK);
    EXPECT_EQ(Run_Dialog(
                  {Fixture("one_frame.dxf")},
                  [](Dlg_MultiFiles& d) {
                      ui::Click(d, IDC_MULTI_COUNT);
                      ui::Click(d, IDOK);
                  },
                  true),
              IDOK);
}

TEST_F(DlgMultiFilesTest, OnePdfForTheBatchAsksForItsFileAtOk) {
    g_BPlot_Config.Multi_Drawing_Merge_Mode = 1;
    const std::string target = (m_dir / "全部.pdf").string();
    // Cancelling the file dialog keeps the dialog open; a file chosen closes it.
    m_answers.PushFile(CString());
    m_answers.PushFile(CString::FromUtf8(target));
    bool open_after_cancel = false;
    CString chosen;
    // Built here and not through Run_Dialog, because Merge_Target has to be read after DoModal and
    // the helper's dialog is gone by then.
    Dlg_MultiFiles dialog(nullptr, m_options, CString::FromUtf8(m_copies.string()));
    CStringArray listed;
    listed.Add(CString::FromUtf8(Fixture("one_frame.dxf")));
    dialog.Add_Drawing_Files(listed);
    ui::WhenModalShown([&](CDialog& d) {
        // The count has to come first, or OK would stop at its request for it and never reach the
        // file dialog.
        ui::Click(d, IDC_MULTI_COUNT);
        ui::Click(d, IDOK);
        open_after_cancel = d.IsWindowVisible() != FALSE && dialog.Merge_Target.IsEmpty();
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(open_after_cancel);
    EXPECT_EQ(dialog.Merge_Target.ToUtf8(), target);
}

TEST_F(DlgMultiFilesTest, PngHidesTheMergeChoiceShowsTheSwatchAndNamesItsSubfolder) {
    m_options.Output_Folder_Mode = 1;
    // Each flag starts with the opposite of what is expected, so none of the checks can pass
    // unless the callback ran.
    bool merge_before = false, merge_after = true, swatch_before = true, swatch_after = false, label = true;
    std::string entry;
    int mode = -1;
    Run_Dialog({}, [&](Dlg_MultiFiles& d) {
        // Before the change both controls must be visible, hence the and. After it neither may be,
        // so the later line joins them with or and expects false.
        merge_before = Visible(d, IDC_MULTI_MERGE_EACH) && Visible(d, IDC_MULTI_PICTURE);
        swatch_before = Visible(d, IDC_MULTI_COLOUR);
        ui::Choose(d, IDC_MULTI_FORMAT, 3);
        merge_after = Visible(d, IDC_MULTI_MERGE_ALL) || Visible(d, IDC_MULTI_PICTURE);
        swatch_after = Visible(d, IDC_MULTI_COLOUR);
        label = Visible(d, IDC_MULTI_FOLDER);
        auto* modes = static_cast<CComboBox*>(d.GetDlgItem(IDC_MULTI_FOLDER_MODE));
        CString text;
        // Entry 1 is the subfolder beside the source file, and its text follows the output format.
        // The selection is read as well, to show that rewording the entries keeps the mode at 1.
        modes->GetLBText(1, text);
        entry = text.ToUtf8();
        mode = modes->GetCurSel();
    });
    EXPECT_TRUE(merge_before);
    EXPECT_FALSE(swatch_before);
    EXPECT_FALSE(merge_after);
    EXPECT_TRUE(swatch_after);
    EXPECT_FALSE(label);
    EXPECT_EQ(entry, " 源文件路径\\PNG");
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(m_options.Output_Format, 3);
}

TEST_F(DlgMultiFilesTest, MergeModesAndMarginsAreKeptAsTheyAreChosen) {
    m_options.Unequal_Margins = 1;
    Run_Dialog({}, [&](Dlg_MultiFiles& d) {
        ui::Click(d, IDC_MULTI_MERGE_ALL);
        auto* margins = static_cast<CComboBox*>(d.GetDlgItem(IDC_MULTI_MARGIN));
        for (int i = 0; i < margins->GetCount(); ++i) {
            CString text;
            margins->GetLBText(i, text);
            // The margin is found by its text, so the test does not depend on where the entry
            // stands in the box. Choosing it stores 5 and also switches the unequal margins off.
            if (text == CString(L" + 05 mm"))
                ui::Choose(d, IDC_MULTI_MARGIN, i);
        }
    });
    EXPECT_EQ(g_BPlot_Config.Multi_Drawing_Merge_Mode, 1);
    EXPECT_EQ(m_options.Margin_Mm, 5);
    EXPECT_EQ(m_options.Unequal_Margins, 0);
    // A stored mode out of range shows one PDF per drawing.
    g_BPlot_Config.Multi_Drawing_Merge_Mode = 7;
    int shown = -1;
    Run_Dialog({}, [&](Dlg_MultiFiles& d) {
        // Returns the checked button within the range of identifiers, or 0 when none is checked,
        // so a dialog that selected nothing for mode 7 would fail here too.
        shown = d.GetCheckedRadioButton(IDC_MULTI_MERGE_EACH, IDC_MULTI_MERGE_NONE);
    });
    EXPECT_EQ(shown, IDC_MULTI_MERGE_EACH);
}

TEST_F(DlgMultiFilesTest, TheFolderLabelShowsAndPicksOnlyInTheOtherFolderMode) {
    m_options.Output_Folder_Mode = 0;
    bool shown_in_0 = true, shown_in_2 = false;
    Run_Dialog({}, [&](Dlg_MultiFiles& d) {
        // Mode 0 needs no folder of its own and hides the label. Choosing entry 2 brings it up at
        // once, without reopening the dialog.
        shown_in_0 = Visible(d, IDC_MULTI_FOLDER);
        ui::Choose(d, IDC_MULTI_FOLDER_MODE, 2);
        shown_in_2 = Visible(d, IDC_MULTI_FOLDER);
    });
    EXPECT_FALSE(shown_in_0);
    EXPECT_TRUE(shown_in_2);
    EXPECT_EQ(m_options.Output_Folder_Mode, 2);
}

TEST_F(DlgMultiFilesTest, Pictures) {
    // The other-folder mode is chosen so that the label appears in the picture, with a folder name
    // that is not plain ASCII.
    m_options.Output_Folder_Mode = 2;
    m_options.Other_Output_Folder = CString::FromUtf8((m_dir / "出图").string());
    Run_Dialog({Fixture("spaces.dxf"), Fixture("one_frame.dxf"), Fixture("no_frames.dxf")},
               [](Dlg_MultiFiles& d) {
                   // Counted first so that the picture shows numbers in the last column, including
                   // the red 0 of the drawing without frames.
                   ui::Click(d, IDC_MULTI_COUNT);
                   Save_Picture(d, "dlg_multi_files_827.png",
                                {IDC_MULTI_LIST, IDC_MULTI_MERGE_EACH, IDC_MULTI_MERGE_ALL,
                                 IDC_MULTI_MERGE_NONE, IDC_MULTI_PICTURE, IDC_MULTI_FORMAT, IDC_MULTI_MARGIN,
                                 IDC_MULTI_FOLDER_MODE, IDC_MULTI_FOLDER, IDC_MULTI_ADD_FILES,
                                 IDC_MULTI_ADD_FOLDER, IDC_MULTI_COUNT, IDOK, IDCANCEL});
                   ui::Choose(d, IDC_MULTI_FORMAT, 2);
                   Save_Picture(d, "dlg_multi_files_827_jpg.png", {IDC_MULTI_FORMAT});
               });
}

} // namespace
