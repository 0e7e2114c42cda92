// The old batch to paper (command 16) writing PLT files it cannot write: the message names the
// cause the host gave (a full disk, a name too long, no permission) instead of sending the user to
// the printer and paper settings, which stays the advice for sheets sent to the printer.

#include "host/os/safe_file.h"
#include "plot/area_plot_job.h"
#include "plot/plot_settings_context.h"
#include "tests/plot/plot_batch_test_host.h"
#include "tests/support/recording_printers.h"

#include <filesystem>
#include <optional>
#include <string>

namespace {

class AreaPlotFailuresTest : public PlotBatchTest {
protected:
    void TearDown() override {
        host::os::LimitSafeWriteSpace(std::nullopt);
        PlotBatchTest::TearDown();
    }

    // The layout plots on the office printer's A3 paper, as command 16 requires of it.
    static void Use_Printer() {
        AcAxDocLock lock;
        Plot_Settings_Context context;
        ASSERT_TRUE(context.Set_Device(CString(quorlin::test::Recording_Printers::Office)));
        ASSERT_TRUE(context.Set_Canonical_Media(CString(L"iso_a3_297x420mm")));
    }

    // Runs the job over two areas into the folder; the run's own question is answered Yes.
    static void Run_Two_Areas(const std::filesystem::path& folder, int to_files) {
        Area_Plot_Job job;
        job.To_Plt_Files = to_files;
        job.Reading_Order = 0;
        job.Add_Area(AcGePoint3d(0, 0, 0), AcGePoint3d(420, 297, 0));
        job.Add_Area(AcGePoint3d(500, 0, 0), AcGePoint3d(920, 297, 0));
        job.Pick_Folder = [folder](const CString&, const CString&, CString& chosen) {
            chosen = CString::FromUtf8(folder.string());
            return true;
        };
        job.Run();
    }
};

TEST_F(AreaPlotFailuresTest, PltFilesThatCannotBeWrittenAreToldWithTheirCause) {
    quorlin::test::Recording_Printers_Installed printers(m_dir / "jobs");
    Use_Printer();
    const std::filesystem::path out = m_dir / "out";
    const struct {
        const char* name;
        std::filesystem::path folder;
        std::optional<std::size_t> space;
        const char* cause;
    } cases[] = {
        {"full disk", out, 0, "磁盘已满"},
        {"name too long", out / std::string(300, 'n'), std::nullopt, "文件名或路径过长"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_answers.PushMessageBox(IDYES);
        m_answers.PushMessageBox(IDOK);
        host::os::LimitSafeWriteSpace(c.space);
        Run_Two_Areas(c.folder, 1);
        host::os::LimitSafeWriteSpace(std::nullopt);
        EXPECT_TRUE(Box_Shown(std::string("以下图纸打印失败：第 1, 2 张\n\n原因：") + c.cause + " !"));
        EXPECT_FALSE(Box_Shown("请检查打印机与纸张设置"));
        EXPECT_TRUE(std::filesystem::is_empty(out));
    }
}

} // namespace
