// Pictures of the small shared dialogs as they open (tests/ui/dialog_pictures.h).

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "res/resource.h"
#include "tests/ui/dialog_pictures.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_file_name.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_options_paper.h"
#include "ui/dlg_str.h"
#include "ui/path_dialog.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>

namespace {

namespace ui = host::gui::automation;

using dialog_pictures::Save_Picture;

class SmallDialogPictureTest : public SmallDialogTest {};

TEST_F(SmallDialogPictureTest, FileNameDialog) {
    Dlg_FileName dialog;
    dialog.Name = CString("总平面图-01-A3");
    ui::WhenModalShown([](CDialog& d) {
        Save_Picture(d, "dlg_file_name_102.png", {IDC_FILENAME_EDIT, IDOK, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(SmallDialogPictureTest, OneLineTextDialog) {
    Dlg_Str dialog;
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
    Add_Standard_Paper_Entries(popup.Items);
    for (const char* name : {"ZK_1189x841", "ZK_A3_Plus_1+1-2", "ZK_900x600"})
        popup.Items.Add(CString(name));
    popup.Title = CString("选  择  纸  张");
    popup.Extra_Columns = 1;
    popup.Width = 240;
    popup.Current = 6;
    int rows = 0;
    popup.Move_Extended_Papers(rows);
    ui::WhenModalShown([](CDialog& d) {
        const auto& shown = static_cast<Dlg_Options_Paper&>(d);
        const Popup_Item hot = shown.Cells[9];
        ui::MoveMouse(d, 0, hot.X + hot.Width / 2, hot.Y + hot.Height / 2);
        Save_Picture(d, "dlg_options_paper_605.png", {});
        ui::PressKey(d, VK_ESCAPE);
    });
    popup.DoModal();
}

TEST_F(SmallDialogPictureTest, FolderPicker) {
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

} // namespace
