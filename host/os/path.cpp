/*
 * Joins and splits "/" paths as text alone, without looking at the file system.
 */
#include "host/os/path.h"

namespace host::os {

CString PathJoin(const CString& folder, const CString& name) {
    if (folder.IsEmpty())
        return name;
    CString joined = folder;
    if (!HasTrailingSeparator(joined))
        joined += PathSeparator;
    // Leading separators of the name are dropped, so an absolute name still lands under the
    // folder: "/a/" and "//b" give "/a/b".
    int skip = 0;
    while (skip < name.GetLength() && name.GetAt(skip) == PathSeparator)
        ++skip;
    return joined + name.Mid(skip);
}

PathParts SplitPath(const CString& path) {
    PathParts parts;
    const int slash = path.ReverseFind(PathSeparator);
    if (slash == 0)
        parts.folder = CString(PathSeparator);
    else if (slash > 0)
        parts.folder = path.Left(slash);
    // Without a separator `slash` is -1, so this takes the whole path.
    const CString file = path.Mid(slash + 1);
    const int dot = file.ReverseFind(L'.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar" and ".gz". A dot at index 0 is no
    // extension.
    if (dot > 0) {
        parts.name = file.Left(dot);
        parts.extension = file.Mid(dot);
    } else {
        parts.name = file;
    }
    return parts;
}

CString FolderOf(const CString& path) {
    return SplitPath(path).folder;
}

CString FileNameOf(const CString& path) {
    return path.Mid(path.ReverseFind(PathSeparator) + 1);
}

bool IsAbsolutePath(const CString& path) {
    return path.GetAt(0) == PathSeparator;
}

bool HasTrailingSeparator(const CString& path) {
    return !path.IsEmpty() && path.GetAt(path.GetLength() - 1) == PathSeparator;
}

} // namespace host::os
