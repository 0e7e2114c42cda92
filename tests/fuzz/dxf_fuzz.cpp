// Reads arbitrary bytes as a DXF drawing into a fresh database and, when they read, writes the
// database back: neither may crash, leak or read out of bounds. A save must read back, and a save
// of that must be the same bytes: anything else aborts, as a finding.

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Texts are measured with fonts found through fontconfig, whose configuration loader (run once per
// process) loses a few blocks of its own: those are not the reader's and are not reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// The first line where two texts differ, with both versions of it.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0, line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        line += a[at++] == '\n' ? 1 : 0;
    const auto lineOf = [&](const std::string& text) {
        const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    return "line " + std::to_string(line) + ": \"" + lineOf(a) + "\" / \"" + lineOf(b) + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AcDbDatabase db(false, true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (host::dxf::ReadDxfFromMemory(db, text) != Acad::eOk)
        return 0;
    std::string once;
    if (host::dxf::WriteDxfToString(db, once) != Acad::eOk)
        return 0;
    AcDbDatabase again(false, true);
    if (host::dxf::ReadDxfFromMemory(again, once) != Acad::eOk)
        Finding("a save does not read back", host::dxf::LastDxfError());
    std::string twice;
    if (host::dxf::WriteDxfToString(again, twice) != Acad::eOk)
        Finding("a save read back does not save", host::dxf::LastDxfError());
    if (twice != once)
        Finding("a save of a save differs from the save", FirstDifference(once, twice));
    return 0;
}
