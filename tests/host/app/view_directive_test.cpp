// The console's "::view" line: the current view drawn into a PNG file as the window's view draws
// it, what that drawing left out told on the command line, and lines or files it cannot take
// refused with the reason, nothing written.
#include "host/app/drawing_view.h"
#include "host/app/view_directive.h"
#include "host/ed/editor_host.h"
#include "host/ed/views.h"
#include "host/gui/application.h"
#include "host/plot/frontend/frontend.h"
#include "tests/support/scratch_home.h"
#include "tests/support/small_work_bound.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Runs DrawViewToFile on a real EditorHost under Qt's offscreen platform and checks what it leaves
// behind: the returned string (empty on success, otherwise the reason), the PNG file, and the text
// told on the command line. Each test calls Open first, which puts a fixture's drawing in the host
// and sets the view that is then drawn. The scratch folder holds the drawing's copy, the
// application data and the images, so it has to outlast the host.
class ViewDirectiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before EnsureApplication, since Qt picks its platform when the application object is
        // made; without it the tests would need a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_dir = quorlin::test::New_Scratch_Folder("quorlin-view-directive");
        ASSERT_FALSE(m_dir.empty());
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        host::gui::EnsureApplication();
        m_host = std::make_unique<host::EditorHost>();
        // The sink appends, so m_told holds whatever is told from here on, the opening of the
        // drawing included.
        m_host->commandLine().SetSink([this](const CString& text) { m_told += text.ToUtf8(); });
    }
    void TearDown() override {
        // The host goes first, while the folder its document was opened from still exists.
        m_host.reset();
        std::filesystem::remove_all(m_dir);
    }
    // Opens a copy of the fixture and shows the A3 sheet (0, 0)-(420, 297) with a margin.
    void Open(const std::filesystem::path& fixture) {
        // The copy keeps the shared fixture untouched. copy_file fails on an existing target, so a
        // test can open a given fixture only once.
        const std::filesystem::path copy = m_dir / fixture.filename();
        std::filesystem::copy_file(fixture, copy);
        Acad::ErrorStatus status = Acad::eOk;
        ASSERT_NE(m_host->documents().Open(CString::FromUtf8(copy.string()), status), nullptr);
        host::ViewState& view = m_host->views().Current();
        // The centre is the middle of the sheet (420 / 2, 297 / 2); a height of 320 leaves 11.5
        // units above and below it.
        view.center = AcGePoint2d(210, 148.5);
        view.height = 320;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<host::EditorHost> m_host;
    std::string m_told;
};

TEST_F(ViewDirectiveTest, TheFileHoldsTheViewAsTheWindowDrawsIt) {
    Open(std::filesystem::path(QUORLIN_FIXTURES) / "frames.dxf");
    const std::filesystem::path file = m_dir / "view.png";
    EXPECT_EQ(host::app::DrawViewToFile(*m_host, "430 320 " + file.string()), "");
    QImage written(QString::fromStdString(file.string()));
    ASSERT_FALSE(written.isNull());
    const QImage drawn = host::app::RenderCurrentView(*m_host, 430, 320);
    // QImage's comparison also looks at the format, and a PNG may be read back in another one, so
    // both sides are converted first.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
    // Two blank images would be equal as well, so the drawing must also differ from plain white.
    EXPECT_NE(drawn.convertToFormat(QImage::Format_RGB32), [] {
        QImage white(430, 320, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
    EXPECT_EQ(m_told, ""); // the whole drawing: nothing to tell
}

TEST_F(ViewDirectiveTest, ADrawingEndedAtItsBoundSaysSoAsTheWindowSaysIt) {
    Open(std::filesystem::path(QUORLIN_FIXTURES) / "work_bounds" / "zigzag_ring.dxf");
    constexpr std::uint64_t kBound = 2'000'000;
    const quorlin::test::SmallWorkBound bound(kBound);
    const std::filesystem::path file = m_dir / "bounded.png";
    EXPECT_EQ(host::app::DrawViewToFile(*m_host, "430 320 " + file.string()), "");
    // Reaching the bound is no failure: the returned string stays empty, the file has its full
    // size, and only this note tells that something was left out.
    EXPECT_NE(m_told.find("\n视图：" + host::plot::WorkBoundNote(kBound)), std::string::npos) << m_told;
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(430, 320));
}

TEST_F(ViewDirectiveTest, LinesItCannotTakeAreRefusedAndWriteNothing) {
    Open(std::filesystem::path(QUORLIN_FIXTURES) / "frames.dxf");
    const std::string file = (m_dir / "refused.png").string();
    struct Case {
        std::string args;
        const char* reason;
    };
    // In the second line the path falls where the height belongs; the last has both numbers but no
    // path, hence its other reason.
    const Case cases[] = {
        {"", "a width and a height"},
        {"430 " + file, "a width and a height"},
        {"0 320 " + file, "a width and a height"},
        {"430 -5 " + file, "a width and a height"},
        {"wide 320 " + file, "a width and a height"},
        {"8193 320 " + file, "a width and a height"},
        {"430 320", "needs a file name"},
    };
    for (const Case& c : cases) {
        const std::string problem = host::app::DrawViewToFile(*m_host, c.args);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.args << ": " << problem;
    }
    // One look after the loop is enough, as the lines that name a file all name this one.
    EXPECT_FALSE(std::filesystem::exists(file));

    const std::filesystem::path missing = m_dir / "no such folder" / "view.png";
    EXPECT_EQ(host::app::DrawViewToFile(*m_host, "430 320 " + missing.string()),
              "文件夹不存在，不能写入“" + missing.string() + "”。");
    // The missing folder must not be created on the way to the refusal.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

} // namespace
