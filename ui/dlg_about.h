#pragma once
// The about box (dialog 251 "关于..."): product title and version, logo, and the maker's contact
// points: the website and the e-mail address as links, the contact numbers in read-only fields.

#include "host/gui/cdialog.h"
#include "host/gui/dc/gdi_objects.h"
#include "ui/dialog_dressing.h"
#include "ui/pic_ctrl.h"

class Dlg_About : public CDialog {
public:
    explicit Dlg_About(CWnd* parent = nullptr);

    CString Title;
    CString Contacts[6];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Whether the point lies on the link (left and top exclusive, right inclusive, bottom exclusive).
    bool Over_Link(int id, CPoint point) const;

    Dialog_Icon m_Icon;
    Pic_Button m_Close;
    CBrush m_Background;
    Pic_Ctrl m_Logo;
};

// "Z-批打印软件 [AutoCAD版]\n\nV2026.05.12" for the format version 20260512.
CString About_Title(int format_version);
