/*
 * DDX_Control in DoDataExchange ties the controls of the dialog template to the C++ members, and
 * PreSubclassWindow then lets the list and the button turn on owner drawing before they are used.
 * Each DrawItem stores the request in `draws` before it paints a flat colour, so a test can check
 * both the request and the pixels. Notifications end up as short strings in `m_events`. A file
 * drop goes from the list to its parent, which copies the names while the list still holds the
 * drop handle.
 */
#pragma once
// The owner-drawn sample dialog (IDD_OWNER): a report list that adds owner drawing in
// PreSubclassWindow and records its draw requests, a button that becomes owner-drawn the same way,
// a colour list box, and a dialog that records what its controls tell it.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "host/gui/mouse_input.h"

#include "res/resource.h"

#include <functional>
#include <string>
#include <vector>

struct DrawCall {
    UINT item;
    UINT action;
    UINT state;
    RECT rect;
};

class RecordingList : public CListCtrl {
public:
    std::vector<DrawCall> draws;
    int leaves = 0;

protected:
    void PreSubclassWindow() override {
        // No bits are removed, so this relies on a list type of LVS_ICON (0) or LVS_REPORT (1);
        // LVS_SMALLICON (2) would become 3, which is LVS_LIST.
        ModifyStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED);
        CListCtrl::PreSubclassWindow();
    }
    void DrawItem(LPDRAWITEMSTRUCT ds) override {
        draws.push_back({ds->itemID, ds->itemAction, ds->itemState, ds->rcItem});
        CDC* dc = CDC::FromHandle(ds->hDC);
        dc->FillSolidRect(&ds->rcItem, (ds->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 200, 0));
    }
    void OnMouseMove(UINT, CPoint) {
        // A leave request is used up by one WM_MOUSELEAVE, so every move asks again.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
    void OnMouseLeave() { ++leaves; }
    void OnDropFiles(HDROP__* drop) {
        // SendMessage returns only after the parent has read the names; a posted message would
        // arrive after DragFinish had freed the handle.
        GetParent()->SendMessage(0x8100, 0, reinterpret_cast<LPARAM>(drop));
        DragFinish(drop);
    }
    DECLARE_MESSAGE_MAP()
};

class PicButton : public CButton {
public:
    std::vector<DrawCall> draws;

protected:
    void PreSubclassWindow() override {
        // BS_OWNERDRAW (0xB) is a value of the type field and not a flag: a push button (0) or
        // default button (1) becomes 0xB, a group box (7) would become 0xF.
        ModifyStyle(0, BS_OWNERDRAW);
        CButton::PreSubclassWindow();
    }
    void DrawItem(LPDRAWITEMSTRUCT ds) override {
        draws.push_back({ds->itemID, ds->itemAction, ds->itemState, ds->rcItem});
        CDC::FromHandle(ds->hDC)->FillSolidRect(&ds->rcItem, RGB(200, 0, 0));
    }
};

class ColorListBox : public CListBox {
public:
    std::vector<DrawCall> draws;

protected:
    void DrawItem(LPDRAWITEMSTRUCT ds) override {
        draws.push_back({ds->itemID, ds->itemAction, ds->itemState, ds->rcItem});
        // Focus and selection requests are recorded too but paint nothing.
        if (ds->itemAction & ODA_DRAWENTIRE)
            CDC::FromHandle(ds->hDC)->FillSolidRect(&ds->rcItem, static_cast<COLORREF>(ds->itemData));
    }
};

class OwnerDialog : public CDialog {
public:
    OwnerDialog() : CDialog(IDD_OWNER) {}

    RecordingList m_list;
    PicButton m_button;
    ColorListBox m_colors;
    std::vector<std::string> m_events;
    // Run after an NM_CLICK and an LVN_ITEMCHANGED of the list are recorded, when set.
    std::function<void()> m_afterClick;
    std::function<void()> m_afterItemChanged;
    std::vector<CString> m_dropped;
    CBrush m_brush{RGB(255, 255, 0)};

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_LIST, m_list);
        DDX_Control(dx, IDC_PICBUTTON, m_button);
        DDX_Control(dx, IDC_COLORLIST, m_colors);
    }
    void Cell(const char* name, NMHDR* nm) {
        const auto* a = reinterpret_cast<NMITEMACTIVATE*>(nm);
        m_events.push_back(std::string(name) + " " + std::to_string(a->iItem) + "," +
                           std::to_string(a->iSubItem));
    }
    void OnClick(NMHDR* nm, LRESULT*) {
        Cell("NM_CLICK", nm);
        if (m_afterClick)
            m_afterClick();
    }
    void OnDblClick(NMHDR* nm, LRESULT*) { Cell("NM_DBLCLK", nm); }
    void OnRClick(NMHDR* nm, LRESULT*) { Cell("NM_RCLICK", nm); }
    void OnColumnClick(NMHDR* nm, LRESULT*) {
        m_events.push_back("LVN_COLUMNCLICK " + std::to_string(reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem));
    }
    void OnItemChanged(NMHDR* nm, LRESULT*) {
        const auto* v = reinterpret_cast<NMLISTVIEW*>(nm);
        m_events.push_back("LVN_ITEMCHANGED " + std::to_string(v->iItem) + " " +
                           std::to_string(v->uOldState) + "->" + std::to_string(v->uNewState));
        if (m_afterItemChanged)
            m_afterItemChanged();
    }
    LRESULT OnDrop(WPARAM, LPARAM l) {
        auto* drop = reinterpret_cast<HDROP__*>(l);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t name[260];
            DragQueryFile(drop, i, name, 260);
            m_dropped.push_back(CString(name));
        }
        return 0;
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type) {
        const int id = control->GetDlgCtrlID();
        if (id == IDC_RED_NOTE || id == IDC_RED_GROUP || id == IDC_RED_CHECK) {
            dc->SetTextColor(RGB(255, 0, 0));
            dc->SetBkMode(TRANSPARENT);
        }
        // Only the note gets the yellow brush; the group and the check box keep the base class's
        // brush with red text.
        if (id == IDC_RED_NOTE)
            return m_brush;
        return CDialog::OnCtlColor(dc, control, type);
    }
    DECLARE_MESSAGE_MAP()
};
