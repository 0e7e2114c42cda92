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

Acad::ErrorStatus FieldOutFiler::addReals(std::initializer_list<int> codes,
                                          std::initializer_list<double> values) {
    const double* value = values.begin();
    for (int code : codes)
        add(code, FormatDouble17(*value++));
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
    return addReals({10, 20, 30}, {value.x, value.y, value.z});
}

Acad::ErrorStatus FieldOutFiler::writeItem(const AcGeVector3d& value) {
    return addReals({11, 21, 31}, {value.x, value.y, value.z});
}

Acad::ErrorStatus FieldOutFiler::writeItem(const AcGeScale3d& value) {
    return addReals({41, 42, 43}, {value.sx, value.sy, value.sz});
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

template <typename T> Acad::ErrorStatus FieldInFiler::readInteger(int code, T* value) {
    std::int64_t v = 0;
    if (integer(code, Low<T>(), High<T>(), v))
        *value = static_cast<T>(v);
    return filerStatus();
}

bool FieldInFiler::reals(std::initializer_list<int> codes, double* values) {
    for (int code : codes)
        if (!real(code, *values++))
            return false;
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
    return readInteger(70, value);
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::UInt8* value) {
    return readInteger(70, value);
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::Int16* value) {
    return readInteger(70, value);
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::UInt16* value) {
    return readInteger(70, value);
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::Int32* value) {
    return readInteger(90, value);
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::UInt32* value) {
    return readInteger(90, value);
}
Acad::ErrorStatus FieldInFiler::readItem(Adesk::Int64* value) {
    return readInteger(160, value);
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
    double v[3] = {};
    if (reals({10, 20, 30}, v))
        *value = AcGePoint3d(v[0], v[1], v[2]);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(AcGeVector3d* value) {
    double v[3] = {};
    if (reals({11, 21, 31}, v))
        *value = AcGeVector3d(v[0], v[1], v[2]);
    return filerStatus();
}
Acad::ErrorStatus FieldInFiler::readItem(AcGeScale3d* value) {
    double v[3] = {};
    if (reals({41, 42, 43}, v))
        *value = AcGeScale3d(v[0], v[1], v[2]);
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
