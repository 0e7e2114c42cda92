#pragma once
// The attribute brush's dialog (833, "图块属性刷新"): the source block's attributes as rows of
// number, tick, tag and value. A click on a tick turns it over, a click on a value edits it; the
// header of the tick column ticks or unticks every row, the tag and value headers sort, alternately
// ascending and descending. "选择图框刷新属性" hides the dialog while the user picks blocks and
// writes every ticked value into their attributes of the same tag; it is enabled while a row is
// ticked. The dialog stays open for further picks; closing it writes nothing.

#include "host/gui/acui_dialog.h"
#include "tools/attribute_brush.h"
#include "ui/dialog_dressing.h"
#include "ui/list_ctrl_rudav_uriz.h"

class Dlg_Prop_Revise : public CAcUiDialog {
public:
    explicit Dlg_Prop_Revise(CWnd* parent = nullptr);

    // Filled by the caller before DoModal; emptied when the dialog closes.
    Attribute_Records Records;
    // What the next click on the tick column's header gives every row.
    BYTE Tick_All_Value = 0;
    BYTE Tag_Ascending = 1;
    BYTE Value_Ascending = 1;

    void Fill_List();
    void Sort_By_Tag();
    void Sort_By_Value();
    void Update_Write_Button();
    void Write_Attributes();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnHeaderClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Show_Row(int row);

    Dialog_Icon m_Icon;
    Pic_Button m_Exit;
    Pic_Button m_Write;
    ListCtrl_RudavUriz m_List;
};
