#pragma once
// CDialog: a dialog built from a DIALOGEX resource, modal (DoModal) or modeless (Create).
//
// Modal: DoModal builds the window, runs OnInitDialog, shows it and runs a nested event loop until
// EndDialog; the window is destroyed before DoModal returns, the object's members stay readable.
// Modeless: Create builds the window (shown when the template says WS_VISIBLE) and runs
// OnInitDialog; EndDialog, OnOK and OnCancel only hide it; DestroyWindow ends it.
// Enter sends BN_CLICKED of the default push button (IDOK when there is none), Escape and the
// close box send IDCANCEL, whose default handler is OnCancel.

#include "host/gui/cwnd.h"

#include <vector>

class CDataExchange;
namespace host::gui {
struct DialogTemplate;
}

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Makes DoModal build the dialog from a template the caller holds (the host's own dialogs,
    // which are not in the module's resources); the template must outlive the dialog's window.
    BOOL InitModalIndirect(const host::gui::DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    BOOL DestroyWindow() override;

    // Exchanges every DDX of DoDataExchange: TRUE reads the controls into the members (with
    // validation), FALSE writes the members into the controls. A failed read has already shown
    // its message and put the focus on the control; it returns FALSE.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    UINT GetTemplateId() const { return m_templateId; }
    BOOL IsModal() const { return m_modal ? TRUE : FALSE; }
    // Default push button (DM_GETDEFID/DM_SETDEFID).
    int GetDefID() const;
    void SetDefID(UINT id);
    void NextDlgCtrl();
    void GotoDlgCtrl(CWnd* control);

    // The dialog on top of the modal stack, or nullptr.
    static CDialog* TopModal();

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL CreateFromTemplate(CWnd* parent);

    UINT m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()

private:
    bool m_modal = false;
    const host::gui::DialogTemplate* m_indirect = nullptr; // set by InitModalIndirect
    void* m_loop = nullptr;                                // the nested event loop of DoModal
};

// Modeless dialogs alive now, oldest first (for scripted operation).
const std::vector<CDialog*>& AfxLiveDialogs();
