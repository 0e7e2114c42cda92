/*
 * Converts a record's stored items to a result-buffer chain and back. Both directions choose the
 * union member by host::RbKindOf of the group code, so the two switches must stay in step: a kind
 * written to one member and read from another would corrupt the value. The chain owns copies of
 * its strings and binary data, independent of the items. Changes to the items go through setItems,
 * which asserts write access first. An item's `asRead` text does not travel through a chain.
 */
#include "host/db/xrecord.h"

#include <cstring>

ACRX_HOST_DEFINE_MEMBERS(AcDbXrecord, AcDbObject, L"XRECORD")

AcDbXrecord::AcDbXrecord() = default;
AcDbXrecord::~AcDbXrecord() = default;

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** head, AcDbDatabase*) const {
    if (head == nullptr)
        return Acad::eInvalidInput;
    *head = nullptr;
    resbuf** tail = head;
    for (const Item& item : mItems) {
        resbuf* rb = acutNewRb(item.code);
        switch (host::RbKindOf(item.code)) {
        case host::RbKind::kText:
            rb->resval.rstring = acutNewString(item.text.c_str());
            break;
        case host::RbKind::kReal:
            rb->resval.rreal = item.values[0];
            break;
        case host::RbKind::kPoint:
            for (int i = 0; i < 3; ++i)
                rb->resval.rpoint[i] = item.values[i];
            break;
        case host::RbKind::kShort:
            rb->resval.rint = static_cast<short>(item.integer);
            break;
        case host::RbKind::kLong:
            rb->resval.rlong = static_cast<Adesk::Int32>(item.integer);
            break;
        case host::RbKind::kInt64:
            rb->resval.mnInt64 = item.integer;
            break;
        case host::RbKind::kName:
            // Only the first element carries the id; setFromRbChain reads the same one back.
            rb->resval.rlname[0] = static_cast<Adesk::IntPtr>(item.integer);
            break;
        case host::RbKind::kBinary:
            // With no bytes the buffer stays as acutNewRb made it, and nothing is allocated.
            if (!item.binary.empty()) {
                rb->resval.rbinary.clen = static_cast<short>(item.binary.size());
                rb->resval.rbinary.buf = new char[item.binary.size()];
                std::memcpy(rb->resval.rbinary.buf, item.binary.data(), item.binary.size());
            }
            break;
        // An item given through setItems may have such a code, as no check is made there. Its
        // buffer then carries the code alone, and setFromRbChain would refuse that chain.
        case host::RbKind::kNone:
            break;
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& head, AcDbDatabase*) {
    // Filled aside and handed over only at the end, so an early return leaves the record's items
    // as they were.
    std::vector<Item> items;
    for (const resbuf* rb = &head; rb != nullptr; rb = rb->rbnext) {
        // Tested before each append: exactly 1048576 buffers are accepted and the next one is
        // refused. The limit also ends the walk of a chain that loops back on itself.
        if (items.size() >= static_cast<std::size_t>(kMaxItems))
            return Acad::eInvalidResBuf;
        Item item;
        item.code = rb->restype;
        switch (host::RbKindOf(rb->restype)) {
        case host::RbKind::kText:
            // A null string is stored as empty text, since a std::wstring cannot be built from
            // null.
            item.text = rb->resval.rstring ? rb->resval.rstring : L"";
            break;
        case host::RbKind::kReal:
            item.values[0] = rb->resval.rreal;
            break;
        case host::RbKind::kPoint:
            for (int i = 0; i < 3; ++i)
                item.values[i] = rb->resval.rpoint[i];
            break;
        case host::RbKind::kShort:
            item.integer = rb->resval.rint;
            break;
        case host::RbKind::kLong:
            item.integer = rb->resval.rlong;
            break;
        case host::RbKind::kInt64:
            item.integer = rb->resval.mnInt64;
            break;
        case host::RbKind::kName:
            item.integer = rb->resval.rlname[0];
            break;
        case host::RbKind::kBinary:
            // A length of zero or below, or a null buffer, leaves the binary empty; a negative
            // length would otherwise give a range that ends before it starts.
            if (rb->resval.rbinary.clen > 0 && rb->resval.rbinary.buf != nullptr)
                item.binary.assign(rb->resval.rbinary.buf, rb->resval.rbinary.buf + rb->resval.rbinary.clen);
            break;
        case host::RbKind::kNone:
            return Acad::eInvalidResBuf;
        }
        items.push_back(std::move(item));
    }
    setItems(std::move(items));
    return Acad::eOk;
}

// Replaces all items at once. Neither the codes nor kMaxItems are checked here, so a caller that
// skips setFromRbChain answers for both.
void AcDbXrecord::setItems(std::vector<Item> items) {
    assertWriteEnabled();
    mItems = std::move(items);
}

Acad::ErrorStatus AcDbXrecord::setMergeStyle(AcDb::DuplicateRecordCloning style) {
    // The range test relies on the enumerators being consecutive between these two. It comes
    // before the write assertion, so a refused style does not touch the record.
    if (style < AcDb::kDrcNotApplicable || style > AcDb::kDrcUnmangleName)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mMergeStyle = style;
    return Acad::eOk;
}
