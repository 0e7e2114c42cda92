// L at "选择对象" and acedSSGet's "L": the entity created last in the current space that shows,
// with the selection's filter; entities created later elsewhere are not looked at.

#include "space_selection_fixture.h"

namespace {

using SelectionLastTest = SpaceSelectionTest;

TEST_F(SelectionLastTest, LastTakesTheLastEntityOfTheCurrentSpaceThatShows) {
    resbuf* circles = acutBuildList(RTDXF0, L"CIRCLE", RTNONE);
    const std::string none = "<status " + std::to_string(RTERROR) + ">";
    struct Case {
        const char* what;
        int tilemode;
        resbuf* filter;
        List expected;
    };
    const Case cases[] = {
        {"model space", 1, nullptr, {"far out of view"}},
        {"model space, circles: the last that shows is a line", 1, circles, {none}},
        {"the paper layout", 0, nullptr, {"on paper"}},
    };
    for (const Case& c : cases) {
        Tilemode(c.tilemode);
        EXPECT_EQ(Selected("L", c.filter), c.expected) << c.what << ", answered L";
        EXPECT_EQ(Selected(nullptr, c.filter, L"L"), c.expected) << c.what << ", acedSSGet \"L\"";
    }
    acutRelRb(circles);
}

} // namespace
