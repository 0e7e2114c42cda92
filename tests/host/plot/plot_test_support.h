#pragma once
// Fixture paths, scratch folders and outside-tool runs for the plot tests.

#include "host/plot/backends/page.h"
#include "host/plot/plot_layout.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

class AcDbDatabase;
class AcDbEntity;
class AcApDocument;
struct MSG;
namespace host {
class EditorHost;
}

namespace plot_test {

inline std::string Fixture(const std::string& relative) {
    return std::string(QUORLIN_PLOT_FIXTURES) + "/" + relative;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rewrites a file in place with `from` replaced by `to` and gives it a later modification time.
inline void Rewrite(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = ReadBytes(path);
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    const auto written = std::filesystem::last_write_time(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::last_write_time(path, written + std::chrono::seconds(1));
}

// A fresh folder removed with its content when the object goes.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-plot-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Standard output of a shell command and its exit status.
struct ToolRun {
    std::string output;
    int status = -1;
};

inline ToolRun RunTool(const std::string& command) {
    ToolRun run;
    if (std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        run.status = ::pclose(pipe);
    }
    return run;
}

// Points APPDATA and LOCALAPPDATA (and, when asked, USERPROFILE) into a scratch home folder.
void UseScratchHome(const std::string& home, bool userProfile);

// Sets the host's plotter configuration, paper description, plot style and driver folders to the
// fixture folders.
void UseFixturePlotFolders();

// Appends the entity to the drawing's model space and closes it.
void AppendToModel(AcDbDatabase& db, AcDbEntity* entity);

// The frontend's page of model space on a 100 x 100 mm page at one millimetre per drawing unit.
host::plot::Page DrawModelOn100MmPage(AcDbDatabase& db);
// The same of a space: a paper layout's (`paperLayout`) with the model space its viewports show.
host::plot::Page DrawSpaceOn100MmPage(AcDbDatabase& db, AcDbObjectId space, bool paperLayout);

// Plots the layout's window (x0, y0)-(x1, y1) of the drawing fitted and centred on the medium (the
// device's default when null), unturned, to `path`.
host::plot::PlotLayoutResult PlotLayoutWindow(AcDbDatabase& db, AcDbObjectId layoutId, const wchar_t* device,
                                              double x0, double y0, double x1, double y1,
                                              const std::string& path, const wchar_t* medium = nullptr);
// The same for model space.
host::plot::PlotLayoutResult PlotModelWindow(AcDbDatabase& db, const wchar_t* device, double x0, double y0,
                                             double x1, double y1, const std::string& path,
                                             const wchar_t* medium = nullptr);
// The pixel of a drawing point on Z_PNG.pc3's 594 x 420 pixel page when PlotModelWindow fits the
// window (0, 0)-(300, 200) there: 1.98 pixels a unit, the window's middle at the page's.
int WindowPixelX(double x);
int WindowPixelY(double y);

// A host with its home in `home`, the plot commands and the fixture plot folders.
std::unique_ptr<host::EditorHost> PlotCommandHost(const std::string& home);

// Opens a copy, in `dir`, of a drawing of the fixtures folder; null (a failure) when it does not
// open.
AcApDocument* OpenFixtureCopy(host::EditorHost& editor, const ScratchDir& dir, const std::string& drawing);

// A host on Qt's offscreen platform with a new drawing open.
std::unique_ptr<host::EditorHost> OffscreenHostWithNewDrawing();

// The plug-in's key watcher: Page Down steps to the next sheet by queuing the two-character cancel,
// unless the sheet (g_lastSheet) is the last one; g_keysSeen counts the presses.
extern bool g_lastSheet;
extern int g_keysSeen;
void StepWatcher(const MSG* message);

} // namespace plot_test
