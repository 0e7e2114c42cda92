#include "host/base/obarray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts live instances, so a test can see that the arrays never delete.
class Counted : public CObject {
public:
    explicit Counted(int v) : value(v) { ++live; }
    ~Counted() override { --live; }
    int value;
    static inline int live = 0;
};

using CountedArray = CTypedPtrArray<CObArray, Counted*>;

std::vector<int> Values(const CountedArray& a) {
    std::vector<int> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i] ? a[i]->value : -1);
    return out;
}

TEST(CObArray, InsertAtFrontRemoveAndSetAt) {
    Counted one(1), two(2), three(3), four(4);
    CountedArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Add(&two), 0);
    EXPECT_EQ(a.Add(&three), 1);
    a.InsertAt(0, &one);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));
    a.InsertAt(3, &four, 2);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 4, 4}));
    a.RemoveAt(3, 99);
    a.SetAt(1, &four);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 4, 3}));
    a[0] = &three;
    EXPECT_EQ(a.GetAt(0), &three);
    a.RemoveAt(0);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetUpperBound(), 1);
    a.SetAtGrow(4, &one);
    EXPECT_EQ(Values(a), (std::vector<int>{4, 3, -1, -1, 1}));
    a.InsertAt(7, &two);
    EXPECT_EQ(a.GetSize(), 8);
}

// A size to grow by makes room for that many elements at the first Add that needs room: they
// are added without moving the array, and it grows on past them, keeping its elements.
TEST(CObArray, GrowingByASizeMakesRoomForItOnce) {
    Counted one(1), two(2);
    CountedArray a;
    a.Add(&one);
    a.SetSize(1, 1000);
    a.Add(&two);
    Counted** data = a.GetData();
    for (int i = 2; i < 1001; ++i)
        a.Add(i % 2 != 0 ? &one : &two);
    EXPECT_EQ(a.GetData(), data) << "no move while the room lasts";
    for (int i = 1001; i < 5000; ++i)
        a.Add(&one);
    ASSERT_EQ(a.GetSize(), 5000);
    EXPECT_EQ(a[0], &one);
    EXPECT_EQ(a[1], &two);
    EXPECT_EQ(a[4999], &one);
}

TEST(CObArray, NeverDeletesItsElements) {
    Counted::live = 0;
    {
        CountedArray owner;
        CountedArray shared;
        for (int i = 0; i < 3; ++i)
            owner.Add(new Counted(i));
        shared.Append(owner);
        shared.RemoveAt(0);
        shared.RemoveAll();
        EXPECT_EQ(Counted::live, 3);
        // The owner deletes its records itself before clearing its list.
        for (INT_PTR i = 0; i < owner.GetSize(); ++i)
            delete owner[i];
        owner.RemoveAll();
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(CObArray, AppendAndCopyShareTheSameObjects) {
    Counted one(1), two(2);
    CountedArray a, b;
    a.Add(&one);
    b.Add(&two);
    EXPECT_EQ(a.Append(b), 1);
    EXPECT_EQ(a.Append(a), 2);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 1, 2}));
    b.Copy(a);
    EXPECT_EQ(b.GetAt(3), &two);
    EXPECT_EQ(a.ElementAt(2), &one);
    EXPECT_EQ(a.GetData()[1], &two);
}

TEST(CObArray, OutOfRangeIsRefused) {
    Counted one(1);
    CountedArray a;
    a.Add(&one);
    EXPECT_DEBUG_DEATH(a.RemoveAt(3), "out of range");
    EXPECT_DEBUG_DEATH(a.SetAt(-1, &one), "out of range");
#ifdef NDEBUG
    EXPECT_EQ(a.GetAt(5), nullptr);
    EXPECT_EQ(a.GetSize(), 1);
#endif
}

} // namespace
