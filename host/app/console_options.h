#pragma once
// The console host's command line: [--console] [--clock YYYY-MM-DDTHH:MM:SS] [--load MODULE]...
// [--script FILE] [DRAWING].

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace host::app {

struct ConsoleOptions {
    bool console = false;
    std::vector<std::string> modules;
    std::optional<std::string> script;  // standard input when absent
    std::optional<std::string> drawing; // a new drawing when absent
    // The local moment the host's clock stands at (year, month, day, hour, minute, second); the
    // system clock when absent.
    std::optional<std::array<int, 6>> clock;
};

// The options of argv[first..], or nullopt with `problem` set.
std::optional<ConsoleOptions> ParseConsoleOptions(int argc, char** argv, int first, std::string& problem);

} // namespace host::app
