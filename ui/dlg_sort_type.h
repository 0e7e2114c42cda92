#pragma once
// The sheet-order dialog (829 "DWG内图形打印顺序"): one of the eight reading orders over the
// sheets' positions, or, when the caller allows it, the order in which the sheets were selected
// (order 9; the caption then reads "选择打印顺序"). A picture shows the order; clicks on its halves
// step through the orders and sliding over its tab strip previews them. The caller sets the flag
// and Order, runs DoModal and takes Order after IDOK.

#include "host/gui/cdialog.h"
#include "ui/dialog_dressing.h"
#include "ui/pic_ctrl.h"

class Dlg_SortType : public CDialog {
public:
    explicit Dlg_SortType(CWnd* parent = nullptr);

    Small_Dialog_Dress Dress;
    int Selection_Order_Allowed = 0;
    int Order = 1;

    // The highest order the dialog offers: 9 with the selection order, else 8.
    int Last_Order() const { return Selection_Order_Allowed != 0 ? 9 : 8; }
    // Brings Order into 1..Last_Order() and shows its picture.
    void Show_Order();
    UINT Shown_Picture() const { return static_cast<UINT>(m_picture.Bitmap_Id); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    Pic_Ctrl m_picture;
};
