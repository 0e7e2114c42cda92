#pragma once
// CStringArray: an array of CString values.
//
// Indices outside the array are a caller's error: debug builds assert; release builds answer an
// empty string from GetAt, ignore SetAt and RemoveAt, and ElementAt answers a scratch string whose
// writes are lost. InsertAt and SetAtGrow past the end grow the array with empty strings.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/win_types.h"

#include <vector>

class CStringArray : public CObject {
public:
    CStringArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    void SetSize(INT_PTR size);

    const CString& GetAt(INT_PTR i) const;
    CString& ElementAt(INT_PTR i);
    const CString& operator[](INT_PTR i) const { return GetAt(i); }
    CString& operator[](INT_PTR i) { return ElementAt(i); }
    void SetAt(INT_PTR i, const CString& text);
    void SetAtGrow(INT_PTR i, const CString& text);

    // Answers the index of the new element.
    INT_PTR Add(const CString& text);
    // Answers the index of the first appended element.
    INT_PTR Append(const CStringArray& other);
    void Copy(const CStringArray& other);
    void InsertAt(INT_PTR i, const CString& text, INT_PTR count = 1);
    void InsertAt(INT_PTR start, const CStringArray* other);
    void RemoveAt(INT_PTR i, INT_PTR count = 1);
    void RemoveAll() { m_items.clear(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    bool Valid(INT_PTR i) const;

    std::vector<CString> m_items;
};
