#include "signs/stored_code.h"

#include <cstdint>

namespace {

// Odd multiplier (so the map is invertible modulo 2^32) and offset. The one code the map sends to 0
// is far outside 0..999999, so every valid code keeps a non-zero stored form.
constexpr std::uint32_t Code_Multiplier = 0x2F6B5A1Du;
constexpr std::uint32_t Code_Offset = 0x1B873593u;

constexpr std::uint32_t Inverse_Of(std::uint32_t odd) {
    std::uint32_t inverse = odd; // correct to 3 bits; each step doubles the correct bits
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - odd * inverse;
    return inverse;
}

constexpr std::uint32_t Code_Inverse = Inverse_Of(Code_Multiplier);
static_assert(Code_Multiplier * Code_Inverse == 1u);

} // namespace

int Encode_Stored_Code(int code) {
    if (code == 0)
        return 0;
    return static_cast<int>(static_cast<std::uint32_t>(code) * Code_Multiplier + Code_Offset);
}

int Decode_Stored_Code(int stored) {
    if (stored == 0)
        return 0;
    return static_cast<int>((static_cast<std::uint32_t>(stored) - Code_Offset) * Code_Inverse);
}

bool Is_Valid_Code(int code) {
    return code >= 0 && code <= Max_Authorisation_Code;
}
