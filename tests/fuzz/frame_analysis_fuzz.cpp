// Writes arbitrary bytes as a frame file and runs the frame analysis on it: reading the file,
// finding its frame block, collecting its segments (nested blocks followed) and tracing the
// drawing area may neither crash nor read out of bounds, and a traced area is closed.

#include "host/ge/point2d.h"
#include "tklib/frame_analysis.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

// Texts are measured with fonts found through fontconfig, whose configuration loader (run once per
// process) loses a few blocks of its own: those are not the analysis's and are not reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// A file of this process in the temporary folder, removed at exit.
const std::string& Frame_File() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") +
                           "/quorlin-frame-fuzz-" + std::to_string(getpid()) + ".dxf";
        std::atexit([] { std::remove(Frame_File().c_str()); });
        return name;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(Frame_File(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AcGePoint2dArray starts;
    AcGePoint2dArray ends;
    CStringArray attribute_blocks;
    if (!Frame_File_Segments(CString(Frame_File().c_str()), starts, ends, &attribute_blocks))
        return 0;
    Frame_Shape shape;
    if (!Analyse_Segments(starts, ends, shape))
        return 0;
    const int points = shape.Drawing_Area.length();
    if (points != 0 && (points < 2 || !shape.Drawing_Area[0].isEqualTo(shape.Drawing_Area[points - 1])))
        std::abort();
    if (shape.Outline.length() % 2 != 0)
        std::abort();
    return 0;
}
