/*
 * Turns the file-choosing calls of the command-line API into runs of CFileDialog and hands back
 * the chosen paths. Both aced functions go through Run_File_Dialog, which splits the proposed
 * path, builds the filter and returns a list that is empty on Cancel; they then copy the paths
 * into result buffers. CAcUiNavDialog builds its own filter from the caller's filter array and
 * stores the choices in the caller's data array.
 */
#include "host/gui/file_nav_dialogs.h"

#include "host/gui/common_dialogs.h"

namespace {

constexpr wchar_t Separator = L'/';

// "dwg;dxf" -> "*.dwg;*.dxf"; empty -> "*.*".
CString Patterns_Of(const CString& extensions) {
    CString patterns;
    int start = 0;
    // The last item has no ";" behind it: end is then the text length, and start moves past it to
    // finish the loop. Blank items add nothing.
    while (start <= extensions.GetLength()) {
        int end = extensions.Find(L';', start);
        if (end < 0)
            end = extensions.GetLength();
        CString item = extensions.Mid(start, end - start);
        item.Trim();
        // Accepts ".dwg" as well as "dwg".
        item.TrimLeft(L'.');
        if (!item.IsEmpty()) {
            if (!patterns.IsEmpty())
                patterns += L";";
            patterns += CString(L"*.") + item;
        }
        start = end + 1;
    }
    return patterns.IsEmpty() ? CString(L"*.*") : patterns;
}

// Drops the leading "*." of the first pattern: "dwg;dxf" gives "dwg". When every file is offered
// there is no extension to add, so the result is empty.
CString First_Extension(const CString& extensions) {
    const CString patterns = Patterns_Of(extensions);
    if (patterns == CString(L"*.*"))
        return CString();
    const int end = patterns.Find(L';');
    return (end < 0 ? patterns : patterns.Left(end)).Mid(2);
}

// Shows the file dialog at the default path; the chosen paths, empty on Cancel.
std::vector<CString> Run_File_Dialog(const ACHAR* title, const ACHAR* defaultPath, const ACHAR* extensions,
                                     bool save, bool multiple, CWnd* parent) {
    const CString defaults = defaultPath != nullptr ? CString(defaultPath) : CString();
    const CString exts = extensions != nullptr ? CString(extensions) : CString();
    // "/work/a.dwg" splits into the folder "/work/" and the name "a.dwg". A path ending in the
    // separator leaves the name empty, and one without a separator leaves the folder empty.
    const int slash = defaults.ReverseFind(Separator);
    const CString folder = slash >= 0 ? defaults.Left(slash + 1) : CString();
    const CString name = slash >= 0 ? defaults.Mid(slash + 1) : defaults;
    const CString patterns = Patterns_Of(exts);
    // A filter is a description and its patterns, each closed by "|", with one more "|" at the
    // end; the patterns serve as their own description.
    const CString filter = patterns + L"|" + patterns + L"||";
    const CString extension = save ? First_Extension(exts) : CString();
    DWORD flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    if (multiple)
        flags |= OFN_ALLOWMULTISELECT;
    CFileDialog dialog(save ? FALSE : TRUE, extension.IsEmpty() ? nullptr : extension.GetString(),
                       name.IsEmpty() ? nullptr : name.GetString(), flags, filter.GetString(), parent);
    // m_ofn keeps bare pointers, so caption and folder are locals that live until DoModal has
    // returned.
    const CString caption = title != nullptr ? CString(title) : CString();
    if (!caption.IsEmpty())
        dialog.m_ofn.lpstrTitle = caption.GetString();
    if (!folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder.GetString();
    std::vector<CString> paths;
    if (dialog.DoModal() != IDOK)
        return paths;
    // GetNextPathName moves position on and makes it null after the last path.
    for (POSITION position = dialog.GetStartPosition(); position != nullptr;)
        paths.push_back(dialog.GetNextPathName(position));
    return paths;
}

} // namespace

int acedGetFileD(const ACHAR* title, const ACHAR* defaultPath, const ACHAR* extensions, int flags,
                 resbuf* result) {
    if (result == nullptr)
        return RTERROR;
    const std::vector<CString> paths =
        Run_File_Dialog(title, defaultPath, extensions, (flags & GETFILE_SAVE) != 0, false, nullptr);
    if (paths.empty())
        return RTCAN;
    // The old text is released before it is overwritten, so restype must be set properly on entry.
    // On Cancel the buffer is left as it was.
    if (result->restype == RTSTR)
        acutDelString(result->resval.rstring);
    result->restype = RTSTR;
    result->resval.rstring = acutNewString(paths.front().GetString());
    return RTNORM;
}

int acedGetFileNavDialog(const ACHAR* title, const ACHAR* defaultPath, const ACHAR* extensions, const ACHAR*,
                         int flags, resbuf** result) {
    if (result == nullptr)
        return RTERROR;
    *result = nullptr;
    const std::vector<CString> paths =
        Run_File_Dialog(title, defaultPath, extensions, (flags & GETFILE_SAVE) != 0,
                        (flags & GETFILE_MULTIPLE) != 0, nullptr);
    if (paths.empty())
        return RTCAN;
    // tail is the link to fill next, first the caller's pointer and then each item's rbnext, so
    // the chain keeps the order of the choices.
    resbuf** tail = result;
    for (const CString& path : paths) {
        *tail = acutNewRb(RTSTR);
        (*tail)->resval.rstring = acutNewString(path.GetString());
        tail = &(*tail)->rbnext;
    }
    return RTNORM;
}

CNavData::CNavData(const CString& path) : m_path(path) {
    const int slash = path.ReverseFind(Separator);
    m_text = slash >= 0 ? path.Mid(slash + 1) : path;
}

INT_PTR CNavDataArray::Add(const CNavData& item) {
    m_items.push_back(item);
    return GetCount() - 1;
}

// An index out of range is ignored, whereas GetAt throws for one.
void CNavDataArray::RemoveAt(INT_PTR index) {
    if (index >= 0 && index < GetCount())
        m_items.erase(m_items.begin() + index);
}

INT_PTR CNavFilterArray::Add(const CString& description, const CString& patterns) {
    m_filters.push_back({description, patterns});
    return GetCount() - 1;
}

// Both arrays are held by reference and must outlive the dialog.
CAcUiNavDialog::CAcUiNavDialog(CNavDataArray& dataArray, CNavFilterArray& filterArray, UINT, CWnd* parent)
    : m_data(dataArray), m_filters(filterArray), m_parent(parent) {}

INT_PTR CAcUiNavDialog::DoModal() {
    // Emptied before the dialog is shown, so Cancel leaves no choices from an earlier run.
    m_data.RemoveAll();
    CString filter;
    for (INT_PTR i = 0; i < m_filters.GetCount(); ++i) {
        const CNavFilterArray::Filter& item = m_filters.GetAt(i);
        // A filter without a description shows its patterns instead: "*.dwg" alone becomes
        // "*.dwg|*.dwg|".
        filter +=
            (item.description.IsEmpty() ? item.patterns : item.description) + L"|" + item.patterns + L"|";
    }
    // Each filter already ends in "|", so one more closes the list; with no filters every file is
    // offered.
    filter += filter.IsEmpty() ? CString(L"*.*|*.*||") : CString(L"|");
    DWORD flags = OFN_FILEMUSTEXIST;
    if (m_multiSelect)
        flags |= OFN_ALLOWMULTISELECT;
    CFileDialog dialog(TRUE, nullptr, nullptr, flags, filter.GetString(), m_parent);
    if (!m_caption.IsEmpty())
        dialog.m_ofn.lpstrTitle = m_caption.GetString();
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    for (POSITION position = dialog.GetStartPosition(); position != nullptr;)
        m_data.Add(CNavData(dialog.GetNextPathName(position)));
    return IDOK;
}
