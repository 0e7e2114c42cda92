// Reading resource scripts: the statements, the styles they imply, texts and ids, and clear errors
// with line numbers for damaged scripts.

#include "host/gui/resource_script.h"
#include "host/gui/window_styles.h"

#include <gtest/gtest.h>

#include <map>

using namespace host::gui;

namespace {

// Parses `text` under the name "test.rc", which error texts then carry. Includes are answered from
// `files`, and a name not in the map counts as a file that cannot be opened. The lambda holds its
// own copy of the map, so it does not depend on the argument's lifetime.
ParseResult Parse(std::string_view text, std::map<std::string, std::string> files = {}) {
    return ParseResourceScript(text, "test.rc", [files](std::string_view name) -> std::optional<std::string> {
        const auto it = files.find(std::string(name));
        if (it == files.end())
            return std::nullopt;
        return it->second;
    });
}

// IDC_OPTION is an expression on purpose: it must come out as 1001 + 1 = 1002 when a control uses
// it.
const char* const kHeader = "#define IDD_MAIN 102\n"
                            "#define IDC_NAME 1001 // the name\n"
                            "#define IDC_OPTION (IDC_NAME + 1)\n"
                            "#define IDR_MENU 721\n"
                            "#define IDI_APP 674\n";

} // namespace

TEST(ResourceScript, DialogWithControlsStylesAndTexts) {
    const auto r = Parse(R"(#include "resource.h"
#include "afxres.h"
#pragma code_page(65001)
IDD_MAIN DIALOGEX 10, 20, 173, 50
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
EXSTYLE WS_EX_TOOLWINDOW
CAPTION "修改文件名"
FONT 9, "宋体", 400, 0, 0x86
BEGIN
    LTEXT           "  图框信息录入    ",IDC_STATIC,7,7,60,8
    EDITTEXT        IDC_NAME,7,18,159,14,ES_AUTOHSCROLL | NOT WS_BORDER
    CONTROL         "选项",IDC_OPTION,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,7,36,50,10
    DEFPUSHBUTTON   "确定 && 不刷新",IDOK,60,36,50,14
    CONTROL         "",1164,"SysListView32",LVS_REPORT | LVS_OWNERDRAWFIXED | WS_BORDER,0,0,10,10
    LTEXT           "第一行\n第二行 ""引号""\t!",887,7,7,60,20
END
)",
                         {{"resource.h", kHeader}});
    ASSERT_TRUE(r.ok) << r.error.Text();
    ASSERT_EQ(r.script.dialogs.size(), 1u);
    const DialogTemplate& d = r.script.dialogs[0];
    EXPECT_EQ(d.id, 102);
    EXPECT_EQ(std::tie(d.x, d.y, d.cx, d.cy), std::make_tuple(10, 20, 173, 50));
    EXPECT_EQ(d.style, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(d.exStyle, WS_EX_TOOLWINDOW);
    EXPECT_EQ(d.caption, "修改文件名");
    EXPECT_EQ(d.fontPointSize, 9);
    EXPECT_EQ(d.fontFace, "宋体");
    ASSERT_EQ(d.controls.size(), 6u);

    EXPECT_EQ(d.controls[0].kind, ControlKind::Static);
    // Leading and trailing spaces belong to the text and are kept.
    EXPECT_EQ(d.controls[0].text, "  图框信息录入    ");
    // The header above does not define IDC_STATIC, so the parser has to know its value -1 itself.
    EXPECT_EQ(d.controls[0].id, -1);
    // The script gives no style here; SS_LEFT and WS_GROUP are implied by LTEXT.
    EXPECT_EQ(d.controls[0].style, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP);

    EXPECT_EQ(d.controls[1].kind, ControlKind::Edit);
    EXPECT_EQ(d.controls[1].id, 1001);
    // EDITTEXT implies a border, and NOT WS_BORDER takes it away again, so the bit is absent from
    // the exact comparison.
    EXPECT_EQ(d.controls[1].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
    // Lines are counted in the outer script, starting with the #include as 1; the five lines of
    // the included header do not shift the number.
    EXPECT_EQ(d.controls[1].line, 11);

    EXPECT_EQ(d.controls[2].id, 1002);
    EXPECT_EQ(d.controls[2].className, "Button");
    // A generic CONTROL adds only WS_CHILD and WS_VISIBLE; WS_TABSTOP is present because the
    // script names it.
    EXPECT_EQ(d.controls[2].style, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP);

    // The doubled ampersand stays as written, since turning it into one visible character is left
    // to whoever shows the text.
    EXPECT_EQ(d.controls[3].text, "确定 && 不刷新");
    EXPECT_EQ(d.controls[3].id, 1);
    EXPECT_EQ(d.controls[3].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);

    EXPECT_EQ(d.controls[4].kind, ControlKind::ListView);
    // The list type is a field of its own, so it is compared under its mask, apart from the
    // owner-draw and border bits.
    EXPECT_EQ(d.controls[4].style & LVS_TYPEMASK, LVS_REPORT);

    // Inside a text, \n and \t are escapes and a doubled quote stands for one quote.
    EXPECT_EQ(d.controls[5].text, "第一行\n第二行 \"引号\"\t!");
}

TEST(ResourceScript, DialogWithoutStyleGetsTheDefaultPopupStyle) {
    const auto r = Parse("1 DIALOGEX 0,0,10,10\nCAPTION \"x\"\nBEGIN\nEND\n");
    ASSERT_TRUE(r.ok) << r.error.Text();
    // The caption adds WS_CAPTION to the default of WS_POPUP, WS_BORDER and WS_SYSMENU.
    EXPECT_EQ(r.script.dialogs[0].style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION);
}

TEST(ResourceScript, EveryControlStatementMapsToItsClassAndDefaultStyle) {
    const auto r = Parse(R"(5 DIALOGEX 0,0,100,100
BEGIN
  RTEXT "r",1,0,0,1,1
  CTEXT "c",2,0,0,1,1
  PUSHBUTTON "p",3,0,0,1,1
  CHECKBOX "k",4,0,0,1,1
  RADIOBUTTON "o",5,0,0,1,1
  AUTORADIOBUTTON "a",6,0,0,1,1,WS_GROUP
  GROUPBOX "g",7,0,0,1,1
  COMBOBOX 8,0,0,1,1,CBS_DROPDOWNLIST
  LISTBOX 9,0,0,1,1,LBS_OWNERDRAWFIXED | LBS_HASSTRINGS
  SCROLLBAR 10,0,0,1,1
  ICON 674,11,0,0
  CONTROL "",12,"msctls_progress32",PBS_SMOOTH,0,0,1,1
  CONTROL "",13,"SysTabControl32",0,0,0,1,1
  CONTROL "",14,"msctls_trackbar32",TBS_AUTOTICKS,0,0,1,1
  CONTROL "",15,"SysDateTimePick32",DTS_RIGHTALIGN,0,0,1,1
  CONTROL "",16,"Static",SS_BLACKFRAME,0,0,1,1,WS_EX_STATICEDGE
END
)");
    ASSERT_TRUE(r.ok) << r.error.Text();
    const auto& c = r.script.dialogs[0].controls;
    ASSERT_EQ(c.size(), 16u);
    const DWORD base = WS_CHILD | WS_VISIBLE;
    // Entry i belongs to the control with id i + 1, in script order, so a new statement must be
    // added at the same place in both lists. The styles are complete values: a group box has no
    // tab stop, for example, and a list box keeps its implied LBS_NOTIFY and WS_BORDER when
    // further styles are given.
    const std::pair<ControlKind, DWORD> expected[] = {
        {ControlKind::Static, base | SS_RIGHT | WS_GROUP},
        {ControlKind::Static, base | SS_CENTER | WS_GROUP},
        {ControlKind::Button, base | BS_PUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, base | BS_CHECKBOX | WS_TABSTOP},
        {ControlKind::Button, base | BS_RADIOBUTTON | WS_TABSTOP},
        {ControlKind::Button, base | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
        {ControlKind::Button, base | BS_GROUPBOX},
        {ControlKind::ComboBox, base | CBS_DROPDOWNLIST | WS_TABSTOP},
        {ControlKind::ListBox, base | LBS_NOTIFY | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {ControlKind::ScrollBar, base | SBS_HORZ},
        {ControlKind::Static, base | SS_ICON},
        {ControlKind::Progress, base | PBS_SMOOTH},
        {ControlKind::Tab, base},
        {ControlKind::Trackbar, base | TBS_AUTOTICKS},
        {ControlKind::DateTimePicker, base | DTS_RIGHTALIGN},
        {ControlKind::Static, base | SS_BLACKFRAME},
    };
    for (std::size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].kind, expected[i].first) << "control " << i;
        EXPECT_EQ(c[i].style, expected[i].second) << "control " << i;
    }
    // ICON takes an image id where other statements have a text, and the number is kept as the
    // string "674".
    EXPECT_EQ(c[10].text, "674");
    // For CONTROL the style comes before the position, so a value after the four coordinates is
    // the extended style.
    EXPECT_EQ(c[15].exStyle, WS_EX_STATICEDGE);
}

// The combo box types are values, not flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST
// 3. Adding the default 1 to a given 2 would make 3, a different type, so the default applies only
// when the script names no type, as for controls 2 and 3.
TEST(ResourceScript, AComboBoxTypeGivenReplacesTheDefaultSimpleOne) {
    const auto r = Parse(R"(5 DIALOGEX 0,0,100,100
BEGIN
  COMBOBOX 1,0,0,1,1,CBS_DROPDOWN | WS_VSCROLL
  COMBOBOX 2,0,0,1,1
  COMBOBOX 3,0,0,1,1,WS_VSCROLL
END
)");
    ASSERT_TRUE(r.ok) << r.error.Text();
    const auto& c = r.script.dialogs[0].controls;
    ASSERT_EQ(c.size(), 3u);
    const DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    EXPECT_EQ(c[0].style, base | CBS_DROPDOWN | WS_VSCROLL);
    EXPECT_EQ(c[1].style, base | CBS_SIMPLE);
    EXPECT_EQ(c[2].style, base | CBS_SIMPLE | WS_VSCROLL);
}

TEST(ResourceScript, MenusStringsAndFiles) {
    const auto r =
        Parse(R"(
#include "resource.h"
IDR_MENU MENU
BEGIN
    POPUP "统计"
    BEGIN
        MENUITEM "按A4标准统计纸张数", 32786
        MENUITEM SEPARATOR
        MENUITEM "A3", 32787, CHECKED, GRAYED
    END
END
722 BITMAP "res\\lines.bmp"
722 MENU BEGIN POPUP "x" BEGIN MENUITEM "y", 1 END END
IDI_APP ICON "res\\app.ico"
709 CURSOR "hand.cur"
STRINGTABLE
BEGIN
    IDS_NONE_DEFINED_BELOW_IS_NOT_USED, "never"
END
)",
              {{"resource.h", std::string(kHeader) + "#define IDS_NONE_DEFINED_BELOW_IS_NOT_USED 7\n"}});
    ASSERT_TRUE(r.ok) << r.error.Text();
    // The second menu is written on one line and shares the id 722 with a bitmap, which is allowed
    // because the types differ.
    ASSERT_EQ(r.script.menus.size(), 2u);
    const MenuTemplate& m = r.script.menus[0];
    EXPECT_EQ(m.id, 721);
    ASSERT_EQ(m.items.size(), 1u);
    ASSERT_TRUE(m.items[0].popup);
    ASSERT_EQ(m.items[0].children.size(), 3u);
    EXPECT_EQ(m.items[0].children[0].text, "按A4标准统计纸张数");
    EXPECT_EQ(m.items[0].children[0].id, 32786);
    EXPECT_TRUE(m.items[0].children[1].separator);
    EXPECT_TRUE(m.items[0].children[2].checked);
    EXPECT_TRUE(m.items[0].children[2].grayed);
    ASSERT_EQ(r.script.files.size(), 3u);
    EXPECT_EQ(r.script.files[0].type, ResourceType::Bitmap);
    EXPECT_EQ(r.script.files[0].id, 722);
    // The raw string holds two backslashes in the script, and its escape rule reduces them to the
    // single one expected here.
    EXPECT_EQ(r.script.files[0].file, "res\\lines.bmp");
    EXPECT_EQ(r.script.files[1].id, 674);
    EXPECT_EQ(r.script.files[2].type, ResourceType::Cursor);
    // The id is a name in the script, and the define added to the header resolves it to 7.
    EXPECT_EQ(r.script.strings.at(7), "never");
}

// Only dialog 3 may survive. APSTUDIO_INVOKED is not defined, so the first block is skipped; SHOW
// is 1, which takes the #if branch and drops dialog 4, and the #ifndef drops dialog 5. The
// DESIGNINFO block must be passed over up to its outer END despite the nested BEGIN.
TEST(ResourceScript, PreprocessorConditionsAndWizardBlocks) {
    const auto r = Parse(R"(#define SHOW 1
#ifdef APSTUDIO_INVOKED
1 TEXTINCLUDE BEGIN "resource.h\0" END
#endif
#if SHOW
3 DIALOGEX 0,0,1,1 BEGIN END
#else
4 DIALOGEX 0,0,1,1 BEGIN END
#endif
#ifndef SHOW
5 DIALOGEX 0,0,1,1 BEGIN END
#endif
/* a comment
   over lines */
GUIDELINES DESIGNINFO
BEGIN
    3, DIALOG
    BEGIN
        LEFTMARGIN, 7
    END
END
)");
    ASSERT_TRUE(r.ok) << r.error.Text();
    ASSERT_EQ(r.script.dialogs.size(), 1u);
    EXPECT_EQ(r.script.dialogs[0].id, 3);
}

// `message` is only a fragment that the error must contain, while `line` must match exactly,
// counted from 1.
struct DamagedCase {
    const char* name;
    const char* script;
    int line;
    const char* message;
};

class DamagedScript : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedScript, FailsWithLineAndReason) {
    const DamagedCase& c = GetParam();
    const auto r = Parse(c.script);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.line, c.line) << r.error.Text();
    EXPECT_NE(r.error.message.find(c.message), std::string::npos) << r.error.Text();
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // file name and line.
    EXPECT_EQ(r.error.Text().rfind("test.rc:" + std::to_string(c.line) + ": ", 0), 0u) << r.error.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedScript,
    ::testing::Values(
        DamagedCase{"UnclosedText", "1 DIALOGEX 0,0,1,1\nCAPTION \"abc\nBEGIN END\n", 2, "not closed"},
        DamagedCase{"MissingEnd", "1 DIALOGEX 0,0,1,1\nBEGIN\n  LTEXT \"a\",1,0,0,1,1\n", 4,
                    "BEGIN without END"},
        DamagedCase{"UndefinedId", "1 DIALOGEX 0,0,1,1\nBEGIN\n  EDITTEXT IDC_NOPE,0,0,1,1\nEND\n", 3,
                    "undefined name \"IDC_NOPE\""},
        DamagedCase{"UnknownStyle", "1 DIALOGEX 0,0,1,1\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN END\n", 2,
                    "WS_NOSUCH"},
        DamagedCase{"MissingComma", "1 DIALOGEX 0,0,1,1\nBEGIN\n  PUSHBUTTON \"a\" 1,0,0,1,1\nEND\n", 3,
                    "expected \",\""},
        DamagedCase{"UnknownStatement", "1 DIALOGEX 0,0,1,1\nBEGIN\n  BUTTONX \"a\",1,0,0,1,1\nEND\n", 3,
                    "unknown control statement"},
        DamagedCase{"UnknownClass",
                    "1 DIALOGEX 0,0,1,1\nBEGIN\n CONTROL \"\",1,\"RichEdit20W\",0,0,0,1,1\nEND\n", 3,
                    "unknown control class"},
        DamagedCase{"UnknownType", "\n\n7 RCDATA \"x.bin\"\n", 3, "unsupported resource type"},
        DamagedCase{"MissingInclude", "#include \"nowhere.h\"\n", 1, "cannot open include file"},
        DamagedCase{"BadNumber", "1 DIALOGEX 0,0,12x,1\nBEGIN END\n", 1, "bad number"},
        DamagedCase{"NotUtf8", "1 DIALOGEX 0,0,1,1\nCAPTION \"\xB4\xF2\xD3\xA1\"\nBEGIN END\n", 2,
                    "not UTF-8"},
        DamagedCase{"UnclosedCondition", "#ifdef X\n1 ICON \"a.ico\"\n", 3, "#if without #endif"},
        DamagedCase{"StrayEndif", "\n#endif\n", 2, "#endif without #if"},
        DamagedCase{"UnclosedComment", "/* open\n\n", 1, "comment is not closed"},
        DamagedCase{"BadMenuItem", "1 MENU\nBEGIN\n  ITEM \"a\", 1\nEND\n", 3, "expected POPUP or MENUITEM"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });
