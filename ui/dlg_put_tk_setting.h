#pragma once
// The frame insertion settings (dialog 832, "图框插入设置"): the library of frame files in a folder
// (listed, added from entities picked in the drawing, renamed, deleted, redefined and previewed)
// and the insertion mode, the scale step and the scale label's position. Closing keeps the
// settings, by the close button or by Escape alike.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/gui/acui_dialog.h"
#include "host/gui/dc/gdi_objects.h"
#include "tklib/frame_files.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

class Dlg_Put_TK_Setting : public CAcUiDialog {
public:
    explicit Dlg_Put_TK_Setting(CWnd* parent = nullptr);
    ~Dlg_Put_TK_Setting() override;

    void Refill_List();
    void Add_Frame();
    void Delete_Frame(int row);
    void Rename_Frame(int row);
    void Redefine_Frame(int row);
    void Pick_Label_Position();

    Frame_File_List Frames;
    CString Folder;
    int Mode = 0;
    int Step = 1;
    int Custom_Percent = 0;
    int Label_Position = 2;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnListItemChanged(NMHDR* header, LRESULT* result);
    void OnStepSelect();
    void OnStepKillFocus();
    void OnFolderClick();
    void OnMode(UINT id);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    // The combo's items and selection from the step and the custom percent.
    void Fill_Scale_Steps();
    void Add_Row(int row);
    // Picks entities while the dialog steps aside; false when nothing was selected.
    bool Pick_Entities(const CString& prompt, AcDbObjectIdArray& ids);
    // True when another row lists a file of that name (without regard to case).
    bool Name_Listed(const CString& file_name, int except_row) const;

    Dialog_Icon m_Icon;
    Pic_Button m_Close;
    Pic_Button m_Add;
    Pic_Button m_Label;
    ListCtrl_RudavUriz m_List;
    CToolTipCtrl m_Tip;
    CFont m_Bold_Font;
};

// Runs the settings with the plug-in's resources over the host's main window.
void Run_Frame_Insert_Settings();
