#pragma once
// The drawing-number renumbering dialog of the frame-type batch: prefix, start number, suffix and
// digits of the new drawing numbers (field A) of the chosen sheets, with a live example. The caller
// may start from the first sheet's number (Start_From), runs DoModal and after IDOK gives the k-th
// sheet of its row order the text Number_For(k).

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/numbering_dialog.h"

class Plot_Drawing2;

class Dlg_TuHao : public Numbering_Dialog {
public:
    explicit Dlg_TuHao(CWnd* parent = nullptr);

    // The index of the digits combo: digits = index + 1.
    int m_digits_index = 1;

    // When the sheet's drawing number ends in digits whose value is above 0, the prefix becomes the
    // text before them and the start their value; otherwise the values stay.
    void Start_From(const Plot_Drawing2& first_sheet);
    // The drawing number of the k-th sheet (k from 0): prefix + start + k padded + suffix.
    CString Number_For(int k) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Update_Example() override;
};
