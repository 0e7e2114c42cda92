#pragma once
// The host of a benchmark: a new drawing open and locked as a command has it, the user's folders in
// a temporary folder of the benchmark's own.

#include "host/ed/editor_host.h"
#include "shell/db_toolkit.h"
#include "tests/support/scratch_home.h"

#include <filesystem>
#include <memory>

struct Bench_Host {
    explicit Bench_Host(const char* name) {
        quorlin::test::Use_Scratch_Home(std::filesystem::temp_directory_path() / name);
        host = std::make_unique<host::EditorHost>();
        host->documents().New();
        lock = std::make_unique<Current_Document_Lock>();
    }

    std::unique_ptr<host::EditorHost> host;
    std::unique_ptr<Current_Document_Lock> lock;
};
