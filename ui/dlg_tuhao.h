#pragma once
// The drawing-number renumbering dialog of the frame-type batch: prefix, start number, suffix and
// digits of the new drawing numbers (field A) of the chosen sheets, with a live example. The caller
// may start from the first sheet's number (Start_From), runs DoModal and after IDOK gives the k-th
// sheet of its row order the text Number_For(k).

#include "host/base/cstring.h"
#include "host/gui/cdialog.h"
#include "ui/small_dialog_dress.h"

class Plot_Drawing2;

class Dlg_TuHao : public CDialog {
public:
    explicit Dlg_TuHao(CWnd* parent = nullptr);

    // OK and Cancel as picture buttons, and the window icon.
    Small_Dialog_Dress m_dress;

    CString m_prefix = L"结施-";
    int m_start = 1;
    CString m_suffix;
    // The index of the digits combo: digits = index + 1.
    int m_digits_index = 1;
    CString m_example;

    // When the sheet's drawing number ends in digits whose value is above 0, the prefix becomes the
    // text before them and the start their value; otherwise the values stay.
    void Start_From(const Plot_Drawing2& first_sheet);
    // The drawing number of the k-th sheet (k from 0): prefix + start + k padded + suffix.
    CString Number_For(int k) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDigitsChange();
    void OnTextChange();
    void OnStartChange();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    void Update_Example();
    // False until OnInitDialog has filled the controls: the edits' change notices while they are
    // filled would read controls not filled yet.
    bool m_ready = false;
};
