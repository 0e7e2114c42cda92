#pragma once
// The frame-entry dialog (dialog 717, "录入新图框"): one title-block library record for a frame block
// just picked: its paper, naming rule and sort priority, the six field ranges A-F, the plot range
// and the four stamp ranges, each picked as a rectangle in the drawing while the dialog steps aside
// and shown by a marker until the dialog is gone. Ranges are written into the record as they are
// picked, so the caller discards the record when the dialog is cancelled.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/gui/acui_dialog.h"
#include "tklib/range_markers.h"
#include "ui/dialog_dressing.h"

class TK_Customization;

class Dlg_TK_Set : public CAcUiDialog {
public:
    explicit Dlg_TK_Set(CWnd* parent = nullptr);
    ~Dlg_TK_Set() override;

    // Enabling and the frame marks of the range buttons the rule needs.
    void Refresh_Controls();

    TK_Customization* Record = nullptr;
    // The user chose the paper: a plot-range pick no longer derives it.
    bool Paper_Fixed = false;
    AcDbObjectId Markers[kRange_Marker_Slots];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaper();
    void OnRule();
    void OnCopy();
    void OnRangeButton(UINT id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    // Picks the range of the slot; true when a range was picked.
    bool Pick_Slot(int slot);
    void Pick_Plot_Range();
    void Set_Slot_Caption(int slot, bool picked);
    void Show_Paper();

    AcDbObjectId m_Marker_Layer;
    CString m_Block_Caption = L"未定义";
    CString m_Paper_Caption = L"未定义";
    CString m_Rule_Caption = L"未定义";
    int m_Priority = 0;
    Dialog_Icon m_Icon;
    Pic_Button m_Buttons[16];
};

// Runs the frame-entry dialog on the record over the host's main window; true when the user
// accepted it. The markers go with the dialog.
bool Edit_TK_Record(TK_Customization& record);
