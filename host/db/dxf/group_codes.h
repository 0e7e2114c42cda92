#pragma once
// What kind of value each DXF group code carries, after the DXF reference's code ranges.

namespace host::dxf {

enum class ValueKind { String, Double, Int16, Int32, Int64, Bool, Handle, Binary };

// Codes outside the ranges the format defines answer String, so that a value is kept as text.
ValueKind KindOfCode(int code);

inline constexpr int kMinGroupCode = 0;
inline constexpr int kMaxGroupCode = 1071;

} // namespace host::dxf
