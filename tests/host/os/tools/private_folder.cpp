// A run's private folder made through the host (CreatePrivateFolder) with a page in it, for the
// end-to-end tests of the folders killed runs leave: the folder's path is printed, then the run
// kills itself (SIGKILL), as a run killed mid-work ends, or with --live waits until its standard
// input closes, holding the folder meanwhile.
// Usage: quorlin_private_folder [--live] PARENT PREFIX

#include "host/os/files.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
    const bool live = argc > 1 && std::strcmp(argv[1], "--live") == 0;
    const int first = live ? 2 : 1;
    if (argc != first + 2) {
        std::fprintf(stderr, "usage: quorlin_private_folder [--live] PARENT PREFIX\n");
        return 2;
    }
    const CString folder =
        host::os::CreatePrivateFolder(CString::FromUtf8(argv[first]), CString::FromUtf8(argv[first + 1]));
    if (folder.IsEmpty()) {
        std::fprintf(stderr, "cannot make a private folder in %s\n", argv[first]);
        return 1;
    }
    std::ofstream(folder.ToUtf8() + "/1.pdf") << "%PDF-1.7 a page";
    std::printf("%s\n", folder.ToUtf8().c_str());
    std::fflush(stdout);
    if (!live)
        raise(SIGKILL);
    char ignored = 0;
    while (read(STDIN_FILENO, &ignored, 1) > 0) {
    }
    return 0;
}
