// A true colour keeps the palette index a drawing gave with it apart from the colour itself: equal
// colours compare equal with or without one, and the nearest index is still the colour's index.
#include "host/db/color.h"

#include <gtest/gtest.h>

namespace {

TEST(EntityColor, APairedIndexGoesWithTheTrueColourOnly) {
    AcCmEntityColor plain(18, 171, 52);
    AcCmEntityColor paired(18, 171, 52);
    paired.setPairedIndex(1);
    EXPECT_EQ(paired.pairedIndex(), 1);
    EXPECT_EQ(plain.pairedIndex(), 0);
    EXPECT_TRUE(paired == plain);
    EXPECT_EQ(paired.colorIndex(), plain.colorIndex());
    EXPECT_NE(paired.colorIndex(), 1);
    EXPECT_EQ(paired.color(), plain.color());
    EXPECT_EQ(paired.red(), 18);
    EXPECT_EQ(paired.green(), 171);
    EXPECT_EQ(paired.blue(), 52);

    // A colour set anew, or another method, has none.
    struct Case {
        const char* what;
        void (*change)(AcCmEntityColor&);
        Adesk::Int16 index;
    };
    const Case cases[] = {
        {"new true colour", [](AcCmEntityColor& c) { c.setRGB(255, 0, 0); }, 1},
        {"index", [](AcCmEntityColor& c) { c.setColorIndex(5); }, 5},
        {"by layer", [](AcCmEntityColor& c) { c.setColorMethod(AcCmEntityColor::kByLayer); }, 256},
        {"packed colour",
         [](AcCmEntityColor& c) { c.setColor((AcCmEntityColor::kByColor << 24) | 0x0000FF); }, 5},
    };
    for (const Case& c : cases) {
        AcCmEntityColor color = paired;
        c.change(color);
        EXPECT_EQ(color.pairedIndex(), 0) << c.what;
        EXPECT_EQ(color.colorIndex(), c.index) << c.what;
    }
    AcCmEntityColor index(7, 7, 7);
    index.setColorIndex(3);
    index.setPairedIndex(9);
    EXPECT_EQ(index.pairedIndex(), 0) << "an index colour takes none";
    EXPECT_EQ(index.colorIndex(), 3);
}

} // namespace
