// The drawing tools' dialogs driven as a user drives them: the font check (835) with its
// replacement popup, the attribute brush's rows (833) and the outer-frame settings (831); and
// their pictures.

#include "host/gui/application.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/list_ctrl.h"
#include "host/gui/module_resources.h"
#include "host/gui/mouse_input.h"
#include "res/plugin_resources.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "tests/tools/tools_test_host.h"
#include "tests/ui/dialog_pictures.h"
#include "tools/outer_frame.h"
#include "ui/dlg_font.h"
#include "ui/dlg_options.h"
#include "ui/dlg_prop_revise.h"
#include "ui/dlg_rec_setting.h"

#include <QFontDatabase>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace ui = host::gui::automation;
using namespace font_fixtures;

// Drives dialogs through their real controls and checks what the lists, buttons and settings show
// afterwards. The fixture's SetUp attaches the dialog templates and sets the replacement fonts in
// the global configuration; a test then fills a dialog object with data, and Run shows it modally
// while a callback does the clicking. Choose nests a second modal popup inside that callback.
// Callbacks have to be registered before the call that opens their dialog, because that call
// returns only once the dialog has closed. Configuration and outer-frame settings are process-wide
// state, so tests set them before relying on them.
class ToolDialogsTest : public ToolsTest {
protected:
    void SetUp() override {
        // The dialogs draw with the machine's fonts: Qt reads fontconfig's configuration before the
        // test points fontconfig at its own font folders.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        host::gui::EnsureApplication();
        QFontDatabase::families();
        ToolsTest::SetUp();
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so no dialog is opened without
        // its template; TearDown still runs.
        ASSERT_TRUE(Attach_Plugin_Resources(host::gui::ProgramInstance(), &error)) << error;
        // Both names are files that Put_Fonts writes, so a popup can preselect them. Tests change
        // these globals by choosing fonts, which is why they are set again before every test.
        g_BPlot_Config.Replacement_Font = CString(L"zenkor_en.shx");
        g_BPlot_Config.Replacement_Big_Font = CString(L"zenkor_hz.shx");
        SetCursorPos(400, 300);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the resources go before the base fixture is torn
        // down.
        host::gui::DetachModuleResources(host::gui::ProgramInstance());
        ToolsTest::TearDown();
    }

    // SHX fonts "f000.shx" ... on the machine, the replacement fonts among them, and the big fonts
    // hztxt.shx and zenkor_hz.shx.
    void Put_Fonts(int count) {
        // The normal SHX fonts come to count + 2, since romans.shx and zenkor_en.shx are added
        // below; the big fonts are counted apart. Put_Fonts(3) therefore gives a font popup of 5
        // items and a big-font popup of 2. Zero is allowed and leaves just the four named files.
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "fonts/f%03d.shx", i);
            Put(name, Shx_Font());
        }
        Put("fonts/romans.shx", Shx_Font());
        Put("fonts/zenkor_en.shx", Shx_Font());
        Put("fonts/hztxt.shx", Shx_Big_Font());
        Put("fonts/zenkor_hz.shx", Shx_Big_Font());
    }

    // Appends a style as if a drawing had been scanned. The missing flags are taken from the
    // caller and not looked up among the font files: "txt.shx" counts as present in these tests
    // although Put_Fonts never writes it.
    static Text_Style* Add_Style(Dlg_Font& dialog, const char* name, const char* font, const char* big_font,
                                 const char* typeface, bool font_missing, bool big_font_missing) {
        auto* style = new Text_Style;
        style->Name = CString(name);
        style->Font_File = style->Stored_Font_File = CString(font);
        style->Big_Font_File = style->Stored_Big_Font_File = CString(big_font);
        style->Typeface = CString(typeface);
        style->Font_Missing = font_missing ? 1 : 0;
        style->Big_Font_Missing = big_font_missing ? 1 : 0;
        style->Any_Missing = font_missing || big_font_missing ? 1 : 0;
        dialog.All_Styles.Add(style);
        // The same pointer goes into both lists, so a replacement made through one is seen through
        // the other. All_Styles holds every style, Missing_Styles the subset the dialog lists
        // first.
        if (style->Any_Missing)
            dialog.Missing_Styles.Add(style);
        return style;
    }

    // The dialog with four styles: one whole, one without its font file (a TrueType typeface),
    // one without its big font, one without either.
    void Fill(Dlg_Font& dialog) {
        // The index has to be built after Put_Fonts has written the files, since the popups offer
        // what it found.
        dialog.Index.Build();
        Add_Style(dialog, "Standard", "txt.shx", "", "", false, false);
        Add_Style(dialog, "标题", "simsun.ttf", "", "宋体", true, false);
        Add_Style(dialog, "说明", "romans.shx", "gbcbig.shx", "", false, true);
        Add_Style(dialog, "图号", "simplex.shx", "hz.shx", "", true, true);
    }

    // Runs the dialog with `action` done while it shows.
    template <class Dialog> static int Run(Dialog& dialog, std::function<void(CDialog&)> action) {
        // The action is registered first because DoModal blocks until the dialog closes. The
        // action must therefore end by closing the dialog, with OK or Cancel, or Run would not
        // return.
        ui::WhenModalShown([&](CDialog& d) { action(d); });
        return static_cast<int>(dialog.DoModal());
    }

    // Clicks what opens the popup and chooses the popup's cell of `choice` (Escape for -1); reports
    // the popup's preselection and its column count.
    struct Popup_Seen {
        // Stays at -2 if the popup never appeared, which keeps that case apart from any real cell
        // index.
        int current = -2;
        int columns = 0;
        int items = 0;
    };
    // Returns what the popup showed before anything was chosen. `open` must run the popup to its
    // end, as the callback refers to locals of this function. `look` is optional and is called
    // while the popup is still untouched, for instance to take its picture.
    static Popup_Seen Choose(std::function<void()> open, const char* choice,
                             std::function<void(Dlg_Options&)> look = nullptr) {
        Popup_Seen seen;
        ui::WhenModalShown([&](CDialog& d) {
            auto& popup = static_cast<Dlg_Options&>(d);
            seen.current = popup.Current;
            seen.columns = popup.Extra_Columns + 1;
            seen.items = static_cast<int>(popup.Cells.size());
            if (look)
                look(popup);
            if (choice == nullptr) {
                ui::PressKey(d, VK_ESCAPE);
                return;
            }
            for (const Popup_Item& cell : popup.Cells) {
                if (cell.Text != CString(choice))
                    continue;
                // Presses and releases at the middle of the cell, in the popup's own coordinates,
                // so the choice passes through its mouse handling and not through a direct call.
                const int x = cell.X + cell.Width / 2;
                const int y = cell.Y + cell.Height / 2;
                ui::PressMouse(d, 0, x, y, true);
                ui::PressMouse(d, 0, x, y, false);
                return;
            }
            ADD_FAILURE() << "no cell " << choice;
            // Closes the popup even when the cell is absent, so that a wrong name ends as a failed
            // test and not as a modal loop that never finishes.
            ui::PressKey(d, VK_ESCAPE);
        });
        open();
        return seen;
    }

    // Gives each row as its four column texts joined by "|", such as "
    // 2|说明|romans.shx|gbcbig.shx". The first column is the row number with its leading space, so
    // expected strings must include that space.
    static std::vector<std::string> Rows(CDialog& d, int list_id) {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(list_id));
        std::vector<std::string> rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            std::string text;
            for (int column = 0; column < 4; ++column)
                text += (column > 0 ? "|" : "") + list->GetItemText(row, column).ToUtf8();
            rows.push_back(text);
        }
        return rows;
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static bool Checked(CDialog& d, int id) {
        return static_cast<CButton*>(d.GetDlgItem(id))->GetCheck() == BST_CHECKED;
    }
};

TEST(ReplacementPopupTest, ColumnsAndWidthFollowTheNumberOfFonts) {
    // Each row is font count, extra columns, width. The width is 120 for each column, the first
    // included: 400 fonts give 10 extra columns and 11 * 120 = 1320. Columns do not grow at one
    // fixed rate: 25 fonts add one, but 319 add only 7.
    const int cases[][3] = {{0, 0, 120},     {25, 1, 240},    {319, 7, 960},
                            {400, 10, 1320}, {550, 12, 1560}, {900, 20, 2520}};
    for (const auto& [count, extra, width] : cases) {
        EXPECT_EQ(Replacement_Popup_Extra_Columns(count), extra) << count;
        EXPECT_EQ(Replacement_Popup_Width(count), width) << count;
    }
}

TEST_F(ToolDialogsTest, TheFontCheckListsMissingFilesInRed) {
    Put_Fonts(3);
    Dlg_Font dialog;
    Fill(dialog);
    Run(dialog, [](CDialog& d) {
        auto& font = static_cast<Dlg_Font&>(d);
        Save_Picture(d, "dlg_font_835.png",
                     {IDC_FONT_MISSING_LABEL, IDC_FONT_LIST, IDC_FONT_REPLACE_FONTS,
                      IDC_FONT_REPLACE_BIG_FONTS, IDC_FONT_SHOW_ALL, IDOK, IDCANCEL});
        // A style with a typeface shows it in place of its font file, hence 宋体 and not simsun.ttf;
        // an empty big font shows as "---".
        const std::vector<std::string> missing = {" 1|标题|宋体|---", " 2|说明|romans.shx|gbcbig.shx",
                                                  " 3|图号|simplex.shx|hz.shx"};
        EXPECT_EQ(Rows(d, IDC_FONT_LIST), missing);
        auto* list = static_cast<ListCtrl_RudavUriz*>(d.GetDlgItem(IDC_FONT_LIST));
        // Red marks the number of a row with something missing and the cell of the missing file
        // itself. The name column stays plain, and so does "---", as having no big font is not a
        // missing one.
        const bool red[3][4] = {
            {true, false, true, false}, {true, false, false, true}, {true, false, true, true}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(list->Is_Red_Cell(row, column), red[row][column]) << row << "," << column;
        EXPECT_TRUE(Enabled(d, IDC_FONT_SHOW_ALL));
        EXPECT_TRUE(Enabled(d, IDC_FONT_REPLACE_FONTS));
        EXPECT_TRUE(Enabled(d, IDC_FONT_REPLACE_BIG_FONTS));
        ui::SetCheck(d, IDC_FONT_SHOW_ALL, true);
        // Showing all adds the complete style and numbers the rows anew: Standard becomes row 1
        // and pushes 标题 down to 2.
        EXPECT_EQ(Rows(d, IDC_FONT_LIST).size(), 4u);
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[0], " 1|Standard|txt.shx|---");
        ui::Click(d, IDOK);
        // OK asks for regeneration even though nothing was replaced here; the replacement test
        // below checks that Cancel does not, even after replacements.
        EXPECT_EQ(font.Regenerate, 1);
    });
}

TEST_F(ToolDialogsTest, WithNothingMissingEveryStyleShowsAndNothingCanBeReplaced) {
    Put_Fonts(3);
    Dlg_Font dialog;
    dialog.Index.Build();
    Add_Style(dialog, "Standard", "txt.shx", "", "", false, false);
    Run(dialog, [](CDialog& d) {
        // With no missing style the short list would be empty, so the box starts ticked and is
        // locked.
        EXPECT_TRUE(Checked(d, IDC_FONT_SHOW_ALL));
        EXPECT_FALSE(Enabled(d, IDC_FONT_SHOW_ALL));
        EXPECT_FALSE(Enabled(d, IDC_FONT_REPLACE_FONTS));
        EXPECT_FALSE(Enabled(d, IDC_FONT_REPLACE_BIG_FONTS));
        EXPECT_EQ(Rows(d, IDC_FONT_LIST).size(), 1u);
        ui::Click(d, IDCANCEL);
    });
}

TEST_F(ToolDialogsTest, ReplacementsForOneRowSelectedRowsAndEveryMissingFile) {
    Put_Fonts(3);
    Dlg_Font dialog;
    Fill(dialog);
    Run(dialog, [this](CDialog& d) {
        auto& font = static_cast<Dlg_Font&>(d);
        auto* list = static_cast<ListCtrl_RudavUriz*>(d.GetDlgItem(IDC_FONT_LIST));
        // One row: its own font is not offered, so the last replacement is preselected.
        Popup_Seen seen = Choose([&] { ui::ClickListCell(d, IDC_FONT_LIST, 0, 2); }, "romans.shx");
        EXPECT_EQ(seen.items, 5);
        // The popup's current cell is used as an index into Index.Shx, so the cells have to follow
        // the order of that array.
        EXPECT_EQ(font.Index.Shx[seen.current]->File_Name.ToUtf8(), "zenkor_en.shx");
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[0], " 1|标题|romans.shx|---");
        EXPECT_FALSE(list->Is_Red_Cell(0, 2));
        // The font cell loses its red at once, but the number cell keeps it, still marking the row
        // as one that had a missing file.
        EXPECT_TRUE(list->Is_Red_Cell(0, 0));
        // The typeface has to be cleared along with the replacement, or the row would go on
        // showing 宋体 in place of romans.shx.
        EXPECT_TRUE(font.Missing_Styles[0]->Typeface.IsEmpty());
        EXPECT_EQ(g_BPlot_Config.Replacement_Font.ToUtf8(), "romans.shx");
        // A cancelled popup changes nothing; the next one preselects the last choice.
        seen = Choose([&] { ui::ClickListCell(d, IDC_FONT_LIST, 2, 2); }, nullptr);
        EXPECT_EQ(font.Index.Shx[seen.current]->File_Name.ToUtf8(), "romans.shx");
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[2], " 3|图号|simplex.shx|hz.shx");
        // Three selected rows take the choice made on one of their cells.
        ui::ClickListCell(d, IDC_FONT_LIST, 0, 1);
        ui::ClickListCell(d, IDC_FONT_LIST, 2, 1, ui::Mouse::Click, MK_SHIFT);
        seen = Choose([&] { ui::ClickListCell(d, IDC_FONT_LIST, 1, 3); }, "hztxt.shx");
        EXPECT_EQ(seen.items, 2);
        // The choice reaches all selected rows, even 标题, which had no big font. The font column is
        // left alone, so simplex.shx is still missing in row 3.
        const std::vector<std::string> after = {
            " 1|标题|romans.shx|hztxt.shx", " 2|说明|romans.shx|hztxt.shx", " 3|图号|simplex.shx|hztxt.shx"};
        EXPECT_EQ(Rows(d, IDC_FONT_LIST), after);
        EXPECT_FALSE(Enabled(d, IDC_FONT_REPLACE_BIG_FONTS));
        // Every missing font file at once: only the styles whose font is missing.
        Choose([&] { ui::Click(d, IDC_FONT_REPLACE_FONTS); }, "f001.shx");
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[1], " 2|说明|romans.shx|hztxt.shx");
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[2], " 3|图号|f001.shx|hztxt.shx");
        EXPECT_FALSE(Enabled(d, IDC_FONT_REPLACE_FONTS));
        ui::Click(d, IDCANCEL);
    });
    // The rows did change while the dialog was open, but leaving by Cancel requests no
    // regeneration.
    EXPECT_EQ(dialog.Regenerate, 0);
}

TEST_F(ToolDialogsTest, ThePopupSpreadsManyFontsOverColumns) {
    // With the two replacement fonts: 25, 400 and 900 normal SHX fonts.
    const int counts[][2] = {{23, 2}, {398, 11}, {898, 21}};
    for (const auto& [count, columns] : counts) {
        // Starts each round from an empty folder, so that the item count below is exactly count +
        // 2.
        std::filesystem::remove_all(m_dir / "fonts");
        Put_Fonts(count);
        Dlg_Font dialog;
        Fill(dialog);
        Run(dialog, [&](CDialog& d) {
            const bool picture = count == 23;
            const Popup_Seen seen = Choose([&] { ui::Click(d, IDC_FONT_REPLACE_FONTS); }, nullptr,
                                           [picture](Dlg_Options& popup) {
                                               if (picture)
                                                   Save_Picture(popup, "dlg_font_replacement_popup.png", {});
                                           });
            EXPECT_EQ(seen.items, count + 2);
            EXPECT_EQ(seen.columns, columns) << count;
            ui::Click(d, IDCANCEL);
        });
    }
}

TEST_F(ToolDialogsTest, HeaderClicksSortTheStylesEachColumnAlternately) {
    Put_Fonts(0);
    Dlg_Font dialog;
    Fill(dialog);
    Run(dialog, [](CDialog& d) {
        // By code point 图 comes before 标 and 标 before 说, so the first click on the names sorts
        // downwards and the second upwards. Columns 2 and 3 begin upwards whatever was clicked
        // before, which shows that each column keeps its own direction. The numbers follow the
        // position, so the top row is always 1.
        ui::ClickListHeader(d, IDC_FONT_LIST, 1);
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[0], " 1|说明|romans.shx|gbcbig.shx");
        ui::ClickListHeader(d, IDC_FONT_LIST, 1);
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[0], " 1|图号|simplex.shx|hz.shx");
        ui::ClickListHeader(d, IDC_FONT_LIST, 2);
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[0], " 1|说明|romans.shx|gbcbig.shx");
        ui::ClickListHeader(d, IDC_FONT_LIST, 3);
        EXPECT_EQ(Rows(d, IDC_FONT_LIST)[0], " 1|标题|宋体|---");
        ui::Click(d, IDCANCEL);
    });
}

class AttributeDialogTest : public ToolDialogsTest {
protected:
    // Hides the base fixture's Fill. The records go in out of tag order, which lets the test see
    // the dialog sort them, and with a last field of 1, which shows as a tick.
    static void Fill(Dlg_Prop_Revise& dialog) {
        for (const auto& [tag, value] : {std::pair{"TITLE", "总平面图"}, {"DATE", "2024.05"}, {"NO", "A-01"}})
            dialog.Records.append(Attribute_Record{CString(tag), CString(value), 1});
    }
};

TEST_F(AttributeDialogTest, RowsSortTickAndEdit) {
    Dlg_Prop_Revise dialog;
    Fill(dialog);
    const std::string long_value(350, 'z');
    Run(dialog, [&](CDialog& d) {
        auto& brush = static_cast<Dlg_Prop_Revise&>(d);
        Save_Picture(d, "dlg_prop_revise_833.png", {IDC_PROP_REVISE_LIST, IDC_PROP_REVISE_WRITE, IDOK});
        const std::vector<std::string> by_tag = {" 1|√|DATE|2024.05", " 2|√|NO|A-01", " 3|√|TITLE|总平面图"};
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST), by_tag);
        // The rows already stand in ascending tag order, so the first click on that header
        // reverses them. The value column starts ascending, and its third click brings back DATE,
        // NO, TITLE, the order the row numbers below depend on.
        ui::ClickListHeader(d, IDC_PROP_REVISE_LIST, 2);
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST)[0], " 1|√|TITLE|总平面图");
        ui::ClickListHeader(d, IDC_PROP_REVISE_LIST, 3);
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST)[0], " 1|√|DATE|2024.05");
        ui::ClickListHeader(d, IDC_PROP_REVISE_LIST, 3);
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST)[0], " 1|√|TITLE|总平面图");
        ui::ClickListHeader(d, IDC_PROP_REVISE_LIST, 3);
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST)[0], " 1|√|DATE|2024.05");
        // The tick column's header unticks every row, then ticks them all.
        auto* list = static_cast<ListCtrl_RudavUriz*>(d.GetDlgItem(IDC_PROP_REVISE_LIST));
        ui::ClickListHeader(d, IDC_PROP_REVISE_LIST, 1);
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST)[1], " 2|X|NO|A-01");
        EXPECT_EQ(list->Grey_Rows.length(), 3);
        // Writing needs at least one ticked row: the button goes off with the last tick and comes
        // back as soon as one row is ticked again.
        EXPECT_FALSE(Enabled(d, IDC_PROP_REVISE_WRITE));
        ui::ClickListCell(d, IDC_PROP_REVISE_LIST, 1, 1);
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST)[1], " 2|√|NO|A-01");
        EXPECT_TRUE(Enabled(d, IDC_PROP_REVISE_WRITE));
        EXPECT_EQ(list->Grey_Rows.length(), 2);
        // With one row ticked and two not, the header ticks the rest and does not clear the one.
        ui::ClickListHeader(d, IDC_PROP_REVISE_LIST, 1);
        EXPECT_TRUE(list->Grey_Rows.isEmpty());
        // A value edited in the one-line text dialog is kept whole.
        ui::WhenModalShown([&](CDialog& edit) {
            EXPECT_EQ(edit.GetTemplateId(), static_cast<UINT>(IDD_DLG_STR));
            ui::SetText(edit, IDC_STR_EDIT, CString::FromUtf8(long_value));
            ui::Click(edit, IDOK);
        });
        ui::ClickListCell(d, IDC_PROP_REVISE_LIST, 2, 3);
        // TITLE was appended first but is now at index 2: sorting reorders the records themselves
        // along with the rows, so a row number is also a record index.
        EXPECT_EQ(brush.Records[2].Value.ToUtf8(), long_value);
        EXPECT_EQ(Rows(d, IDC_PROP_REVISE_LIST)[2], " 3|√|TITLE|" + long_value);
        ui::Click(d, IDOK);
    });
    // OK empties the records, so the edited value had to be checked while the dialog was still
    // open.
    EXPECT_TRUE(dialog.Records.isEmpty());
}

TEST_F(ToolDialogsTest, OuterFrameSettingsEnableTheirEditsAndStoreOnOk) {
    // Mode 0 is no margin, 1 a fixed distance and 2 a percentage. The cases run in sequence on
    // these stored settings, so their order matters.
    Store_Outer_Frame_Settings({2, 0.0, 5.0, 0});
    struct Case {
        int radio;
        // Typed into the edit of the chosen margin.
        const char* distance;
        const char* percent;
        bool normalise;
        int result;
        Outer_Frame_Settings stored;
    };
    // A fixed margin of 0 is stored as mode 0, not as mode 1 with a zero distance. The cancelled
    // case expects exactly what the case before it stored, and its 7.5 arrives only when the same
    // input is confirmed with OK.
    const Case cases[] = {
        {IDC_REC_FIXED_MARGIN, "12.5", "5", true, IDOK, {1, 12.5, 5.0, 1}},
        {IDC_REC_FIXED_MARGIN, "0", "5", false, IDOK, {0, 0.0, 5.0, 0}},
        {IDC_REC_PERCENT_MARGIN, "", "7.5", false, IDCANCEL, {0, 0.0, 5.0, 0}},
        {IDC_REC_PERCENT_MARGIN, "", "7.5", false, IDOK, {2, 0.0, 7.5, 0}},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        Dlg_Rec_Setting dialog;
        Run(dialog, [&](CDialog& d) {
            if (!pictured)
                Save_Picture(d, "dlg_rec_setting_831.png",
                             {IDC_REC_NO_MARGIN, IDC_REC_FIXED_MARGIN, IDC_REC_PERCENT_MARGIN,
                              IDC_REC_DISTANCE, IDC_REC_PERCENT, IDC_REC_PERCENT_LABEL, IDC_REC_NORMALISE,
                              IDOK, IDCANCEL});
            // The picture is taken once, before any control is touched, so it shows the dialog as
            // it opens with the settings stored above.
            pictured = true;
            ui::SetCheck(d, c.radio, true);
            const bool fixed = c.radio == IDC_REC_FIXED_MARGIN;
            EXPECT_EQ(Enabled(d, IDC_REC_DISTANCE), fixed);
            EXPECT_EQ(Enabled(d, IDC_REC_PERCENT), !fixed);
            EXPECT_EQ(Enabled(d, IDC_REC_PERCENT_LABEL), !fixed);
            // SetText returns an empty string when the text was accepted. Typing 99 into the
            // other, disabled edit must give a message instead, and the stored values checked
            // below show that it did not get in.
            EXPECT_EQ(ui::SetText(d, fixed ? IDC_REC_DISTANCE : IDC_REC_PERCENT,
                                  CString(fixed ? c.distance : c.percent)),
                      "");
            EXPECT_NE(ui::SetText(d, fixed ? IDC_REC_PERCENT : IDC_REC_DISTANCE, CString("99")), "");
            ui::SetCheck(d, IDC_REC_NORMALISE, c.normalise);
            ui::Click(d, c.result);
        });
        const Outer_Frame_Settings stored = Outer_Frame_Settings_Now();
        EXPECT_EQ(stored.Mode, c.stored.Mode);
        EXPECT_EQ(stored.Margin, c.stored.Margin);
        EXPECT_EQ(stored.Percent, c.stored.Percent);
        EXPECT_EQ(stored.Normalise, c.stored.Normalise);
    }
    // The settings outlive the dialogs, so the defaults are put back for whatever test runs next.
    Store_Outer_Frame_Settings(Outer_Frame_Settings());
}

} // namespace
