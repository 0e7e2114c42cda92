#pragma once

#include <cstdint>

// Fixed-size integer types and the wide character type of the platform API.
namespace Adesk {
using Int8 = std::int8_t;
using Int16 = std::int16_t;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using Boolean = bool;
using IntPtr = std::intptr_t;
using UIntPtr = std::uintptr_t;
using LongPtr = std::intptr_t;
using ULongPtr = std::uintptr_t;
using GsMarker = std::intptr_t;
inline constexpr Boolean kFalse = false;
inline constexpr Boolean kTrue = true;
} // namespace Adesk

// Platform text is wide; wchar_t is 32 bits on this host.
using ACHAR = wchar_t;

#ifndef ACRX_T
#define ACRX_T(x) L##x
#endif
