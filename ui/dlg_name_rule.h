#pragma once
// The naming-rule dialog of the generic batch: prefix, start number, suffix and digits of the
// output file names, and the sort order of the sheets chosen on a picture, with a live example of
// the names. The caller sets the public values, runs DoModal and reads them back after IDOK; a
// prefix of "???" stands for the drawing's name both ways.

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/numbering_dialog.h"
#include "ui/pic_ctrl.h"

class Dlg_Name_Rule : public Numbering_Dialog {
public:
    explicit Dlg_Name_Rule(CWnd* parent = nullptr);

    int m_sort_order = 1;
    // The index of the digits combo: digits = choice + 1.
    int m_digits_choice = 1;

    // The example lines for the values: the first two names with the A1 paper, the others with A2.
    static CString Example(const CString& prefix, int start, const CString& suffix, int digits);
    // The bitmap resource of a sort order (the order brought into 1..9 first).
    static UINT Sort_Picture(int order);
    UINT Shown_Picture() const { return static_cast<UINT>(m_picture.Bitmap_Id); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Update_Example() override;
    void Show_Sort_Picture();

    Pic_Ctrl m_picture;
};
