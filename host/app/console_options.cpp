#include "host/app/console_options.h"

#include <cstdio>
#include <string_view>

namespace host::app {

std::optional<ConsoleOptions> ParseConsoleOptions(int argc, char** argv, int first, std::string& problem) {
    ConsoleOptions options;
    for (int i = first; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--load" || arg == "--script" || arg == "--clock";
        if (takesValue && i + 1 >= argc) {
            problem = std::string(arg) + (arg == "--clock" ? " needs a time" : " needs a file name");
            return std::nullopt;
        }
        if (arg == "--console") {
            options.console = true;
        } else if (arg == "--load") {
            options.modules.emplace_back(argv[++i]);
        } else if (arg == "--script") {
            if (options.script) {
                problem = "only one --script may be given";
                return std::nullopt;
            }
            options.script = argv[++i];
        } else if (arg == "--clock") {
            std::vector<int> parts(6, 0);
            char rest = 0;
            const std::string value = argv[++i];
            if (std::sscanf(value.c_str(), "%d-%d-%d %d:%d:%d%c", &parts[0], &parts[1], &parts[2], &parts[3],
                            &parts[4], &parts[5], &rest) != 6 ||
                parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[3] > 23 ||
                parts[4] > 59 || parts[5] > 59 || parts[3] < 0 || parts[4] < 0 || parts[5] < 0) {
                problem = "--clock needs a time as YYYY-MM-DD HH:MM:SS, not \"" + value + "\"";
                return std::nullopt;
            }
            options.clock = parts;
        } else if (arg.starts_with("-")) {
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
