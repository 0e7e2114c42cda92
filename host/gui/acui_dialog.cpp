// Stepping aside for editor commands.

#include "host/gui/acui_dialog.h"

#include "host/gui/window_impl.h"

IMPLEMENT_DYNAMIC(CAcUiDialog, CDialog)
IMPLEMENT_DYNAMIC(CAcUiTabMainDialog, CAcUiDialog)
IMPLEMENT_DYNAMIC(CAcUiTabChildDialog, CAcUiDialog)

void CAcUiDialog::BeginEditorCommand() {
    // A second call while dialogs are hidden does nothing, so the recorded list is not added to.
    if (!m_hWnd || !m_hidden.empty())
        return;
    // This dialog and the visible dialogs it is owned by step aside together.
    for (CWnd* w = this; w; w = w->GetParent()) {
        // Windows already hidden are not recorded, so completing the command does not show them by
        // mistake. A parent that is not a dialog is passed over, but the walk goes on above it.
        if (w->m_hWnd && w->m_hWnd->isDialog && w->IsWindowVisible()) {
            w->ShowWindow(SW_HIDE);
            m_hidden.push_back(w);
        }
    }
}

void CAcUiDialog::CompleteEditorCommand(BOOL restoreDialogs) {
    std::vector<CWnd*> hidden;
    // The list is emptied before any window is shown, so EditorCommandActive is already FALSE for
    // code that runs during ShowWindow.
    hidden.swap(m_hidden);
    if (!restoreDialogs)
        return;
    // Reverse order shows the outermost owner first and this dialog last.
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
        // A window destroyed during the command is skipped; the CWnd objects must still exist,
        // since the list holds plain pointers.
        if ((*it)->m_hWnd)
            (*it)->ShowWindow(SW_SHOW);
    }
}

void CAcUiDialog::CancelEditorCommand() {
    // Clears the record without showing anything, so the dialog does not reappear before it ends.
    CompleteEditorCommand(FALSE);
    EndDialog(IDCANCEL);
}

// ---- tab pages ----

BOOL CAcUiTabMainDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm && m_tab && nm->hwndFrom == m_tab->m_hWnd && nm->code == TCN_SELCHANGE)
        m_tab->ShowActivePage();
    return CAcUiDialog::OnNotify(wParam, lParam, result);
}

BOOL CAdUiTab::AddTab(int index, LPCTSTR caption, UINT pageTemplateId, CAcUiTabChildDialog* page) {
    CWnd* main = GetParent();
    if (!m_hWnd || !page || !main)
        return FALSE;
    // The first tab control to add a page registers itself, since OnNotify switches pages only for
    // the registered one; a tab set earlier is kept.
    if (auto* tabDialog = dynamic_cast<CAcUiTabMainDialog*>(main); tabDialog && !tabDialog->GetTab())
        tabDialog->SetAcadTabPointer(this);
    // The page is created before the tab is inserted, so a failed creation leaves no empty tab.
    // Its parent is the main dialog, so its position below is in that dialog's client coordinates.
    if (!page->m_hWnd && !page->Create(pageTemplateId, main))
        return FALSE;
    const int at = static_cast<int>(InsertItem(index, caption));
    if (at < 0)
        return FALSE;
    // The page lies in the tab control's area, under the row of tabs (measured with a tab in it,
    // so that the first page does not cover the row).
    RECT area{};
    GetWindowRect(&area);
    main->ScreenToClient(&area);
    const int tabsHeight = m_hWnd->widget ? m_hWnd->widget->sizeHint().height() : 0;
    RECT pageRect{};
    page->GetWindowRect(&pageRect);
    page->MoveWindow(area.left + 2, area.top + tabsHeight + 2, pageRect.right - pageRect.left,
                     pageRect.bottom - pageRect.top);
    // Keeps m_pages in the same order as the tabs; the clamp prevents an insertion past the end.
    m_pages.insert(m_pages.begin() + std::min<std::size_t>(static_cast<std::size_t>(at), m_pages.size()),
                   page);
    ShowActivePage();
    return TRUE;
}

BOOL CAdUiTab::SetActiveTab(int index) {
    if (index < 0 || index >= GetTabCount())
        return FALSE;
    SetCurSel(index);
    // Called directly because setting the selection does not go through OnNotify.
    ShowActivePage();
    return TRUE;
}

CAcUiTabChildDialog* CAdUiTab::GetDialog(int index) const {
    return index >= 0 && index < GetTabCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

void CAdUiTab::ShowActivePage() {
    const int active = GetCurSel();
    for (int i = 0; i < GetTabCount(); ++i) {
        CAcUiTabChildDialog* page = m_pages[static_cast<std::size_t>(i)];
        if (!page->m_hWnd)
            continue;
        // SW_SHOWNA shows the page without activating it.
        page->ShowWindow(i == active ? SW_SHOWNA : SW_HIDE);
        // A page created by AddTab is a sibling of the tab control and overlaps it, so it has to
        // be raised to the top.
        if (i == active && page->m_hWnd->widget)
            page->m_hWnd->widget->raise();
    }
}
