/*
 * Stores CString values in a vector behind signed indices. Valid is the gate for element access
 * and removal: it asserts, then lets each caller fall back to its own harmless answer. The growing
 * calls skip that gate, refuse negative positions and widen the array through SetSize before they
 * write.
 */
#include "host/base/cstring_array.h"

#include <algorithm>
#include <cassert>

bool CStringArray::Valid(INT_PTR i) const {
    const bool ok = i >= 0 && i < GetSize();
    assert(ok && "CStringArray index out of range");
    return ok;
}

void CStringArray::SetSize(INT_PTR size) {
    // A negative size counts as zero; cast straight to size_t, -1 would ask for an enormous array.
    m_items.resize(static_cast<std::size_t>(std::max<INT_PTR>(size, 0)));
}

const CString& CStringArray::GetAt(INT_PTR i) const {
    if (!Valid(i)) {
        static const CString empty;
        return empty;
    }
    return m_items[static_cast<std::size_t>(i)];
}

CString& CStringArray::ElementAt(INT_PTR i) {
    if (!Valid(i)) {
        static thread_local CString scratch;
        // The scratch string outlives the call, so it is emptied lest an earlier stray write show
        // up here.
        scratch.Empty();
        return scratch;
    }
    return m_items[static_cast<std::size_t>(i)];
}

void CStringArray::SetAt(INT_PTR i, const CString& text) {
    if (Valid(i))
        m_items[static_cast<std::size_t>(i)] = text;
}

void CStringArray::SetAtGrow(INT_PTR i, const CString& text) {
    if (i < 0)
        return;
    if (i >= GetSize())
        SetSize(i + 1);
    m_items[static_cast<std::size_t>(i)] = text;
}

INT_PTR CStringArray::Add(const CString& text) {
    m_items.push_back(text);
    return GetSize() - 1;
}

INT_PTR CStringArray::Append(const CStringArray& other) {
    const INT_PTR first = GetSize();
    // Appending an array to itself would otherwise read from the vector while it reallocates.
    const std::vector<CString> copy = other.m_items;
    m_items.insert(m_items.end(), copy.begin(), copy.end());
    return first;
}

void CStringArray::Copy(const CStringArray& other) {
    if (&other != this)
        m_items = other.m_items;
}

void CStringArray::InsertAt(INT_PTR i, const CString& text, INT_PTR count) {
    if (i < 0 || count <= 0)
        return;
    const CString copy = text; // `text` may be an element of this array
    if (i > GetSize())
        SetSize(i);
    m_items.insert(m_items.begin() + i, static_cast<std::size_t>(count), copy);
}

void CStringArray::InsertAt(INT_PTR start, const CStringArray* other) {
    if (start < 0 || other == nullptr)
        return;
    // Copied before SetSize, so inserting an array into itself past its end adds only the original
    // elements, not the new padding.
    const std::vector<CString> copy = other->m_items;
    if (start > GetSize())
        SetSize(start);
    m_items.insert(m_items.begin() + start, copy.begin(), copy.end());
}

void CStringArray::RemoveAt(INT_PTR i, INT_PTR count) {
    if (!Valid(i) || count <= 0)
        return;
    const INT_PTR end = std::min(GetSize(), i + count);
    m_items.erase(m_items.begin() + i, m_items.begin() + end);
}
