#pragma once
// Joining and turning PDF files with qpdf, for the PDF add-in and the fallback merge program. Paths
// and titles are UTF-8. The result goes through the host's safe write (host/os/safe_file.h): a
// temporary file of a unique name beside the target, renamed over it once complete, so a failed
// run leaves no partial target and an old target intact. Messages are in the host's language.

#include <string>
#include <vector>

namespace host::helpers {

struct MergePage {
    std::string path;
    std::string title;
};

// Every page of every file, in order, into `target`, with one outline entry per file (titled by
// its title, pointing at the file's first page). Fonts and images that several files embed alike
// are kept once. Linear in the number of pages; the sources are held open a few at a time, so the
// number of files is not bound by the open-file limit. False with the reason in `error` when a file is
// missing, damaged or has no page, or the target cannot be written.
bool MergePdfPages(const std::string& target, const std::vector<MergePage>& pages, std::string& error);

// Turns every page of the file by `angle` degrees (a multiple of 90) on top of its rotation.
bool RotatePdfPages(const std::string& path, int angle, std::string& error);

} // namespace host::helpers
