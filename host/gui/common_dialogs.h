#pragma once
// The common dialogs: file open and save, the colour dialog and the folder browser. Windowed mode
// shows Qt's dialogs; in console mode the script answers (ScriptAnswers: AnswerFileDialog,
// AnswerColorDialog, AnswerFolderDialog), and a dialog left unanswered is cancelled with a log
// line saying so. Each dialog's title is logged, and after it where a file or folder dialog starts
// ("起始位置：" and the folder or proposed path) when the caller gave a place.

#include "host/base/cstring_array.h"
#include "host/gui/cwnd.h"
#include "host/os/os_types.h"

#include <vector>

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCTSTR lpstrTitle;
    LPCTSTR lpstrInitialDir;
    DWORD Flags;
};

class CFileDialog {
public:
    // filter: "名称 (*.dwg)|*.dwg|全部 (*.*)|*.*||" as MFC writes it.
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                         CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    OPENFILENAME m_ofn{};

    virtual INT_PTR DoModal();
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    // The chosen paths one by one (several with OFN_ALLOWMULTISELECT).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

private:
    bool m_open;
    CString m_title, m_initialDir, m_defaultExt, m_fileName, m_filter;
    std::vector<CString> m_paths;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
};

// The folder browser as SHBrowseForFolder offers it: a title, a starting folder, and the chosen
// folder or nothing. Without a callback the browser is the platform's (Qt's) folder dialog, in
// console mode answered by "::folder". With a callback it is the host's own browser window
// (dialog 30002; the folder list 14145, the title 14146, the status text 14147, OK and Cancel),
// which the callback may change while it runs: it receives BFFM_INITIALIZED once the window
// exists and BFFM_SELCHANGED (lParam: the selected item, valid during the call) whenever the
// selection changes, and sends BFFM_SETSELECTION (lParam: a folder path), BFFM_ENABLEOK
// (lParam: TRUE or FALSE) and BFFM_SETSTATUSTEXT (lParam: the text) to the window. In console mode
// the script drives that window with "::dialog 30002" lines. A double click on a folder of the
// list opens it.
using BFFCALLBACK = int (*)(HWND window, UINT message, LPARAM lParam, LPARAM data);
struct BROWSEINFO {
    HWND hwndOwner;
    LPCTSTR pidlRoot;
    LPWSTR pszDisplayName; // receives the chosen folder's name (MAX_PATH characters)
    LPCTSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;         // passed to the callback as its data
    LPCTSTR initialFolder; // where the browser starts (host extension; nullptr: the current folder)
};
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_STATUSTEXT = 0x0004;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_VALIDATE = 0x0020;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;
inline constexpr UINT BFFM_ENABLEOK = 0x0400 + 101;
inline constexpr UINT BFFM_SETSELECTION = 0x0400 + 103;
inline constexpr UINT BFFM_SETSTATUSTEXT = 0x0400 + 104;
// The controls of the host's browser window.
inline constexpr int IDC_BROWSE_FOLDERS = 14145;
inline constexpr int IDC_BROWSE_TITLE = 14146;
inline constexpr int IDC_BROWSE_STATUS = 14147;
inline constexpr int IDD_BROWSE_FOLDER = 30002;

struct ITEMIDLIST__;
using PIDLIST_ABSOLUTE = ITEMIDLIST__*;
using LPITEMIDLIST = ITEMIDLIST__*;
// The chosen folder, or nullptr on Cancel; free it with CoTaskMemFree.
PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info);
BOOL SHGetPathFromIDList(PIDLIST_ABSOLUTE item, LPWSTR path);
void CoTaskMemFree(void* memory);
