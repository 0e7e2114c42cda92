// Reads arbitrary bytes as a stamp library file: the reader keeps what it could read within its
// bounds (no picture larger than the data), and what it kept writes and reads back the same.

#include "signs/stamp_library.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Stamp_Library library;
    library.Read_Content(std::string(reinterpret_cast<const char*>(data), size));
    if (library.entries.GetSize() > Max_Stamp_Records)
        std::abort();
    for (INT_PTR i = 0; i < library.entries.GetSize(); ++i) {
        const ZK_Stamp* stamp = library.entries.GetAt(i);
        if (stamp->picture.size() > size || !(stamp->width > 0.0) || !std::isfinite(stamp->height))
            std::abort();
    }
    Stamp_Library again;
    again.Read_Content(library.Content());
    if (again.entries.GetSize() != library.entries.GetSize())
        std::abort();
    return 0;
}
