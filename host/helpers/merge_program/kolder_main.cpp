// The fallback merge program: started without arguments, it reads the merge list "plot2.tm" from
// the user's data folder (the application-data folder + "Zenkor", as the plug-in computes it),
// joins the pages into the target and exits 0 when the target exists.

#include "host/base/cstring.h"
#include "host/helpers/merge_list.h"
#include "host/helpers/pdf_merge.h"
#include "host/os/known_folders.h"
#include "host/os/path.h"
#include "host/os/safe_file.h"

#include <cstdio>

int main() {
    // Stopped by the plug-in, the merge leaves no half-written file behind.
    host::os::RemoveTemporariesWhenStopped();
    const CString folder = host::os::PathJoin(host::os::SpecialFolder(CSIDL_APPDATA), CString(L"Zenkor"));
    const std::string list = host::os::PathJoin(folder, CString(L"plot2.tm")).ToUtf8();
    std::string target;
    std::vector<host::helpers::MergePage> pages;
    std::string error;
    if (!host::helpers::ReadMergeList(list, target, pages, error) ||
        !host::helpers::MergePdfPages(target, pages, error)) {
        std::fprintf(stderr, "Kolder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
