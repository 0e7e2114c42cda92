// The choice popup driven from the keyboard and by its edges: space released over a cell picks
// it, a hot key picks its choice on release (the note row has none), a press on the caption or a
// blank cell drags the popup without closing it, and left-aligned texts start at the cell's left.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/mouse_input.h"
#include "tests/support/scratch_home.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_options.h"

#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <functional>

namespace {

namespace ui = host::gui::automation;

class OptionPopupKeysTest : public SmallDialogTest {
protected:
    // Fills the popup with `count` items "选项1" ...
    static void Fill(Dlg_Options& popup, int count, int extra_columns, int width) {
        popup.Title = CString("选  择");
        popup.Extra_Columns = extra_columns;
        popup.Width = width;
        for (int i = 1; i <= count; ++i) {
            CString text;
            text.Format(L"选项%d", i);
            popup.Items.Add(text);
        }
    }
    // Runs the popup with `action` done while it shows; returns the chosen index or -1. The popup
    // opens under a cursor well inside the screen, so that it can be dragged every way.
    static int Run(Dlg_Options& popup, std::function<void(Dlg_Options&)> action) {
        SetCursorPos(300, 300);
        ui::WhenModalShown([&](CDialog& d) { action(static_cast<Dlg_Options&>(d)); });
        return popup.DoModal() == IDOK ? popup.Current : -1;
    }
    // The popup empties its cells when it closes, either way.
    static bool Open(const Dlg_Options& popup) { return !popup.Cells.empty(); }
};

TEST_F(OptionPopupKeysTest, SpaceReleasedOverACellReturnsThatCell) {
    Dlg_Options popup;
    Fill(popup, 4, 0, 120);
    popup.Current = 0;
    bool open_after_press = false, selected_on_press = false;
    const int chosen = Run(popup, [&](Dlg_Options& d) {
        const Popup_Item cell = d.Cells[2];
        const int x = cell.X + cell.Width / 2, y = cell.Y + cell.Height / 2;
        EXPECT_EQ(ui::MoveMouse(d, 0, x, y), "");
        EXPECT_EQ(ui::SendKey(d, VK_SPACE, true), "");
        open_after_press = Open(d);
        selected_on_press = d.Cells[2].Selected && !d.Cells[0].Selected;
        EXPECT_EQ(ui::SendKey(d, VK_SPACE, false), "");
    });
    EXPECT_TRUE(open_after_press);
    EXPECT_TRUE(selected_on_press);
    EXPECT_EQ(chosen, 2);
}

TEST_F(OptionPopupKeysTest, SpaceOverTheCaptionKeepsThePreselection) {
    Dlg_Options popup;
    Fill(popup, 4, 0, 120);
    popup.Current = 3;
    const int chosen = Run(popup, [](Dlg_Options& d) {
        const Popup_Edge_Cell caption = d.Edge_Cells[0];
        EXPECT_EQ(ui::MoveMouse(d, 0, caption.X + 5, caption.Y + caption.Height / 2), "");
        EXPECT_EQ(ui::SendKey(d, VK_SPACE, true), "");
        EXPECT_EQ(ui::SendKey(d, VK_SPACE, false), "");
    });
    EXPECT_EQ(chosen, 3);
}

struct Hot_Key_Case {
    const char* name;
    const char* hot_keys;
    unsigned key;
    int chosen; // -1: the key picks nothing and Escape then cancels
};

class OptionPopupHotKeyTest : public OptionPopupKeysTest,
                              public ::testing::WithParamInterface<Hot_Key_Case> {};

TEST_P(OptionPopupHotKeyTest, HotKeyPicksItsChoiceOnRelease) {
    const Hot_Key_Case& c = GetParam();
    Dlg_Options popup;
    Fill(popup, 3, 0, 120);
    popup.Note = CString("备  注");
    popup.Hot_Keys = CString(c.hot_keys);
    popup.Current = 2;
    bool open_after_press = false, open_after_release = false;
    const int chosen = Run(popup, [&](Dlg_Options& d) {
        EXPECT_EQ(ui::SendKey(d, c.key, true), "");
        open_after_press = Open(d);
        EXPECT_EQ(ui::SendKey(d, c.key, false), "");
        open_after_release = Open(d);
        if (open_after_release) {
            EXPECT_TRUE(d.Cells[2].Selected); // a key without a choice leaves the preselection
            EXPECT_EQ(ui::PressKey(d, VK_ESCAPE), "");
        }
    });
    EXPECT_TRUE(open_after_press);
    EXPECT_EQ(open_after_release, c.chosen < 0);
    EXPECT_EQ(chosen, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Keys, OptionPopupHotKeyTest,
                         ::testing::Values(Hot_Key_Case{"LowerCaseKeysMatchTheLetter", "abcn", 'B', 1},
                                           Hot_Key_Case{"UpperCaseKeys", "XYZN", 'Z', 2},
                                           Hot_Key_Case{"Digits", "123N", '1', 0},
                                           Hot_Key_Case{"TheNoteRowHasNoKey", "abcn", 'N', -1},
                                           Hot_Key_Case{"AKeyNotListed", "abcn", 'Q', -1}),
                         [](const ::testing::TestParamInfo<Hot_Key_Case>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(OptionPopupKeysTest, AWholeKeyStrokeAsAScriptTypesItPicksTheChoice) {
    for (const unsigned key : {unsigned('C'), unsigned(VK_SPACE)}) {
        SCOPED_TRACE(key);
        Dlg_Options popup;
        Fill(popup, 3, 0, 120);
        popup.Hot_Keys = CString("abc");
        const int chosen = Run(popup, [key](Dlg_Options& d) {
            const Popup_Item cell = d.Cells[1];
            EXPECT_EQ(ui::MoveMouse(d, 0, cell.X + cell.Width / 2, cell.Y + cell.Height / 2), "");
            EXPECT_EQ(ui::PressKey(d, key), "");
        });
        EXPECT_EQ(chosen, key == VK_SPACE ? 1 : 2);
    }
}

TEST_F(OptionPopupKeysTest, TheNoteRowIsAChoiceUnderTheGrid) {
    Dlg_Options popup;
    Fill(popup, 3, 0, 120);
    popup.Note = CString("备  注");
    popup.Current = 3;
    Popup_Item note;
    int height = 0;
    const int chosen = Run(popup, [&](Dlg_Options& d) {
        ASSERT_EQ(d.Cells.size(), 4u);
        note = d.Cells.back();
        height = d.Height;
        EXPECT_EQ(ui::PressKey(d, VK_RETURN), "");
    });
    const int pitch = g_Popup_Column_Gap + g_Popup_Item_Height;
    EXPECT_EQ(note.Text, CString("备  注"));
    EXPECT_EQ(note.Y, g_Popup_Margin + pitch * 4);
    EXPECT_TRUE(note.Selected);
    EXPECT_EQ(height, 2 * g_Popup_Margin + 1 + pitch * 5);
    EXPECT_EQ(chosen, 3);
}

struct Drag_Case {
    const char* name;
    int edge;   // index of the edge cell pressed: 0 the caption, 1 the blank cell
    int dx, dy; // the drag, kept inside the popup so that the moves reach it
};

class OptionPopupDragTest : public OptionPopupKeysTest, public ::testing::WithParamInterface<Drag_Case> {};

TEST_P(OptionPopupDragTest, PressOnAnEdgeCellMovesThePopupAndItStaysOpen) {
    Dlg_Options popup;
    Fill(popup, 5, 1, 200); // 3 rows: the second column ends in one blank cell
    popup.Current = 1;
    CRect before, after;
    bool open_after_drag = false;
    const int chosen = Run(popup, [&](Dlg_Options& d) {
        ASSERT_EQ(d.Edge_Cells.size(), 2u);
        const Popup_Edge_Cell edge = d.Edge_Cells[GetParam().edge];
        const int x = edge.X + edge.Width / 2, y = edge.Y + edge.Height / 2;
        d.GetWindowRect(&before);
        EXPECT_EQ(ui::MoveMouse(d, 0, x, y), "");
        EXPECT_EQ(ui::PressMouse(d, 0, x, y, true), "");
        QCoreApplication::processEvents(); // the posted caption press
        EXPECT_EQ(ui::MoveMouse(d, 0, x + GetParam().dx, y + GetParam().dy), "");
        // The popup has moved with the cursor: the release comes at the same client point.
        EXPECT_EQ(ui::PressMouse(d, 0, x, y, false), "");
        d.GetWindowRect(&after);
        open_after_drag = Open(d);
        if (open_after_drag) {
            EXPECT_EQ(ui::PressKey(d, VK_RETURN), "");
        }
    });
    EXPECT_EQ(after.TopLeft(), CPoint(before.left + GetParam().dx, before.top + GetParam().dy));
    EXPECT_EQ(after.Size(), before.Size());
    EXPECT_TRUE(open_after_drag);
    EXPECT_EQ(chosen, 1);
}

INSTANTIATE_TEST_SUITE_P(Edges, OptionPopupDragTest,
                         ::testing::Values(Drag_Case{"Caption", 0, 30, 20},
                                           Drag_Case{"BlankCell", 1, -30, -20}),
                         [](const ::testing::TestParamInfo<Drag_Case>& info) {
                             return std::string(info.param.name);
                         });

// The first column, from the cell's left, holding a dark (text) pixel inside the cell; -1 when none.
int First_Text_Column(const QImage& picture, const Popup_Item& cell) {
    for (int x = cell.X; x < cell.X + cell.Width; ++x)
        for (int y = cell.Y + 3; y < cell.Y + cell.Height - 3; ++y) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < 240)
                return x - cell.X;
        }
    return -1;
}

TEST_F(OptionPopupKeysTest, LeftAlignedTextsStartAtTheCellsLeftEdge) {
    const quorlin::test::Scratch_Folder scratch("quorlin-option-popup-align");
    ASSERT_FALSE(scratch.path().empty());
    const std::filesystem::path& folder = scratch.path();
    int offsets[2] = {-1, -1};
    int cell_width = 0;
    for (int aligned = 0; aligned <= 1; ++aligned) {
        Dlg_Options popup;
        Fill(popup, 3, 0, 200);
        popup.Left_Aligned = aligned;
        const std::string path = (folder / ("popup" + std::to_string(aligned) + ".png")).string();
        Run(popup, [&](Dlg_Options& d) {
            EXPECT_EQ(ui::SavePng(d, path), "");
            QImage picture(QString::fromStdString(path));
            ASSERT_FALSE(picture.isNull());
            offsets[aligned] = First_Text_Column(picture, d.Cells[1]);
            cell_width = d.Cells[1].Width;
            EXPECT_EQ(ui::PressKey(d, VK_ESCAPE), "");
        });
    }
    ASSERT_GE(offsets[0], 0);
    ASSERT_GE(offsets[1], 0);
    EXPECT_LE(offsets[1], 3);                   // left-aligned: the text begins at the cell's edge
    EXPECT_GE(offsets[0], cell_width / 2 - 40); // centred: the short text begins near the middle
}

} // namespace
