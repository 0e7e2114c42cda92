// Reads arbitrary bytes as a DXF drawing into a fresh database and, when they read, writes the
// database back: neither may crash, leak or read out of bounds.

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Texts are measured with fonts found through fontconfig, whose configuration loader (run once per
// process) loses a few blocks of its own: those are not the reader's and are not reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AcDbDatabase db(false, true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (host::dxf::ReadDxfFromMemory(db, text) == Acad::eOk) {
        std::string written;
        host::dxf::WriteDxfToString(db, written);
    }
    return 0;
}
