#pragma once
// The new-stamp dialog: shows the picture of a stamp being added and asks for its name,
// authorisation code, kind, width and validity date. On OK the values are in the stamp record;
// on Cancel the record is as it was.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/dc/gdi_objects.h"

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
    // The picture's size in pixels; zero without a picture.
    CSize Picture_Size() const;

    CBitmap m_picture;
    bool m_has_picture = false;
    CString m_name;
    long m_code = 0;
    double m_width = 62.0;
    int m_kind = 0;
    CDateTimeCtrl m_date;
};
