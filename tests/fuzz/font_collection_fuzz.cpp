// Reads arbitrary bytes as a TrueType collection: the reader reads only inside the bytes (the
// sanitizers watch), gives names only for a collection's tag, each a full name followed by ".ttf",
// at most one per font it reads, and the same names when asked again.

#include "tools/font_readers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Memory_Font_Bytes file(bytes);
    CStringArray names;
    const bool read = Read_Collection_Names(file, names);
    if (read != !names.IsEmpty() || (read && bytes.substr(0, 4) != "ttcf") ||
        names.GetSize() > static_cast<INT_PTR>(Max_Collection_Fonts))
        std::abort();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& name = names[i];
        if (name.GetLength() <= 4 || name.Right(4) != CString(".ttf"))
            std::abort();
    }
    CStringArray again;
    Read_Collection_Names(file, again);
    if (again.GetSize() != names.GetSize())
        std::abort();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (again[i] != names[i])
            std::abort();
    }
    return 0;
}
