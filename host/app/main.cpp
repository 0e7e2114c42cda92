// quorlin-host: the windowed host (when a display is available), the console host (a script or
// standard input on a drawing, with plug-in modules), and two drawing tools: describe a drawing
// (--info) or write it back as DXF (--save).
#include "host/app/console_host.h"
#include "host/app/drawing_info.h"
#include "host/app/window_host.h"
#include "host/base/allocation_policy.h"
#include "host/base/cstring.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/os/clock.h"
#include "host/os/safe_file.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: quorlin-host [--console] [--clock YYYY-MM-DDTHH:MM:SS] [--load MODULE]... [--script FILE]\n"
    "                    [DRAWING.dxf]\n"
    "       quorlin-host --info DRAWING.dxf\n"
    "       quorlin-host --save DRAWING.dxf OUT.dxf\n";

int Usage(std::string_view problem) {
    std::cerr << "quorlin-host: " << problem << "\n" << kUsageText;
    return kUsage;
}

// A display the windowed mode could use: X11 or Wayland, unless Qt is told to run offscreen.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && std::string_view(platform) == "offscreen")
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

int RunHost(int argc, char** argv) {
    std::string problem;
    const std::optional<host::app::ConsoleOptions> options =
        host::app::ParseConsoleOptions(argc, argv, 1, problem);
    if (!options)
        return Usage(problem);
    if (options->clock) {
        const std::array<int, 6>& at = *options->clock;
        host::os::SetClock(host::os::FixedClock(CTime(at[0], at[1], at[2], at[3], at[4], at[5])));
    }
    if (options->console || !HasDisplay())
        return host::app::RunConsoleHost(*options);
    if (options->script)
        return Usage("a script runs in console mode: add --console");
    return host::app::RunWindowHost(*options);
}

// The reader's or writer's message names the file and says what is wrong, in words.
int Fail(std::string_view what, const std::string& path, Acad::ErrorStatus es) {
    const std::string& message = host::dxf::LastDxfError();
    if (!message.empty())
        std::cerr << "quorlin-host: " << message << "\n";
    else
        std::cerr << "quorlin-host: 无法" << what << "“" << path << "”（" << acadErrorStatusText(es)
                  << "）。\n";
    return kFailed;
}

// What the reader or the writer noted (records passed over, blocks that reference themselves, what
// the file could not hold), a line each, as the console's OPEN and SAVE tell it.
void PrintNotes(const std::string& notes) {
    for (std::size_t start = 0, end = 0; start < notes.size(); start = end + 1) {
        end = std::min(notes.find('\n', start), notes.size());
        std::cout << std::string_view(notes).substr(start, end - start) << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    host::SetAllocationPolicy();
    // Stopped (SIGTERM) while it writes a plot or a save, the host leaves no temporary file behind.
    host::os::RemoveTemporariesWhenStopped();
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (argc < 2)
        return Usage("no arguments given (--console alone reads standard input on a new drawing)");
    if (command == "--help") {
        std::cout << kUsageText;
        return 0;
    }
    if (command != "--info" && command != "--save")
        return RunHost(argc, argv);
    if ((command == "--info" && argc != 3) || (command == "--save" && argc != 4))
        return Usage("wrong number of arguments for " + std::string(command));

    const std::string input = argv[2];
    // The drawing is read once and left to the end of the process, not torn down.
    auto owned = std::make_unique<AcDbDatabase>(false, true);
    AcDbDatabase& db = *owned;
    host::KeepUntilExit(std::move(owned));
    if (const Acad::ErrorStatus es = db.readDwgFile(CString(input.c_str())); es != Acad::eOk)
        return Fail("读取", input, es);

    if (command == "--info") {
        host::app::DescribeDrawing(db, input, std::cout);
        std::cout.flush();
        return std::cout ? 0 : kFailed;
    }
    PrintNotes(host::dxf::LastDxfWarnings());
    const std::string output = argv[3];
    if (const Acad::ErrorStatus es = db.saveAs(CString(output.c_str())); es != Acad::eOk)
        return Fail("保存", output, es);
    PrintNotes(host::dxf::LastDxfWarnings());
    std::cout.flush();
    return std::cout ? 0 : kFailed;
}
