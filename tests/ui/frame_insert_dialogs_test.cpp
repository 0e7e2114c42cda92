// The frame insertion's dialogs driven as a user would: dialog 832's scale-step combo, names taken
// and renames in its frame folder, frame files that cannot be written told with their cause,
// Escape keeping the settings, and the label position picker.

#include "host/db/entities/line.h"
#include "host/ed/documents.h"
#include "host/ed/input.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/spaces_entities.h"
#include "tests/tklib/frame_settings_kept.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_pos_select.h"
#include "ui/dlg_put_tk_setting.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace ui = host::gui::automation;

class FrameInsertDialogTest : public SmallDialogTest {
protected:
    // The base goes first because m_host and m_dir are used right after it. The fixture files are
    // copied into a folder of the test's own, so renames and failed writes do not touch the
    // originals.
    void SetUp() override {
        SmallDialogTest::SetUp();
        m_host->documents().New();
        m_frames = m_dir / "frames";
        std::filesystem::create_directories(m_frames);
        for (const char* name : {"a.dxf", "b.DXF", "c.txt"})
            std::filesystem::copy_file(
                std::filesystem::path(QUORLIN_FIXTURES) / "frame_insert" / "library" / name, m_frames / name);
        m_settings = std::make_unique<Frame_Settings_Kept>();
        g_BPlot_Config.Frame_Library_Folder = CString::FromUtf8(m_frames.string());
        Frame_Settings_Kept::Set(0, 1, 0, 2);
    }
    void TearDown() override {
        m_settings.reset();
        SmallDialogTest::TearDown();
    }
    static std::string Combo_Text(CDialog& d) {
        CString text;
        d.GetDlgItemText(IDC_PTK_STEP, text);
        return text.ToUtf8();
    }
    static int Combo_Items(CDialog& d) {
        return static_cast<int>(d.SendDlgItemMessage(IDC_PTK_STEP, CB_GETCOUNT, 0, 0));
    }

    std::filesystem::path m_frames;
    std::unique_ptr<Frame_Settings_Kept> m_settings;
};

TEST_F(FrameInsertDialogTest, TheStepComboTakesTypedPercentsAndEscapeKeepsTheSettings) {
    Dlg_Put_TK_Setting dialog;
    struct Seen {
        std::string text;
        int items;
    } typed{}, ten{}, none{};
    int listed = 0;
    ui::WhenModalShown([&](CDialog& d) {
        // Expected to be 1: of the three copied files only a.dxf is listed, as b.DXF holds no
        // frame block and c.txt is no frame file.
        listed = static_cast<int>(d.SendDlgItemMessage(IDC_PTK_LIST, LVM_GETITEMCOUNT, 0, 0));
        ui::SetText(d, IDC_PTK_STEP, "12 %");
        // The typed text is taken when the edit is left, so each SetText is followed by a Leave;
        // "12 %" and a bare "10" both come back in the combo's own form, two spaces ahead and a
        // percent sign behind.
        ui::Leave(d, IDC_PTK_STEP);
        typed = {Combo_Text(d), Combo_Items(d)};
        ui::SetText(d, IDC_PTK_STEP, "10");
        ui::Leave(d, IDC_PTK_STEP);
        ten = {Combo_Text(d), Combo_Items(d)};
        ui::SetText(d, IDC_PTK_STEP, "12.5");
        ui::Leave(d, IDC_PTK_STEP);
        // Picks the no-scaling item. The checks after the dialog expect a modulus of 0 and still a
        // percent of 12, which follows from the 12.5 typed last rather than the 10 before it: the
        // fraction is dropped and the choice leaves the percent alone.
        ui::Choose(d, IDC_PTK_STEP, 0);
        none = {Combo_Text(d), Combo_Items(d)};
        ui::SetCheck(d, IDC_PTK_MODE_FIT, true);
        ui::PressKey(d, VK_ESCAPE);
    });
    // Escape ends this dialog with IDOK, and what was set in it stays in g_BPlot_Config.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(typed.text, "  12 %");
    EXPECT_EQ(typed.items, 9);
    EXPECT_EQ(ten.text, "  10 %");
    EXPECT_EQ(none.text, "  不缩放");
    EXPECT_EQ(g_BPlot_Config.Frame_Scale_Modulus, 0);
    EXPECT_EQ(g_BPlot_Config.Frame_Scale_Percent, 12);
    EXPECT_EQ(g_BPlot_Config.Frame_Insert_Mode, 2);
}

TEST_F(FrameInsertDialogTest, NamesTakenAreRefusedAndARenameNeverReplacesAFile) {
    Dlg_Put_TK_Setting dialog;
    // Two answers for three renames, because the first one raises no box.
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    ui::WhenModalShown([&](CDialog& d) {
        // Renaming a.dxf to "A" (its own name in another case) does nothing.
        ui::WhenModalShown([](CDialog& name) {
            ui::SetText(name, IDC_STR_EDIT, "A");
            ui::Click(name, IDOK);
        });
        // The name dialog runs inside this click, which returns only when it closes, so its
        // callback has to be armed first.
        ui::ClickListCell(d, IDC_PTK_LIST, 0, 1);
        // "b" is the unlisted b.DXF (no frame block in it): the rename fails, as a move onto an
        // existing file does; it is no name clash of the list.
        ui::WhenModalShown([](CDialog& name) {
            ui::SetText(name, IDC_STR_EDIT, "b");
            ui::Click(name, IDOK);
        });
        ui::ClickListCell(d, IDC_PTK_LIST, 0, 1);
        // "B" is b.DXF too, whatever the case.
        ui::WhenModalShown([](CDialog& name) {
            ui::SetText(name, IDC_STR_EDIT, "B");
            ui::Click(name, IDOK);
        });
        ui::ClickListCell(d, IDC_PTK_LIST, 0, 1);
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string refused =
        "[文件改名报错] 文件\n\n" + (m_frames / "a.dxf").string() + "\n\n无法修改文件名 !";
    // Comparing the whole list also proves that the first rename stayed silent. Both messages name
    // a.dxf, the file being renamed, not the target.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{refused, refused}));
    EXPECT_TRUE(std::filesystem::exists(m_frames / "a.dxf"));
    EXPECT_TRUE(std::filesystem::exists(m_frames / "b.DXF"));
    EXPECT_EQ(
        std::filesystem::file_size(m_frames / "b.DXF"),
        std::filesystem::file_size(std::filesystem::path(QUORLIN_FIXTURES) / "frame_insert/library/b.DXF"));
}

// Adding a frame: a name the list holds ("A" for a.dxf) is a name clash; the name of a file that is
// not listed (b.DXF, no frame block in it) or of a folder is a frame file that cannot be made
// there, told with the failed write's text and why. Nothing is replaced.
TEST_F(FrameInsertDialogTest, AddingUnderTheNameOfAnUnlistedFileIsToldAsAFileThatCannotBeMade) {
    {
        // The document is locked while the line is appended; the block ends the lock before the
        // dialog opens.
        AcAxDocLock lock;
        auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 280, 0));
        ASSERT_FALSE(Toolkit_Spaces_Entities::Append_Entity(line, static_cast<Adesk::UInt32>(-1), true,
                                                            AcDbObjectId::kNull, AcDbObjectId::kNull)
                         .isNull());
    }
    // A folder with a frame file's name, so the write for "folder" meets a directory instead of a
    // file.
    std::filesystem::create_directory(m_frames / "folder.dxf");
    Dlg_Put_TK_Setting dialog;
    for (int i = 0; i < 3; ++i)
        m_answers.PushMessageBox(IDOK);
    ui::WhenModalShown([&](CDialog& d) {
        for (const char* name : {"A", "b", "folder"}) {
            // Each add asks for a window in the drawing, so each round needs its own script. The
            // corners -10,-10 and 410,290 enclose the line from 0,0 to 400,280 with 10 units to
            // spare on every side.
            m_host->processor().SetInput(
                std::make_unique<host::ScriptInput>(CString("W -10,-10 410,290\n\n")));
            ui::WhenModalShown([name](CDialog& box) {
                ui::SetText(box, IDC_STR_EDIT, name);
                ui::Click(box, IDOK);
            });
            ui::Click(d, IDC_PTK_ADD);
        }
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string head = "[文件报错] 文件\n\n";
    // In the order of the names typed. The second path ends in b.dxf although the file on disk is
    // b.DXF: the path is made from the typed name, and the clash is found regardless of case.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{
                           "[图框重名报错] 图框重名 !",
                           head + (m_frames / "b.dxf").string() +
                               "\n\n无法重新生成 !\n\n原因：已有同名文件（不是列出的图框），不覆盖 !",
                           head + (m_frames / "folder.dxf").string() +
                               "\n\n无法重新生成 !\n\n原因：该位置是一个文件夹，不是文件 !"}));
    EXPECT_EQ(
        std::filesystem::file_size(m_frames / "b.DXF"),
        std::filesystem::file_size(std::filesystem::path(QUORLIN_FIXTURES) / "frame_insert/library/b.DXF"));
    EXPECT_TRUE(std::filesystem::is_directory(m_frames / "folder.dxf"));
}

// A frame file that cannot be written says why: a name too long for the system (adding), a frame
// file that is read-only (redefining; refused even for root).
TEST_F(FrameInsertDialogTest, AFrameFileThatCannotBeWrittenIsToldWithItsCause) {
    {
        AcAxDocLock lock;
        auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 280, 0));
        ASSERT_FALSE(Toolkit_Spaces_Entities::Append_Entity(line, static_cast<Adesk::UInt32>(-1), true,
                                                            AcDbObjectId::kNull, AcDbObjectId::kNull)
                         .isNull());
    }
    const std::filesystem::path a = m_frames / "a.dxf";
    const std::uintmax_t a_size = std::filesystem::file_size(a);
    // Taking away all write permission makes the later redefinition fail; the size read just
    // before shows whether the file was touched.
    ASSERT_EQ(chmod(a.c_str(), 0444), 0);
    // With the extension the name has 304 bytes, beyond the 255 that common file systems allow for
    // one name.
    const std::string long_name(300, 'n');
    Dlg_Put_TK_Setting dialog;
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    ui::WhenModalShown([&](CDialog& d) {
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString("W -10,-10 410,290\n\n")));
        ui::WhenModalShown([&](CDialog& name) {
            ui::SetText(name, IDC_STR_EDIT, CString::FromUtf8(long_name));
            ui::Click(name, IDOK);
        });
        ui::Click(d, IDC_PTK_ADD);
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString("W -10,-10 410,290\n\n")));
        // Column 3 redefines the listed frame from a new window, so a second script is supplied
        // but no name is asked for.
        ui::ClickListCell(d, IDC_PTK_LIST, 0, 3);
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string head = "[文件报错] 文件\n\n";
    EXPECT_TRUE(Box_Shown(head + (m_frames / (long_name + ".dxf")).string() +
                          "\n\n无法重新生成 !\n\n原因：文件名或路径过长 !"))
        << (m_boxes.empty() ? std::string() : m_boxes.front());
    EXPECT_TRUE(
        Box_Shown(head + a.string() + "\n\n无法重新生成 !\n\n原因：没有写入权限（文件或文件夹是只读的） !"))
        << (m_boxes.empty() ? std::string() : m_boxes.back());
    EXPECT_EQ(std::filesystem::file_size(a), a_size);
}

TEST_F(FrameInsertDialogTest, ThePositionPickerShowsThePositionAndTakesAClickOrEnter) {
    // Enter keeps the current position, so the first case ends where it began. The two clicks
    // share y 67 and lie 30 apart in x: 46 hits the centre cell, value 0, and 76 its right
    // neighbour, value 8.
    const struct {
        int current;
        int press_x, press_y; // -1: Enter
        int chosen;
    } cases[] = {{2, -1, -1, 2}, {2, 46, 67, 0}, {5, 76, 67, 8}};
    for (const auto& c : cases) {
        Dlg_Pos_Select picker;
        picker.Title = L"选择文字位置";
        picker.Current = c.current;
        // Stays -1 if no cell is marked, which fails the check in every case.
        int selected = -1;
        ui::WhenModalShown([&](CDialog& d) {
            // The modal dialog shown here is the picker itself, so the downcast is valid.
            auto& popup = static_cast<Dlg_Pos_Select&>(d);
            for (const Popup_Item& cell : popup.Cells)
                if (cell.Selected)
                    selected = static_cast<int>(cell.Value);
            if (c.press_x < 0) {
                ui::PressKey(d, VK_RETURN);
                return;
            }
            ui::PressMouse(d, 0, c.press_x, c.press_y, true);
            ui::PressMouse(d, 0, c.press_x, c.press_y, false);
        });
        ASSERT_EQ(picker.DoModal(), IDOK) << c.current;
        EXPECT_EQ(selected, c.current);
        EXPECT_EQ(picker.Current, c.chosen);
    }
}

TEST_F(FrameInsertDialogTest, ThePickerLaysItsCellsOnAThreeByThreeGrid) {
    // The values don't run in reading order: 0 is the centre, 2 sits at column 0, row 0, and 8 at
    // column 2, row 1. The nine cases cover each cell of the grid once, so a swapped pair fails
    // twice.
    const struct {
        int value, column, row;
    } cases[] = {{0, 1, 1}, {1, 0, 2}, {2, 0, 0}, {3, 2, 2}, {4, 2, 0},
                 {5, 1, 0}, {6, 1, 2}, {7, 0, 1}, {8, 2, 1}};
    for (const auto& c : cases) {
        int column = -1;
        int row = -1;
        Dlg_Pos_Select::Grid_Place(c.value, column, row);
        EXPECT_EQ(column, c.column) << c.value;
        EXPECT_EQ(row, c.row) << c.value;
    }
}

} // namespace
