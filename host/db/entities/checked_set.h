#pragma once
// The shape shared by entity setters: a value that fails its check is refused with eInvalidInput and
// changes nothing; a good one opens the object for write and is stored.

#include "host/base/status.h"
#include "host/db/object.h"

#include <cmath>
#include <utility>

namespace host::ent {

template <class Field, class Value>
Acad::ErrorStatus SetChecked(AcDbObject& object, Field& field, Value&& value, bool valid = true) {
    if (!valid)
        return Acad::eInvalidInput;
    object.assertWriteEnabled();
    field = std::forward<Value>(value);
    return Acad::eOk;
}

inline bool IsPositive(double value) {
    return value > 0.0 && std::isfinite(value);
}

inline bool IsNonNegative(double value) {
    return value >= 0.0 && std::isfinite(value);
}

} // namespace host::ent
