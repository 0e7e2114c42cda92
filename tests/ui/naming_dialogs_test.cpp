// The naming rule, default scale and filter, plot scale, renumbering and serial-number dialogs,
// driven as a user would: typing, choosing, clicking and moving the mouse over the order picture,
// OK and Cancel, and the values refused with their messages.

#include "host/ed/documents.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/module_resources.h"
#include "host/gui/mouse_input.h"
#include "ranges/frame_sheets.h"
#include "ranges/sheet_names.h"
#include "ranges/tk_library.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/spaces_entities.h"
#include "tests/shell/shell_test_host.h"
#include "tests/ui/order_picture_mouse.h"
#include "ui/dlg_name_rule.h"
#include "ui/dlg_no_set.h"
#include "ui/dlg_sc_set.h"
#include "ui/dlg_sc_setw.h"
#include "ui/dlg_tuhao.h"
#include "ui/numbering_fields.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

namespace ui = host::gui::automation;

// Reads what the control shows at this moment, so it has to be called while the dialog is open.
// The result is UTF-8, which lets it be compared directly with the string literals in the tests.
std::string Text_Of(CDialog& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return text.ToUtf8();
}

// The control pointer is used without a check, so the id must belong to a control of this dialog.
bool Enabled(CDialog& dialog, int id) {
    return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

// Takes the horizontal place as a fraction of the picture's width and the vertical place as a
// distance below its top. With nine equal tabs, the middle of tab n is (n - 0.5) / 9, so 4.5 / 9
// lands on the fifth.
CPoint Picture_Point(CDialog& dialog, double x_fraction, int y_below_top) {
    return order_picture_mouse::Picture_Point(dialog, IDC_NAMING_PICTURE, x_fraction, y_below_top);
}

// The tests pass 0.25 for the left half, which steps the order back, and 0.75 for the right half,
// which steps it forward.
void Click_Picture(CDialog& dialog, double x_fraction) {
    order_picture_mouse::Click_Picture(dialog, IDC_NAMING_PICTURE, x_fraction);
}

// The dialog, opened with the prefix "???", shows the drawing's name; the name typed in upper case
// comes back as "???" after OK.
void Expect_Drawing_Name_Both_Ways(Numbering_Dialog& dialog) {
    const CString drawing = Toolkit_Spaces_Entities::Current_Drawing_Name();
    // With an empty drawing name the comparison of the shown prefix would prove nothing. The
    // fixture's new document supplies the name.
    ASSERT_FALSE(drawing.IsEmpty());
    std::string shown;
    // The action is registered before DoModal because DoModal does not return until the dialog
    // closes. It runs while the dialog is open and must end by closing it. What it sees goes into
    // captured locals and is checked afterwards.
    ui::WhenModalShown([&](CDialog& d) {
        shown = Text_Of(d, IDC_NAMING_PREFIX);
        CString upper = drawing;
        // MakeUpper changes the string in place, hence the copy: the original drawing name is
        // still needed for the comparison below.
        ui::SetText(d, IDC_NAMING_PREFIX, upper.MakeUpper());
        ui::Click(d, IDOK);
    });
    // A failed ASSERT here leaves this helper, not the test that called it, so the caller's later
    // checks still run.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, drawing.ToUtf8());
    EXPECT_EQ(dialog.m_prefix.ToUtf8(), "???");
}

// Gives the tests a host with one new document, which supplies the drawing name, and the plugin's
// resources attached to the program instance for the dialogs to load from.
class NamingDialogTest : public ShellTest {
protected:
    // The base class goes first because the host used on the next line belongs to it. Attaching
    // the resources comes last, and a failure there stops the test body from running.
    void SetUp() override {
        ShellTest::SetUp();
        m_host->documents().New();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
    }
    // Undoes SetUp in reverse order: the resources are detached while the base fixture is still in
    // place. GoogleTest calls this even after a fatal failure in SetUp.
    void TearDown() override {
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        ShellTest::TearDown();
    }

    // Saves the dialog's picture in the test's folder and, when QUORLIN_PICTURES_DIR names a
    // folder, there too (the committed pictures of docs/pictures are made that way).
    void Save_Picture(CDialog& dialog, const std::string& name) {
        // OK and Cancel are dressed as picture buttons.
        for (int id : {IDOK, IDCANCEL})
            EXPECT_EQ(dialog.GetDlgItem(id)->GetStyle() & BS_TYPEMASK, BS_OWNERDRAW) << name << " " << id;
        const std::string path = (m_dir / name).string();
        // SavePng reports trouble as text, so an empty string means that the picture was written.
        EXPECT_EQ(ui::SavePng(dialog, path), "");
        // A floor on the size catches a file that was created but holds next to nothing.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        // getenv gives null when the variable is not set; the second copy is then skipped.
        if (const char* folder = std::getenv("QUORLIN_PICTURES_DIR")) {
            EXPECT_EQ(ui::SavePng(dialog, std::string(folder) + "/" + name), "");
        }
    }
};

// ---- Naming rule (716) ----

TEST_F(NamingDialogTest, NameRuleExampleFollowsThePaperWordsAndTheDigits) {
    Dlg_Name_Rule dialog;
    // Only the prefix is set here, so the first example also pins the dialog's defaults: numbering
    // from 1, two digits and no suffix.
    dialog.m_prefix = L"File";
    std::string first, typed, three_digits;
    ui::ControlColors colours;
    ui::WhenModalShown([&](CDialog& d) {
        first = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::GetControlColors(d, IDC_NAMING_EXAMPLE, colours);
        // The paper word is replaced row by row. The five example rows stand for sheets 1, 2, 3,
        // 11 and 12; the first two are given paper A1 and the others A2, so row three reads A2-03.
        ui::SetText(d, IDC_NAMING_PREFIX, "纸张-");
        typed = Text_Of(d, IDC_NAMING_EXAMPLE);
        // The choice is a zero-based index, one less than the digit count: index 2 gives three
        // digits, 001.
        ui::Choose(d, IDC_NAMING_DIGITS, 2);
        // This word begins with the shorter paper word used in the prefix. It has to be recognised
        // as a whole, giving A1(841x594); replacing the shorter word first would leave its last
        // two characters behind in the name.
        ui::SetText(d, IDC_NAMING_SUFFIX, "_纸张尺寸");
        three_digits = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(colours.textColor, RGB(0, 0, 200));
    EXPECT_EQ(first, "示   例\n\nFile01\n\nFile02\n\nFile03\n\n..........\n\nFile11\n\nFile12");
    EXPECT_EQ(typed, "示   例\n\nA1-01\n\nA1-02\n\nA2-03\n\n..........\n\nA2-11\n\nA2-12");
    EXPECT_EQ(three_digits, "示   例\n\nA1-001_A1(841x594)\n\nA1-002_A1(841x594)\n\nA2-003_A2(594x420)\n\n"
                            "..........\n\nA2-011_A2(594x420)\n\nA2-012_A2(594x420)");
    // The expansion is for the example alone. After OK the fields hold the words as typed, ready
    // to be expanded for real sheets.
    EXPECT_EQ(dialog.m_prefix, CString("纸张-"));
    EXPECT_EQ(dialog.m_suffix, CString("_纸张尺寸"));
    EXPECT_EQ(dialog.m_digits_choice, 2);
}

TEST_F(NamingDialogTest, NameRuleShowsTheDrawingNameForTheMarkAndReturnsTheMark) {
    Dlg_Name_Rule dialog;
    dialog.m_prefix = L"???";
    Expect_Drawing_Name_Both_Ways(dialog);
}

TEST_F(NamingDialogTest, NameRuleLoneMinusWaitsAndOtherTextIsRefused) {
    Dlg_Name_Rule dialog;
    // Queues the answer to the refusal message before the dialog runs, because the box appears in
    // the middle of the click on OK.
    m_answers.PushMessageBox(IDOK);
    std::string after_minus;
    bool open_after_refusal = false;
    bool focus_on_start = false;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_NAMING_START, "5");
        // A lone minus is the beginning of a negative number, so typing it raises no message and
        // the example stays at the last valid start, 5. Only OK treats it as an error.
        ui::SetText(d, IDC_NAMING_START, "-");
        after_minus = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::Click(d, IDOK);
        // A refused OK must leave this same dialog on top with the cursor in the faulty field.
        // Both facts are recorded now because they are gone once the dialog closes.
        open_after_refusal = CDialog::TopModal() == &d;
        focus_on_start = CWnd::GetFocus() == d.GetDlgItem(IDC_NAMING_START);
        ui::SetText(d, IDC_NAMING_START, "-3");
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Start 5 gives rows 5, 6 and 7, then 15 and 16: the last two rows are the start plus 10 and
    // plus 11.
    EXPECT_EQ(after_minus, "示   例\n\nFile05\n\nFile06\n\nFile07\n\n..........\n\nFile15\n\nFile16");
    // One box in total: the click on OK raised it, while typing the minus and later -3 raised
    // none.
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(Box_Shown("请输入一个整数"));
    EXPECT_TRUE(open_after_refusal);
    EXPECT_TRUE(focus_on_start);
    EXPECT_EQ(dialog.m_start, -3);
}

TEST_F(NamingDialogTest, NameRuleHugeStartIsHeldAtTheLargestNumber) {
    Dlg_Name_Rule dialog;
    std::string example;
    ui::WhenModalShown([&](CDialog& d) {
        // This number does not fit in an int. It is held at 2147483647 without a message.
        ui::SetText(d, IDC_NAMING_START, "99999999999");
        example = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_start, INT_MAX);
    EXPECT_TRUE(m_boxes.empty());
    // The later rows would be the start plus 1, 2, 10 and 11. They are held at the limit as well,
    // so the sum does not overflow into negative numbers.
    EXPECT_EQ(example, "示   例\n\nFile2147483647\n\nFile2147483647\n\nFile2147483647\n\n..........\n\n"
                       "File2147483647\n\nFile2147483647");
}

TEST_F(NamingDialogTest, NameRuleCancelKeepsTheCallersValues) {
    Dlg_Name_Rule dialog;
    dialog.m_prefix = L"P";
    dialog.m_sort_order = 4;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_NAMING_PREFIX, "Q");
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_sort_order, 4);
}

TEST_F(NamingDialogTest, NameRulePictureStepsWithClicksAndFollowsTheTabs) {
    Dlg_Name_Rule dialog;
    // Starting at the first order lets one click on the left half show the wrap from 1 to 9.
    dialog.m_sort_order = 1;
    std::vector<int> orders;
    std::vector<UINT> pictures;
    UINT left_cursor = 0, right_cursor = 0;
    ui::WhenModalShown([&](CDialog& d) {
        // Reads the dialog object itself, not a control: the order and its picture change as the
        // mouse acts, before OK is pressed.
        pictures.push_back(dialog.Shown_Picture());
        Click_Picture(d, 0.25);
        // The cursor shape depends on the half under the pointer, so it is read right after the
        // click, before the pointer goes elsewhere.
        left_cursor = CursorResourceId(GetCursor());
        orders.push_back(dialog.m_sort_order);
        pictures.push_back(dialog.Shown_Picture());
        Click_Picture(d, 0.75);
        right_cursor = CursorResourceId(GetCursor());
        // Two clicks on the right half are needed to see both the wrap and a plain step: 9 goes to
        // 1, then 1 goes to 2.
        Click_Picture(d, 0.75);
        orders.push_back(dialog.m_sort_order);
        // Along the tab strip: the fifth of nine tabs, then the last.
        CPoint at = Picture_Point(d, 4.5 / 9, 5);
        ui::MoveMouse(d, 0, at.x, at.y);
        orders.push_back(dialog.m_sort_order);
        // 0.97 of the width is 8.73 tab widths, inside the ninth tab. Moving over a tab selects it
        // without a click.
        at = Picture_Point(d, 0.97, 5);
        ui::MoveMouse(d, 0, at.x, at.y);
        orders.push_back(dialog.m_sort_order);
        pictures.push_back(dialog.Shown_Picture());
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(orders, (std::vector<int>{9, 2, 5, 9}));
    // Order 1 shows picture 747 and order 9 shows 746. The last two entries agree because order 9
    // is reached twice, first by wrapping and then by the tab.
    EXPECT_EQ(pictures, (std::vector<UINT>{747, 746, 746}));
    EXPECT_EQ(left_cursor, static_cast<UINT>(IDCR_ORDER_PREVIOUS));
    EXPECT_EQ(right_cursor, static_cast<UINT>(IDCR_ORDER_NEXT));
    EXPECT_EQ(dialog.m_sort_order, 9);
}

// ---- Default scale and filter (810) ----

struct Scale_Filter_Case {
    // With 1 the scale field is disabled and the case's scale text is not typed; with 0 it is
    // typed and checked.
    int auto_scale;
    const char* scale;
    const char* percent;
    const char* message; // nullptr: accepted
    // The field that must hold the focus after a refusal; 0 in the accepted cases, where it is not
    // read.
    int refused_edit;
};

class ScaleFilterTest : public NamingDialogTest, public ::testing::WithParamInterface<Scale_Filter_Case> {};

TEST_P(ScaleFilterTest, ChecksTheScaleAndThePercent) {
    const Scale_Filter_Case& c = GetParam();
    Dlg_Sc_SetW dialog;
    dialog.m_auto_scale = c.auto_scale;
    dialog.m_scale = 50;
    // An answer is queued for accepted cases too. They then check that no box was shown, so it
    // stays unused.
    m_answers.PushMessageBox(IDOK);
    bool open = false, focused = false, scale_enabled = true;
    ui::WhenModalShown([&](CDialog& d) {
        scale_enabled = Enabled(d, IDC_SCALE_VALUE);
        if (c.auto_scale == 0)
            ui::SetText(d, IDC_SCALE_VALUE, c.scale);
        ui::SetText(d, IDC_SCALE_FILTER_PERCENT, c.percent);
        ui::Click(d, IDOK);
        // An accepted OK has already closed the dialog, so there is nothing left to inspect or
        // cancel. A refused one must be cancelled, or DoModal would not return.
        if (c.message == nullptr)
            return;
        open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(c.refused_edit);
        ui::Click(d, IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(scale_enabled, c.auto_scale == 0);
    if (c.message == nullptr) {
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(m_boxes.empty());
    } else {
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        EXPECT_TRUE(Box_Shown(c.message));
    }
}

// The percent limit is inclusive: 30 passes while 30.5 and -1 are refused. Scale 0 is refused when
// entered by hand, but the last case passes with it because automatic scale leaves that field out.
INSTANTIATE_TEST_SUITE_P(Values, ScaleFilterTest,
                         ::testing::Values(Scale_Filter_Case{0, "100", "30", nullptr, 0},
                                           Scale_Filter_Case{0, "100", "30.5", "过滤比例应在 0 ~ 30 % 之间 !",
                                                             IDC_SCALE_FILTER_PERCENT},
                                           Scale_Filter_Case{0, "100", "-1", "过滤比例应在 0 ~ 30 % 之间 !",
                                                             IDC_SCALE_FILTER_PERCENT},
                                           Scale_Filter_Case{0, "0", "5", "打印比例应大于 0 !",
                                                             IDC_SCALE_VALUE},
                                           Scale_Filter_Case{1, "0", "5", nullptr, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(NamingDialogTest, ScaleFilterShowsTheScaleRoundedAndReturnsTheValues) {
    Dlg_Sc_SetW dialog;
    dialog.m_auto_scale = 0;
    // OK reads the scale back from the field's text. 99.996 is shown as 100, so the caller gets
    // exactly 100.0 and not the value it passed in.
    dialog.m_scale = 99.996;
    dialog.m_filter_percent = 2;
    std::string shown;
    ui::WhenModalShown([&](CDialog& d) {
        shown = Text_Of(d, IDC_SCALE_VALUE);
        ui::SetText(d, IDC_SCALE_FILTER_PERCENT, "12.5");
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, "100");
    EXPECT_DOUBLE_EQ(dialog.m_scale, 100.0);
    EXPECT_DOUBLE_EQ(dialog.m_filter_percent, 12.5);
    EXPECT_EQ(dialog.m_auto_scale, 0);
}

// ---- Plot scale (713) ----

TEST_F(NamingDialogTest, PlotScaleOpensRoundedAndReturnsWhatOkSees) {
    struct Case {
        double present;
        const char* shown;
        double returned;
    };
    // 50.02 opens as 50 while 12.34 keeps its decimals, so this is not plain rounding to two
    // places: a scale very close to a whole number snaps to it. As OK takes the shown text, the
    // snapped value is also the one returned.
    for (const Case& c : {Case{99.996, "100", 100.0}, Case{12.34, "12.34", 12.34}, Case{50.02, "50", 50.0}}) {
        Dlg_Sc_Set dialog;
        dialog.m_scale = c.present;
        std::string shown;
        ui::WhenModalShown([&](CDialog& d) {
            shown = Text_Of(d, IDC_SCALE_VALUE);
            ui::Click(d, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_DOUBLE_EQ(dialog.m_scale, c.returned);
    }
}

TEST_F(NamingDialogTest, PlotScaleRefusesZeroAndNegativeAndKeepsTheCaptionOfItsMode) {
    Dlg_Sc_Set dialog;
    // The mode selects the caption; mode 1 is the one whose title is checked below.
    dialog.m_mode = 1;
    // One answer for each of the two refused values, 0 and -5.
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    CString caption;
    std::vector<bool> open;
    bool focused = false;
    ui::WhenModalShown([&](CDialog& d) {
        d.GetWindowText(caption);
        for (const char* value : {"0", "-5"}) {
            ui::SetText(d, IDC_SCALE_VALUE, value);
            ui::Click(d, IDOK);
            open.push_back(CDialog::TopModal() == &d);
        }
        // Read after the second refusal and before the next edit, so it shows where the refusal
        // itself put the focus.
        focused = CWnd::GetFocus() == d.GetDlgItem(IDC_SCALE_VALUE);
        // A valid value after two refusals shows that the dialog can still be finished normally.
        ui::SetText(d, IDC_SCALE_VALUE, "250");
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, CString("统一修改打印比例"));
    EXPECT_EQ(open, (std::vector<bool>{true, true}));
    EXPECT_TRUE(focused);
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_TRUE(Box_Shown("打印比例应大于 0 !"));
    EXPECT_DOUBLE_EQ(dialog.m_scale, 250.0);
}

TEST_F(NamingDialogTest, PlotScaleOpenedAtAScreenCornerStaysOnTheMonitor) {
    // The first rectangle is the whole screen and the second its work area, 40 pixels shorter at
    // the bottom. Both the monitor and the cursor must be set before DoModal, since the dialog is
    // placed as it opens.
    host::gui::SetMonitors({host::gui::Monitor{RECT{0, 0, 1280, 800}, RECT{0, 0, 1280, 760}}});
    // Five pixels from the right edge and inside the strip below the work area, so a window opened
    // with its top left corner here would run off both ways.
    SetCursorPos(1275, 795);
    Dlg_Sc_Set dialog;
    RECT window{};
    ui::WhenModalShown([&](CDialog& d) {
        d.GetWindowRect(&window);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The monitor list is global and outlives the dialog, so it is cleared here to keep this
    // screen out of later tests.
    host::gui::SetMonitors({});
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LE(window.right, 1280);
    EXPECT_LE(window.bottom, 760);
    // A rectangle left at its initial zeros would pass the four limits above; requiring a real
    // width rules that out.
    EXPECT_GT(window.right - window.left, 200);
}

// ---- Drawing-number renumbering (826) ----

// Sheets of a small table: their drawing numbers (field A) and windows on a 2 x 2 grid.
std::vector<std::unique_ptr<Plot_Drawing2>> Sheet_Table(const std::vector<const char*>& numbers) {
    // The returned vector owns the sheets, so raw pointers taken from it are good only while it
    // lives.
    std::vector<std::unique_ptr<Plot_Drawing2>> sheets;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        auto sheet = std::make_unique<Plot_Drawing2>();
        sheet->Texts[0] = CString(numbers[i]);
        sheet->Number = static_cast<int>(i) + 1;
        // Columns alternate 1000 apart and rows go down in Y after every two sheets: index 3 lies
        // at X 1000, Y -1000.
        sheet->Min_X = (i % 2) * 1000.0;
        sheet->Max_X = sheet->Min_X + 841;
        // The whole-number division picks the row. The factor must stay a double: multiplying the
        // unsigned index by an integer -1000 would wrap to a huge value.
        sheet->Min_Y = (i / 2) * -1000.0;
        sheet->Max_Y = sheet->Min_Y + 594;
        // The file name repeats the drawing number, so a composed name tells which sheet it came
        // from.
        sheet->File_Name_By_Rule = CString(numbers[i]);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

TEST_F(NamingDialogTest, RenumberingStartsFromTheFirstSheetAndNumbersTheRows) {
    auto sheets = Sheet_Table({"S-07", "S-3", "", "S-12"});
    Dlg_TuHao dialog;
    // Splits the number of the first sheet: S-07 gives the prefix S-, the start 7 and two digits,
    // as the opening example shows.
    dialog.Start_From(*sheets[0]);
    std::string opened, edited;
    ui::ControlColors colours;
    ui::WhenModalShown([&](CDialog& d) {
        opened = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::GetControlColors(d, IDC_NAMING_EXAMPLE, colours);
        ui::Choose(d, IDC_NAMING_DIGITS, 2);
        ui::SetText(d, IDC_NAMING_SUFFIX, "a");
        edited = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(colours.textColor, RGB(0, 0, 200));
    EXPECT_EQ(opened, "示   例\n\nS-07\n\nS-08\n\nS-09\n\n..........\n\nS-17\n\nS-18");
    EXPECT_EQ(edited, "示   例\n\nS-007a\n\nS-008a\n\nS-009a\n\n..........\n\nS-017a\n\nS-018a");
    // Number_For takes a zero-based row and adds it to the start: row 3 gives 7 + 3 = 10, hence
    // S-010a. The old numbers play no part, so the blank third sheet gets one like the rest.
    for (std::size_t k = 0; k < sheets.size(); ++k)
        sheets[k]->Texts[0] = dialog.Number_For(static_cast<int>(k));
    EXPECT_EQ(sheets[0]->Texts[0], CString("S-007a"));
    EXPECT_EQ(sheets[1]->Texts[0], CString("S-008a"));
    EXPECT_EQ(sheets[2]->Texts[0], CString("S-009a"));
    EXPECT_EQ(sheets[3]->Texts[0], CString("S-010a"));
}

TEST_F(NamingDialogTest, RenumberingKeepsItsDefaultsForANumberWithoutDigits) {
    auto sheets = Sheet_Table({"总图", "S-0"});
    Dlg_TuHao dialog;
    dialog.Start_From(*sheets[0]);
    // This one has a digit, but its value is 0. Like the text without digits it changes nothing,
    // so the example still opens with the default prefix and start.
    dialog.Start_From(*sheets[1]);
    std::string opened;
    ui::WhenModalShown([&](CDialog& d) {
        opened = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(opened, "示   例\n\n结施-01\n\n结施-02\n\n结施-03\n\n..........\n\n结施-11\n\n结施-12");
}

TEST_F(NamingDialogTest, RenumberingDoesNotCutLongNumbersAndWaitsForATypedMinus) {
    Dlg_TuHao dialog;
    std::string one_digit, after_minus;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_NAMING_PREFIX, "");
        // Index 0 asks for one digit. That is a minimum width, not a limit: 9 is followed by 10,
        // which is shown in full.
        ui::Choose(d, IDC_NAMING_DIGITS, 0);
        ui::SetText(d, IDC_NAMING_START, "9");
        one_digit = Text_Of(d, IDC_NAMING_EXAMPLE);
        // As in the naming rule, an unfinished minus leaves the example on the last valid start.
        // No message follows here because -2 replaces it before OK.
        ui::SetText(d, IDC_NAMING_START, "-");
        after_minus = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::SetText(d, IDC_NAMING_START, "-2");
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(one_digit, "示   例\n\n9\n\n10\n\n11\n\n..........\n\n19\n\n20");
    EXPECT_EQ(after_minus, one_digit);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(dialog.Number_For(0), CString("-2"));
    // Counting passes through zero: -2 + 3 = 1.
    EXPECT_EQ(dialog.Number_For(3), CString("1"));
}

// ---- Serial number and sheet order (807) ----

TEST_F(NamingDialogTest, SerialExampleShowsTheNamesAsFilesWillHaveThem) {
    Dlg_No_Set dialog;
    std::string opened, cleaned;
    ui::ControlColors colours;
    ui::WhenModalShown([&](CDialog& d) {
        opened = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::GetControlColors(d, IDC_NAMING_EXAMPLE, colours);
        // A question mark and a colon cannot stand in a Windows file name. The example drops them,
        // showing AB, so the user sees the name the file will get.
        ui::SetText(d, IDC_NAMING_PREFIX, "A?B:");
        cleaned = Text_Of(d, IDC_NAMING_EXAMPLE);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(colours.textColor, RGB(0, 0, 200));
    // The row of x letters stands for the sheet's own name. The underscore before it is the
    // default suffix of the serial number.
    EXPECT_EQ(opened,
              "示   例\n\n01_xxxxxxx\n\n02_xxxxxxx\n\n03_xxxxxxx\n\n..........\n\n11_xxxxxxx\n\n12_xxxxxxx");
    EXPECT_EQ(cleaned, "示   例\n\nAB01_xxxxxxx\n\nAB02_xxxxxxx\n\nAB03_xxxxxxx\n\n..........\n\n"
                       "AB11_xxxxxxx\n\nAB12_xxxxxxx");
}

TEST_F(NamingDialogTest, SerialCheckOffKeepsOnlyThePrefix) {
    Dlg_No_Set dialog;
    dialog.m_prefix = L"P-";
    std::string example;
    std::vector<bool> enabled;
    ui::WhenModalShown([&](CDialog& d) {
        // Switching the serial off takes away the number together with its suffix, so P- is
        // followed directly by the sheet's name.
        ui::SetCheck(d, IDC_NAMING_INSERT_SERIAL, false);
        example = Text_Of(d, IDC_NAMING_EXAMPLE);
        // The prefix is listed last because it is the one expected to stay enabled; the three
        // other inputs and their labels go grey.
        for (int id : {IDC_NAMING_START, IDC_NAMING_SUFFIX, IDC_NAMING_DIGITS, IDC_NAMING_START_LABEL,
                       IDC_NAMING_SUFFIX_LABEL, IDC_NAMING_DIGITS_LABEL, IDC_NAMING_PREFIX})
            enabled.push_back(Enabled(d, id));
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(example,
              "示   例\n\nP-xxxxxxx\n\nP-xxxxxxx\n\nP-xxxxxxx\n\n..........\n\nP-xxxxxxx\n\nP-xxxxxxx");
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_EQ(dialog.m_insert_serial, 0);
}

TEST_F(NamingDialogTest, SerialPictureMovesOnlyWhenOrderedByPosition) {
    Dlg_No_Set dialog;
    // With method 0 the sheets are not ordered by position. The picture is then 696 whatever the
    // order, and neither clicks nor moves over the tabs change it.
    dialog.m_method = 0;
    dialog.m_order = 1;
    std::vector<int> orders;
    std::vector<UINT> pictures;
    ui::WhenModalShown([&](CDialog& d) {
        pictures.push_back(dialog.Shown_Picture());
        Click_Picture(d, 0.25);
        const CPoint tab = Picture_Point(d, 4.5 / 9, 5);
        ui::MoveMouse(d, 0, tab.x, tab.y);
        orders.push_back(dialog.m_order);
        // From here the mouse works: order 1 shows picture 747, the left half wraps to 9 with 746,
        // and the right half wraps back to 1.
        ui::SetCheck(d, IDC_NAMING_BY_POSITION, true);
        pictures.push_back(dialog.Shown_Picture());
        Click_Picture(d, 0.25);
        orders.push_back(dialog.m_order);
        pictures.push_back(dialog.Shown_Picture());
        Click_Picture(d, 0.75);
        orders.push_back(dialog.m_order);
        // Going back to priority brings back picture 696.
        ui::SetCheck(d, IDC_NAMING_BY_PRIORITY, true);
        pictures.push_back(dialog.Shown_Picture());
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(orders, (std::vector<int>{1, 9, 1}));
    EXPECT_EQ(pictures, (std::vector<UINT>{696, 747, 746, 696}));
    EXPECT_EQ(dialog.m_method, 0);
}

// The prefix "???" stands for the drawing's name both ways: the dialog shows the name, and a name
// typed (in any case) is stored as "???", which the frame-type names turn into the drawing's name.
TEST_F(NamingDialogTest, SerialPrefixShowsTheDrawingNameForTheMarkAndReturnsTheMark) {
    TK_Library library;
    library.Sequence_Prefix = L"???";
    Dlg_No_Set dialog;
    dialog.Take_Settings(library, 0, 1);
    Expect_Drawing_Name_Both_Ways(dialog);
    // Store_Serial tells whether it changed the library. The typed name has become the mark again,
    // which equals the stored prefix, so there is nothing to change.
    EXPECT_FALSE(dialog.Store_Serial(library));
    EXPECT_EQ(library.Sequence_Prefix.ToUtf8(), "???");
}

TEST_F(NamingDialogTest, SerialNumbersAndOrderNameASmallTableOfSheets) {
    // Sheets on a 2 x 2 grid, found in the order top left, top right, bottom left, bottom right.
    auto owned = Sheet_Table({"S-01", "S-02", "S-03", "S-04"});
    // Holds plain pointers for the sort; the sheets stay owned by the vector above, which must
    // outlive this array.
    CTypedPtrArray<CObArray, Plot_Drawing2*> sheets;
    for (auto& sheet : owned)
        sheets.Add(sheet.get());
    TK_Library library;
    // The serial starts switched off, so ticking the box in the dialog is a real change for
    // Store_Serial to report.
    library.Sequence_On = 0;
    library.Sequence_Prefix = L"";
    Dlg_No_Set dialog;
    dialog.Take_Settings(library, 0, 1);
    ui::WhenModalShown([&](CDialog& d) {
        // Ticked first because the start, suffix and digit fields are disabled while the serial is
        // off.
        ui::SetCheck(d, IDC_NAMING_INSERT_SERIAL, true);
        ui::SetText(d, IDC_NAMING_PREFIX, "工程A-");
        ui::SetText(d, IDC_NAMING_START, "7");
        ui::SetText(d, IDC_NAMING_SUFFIX, "#");
        ui::Choose(d, IDC_NAMING_DIGITS, 2);
        // Must come before the mouse move, since the order picture ignores the mouse while sheets
        // are ordered by priority.
        ui::SetCheck(d, IDC_NAMING_BY_POSITION, true);
        // Order 4: rows from the bottom, each from right to left.
        const CPoint tab = Picture_Point(d, 3.5 / 9, 5);
        ui::MoveMouse(d, 0, tab.x, tab.y);
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_order, 4);
    EXPECT_EQ(dialog.m_method, 1);
    // The first call writes the new settings and reports a change; the second finds them already
    // stored and reports none.
    EXPECT_TRUE(dialog.Store_Serial(library));
    EXPECT_FALSE(dialog.Store_Serial(library));
    // Sorting has to come before naming, because the index passed below is the sheet's place in
    // the sorted array and decides its serial number.
    Sort_Sheets(sheets, dialog.m_method == 1, dialog.m_order);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
        names.push_back(
            Compose_Sheet_Output_Name(library, static_cast<int>(i), sheets[i]->File_Name_By_Rule).ToUtf8());
    // Order 4 begins at the bottom right, so S-04 comes first with 7 + 0 = 007 and S-01 last with
    // 7 + 3 = 010. The parts join as prefix, number, suffix, sheet name.
    EXPECT_EQ(names, (std::vector<std::string>{"工程A-007#S-04", "工程A-008#S-03", "工程A-009#S-02",
                                               "工程A-010#S-01"}));
}

// ---- Pictures: every dialog as it opens, with its picture buttons ----

TEST_F(NamingDialogTest, PicturesOfTheDialogs) {
    {
        Dlg_Name_Rule dialog;
        ui::WhenModalShown([&](CDialog& d) {
            // The paper word in the prefix makes the saved example show paper sizes instead of one
            // fixed text.
            ui::SetText(d, IDC_NAMING_PREFIX, "纸张-");
            Save_Picture(d, "dlg_name_rule.png");
            ui::Click(d, IDCANCEL);
        });
        dialog.DoModal();
    }
    {
        Dlg_Sc_SetW dialog;
        // With automatic scale off the scale field is enabled, and the picture shows it so.
        dialog.m_auto_scale = 0;
        dialog.m_filter_percent = 5;
        ui::WhenModalShown([&](CDialog& d) {
            Save_Picture(d, "dlg_sc_setw.png");
            ui::Click(d, IDCANCEL);
        });
        dialog.DoModal();
    }
    {
        Dlg_Sc_Set dialog;
        ui::WhenModalShown([&](CDialog& d) {
            Save_Picture(d, "dlg_sc_set.png");
            ui::Click(d, IDCANCEL);
        });
        dialog.DoModal();
    }
    {
        Dlg_TuHao dialog;
        ui::WhenModalShown([&](CDialog& d) {
            Save_Picture(d, "dlg_tuhao.png");
            ui::Click(d, IDCANCEL);
        });
        dialog.DoModal();
    }
    {
        Dlg_No_Set dialog;
        // Ordering by position makes the dialog show the picture of order 2 in place of the fixed
        // priority picture.
        dialog.m_method = 1;
        dialog.m_order = 2;
        ui::WhenModalShown([&](CDialog& d) {
            Save_Picture(d, "dlg_no_set.png");
            ui::Click(d, IDCANCEL);
        });
        dialog.DoModal();
    }
}

} // namespace
