// Pictures of the margins dialog, the named-plot-style notice and the default-style dialog as the
// offscreen platform draws them. They go to the folder QUORLIN_PICTURES_DIR names (the committed
// pictures in docs/pictures are made that way), else to the test's scratch folder.

#include "ui/default_plot_style.h"
#include "ui/dlg_margins.h"
#include "ui/plot_style_notice.h"

#include "tests/ui/output_options_test_host.h"

#include <cstdlib>

namespace {

namespace ui = host::gui::automation;

// The fixture adds to OutputOptionsTest a place for the pictures and a check on them; the host,
// the style folder and m_block come from the base.
class OutputDialogPicturesTest : public OutputOptionsTest {
protected:
    std::filesystem::path Picture(const char* name) const {
        const char* folder = std::getenv("QUORLIN_PICTURES_DIR");
        // An unset variable and an empty one both fall back to m_dir. The parentheses make the
        // file name apply to whichever folder is chosen.
        return (folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) : m_dir) / name;
    }
    static void Expect_Picture(const std::filesystem::path& path) {
        // The assertion comes first because file_size throws on a missing file. It leaves this
        // helper only, so the calling test runs on.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
};

TEST_F(OutputDialogPicturesTest, MarginsDialog) {
    const auto path = Picture("margins_dialog.png");
    // The first four numbers are the landscape sides and the last four the portrait sides, so the
    // text typed below replaces 20 5 5 5 in the picture.
    m_block.Unequal_Margins_Mm = {5, 5, 20, 5, 20, 5, 5, 5};
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_EDGE_PORTRAIT, "25 8 8 8");
        EXPECT_EQ(ui::SavePng(d, path.string()), "");
        ui::Click(d, IDCANCEL);
    });
    Edit_Side_Margins(m_block);
    Expect_Picture(path);
}

TEST_F(OutputDialogPicturesTest, NamedPlotStyleNotice) {
    const auto path = Picture("plot_style_notice.png");
    Add_Styles({"named.stb"});
    Set_Named_Styles(true);
    bool shown = false;
    // The handler is set before the call that opens the notice, since that call returns only after
    // the notice has closed.
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(ui::SavePng(d, path.string()), "");
        ui::Click(d, IDOK);
    });
    EXPECT_TRUE(Check_Plot_Style_Notice(m_block, shown));
    Expect_Picture(path);
}

TEST_F(OutputDialogPicturesTest, DefaultPlotStyleDialog) {
    const auto path = Picture("default_plot_style.png");
    Add_Styles({"acad.ctb", "monochrome.ctb", "彩色.ctb", "黑白.ctb", "蓝白.ctb"});
    // Mode 2 is the fixed-table policy, so the picture shows the dialog with 彩色.ctb as its fixed
    // table.
    g_BPlot_Config.Default_Style_Mode = 2;
    g_BPlot_Config.Fixed_Default_Style = CString("彩色.ctb");
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(ui::SavePng(d, path.string()), "");
        ui::Click(d, IDCANCEL);
    });
    int index = 0;
    Choose_Default_Plot_Style(index, 0);
    Expect_Picture(path);
}

} // namespace
