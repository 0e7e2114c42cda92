#pragma once
// CAcUiDialog: the host's dialog base. Over CDialog it lets a modal dialog step aside for a
// prompt in the drawing: BeginEditorCommand hides the dialog (and its modal parents), the caller
// then runs prompts and jigs synchronously, CompleteEditorCommand shows them again with their
// state untouched. The keep-focus query (WM_ACAD_KEEPFOCUS) is answered by the dialog's own
// message map; without a handler it answers FALSE.

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"

#include <vector>

class CAcUiDialog : public CDialog {
    DECLARE_DYNAMIC(CAcUiDialog)
public:
    CAcUiDialog() = default;
    explicit CAcUiDialog(UINT templateId, CWnd* parent = nullptr,
                         [[maybe_unused]] void* resourceInstance = nullptr)
        : CDialog(templateId, parent) {}

    void BeginEditorCommand();
    // Shows the dialogs hidden by BeginEditorCommand again; with restore FALSE they stay hidden.
    void CompleteEditorCommand(BOOL restoreDialogs = TRUE);
    // Ends the modal run with IDCANCEL after BeginEditorCommand.
    void CancelEditorCommand();
    BOOL EditorCommandActive() const { return m_hidden.empty() ? FALSE : TRUE; }

private:
    std::vector<CWnd*> m_hidden; // the dialogs BeginEditorCommand hid, innermost first
};

class CAcUiTabChildDialog;
class CAdUiTab;

// A dialog hosting tab pages (child dialogs) in one of its tab controls. When the user selects a
// tab, the tab control shows that page before the dialog's own TCN_SELCHANGE handler runs; the
// handler may go back with SetActiveTab.
class CAcUiTabMainDialog : public CAcUiDialog {
    DECLARE_DYNAMIC(CAcUiTabMainDialog)
public:
    using CAcUiDialog::CAcUiDialog;
    void SetAcadTabPointer(CAdUiTab* tab) { m_tab = tab; }
    CAdUiTab* GetTab() const { return m_tab; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CAdUiTab* m_tab = nullptr;
};

// The tab control of a CAcUiTabMainDialog: each tab shows one page, a child dialog made from its
// own template when the tab is added (so every page exists from OnInitDialog on) and placed
// under the tabs.
class CAdUiTab : public CTabCtrl {
public:
    // Adds tab `index` with its caption and page; FALSE when the page cannot be made.
    BOOL AddTab(int index, LPCTSTR caption, UINT pageTemplateId, CAcUiTabChildDialog* page);
    // Makes tab `index` current and shows its page (no notification).
    BOOL SetActiveTab(int index);
    int GetActiveTab() const { return GetCurSel(); }
    CAcUiTabChildDialog* GetDialog(int index) const;
    int GetTabCount() const { return static_cast<int>(m_pages.size()); }
    // Shows the current tab's page and hides the others.
    void ShowActivePage();

private:
    std::vector<CAcUiTabChildDialog*> m_pages;
};

// A page of a CAcUiTabMainDialog.
class CAcUiTabChildDialog : public CAcUiDialog {
    DECLARE_DYNAMIC(CAcUiTabChildDialog)
public:
    using CAcUiDialog::CAcUiDialog;
};
