#include "host/app/console_options.h"

#include <string_view>

namespace host::app {

std::optional<ConsoleOptions> ParseConsoleOptions(int argc, char** argv, int first, std::string& problem) {
    ConsoleOptions options;
    for (int i = first; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--load" || arg == "--script";
        if (takesValue && i + 1 >= argc) {
            problem = std::string(arg) + " needs a file name";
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
