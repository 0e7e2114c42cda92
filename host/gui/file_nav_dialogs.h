#pragma once
// The host's file dialogs as the command-line API offers them: acedGetFileD and
// acedGetFileNavDialog return the chosen file in a result buffer, CAcUiNavDialog fills a list of
// chosen files. All of them show CFileDialog, so in console mode the script answers them with
// `::file` (one path; `::file` alone is Cancel). The dialog is shown whatever FILEDIA says.

#include "host/base/cstring.h"
#include "host/db/resbuf.h"
#include "host/gui/cwnd.h"

#include <vector>

// Flags of acedGetFileD and acedGetFileNavDialog.
inline constexpr int GETFILE_SAVE = 1;        // a save dialog (else an open dialog)
inline constexpr int GETFILE_MULTIPLE = 4096; // several files may be chosen (navigation dialog)

// `defaultPath` names the file the dialog proposes, or only its folder when it ends with a
// separator. `extensions` lists the offered extensions without dots, separated by ";" ("dwg;dxf");
// empty offers every file. A save dialog adds the first extension to a name that has none.
// RTNORM with an RTSTR item in `result` (the caller frees its text with acutRelRb when `result`
// came from acutNewRb), RTCAN on Cancel, RTERROR for a missing result buffer.
int acedGetFileD(const ACHAR* title, const ACHAR* defaultPath, const ACHAR* extensions, int flags,
                 resbuf* result);
// The same as a chain of RTSTR items, one per chosen file; the caller frees it with acutRelRb.
int acedGetFileNavDialog(const ACHAR* title, const ACHAR* defaultPath, const ACHAR* extensions,
                         const ACHAR* dialogName, int flags, resbuf** result);

// One entry chosen in the navigation dialog: its display text (the file name) and its full path.
class CNavData {
public:
    CNavData() = default;
    explicit CNavData(const CString& path);
    CString GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }
    // The entry's full path (a host addition: the platform gives an item id list here).
    CString GetPath() const { return m_path; }

private:
    CString m_text;
    CString m_path;
};

class CNavDataArray {
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    CNavData* GetAt(INT_PTR index) { return &m_items.at(static_cast<std::size_t>(index)); }
    INT_PTR Add(const CNavData& item);
    void RemoveAt(INT_PTR index);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CNavData> m_items;
};

// The file-type filters of the navigation dialog: each a description and its patterns ("*.dwg").
class CNavFilterArray {
public:
    struct Filter {
        CString description;
        CString patterns;
    };
    INT_PTR Add(const CString& description, const CString& patterns);
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_filters.size()); }
    const Filter& GetAt(INT_PTR index) const { return m_filters.at(static_cast<std::size_t>(index)); }
    void RemoveAll() { m_filters.clear(); }

private:
    std::vector<Filter> m_filters;
};

class CAcUiNavDialog {
public:
    CAcUiNavDialog(CNavDataArray& dataArray, CNavFilterArray& filterArray, UINT idd = 0,
                   CWnd* parent = nullptr);
    virtual ~CAcUiNavDialog() = default;
    void SetMultiSelectAllowed(BOOL allowed) { m_multiSelect = allowed != FALSE; }
    void SetDialogCaption(LPCTSTR caption) { m_caption = caption != nullptr ? CString(caption) : CString(); }
    // IDOK with the chosen files in the data array (emptied first), IDCANCEL otherwise.
    virtual INT_PTR DoModal();

private:
    CNavDataArray& m_data;
    CNavFilterArray& m_filters;
    CWnd* m_parent;
    CString m_caption;
    bool m_multiSelect = false;
};
