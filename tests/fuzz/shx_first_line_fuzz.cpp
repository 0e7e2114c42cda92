// Reads arbitrary bytes as the start of an SHX file: only the first line counts, so bytes after the
// first line feed (or after the longest line read) never change the answer.

#include "tools/font_readers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool big_font = Shx_First_Line_Is_Big_Font(bytes);
    const std::size_t feed = bytes.substr(0, Max_Shx_Line).find('\n');
    if (feed != std::string_view::npos) {
        const std::string other =
            std::string(bytes.substr(0, feed + 1)) + "bigfont" + std::string(bytes.substr(feed + 1));
        if (Shx_First_Line_Is_Big_Font(other) != big_font)
            std::abort();
    } else if (bytes.size() > Max_Shx_Line && big_font) {
        std::abort();
    }
    return 0;
}
