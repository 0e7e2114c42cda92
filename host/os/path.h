#pragma once
// Native paths: "/" separates folders, and an absolute path starts with "/" (the rule that a path
// with a drive letter is complete becomes this one). Paths are joined and split here, never with
// a literal separator in the caller.

#include "host/base/cstring.h"

namespace host::os {

inline constexpr wchar_t PathSeparator = L'/';

// The folder and the name joined by exactly one separator; an empty folder gives the name alone.
CString PathJoin(const CString& folder, const CString& name);

// A path cut into its folder (no trailing separator; "/" for the root; empty when the path has
// no separator), its name without extension, and its extension with the dot (".dxf"; empty when
// there is none). A leading dot belongs to the name: ".profile" has no extension.
struct PathParts {
    CString folder;
    CString name;
    CString extension;
};
PathParts SplitPath(const CString& path);

// The folder part of SplitPath.
CString FolderOf(const CString& path);
// The name with its extension: everything after the last separator.
CString FileNameOf(const CString& path);

bool IsAbsolutePath(const CString& path);
// True when the path ends with a separator (the root "/" counts).
bool HasTrailingSeparator(const CString& path);

} // namespace host::os
