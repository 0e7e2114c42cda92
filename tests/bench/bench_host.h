#pragma once
// The host of a benchmark: a new drawing open and locked as a command has it, the user's folders in
// a temporary folder of the benchmark's own.

#include "host/db/entities/polyline.h"
#include "host/ed/editor_host.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "tests/support/scratch_home.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

// The closed outline of an A3 frame, 420 x 297, its lower left corner at (x, 0).
inline std::unique_ptr<AcDbPolyline> A3_Frame_At(double x) {
    auto frame = std::make_unique<AcDbPolyline>();
    const double xs[4] = {x, x + 420, x + 420, x}, ys[4] = {0, 0, 297, 297};
    for (int k = 0; k < 4; ++k)
        frame->addVertexAt(k, AcGePoint2d(xs[k], ys[k]));
    frame->setClosed(true);
    return frame;
}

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

// A host for plotting benchmarks: the user's folders in `dir` (made afresh with the named
// subfolders), and a profile whose plotter and style folders lie there and whose driver folder is
// `drivers`, read by the plug-in.
inline std::unique_ptr<host::EditorHost> Plot_Bench_Host(const std::filesystem::path& dir,
                                                         const std::string& drivers,
                                                         std::initializer_list<const char*> folders) {
    std::filesystem::remove_all(dir);
    for (const char* folder : {"plotters", "desc", "styles"})
        std::filesystem::create_directories(dir / folder);
    for (const char* folder : folders)
        std::filesystem::create_directories(dir / folder);
    quorlin::test::Use_Scratch_Home(dir);
    auto host = std::make_unique<host::EditorHost>();
    host::Profile& profile = host->profile();
    profile.Set(CString(L"PrinterConfigDir"), CString::FromUtf8((dir / "plotters").string()));
    profile.Set(CString(L"PrinterDescDir"), CString::FromUtf8((dir / "desc").string()));
    profile.Set(CString(L"PrinterStyleSheetDir"), CString::FromUtf8((dir / "styles").string()));
    profile.Set(CString(L"ACADDRV"), CString::FromUtf8(drivers));
    g_File_Helper.Read_Host_Environment();
    return host;
}
