/*
 * Checks editing, bulk copying and the refusal of bad indexes in an array of strings. Texts turns
 * the array into UTF-8 strings, so one comparison covers contents and order.
 */
#include "host/base/cstring_array.h"

#include "tests/host/base/cstring_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const CStringArray& a) {
    std::vector<std::string> out;
    for (const CString& s : a)
        out.push_back(s.ToUtf8());
    return out;
}

TEST(CStringArray, AddInsertRemoveAndSet) {
    CStringArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Add(L"图框"), 0);
    EXPECT_EQ(a.Add(L"A3"), 1);
    a.InsertAt(0, L"首");
    a.InsertAt(3, L"尾");
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"首", "图框", "A3", "尾"}));
    a.SetAt(2, L"A4");
    a[3] = L"末";
    a.RemoveAt(0);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"图框", "A4", "末"}));
    // The count runs past the end and is cut there, so everything from index 1 on goes.
    a.RemoveAt(1, 10);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(0), CString(L"图框"));
    // The argument refers to an element that the insertion itself moves, so its text must be held
    // before the shift.
    a.InsertAt(0, a[0], 2); // an element of the array itself
    // Setting index 4 of three elements grows the array to five and leaves index 3 empty.
    a.SetAtGrow(4, L"x");
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"图框", "图框", "图框", "", "x"}));
    EXPECT_EQ(a.GetUpperBound(), 4);
    a.RemoveAll();
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(CStringArray, AppendCopyAndInsertArray) {
    CStringArray a, b;
    a.Add(L"1");
    b.Add(L"2");
    b.Add(L"3");
    EXPECT_EQ(a.Append(b), 1);
    a.InsertAt(0, &b);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"2", "3", "1", "2", "3"}));
    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 5);
}

TEST(CStringArray, OutOfRangeIsRefused) {
    CStringArray a;
    a.Add(L"x");
    EXPECT_DEBUG_DEATH(a.SetAt(1, L"y"), "out of range");
    EXPECT_DEBUG_DEATH(a.RemoveAt(-1), "out of range");
#ifdef NDEBUG
    // In this build the refused SetAt and RemoveAt above ran and left the array as it was.
    EXPECT_TRUE(a.GetAt(7).IsEmpty());
    EXPECT_EQ(a.GetSize(), 1);
#endif
}

} // namespace
