// Reads arbitrary bytes as a signature library file: the reader keeps what it could read within
// its bounds, and what it kept writes and reads back the same.

#include "signs/sign_library.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Sign_Library library;
    library.Read_Content(std::string(reinterpret_cast<const char*>(data), size));
    if (library.entries.GetSize() > Max_Sign_Records)
        std::abort();
    for (INT_PTR i = 0; i < library.entries.GetSize(); ++i) {
        if (library.entries.GetAt(i)->loops.GetSize() > Max_Sign_Loops)
            std::abort();
    }
    Sign_Library again;
    again.Read_Content(library.Content());
    if (again.entries.GetSize() != library.entries.GetSize())
        std::abort();
    return 0;
}
