// ALL at "选择对象": every entity of the current space not on a frozen layer, whatever the view
// shows, with the selection's filter.

#include "space_selection_fixture.h"

namespace {

using SelectionAllTest = SpaceSelectionTest;

TEST_F(SelectionAllTest, AllTakesEveryEntityOfTheCurrentSpaceThatIsNotOnAFrozenLayer) {
    resbuf* onOff = acutBuildList(8, L"OFF", RTNONE);
    resbuf* circles = acutBuildList(RTDXF0, L"CIRCLE", RTNONE);
    struct Case {
        const char* what;
        int tilemode;
        resbuf* filter;
        List expected;
    };
    const Case cases[] = {
        {"model space", 1, nullptr, {"in view", "ring", "on an off layer", "far out of view", "invisible"}},
        {"model space, layer OFF", 1, onOff, {"on an off layer"}},
        {"model space, circles", 1, circles, {"ring"}},
        {"the paper layout", 0, nullptr, {"on paper"}},
    };
    for (const Case& c : cases) {
        Tilemode(c.tilemode);
        EXPECT_EQ(Selected("ALL", c.filter), c.expected) << c.what;
    }
    acutRelRb(onOff);
    acutRelRb(circles);
}

} // namespace
