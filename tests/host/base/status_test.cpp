/*
 * Checks the host's result codes, error names and Windows-style types against fixed values. Most
 * checks are static_assert, so a wrong constant stops the build, while a wrong text fails when the
 * tests run.
 */
#include "host/base/status.h"
#include "host/base/win_types.h"

#include <gtest/gtest.h>

namespace {

TEST(Status, ResultCodesHaveThePlatformValues) {
    static_assert(RTNORM == 5100 && RTERROR == -5001 && RTCAN == -5002 && RTNONE == 5000);
    static_assert(RTREAL == 5001 && RTSHORT == 5003 && RTSTR == 5005 && RT3DPOINT == 5009);
    static_assert(RTENAME == 5006 && RTPICKS == 5007 && RTDXF0 == 5020 && RTKWORD == -5005);
    static_assert(Acad::eOk == 0);
    EXPECT_STREQ(acadErrorStatusText(Acad::eOk), "eOk");
    EXPECT_STREQ(acadErrorStatusText(Acad::eOnLockedLayer), "eOnLockedLayer");
    EXPECT_STREQ(acadErrorStatusText(Acad::eMakeMeProxy), "eMakeMeProxy");
    // A code without a name of its own still gives a printable text.
    EXPECT_STREQ(acadErrorStatusText(static_cast<Acad::ErrorStatus>(99999)), "eUnknownErrorStatus");
}

TEST(WinTypes, ColoursKeepRedInTheLowestByte) {
    // Blue 255 gives 0xFF0000, so blue fills bits 16 to 23.
    static_assert(RGB(255, 0, 0) == 0x0000FF && RGB(0, 0, 255) == 0xFF0000);
    constexpr COLORREF c = RGB(12, 34, 56);
    static_assert(GetRValue(c) == 12 && GetGValue(c) == 34 && GetBValue(c) == 56);
    static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(TCHAR) == sizeof(wchar_t));
    EXPECT_STREQ(_T("图"), L"图");
}

} // namespace
