/*
 * Turns the arguments into ConsoleOptions in one pass from left to right. The first argument that
 * does not fit ends the pass with a message in `problem`, and no partly filled options are handed
 * out.
 */
#include "host/app/console_options.h"

#include <cstdio>
#include <string_view>

namespace host::app {

namespace {

// YYYY-MM-DDTHH:MM:SS with a month 1..12, a day 1..31 and a time of day.
std::optional<std::array<int, 6>> ParseClock(const char* text) {
    std::array<int, 6> parts{};
    char end = 0;
    // The extra %c catches trailing text: "2024-05-01T10:20:30" fills six fields, but with a "Z"
    // added it fills seven and is refused.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
                    &parts[5], &end) != 6)
        return std::nullopt;
    // The lower bounds on the time are needed because %2d also reads a sign, as in "-1".
    if (parts[0] < 1970 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[3] > 23 ||
        parts[4] > 59 || parts[5] > 59 || parts[3] < 0 || parts[4] < 0 || parts[5] < 0)
        return std::nullopt;
    return parts;
}

} // namespace

std::optional<ConsoleOptions> ParseConsoleOptions(int argc, char** argv, int first, std::string& problem) {
    ConsoleOptions options;
    for (int i = first; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--load" || arg == "--script" || arg == "--clock";
        // Checked ahead of the branches, so each ++i below stays inside argv.
        if (takesValue && i + 1 >= argc) {
            problem = std::string(arg) +
                      (arg == "--clock" ? " needs a moment YYYY-MM-DDTHH:MM:SS" : " needs a file name");
            return std::nullopt;
        }
        if (arg == "--console") {
            options.console = true;
        } else if (arg == "--clock") {
            options.clock = ParseClock(argv[++i]);
            if (!options.clock) {
                problem = std::string("--clock takes a moment YYYY-MM-DDTHH:MM:SS, not ") + argv[i];
                return std::nullopt;
            }
        } else if (arg == "--load") {
            // May be repeated; the modules keep the order in which they were given.
            options.modules.emplace_back(argv[++i]);
        } else if (arg == "--script") {
            if (options.script) {
                problem = "only one --script may be given";
                return std::nullopt;
            }
            options.script = argv[++i];
        } else if (arg.starts_with("-")) {
            // Known options are handled above, so a drawing name cannot begin with "-".
            problem = "unknown option " + std::string(arg);
            return std::nullopt;
        } else if (options.drawing) {
            problem = "only one drawing may be given (" + *options.drawing + ", " + std::string(arg) + ")";
            return std::nullopt;
        } else {
            options.drawing = std::string(arg);
        }
    }
    return options;
}

} // namespace host::app
