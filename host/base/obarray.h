#pragma once
// CObArray, an array of CObject pointers, and CTypedPtrArray, its typed face.
//
// The arrays never delete their elements: an owner deletes them itself before it clears the
// array, and several arrays may share the same objects.
//
// An index outside the array is a caller's error: debug builds assert; release builds answer
// nullptr from GetAt, ignore SetAt and RemoveAt, and ElementAt answers a scratch slot whose writes
// are lost. InsertAt and SetAtGrow past the end grow the array with null pointers. An array of
// 2 MB or more has pages of its own (HugePageAllocator).

#include "host/base/cobject.h"
#include "host/base/huge_page_allocator.h"
#include "host/base/win_types.h"

#include <algorithm>
#include <cassert>
#include <vector>

class CObArray : public CObject {
public:
    CObArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    // Grows with null pointers or drops the tail (without deleting it). `grow_by` (kept when -1) is
    // the least room an Add that outgrows the array makes: a caller that knows about how many
    // elements come asks for them at once.
    void SetSize(INT_PTR size, INT_PTR grow_by = -1) {
        if (grow_by >= 0)
            m_grow_by = grow_by;
        m_items.resize(static_cast<std::size_t>(std::max<INT_PTR>(size, 0)));
    }

    CObject* GetAt(INT_PTR i) const { return Valid(i) ? m_items[static_cast<std::size_t>(i)] : nullptr; }
    CObject*& ElementAt(INT_PTR i) {
        if (!Valid(i)) {
            static thread_local CObject* scratch;
            scratch = nullptr;
            return scratch;
        }
        return m_items[static_cast<std::size_t>(i)];
    }
    CObject* operator[](INT_PTR i) const { return GetAt(i); }
    CObject*& operator[](INT_PTR i) { return ElementAt(i); }
    CObject** GetData() { return m_items.data(); }
    const CObject* const* GetData() const { return m_items.data(); }

    void SetAt(INT_PTR i, CObject* element) {
        if (Valid(i))
            m_items[static_cast<std::size_t>(i)] = element;
    }
    void SetAtGrow(INT_PTR i, CObject* element) {
        if (i < 0)
            return;
        if (i >= GetSize())
            SetSize(i + 1);
        m_items[static_cast<std::size_t>(i)] = element;
    }
    // Answers the index of the new element.
    INT_PTR Add(CObject* element) {
        if (m_items.size() == m_items.capacity() && m_grow_by > 0)
            m_items.reserve(m_items.size() +
                            static_cast<std::size_t>(std::max<INT_PTR>(m_grow_by, GetSize())));
        m_items.push_back(element);
        return GetSize() - 1;
    }
    // Answers the index of the first appended element.
    INT_PTR Append(const CObArray& other) {
        const INT_PTR first = GetSize();
        if (&other == this) {
            const auto copy = other.m_items;
            m_items.insert(m_items.end(), copy.begin(), copy.end());
        } else {
            m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        }
        return first;
    }
    void Copy(const CObArray& other) {
        if (&other != this)
            m_items = other.m_items;
    }
    // Inserts `count` copies of `element` before index `i`; past the end the gap fills with nulls.
    void InsertAt(INT_PTR i, CObject* element, INT_PTR count = 1) {
        if (i < 0 || count <= 0)
            return;
        if (i > GetSize())
            SetSize(i);
        m_items.insert(m_items.begin() + i, static_cast<std::size_t>(count), element);
    }
    // Inserts all of `other` before index `start`.
    void InsertAt(INT_PTR start, const CObArray* other) {
        if (start < 0 || other == nullptr)
            return;
        if (start > GetSize())
            SetSize(start);
        const auto copy = other->m_items;
        m_items.insert(m_items.begin() + start, copy.begin(), copy.end());
    }
    // Removes up to `count` elements from index `i` (fewer when the array ends first).
    void RemoveAt(INT_PTR i, INT_PTR count = 1) {
        if (!Valid(i) || count <= 0)
            return;
        const INT_PTR end = std::min(GetSize(), i + count);
        m_items.erase(m_items.begin() + i, m_items.begin() + end);
    }
    void RemoveAll() { m_items.clear(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    bool Valid(INT_PTR i) const {
        const bool ok = i >= 0 && i < GetSize();
        assert(ok && "CObArray index out of range");
        return ok;
    }

    std::vector<CObject*, host::HugePageAllocator<CObject*>> m_items;
    INT_PTR m_grow_by = 0;
};

// A typed view of a pointer array: CTypedPtrArray<CObArray, CRecord*>. The elements are stored
// as BASE's pointers; TYPE must derive from CObject (singly, as the platform requires).
template <class BASE, class TYPE> class CTypedPtrArray : public BASE {
public:
    TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE::GetAt(i)); }
    TYPE& ElementAt(INT_PTR i) { return reinterpret_cast<TYPE&>(BASE::ElementAt(i)); }
    TYPE operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
    TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE::GetData()); }
    void SetAt(INT_PTR i, TYPE element) { BASE::SetAt(i, element); }
    void SetAtGrow(INT_PTR i, TYPE element) { BASE::SetAtGrow(i, element); }
    INT_PTR Add(TYPE element) { return BASE::Add(element); }
    INT_PTR Append(const CTypedPtrArray& other) { return BASE::Append(other); }
    void Copy(const CTypedPtrArray& other) { BASE::Copy(other); }
    void InsertAt(INT_PTR i, TYPE element, INT_PTR count = 1) { BASE::InsertAt(i, element, count); }
    void InsertAt(INT_PTR start, CTypedPtrArray* other) { BASE::InsertAt(start, other); }
};
