#include "host/db/dxf/field_filers.h"

#include "host/base/code_page.h"
#include "host/db/dxf/numbers.h"

#include <cstring>
#include <limits>

namespace host::dxf {
namespace {

template <typename T> constexpr std::int64_t Low() {
    return static_cast<std::int64_t>(std::numeric_limits<T>::min());
}
template <typename T> constexpr std::int64_t High() {
    return static_cast<std::int64_t>(std::numeric_limits<T>::max());
}

} // namespace

Acad::ErrorStatus FieldOutFiler::refuse() {
    setFilerStatus(Acad::eNotApplicable);
    return Acad::eNotApplicable;
}

Acad::ErrorStatus FieldOutFiler::add(int code, std::string value) {
    out_.push_back({code, std::move(value)});
    return Acad::eOk;
}

Acad::ErrorStatus FieldOutFiler::writeItem(Adesk::Int8 value) {
    return add(70, FormatInt(value));
}
Acad::ErrorStatus FieldOutFiler::writeItem(Adesk::UInt8 value) {
    return add(70, FormatInt(value));
}
Acad::ErrorStatus FieldOutFiler::writeItem(Adesk::Int16 value) {
    return add(70, FormatInt(value));
}
// Code 70 holds 16-bit signed values: unsigned ones go out in their two's-complement form.
Acad::ErrorStatus FieldOutFiler::writeItem(Adesk::UInt16 value) {
    return add(70, FormatInt(static_cast<Adesk::Int16>(value)));
}
Acad::ErrorStatus FieldOutFiler::writeItem(Adesk::Int32 value) {
    return add(90, FormatInt(value));
}
Acad::ErrorStatus FieldOutFiler::writeItem(Adesk::UInt32 value) {
    return add(90, FormatInt(static_cast<Adesk::Int32>(value)));
}
Acad::ErrorStatus FieldOutFiler::writeItem(Adesk::Int64 value) {
    return add(160, FormatInt(value));
}
Acad::ErrorStatus FieldOutFiler::writeItem(bool value) {
    return add(290, value ? "1" : "0");
}
Acad::ErrorStatus FieldOutFiler::writeItem(double value) {
    return add(40, FormatDouble17(value));
}

Acad::ErrorStatus FieldOutFiler::writeItem(const AcGePoint2d& value) {
    add(10, FormatDouble17(value.x));
    return add(20, FormatDouble17(value.y));
}

Acad::ErrorStatus FieldOutFiler::writeItem(const AcGePoint3d& value) {
    add(10, FormatDouble17(value.x));
    add(20, FormatDouble17(value.y));
    return add(30, FormatDouble17(value.z));
}

Acad::ErrorStatus FieldOutFiler::writeItem(const AcGeVector3d& value) {
    add(11, FormatDouble17(value.x));
    add(21, FormatDouble17(value.y));
    return add(31, FormatDouble17(value.z));
}

Acad::ErrorStatus FieldOutFiler::writeItem(const AcGeScale3d& value) {
    add(41, FormatDouble17(value.sx));
    add(42, FormatDouble17(value.sy));
    return add(43, FormatDouble17(value.sz));
}

Acad::ErrorStatus FieldOutFiler::writeItem(const AcDbHandle& value) {
    return add(320, FormatHex(value.value()));
}

Acad::ErrorStatus FieldOutFiler::writeItem(const ACHAR* value) {
    return add(1, value ? Utf16ToUtf8(WideToUtf16(value)) : std::string());
}

Acad::ErrorStatus FieldOutFiler::writeHardOwnershipId(const AcDbObjectId& id) {
    return add(360, FormatHex(id.handle().value()));
}
Acad::ErrorStatus FieldOutFiler::writeSoftOwnershipId(const AcDbObjectId& id) {
    return add(350, FormatHex(id.handle().value()));
}
Acad::ErrorStatus FieldOutFiler::writeHardPointerId(const AcDbObjectId& id) {
    return add(340, FormatHex(id.handle().value()));
}
Acad::ErrorStatus FieldOutFiler::writeSoftPointerId(const AcDbObjectId& id) {
    return add(331, FormatHex(id.handle().value()));
}

Acad::ErrorStatus FieldInFiler::refuse() {
    setFilerStatus(Acad::eNotApplicable);
    return Acad::eNotApplicable;
}

const std::string* FieldInFiler::take(std::initializer_list<int> codes) {
    if (filerStatus() != Acad::eOk)
        return nullptr;
    if (pos_ < end_ && pos_ < tags_.size()) {
        for (int code : codes)
            if (tags_[pos_].code == code)
                return &tags_[pos_++].value;
    }
    setFilerStatus(Acad::eEndOfObject);
    return nullptr;
}

bool FieldInFiler::integer(int code, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const std::string* text = take({code});
    std::int64_t parsed = 0;
    if (text == nullptr)
        return false;
    // Unsigned values were written in their signed form: accept both.
    if (!ParseInt(*text, parsed) || parsed < std::min<std::int64_t>(low, -(high / 2) - 1) || parsed > high) {
        setFilerStatus(Acad::eInvalidInput);
        return false;
    }
    value = parsed;
    return true;
}

bool FieldInFiler::real(int code, double& value) {
    const std::string* text = take({code});
    if (text == nullptr)
        return false;
    if (!ParseDouble(*text, value)) {
        setFilerStatus(Acad::eInvalidInput);
        return false;
    }
    return true;
}

Acad::ErrorStatus FieldInFiler::readItem(Adesk::Int8* value) {
    std::int64_t v = 0;
    if (integer(70, Low<Adesk::Int8>(), High<Adesk::Int8>(), v))
        *value = static_cast<Adesk::Int8>(v);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::UInt8* value) {
    std::int64_t v = 0;
    if (integer(70, Low<Adesk::UInt8>(), High<Adesk::UInt8>(), v))
        *value = static_cast<Adesk::UInt8>(v);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::Int16* value) {
    std::int64_t v = 0;
    if (integer(70, Low<Adesk::Int16>(), High<Adesk::Int16>(), v))
        *value = static_cast<Adesk::Int16>(v);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::UInt16* value) {
    std::int64_t v = 0;
    if (integer(70, Low<Adesk::UInt16>(), High<Adesk::UInt16>(), v))
        *value = static_cast<Adesk::UInt16>(v);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::Int32* value) {
    std::int64_t v = 0;
    if (integer(90, Low<Adesk::Int32>(), High<Adesk::Int32>(), v))
        *value = static_cast<Adesk::Int32>(v);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::UInt32* value) {
    std::int64_t v = 0;
    if (integer(90, Low<Adesk::UInt32>(), High<Adesk::UInt32>(), v))
        *value = static_cast<Adesk::UInt32>(v);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::Int64* value) {
    std::int64_t v = 0;
    if (integer(160, Low<Adesk::Int64>(), High<Adesk::Int64>(), v))
        *value = v;
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(bool* value) {
    std::int64_t v = 0;
    if (integer(290, 0, 1, v))
        *value = v != 0;
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(double* value) {
    double v = 0;
    if (real(40, v))
        *value = v;
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(AcGePoint2d* value) {
    double x = 0, y = 0;
    if (real(10, x) && real(20, y))
        *value = AcGePoint2d(x, y);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(AcGePoint3d* value) {
    double x = 0, y = 0, z = 0;
    if (real(10, x) && real(20, y) && real(30, z))
        *value = AcGePoint3d(x, y, z);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(AcGeVector3d* value) {
    double x = 0, y = 0, z = 0;
    if (real(11, x) && real(21, y) && real(31, z))
        *value = AcGeVector3d(x, y, z);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(AcGeScale3d* value) {
    double x = 0, y = 0, z = 0;
    if (real(41, x) && real(42, y) && real(43, z))
        *value = AcGeScale3d(x, y, z);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(AcDbHandle* value) {
    const std::string* text = take({320});
    std::uint64_t handle = 0;
    if (text != nullptr) {
        if (ParseHex(*text, handle))
            *value = AcDbHandle(handle);
        else
            setFilerStatus(Acad::eInvalidInput);
    }
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(ACHAR** value) {
    const std::string* text = take({1});
    if (text != nullptr) {
        const std::wstring wide = Utf16ToWide(Utf8ToUtf16(*text));
        auto* copy = new ACHAR[wide.size() + 1];
        std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(ACHAR));
        *value = copy;
    }
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readString(CString& value) {
    const std::string* text = take({1});
    if (text != nullptr)
        value = CString::FromUtf8(*text);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readHardOwnershipId(AcDbObjectId* id) {
    const std::string* text = take({360, 350, 340, 331});
    std::uint64_t handle = 0;
    if (text != nullptr) {
        if (ParseHex(*text, handle))
            *id = handle == 0 || !resolve_ ? AcDbObjectId::kNull : resolve_(AcDbHandle(handle));
        else
            setFilerStatus(Acad::eInvalidInput);
    }
    return filerStatus();
}

} // namespace host::dxf
