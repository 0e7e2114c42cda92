// The library managers with stored values a damaged or foreign library file can hold: a stamp kind
// outside the list opens the kind popup without preselection, a validity that is no date opens the
// validity dialog on today; and a double click on the empty list while a row stays selected adds
// nothing.

#include "host/ed/command_stack.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/module_resources.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "signs/library_files.h"
#include "signs/stamp_library.h"
#include "tests/signs/sign_test_host.h"
#include "ui/dlg_options.h"
#include "ui/dlg_sign_lib.h"
#include "ui/dlg_stamp_lib.h"

namespace {

namespace ui = host::gui::automation;

// Wrapped as a command so that Run can start the dialog from the editor's input like a user would;
// the DoModal result goes to the command output.
void Stamp_Manager_Command() {
    Dlg_Stamp_Lib dialog;
    acutPrintf(L"\nresult %d", static_cast<int>(dialog.DoModal()));
}

void Sign_Manager_Command() {
    Dlg_Sign_Lib dialog;
    acutPrintf(L"\nresult %d", static_cast<int>(dialog.DoModal()));
}

class SignManagersTest : public SignTest {
protected:
    void SetUp() override {
        SignTest::SetUp();
        // Both commands share one group, which lets TearDown take them out with a single
        // removeGroup.
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestStamps", L"TestStamps", ACRX_CMD_MODAL,
                                Stamp_Manager_Command);
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestSigns", L"TestSigns", ACRX_CMD_MODAL,
                                Sign_Manager_Command);
        m_lock.reset();
        std::string error;
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        // Both library paths point into the fixture's data folder, so the managers read the files
        // that the tests write there.
        g_BPlot_Config.Stamp_Library_Path = CString::FromUtf8((m_data / "Stamp.zklib2").string());
        g_BPlot_Config.Sign_Library_Path = CString::FromUtf8((m_data / "Sign.zklib1").string());
    }
    void TearDown() override {
        acedRegCmds->removeGroup(L"SIGNS_TEST");
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        SignTest::TearDown();
    }

    // A stamp library file of stamps of these kinds and validity dates, named "章0", "章1" ...
    void Write_Stamps(std::initializer_list<std::pair<int, int>> stamps) {
        // Each pair is a kind and a validity date written as year, month and day digits, such as
        // 20270101. Neither is checked here, so a test can store values that the dialogs would not
        // produce.
        Stamp_Library library;
        int i = 0;
        for (const auto& [kind, validity] : stamps) {
            auto* stamp = new ZK_Stamp;
            stamp->name = CString("章") + CString(std::to_string(i++).c_str());
            stamp->kind = kind;
            stamp->validity_date = validity;
            library.entries.Add(stamp);
        }
        ASSERT_TRUE(Write_Library_File(g_BPlot_Config.Stamp_Library_Path, library.Content(), false));
    }

    // Searches the cells the list shows at this moment. "(none)" marks a cell that is not there,
    // which keeps it apart from a cell with empty text.
    static CString Cell(CDialog& dialog, int row, int column) {
        std::vector<ui::ListCell> cells;
        ui::ListCells(dialog, IDC_SIGNS_LIST, cells);
        for (const ui::ListCell& cell : cells) {
            if (cell.row == row && cell.column == column)
                return cell.text;
        }
        return CString("(none)");
    }
};

TEST_F(SignManagersTest, AKindOutsideTheListPreselectsNoKind) {
    // The dates are good in both stamps, so the rows differ in the kind alone: 2 is in the list, 9
    // is not.
    Write_Stamps({{2, 20270101}, {9, 20270101}});
    std::vector<int> current;
    // DoModal does not return until its dialog closes, so the actions are registered before the
    // command runs. The same holds inside: the popup's actions are registered before the click
    // that opens it.
    ui::WhenModalShown([&](CDialog& manager) {
        for (int row : {0, 1}) {
            ui::WhenModalShown([&](CDialog& popup) {
                // The cast to a reference throws if some other dialog came up, so a wrong popup
                // cannot pass unnoticed.
                current.push_back(dynamic_cast<Dlg_Options&>(popup).Current);
                ui::PressKey(popup, VK_ESCAPE);
            });
            ui::ClickListCell(manager, IDC_SIGNS_LIST, row, 7);
        }
        ui::Click(manager, IDCANCEL);
    });
    Run("TestStamps\n");
    EXPECT_EQ(current, (std::vector<int>{2, -1}));
}

TEST_F(SignManagersTest, AValidityThatIsNoDateOpensOnToday) {
    // Today is 2026-05-20.
    Write_Stamps({{0, 0}, {0, 20261340}});
    // The stored values are 0 and 20261340, which would be month 13 and day 40. Each row adds two
    // strings: the date the picker opens on, then the cell's text after OK.
    std::vector<std::string> shown;
    ui::WhenModalShown([&](CDialog& manager) {
        for (int row : {0, 1}) {
            ui::WhenModalShown([&](CDialog& validity) {
                auto* picker = dynamic_cast<CDateTimeCtrl*>(validity.GetDlgItem(IDC_DATE_PICKER));
                SYSTEMTIME date{};
                // The date is packed into digits: 2026 * 10000 + 5 * 100 + 20 gives 20260520.
                // Without a picker or a valid date nothing is added, and the final comparison
                // fails on the shorter list.
                if (picker != nullptr && picker->GetTime(&date) == GDT_VALID)
                    shown.push_back(std::to_string(date.wYear * 10000 + date.wMonth * 100 + date.wDay));
                ui::Click(validity, IDOK);
            });
            // The validity dialog opens and closes within this click, so the next line reads the
            // cell as OK left it.
            ui::ClickListCell(manager, IDC_SIGNS_LIST, row, 5);
            shown.push_back(Cell(manager, row, 5).ToUtf8());
        }
        ui::Click(manager, IDCANCEL);
    });
    Run("TestStamps\n");
    EXPECT_EQ(shown, (std::vector<std::string>{"20260520", " 2026.5.20 ", "20260520", " 2026.5.20 "}));
}

TEST_F(SignManagersTest, ADoubleClickOnTheEmptyListWithARowSelectedAddsNothing) {
    Sign_Library library;
    auto* sign = new ZK_Sign;
    sign->name = CString("甲");
    library.entries.Add(sign);
    ASSERT_TRUE(Write_Library_File(g_BPlot_Config.Sign_Library_Path, library.Content(), false));
    int rows = 0;
    ui::WhenModalShown([&](CDialog& manager) {
        // This click selects the row; the double click that follows has row -1, which lies outside
        // the rows.
        ui::ClickListCell(manager, IDC_SIGNS_LIST, 0, 0);
        // Ctrl keeps the selection through the double click's press.
        ui::ClickListCell(manager, IDC_SIGNS_LIST, -1, 0, ui::Mouse::DoubleClick, MK_CONTROL);
        // The rows are counted while the manager is still open, because its controls are gone once
        // it closes.
        rows = dynamic_cast<CListCtrl*>(manager.GetDlgItem(IDC_SIGNS_LIST))->GetItemCount();
        ui::Click(manager, IDCANCEL);
    });
    const std::string out = Run("TestSigns\n");
    EXPECT_EQ(rows, 1);
    // The text is the prompt for picking the signature's boundary lines; finding it would show
    // that adding a signature had begun.
    EXPECT_EQ(out.find("选择形成签名的边界线"), std::string::npos) << out;
}

// The stamp pictures shown by the new-stamp dialog and by the manager's preview go through the file
// "temp.zip2" of the user-data folder; it is gone once they are shown, so no seal's picture is
// left there.
TEST_F(SignManagersTest, ThePreviewFileGoesOnceThePictureIsShown) {
    const std::filesystem::path preview = m_data / "temp.zip2";
    // Adding a stamp asks for its picture file, so the answer has to wait in the queue before the
    // command starts.
    m_answers.PushFile(CString::FromUtf8(std::string(QUORLIN_FIXTURES) + "/seal_red.png"));
    // Holds four looks at the file: with the new-stamp dialog open, after it closed, with the
    // preview open, and after that closed.
    std::vector<bool> left;
    ui::WhenModalShown([&](CDialog& manager) {
        ui::WhenModalShown([&](CDialog& stamp) {
            left.push_back(std::filesystem::exists(preview));
            ui::SetText(stamp, IDC_STAMP_NAME, "出图章");
            ui::Click(stamp, IDOK);
        });
        ui::Click(manager, IDC_SIGNS_ADD);
        left.push_back(std::filesystem::exists(preview));
        ui::WhenModalShown([&](CDialog& view) {
            EXPECT_EQ(view.GetTemplateId(), static_cast<UINT>(IDD_DLG_STAMP_VIEW));
            left.push_back(std::filesystem::exists(preview));
            ui::Click(view, IDOK);
        });
        // Row 0 is the stamp just added, as the test writes no library file beforehand.
        ui::ClickListCell(manager, IDC_SIGNS_LIST, 0, 1);
        left.push_back(std::filesystem::exists(preview));
        ui::Click(manager, IDCANCEL);
    });
    Run("TestStamps\n");
    EXPECT_EQ(left, (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(std::filesystem::exists(preview));
}

} // namespace
