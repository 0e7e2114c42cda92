#pragma once

#include "host/base/acarray.h"
#include "host/base/adesk.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class AcDbDatabase;
class AcDbObject;
class AcRxClass;

// A 64-bit object handle, unique within one database and written in files as hexadecimal text.
class AcDbHandle {
public:
    constexpr AcDbHandle() = default;
    constexpr AcDbHandle(Adesk::UInt64 value) : mValue(value) {}
    // Parses hexadecimal text ("1A2F"); text that is not a handle gives the null handle.
    explicit AcDbHandle(const ACHAR* hexText);
    explicit AcDbHandle(const char* hexText);
    constexpr AcDbHandle(Adesk::UInt32 low, Adesk::UInt32 high)
        : mValue((static_cast<Adesk::UInt64>(high) << 32) | low) {}

    constexpr bool isNull() const { return mValue == 0; }
    constexpr void setNull() { mValue = 0; }
    constexpr Adesk::UInt32 low() const { return static_cast<Adesk::UInt32>(mValue); }
    constexpr Adesk::UInt32 high() const { return static_cast<Adesk::UInt32>(mValue >> 32); }
    constexpr Adesk::UInt64 value() const { return mValue; }
    constexpr operator Adesk::UInt64() const { return mValue; }
    constexpr AcDbHandle& operator++() {
        ++mValue;
        return *this;
    }
    constexpr AcDbHandle operator++(int) { return AcDbHandle(mValue++); }
    constexpr bool operator==(const AcDbHandle&) const = default;
    constexpr auto operator<=>(const AcDbHandle&) const = default;

    // Upper-case hexadecimal without leading zeros ("0" for the null handle). False when the buffer
    // (at least 17 characters for any handle) is too small.
    bool getIntoAsciiBuffer(ACHAR* buffer, std::size_t bufferLength) const;
    std::string hexText() const;
    // Strict parse of 1 to 16 hexadecimal digits; false leaves the handle unchanged.
    static bool fromHexText(std::string_view text, AcDbHandle& handle);

private:
    Adesk::UInt64 mValue = 0;
};

namespace host {
// A database's record of one object: the id points here for the database's whole life.
struct ObjectSlot {
    AcDbDatabase* database = nullptr;
    AcDbObject* object = nullptr; // owned by the database
    AcDbHandle handle;
    int readers = 0;
    bool writer = false;
    bool erased = false;
    bool modified = false;   // a write happened during the current open
    bool attached = false;   // entered in its owner's container
    Adesk::UInt32 order = 0; // position in its owner's list (entities of a block record)
};
} // namespace host

// Identifies an object of a database; a null id identifies nothing.
class AcDbObjectId {
public:
    constexpr AcDbObjectId() = default;
    constexpr explicit AcDbObjectId(host::ObjectSlot* slot) : mSlot(slot) {}

    static const AcDbObjectId kNull;

    constexpr bool isNull() const { return mSlot == nullptr; }
    constexpr void setNull() { mSlot = nullptr; }
    // Not null and its object exists.
    bool isValid() const { return mSlot != nullptr && mSlot->object != nullptr; }
    bool isErased() const { return mSlot != nullptr && mSlot->erased; }
    bool isResident() const { return isValid(); }
    AcDbDatabase* database() const { return mSlot ? mSlot->database : nullptr; }
    AcDbDatabase* originalDatabase() const { return database(); }
    AcDbHandle handle() const { return mSlot ? mSlot->handle : AcDbHandle(); }
    // The class of the object, or null.
    AcRxClass* objectClass() const;

    // For the ads_name of an id (acdbGetAdsName) and back.
    Adesk::IntPtr asOldId() const { return reinterpret_cast<Adesk::IntPtr>(mSlot); }
    AcDbObjectId& setFromOldId(Adesk::IntPtr oldId) {
        mSlot = reinterpret_cast<host::ObjectSlot*>(oldId);
        return *this;
    }

    host::ObjectSlot* slot() const { return mSlot; }

    constexpr bool operator==(const AcDbObjectId&) const = default;
    bool operator<(const AcDbObjectId& other) const { return std::less<>()(mSlot, other.mSlot); }
    bool operator>(const AcDbObjectId& other) const { return other < *this; }
    bool operator<=(const AcDbObjectId& other) const { return !(other < *this); }
    bool operator>=(const AcDbObjectId& other) const { return !(*this < other); }

private:
    host::ObjectSlot* mSlot = nullptr;
};

inline constexpr AcDbObjectId AcDbObjectId::kNull{};

// The platform's pointer-kind id names; here they are all plain ids.
using AcDbHardOwnershipId = AcDbObjectId;
using AcDbSoftOwnershipId = AcDbObjectId;
using AcDbHardPointerId = AcDbObjectId;
using AcDbSoftPointerId = AcDbObjectId;

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbVoidPtrArray = AcArray<void*>;
using AcDbIntArray = AcArray<int>;

template <> struct std::hash<AcDbObjectId> {
    std::size_t operator()(const AcDbObjectId& id) const noexcept {
        return std::hash<const void*>()(id.slot());
    }
};
