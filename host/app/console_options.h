#pragma once
// The console host's command line: [--console] [--load MODULE]... [--script FILE]
// [--clock "YYYY-MM-DD HH:MM:SS"] [DRAWING].

#include <optional>
#include <string>
#include <vector>

namespace host::app {

struct ConsoleOptions {
    bool console = false;
    std::vector<std::string> modules;
    std::optional<std::string> script;  // standard input when absent
    std::optional<std::string> drawing; // a new drawing when absent
    // A fixed local time for the whole run (names and dates made by time), as year, month, day,
    // hour, minute, second; the system clock when absent.
    std::optional<std::vector<int>> clock;
};

// The options of argv[first..], or nullopt with `problem` set.
std::optional<ConsoleOptions> ParseConsoleOptions(int argc, char** argv, int first, std::string& problem);

} // namespace host::app
