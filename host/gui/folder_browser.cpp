// The host's folder browser window: a list that shows the path of the open folder from the root
// down, each level indented, and the folders inside it one level deeper. Selecting a line selects
// that folder; a double click opens it.

#include "host/gui/folder_browser.h"

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/resource_script.h"
#include "host/os/environment.h"
#include "host/os/files.h"
#include "host/os/find.h"
#include "host/os/path.h"

#include <vector>

namespace host::gui::detail {
namespace {

// The list box has no LBS_SORT style. Its lines must stay in the order they are added, because a
// row number is used as an index into m_paths.
constexpr const char* kTemplate = R"(
30002 DIALOGEX 0, 0, 227, 222
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "浏览文件夹"
FONT 9, "宋体"
BEGIN
    LTEXT           "",14146,7,6,213,18
    LTEXT           "",14147,7,30,213,10,SS_NOPREFIX
    LISTBOX         14145,7,48,213,146,LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
    DEFPUSHBUTTON   "确定",IDOK,115,201,50,14
    PUSHBUTTON      "取消",IDCANCEL,170,201,50,14
END
)";

// Parsed once, on the first call. The static script owns the template, so the reference stays
// valid for later dialogs.
const DialogTemplate& Template() {
    static const ResourceScript script = ParseResourceScript(kTemplate, "folder_browser.rc").script;
    return script.dialogs.front();
}

// A path that does not exist has no attributes and counts as no folder.
bool Is_Folder(const CString& path) {
    const DWORD attributes = GetFileAttributes(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folders from the root down to `folder`, the root "/" first.
std::vector<CString> Ancestors(const CString& folder) {
    std::vector<CString> chain;
    // Each parent is put in front: "/a/b" yields "/", "/a", "/a/b". The loop also ends when a path
    // is its own parent, which would otherwise repeat for ever.
    for (CString path = folder;; path = host::os::FolderOf(path)) {
        chain.insert(chain.begin(), path);
        if (path == CString("/") || path.IsEmpty() || host::os::FolderOf(path) == path)
            break;
    }
    return chain;
}

// Open fills the list and m_paths together and sets m_selected; the handlers turn a row into a
// folder through m_paths and then report it to the caller's callback.
class FolderBrowser : public CDialog {
public:
    explicit FolderBrowser(BROWSEINFO& info) : m_info(info) {}

    CString Chosen() const { return m_selected; }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_info.lpszTitle)
            SetDlgItemText(IDC_BROWSE_TITLE, m_info.lpszTitle);
        CString start = m_info.initialFolder ? CString(m_info.initialFolder) : CString();
        if (start.IsEmpty() || !Is_Folder(start)) {
            wchar_t buffer[MAX_PATH] = {};
            const DWORD length = GetCurrentDirectory(MAX_PATH, buffer);
            // A length of MAX_PATH or more means that the buffer was too small and holds no usable
            // path, so the root is used.
            start = length > 0 && length < MAX_PATH ? CString(buffer) : CString("/");
        }
        Open(start);
        // The callback may set a selection of its own while it handles BFFM_INITIALIZED, and that
        // is reported at once. The count shows whether it did, so the starting folder is reported
        // only when nothing else has been.
        m_changes = 0;
        if (m_info.lpfn)
            m_info.lpfn(m_hWnd, BFFM_INITIALIZED, 0, m_info.lParam);
        if (m_changes == 0)
            Notify_Selection();
        return TRUE;
    }

    // Without a selected folder the dialog stays open.
    void OnOK() override {
        if (m_selected.IsEmpty())
            return;
        EndDialog(IDOK);
    }

    void OnSelectionChange() {
        const int row = List()->GetCurSel();
        // The row is negative when no line is selected.
        if (row < 0 || row >= static_cast<int>(m_paths.size()))
            return;
        m_selected = m_paths[static_cast<std::size_t>(row)];
        Notify_Selection();
    }

    void OnDoubleClick() {
        const int row = List()->GetCurSel();
        if (row < 0 || row >= static_cast<int>(m_paths.size()))
            return;
        Open(m_paths[static_cast<std::size_t>(row)]);
        Notify_Selection();
    }

    // lParam is read as path text whatever wParam says. A null or a path that is no folder answers
    // FALSE and leaves the selection alone.
    LRESULT OnSetSelection(WPARAM, LPARAM lParam) {
        const auto* path = reinterpret_cast<LPCTSTR>(lParam);
        if (path == nullptr || !Is_Folder(CString(path)))
            return FALSE;
        Open(CString(path));
        Notify_Selection();
        return TRUE;
    }

    LRESULT OnEnableOk(WPARAM, LPARAM lParam) {
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(lParam != 0 ? TRUE : FALSE);
        return 0;
    }

    LRESULT OnSetStatusText(WPARAM, LPARAM lParam) {
        SetDlgItemText(IDC_BROWSE_STATUS, reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    }

    DECLARE_MESSAGE_MAP()

private:
    CListBox* List() { return static_cast<CListBox*>(GetDlgItem(IDC_BROWSE_FOLDERS)); }

    // Lists the path down to `folder` and the folders inside it, and selects `folder`.
    void Open(const CString& folder) {
        // The copy is needed: OnDoubleClick passes an element of m_paths, which is cleared below,
        // so folder must not be used after that.
        CString path = folder;
        // "/a/b/" becomes "/a/b", while the length test keeps the root "/" whole.
        while (path.GetLength() > 1 && host::os::HasTrailingSeparator(path))
            path = path.Left(path.GetLength() - 1);
        m_paths.clear();
        CListBox* list = List();
        list->ResetContent();
        const std::vector<CString> chain = Ancestors(path);
        int depth = 0;
        for (const CString& level : chain) {
            Add_Line(level, depth++);
        }
        // Taken before the inner folders are added, when the last line is still the open folder.
        // depth is by now one more than that folder's own level.
        const int selected = static_cast<int>(m_paths.size()) - 1;
        WIN32_FIND_DATA data{};
        HANDLE search = FindFirstFile(host::os::PathJoin(path, CString("*")).GetString(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            // FindFirstFile has already delivered an entry, so the test comes after the body.
            do {
                const CString name(data.cFileName);
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != CString(".") &&
                    name != CString(".."))
                    Add_Line(host::os::PathJoin(path, name), depth);
            } while (FindNextFile(search, &data));
            FindClose(search);
        }
        list->SetCurSel(selected);
        m_selected = path;
    }

    void Add_Line(const CString& path, int depth) {
        CString name = host::os::FileNameOf(path);
        // A path without a file name, such as the root, is shown whole.
        if (name.IsEmpty())
            name = path;
        CString line;
        for (int i = 0; i < depth; ++i)
            line += CString("    ");
        List()->AddString((line + name).GetString());
        // One entry for each line added, which keeps rows and paths in step.
        m_paths.push_back(path);
    }

    void Notify_Selection() {
        // Counted even without a callback, as OnInitDialog relies on the number.
        ++m_changes;
        if (!m_info.lpfn)
            return;
        // The item lives only for this call, so a callback that wants the path later must copy it.
        ITEMIDLIST__ item{m_selected};
        m_info.lpfn(m_hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item), m_info.lParam);
    }

    BROWSEINFO& m_info;
    std::vector<CString> m_paths; // the folder of each line
    CString m_selected;
    int m_changes = 0;
};

BEGIN_MESSAGE_MAP(FolderBrowser, CDialog)
ON_LBN_SELCHANGE(IDC_BROWSE_FOLDERS, &FolderBrowser::OnSelectionChange)
ON_LBN_DBLCLK(IDC_BROWSE_FOLDERS, &FolderBrowser::OnDoubleClick)
ON_MESSAGE(BFFM_SETSELECTION, &FolderBrowser::OnSetSelection)
ON_MESSAGE(BFFM_ENABLEOK, &FolderBrowser::OnEnableOk)
ON_MESSAGE(BFFM_SETSTATUSTEXT, &FolderBrowser::OnSetStatusText)
END_MESSAGE_MAP()

} // namespace

// Answers null when the dialog cannot be set up, is cancelled or ends without a folder. Otherwise
// the result is allocated here and belongs to the caller.
PIDLIST_ABSOLUTE RunFolderBrowser(BROWSEINFO& info) {
    FolderBrowser browser(info);
    if (!browser.InitModalIndirect(&Template(), CWnd::FromHandle(info.hwndOwner)))
        return nullptr;
    if (browser.DoModal() != IDOK || browser.Chosen().IsEmpty())
        return nullptr;
    if (info.pszDisplayName) {
        const std::wstring name(host::os::FileNameOf(browser.Chosen()).GetString());
        // pszDisplayName must have room for MAX_PATH characters; a longer name is cut to leave
        // space for the terminator.
        const std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
        std::wmemcpy(info.pszDisplayName, name.c_str(), n);
        info.pszDisplayName[n] = L'\0';
    }
    return new ITEMIDLIST__{browser.Chosen()};
}

} // namespace host::gui::detail
