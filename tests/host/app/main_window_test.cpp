#include "host/app/main_window.h"
#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/line.h"
#include "host/db/open.h"
#include "host/ed/aced.h"
#include "host/ed/editor_host.h"
#include "host/gui/application.h"
#include "host/gui/cdialog.h"
#include "host/gui/main_window.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_impl.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

void Hello() {
    ACHAR name[64];
    const int status = acedGetString(0, L"\n你的名字: ", name, 64);
    g_calls.push_back(status == RTNORM ? "hello " + CString(name).ToUtf8() : "hello cancelled");
}

void Picked() {
    g_calls.push_back("picked");
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_dir = std::filesystem::temp_directory_path() /
                (std::string("quorlin-window-") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        host::gui::EnsureApplication();
        g_calls.clear();
        m_host = std::make_unique<host::EditorHost>();
        Acad::ErrorStatus status = Acad::eOk;
        ASSERT_NE(m_host->documents().Open(CString(QUORLIN_FIXTURES "/frames.dxf"), status), nullptr);
        acedRegCmds->addCommand(L"T", L"HELLO", L"HELLO", ACRX_CMD_MODAL, Hello);
        acedRegCmds->addCommand(L"T", L"PICKED", L"PICKED", ACRX_CMD_MODAL, Picked);
        m_window = std::make_unique<host::app::MainWindow>(*m_host);
        m_window->show();
    }
    void TearDown() override {
        m_window.reset();
        m_host.reset();
        std::filesystem::remove_all(m_dir);
    }

    // Enters a line on the window's command line as the user does.
    void Type(const char* text) {
        m_window->CommandInput()->setText(QString::fromUtf8(text));
        emit m_window->CommandInput()->returnPressed();
    }
    QAction* MenuAction(const QList<QAction*>& actions, const QString& text) {
        for (QAction* action : actions)
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Closes the window and lets the command processor read everything entered.
    void CloseAndRun() {
        m_window->close();
        m_host->processor().SetInput(m_window->Input());
        m_host->processor().Run();
    }

    std::filesystem::path m_dir;
    std::unique_ptr<host::EditorHost> m_host;
    std::unique_ptr<host::app::MainWindow> m_window;
};

TEST_F(MainWindowTest, TypedLinesRunOnTheCommandProcessorAndShowInTheOutput) {
    Type("hello");
    Type("张三");
    Type("::frobnicate"); // refused on the spot: the session goes on
    Type("HELLO");
    QShortcut* escape = m_window->CommandInput()->findChild<QShortcut*>();
    ASSERT_NE(escape, nullptr);
    emit escape->activated();
    Type("hello");
    Type("李四");
    CloseAndRun();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hello 张三", "hello cancelled", "hello 李四"}));
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_NE(output.find("hello\n你的名字: 张三"), std::string::npos) << output;
    EXPECT_NE(output.find("以“::”开头的是脚本指令"), std::string::npos) << output;
    EXPECT_TRUE(m_host->processor().InputError().IsEmpty());
}

TEST_F(MainWindowTest, TheMenuBarFollowsTheMenusAndAPickRunsTheMacro) {
    QMenuBar* bar = m_window->menuBar();
    EXPECT_TRUE(bar->isHidden()); // MENUBAR starts at 0
    const std::filesystem::path file = m_dir / "t.mns";
    std::ofstream(file, std::ios::binary)
        << Utf16ToAnsi(u"***MENUGROUP=T\n***POP1\n[测试(&T)]\n[->子菜单]\n[<-运行]^C^Cpicked\n");
    CString error;
    ASSERT_TRUE(m_host->menus().Load(CString::FromUtf8(file.string()), error)) << error.ToUtf8();

    std::vector<QString> titles;
    for (QAction* action : bar->actions())
        titles.push_back(action->text());
    EXPECT_EQ(titles, (std::vector<QString>{"文件(&F)", "编辑(&E)", "视图(&V)", "工具(&T)", "测试(&T)"}));
    QAction* pull = MenuAction(bar->actions(), "测试(&T)");
    ASSERT_NE(pull, nullptr);
    QAction* sub = MenuAction(pull->menu()->actions(), "子菜单");
    ASSERT_NE(sub, nullptr);
    QAction* run = MenuAction(sub->menu()->actions(), "运行");
    ASSERT_NE(run, nullptr);

    run->trigger(); // a hidden menu bar cannot be picked from
    EXPECT_NE(m_window->CommandOutput()->toPlainText().toStdString().find("MENUBAR is 0"), std::string::npos);
    ASSERT_EQ(m_host->SetSysVar(CString("MENUBAR"), 1), host::SysVarResult::Ok);
    EXPECT_FALSE(bar->isHidden());
    run->trigger();
    Type("MENU");
    CloseAndRun();
    EXPECT_EQ(g_calls, std::vector<std::string>{"picked"});
    EXPECT_EQ(bar->actions().size(), 5);
}

TEST_F(MainWindowTest, TheViewDrawsTheCurrentSpace) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    db->updateExt(true);
    const AcGePoint3d low = db->extmin();
    const AcGePoint3d high = db->extmax();
    host::ViewState& view = m_host->views().Current();
    view.center = AcGePoint2d((low.x + high.x) / 2, (low.y + high.y) / 2);
    view.height = (high.y - low.y) * 1.2;
    const QImage image = host::app::RenderCurrentView(*m_host, 400, 300);
    ASSERT_EQ(image.size(), QSize(400, 300));
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(drawn, 500);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)); // the margin the view leaves

    view.center = AcGePoint2d(high.x + 1e6, high.y + 1e6);
    const QImage empty = host::app::RenderCurrentView(*m_host, 400, 300);
    EXPECT_EQ(empty.pixel(200, 150), qRgb(255, 255, 255));
}

// The view's image: how many pixels are not white.
int Drawn(const QImage& image) {
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return drawn;
}

TEST_F(MainWindowTest, TheWindowIsTheMainWindowThatOwnsDialogsAndBoxes) {
    ASSERT_NE(adsw_acadMainWnd(), nullptr);
    EXPECT_EQ(adsw_acadMainWnd()->widget.data(), m_window.get());
    EXPECT_EQ(AfxGetMainWnd(), CWnd::FromHandle(adsw_acadMainWnd()));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, AfxGetMainWnd());
    EXPECT_EQ(acedGetAcadWinApp(), AfxGetApp());
    // A dialog of the program's resources, created without an owner.
    static const char script[] = "9001 DIALOGEX 0,0,100,40\nCAPTION \"x\"\nBEGIN\nEND\n";
    const host::gui::EmbeddedFile file{"m.rc", reinterpret_cast<const unsigned char*>(script),
                                       sizeof script - 1};
    const host::gui::EmbeddedFileSet files{&file, 1};
    std::string error;
    ASSERT_TRUE(host::gui::AttachModuleResources(host::gui::ProgramInstance(), {&files, "m.rc"}, &error))
        << error;
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(9001, nullptr));
    EXPECT_EQ(dialog.m_hWnd->widget->parentWidget(), m_window.get());
    dialog.DestroyWindow();
    host::gui::DetachModuleResources(host::gui::ProgramInstance());
}

TEST_F(MainWindowTest, UpdatingTheDisplayAndFlushingGraphicsRepaintTheView) {
    host::ViewState& view = m_host->views().Current();
    view.center = AcGePoint2d(1e6, 1e6);
    view.height = 100;
    acedUpdateDisplay();
    EXPECT_EQ(Drawn(m_window->View()->Image()), 0);
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    {
        AcAxDocLock lock(db);
        auto* line = new AcDbLine(AcGePoint3d(1e6 - 40, 1e6 - 40, 0), AcGePoint3d(1e6 + 40, 1e6 + 40, 0));
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(model->appendAcDbEntity(line), Acad::eOk);
        line->close();
        model->close();
    }
    // Nothing queued: the flush leaves the view as it was.
    actrTransactionManager->flushGraphics();
    EXPECT_EQ(Drawn(m_window->View()->Image()), 0);
    actrTransactionManager->queueForGraphicsFlush();
    actrTransactionManager->flushGraphics();
    EXPECT_GT(Drawn(m_window->View()->Image()), 20);
    EXPECT_FALSE(actrTransactionManager->graphicsFlushQueued());

    view.center = AcGePoint2d(-1e6, -1e6);
    acedUpdateDisplay();
    EXPECT_EQ(Drawn(m_window->View()->Image()), 0);
}

} // namespace
