#pragma once
// The serial-number and sheet-order dialog of the frame-type batch. Left: the beginning of every
// file name, a prefix and, when inserted, a serial number (start, suffix, digits) in front of the
// name built from the title block. Right: the order of the sheets, by frame priority and drawing
// number or by position only, in one of nine reading orders chosen on a picture. The caller fills
// the public values (Take_Settings does so from the library and the sort settings), runs DoModal
// and reads them back after IDOK (Store_Serial writes the serial values into the library). A prefix
// "???" stands for the drawing's name both ways.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/numbering_dialog.h"
#include "ui/pic_ctrl.h"

class TK_Library;

class Dlg_No_Set : public Numbering_Dialog {
public:
    explicit Dlg_No_Set(CWnd* parent = nullptr);

    // The index of the digits combo: digits = index + 1.
    int m_digits_index = 1;
    int m_insert_serial = 1;
    // 0 by frame priority and drawing number, 1 by position only.
    int m_method = 0;
    // The reading order 1..9 shown on the picture.
    int m_order = 1;

    // The library's serial settings and the sheet order (position-only flag, reading order).
    void Take_Settings(const TK_Library& library, int sort_by_position, int sort_type);
    // Writes the five serial values into the library; true when any of them changed.
    bool Store_Serial(TK_Library& library) const;
    // The bitmap resource of an order (brought into 1..9) in the series of a method.
    static UINT Order_Picture(int method, int order);
    // The example lines: the serial names before the title-block name "xxxxxxx".
    static CString Example(int insert_serial, const CString& prefix, int start, const CString& suffix,
                           int digits);
    UINT Shown_Picture() const { return static_cast<UINT>(m_picture.Bitmap_Id); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnInsertClicked();
    void OnMethodClicked();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Update_Example() override;
    void Show_Order_Picture();

    Pic_Ctrl m_picture;
};
