#pragma once
// Gathering an entity record's numeric groups by code, so each codec reads its fields by code
// without caring about their order. Only the first value of each code is kept; repeated groups
// (vertices) are read by walking the record.

#include "host/db/dxf/read_context.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

#include <array>
#include <string_view>

namespace host::dxf {

class Fields {
public:
    // Reads the numbers of codes 10..59, 70..79, 90..99, 210..239 and 270..289 of the record's data
    // (after its first subclass marker but AcDbEntity, whose groups and those before it reuse some of
    // those codes) up to an embedded object (whose groups repeat some of those codes with other
    // meanings); false on a malformed number. An elevation (38) given for points without their z
    // (10 to 13 without 30 to 33, as old writers give them) is taken as their z.
    bool gather(ReadContext& ctx, const Record& record);

    double real(int code, double fallback = 0.0) const { return has(code) ? reals_[code] : fallback; }
    int integer(int code, int fallback = 0) const { return has(code) ? ints_[code] : fallback; }
    bool has(int code) const { return code >= 0 && code < kCodes && seen_[code]; }
    // x, y, z at code, code + 10, code + 20.
    AcGePoint3d point(int code) const { return {real(code), real(code + 10), real(code + 20)}; }
    AcGeVector3d normal() const;

private:
    static constexpr int kCodes = 300;
    // Only the values of codes seen are read: the arrays are left as they are, so that a record's
    // fields do not cost clearing 3.6 KB each time.
    std::array<double, kCodes> reals_;
    std::array<int, kCodes> ints_;
    std::array<bool, kCodes> seen_{};
};

} // namespace host::dxf
