// Tooltips as Qt tool tips of the controls' widgets.

#include "host/gui/tooltip.h"

#include "host/gui/window_impl.h"

// Keeps a control's tip text in a dynamic property of its Qt widget and copies it into the
// widget's own tool tip while tips are active. The property is the master copy: GetToolText reads
// it, and Activate restores the shown tips from it. Activate reaches the controls through the
// parent given to Create, so without that call it only sets the flag. A changed delay reaches a
// widget at its next AddTool.
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD) {
    m_parent = parent;
    return parent && parent->m_hWnd ? TRUE : FALSE;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCTSTR text, LPCRECT, UINT_PTR) {
    if (!window || !window->m_hWnd || !window->m_hWnd->widget)
        return FALSE;
    QWidget* w = window->m_hWnd->widget;
    const QString tip = host::gui::detail::ToQt(text ? CString(text) : CString());
    w->setProperty("quorlinTip", tip);
    // While tips are off the widget gets an empty tip, which Qt does not show.
    w->setToolTip(m_active ? tip : QString());
    w->setToolTipDuration(m_autoPop);
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR toolId) {
    AddTool(window, text, nullptr, toolId);
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR) {
    if (window && window->m_hWnd && window->m_hWnd->widget) {
        // An invalid QVariant removes the dynamic property, so that a later Activate skips this
        // widget.
        window->m_hWnd->widget->setProperty("quorlinTip", QVariant());
        window->m_hWnd->widget->setToolTip(QString());
    }
}

CString CToolTipCtrl::GetToolText(CWnd* window) const {
    if (!window || !window->m_hWnd || !window->m_hWnd->widget)
        return CString();
    return host::gui::detail::FromQt(window->m_hWnd->widget->property("quorlinTip").toString());
}

void CToolTipCtrl::Activate(BOOL activate) {
    m_active = activate != FALSE;
    if (!m_parent || !m_parent->m_hWnd)
        return;
    for (auto& child : m_parent->m_hWnd->children) {
        if (child->widget && child->widget->property("quorlinTip").isValid())
            child->widget->setToolTip(m_active ? child->widget->property("quorlinTip").toString()
                                               : QString());
    }
}

void CToolTipCtrl::SetDelayTime(DWORD which, int milliseconds) {
    if (milliseconds < 0)
        return;
    if (which == TTDT_AUTOMATIC) {
        // Win32: the initial delay, ten times that before the tip goes, a fifth to reshow.
        m_initial = milliseconds;
        // Given 500, a tip stays for 5000 ms and GetDelayTime answers 100 for TTDT_RESHOW.
        m_autoPop = milliseconds * 10;
    } else if (which == TTDT_INITIAL) {
        m_initial = milliseconds;
    } else if (which == TTDT_AUTOPOP) {
        m_autoPop = milliseconds;
    }
}

int CToolTipCtrl::GetDelayTime(DWORD which) const {
    return which == TTDT_AUTOPOP ? m_autoPop : which == TTDT_RESHOW ? m_initial / 5 : m_initial;
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    const int old = m_maxWidth;
    m_maxWidth = width;
    return old;
}
