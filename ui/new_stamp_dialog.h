#pragma once
// The new-stamp dialog: shows the picture of a stamp being added and asks for its name,
// authorisation code, kind, width and validity date. On OK the values are in the stamp record;
// on Cancel the record is as it was.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "ui/dialog_dressing.h"
#include "ui/stamp_picture.h"

class Stamp_Library;
class ZK_Stamp;

class Dlg_Stamp : public CDialog {
public:
    explicit Dlg_Stamp(CWnd* parent = nullptr);

    // The record shown and filled; set before DoModal.
    ZK_Stamp* m_stamp = nullptr;
    // The library the stamp joins: a name already there is refused.
    const Stamp_Library* m_library = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    Small_Dialog_Dress m_buttons;
    Stamp_Picture m_picture;
    CString m_name;
    int m_code = 0;
    double m_width = 62.0;
    int m_kind = 0;
    CDateTimeCtrl m_date;
};
