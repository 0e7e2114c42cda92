/*
 * Keeps Order and the picture in step: the mouse handlers ask the numbering helpers for a new
 * order, and a change goes through Show_Order, which limits the value and sets the matching
 * bitmap.
 */
#include "ui/dlg_sort_type.h"

#include "host/gui/message_map.h"
#include "res/resource.h"
#include "ui/dialog_helpers.h"
#include "ui/numbering_fields.h"

BEGIN_MESSAGE_MAP(Dlg_SortType, CDialog)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

Dlg_SortType::Dlg_SortType(CWnd* parent) : CDialog(IDD_DLG_SORT_TYPE, parent) {}

BOOL Dlg_SortType::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    if (Selection_Order_Allowed != 0)
        SetWindowText(CString(L"选择打印顺序"));
    Dress.Apply(*this);
    m_picture.SubclassDlgItem(IDC_SORT_PICTURE, this);
    Show_Order();
    return TRUE;
}

void Dlg_SortType::Show_Order() {
    // With Selection_Order_Allowed at 0 an Order of 9 becomes 8, and 0 or less becomes 1; the
    // caller may thus set a value out of range before DoModal.
    Order = Order < 1 ? 1 : Order > Last_Order() ? Last_Order() : Order;
    // Show_Order is public and may run before the window exists; Order is then limited but no
    // picture is set.
    if (m_picture.GetSafeHwnd() != nullptr)
        m_picture.Set_Bitmap(static_cast<int>(Position_Order_Picture(Order)));
}

void Dlg_SortType::OnOK() {
    EndDialog(IDOK);
}

void Dlg_SortType::OnMouseMove(UINT flags, CPoint point) {
    const int order = Order_After_Mouse_Move(*this, IDC_SORT_PICTURE, point, Order, Last_Order());
    if (order != Order) {
        Order = order;
        Show_Order();
    }
    CDialog::OnMouseMove(flags, point);
}

void Dlg_SortType::OnLButtonDown(UINT flags, CPoint point) {
    const int order = Order_After_Click(*this, IDC_SORT_PICTURE, point, Order, Last_Order());
    if (order != Order) {
        Order = order;
        Show_Order();
    }
    CDialog::OnLButtonDown(flags, point);
}

void Dlg_SortType::OnLButtonUp(UINT flags, CPoint point) {
    Order_Button_Released(*this, IDC_SORT_PICTURE, point);
    CDialog::OnLButtonUp(flags, point);
}
