// The settings dialogs driven as a user would: the single plot's settings (715), the plot settings
// (825), the shortcut commands (253), the old batch to paper (574) and the about box (251).

#include "host/os/shell_execute.h"
#include "plot/area_plot_job.h"
#include "plot/batch_dialog_services.h"
#include "tests/ui/output_options_test_host.h"
#include "ui/dlg_about.h"
#include "ui/dlg_bplot.h"
#include "ui/dlg_setting.h"
#include "ui/dlg_shortcut.h"
#include "ui/dlg_single_plot_setting.h"

namespace {

namespace ui = host::gui::automation;

// Plays a user's session in each dialog and compares what it leaves behind with what was entered.
// A test first registers a callback, then calls DoModal, which runs the callback on the shown
// dialog; the callback has to end the dialog itself through OK, Cancel, Escape or Enter. Answers
// for message boxes are queued before DoModal, because the boxes appear while it runs. Afterwards
// the test reads the global configuration, the drawing's stored settings or the settings file. The
// simulated actions return an empty string when they succeed.
bool Visible(CDialog& dialog, int id) {
    return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE;
}

bool Enabled(CDialog& dialog, int id) {
    return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

// A box in the undetermined state counts as not checked. As with the two helpers above, the
// control must exist in the dialog, since the result of GetDlgItem is used without a test.
bool Checked(CDialog& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

using SinglePlotSettingTest = OutputOptionsTest;

// What each format enables: the plot-only controls, the signature or the block switch, the file
// choice and the colour swatch.
struct Format_State {
    // Position in the format list, which is also the number stored as Output_Format.
    int format;
    bool plot_controls;
    bool signatures_shown;
    bool choose_file;
    bool swatch;
};

TEST_F(SinglePlotSettingTest, EachFormatShowsItsControls) {
    Add_Styles({"acad.ctb"});
    for (const Format_State& c :
         {Format_State{0, true, true, true, false}, Format_State{1, true, true, true, true},
          Format_State{3, true, true, true, true}, Format_State{4, true, true, false, false},
          Format_State{5, true, true, false, false}, Format_State{6, false, false, true, false}}) {
        // A new dialog is run for each row, and the format is chosen explicitly, so the result
        // does not hang on the format the dialog opens with.
        ui::WhenModalShown([&](CDialog& d) {
            EXPECT_EQ(ui::Choose(d, IDC_SP_FORMAT, c.format), "");
            for (int id : {IDC_SP_STYLE, IDC_SP_MARGIN, IDC_SP_STYLE_LABEL, IDC_SP_UNITS})
                EXPECT_EQ(Enabled(d, id), c.plot_controls) << c.format << " " << id;
            EXPECT_EQ(Visible(d, IDC_SP_SIGNATURES), c.signatures_shown) << c.format;
            // The signature switch and the block switch are never shown together; of the formats
            // tried here, only 6 shows the block switch.
            EXPECT_EQ(Visible(d, IDC_SP_SAVE_AS_BLOCK), !c.signatures_shown) << c.format;
            EXPECT_EQ(Enabled(d, IDC_SP_CHOOSE_FILE), c.choose_file) << c.format;
            EXPECT_EQ(Visible(d, IDC_SP_COLOUR), c.swatch) << c.format;
            EXPECT_EQ(ui::Click(d, IDOK), "");
        });
        Dlg_SinglePlot_Setting dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
}

TEST_F(SinglePlotSettingTest, EscapeStoresLikeCloseAndAZeroScaleIsRefusedUntilDwg) {
    Add_Styles({"acad.ctb"});
    Dwg_Plot_Setting* before = g_Active_Dwg_Plot_Setting;
    ui::WhenModalShown([&](CDialog& d) {
        // Automatic scale is off: the scale can be typed.
        EXPECT_TRUE(Enabled(d, IDC_SP_SCALE));
        EXPECT_EQ(ui::SetText(d, IDC_SP_SCALE, "0"), "");
        // Escape tries to store, as OK would, so the zero scale brings up the message and the
        // dialog stays open for the steps below.
        EXPECT_EQ(ui::PressKey(d, VK_ESCAPE), "");
        EXPECT_TRUE(Box_Shown("打印比例应大于 0 !"));
        // Choosing this format sets the scale back to 1, which removes the refused zero; the
        // second Escape can therefore store and end with IDOK.
        EXPECT_EQ(ui::Choose(d, IDC_SP_FORMAT, 6), "");
        EXPECT_EQ(Text(d, IDC_SP_SCALE), "1");
        EXPECT_EQ(ui::SetCheck(d, IDC_SP_SAVE_AS_BLOCK, false), "");
        EXPECT_EQ(ui::PressKey(d, VK_ESCAPE), "");
    });
    // One answer for the one box expected, the refusal of the zero scale.
    m_answers.PushMessageBox(IDOK);
    Dlg_SinglePlot_Setting dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The block that was in force is in force again, and the drawing holds what was chosen.
    EXPECT_EQ(g_Active_Dwg_Plot_Setting, before);
    Dwg_Plot_Setting stored;
    Read_Dwg_Plot_Setting(stored);
    EXPECT_EQ(stored.Output_Format, 6);
    EXPECT_DOUBLE_EQ(stored.Plot_Scale, 1.0);
    EXPECT_EQ(g_BPlot_Config.Dwg_Save_As_Block, 0);
}

using PlotSettingTest = OutputOptionsTest;

// The cases fit steps that grow with the position: 10 dpi up to position 10, 20 up to 35, 50 up to
// 71, then 100. Position 43 gives 700 + 8 * 50 = 1100. Below 0 the result stays at 100, above 94
// at 4800.
TEST(SliderToDpi, ThePositionsGiveTheirResolutions) {
    const std::pair<int, int> cases[] = {{-3, 100},  {0, 100},   {1, 110},   {10, 200},
                                         {11, 220},  {35, 700},  {36, 750},  {43, 1100},
                                         {71, 2500}, {72, 2600}, {94, 4800}, {95, 4800}};
    for (const auto& [position, dpi] : cases)
        EXPECT_EQ(Slider_To_Dpi(position), dpi) << position;
}

// Ten dpi to a position, rounded down and held between 0 and 50: 205 gives (205 - 100) / 10 = 10,
// and 900 stops at 50. Going back from 10 gives 200, so the odd 5 dpi are lost.
TEST(RasterDpi, AResolutionOpensAtThePositionBelowIt) {
    const std::pair<int, int> cases[] = {{100, 0}, {99, 0}, {205, 10}, {200, 10}, {600, 50}, {900, 50}};
    for (const auto& [dpi, position] : cases)
        EXPECT_EQ(Raster_Dpi_To_Position(dpi), position) << dpi;
    EXPECT_EQ(Position_To_Raster_Dpi(10), 200);
}

TEST_F(PlotSettingTest, SlidersKeepTheRasterBelowTheVectorAndOkStoresEverything) {
    g_BPlot_Config.Vector_Dpi_Step = 43;
    // Raster_Dpi_Step is the position of the raster slider paired with the vector one; Raster_Dpi
    // is a resolution of its own behind the image label. The odd 205 shows how that one is
    // rounded.
    g_BPlot_Config.Raster_Dpi_Step = 10;
    g_BPlot_Config.Raster_Dpi = 205;
    g_BPlot_Config.Pdf_Page_Orientation = 0;
    g_BPlot_Config.Frame_All_Blocks = 1;
    g_BPlot_Config.Frame_Rect_Blocks = 0;
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_SET_VECTOR_LABEL), "矢量1100dpi");
        EXPECT_EQ(Text(d, IDC_SET_IMAGE_LABEL), "分辨率200dpi");
        // The original orientation has no turning direction.
        EXPECT_FALSE(Visible(d, IDC_SET_DIRECTION_1));
        EXPECT_FALSE(Visible(d, IDC_SET_TURN_PICTURE_2));
        // Moving the vector slider to 5, below the raster's 10, pulls the raster down with it to
        // 150 dpi.
        EXPECT_EQ(ui::Choose(d, IDC_SET_VECTOR_DPI, 5), "");
        EXPECT_EQ(Text(d, IDC_SET_RASTER_LABEL), "光栅150dpi");
        // The other way round, a raster position of 20 pushes the vector slider up from 5 to 20,
        // which is 200 + 10 * 20 = 400 dpi.
        EXPECT_EQ(ui::Choose(d, IDC_SET_RASTER_DPI, 20), "");
        EXPECT_EQ(Text(d, IDC_SET_VECTOR_LABEL), "矢量400dpi");
        EXPECT_EQ(ui::SetCheck(d, IDC_SET_ALL_PORTRAIT, true), "");
        EXPECT_TRUE(Visible(d, IDC_SET_DIRECTION_1));
        // A click on the picture selects the direction it illustrates, just as its own button
        // would.
        EXPECT_EQ(ui::Click(d, IDC_SET_TURN_PICTURE_2), "");
        EXPECT_TRUE(Checked(d, IDC_SET_DIRECTION_2));
        // The two frame options exclude each other: checking either one clears the other, so the
        // last one checked is the one stored.
        EXPECT_EQ(ui::SetCheck(d, IDC_SET_FRAME_RECT_BLOCKS, true), "");
        EXPECT_FALSE(Checked(d, IDC_SET_FRAME_ALL_BLOCKS));
        EXPECT_EQ(ui::SetCheck(d, IDC_SET_FRAME_ALL_BLOCKS, true), "");
        EXPECT_FALSE(Checked(d, IDC_SET_FRAME_RECT_BLOCKS));
        EXPECT_EQ(ui::SetCheck(d, IDC_SET_LINES_MERGE, true), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    Dlg_Setting dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(g_BPlot_Config.Vector_Dpi_Step, 20);
    EXPECT_EQ(g_BPlot_Config.Raster_Dpi_Step, 20);
    // The image slider was never moved, yet OK writes back the resolution of its position, turning
    // 205 into 200.
    EXPECT_EQ(g_BPlot_Config.Raster_Dpi, 200);
    EXPECT_EQ(g_BPlot_Config.Pdf_Page_Orientation, 2);
    EXPECT_EQ(g_BPlot_Config.Pdf_Rotate_270, 1);
    EXPECT_EQ(g_BPlot_Config.Frame_All_Blocks, 1);
    EXPECT_EQ(g_BPlot_Config.Frame_Rect_Blocks, 0);
    // Checking the merging of lines is stored as overwriting switched off.
    EXPECT_EQ(g_BPlot_Config.Pdf_Lines_Overwrite, 0);
}

TEST_F(PlotSettingTest, CancelChangesNothing) {
    // A value between two slider positions: merely writing back the opened position would make it
    // 200, so an unchanged 205 proves that Cancel stores nothing at all.
    g_BPlot_Config.Raster_Dpi = 205;
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(ui::Choose(d, IDC_SET_IMAGE_DPI, 30), "");
        EXPECT_EQ(ui::Click(d, IDCANCEL), "");
    });
    Dlg_Setting dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(g_BPlot_Config.Raster_Dpi, 205);
}

using ShortcutDialogTest = OutputOptionsTest;

// Types the alias into row `row`'s cell; `how` ends the edit: leaving the edit or Enter (OK).
void Type_Alias(CDialog& d, int row, const char* text) {
    // Clicking the alias column opens the edit over that cell. The edit is left open on return, so
    // the caller decides how the entry ends.
    EXPECT_EQ(ui::ClickListCell(d, IDC_SC_LIST, row, 1), "");
    EXPECT_TRUE(Visible(d, IDC_SC_EDIT));
    EXPECT_EQ(ui::SetText(d, IDC_SC_EDIT, CString(text)), "");
}

TEST_F(ShortcutDialogTest, AliasesLoseTheirBlanksByLeavingTheEditAndByEnter) {
    // Alias_Numbers and Alias_Texts run in parallel: the text at an index belongs to the function
    // number at the same index, so both have to be set together.
    g_BPlot_Config.Alias_Numbers = {14};
    g_BPlot_Config.Alias_Texts.RemoveAll();
    g_BPlot_Config.Alias_Texts.Add(CString(L"SZ"));
    ui::WhenModalShown([&](CDialog& d) {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_SC_LIST));
        EXPECT_EQ(list->GetItemCount(), 20);
        // The list's rows do not follow the function numbers: 14 sits in row 6, and 16 in row 4.
        EXPECT_EQ(list->GetItemText(6, 1).ToUtf8(), "SZ");
        // Column 0 and a separator row open no edit.
        EXPECT_EQ(ui::ClickListCell(d, IDC_SC_LIST, 0, 0), "");
        EXPECT_FALSE(Visible(d, IDC_SC_EDIT));
        EXPECT_EQ(ui::ClickListCell(d, IDC_SC_LIST, 5, 1), "");
        EXPECT_FALSE(Visible(d, IDC_SC_EDIT));
        // Blanks inside the alias go as well as those around it, so this becomes "zp".
        Type_Alias(d, 0, " z p ");
        EXPECT_EQ(ui::Leave(d, IDC_SC_EDIT), "");
        EXPECT_FALSE(Visible(d, IDC_SC_EDIT));
        EXPECT_EQ(list->GetItemText(0, 1).ToUtf8(), "zp");
        // The same alias for a second function, ended by Enter.
        Type_Alias(d, 4, " z p");
        // Enter takes over the text still in the open edit and closes the dialog in one go,
        // without the edit being left first.
        EXPECT_EQ(ui::PressKey(d, VK_RETURN), "");
    });
    Dlg_ShortCut dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The aliases are stored in the order of the rows, so the one that was there before now comes
    // last. Two functions may share an alias.
    EXPECT_EQ(g_BPlot_Config.Alias_Numbers, (std::vector<int>{1, 16, 14}));
    ASSERT_EQ(g_BPlot_Config.Alias_Texts.GetSize(), 3);
    EXPECT_EQ(g_BPlot_Config.Alias_Texts[0].ToUtf8(), "zp");
    EXPECT_EQ(g_BPlot_Config.Alias_Texts[1].ToUtf8(), "zp");
    EXPECT_EQ(g_BPlot_Config.Alias_Texts[2].ToUtf8(), "SZ");
}

TEST_F(ShortcutDialogTest, ClearingAndOkLeavesNoAlias) {
    g_BPlot_Config.Alias_Numbers = {2};
    g_BPlot_Config.Alias_Texts.RemoveAll();
    g_BPlot_Config.Alias_Texts.Add(CString(L"BP"));
    ui::WhenModalShown([&](CDialog& d) {
        // Clearing first asks for confirmation, which the queued IDYES gives. The row empties at
        // once, and both stored lists are empty after OK.
        EXPECT_EQ(ui::Click(d, IDC_SC_CLEAR), "");
        EXPECT_EQ(static_cast<CListCtrl*>(d.GetDlgItem(IDC_SC_LIST))->GetItemText(1, 1).ToUtf8(), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    m_answers.PushMessageBox(IDYES);
    Dlg_ShortCut dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Box_Shown("确实要删除全部快捷命令吗 ?"));
    EXPECT_TRUE(g_BPlot_Config.Alias_Numbers.empty());
    EXPECT_EQ(g_BPlot_Config.Alias_Texts.GetSize(), 0);
}

// An alias that is no usable command name ("打印") stays an alias: OK keeps it and the settings file
// gives it back. One the file could not read back as typed is refused at OK, naming its function.
TEST_F(ShortcutDialogTest, AChineseAliasIsStoredAndOneTheFileCannotKeepIsRefusedAtOk) {
    Use_Scratch_User_Data();
    g_BPlot_Config.Alias_Numbers.clear();
    g_BPlot_Config.Alias_Texts.RemoveAll();
    // One character more than the 255 the refusal message allows.
    const std::string too_long(256, 'x');
    ui::WhenModalShown([&](CDialog& d) {
        Type_Alias(d, 0, "打印");
        EXPECT_EQ(ui::Leave(d, IDC_SC_EDIT), "");
        // A tab is not dropped the way blanks are, so it makes the alias unusable. Each refusal
        // leaves the dialog open, and the next round types over the same cell.
        for (const std::string& unstorable : {std::string("A\tB"), too_long}) {
            Type_Alias(d, 1, unstorable.c_str());
            EXPECT_EQ(ui::Click(d, IDOK), "");
            EXPECT_TRUE(d.IsWindowVisible()) << unstorable;
        }
        Type_Alias(d, 1, "BP");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    // One answer for each of the two refusals.
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    Dlg_ShortCut dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Box_Shown("“批打到文件(通用型)”的快捷命令不能含有空白字符，也不能超过 255 个字符 !"));
    ASSERT_TRUE(Save_BPlot_Config(g_BPlot_Config, false));
    BPlot_Config read;
    // Read into a fresh object, so the aliases compared below can only come from the file, not
    // from the configuration in memory.
    Load_BPlot_Config(read);
    EXPECT_EQ(read.Alias_Numbers, (std::vector<int>{1, 2}));
    ASSERT_EQ(read.Alias_Texts.GetSize(), 2);
    EXPECT_EQ(read.Alias_Texts[0].ToUtf8(), "打印");
    EXPECT_EQ(read.Alias_Texts[1].ToUtf8(), "BP");
}

using OldBatchDialogTest = OutputOptionsTest;

TEST_F(OldBatchDialogTest, WithoutBlocksTheDialogOpensOnLayersAndAClickTogglesAName) {
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_FALSE(Enabled(d, IDC_BP0_KIND_BLOCK));
        EXPECT_TRUE(Checked(d, IDC_BP0_KIND_LAYER));
        EXPECT_TRUE(Visible(d, IDC_BP0_PICK_LAYERS));
        EXPECT_FALSE(Visible(d, IDC_BP0_PICK_BLOCKS));
        auto* names = static_cast<CListBox*>(d.GetDlgItem(IDC_BP0_NAMES));
        // There is at least one name to toggle, because every drawing has layer 0.
        ASSERT_GE(names->GetCount(), 1);
        CString line;
        names->GetText(0, line);
        EXPECT_EQ(line.ToUtf8(), "    0");
        // Choosing a line toggles its mark, and choosing the same line again takes it off. The
        // mark takes the place of two of the four leading blanks.
        EXPECT_EQ(ui::Choose(d, IDC_BP0_NAMES, 0), "");
        names->GetText(0, line);
        EXPECT_EQ(line.ToUtf8(), "  √0");
        EXPECT_EQ(ui::Choose(d, IDC_BP0_NAMES, 0), "");
        names->GetText(0, line);
        EXPECT_EQ(line.ToUtf8(), "    0");
        // The objects kind shows its margin edit instead of the list.
        EXPECT_EQ(ui::SetCheck(d, IDC_BP0_KIND_OBJECTS, true), "");
        EXPECT_FALSE(Visible(d, IDC_BP0_NAMES));
        EXPECT_TRUE(Visible(d, IDC_BP0_MARGIN));
        EXPECT_EQ(ui::Click(d, IDCANCEL), "");
    });
    Dlg_BPlot dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(OldBatchDialogTest, TheTabStripShowsEachOrderAndTheHalvesStep) {
    std::vector<int> orders;
    ui::WhenModalShown([&](CDialog& d) {
        auto& dialog = static_cast<Dlg_BPlot&>(d);
        RECT picture{};
        d.GetDlgItem(IDC_BP0_ORDER)->GetWindowRect(&picture);
        // The picture's rectangle comes in screen coordinates, while the simulated mouse takes
        // those of the dialog.
        d.ScreenToClient(&picture);
        const int y = picture.bottom - 5;
        const int width = picture.right - picture.left - 8;
        for (int k = 1; k <= 9; ++k) {
            // The middle of tab k out of nine: with a width of 180 the tabs are 20 wide, and k = 1
            // gives 90 / 9 = 10, k = 9 gives 1530 / 9 = 170. The 4 skips the margin on the left.
            const int x = picture.left + 4 + (k * width - width / 2) / 9;
            EXPECT_EQ(ui::MoveMouse(d, 0, x, y), "");
            // Moving over a tab is enough to change the order; no click is needed.
            orders.push_back(dialog.Plot_Order);
        }
        EXPECT_EQ(ui::MoveMouse(d, 0, picture.left + 6, y), "");
        EXPECT_EQ(dialog.Plot_Order, 1);
        const int middle_y = (picture.top + picture.bottom) / 2;
        // A press in the left half steps back and one in the right half steps forward, both
        // running round the ends: from 1 to 9 and from 9 to 1 again.
        EXPECT_EQ(ui::PressMouse(d, 0, picture.left + 10, middle_y, true), "");
        EXPECT_EQ(dialog.Plot_Order, 9);
        EXPECT_EQ(ui::PressMouse(d, 0, picture.right - 10, middle_y, true), "");
        EXPECT_EQ(dialog.Plot_Order, 1);
        EXPECT_EQ(ui::Click(d, IDCANCEL), "");
    });
    Dlg_BPlot dialog;
    dialog.DoModal();
    EXPECT_EQ(orders, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The number is split into year, month and day, and the last two keep their leading zero: 0105
// becomes 01.05.
TEST(AboutTitle, TheVersionLineFollowsTheFormatVersion) {
    EXPECT_EQ(About_Title(20260105).ToUtf8(), "Z-批打印软件 [AutoCAD版]\n\nV2026.01.05");
    EXPECT_EQ(About_Title(20261231).ToUtf8(), "Z-批打印软件 [AutoCAD版]\n\nV2026.12.31");
}

using AboutDialogTest = OutputOptionsTest;

TEST_F(AboutDialogTest, OnlyTheLinksOpenTheirTargets) {
    std::vector<std::string> opened;
    host::os::SetConsoleMode(true);
    // Each opened target arrives here as a line of text. The lambda refers to the local list, so
    // the log is taken off again once the dialog has closed.
    host::os::SetOpenLog([&](const CString& line) { opened.push_back(line.ToUtf8()); });
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_ABOUT_TITLE).find("Z-批打印软件 [AutoCAD版]"), 0u);
        for (int id : {IDC_ABOUT_WEBSITE, IDC_ABOUT_EMAIL}) {
            RECT link{};
            d.GetDlgItem(id)->GetWindowRect(&link);
            d.ScreenToClient(&link);
            EXPECT_EQ(ui::PressMouse(d, 0, link.left + 5, (link.top + link.bottom) / 2, true), "");
            EXPECT_EQ(ui::PressMouse(d, 0, link.left + 5, (link.top + link.bottom) / 2, false), "");
        }
        // The label in front of the website's link.
        RECT website{};
        d.GetDlgItem(IDC_ABOUT_WEBSITE)->GetWindowRect(&website);
        d.ScreenToClient(&website);
        // A press 20 pixels left of the link lands on the label. It must open nothing, which the
        // count of exactly two below confirms.
        EXPECT_EQ(ui::PressMouse(d, 0, website.left - 20, (website.top + website.bottom) / 2, true), "");
        EXPECT_EQ(ui::Click(d, IDCANCEL), "");
    });
    Dlg_About dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    host::os::SetOpenLog(nullptr);
    // Stops here on a wrong count, since the checks below index both entries.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].find("打开: https://www.example.com"), 0u) << opened[0];
    EXPECT_EQ(opened[1].find("打开: mailto:support@example.com"), 0u) << opened[1];
}

} // namespace
