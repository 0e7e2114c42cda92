// A run of the host's writers that is killed while it writes, or that keeps writing, for the
// end-to-end tests of stale temporary files. In each folder named it starts the three writers
// that leave temporary files beside their targets: the safe write of "sheet.pdf" and
// CAtlTemporaryFile, each with some bytes written, and CopyFile's temporary file. Then it kills
// itself (SIGKILL), as a run killed mid-write ends, or with --live prints "ready" and goes on
// writing until its standard input closes, then ends leaving nothing behind.
// Usage: quorlin_killed_writer [--live] FOLDER...

#include "host/os/held_temporary.h"
#include "host/os/safe_file.h"
#include "host/os/temporary_file.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const bool live = argc > 1 && std::strcmp(argv[1], "--live") == 0;
    std::vector<std::unique_ptr<host::os::SafeFile>> saves;
    std::vector<std::unique_ptr<CAtlTemporaryFile>> temporaries;
    std::vector<std::string> copies;
    for (int i = live ? 2 : 1; i < argc; ++i) {
        const std::string folder = argv[i];
        auto save = std::make_unique<host::os::SafeFile>(folder + "/sheet.pdf");
        auto temporary = std::make_unique<CAtlTemporaryFile>();
        std::string copy;
        const int copy_fd =
            host::os::detail::CreateHeldTemporary(folder, host::os::detail::CopyTemporaryPrefix, copy);
        if (!save->Open() || !save->Write("%PDF-1.7 partial") ||
            temporary->Create(CString::FromUtf8(folder).GetString()) != S_OK ||
            temporary->Write("partial", 7) != S_OK || copy_fd < 0) {
            std::fprintf(stderr, "cannot start the writers in %s\n", folder.c_str());
            return 1;
        }
        std::fflush(save->Stream());
        saves.push_back(std::move(save));
        temporaries.push_back(std::move(temporary));
        copies.push_back(copy);
    }
    if (!live)
        raise(SIGKILL);
    std::printf("ready\n");
    std::fflush(stdout);
    char ignored = 0;
    while (read(STDIN_FILENO, &ignored, 1) > 0) {
    }
    // A run that ends well leaves no temporary file: the others go with their writers.
    for (const std::string& copy : copies)
        unlink(copy.c_str());
    return 0;
}
