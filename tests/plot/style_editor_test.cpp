// The lineweight button of the plot-style lists: a choice rewrites an own table, "自行编辑" and any
// other table open the host's plot-style editor (styexe.exe beside the host program), which a
// script drives here, and the style list is read again afterwards.

#include "host/plot/devices/plot_style_table.h"
#include "plot/plot_style_tables.h"
#include "tests/plot/plot_batch_test_host.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs Edit_Style_Lineweight on real table files in the test folder and checks what it leaves
// behind. Each test sets g_Choice, the answer the scripted popup gives, and where the editor is to
// do some work also writes a script, whose path travels in an environment variable. After the call
// the test reads back the table file, the configuration, the combo box or the index. The two
// globals outlive a test, so a test that depends on one has to set it first.
int g_Choice = -1;
CString g_Popup_Title;
// Takes the popup's place and returns at once, leaving its title behind as proof that it was
// shown.
int Scripted_Popup(const CString& title, const CStringArray&, int, int, const CString&, int) {
    g_Popup_Title = title;
    return g_Choice;
}

class StyleEditorTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        g_Options_Popup = Scripted_Popup;
        m_table = m_dir / "styles" / "彩色.ctb";
        // The same arguments, 2 and 6, given to Ctb_Text yield the bytes this file is expected to
        // hold until it is changed.
        ASSERT_TRUE(Write_Ctb(CString::FromUtf8(m_table.string()), 2, 6));
        m_combo.Add(CString(L" --默认设置--"));
        m_combo.Add(CString(L" 彩色.ctb"));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a script left set would still be there
        // for the next test.
        unsetenv("QUORLIN_STYLE_EDITOR_SCRIPT");
        PlotBatchTest::TearDown();
    }
    void Script(const char* lines) {
        const fs::path script = m_dir / "editor-script.txt";
        // The unnamed stream closes at the end of this statement, so the lines are on disk before
        // the path is published.
        std::ofstream(script) << lines;
        setenv("QUORLIN_STYLE_EDITOR_SCRIPT", script.c_str(), 1);
    }
    host::plot::PlotStyleTable Table() const {
        const auto loaded = host::plot::LoadPlotStyleTable(m_table.string());
        EXPECT_TRUE(loaded.table.has_value()) << loaded.error;
        return loaded.table.value_or(host::plot::PlotStyleTable{});
    }
    fs::path m_table;
    CStringArray m_combo;
    int m_index = 1;
};

TEST_F(StyleEditorTest, AMenuChoiceRewritesTheOwnTable) {
    g_Choice = 7;
    Edit_Style_Lineweight(CString(L" 彩色.ctb"), m_combo, m_index);
    EXPECT_EQ(g_Popup_Title, CString(L"修改<彩色.ctb>的打印线宽"));
    EXPECT_EQ(g_BPlot_Config.Ctb_Lineweight_Colour, 7);
    const auto table = Table();
    for (const auto& style : table.styles)
        EXPECT_EQ(style.lineweight, 7);
}

TEST_F(StyleEditorTest, EditingByHandRunsTheEditorAndKeepsTheChoice) {
    g_Choice = 0;
    // The script counts styles from 1 and the vector from 0: "set 1" is checked in styles[0], "set
    // 2" in styles[1], and styles[2] shows that an unnamed style keeps its colour.
    Script("set 1 color 255,0,0\nset 1 lineweight 9\nset 2 screen 40\nsave\n");
    Edit_Style_Lineweight(CString(L" 彩色.ctb"), m_combo, m_index);
    EXPECT_EQ(g_BPlot_Config.Ctb_Lineweight_Colour, 0);
    const auto table = Table();
    EXPECT_EQ(static_cast<std::uint32_t>(table.styles[0].color), 0xC3FF0000u);
    EXPECT_EQ(table.styles[0].lineweight, 9);
    EXPECT_EQ(table.styles[1].screen, 40);
    EXPECT_EQ(static_cast<std::uint32_t>(table.styles[2].color), 0xC3FFFFFFu);
    EXPECT_EQ(m_combo.GetSize(), 2);
    EXPECT_EQ(m_index, 1);
}

TEST_F(StyleEditorTest, AnInvalidValueIsRefusedAndTheTableKept) {
    g_Choice = 0;
    const std::string before = Ctb_Text(2, 6);
    // A colour is given as three numbers in the test above; a word in its place must leave the
    // file byte for byte as it was, although "save" follows.
    Script("set 1 color red\nsave\n");
    Edit_Style_Lineweight(CString(L" 彩色.ctb"), m_combo, m_index);
    std::ifstream in(m_table, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
}

TEST_F(StyleEditorTest, AnotherTableOpensTheEditorWithoutThePopupAndTheListIsRefilled) {
    g_Choice = 3;
    g_Popup_Title = CString();
    const fs::path other = m_dir / "styles" / "acad.ctb";
    // A plain copy of the own table, so the name alone makes the difference in how it is treated.
    fs::copy_file(m_table, other);
    Script("set 5 policy 2\nsave\n");
    Edit_Style_Lineweight(CString(L" acad.ctb"), m_combo, m_index);
    EXPECT_TRUE(g_Popup_Title.IsEmpty());
    const auto loaded = host::plot::LoadPlotStyleTable(other.string());
    ASSERT_TRUE(loaded.table.has_value());
    EXPECT_EQ(loaded.table->styles[4].colorPolicy, 2);
    // The list now holds two tables: the combo box is refilled and keeps acad.ctb chosen.
    ASSERT_EQ(m_combo.GetSize(), 3);
    EXPECT_EQ(m_combo[1], CString(L" 彩色.ctb"));
    EXPECT_EQ(m_combo[2], CString(L" acad.ctb"));
    EXPECT_EQ(m_index, 1);
}

} // namespace
