#pragma once
// A folder of one run's own in the temporary folder (or in a folder the run names), that only this
// user may use: made afresh when the holder is built, and removed with the files in it when the
// holder goes, on every way out. Two runs at once never share it. The load holds it while it lives,
// so that a later load removes it when this one was killed before it could
// (File_Helper::Remove_Left_Run_Folders).

#include "host/base/cstring.h"

class Private_Folder {
public:
    // The folder is named `prefix` and ten random characters (six and four that check them); Path is
    // empty when it cannot be made.
    explicit Private_Folder(const CString& prefix);
    // The same in `parent` (made first when missing, one level) instead of the temporary folder.
    Private_Folder(const CString& parent, const CString& prefix);
    ~Private_Folder();
    Private_Folder(const Private_Folder&) = delete;
    Private_Folder& operator=(const Private_Folder&) = delete;

    const CString Path;
};
