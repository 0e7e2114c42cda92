#pragma once
// Joining and turning PDF files with qpdf, for the PDF add-in and the fallback merge program. Paths
// and titles are UTF-8. The result is written to a temporary file beside the target and renamed
// over it, so a failed run leaves no partial target and an old target intact until the new one is
// complete.

#include <string>
#include <vector>

namespace host::helpers {

struct MergePage {
    std::string path;
    std::string title;
};

// Every page of every file, in order, into `target`, with one outline entry per file (titled by
// its title, pointing at the file's first page). False with the reason in `error` when a file is
// missing, damaged or has no page, or the target cannot be written.
bool MergePdfPages(const std::string& target, const std::vector<MergePage>& pages, std::string& error);

// Turns every page of the file by `angle` degrees (a multiple of 90) on top of its rotation.
bool RotatePdfPages(const std::string& path, int angle, std::string& error);

} // namespace host::helpers
