#pragma once
// AcArray<T>: the platform's growable array of values.
//
// The logical length is the number of elements, the physical length the room reserved. When full
// it grows by at least the grow length (8 by default), doubling on large arrays. It never deletes
// what pointer elements point to.
//
// An index outside [0, length) is a caller's error: debug builds assert; release builds ignore the
// call (insertAt clamps the index into [0, length]) and at()/[] answer a scratch element holding T{}
// whose writes are lost. An array of 2 MB or more has pages of its own (HugePageAllocator).

#include "host/base/huge_page_allocator.h"

#include <algorithm>
#include <cassert>
#include <vector>

template <class T> class AcArray {
public:
    explicit AcArray(int physicalLength = 0, int growLength = 8) : m_grow(growLength > 0 ? growLength : 8) {
        if (physicalLength > 0)
            m_items.reserve(static_cast<std::size_t>(physicalLength));
    }

    int length() const { return static_cast<int>(m_items.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(m_items.capacity()); }
    int growLength() const { return m_grow; }
    AcArray& setGrowLength(int n) {
        if (n > 0)
            m_grow = n;
        return *this;
    }
    bool isEmpty() const { return m_items.empty(); }

    T& at(int i) {
        if (!valid(i))
            return scratch();
        return m_items[static_cast<std::size_t>(i)];
    }
    const T& at(int i) const {
        if (!valid(i))
            return scratch();
        return m_items[static_cast<std::size_t>(i)];
    }
    T& operator[](int i) { return at(i); }
    const T& operator[](int i) const { return at(i); }
    T& first() { return at(0); }
    const T& first() const { return at(0); }
    T& last() { return at(length() - 1); }
    const T& last() const { return at(length() - 1); }
    AcArray& setAt(int i, const T& value) {
        if (valid(i))
            m_items[static_cast<std::size_t>(i)] = value;
        return *this;
    }
    AcArray& setAll(const T& value) {
        std::fill(m_items.begin(), m_items.end(), value);
        return *this;
    }

    // Answers the index of the new element.
    int append(const T& value) {
        const T copy(value); // `value` may live in this array
        makeRoom(m_items.size() + 1);
        m_items.push_back(copy);
        return length() - 1;
    }
    AcArray& append(const AcArray& other) {
        if (&other == this) {
            const AcArray copy(other);
            return append(copy);
        }
        makeRoom(m_items.size() + other.m_items.size());
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return *this;
    }
    AcArray& insertAt(int index, const T& value) {
        assert(index >= 0 && index <= length());
        const int at = std::clamp(index, 0, length());
        const T copy(value); // `value` may live in this array
        makeRoom(m_items.size() + 1);
        m_items.insert(m_items.begin() + at, copy);
        return *this;
    }
    AcArray& removeAt(int index) {
        if (valid(index))
            m_items.erase(m_items.begin() + index);
        return *this;
    }
    AcArray& removeFirst() { return removeAt(0); }
    AcArray& removeLast() { return removeAt(length() - 1); }
    // Removes the elements from `startIndex` to `endIndex`, both included.
    AcArray& removeSubArray(int startIndex, int endIndex) {
        if (valid(startIndex) && valid(endIndex) && startIndex <= endIndex)
            m_items.erase(m_items.begin() + startIndex, m_items.begin() + endIndex + 1);
        return *this;
    }
    AcArray& removeAll() {
        m_items.clear();
        return *this;
    }
    // Removes the first element equal to `value` at or after `start`.
    bool remove(const T& value, int start = 0) {
        int index = -1;
        if (!find(value, index, start))
            return false;
        removeAt(index);
        return true;
    }

    bool find(const T& value, int& foundAt, int start = 0) const {
        for (int i = std::max(start, 0); i < length(); ++i) {
            if (m_items[static_cast<std::size_t>(i)] == value) {
                foundAt = i;
                return true;
            }
        }
        return false;
    }
    int find(const T& value) const {
        int index = -1;
        return find(value, index) ? index : -1;
    }
    bool contains(const T& value, int start = 0) const {
        int index = -1;
        return find(value, index, start);
    }

    // New elements are value-initialised; shrinking drops the tail.
    AcArray& setLogicalLength(int n) {
        const std::size_t size = static_cast<std::size_t>(std::max(n, 0));
        makeRoom(size);
        m_items.resize(size);
        return *this;
    }
    // Below the logical length this truncates the array.
    AcArray& setPhysicalLength(int n) {
        const std::size_t size = static_cast<std::size_t>(std::max(n, 0));
        if (size < m_items.size())
            m_items.resize(size);
        if (size > m_items.capacity())
            m_items.reserve(size);
        else
            m_items.shrink_to_fit();
        return *this;
    }
    AcArray& reverse() {
        std::reverse(m_items.begin(), m_items.end());
        return *this;
    }
    AcArray& swap(int i, int j) {
        if (valid(i) && valid(j))
            std::swap(m_items[static_cast<std::size_t>(i)], m_items[static_cast<std::size_t>(j)]);
        return *this;
    }

    T* asArrayPtr() { return m_items.data(); }
    const T* asArrayPtr() const { return m_items.data(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const AcArray& a, const AcArray& b) { return a.m_items == b.m_items; }

private:
    bool valid(int i) const {
        const bool ok = i >= 0 && i < length();
        assert(ok && "AcArray index out of range");
        return ok;
    }
    static T& scratch() {
        static thread_local T value{};
        value = T{};
        return value;
    }
    void makeRoom(std::size_t needed) {
        const std::size_t room = m_items.capacity();
        if (needed <= room)
            return;
        const std::size_t step = std::max<std::size_t>(static_cast<std::size_t>(m_grow), room);
        m_items.reserve(std::max(needed, room + step));
    }

    std::vector<T, host::HugePageAllocator<T>> m_items;
    int m_grow = 8;
};
