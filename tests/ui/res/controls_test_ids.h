// Numbers of the test dialogs that carry the owner-drawn controls.
#pragma once

#define IDD_TEST_LIST 9001
#define IDD_TEST_BUTTONS 9002
#define IDC_TEST_LIST 1164
#define IDC_TEST_OTHER 9003
#define IDC_TEST_TEXTLESS 9006
#define IDC_TEST_ICON_ONLY 9007
#define IDC_TEST_PICTURE 9008
#define IDC_TEST_COLOURS 9009
#define IDB_TEST_QUADRANTS 9010
