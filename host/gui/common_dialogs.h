#pragma once
// The common dialogs: file open and save, the colour dialog and the folder browser. Windowed mode
// shows Qt's dialogs; in console mode the script answers (ScriptAnswers: AnswerFileDialog,
// AnswerColorDialog, AnswerFolderDialog), and a dialog left unanswered is cancelled with a log
// line saying so. Each dialog's title is logged, and after it where a file or folder dialog starts
// ("起始位置：" and the folder or proposed path) when the caller gave a place.

#include "host/base/cstring_array.h"
#include "host/gui/cwnd.h"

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

// The folder browser as SHBrowseForFolder offers it, reduced to what callers use: a title, a
// starting folder, and the chosen folder or nothing.
struct BROWSEINFO {
    HWND hwndOwner;
    LPCTSTR pidlRoot;
    LPWSTR pszDisplayName; // receives the chosen folder's name (MAX_PATH characters)
    LPCTSTR lpszTitle;
    UINT ulFlags;
    LPCTSTR initialFolder; // where the browser starts (host extension; nullptr: the current folder)
};
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_VALIDATE = 0x0020;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr int MAX_PATH = 260;

struct ITEMIDLIST__;
using PIDLIST_ABSOLUTE = ITEMIDLIST__*;
using LPITEMIDLIST = ITEMIDLIST__*;
// The chosen folder, or nullptr on Cancel; free it with CoTaskMemFree.
PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info);
BOOL SHGetPathFromIDList(PIDLIST_ABSOLUTE item, LPWSTR path);
void CoTaskMemFree(void* memory);
