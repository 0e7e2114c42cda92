/*
 * Runs the folder browser with a typed path beside its tree, and hands back a folder that exists.
 * Browse blocks while callbacks arrive: initialisation subclasses the browser and adds the edit,
 * and a tree selection writes its path into that edit. The edit's change notice then copies the
 * text into m_Chosen_Path, so tree and typing share one route. OK passes that path through
 * Confirm_Folder, and m_Accepted, set when this succeeds, decides what Browse returns. Get_Path is
 * meaningful after Browse has returned 1.
 */
#include "ui/path_dialog.h"

#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/os/environment.h"
#include "host/os/files.h"
#include "host/os/path.h"

#include <algorithm>
#include <cwchar>

namespace {

bool Is_Folder(const CString& path) {
    // INVALID_FILE_ATTRIBUTES has all bits set, so the directory test alone would take a missing
    // path for a folder.
    const DWORD attributes = GetFileAttributes(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CString Current_Folder() {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectory(MAX_PATH, buffer);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means the buffer holds no usable path. Both that and a failure (0) give an empty
    // string.
    return length > 0 && length < MAX_PATH ? CString(buffer) : CString();
}

void Report(const CString& format, const CString& path) {
    CString text;
    text.Format(format.GetString(), path);
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

// Speaks for codes 1 and 2; any other code, such as -1 for a declined question, passes without a
// message.
void Report_Failure(int result, const CString& path) {
    if (result == 1)
        Report(CString(L"The folder: %s /n/n is invalid. Please reenter."), path);
    else if (result == 2)
        Report(CString(L"The folder: %s /n/n can not be created. Please double check."), path);
}

} // namespace

BEGIN_MESSAGE_MAP(CPathDialogSub, CWnd)
ON_COMMAND(IDOK, &CPathDialogSub::OnOK)
ON_EN_CHANGE(CPathDialog::Edit_Id, &CPathDialogSub::OnChangeEditPath)
END_MESSAGE_MAP()

void CPathDialogSub::OnOK() {
    CString typed;
    m_Dialog->m_Edit.GetWindowText(typed);
    // Takes the text afresh from the edit, so the check and the later Get_Path see the same
    // string, cut to the buffer's size.
    m_Dialog->Set_Chosen_Path(typed);
    // Any non-zero result leaves the browser open, because returning here skips the DefWindowProc
    // call that would close it. The user can correct the path at once.
    if (CPathDialog::Confirm_Folder(m_Dialog->Get_Path()) != 0) {
        m_Dialog->m_Edit.SetFocus();
        return;
    }
    m_Dialog->m_Accepted = 1;
    // The browser's own OK ends it.
    DefWindowProc(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CPathDialogSub::OnChangeEditPath() {
    CString typed;
    m_Dialog->m_Edit.GetWindowText(typed);
    m_Dialog->Set_Chosen_Path(typed);
    // Only emptiness is judged while typing; the full check waits for OK, since a half-typed path
    // is often invalid.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(m_Dialog->m_Chosen_Path[0] != L'\0' ? TRUE : FALSE);
}

// The two flags keep a null argument apart from an empty string, which the CString members alone
// can't do: a null caption leaves the browser's own title, and a null start folder means the
// current one.
CPathDialog::CPathDialog(LPCTSTR caption, LPCTSTR prompt, LPCTSTR initial_folder, CWnd* parent)
    : m_Caption(caption ? CString(caption) : CString()), m_Prompt(prompt ? CString(prompt) : CString()),
      m_Initial_Folder(initial_folder ? CString(initial_folder) : CString()),
      m_Has_Caption(caption != nullptr), m_Has_Initial_Folder(initial_folder != nullptr) {
    m_Owner = parent != nullptr ? parent : CWnd::FromHandle(adsw_acadMainWnd());
    m_Sub.m_Dialog = this;
    m_Browse.hwndOwner = m_Owner != nullptr ? m_Owner->GetSafeHwnd() : nullptr;
    m_Browse.pidlRoot = nullptr;
    // m_Browse holds pointers into this object (the name buffer, the prompt's text and the object
    // itself), so the object must not move and m_Prompt must not change before Browse has run.
    m_Browse.pszDisplayName = m_Display_Name;
    m_Browse.lpszTitle = m_Prompt.GetString();
    m_Browse.ulFlags = BIF_STATUSTEXT | BIF_RETURNONLYFSDIRS;
    m_Browse.lpfn = &CPathDialog::Browse_Callback;
    m_Browse.lParam = reinterpret_cast<LPARAM>(this);
}

int CPathDialog::Browse() {
    m_Accepted = 0;
    PIDLIST_ABSOLUTE item = SHBrowseForFolder(&m_Browse);
    // The returned item is freed unread: it names the tree's selection, while the user may have
    // typed another path. The answer comes from m_Accepted and m_Chosen_Path.
    if (item != nullptr)
        CoTaskMemFree(item);
    if (m_Sub.GetSafeHwnd() != nullptr)
        m_Sub.UnsubclassWindow();
    m_Browser = nullptr;
    return m_Accepted != 0 ? 1 : -1;
}

CString CPathDialog::Get_Path() const {
    return CString(m_Chosen_Path);
}

void CPathDialog::Set_Chosen_Path(const CString& path) {
    const std::wstring text(path.GetString());
    // Keeps at most MAX_PATH - 1 characters, leaving room for the terminator; a longer path is cut
    // without notice.
    const std::size_t n = std::min<std::size_t>(text.size(), MAX_PATH - 1);
    std::wmemcpy(m_Chosen_Path, text.c_str(), n);
    m_Chosen_Path[n] = L'\0';
}

int CPathDialog::Browse_Callback(HWND window, UINT message, LPARAM lParam, LPARAM data) {
    auto* dialog = reinterpret_cast<CPathDialog*>(data);
    if (message == BFFM_INITIALIZED)
        dialog->On_Initialized(window);
    else if (message == BFFM_SELCHANGED)
        dialog->On_Selection_Changed(reinterpret_cast<PIDLIST_ABSOLUTE>(lParam));
    return 0;
}

void CPathDialog::On_Initialized(HWND window) {
    m_Browser = window;
    CWnd* browser = CWnd::FromHandle(window);
    if (m_Has_Caption)
        browser->SetWindowText(m_Caption);
    // Subclassing comes before the edit exists, so that the edit's very first change notice
    // already reaches OnChangeEditPath.
    m_Sub.SubclassWindow(window);
    if (CWnd* status = browser->GetDlgItem(IDC_BROWSE_STATUS))
        status->ShowWindow(SW_HIDE);
    if (CWnd* tree = browser->GetDlgItem(IDC_BROWSE_FOLDERS)) {
        RECT rect{};
        tree->GetWindowRect(&rect);
        browser->ScreenToClient(&rect);
        // The edit sits in the strip above the tree: with the tree's top at 100 it spans 73 to 96,
        // which makes it 23 high with a gap of 4.
        const RECT edit_rect{rect.left, rect.top - 27, rect.right, rect.top - 4};
        m_Edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                        edit_rect, browser, Edit_Id);
        m_Edit.SetFont(browser->GetFont());
    }
    const CString start = m_Has_Initial_Folder ? m_Initial_Folder : Current_Folder();
    // Sent last, so that the selection change it causes finds the edit ready to take the path.
    browser->SendMessage(BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(start.GetString()));
}

void CPathDialog::On_Selection_Changed(PIDLIST_ABSOLUTE item) {
    wchar_t buffer[MAX_PATH] = {};
    CString path;
    // Only folders of the file system's tree can hold the output.
    if (SHGetPathFromIDList(item, buffer) != FALSE && host::os::IsAbsolutePath(CString(buffer)))
        path = CString(buffer);
    CWnd* browser = CWnd::FromHandle(m_Browser);
    browser->SendMessage(BFFM_ENABLEOK, 0, path.IsEmpty() ? FALSE : TRUE);
    browser->SendMessage(BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path.GetString()));
    if (m_Edit.GetSafeHwnd() != nullptr)
        m_Edit.SetWindowText(path);
}

int CPathDialog::Confirm_Folder(const CString& path) {
    // This first pass only checks the names and touches no disk, so an invalid path is refused
    // before the user is asked about creating it.
    int result = Make_Path(path, true);
    if (result != 0) {
        Report_Failure(result, path);
        return result;
    }
    if (Is_Folder(path))
        return 0;
    CString question;
    question.Format(L"The folder: %s /n/n does not exist. Do you want the folder to be created?", path);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return -1;
    // Returns 0 only when each level is really there; levels made before a failure stay on disk.
    result = Make_Path(path, false);
    if (result != 0)
        Report_Failure(result, path);
    return result;
}

int CPathDialog::Make_Path(const CString& path, bool only_check) {
    // Paths here are complete when they start at the root of the one folder tree.
    if (path.IsEmpty() || path.GetAt(0) != host::os::PathSeparator)
        return 1;
    // The bare root has no names to check and can't be created, so it either exists or gives 2.
    if (path.GetLength() == 1)
        return only_check || Is_Folder(path) ? 0 : 2;
    // Walks the path one level at a time. With / as separator, "/a/b" first yields the name "a"
    // and folder "/a", then the name "b" and the whole path. A doubled or trailing separator
    // yields an empty name and so gives 1.
    int start = 1;
    for (;;) {
        const int end = path.Find(host::os::PathSeparator, start);
        const CString name = end < 0 ? path.Mid(start) : path.Mid(start, end - start);
        if (!Is_Valid_Folder_Name(name))
            return 1;
        if (!only_check) {
            const CString folder = end < 0 ? path : path.Left(end);
            // The call's result is ignored because it also fails for a level that already exists;
            // the folder test after it decides.
            CreateDirectory(folder.GetString());
            if (!Is_Folder(folder))
                return 2;
        }
        if (end < 0)
            return 0;
        start = end + 1;
    }
}

// A dot at either edge is refused, which rules out "." and ".." but also names such as ".cache".
// The empty test must come first, as the edge characters are read by index.
bool CPathDialog::Is_Valid_Folder_Name(const CString& name) {
    if (name.IsEmpty())
        return false;
    for (const wchar_t edge : {name.GetAt(0), name.GetAt(name.GetLength() - 1)})
        if (edge == L'\t' || edge == L' ' || edge == L'.')
            return false;
    return name.FindOneOf(L"\"*/:<>?\\|") < 0;
}

bool Pick_Folder(const CString& prompt, const CString& start, CString& folder, CWnd* parent) {
    // An empty start is passed as null, so the browser opens at the current folder. On a cancel
    // `folder` keeps its old value.
    CPathDialog picker(L"Zenkor批打印软件", prompt.GetString(), start.IsEmpty() ? nullptr : start.GetString(),
                       parent);
    if (picker.Browse() != 1)
        return false;
    folder = picker.Get_Path();
    // The length test keeps the root from being cut to an empty string.
    if (folder.GetLength() > 1 && host::os::HasTrailingSeparator(folder))
        folder = folder.Left(folder.GetLength() - 1);
    return true;
}
