// Pictures of the small shared dialogs and the settings dialogs as they open (tests/ui/dialog_pictures.h).

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/plot/plot_command.h"
#include "res/resource.h"
#include "tests/ui/dialog_pictures.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_about.h"
#include "ui/dlg_bplot.h"
#include "ui/dlg_file_name.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_options_paper.h"
#include "ui/dlg_setting.h"
#include "ui/dlg_shortcut.h"
#include "ui/dlg_single_plot_setting.h"
#include "ui/dlg_str.h"
#include "ui/path_dialog.h"

#include <filesystem>

namespace {

namespace ui = host::gui::automation;

// Adds nothing to the base fixture, which attaches the resources and sets the custom paper to 841
// by 594. The dialogs here open without a drawing made by the test.
class SmallDialogPictureTest : public SmallDialogTest {};

TEST_F(SmallDialogPictureTest, FileNameDialog) {
    Dlg_FileName dialog;
    dialog.Name = CString("总平面图-01-A3");
    // The handler has to close the dialog after the picture, since DoModal returns only then.
    // Cancel leaves the typed values unaccepted.
    ui::WhenModalShown([](CDialog& d) {
        Save_Picture(d, "dlg_file_name_102.png", {IDC_FILENAME_EDIT, IDOK, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(SmallDialogPictureTest, OneLineTextDialog) {
    Dlg_Str dialog;
    // Mode, row count and text are set before DoModal, so they are in place when the dialog opens
    // for its picture.
    dialog.m_Mode = Dlg_Str::Revision;
    dialog.m_All_Rows = 1;
    dialog.m_Text = CString("B");
    ui::WhenModalShown([](CDialog& d) {
        Save_Picture(d, "dlg_str_809.png", {IDC_STR_EDIT, IDOK, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(SmallDialogPictureTest, CustomPaperDialog) {
    // No member is set here; the fixture has fixed the custom paper in the configuration, so the
    // picture does not depend on a size left by an earlier test.
    Dlg_New_Paper dialog;
    ui::WhenModalShown([](CDialog& d) {
        Save_Picture(d, "dlg_new_paper_714.png",
                     {IDC_NEW_PAPER_LABEL, IDC_NEW_PAPER_X, IDC_NEW_PAPER_WIDTH, IDC_NEW_PAPER_HEIGHT, IDOK,
                      IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(SmallDialogPictureTest, PaperPopup) {
    Dlg_Options_Paper popup;
    // The list mixes the standard entries with an A0-sized name, a name with an extension and a
    // free size of 900 by 600, so one picture covers the different forms.
    Add_Standard_Paper_Entries(popup.Items);
    for (const char* name : {"ZK_1189x841", "ZK_A3_Plus_1+1-2", "ZK_900x600"})
        popup.Items.Add(CString(name));
    popup.Title = CString("选  择  纸  张");
    popup.Extra_Columns = 1;
    popup.Width = 240;
    // Entry 6 is the current one while the mouse later rests on cell 9, so the picture shows the
    // current mark and the hover mark in different places.
    popup.Current = 6;
    int rows = 0;
    // Called after the last name is added, so it works on the complete list, and before DoModal
    // shows the result.
    popup.Move_Extended_Papers(rows);
    ui::WhenModalShown([](CDialog& d) {
        // The popup is the one dialog this test opens, so the downcast holds. Its cells are read
        // here, while it is shown, to find where the mouse must go.
        const auto& shown = static_cast<Dlg_Options_Paper&>(d);
        const Popup_Item hot = shown.Cells[9];
        // The target is the cell's middle, its left edge plus half its width and its top edge plus
        // half its height. The id 0 names no child control, as the cells are given in the popup's
        // own coordinates.
        ui::MoveMouse(d, 0, hot.X + hot.Width / 2, hot.Y + hot.Height / 2);
        Save_Picture(d, "dlg_options_paper_605.png", {});
        ui::PressKey(d, VK_ESCAPE);
    });
    popup.DoModal();
}

TEST_F(SmallDialogPictureTest, FolderPicker) {
    // The tree is built under the test's own folder, with two known subfolders, so the picture has
    // the same entries on every machine. create_directories also makes the root.
    const std::filesystem::path root = m_dir / "出图";
    std::filesystem::create_directories(root / "PDF");
    std::filesystem::create_directories(root / "DWG");
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：",
                       CString::FromUtf8(root.string()).GetString());
    ui::WhenModalShown([](CDialog& d) {
        Save_Picture(d, "path_dialog_browser.png",
                     {IDC_BROWSE_TITLE, CPathDialog::Edit_Id, IDC_BROWSE_FOLDERS, IDOK, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    picker.Browse();
}

// The settings dialogs, over a new drawing whose layout the plot services read.
class SettingsDialogPictureTest : public SmallDialogTest {
protected:
    void SetUp() override {
        // The base fixture has to run first, because the host used in the next two lines comes
        // from it.
        SmallDialogTest::SetUp();
        host::plot::RegisterPlotCommands(*m_host);
        // The drawing is opened in SetUp, before a test constructs its dialog, so the plot
        // services have a layout to read by then.
        m_host->documents().New();
    }
};

TEST_F(SettingsDialogPictureTest, OldBatchToPaper) {
    Dlg_BPlot dialog;
    ui::WhenModalShown([](CDialog& d) {
        // Choosing the selected-objects kind before the picture shows the dialog in that state,
        // not with the kind it opened on.
        ui::SetCheck(d, IDC_BP0_KIND_OBJECTS, true);
        Save_Picture(d, "dlg_bplot_574.png",
                     {IDC_BP0_PAGE_SETUP, IDC_BP0_PRINTER, IDC_BP0_PAPER, IDC_BP0_KIND_BLOCK,
                      IDC_BP0_KIND_LAYER, IDC_BP0_KIND_RECTANGLES, IDC_BP0_KIND_WINDOWS, IDC_BP0_KIND_OBJECTS,
                      IDC_BP0_MARGIN_LABEL, IDC_BP0_ORDER, IDC_BP0_TO_PLT, IDC_BP0_AUTO_ROTATE,
                      IDC_BP0_COPIES_LABEL, IDOK, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(SettingsDialogPictureTest, SinglePlotSettings) {
    Dlg_SinglePlot_Setting dialog;
    ui::WhenModalShown([](CDialog& d) {
        // Two formats are photographed from one dialog, entry 2 and then entry 6. The second
        // picture names its own controls, among them the save-as-block check.
        ui::Choose(d, IDC_SP_FORMAT, 2);
        Save_Picture(d, "dlg_single_plot_715.png",
                     {IDC_SP_FORMAT, IDC_SP_COLOUR, IDC_SP_STYLE_LABEL, IDC_SP_MARGIN_LABEL, IDC_SP_MARGIN,
                      IDC_SP_SCALE_LABEL, IDC_SP_SCALE, IDC_SP_UNITS, IDC_SP_SIGNATURES, IDC_SP_CHOOSE_FILE,
                      IDOK});
        ui::Choose(d, IDC_SP_FORMAT, 6);
        Save_Picture(d, "dlg_single_plot_715_dwg.png",
                     {IDC_SP_FORMAT, IDC_SP_SAVE_AS_BLOCK, IDC_SP_CHOOSE_FILE});
        // This dialog is closed with OK, which accepts its values, so the format goes back to
        // entry 0 first and the choice made for the second picture is not carried along.
        ui::Choose(d, IDC_SP_FORMAT, 0);
        ui::Click(d, IDOK);
    });
    dialog.DoModal();
}

TEST_F(SettingsDialogPictureTest, PlotSettings) {
    Dlg_Setting dialog;
    ui::WhenModalShown([](CDialog& d) {
        // Landscape for all sheets is switched on before the picture, so the dialog is shown with
        // one of the two orientation checks set.
        ui::SetCheck(d, IDC_SET_ALL_LANDSCAPE, true);
        Save_Picture(d, "dlg_setting_825.png",
                     {IDC_SET_LINEWEIGHTS,
                      IDC_SET_PLOT_STAMP,
                      IDC_SET_TEXT_AS_GRAPHICS,
                      IDC_SET_OUTER_LINE,
                      IDC_SET_TRANSPARENCY,
                      IDC_SET_VECTOR_LABEL,
                      IDC_SET_RASTER_LABEL,
                      IDC_SET_IMAGE_LABEL,
                      IDC_SET_LINES_COVER,
                      IDC_SET_LINES_MERGE,
                      IDC_SET_LINE_PICTURE,
                      IDC_SET_PDF_LAYERS,
                      IDC_SET_ORIGINAL,
                      IDC_SET_ALL_LANDSCAPE,
                      IDC_SET_ALL_PORTRAIT,
                      IDC_SET_TURN_PICTURE_1,
                      IDC_SET_TURN_PICTURE_2,
                      IDC_SET_OPEN_FOLDER,
                      IDC_SET_OPEN_MERGED,
                      IDC_SET_FRAME_POLYLINES,
                      IDC_SET_FRAME_LOOSE_LINES,
                      IDC_SET_FRAME_ALL_BLOCKS,
                      IDC_SET_FRAME_RECT_BLOCKS,
                      IDC_SET_SKIP_EMPTY,
                      IDOK,
                      IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(SettingsDialogPictureTest, ShortcutCommands) {
    Dlg_ShortCut dialog;
    ui::WhenModalShown([](CDialog& d) {
        // The click on row 1, column 1 starts the edit. Leaving the edit field ends it, so the
        // picture shows the finished entry and not one still being typed; Cancel then drops the
        // new shortcut.
        ui::ClickListCell(d, IDC_SC_LIST, 1, 1);
        ui::SetText(d, IDC_SC_EDIT, CString("BP"));
        ui::Leave(d, IDC_SC_EDIT);
        Save_Picture(d, "dlg_shortcut_253.png", {IDC_SC_LIST, IDC_SC_CLEAR, IDOK, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(SettingsDialogPictureTest, AboutBox) {
    Dlg_About dialog;
    ui::WhenModalShown([](CDialog& d) {
        Save_Picture(d, "dlg_about_251.png",
                     {IDC_ABOUT_LOGO, IDC_ABOUT_TITLE, IDC_ABOUT_WEBSITE, IDC_ABOUT_EMAIL, IDC_ABOUT_WECHAT,
                      IDC_ABOUT_QQ, IDC_ABOUT_GROUP_1, IDC_ABOUT_GROUP_4, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

} // namespace
