#include "host/app/main_window.h"
#include "host/app/paint_work.h"
#include "host/app/window_start.h"
#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/leader.h"
#include "host/db/entities/line.h"
#include "host/db/entities/point.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/undo_record.h"
#include "host/db/work_budget.h"
#include "host/ed/aced.h"
#include "host/ed/editor_host.h"
#include "host/ed/sysvar_api.h"
#include "host/ed/user_break.h"
#include "host/gui/application.h"
#include "host/gui/cdialog.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_impl.h"
#include "tests/host/db/dxf/round_trip_support.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

// Asks for a point, then a corner from it.
void Corners() {
    ads_point first;
    ads_point second;
    if (acedGetPoint(nullptr, L"\n第一点: ", first) != RTNORM ||
        acedGetCorner(first, L"对角点: ", second) != RTNORM) {
        g_calls.push_back("corners cancelled");
        return;
    }
    CString text;
    text.Format(CString("corners %.3f,%.3f %.3f,%.3f"), first[0], first[1], second[0], second[1]);
    g_calls.push_back(text.ToUtf8());
}

// Counts what a prompted selection finds.
void Pick() {
    ads_name set;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) {
        g_calls.push_back("nothing selected");
        return;
    }
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    g_calls.push_back("selected " + std::to_string(length));
    acedSSFree(set);
}

// A resource script of the program's own, attached while the object lives.
class ProgramResources {
public:
    explicit ProgramResources(std::string_view script)
        : m_script(script), m_file{"test.rc", reinterpret_cast<const unsigned char*>(m_script.data()),
                                   m_script.size()},
          m_files{&m_file, 1} {
        m_attached =
            host::gui::AttachModuleResources(host::gui::ProgramInstance(), {&m_files, "test.rc"}, &m_error);
    }
    ~ProgramResources() {
        if (m_attached)
            host::gui::DetachModuleResources(host::gui::ProgramInstance());
    }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

    bool Attached() const { return m_attached; }
    const std::string& Error() const { return m_error; }

private:
    std::string m_script;
    host::gui::EmbeddedFile m_file;
    host::gui::EmbeddedFileSet m_files;
    std::string m_error;
    bool m_attached = false;
};

// The modeless dialog the close-box and box-owner tests show while a command works.
constexpr std::string_view Batch_Dialog_Script = "9002 DIALOGEX 0,0,100,40\nCAPTION \"batch\"\nBEGIN\nEND\n";

std::vector<std::pair<UINT, UINT>> g_keys; // message, wParam

// A key watcher that takes "S" back out of the input, as the plug-in's does.
void WatchKeys(const MSG* msg) {
    g_keys.emplace_back(msg->message, static_cast<UINT>(msg->wParam));
    if (msg->message == WM_KEYDOWN && msg->wParam == 'S')
        PostMessage(adsw_acadDocWnd(), WM_CHAR, VK_BACK, 0);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_dir = quorlin::test::New_Scratch_Folder("quorlin-window");
        ASSERT_FALSE(m_dir.empty());
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        host::gui::EnsureApplication();
        g_calls.clear();
        m_host = std::make_unique<host::EditorHost>();
        Acad::ErrorStatus status = Acad::eOk;
        // A copy: a test that saves the drawing writes it there, never into the fixtures.
        std::filesystem::copy_file(QUORLIN_FIXTURES "/frames.dxf", m_dir / "frames.dxf");
        ASSERT_NE(m_host->documents().Open(CString::FromUtf8((m_dir / "frames.dxf").string()), status),
                  nullptr);
        acedRegCmds->addCommand(L"T", L"HELLO", L"HELLO", ACRX_CMD_MODAL, Hello);
        acedRegCmds->addCommand(L"T", L"PICKED", L"PICKED", ACRX_CMD_MODAL, Picked);
        acedRegCmds->addCommand(L"T", L"CORNERS", L"CORNERS", ACRX_CMD_MODAL, Corners);
        acedRegCmds->addCommand(L"T", L"PICK", L"PICK", ACRX_CMD_MODAL, Pick);
        g_keys.clear();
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
    // A step of RunWhile: what it does, and the part of the view's drawing it waits for (it acts on
    // the drawing under way) instead of waiting for the view to be drawn.
    struct Step {
        template <std::invocable Act> Step(Act act) : act(std::move(act)) {}
        std::function<void()> act;
        host::app::DrawingView::Part during = host::app::DrawingView::Part::None;
    };
    // A step that acts once the view's drawing has worked a while on `part` and is still under way.
    static Step During(host::app::DrawingView::Part part, std::function<void()> act) {
        Step step(std::move(act));
        step.during = part;
        return step;
    }
    // Runs the command processor on the window's input while `steps` act, one per turn of the
    // event loop (each when the processor waits, not while a command works, and the view's drawing
    // has ended, or is under way for a step During it), then closes the window.
    void RunWhile(std::vector<Step> steps) {
        auto remaining = std::make_shared<std::deque<Step>>(steps.begin(), steps.end());
        auto next = std::make_shared<std::function<void()>>();
        *next = [this, remaining, next]() {
            const host::CommandProcessor& processor = m_host->processor();
            const bool waiting = processor.IsIdle() || processor.PromptWaiting();
            if (waiting && remaining->empty()) {
                m_window->close();
                return;
            }
            const Step step = remaining->empty() ? Step([] {}) : remaining->front();
            const host::app::DrawingView& view = *m_window->View();
            using Part = host::app::DrawingView::Part;
            const bool ready = waiting && (step.during == Part::None ? !view.Busy()
                                                                     : view.Underway() == step.during &&
                                                                           (step.during != Part::Drawing ||
                                                                            view.LastPaint().slices > 0));
            if (ready) {
                remaining->pop_front();
                step.act();
            }
            QTimer::singleShot(0, m_window.get(), *next);
        };
        QTimer::singleShot(0, m_window.get(), *next);
        m_host->processor().SetInput(m_window->Input());
        m_host->processor().Run();
    }
    // A mouse event on the view at a pixel.
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button) {
        QMouseEvent event(type, at, m_window->View()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->View(), &event);
    }
    void Key(QWidget* target, Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
    }
    // Esc, as the key watcher sees it pressed while the view or its highlight is drawn.
    void PressEsc() { m_host->keys().Press(VK_ESCAPE, 0x1B); }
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
    const ProgramResources resources("9001 DIALOGEX 0,0,100,40\nCAPTION \"x\"\nBEGIN\nEND\n");
    ASSERT_TRUE(resources.Attached()) << resources.Error();
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(9001, nullptr));
    EXPECT_EQ(dialog.m_hWnd->widget->parentWidget(), m_window.get());
    dialog.DestroyWindow();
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

// Makes the current view show `height` drawing units about `center`; answers the view's pixel size.
QSize Look(host::EditorHost& host, QWidget* view, AcGePoint2d center, double height) {
    host::ViewState& state = host.views().Current();
    state.center = center;
    state.height = height;
    return view->size();
}

TEST_F(MainWindowTest, InputQueuedWhileTheCommandLineWaitsRunsWithoutAKey) {
    RunWhile({[this]() { m_host->processor().Queue(CString("PICKED ")); }});
    EXPECT_EQ(g_calls, std::vector<std::string>{"picked"});
}

TEST_F(MainWindowTest, KeysReachTheWatcherFirstAndTypeIntoTheInputLineWhereverTheyArePressed) {
    ASSERT_TRUE(acedRegisterWatchWinMsg(WatchKeys));
    QLineEdit* input = m_window->CommandInput();
    // A command that focuses the window or the view leaves the keyboard with the input line.
    EXPECT_EQ(m_window->focusProxy(), input);
    EXPECT_EQ(m_window->View()->focusProxy(), input);
    Key(input, Qt::Key_H, "h");
    Key(m_window->View(), Qt::Key_I, "i");
    Key(m_window->CommandOutput(), Qt::Key_S, "s");
    Key(input, Qt::Key_Tab, "\t");
    QCoreApplication::processEvents(); // the posted backspace takes the "s" back
    EXPECT_EQ(input->text().toStdString(), "hi");
    EXPECT_EQ(g_keys, (std::vector<std::pair<UINT, UINT>>{{WM_KEYDOWN, 'H'},
                                                          {WM_CHAR, 'h'},
                                                          {WM_KEYDOWN, 'I'},
                                                          {WM_CHAR, 'i'},
                                                          {WM_KEYDOWN, 'S'},
                                                          {WM_CHAR, 's'},
                                                          {WM_KEYDOWN, VK_TAB},
                                                          {WM_CHAR, '\t'}}));
    acedRemoveWatchWinMsg(WatchKeys);
}

TEST_F(MainWindowTest, ABlankEndsACommandNameAndEachPromptStartsALineOfItsOwn) {
    QLineEdit* input = m_window->CommandInput();
    RunWhile({[&]() { input->setText("hello"); }, [&]() { Key(input, Qt::Key_Space, " "); },
              [&]() { input->setText("王五"); }, [&]() { emit input->returnPressed(); },
              [this]() { m_host->commandLine().Write(CString("\n半行")); },
              [&]() { input->setText("corners"); }, [&]() { emit input->returnPressed(); },
              [this]() {
                  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
              },
              [this]() { m_host->processor().Queue(CString("\x03")); }});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hello 王五", "corners cancelled"}));
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_NE(output.find("命令: hello\n你的名字: 王五"), std::string::npos) << output;
    EXPECT_NE(output.find("半行\n命令: corners\n第一点: \n对角点: "), std::string::npos) << output;
}

TEST_F(MainWindowTest, ClicksInTheViewAnswerPointPromptsWithThePointUnderTheCursor) {
    const QSize size = Look(*m_host, m_window->View(), AcGePoint2d(500, 300), 400);
    const AcGePoint3d first = host::app::UcsPointAt(*m_host, size.width(), size.height(), 100, 80);
    const AcGePoint3d second = host::app::UcsPointAt(*m_host, size.width(), size.height(), 300, 220);
    // The point of a pixel is its centre, and back.
    const QPointF back = host::app::PixelOfWorldPoint(*m_host, size.width(), size.height(),
                                                      m_host->views().UcsToWorld() * first);
    EXPECT_NEAR(back.x(), 100, 1e-9);
    EXPECT_NEAR(back.y(), 80, 1e-9);
    EXPECT_NEAR(second.x - first.x, 200 * 400.0 / size.height(), 1e-9);
    EXPECT_NEAR(second.y - first.y, -140 * 400.0 / size.height(), 1e-9);
    RunWhile({[this]() { m_host->processor().Queue(CString("CORNERS ")); },
              [this]() {
                  Mouse(QEvent::MouseButtonPress, {100, 80}, Qt::LeftButton);
              },
              [this]() {
                  Mouse(QEvent::MouseMove, {300, 220}, Qt::NoButton);
              },
              [&]() {
                  // The corner prompt drags a rectangle from the first point.
                  const host::InputRequest request = m_host->processor().Request();
                  EXPECT_EQ(request.kind, host::InputRequest::Kind::Corner);
                  ASSERT_TRUE(request.base);
                  EXPECT_NEAR(request.base->distanceTo(first), 0.0, 1e-9);
              },
              [this]() {
                  Mouse(QEvent::MouseButtonPress, {300, 220}, Qt::LeftButton);
              }});
    CString expected;
    expected.Format(CString("corners %.3f,%.3f %.3f,%.3f"), first.x, first.y, second.x, second.y);
    EXPECT_EQ(g_calls, std::vector<std::string>{expected.ToUtf8()});
}

TEST_F(MainWindowTest, TheWheelZoomsAboutTheCursorAndTheMiddleButtonPans) {
    const QSize size = Look(*m_host, m_window->View(), AcGePoint2d(500, 300), 400);
    const auto at = [&](double x, double y) {
        return host::app::UcsPointAt(*m_host, size.width(), size.height(), x, y);
    };
    const AcGePoint3d under = at(120, 90);
    QWheelEvent wheel({120, 90}, m_window->View()->mapToGlobal(QPointF(120, 90)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_window->View(), &wheel);
    EXPECT_NEAR(m_host->views().Current().height, 400 / (1.25 * 1.25), 1e-9);
    EXPECT_NEAR(at(120, 90).distanceTo(under), 0.0, 1e-9);

    const AcGePoint3d grabbed = at(200, 150);
    Mouse(QEvent::MouseButtonPress, {200, 150}, Qt::MiddleButton);
    QMouseEvent drag(QEvent::MouseMove, QPointF(230, 110), m_window->View()->mapToGlobal(QPointF(230, 110)),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window->View(), &drag);
    Mouse(QEvent::MouseButtonRelease, {230, 110}, Qt::MiddleButton);
    EXPECT_NEAR(at(230, 110).distanceTo(grabbed), 0.0, 1e-9);
}

TEST_F(MainWindowTest, ADragAtSelectObjectsSelectsWhatTheWindowEnclosesOrTheCrossingTouches) {
    // Line A from (1e6, 1e6) to (1e6 + 10, 1e6), line B upright at x = 1e6 + 20, nothing else near.
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    {
        AcAxDocLock lock(db);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        for (auto* line :
             {new AcDbLine(AcGePoint3d(1e6, 1e6, 0), AcGePoint3d(1e6 + 10, 1e6, 0)),
              new AcDbLine(AcGePoint3d(1e6 + 20, 1e6 - 5, 0), AcGePoint3d(1e6 + 20, 1e6 + 5, 0))}) {
            ASSERT_EQ(model->appendAcDbEntity(line), Acad::eOk);
            line->close();
        }
        model->close();
    }
    const QSize size = Look(*m_host, m_window->View(), AcGePoint2d(1e6 + 10, 1e6), 40);
    const auto pixel = [&](double x, double y) {
        return host::app::PixelOfWorldPoint(*m_host, size.width(), size.height(),
                                            AcGePoint3d(1e6 + x, 1e6 + y, 0));
    };
    struct Case {
        QPointF from, to;
        const char* found;
    };
    const Case cases[] = {
        {pixel(-2, -2), pixel(12, 2), "selected 1"},      // a window about A alone
        {pixel(5, -2), pixel(12, 2), "nothing selected"}, // a window over half of A
        {pixel(12, 2), pixel(5, -2), "selected 1"},       // the same rectangle as a crossing
        {pixel(-2, -8), pixel(22, 8), "selected 2"},      // a window about both
    };
    std::vector<Step> steps;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        steps.push_back([this]() { m_host->processor().Queue(CString("PICK ")); });
        steps.push_back([this, c]() { Mouse(QEvent::MouseButtonPress, c.from, Qt::LeftButton); });
        steps.push_back([this, c]() {
            QMouseEvent move(QEvent::MouseMove, c.to, m_window->View()->mapToGlobal(c.to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window->View(), &move);
        });
        steps.push_back([this, c]() { Mouse(QEvent::MouseButtonRelease, c.to, Qt::LeftButton); });
        steps.push_back([this]() { m_host->processor().Queue(CString("\n")); });
        expected.push_back(c.found);
    }
    RunWhile(steps);
    EXPECT_EQ(g_calls, expected);
}

TEST_F(MainWindowTest, APointIsDrawnAtThePixelThatAnswersIt) {
    // A small circle far from the fixture's entities; the centre of its drawn pixels is the pixel
    // of its centre, within a tenth of a pixel.
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    const AcGePoint3d centre(-1e6 + 3.3, -1e6 + 1.7, 0);
    {
        AcAxDocLock lock(db);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* circle = new AcDbCircle(centre, AcGeVector3d::kZAxis, 2.0);
        ASSERT_EQ(model->appendAcDbEntity(circle), Acad::eOk);
        circle->close();
        model->close();
    }
    host::ViewState& state = m_host->views().Current();
    state.center = AcGePoint2d(-1e6, -1e6);
    state.height = 30;
    const QImage image = host::app::RenderCurrentView(*m_host, 401, 301);
    double sumX = 0, sumY = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double ink = 255 - qGray(image.pixel(x, y));
            sumX += ink * x;
            sumY += ink * y;
            weight += ink;
        }
    ASSERT_GT(weight, 0);
    const QPointF at = host::app::PixelOfWorldPoint(*m_host, 401, 301, centre);
    EXPECT_NEAR(sumX / weight, at.x(), 0.1);
    EXPECT_NEAR(sumY / weight, at.y(), 0.1);
}

// A leader far from the fixture's entities, its arrow 6 long (the extended data's DIMASZ): the view
// draws its line and its filled arrow, which ends at the first vertex.
TEST_F(MainWindowTest, TheViewDrawsALeaderWithItsArrow) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    const AcGePoint3d tip(-1e6, -1e6, 0);
    {
        AcAxDocLock lock(db);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* leader = new AcDbLeader();
        leader->appendVertex(tip);
        leader->appendVertex(tip + AcGeVector3d(20, 0, 0));
        leader->setXDataGroups({{1001, "ACAD"},
                                {1000, "DSTYLE"},
                                {1002, "{"},
                                {1070, "41"},
                                {1040, "6"},
                                {1070, "40"},
                                {1040, "1"},
                                {1002, "}"}});
        ASSERT_EQ(model->appendAcDbEntity(leader), Acad::eOk);
        leader->close();
        model->close();
    }
    host::ViewState& state = m_host->views().Current();
    state.center = AcGePoint2d(tip.x + 10, tip.y);
    state.height = 30;
    const QImage image = host::app::RenderCurrentView(*m_host, 400, 300);
    const auto gray = [&](double x, double y) {
        const QPointF at = host::app::PixelOfWorldPoint(*m_host, 400, 300, tip + AcGeVector3d(x, y, 0));
        return qGray(image.pixel(static_cast<int>(at.x()), static_cast<int>(at.y())));
    };
    EXPECT_LT(gray(4.5, 0.5), 128) << "inside the arrow, beside the line";
    EXPECT_LT(gray(4.5, -0.5), 128) << "inside the arrow, beside the line";
    EXPECT_GT(gray(12, 0.5), 200) << "beside the line past the arrow";
    EXPECT_LT(std::min({gray(15, -0.1), gray(15, 0), gray(15, 0.1)}), 200) << "the line";
}

// Appends a line to the current drawing's model space under a document lock, as a modeless
// dialog or a command does.
void AddLine(AcDbDatabase* db, AcGePoint3d from, AcGePoint3d to, const wchar_t* layer = L"0") {
    AcAxDocLock lock(db);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(from, to);
    ASSERT_EQ(model->appendAcDbEntity(line), Acad::eOk);
    ASSERT_EQ(line->setLayer(layer), Acad::eOk);
    line->close();
    model->close();
}

// The window's questions answered from a queue, and the lines the boxes logged.
class AnsweredWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        host::gui::SetScriptAnswers(&answers);
        host::gui::SetLogSink([this](const CString& line) { logged.push_back(line.ToUtf8()); });
        m_host->documents().SetKeepChangesQuestion(
            [this](AcApDocument& doc) { return m_window->AskToKeepChanges(doc); });
        m_host->documents().SetSingleDocument(true);
    }
    void TearDown() override {
        host::gui::SetScriptAnswers(nullptr);
        host::gui::SetLogSink(nullptr);
        MainWindowTest::TearDown();
    }
    host::gui::QueuedAnswers answers;
    std::vector<std::string> logged;
};

TEST_F(AnsweredWindowTest, TheCloseBoxAsksBeforeDroppingChangesAndCancelKeepsWindowAndDrawing) {
    // A drawing never saved, with a line drawn.
    AcApDocument* frames = m_host->documents().curDocument();
    AcApDocument* drawing = m_host->documents().New();
    AddLine(drawing->database(), AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
    ASSERT_TRUE(drawing->IsModified());
    EXPECT_FALSE(frames->IsModified());
    answers.PushMessageBox(IDCANCEL);
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_host->documents().IsOpen(drawing));
    EXPECT_TRUE(drawing->IsModified());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "[quorlin-host] 是否将改动保存到 " + CString(drawing->fileName()).ToUtf8() + "？");
    // 是: a file is asked for and written, then the window closes.
    const std::filesystem::path kept = m_dir / "kept.dxf";
    answers.PushMessageBox(IDYES);
    answers.PushFile(CString::FromUtf8(kept.string()));
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(drawing->IsModified());
    EXPECT_TRUE(answers.Empty());
}

// The lines of the current drawing's model space, as "x1,y1 x2,y2".
std::vector<std::string> ModelLines(AcDbDatabase* db) {
    std::vector<std::string> lines;
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return lines;
    for (AcDbObjectId id : model->entityIds()) {
        AcDbLine* line = nullptr;
        if (id.isErased() || acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk)
            continue;
        CString text;
        text.Format(CString("%g,%g %g,%g"), line->startPoint().x, line->startPoint().y, line->endPoint().x,
                    line->endPoint().y);
        lines.push_back(text.ToUtf8());
        line->close();
    }
    model->close();
    return lines;
}

TEST_F(AnsweredWindowTest, TheCloseBoxAtAPromptAsksFirstAndOnlyYesOrNoCancelTheCommand) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    const std::vector<std::string> before = ModelLines(db);
    bool keptOpen = false;
    RunWhile({[this]() { Type("LINE"); }, [this]() { Type("0,0"); }, [this]() { Type("60,60"); },
              [this]() { answers.PushMessageBox(IDCANCEL); },
              // 取消: the window stays and LINE still waits for its next point.
              [this, &keptOpen]() { keptOpen = !m_window->close() && m_window->isVisible(); },
              [this]() { Type("60,0"); }, [this]() { answers.PushMessageBox(IDNO); },
              // 否: LINE is cancelled and the window closes without a second question.
              [this]() { m_window->close(); }});
    EXPECT_TRUE(keptOpen);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(answers.Empty());
    std::vector<std::string> expected = before;
    expected.push_back("0,0 60,60");
    expected.push_back("60,60 60,0");
    EXPECT_EQ(ModelLines(db), expected);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(output.find("未知命令"), std::string::npos) << output;
    const int asked = static_cast<int>(
        std::count(logged.begin(), logged.end(),
                   "[quorlin-host] 是否将改动保存到 " +
                       CString(m_host->documents().curDocument()->fileName()).ToUtf8() + "？"));
    EXPECT_EQ(asked, 2);
}

// The box's line goes to the command line, as the windowed host has it: after 取消 the prompt of
// the command that still waits is the last line again; the next answer is typed after it.
TEST_F(AnsweredWindowTest, CancelAtTheCloseBoxQuestionShowsTheWaitingPromptAgain) {
    host::gui::SetLogSink([this](const CString& line) { m_host->commandLine().Write(CString("\n") + line); });
    const std::string question = "[quorlin-host] 是否将改动保存到 " +
                                 CString(m_host->documents().curDocument()->fileName()).ToUtf8() + "？";
    std::string afterCancel;
    RunWhile({[this]() { Type("LINE"); }, [this]() { Type("0,0"); }, [this]() { Type("60,60"); },
              [this]() { answers.PushMessageBox(IDCANCEL); }, [this]() { m_window->close(); },
              [this, &afterCancel]() {
                  afterCancel = m_window->CommandOutput()->toPlainText().toStdString();
                  Type("60,0");
              },
              [this]() { answers.PushMessageBox(IDNO); }, [this]() { m_window->close(); }});
    const std::string prompt = "指定下一点或 [放弃(U)]: ";
    const std::string tail = question + "\n" + prompt;
    ASSERT_GE(afterCancel.size(), tail.size()) << afterCancel;
    EXPECT_EQ(afterCancel.substr(afterCancel.size() - tail.size()), tail) << afterCancel;
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_NE(output.find(tail + "60,0\n指定下一点或 [闭合(C)/放弃(U)]: "), std::string::npos) << output;
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(AnsweredWindowTest, NewOpenAndCloseAskBeforeDroppingChangesAndKeepOneDrawing) {
    AcApDocument* frames = m_host->documents().curDocument();
    AddLine(frames->database(), AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
    const std::filesystem::path other = m_dir / "other.dxf";
    {
        AcDbDatabase empty;
        ASSERT_EQ(empty.saveAs(CString::FromUtf8(other.string())), Acad::eOk);
    }
    struct Case {
        std::vector<std::string> typed;
        std::string chosen; // the file OPEN's dialog answers
        int answer;
        bool kept; // the drawing with the change is still open
    };
    const Case cases[] = {
        {{"NEW"}, "", IDCANCEL, true},
        {{"OPEN"}, other.string(), IDCANCEL, true},
        {{"CLOSE"}, "", IDCANCEL, true},
        {{"CLOSE"}, "", IDNO, false},
    };
    std::vector<Step> steps;
    std::vector<std::pair<bool, int>> seen; // frames open, documents open, after each case
    for (const Case& c : cases) {
        steps.push_back([this, c]() {
            answers.PushMessageBox(c.answer);
            if (!c.chosen.empty())
                answers.PushFile(CString::FromUtf8(c.chosen));
        });
        for (const std::string& line : c.typed)
            steps.push_back([this, line]() { Type(line.c_str()); });
        steps.push_back([&, this]() {
            seen.emplace_back(m_host->documents().IsOpen(frames), m_host->documents().documentCount());
        });
    }
    // CLOSE left a new drawing without changes: the window closes without a question.
    RunWhile(steps);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, cases[i].kept) << i;
        EXPECT_EQ(seen[i].second, 1) << i;
    }
    EXPECT_TRUE(answers.Empty());
    EXPECT_FALSE(m_window->isVisible());
}

// While FILEDIA is 1 OPEN and SAVEAS ask in the file dialog (of DXF files: a name typed as
// another type gets ".dxf"); with FILEDIA 0 they take the path typed. Both saves say what they
// saved, and QSAVE too.
TEST_F(AnsweredWindowTest, OpenAndSaveAsAskInTheFileDialogWhileFiledia) {
    const std::string other = (m_dir / "other.dxf").string();
    {
        AcDbDatabase empty;
        ASSERT_EQ(empty.saveAs(CString::FromUtf8(other)), Acad::eOk);
    }
    const struct {
        int filedia;
        std::vector<std::string> typed;
        std::string chosen; // the file dialog's answer
        std::string file;   // the drawing's file afterwards
    } cases[] = {
        {1, {"SAVEAS"}, (m_dir / "plan.dwg").string(), (m_dir / "plan.dwg.dxf").string()},
        {1, {"QSAVE"}, "", (m_dir / "plan.dwg.dxf").string()},
        {1, {"OPEN"}, other, other},
        {0, {"SAVEAS", (m_dir / "typed.dxf").string()}, "", (m_dir / "typed.dxf").string()},
        {0, {"OPEN", (m_dir / "frames.dxf").string()}, "", (m_dir / "frames.dxf").string()},
    };
    struct Seen {
        std::string file;
        std::string shown;
    };
    std::vector<Seen> seen;
    std::vector<Step> steps;
    for (const auto& c : cases) {
        steps.push_back([this, c]() {
            m_host->SetSysVar(CString("FILEDIA"), c.filedia);
            m_window->CommandOutput()->clear();
            if (!c.chosen.empty())
                answers.PushFile(CString::FromUtf8(c.chosen));
        });
        for (const std::string& line : c.typed)
            steps.push_back([this, line]() { Type(line.c_str()); });
        steps.push_back([this, &seen]() {
            seen.push_back({CString(m_host->documents().curDocument()->fileName()).ToUtf8(),
                            m_window->CommandOutput()->toPlainText().toStdString()});
        });
    }
    RunWhile(steps);
    EXPECT_TRUE(answers.Empty());
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(seen[i].file, c.file) << i;
        EXPECT_TRUE(std::filesystem::exists(c.file)) << c.file;
        if (c.typed[0] != "OPEN") {
            EXPECT_NE(seen[i].shown.find("已保存“" + c.file + "”。"), std::string::npos) << seen[i].shown;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "plan.dwg"));
}

// Records whether the window closed and what its modeless dialog did while a command worked.
struct Working {
    host::app::MainWindow* window = nullptr;
    bool closed = true;
    bool dialogShown = true;
} g_working;

void WorkWithADialog() {
    CDialog dialog;
    if (!dialog.Create(9002, nullptr))
        return;
    dialog.ShowWindow(SW_SHOW);
    g_working.closed = g_working.window->close();
    g_working.dialogShown = dialog.IsWindowVisible() != FALSE;
    dialog.DestroyWindow();
}

TEST_F(MainWindowTest, WhileACommandWorksTheCloseBoxClosesItsDialogsAndTheWindowStays) {
    const ProgramResources resources(Batch_Dialog_Script);
    ASSERT_TRUE(resources.Attached()) << resources.Error();
    acedRegCmds->addCommand(L"T", L"WORK", L"WORK", ACRX_CMD_MODAL, WorkWithADialog);
    g_working = Working{m_window.get()};
    RunWhile({[this]() { Type("WORK"); }});
    EXPECT_FALSE(g_working.closed);
    EXPECT_FALSE(g_working.dialogShown);
}

// How often the text occurs in the window's command line.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A frame search as the batch commands run one: a modeless progress window shown, and work through
// a budget that sees Esc (looking at the window's events every so often) for a good part of a
// second; the close box pressed once it works. What became of the search and of its window.
struct Searching {
    host::app::MainWindow* window = nullptr;
    unsigned steps = 0;
    bool ended = true;
    bool progressShown = true;
} g_searching;

void SearchWithAProgressWindow() {
    CDialog progress;
    if (!progress.Create(9002, nullptr))
        return;
    progress.ShowWindow(SW_SHOW);
    QMetaObject::invokeMethod(
        g_searching.window, [] { g_searching.window->close(); }, Qt::QueuedConnection);
    host::WorkBudget search(host::kWorkBound, {});
    for (g_searching.steps = 0; g_searching.steps < 40; ++g_searching.steps) {
        QThread::msleep(10);
        if (!search.Spend(host::kWorkBetweenLooks))
            break;
    }
    g_searching.ended = search.Ended();
    g_searching.progressShown = progress.IsWindowVisible() != FALSE;
    progress.DestroyWindow();
}

// The close box pressed during a frame search closes its progress window, says that the command
// runs and that the window closes after it, and the search goes on to its end.
TEST_F(MainWindowTest, TheCloseBoxDuringASearchSaysTheCommandRunsAndTheSearchGoesOn) {
    const ProgramResources resources(Batch_Dialog_Script);
    ASSERT_TRUE(resources.Attached()) << resources.Error();
    acedRegCmds->addCommand(L"T", L"SEARCH", L"SEARCH", ACRX_CMD_MODAL, SearchWithAProgressWindow);
    host::SetUserBreakPump([] { host::gui::DispatchWaitingMessages(); });
    g_searching = Searching{m_window.get()};
    bool shownAfter = false;
    RunWhile({[this] { Type("SEARCH"); }, [&] { shownAfter = m_window->isVisible(); }});
    host::SetUserBreakPump(nullptr);
    EXPECT_EQ(g_searching.steps, 40u);
    EXPECT_FALSE(g_searching.ended);
    EXPECT_FALSE(g_searching.progressShown);
    EXPECT_TRUE(shownAfter);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "命令 SEARCH 正在运行，结束后才能关闭窗口。"), 1) << output;
}

// What a box asked of the main window while a modeless dialog of the window was active belonged to.
struct Asking {
    host::app::MainWindow* window = nullptr;
    QWidget* dialog = nullptr;    // the dialog, once it was the active window
    QWidget* boxParent = nullptr; // the box's parent as it showed
    int answer = 0;
} g_asking;

void AskWhileADialogIsActive() {
    CDialog dialog;
    if (!dialog.Create(9002, nullptr))
        return;
    dialog.ShowWindow(SW_SHOW);
    QWidget* shown = dialog.m_hWnd->widget.data();
    host::gui::ActivateWindow(shown);
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() == shown)
        g_asking.dialog = shown;
    // 否 as soon as the box shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer]() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer.stop();
            g_asking.boxParent = box->parentWidget();
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(10);
    g_asking.answer = MessageBox(adsw_acadMainWnd(), L"是否中断打印 ？", L"Zenkor打印", MB_YESNO);
    dialog.DestroyWindow();
    // The window closes once the command has returned (while it works the close box would only
    // close the dialog).
    QTimer::singleShot(0, g_asking.window, []() { g_asking.window->close(); });
}

TEST_F(MainWindowTest, ABoxAskedWhileABatchDialogIsActiveBelongsToTheDialog) {
    const ProgramResources resources(Batch_Dialog_Script);
    ASSERT_TRUE(resources.Attached()) << resources.Error();
    acedRegCmds->addCommand(L"T", L"ASK", L"ASK", ACRX_CMD_MODAL, AskWhileADialogIsActive);
    g_asking = Asking{m_window.get()};
    QTimer::singleShot(0, m_window.get(), [this]() { Type("ASK"); });
    m_host->processor().SetInput(m_window->Input());
    m_host->processor().Run();
    ASSERT_NE(g_asking.dialog, nullptr) << "the dialog did not become the active window";
    // The box is the dialog's: closing it gives the keyboard back to the dialog, whose Esc asks again.
    EXPECT_EQ(g_asking.boxParent, g_asking.dialog);
    EXPECT_EQ(g_asking.answer, IDNO);
}

TEST_F(MainWindowTest, APullDownClosedWithoutAPickGivesTheKeyboardBackToTheInputLine) {
    ASSERT_EQ(m_host->SetSysVar(CString("MENUBAR"), 1), host::SysVarResult::Ok);
    host::gui::ActivateWindow(m_window.get());
    QMenuBar* bar = m_window->menuBar();
    QAction* file = MenuAction(bar->actions(), "文件(&F)");
    ASSERT_NE(file, nullptr);
    bar->setFocus(Qt::ShortcutFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    file->menu()->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    file->menu()->hide(); // Esc
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), m_window->CommandInput());
}

// The 工具 pull-down offers what this host has; OPTIONS and CUI typed say that it has no such
// dialog, and the menu bar stays as it was (not rebuilt: its pull-downs keep a mark set on them).
TEST_F(MainWindowTest, ToolsOffersOnlyMenuLoadAndOptionsOrCuiTypedSaySoAndKeepTheMenuBar) {
    ASSERT_EQ(m_host->SetSysVar(CString("MENUBAR"), 1), host::SysVarResult::Ok);
    QMenuBar* bar = m_window->menuBar();
    QAction* tools = MenuAction(bar->actions(), "工具(&T)");
    ASSERT_NE(tools, nullptr);
    std::vector<QString> items;
    for (QAction* action : tools->menu()->actions())
        items.push_back(action->text());
    EXPECT_EQ(items, std::vector<QString>{"加载菜单(&L)..."});
    tools->setProperty("mark", true);
    Type("OPTIONS");
    Type("cui");
    CloseAndRun();
    QAction* shown = MenuAction(bar->actions(), "工具(&T)");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->property("mark").toBool());
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_NE(output.find("命令: OPTIONS\n本程序不提供“选项”对话框（OPTIONS）。"), std::string::npos)
        << output;
    EXPECT_NE(output.find("命令: cui\n本程序不提供自定义用户界面编辑器（CUI）"), std::string::npos) << output;
}

TEST_F(MainWindowTest, TheTitleNamesTheDrawingAndMarksItsChanges) {
    EXPECT_EQ(m_window->windowTitle().toStdString(), "quorlin-host - frames.dxf[*]");
    EXPECT_FALSE(m_window->isWindowModified());
    AddLine(m_host->documents().curDocument()->database(), AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    RunWhile({[]() {}});
    EXPECT_TRUE(m_window->isWindowModified());
}

TEST_F(MainWindowTest, UpAndDownBringBackTheLinesEnteredAndF1OpensTheHelp) {
    QLineEdit* input = m_window->CommandInput();
    Type("hello");
    Type("张三");
    const auto key = [&](Qt::Key which) {
        Key(input, which, QString());
        return input->text().toStdString();
    };
    EXPECT_EQ(key(Qt::Key_Up), "张三");
    EXPECT_EQ(key(Qt::Key_Up), "hello");
    EXPECT_EQ(key(Qt::Key_Up), "hello");
    EXPECT_EQ(key(Qt::Key_Down), "张三");
    EXPECT_EQ(key(Qt::Key_Down), "");
    // F1: the help registered for the command (no program opens it here, which is said).
    input->clear();
    acedSetFunHelp(L"HELLO", CString::FromUtf8((m_dir / "guide.pdf").string()), L"", 0);
    Key(input, Qt::Key_F1, QString());
    EXPECT_NE(m_window->CommandOutput()->toPlainText().toStdString().find("guide.pdf"), std::string::npos);
    CloseAndRun();
    EXPECT_EQ(g_calls, std::vector<std::string>{"hello 张三"});
}

TEST_F(MainWindowTest, APickShowsTheCommandItsMacroStarts) {
    ASSERT_EQ(m_host->SetSysVar(CString("MENUBAR"), 1), host::SysVarResult::Ok);
    QAction* edit = MenuAction(m_window->menuBar()->actions(), "编辑(&E)");
    ASSERT_NE(edit, nullptr);
    QAction* undo = MenuAction(edit->menu()->actions(), "放弃(&U)");
    ASSERT_NE(undo, nullptr);
    RunWhile({[undo]() { undo->trigger(); }});
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_NE(output.find("命令: _u\n没有可以放弃的操作。"), std::string::npos) << output;
}

TEST_F(MainWindowTest, TheViewShowsLayersThatDoNotPlot) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    {
        AcAxDocLock lock(db);
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord();
        layer->setName(L"MARKERS");
        layer->setIsPlottable(false);
        ASSERT_EQ(table->add(layer), Acad::eOk);
        layer->close();
        table->close();
    }
    AddLine(db, AcGePoint3d(1e6 - 40, 1e6, 0), AcGePoint3d(1e6 + 40, 1e6, 0), L"MARKERS");
    host::ViewState& view = m_host->views().Current();
    view.center = AcGePoint2d(1e6, 1e6);
    view.height = 100;
    EXPECT_GT(Drawn(host::app::RenderCurrentView(*m_host, 400, 300)), 100);
}

TEST_F(MainWindowTest, TheViewDrawsTextsWithinTheBoxesTheyAreMeasuredBy) {
    // The selection and the highlight use a text's measured box: the view puts the glyphs at their
    // exact advances (not rounded to whole pixels), so that the ink ends where the box ends, at any
    // zoom.
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    struct Case {
        const wchar_t* text;
        double widthFactor;
    };
    const Case texts[] = {{L"ABCDEFGHIJKLMNOP", 1.0}, {L"说明：本图尺寸以毫米计（1）", 0.7}};
    double y = 2e6;
    for (const Case& c : texts) {
        AcDbObjectId id;
        {
            AcAxDocLock lock(db);
            AcDbBlockTableRecord* model = nullptr;
            ASSERT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
            auto* text = new AcDbText(AcGePoint3d(2e6, y, 0), c.text, AcDbObjectId::kNull, 10.0);
            text->setWidthFactor(c.widthFactor);
            ASSERT_EQ(model->appendAcDbEntity(id, text), Acad::eOk);
            text->close();
            model->close();
        }
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        AcDbExtents box;
        ASSERT_EQ(entity->getGeomExtents(box), Acad::eOk);
        entity->close();
        for (const double height : {40.0, 100.0, 250.0}) {
            host::ViewState& view = m_host->views().Current();
            view.center = AcGePoint2d((box.minPoint().x + box.maxPoint().x) / 2, y + 5);
            view.height = height;
            const int width = 1200, tall = 300;
            const QImage image = host::app::RenderCurrentView(*m_host, width, tall);
            int left = width, right = -1;
            for (int j = 0; j < tall; ++j)
                for (int i = 0; i < width; ++i)
                    if (qGray(image.pixel(i, j)) < 160) {
                        left = std::min(left, i);
                        right = std::max(right, i);
                    }
            const QPointF low = host::app::PixelOfWorldPoint(*m_host, width, tall, box.minPoint());
            const QPointF high = host::app::PixelOfWorldPoint(*m_host, width, tall, box.maxPoint());
            EXPECT_NEAR(left, low.x(), 1.0) << height;
            EXPECT_NEAR(right, high.x(), 1.0) << height;
        }
        y += 1000;
    }
}

// Pixels of the colour in the picture.
int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return count;
}

TEST_F(MainWindowTest, TransientTextsAreDrawnAsTextsEachPrimitiveInItsColour) {
    Look(*m_host, m_window->View(), AcGePoint2d(-1e6, -1e6), 100);
    m_window->View()->Refresh();
    host::RecordingWorldDraw& transient = m_host->transientGraphics();
    transient.Clear();
    transient.setColor(1);
    transient.text(AcGePoint3d(-1e6 - 30, -1e6, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 10, 1, 0,
                   L"75%");
    transient.setColor(3);
    const AcGePoint3d ends[] = {AcGePoint3d(-1e6 - 30, -1e6 - 20, 0), AcGePoint3d(-1e6 + 30, -1e6 - 20, 0)};
    transient.polyline(2, ends, nullptr, -1);
    const QImage picture = m_window->View()->grab().toImage();
    const QSize size = m_window->View()->size();
    // The text's capitals are 10 units tall: red ink in that band to the right of its position,
    // none of it as the box of an estimated text outline (the band's top edge stays clear).
    const QPointF at =
        host::app::PixelOfWorldPoint(*m_host, size.width(), size.height(), AcGePoint3d(-1e6 - 30, -1e6, 0));
    const double scale = size.height() / 100.0;
    int red = 0;
    for (int y = static_cast<int>(at.y() - 10 * scale); y <= at.y(); ++y)
        for (int x = static_cast<int>(at.x()); x < at.x() + 30 * scale; ++x)
            red += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
    EXPECT_GT(red, 20);
    EXPECT_GT(CountColour(picture, qRgb(0, 255, 0)), 40);
    EXPECT_EQ(CountColour(picture, qRgb(0, 96, 192)), 0);
    transient.Clear();
}

TEST_F(MainWindowTest, WhatTheSelectionHoldsIsHighlighted) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    AddLine(db, AcGePoint3d(1e6 - 10, 1e6, 0), AcGePoint3d(1e6 + 10, 1e6, 0));
    const QSize size = Look(*m_host, m_window->View(), AcGePoint2d(1e6, 1e6), 40);
    const QPointF on =
        host::app::PixelOfWorldPoint(*m_host, size.width(), size.height(), AcGePoint3d(1e6, 1e6, 0));
    int highlighted = -1;
    int dashes = -1;
    RunWhile({[this]() { m_host->processor().Queue(CString("PICK ")); },
              [this, on]() { Mouse(QEvent::MouseButtonPress, on, Qt::LeftButton); },
              [this, on]() { Mouse(QEvent::MouseButtonRelease, on, Qt::LeftButton); },
              [&]() {
                  const QImage picture = m_window->View()->grab().toImage();
                  highlighted = CountColour(picture, qRgb(255, 196, 64));
                  dashes = CountColour(picture, qRgb(20, 20, 20));
              },
              [this]() { m_host->processor().Queue(CString("\n")); }});
    EXPECT_EQ(g_calls, std::vector<std::string>{"selected 1"});
    // A halo with dashes along its middle.
    EXPECT_GT(highlighted, 40);
    EXPECT_GT(dashes, 5);
    EXPECT_EQ(CountColour(m_window->View()->grab().toImage(), qRgb(255, 196, 64)), 0);
}

// A view of a billion copies of a line: Esc, pressed while the view is drawn, ends the drawing; the
// view keeps what was drawn by then and the press is left for the command that may be running.
// A billion copies of a short line, 0.003 apart from (0, 0): the view (50, 50) 100 high shows them.
void AddBillionCopies(AcDbDatabase* db) {
    AcAxDocLock lock(db);
    const AcDbObjectId dot = dxf_test::AddBlock(*db, L"DOT");
    dxf_test::Append(dot, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.001, 0.001, 0)));
    dxf_test::Append(db->modelSpaceId(),
                     new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), dot, 32767, 32767, 0.003, 0.003));
}

TEST_F(MainWindowTest, EscStopsALongDrawingOfTheView) {
    AddBillionCopies(m_host->documents().curDocument()->database());
    Look(*m_host, m_window->View(), AcGePoint2d(50, 50), 100);
    int pumped = 0;
    host::SetUserBreakPump([this, &pumped] {
        if (++pumped == 3)
            m_host->keys().Press(VK_ESCAPE, 0x1B);
    });
    acedUpdateDisplay();
    host::SetUserBreakPump(nullptr);
    EXPECT_GE(pumped, 3);
    EXPECT_GT(Drawn(m_window->View()->Image()), 0);
    EXPECT_EQ(acedUsrBrk(), 1);
}

// A wheel notch zooming in about the view's centre, as a person turns the wheel.
void WheelNotch(QWidget* view) {
    const QPointF centre(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
}

// Before each prompt the view is brought up to date, and drawn only when what it shows changed.
TEST_F(MainWindowTest, BeforeAPromptTheViewIsDrawnOnlyWhenWhatItShowsChanged) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool drawn;
    };
    const Case cases[] = {
        {"a command that asks", [this] { Type("hello"); }, false},
        {"its answer", [this] { Type("张三"); }, false},
        {"an unknown command", [this] { Type("FROBNICATE"); }, false},
        {"LINE", [this] { Type("LINE"); }, false},
        {"its first point", [this] { Type("0,0"); }, false},
        {"a segment drawn", [this] { Type("10,10"); }, true},
        {"Enter ending LINE", [this] { Type(""); }, false},
        {"a selection prompt", [this] { Type("LIST"); }, false},
        {"a selection made", [this] { Type("L"); }, false},
        {"the selection ended", [this] { Type(""); }, false},
        {"a layer turned off, then a prompt",
         [this, db] {
             {
                 AcAxDocLock lock(db);
                 AcDbLayerTableRecord* layer = nullptr;
                 ASSERT_EQ(acdbOpenObject(layer, db->layerZero(), AcDb::kForWrite), Acad::eOk);
                 layer->setIsOff(true);
                 layer->close();
             }
             Type("hello");
         },
         true},
        {"the answer", [this] { Type("李四"); }, false},
        {"REGEN", [this] { Type("REGEN"); }, true},
        {"a zoom", [this] { WheelNotch(m_window->View()); }, true},
        {"a command after the zoom", [this] { Type("hello"); }, false},
        {"its answer", [this] { Type("王五"); }, false},
    };
    std::vector<Step> steps;
    std::vector<unsigned> before(std::size(cases)), after(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        steps.push_back([&, i] {
            if (i > 0)
                after[i - 1] = m_window->View()->Drawings();
            before[i] = m_window->View()->Drawings();
            cases[i].act();
        });
    steps.push_back([&] { after.back() = m_window->View()->Drawings(); });
    RunWhile(steps);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(after[i] - before[i], cases[i].drawn ? 1u : 0u) << cases[i].what;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hello 张三", "hello 李四", "hello 王五"}));
}

// A drawing of the view stopped by Esc is not started over for the same view: the next prompts
// leave it as it is; a zoom draws again.
TEST_F(MainWindowTest, EscStopsADrawingOfTheViewAndTheDrawingsThatWouldFollowIt) {
    AddBillionCopies(m_host->documents().curDocument()->database());
    Look(*m_host, m_window->View(), AcGePoint2d(50, 50), 100);
    std::vector<unsigned> drawings;
    const auto count = [&] { drawings.push_back(m_window->View()->Drawings()); };
    const auto esc = [this] { PressEsc(); };
    using Part = host::app::DrawingView::Part;
    RunWhile({During(Part::Drawing, esc), count, [this] { Type("hello"); }, count, [this] { Type("王五"); },
              count, [this] { WheelNotch(m_window->View()); }, During(Part::Drawing, esc), count});
    ASSERT_EQ(drawings.size(), 4u);
    EXPECT_EQ(drawings[1], drawings[0]);
    EXPECT_EQ(drawings[2], drawings[0]);
    EXPECT_EQ(drawings[3], drawings[0] + 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"hello 王五"});
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    // Said once for each drawing stopped: the first one and the zoom's.
    EXPECT_EQ(Occurrences(output, "已按 Esc 键中断视图的绘制，视图只显示已画出的部分。"), 2) << output;
    EXPECT_GT(Drawn(m_window->View()->Image()), 0);
}

// The view draws what it can of left_out.dxf (tests/fixtures/make_left_out_fixture.py) and says
// what it left out once for each drawing: not again at the next prompts, again after a zoom.
TEST_F(MainWindowTest, TheViewSaysWhatItLeftOutOnceForEachDrawing) {
    std::filesystem::copy_file(QUORLIN_FIXTURES "/left_out.dxf", m_dir / "left_out.dxf");
    Acad::ErrorStatus status = Acad::eOk;
    ASSERT_NE(m_host->documents().Open(CString::FromUtf8((m_dir / "left_out.dxf").string()), status),
              nullptr);
    Look(*m_host, m_window->View(), AcGePoint2d(210, 148.5), 320);
    RunWhile({[this] { Type("hello"); }, [this] { WheelNotch(m_window->View()); }, [this] { Type("赵六"); },
              [this] { Type("hello"); }, [this] { Type("孙七"); }});
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "\n视图：有块参照嵌套超过 32 层，更深层的内容未画出\n"), 2) << output;
    EXPECT_EQ(Occurrences(output, "\n视图：图像文件缺失或无法读取，未画出：missing_picture.png\n"), 2)
        << output;
    // The prompt that waited while the zoom drew is shown again below the notes.
    EXPECT_NE(output.find("未画出：missing_picture.png\n你的名字: 赵六"), std::string::npos) << output;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hello 赵六", "hello 孙七"}));
    EXPECT_GT(Drawn(m_window->View()->Image()), 500);
}

// The highlight of a selection of a billion copies ends at Esc, shows what it painted, says that
// it was stopped, and is not drawn again for the same selection.
TEST_F(MainWindowTest, EscStopsTheHighlightOfASelection) {
    AddBillionCopies(m_host->documents().curDocument()->database());
    Look(*m_host, m_window->View(), AcGePoint2d(50, 50), 100);
    std::optional<host::app::ViewHighlight> stopped;
    unsigned highlights = 0;
    int halo = 0;
    const auto esc = [this] { PressEsc(); };
    using Part = host::app::DrawingView::Part;
    RunWhile({During(Part::Drawing, esc), [this] { m_host->processor().Queue(CString("PICK ")); },
              [this] { Type("L"); }, During(Part::Highlight, esc),
              [&] {
                  if (const host::app::ViewHighlight* shown = m_window->View()->LastHighlight())
                      stopped = *shown;
                  highlights = m_window->View()->Highlights();
                  halo = CountColour(m_window->View()->grab().toImage(), qRgb(255, 196, 64));
                  // A pick that finds nothing leaves the selection, and its highlight, as they are.
                  Type("-1e9,-1e9");
              },
              [&] { highlights = m_window->View()->Highlights() - highlights; }, [this] { Type(""); }});
    EXPECT_EQ(g_calls, std::vector<std::string>{"selected 1"});
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->stopped);
    EXPECT_LT(stopped->segments[0], host::app::kMostHighlightSegments);
    EXPECT_EQ(stopped->segments[1], 0u);
    EXPECT_GT(halo, 0);
    EXPECT_EQ(highlights, 0u);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "已按 Esc 键中断选择集的亮显，只亮显了一部分。"), 1) << output;
}

// A polyline of 250,000 short segments zigzagging over a small square in the view: each pass of
// its highlight would draw them all; it paints 200,000, says so and still shows the selection.
TEST_F(MainWindowTest, EachPassOfAHighlightEndsAtItsBoundAndTheHighlightStillShows) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    {
        AcAxDocLock lock(db);
        auto* zigzag = new AcDbPolyline();
        for (unsigned i = 0; i <= 250'000; ++i)
            ASSERT_EQ(zigzag->addVertexAt(
                          i, AcGePoint2d(1e6 + (i % 500) * 0.06, 1e6 + (i / 500) * 0.06 + (i % 2) * 0.03)),
                      Acad::eOk);
        dxf_test::Append(db->modelSpaceId(), zigzag);
    }
    Look(*m_host, m_window->View(), AcGePoint2d(1e6 + 15, 1e6 + 15), 40);
    std::optional<host::app::ViewHighlight> shown;
    int halo = 0;
    RunWhile({[this] { m_host->processor().Queue(CString("PICK ")); }, [this] { Type("L"); },
              [&] {
                  if (const host::app::ViewHighlight* last = m_window->View()->LastHighlight())
                      shown = *last;
                  halo = CountColour(m_window->View()->grab().toImage(), qRgb(255, 196, 64));
              },
              [this] { Type(""); }});
    EXPECT_EQ(g_calls, std::vector<std::string>{"selected 1"});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->segments[0], host::app::kMostHighlightSegments);
    EXPECT_EQ(shown->segments[1], host::app::kMostHighlightSegments);
    EXPECT_TRUE(shown->bounded);
    EXPECT_FALSE(shown->stopped);
    EXPECT_GT(halo, 1000);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "视图：选择集的亮显已达上限（每遍 200000 段），其余部分未亮显"), 1)
        << output;
}

// 3,000 x 3,000 copies, a hundredth apart from (0, 0), of a filled square 1000 on a side (a SOLID),
// the drawing then taken as saved: each copy fills what a view inside them shows.
void AddFilledSquares(AcApDocument* doc) {
    AcDbDatabase* db = doc->database();
    {
        AcAxDocLock lock(db);
        const AcDbObjectId square = dxf_test::AddBlock(*db, L"FILLED");
        dxf_test::Append(square, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1000, 0, 0),
                                               AcGePoint3d(0, 1000, 0), AcGePoint3d(1000, 1000, 0)));
        dxf_test::Append(db->modelSpaceId(),
                         new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), square, 3000, 3000, 0.01, 0.01));
    }
    doc->MarkSaved();
}

// The view inside the filled squares paints what a view paints at once (here a fiftieth of the
// bound, by the test's asking), in slices, and says that the rest was left out, once: a prompt for
// the same view draws nothing again.
TEST_F(MainWindowTest, TheViewPaintsAtMostWhatAViewPaintsAtOnceAndSaysSo) {
    constexpr std::uint64_t kBound = host::app::kMostViewWork / 50;
    AddFilledSquares(m_host->documents().curDocument());
    host::app::DrawingView* view = m_window->View();
    view->SetPaintBound(kBound);
    Look(*m_host, view, AcGePoint2d(500, 500), 200);
    acedUpdateDisplay();
    const host::app::PaintCount& paint = view->LastPaint();
    EXPECT_TRUE(paint.bounded);
    EXPECT_FALSE(paint.stopped);
    EXPECT_LE(paint.work, kBound);
    // Each square fills the view: the work left unpainted is less than one square's.
    const int pixels = view->width() * view->height();
    EXPECT_GT(paint.work + pixels / 1000, kBound);
    EXPECT_GE(paint.slices, kBound / host::app::kSliceWork);
    EXPECT_EQ(Drawn(view->Image()), pixels);
    const unsigned drawings = view->Drawings();
    RunWhile({[this] { Type("hello"); }, [this] { Type("张三"); }});
    EXPECT_EQ(view->Drawings(), drawings);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "\n视图：一次绘制的图形已达视图的上限，其余内容未画出（放大视图可见）"), 1)
        << output;
    EXPECT_EQ(Occurrences(output, "已按 Esc 键"), 0) << output;
}

// Each move of a pan asks for the view to be drawn and returns. Over the filled squares the drawing
// takes a while (a twentieth of a view's bound): the moves and the release handled while it is
// under way pan on from the move before each, the release ends the pan, and the view ends with the
// point grabbed under the last move's pixel.
TEST_F(MainWindowTest, MovesOfAPanHandledWhileTheViewIsDrawnPanOnFromTheMoveBeforeThem) {
    AddFilledSquares(m_host->documents().curDocument());
    m_window->View()->SetPaintBound(host::app::kMostViewWork / 20);
    const QSize size = Look(*m_host, m_window->View(), AcGePoint2d(500, 300), 400);
    const auto at = [&](double x, double y) {
        return host::app::UcsPointAt(*m_host, size.width(), size.height(), x, y);
    };
    const AcGePoint3d grabbed = at(200, 150);
    const auto move = [&](QPointF to, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, to, m_window->View()->mapToGlobal(to), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->View(), &event);
    };
    unsigned drawings = 0;
    using Part = host::app::DrawingView::Part;
    RunWhile({[&] {
                  drawings = m_window->View()->Drawings();
                  Mouse(QEvent::MouseButtonPress, {200, 150}, Qt::MiddleButton);
                  move({230, 110}, Qt::MiddleButton);
              },
              During(Part::Drawing,
                     [&] {
                         move({245, 120}, Qt::MiddleButton);
                         move({260, 130}, Qt::MiddleButton);
                         Mouse(QEvent::MouseButtonRelease, {260, 130}, Qt::MiddleButton);
                     }),
              [&] {
                  EXPECT_NEAR(at(260, 130).distanceTo(grabbed), 0.0, 1e-9);
                  // The pan ended with the release: a move without the button leaves the view.
                  move({100, 100}, Qt::NoButton);
              },
              [&] {
                  EXPECT_NEAR(at(260, 130).distanceTo(grabbed), 0.0, 1e-9);
                  EXPECT_GE(m_window->View()->Drawings(), drawings + 2);
              }});
}

// A wheel notch about a pixel, in (+1) or out (-1).
void WheelAt(QWidget* view, QPointF at, int notches) {
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
}

// A move of the mouse over the view with the buttons held.
void MoveOver(QWidget* view, QPointF to, Qt::MouseButtons buttons) {
    QMouseEvent event(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// Resizing the window, turning the wheel, a middle-button drag, a repaint: each handler asks for a
// drawing of the view and returns at once, without drawing and without handling other events
// inside (the break pump is not asked); the event loop draws the view after it, once.
TEST_F(MainWindowTest, TheViewsEventHandlersOnlyAskForADrawing) {
    AddFilledSquares(m_host->documents().curDocument());
    host::app::DrawingView* view = m_window->View();
    view->SetPaintBound(host::app::kMostViewWork / 20);
    Look(*m_host, view, AcGePoint2d(500, 500), 200);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool drawn;
    };
    const Case cases[] = {
        {"a resize", [this] { m_window->resize(m_window->width() - 8, m_window->height() - 6); }, true},
        {"a wheel notch",
         [view] {
             WheelAt(view, {100, 80}, 1);
         },
         true},
        {"a middle-button drag",
         [this, view] {
             Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
             MoveOver(view, {140, 120}, Qt::MiddleButton);
             Mouse(QEvent::MouseButtonRelease, {140, 120}, Qt::MiddleButton);
         },
         true},
        {"a repaint", [view] { view->repaint(); }, false},
    };
    struct Seen {
        unsigned drawnInside = 0;
        int pumped = 0;
        bool asked = false;
        unsigned drawnAfter = 0;
    };
    std::vector<Seen> seen(std::size(cases));
    int pumped = 0;
    unsigned before = 0;
    host::SetUserBreakPump([&pumped] { ++pumped; });
    std::vector<Step> steps;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        steps.push_back([&, i] {
            before = view->Drawings();
            pumped = 0;
            cases[i].act();
            seen[i] = Seen{view->Drawings() - before, pumped, view->Busy()};
        });
        steps.push_back([&, i] { seen[i].drawnAfter = view->Drawings() - before; });
    }
    RunWhile(steps);
    host::SetUserBreakPump(nullptr);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i].drawnInside, 0u) << cases[i].what;
        EXPECT_EQ(seen[i].pumped, 0) << cases[i].what;
        EXPECT_EQ(seen[i].asked, cases[i].drawn) << cases[i].what;
        EXPECT_EQ(seen[i].drawnAfter, cases[i].drawn ? 1u : 0u) << cases[i].what;
    }
}

// Changes quicker than a drawing of the view, made while it draws over the filled squares: twenty
// sizes of the window, each 8 x 6 pixels smaller; a middle click whose pointer moves a pixel and
// back; a middle-button drag out 40 and 80 pixels and back; a wheel notch in and one out. Once the
// view is drawn it shows what a new drawing of the view it holds shows, pixel for pixel.
TEST_F(MainWindowTest, ChangesQuickerThanADrawingLeaveThePictureOfTheViewHeld) {
    constexpr std::uint64_t kBound = host::app::kMostViewWork / 20;
    AddFilledSquares(m_host->documents().curDocument());
    host::app::DrawingView* view = m_window->View();
    view->SetPaintBound(kBound);
    // The view over the squares' upper right corner, so that a pan or a zoom shows.
    Look(*m_host, view, AcGePoint2d(1020, 1020), 200);
    const QPointF at(200, 150);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the border dragged",
         [this] {
             const QSize size = m_window->size();
             for (int step = 1; step <= 20; ++step)
                 m_window->resize(size.width() - 8 * step, size.height() - 6 * step);
         }},
        {"a middle click moved a pixel and back",
         [&] {
             Mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton);
             MoveOver(view, at + QPointF(1, 0), Qt::MiddleButton);
             MoveOver(view, at, Qt::MiddleButton);
             Mouse(QEvent::MouseButtonRelease, at, Qt::MiddleButton);
         }},
        {"a drag out 40 and 80 pixels and back",
         [&] {
             Mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton);
             MoveOver(view, at + QPointF(40, 0), Qt::MiddleButton);
             MoveOver(view, at + QPointF(80, 0), Qt::MiddleButton);
             MoveOver(view, at, Qt::MiddleButton);
             Mouse(QEvent::MouseButtonRelease, at, Qt::MiddleButton);
         }},
        {"a wheel notch in and out",
         [&] {
             WheelAt(view, at, 1);
             WheelAt(view, at, -1);
         }},
    };
    std::vector<bool> same(std::size(cases), false);
    std::vector<Step> steps;
    using Part = host::app::DrawingView::Part;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A drawing under way: the window grown back, or a pan of ten pixels.
        steps.push_back([&, i] {
            if (i == 0)
                m_window->resize(m_window->width() + 160, m_window->height() + 120);
            else
                view->PanBy(QPointF(10, 0));
        });
        steps.push_back(During(Part::Drawing, cases[i].act));
        steps.push_back([&, i] {
            same[i] = view->Image() == host::app::RenderCurrentView(*m_host, view->width(), view->height(),
                                                                    {}, nullptr, nullptr, kBound);
        });
    }
    RunWhile(steps);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(same[i]) << cases[i].what;
}

// Until the drawing of a new view is done, the last picture shows where the new view puts it: a pan
// of 40 pixels shows it 40 pixels further at once, so that what is shown and where a click lands
// agree; the new view's own drawing shows the same there.
TEST_F(MainWindowTest, UntilANewViewIsDrawnTheLastPictureShowsWhereTheViewPutsIt) {
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    db->updateExt(true);
    host::app::DrawingView* view = m_window->View();
    Look(*m_host, view,
         AcGePoint2d((db->extmin().x + db->extmax().x) / 2, (db->extmin().y + db->extmax().y) / 2),
         (db->extmax().y - db->extmin().y) * 1.2);
    QImage before, moved, drawn;
    bool asked = false;
    RunWhile({[&] {
                  before = view->grab().toImage();
                  view->PanBy(QPointF(40, 0));
                  asked = view->Busy();
                  moved = view->grab().toImage();
              },
              [&] { drawn = view->grab().toImage(); }});
    EXPECT_TRUE(asked);
    ASSERT_EQ(before.size(), moved.size());
    EXPECT_GT(Drawn(before), 500);
    int differing = 0, drawnDiffering = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x + 40 < before.width(); ++x) {
            differing += moved.pixel(x + 40, y) != before.pixel(x, y) ? 1 : 0;
            drawnDiffering += drawn.pixel(x + 40, y) != before.pixel(x, y) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(drawnDiffering, 0);
}

// A change to the drawing made while the view's drawing waits for its next turn (by a modeless
// dialog, say) ends that drawing first: the objects it held open for read are free to be written,
// and the view is then drawn again with the change.
TEST_F(MainWindowTest, AChangeMadeWhileTheViewIsDrawnEndsTheDrawingFirst) {
    constexpr std::uint64_t kBound = host::app::kMostViewWork / 20;
    AcApDocument* doc = m_host->documents().curDocument();
    AddFilledSquares(doc);
    AcDbDatabase* db = doc->database();
    host::app::DrawingView* view = m_window->View();
    view->SetPaintBound(kBound);
    Look(*m_host, view, AcGePoint2d(1020, 1020), 200);
    struct Case {
        const char* what;
        std::function<Acad::ErrorStatus()> change;
    };
    const Case cases[] = {
        {"a line appended",
         [db] {
             AcAxDocLock lock(db);
             AcDbBlockTableRecord* model = nullptr;
             Acad::ErrorStatus status = acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite);
             if (status != Acad::eOk)
                 return status;
             auto* line = new AcDbLine(AcGePoint3d(1000, 1040, 0), AcGePoint3d(1060, 1040, 0));
             status = model->appendAcDbEntity(line);
             if (status == Acad::eOk)
                 line->close();
             else
                 delete line;
             model->close();
             return status;
         }},
        {"the layer read, then upgraded to write and turned off",
         [db] {
             AcAxDocLock lock(db);
             AcDbLayerTableRecord* layer = nullptr;
             Acad::ErrorStatus status = acdbOpenObject(layer, db->layerZero(), AcDb::kForRead);
             if (status != Acad::eOk)
                 return status;
             status = layer->upgradeOpen();
             if (status == Acad::eOk)
                 layer->setIsOff(true);
             layer->close();
             return status;
         }},
    };
    std::vector<Acad::ErrorStatus> made(std::size(cases), Acad::eNotImplementedYet);
    std::vector<unsigned> drawings(std::size(cases), 0);
    std::vector<bool> same(std::size(cases), false);
    std::vector<Step> steps;
    using Part = host::app::DrawingView::Part;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        steps.push_back([&, i] {
            drawings[i] = view->Drawings();
            WheelAt(view, {200, 150}, 1);
        });
        steps.push_back(During(Part::Drawing, [&, i] { made[i] = cases[i].change(); }));
        steps.push_back([&, i] {
            drawings[i] = view->Drawings() - drawings[i];
            same[i] = view->Image() == host::app::RenderCurrentView(*m_host, view->width(), view->height(),
                                                                    {}, nullptr, nullptr, kBound);
        });
    }
    RunWhile(steps);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(made[i], Acad::eOk) << cases[i].what;
        EXPECT_EQ(drawings[i], 2u) << cases[i].what;
        EXPECT_TRUE(same[i]) << cases[i].what;
    }
}

// A command that holds a work budget across its prompt, as a frame search holds one across the
// prompt for its range: what the budget spent meanwhile, and whether it ended.
struct Budgeted {
    std::uint64_t spent = 0;
    bool ended = true;
} g_budgeted;

void AskWithABudget() {
    host::WorkBudget search(host::kWorkBound, {});
    ACHAR name[64];
    const int status = acedGetString(0, L"\n你的名字: ", name, 64);
    g_calls.push_back(status == RTNORM ? "budgeted " + CString(name).ToUtf8() : "budgeted cancelled");
    g_budgeted = Budgeted{search.Spent(), search.Ended()};
}

// While a command holding a budget waits at its prompt, the view over the filled squares is drawn
// and ended by its own ends: a newer view asked for, the close box, its paint bound. None of them
// ends the command's budget, and the view's work spends nothing of it.
TEST_F(MainWindowTest, TheViewsOwnEndsLeaveACommandsBudgetGoingAndSpendNothingOfIt) {
    acedRegCmds->addCommand(L"T", L"BUDGETED", L"BUDGETED", ACRX_CMD_MODAL, AskWithABudget);
    AddFilledSquares(m_host->documents().curDocument());
    host::app::DrawingView* view = m_window->View();
    view->SetPaintBound(host::app::kMostViewWork / 10);
    Look(*m_host, view, AcGePoint2d(500, 500), 200);
    g_budgeted = Budgeted{};
    unsigned drawings = 0;
    const auto notch = [view] { WheelNotch(view); };
    using Part = host::app::DrawingView::Part;
    RunWhile({[this] { m_host->processor().Queue(CString("BUDGETED ")); },
              [&] {
                  drawings = view->Drawings();
                  notch();
              },
              During(Part::Drawing, notch), During(Part::Drawing, [view] { view->StopDrawing(); }), notch,
              [&] { EXPECT_EQ(view->Drawings(), drawings + 3); }, [this] { Type("王五"); }});
    EXPECT_EQ(g_calls, std::vector<std::string>{"budgeted 王五"});
    EXPECT_EQ(g_budgeted.spent, 0u);
    EXPECT_FALSE(g_budgeted.ended);
    EXPECT_TRUE(view->LastPaint().bounded);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "视图：一次绘制的图形已达视图的上限，其余内容未画出（放大视图可见）"), 2)
        << output;
}

// The view from (810, 400) to (1190, 600), the filled squares covering its left part, drawn for a
// command's update of the display: its paint handles the window's events between two turns. Esc
// typed, the wheel turned or the close box pressed, each an event posted once a slice was painted,
// ends the paint there: no slice follows. The wheel zooms in about a pixel beyond the squares, and
// that view is drawn before the update returns.
TEST_F(MainWindowTest, ThePaintOfTheViewHandlesEventsBetweenSlicesAndEndsAtEscAZoomOrTheCloseBox) {
    AddFilledSquares(m_host->documents().curDocument());
    struct Case {
        const char* what;
        std::function<void(host::app::MainWindow&)> act;
        bool drawnAgain;
        bool shown;
        int escTold;
    };
    const Case cases[] = {
        {"Esc",
         [](host::app::MainWindow& window) {
             QCoreApplication::postEvent(window.CommandInput(),
                                         new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         },
         false, true, 1},
        {"a zoom",
         [](host::app::MainWindow& window) {
             const QPointF at(window.View()->width() - 10, window.View()->height() / 2.0);
             QCoreApplication::postEvent(
                 window.View(), new QWheelEvent(at, window.View()->mapToGlobal(at), QPoint(), QPoint(0, 1200),
                                                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
         },
         true, true, 0},
        {"the close box",
         [](host::app::MainWindow& window) {
             QMetaObject::invokeMethod(
                 &window, [&window] { window.close(); }, Qt::QueuedConnection);
         },
         false, false, 0},
    };
    for (const Case& c : cases) {
        // The window shows an empty place first.
        m_window.reset();
        m_window = std::make_unique<host::app::MainWindow>(*m_host);
        Look(*m_host, m_window->View(), AcGePoint2d(-1e6, -1e6), 200);
        m_window->show();
        host::app::DrawingView* view = m_window->View();
        Look(*m_host, view, AcGePoint2d(1000, 500), 200);
        const unsigned drawings = view->Drawings();
        std::optional<std::size_t> slicesAtEvent;
        host::SetUserBreakPump([&] {
            if (!slicesAtEvent && view->LastPaint().slices > 0) {
                slicesAtEvent = view->PaintedSlices();
                c.act(*m_window);
            }
            host::gui::DispatchWaitingMessages();
        });
        acedUpdateDisplay();
        host::SetUserBreakPump(nullptr);
        ASSERT_TRUE(slicesAtEvent) << c.what;
        // The slices of the drawing the event ended, and of those before it: no whole slice
        // followed the event, only what was walked before it (less than a slice) was painted.
        const std::size_t ended = view->PaintedSlices() - (c.drawnAgain ? view->LastPaint().slices : 0);
        EXPECT_LE(ended, *slicesAtEvent + 1) << c.what;
        EXPECT_EQ(view->Drawings(), drawings + (c.drawnAgain ? 2 : 1)) << c.what;
        EXPECT_EQ(view->LastPaint().stopped, !c.drawnAgain) << c.what;
        EXPECT_FALSE(view->LastPaint().bounded) << c.what;
        EXPECT_EQ(m_window->isVisible(), c.shown) << c.what;
        const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
        EXPECT_EQ(Occurrences(output, "已按 Esc 键中断视图的绘制，视图只显示已画出的部分。"), c.escTold)
            << c.what << output;
        EXPECT_EQ(Occurrences(output, "上限"), 0) << c.what << output;
        // The zoom's view: ten notches closer, beyond the squares.
        if (c.drawnAgain) {
            EXPECT_NEAR(m_host->views().Current().height, 200 / std::pow(1.25, 10), 1e-9);
        }
    }
}

// A damaged drawing named when the window starts is told as OPEN tells it: the file, the line and
// the reader's reason, not the status alone; the window opens on a new drawing.
TEST_F(MainWindowTest, ADamagedDrawingNamedAtTheStartIsToldWithItsLineAndReasonAsOpenTellsIt) {
    const std::filesystem::path damaged = m_dir / "truncated.dxf";
    std::filesystem::copy_file(QUORLIN_FIXTURES "/damaged/truncated.dxf", damaged);
    AcDbDatabase read(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(read, damaged.string()), Acad::eBadDxfFile);
    const std::string told = "\n无法打开图形：" + host::dxf::LastDxfError();
    ASSERT_NE(told.find("”第 "), std::string::npos) << told;
    host::app::StartWindowHost(*m_host, {}, damaged.string());
    EXPECT_TRUE(m_host->documents().curDocument()->NeverSaved());
    m_host->SetSysVar(CString("FILEDIA"), 0);
    RunWhile({[this] { Type("OPEN"); }, [&] { Type(damaged.string().c_str()); }});
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, told), 2) << output;
    EXPECT_EQ(Occurrences(output, "eBadDxfFile"), 0) << output;
}

TEST_F(MainWindowTest, ListWritesOnTheWindowsCommandLine) {
    AddLine(m_host->documents().curDocument()->database(), AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4.5, 0));
    RunWhile({[this] { Type("LIST"); }, [this] { Type("L"); }, [this] { Type(""); }});
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_NE(output.find("\n直线  图层: \"0\"\n  空间: 模型空间\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\n  自 点, X=1.0000  Y=2.0000  Z=0.0000\n"
                          "  到 点, X=3.0000  Y=4.5000  Z=0.0000"),
              std::string::npos)
        << output;
}

} // namespace

// An entity whose draw sets MEASUREMENT through acedSetVar, as a module's entity may: and back, or
// to imperial and leaves it so; or one that runs out of memory when the view's thread draws it. It
// draws the outline of its box.
class SettingEntity : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(SettingEntity);
    enum class Draw { SetsAndBack, SetsAndLeaves, OutOfMemoryInTheView };
    SettingEntity() = default;
    SettingEntity(const AcGePoint3d& low, const AcGePoint3d& high, Draw draw)
        : m_low(low), m_high(high), m_draw(draw) {}
    AcRxObject* clone() const override { return new SettingEntity(*this); }

    // The draws on the view's thread, and the window's thread.
    static inline std::atomic<int> viewDraws{0};
    static inline std::thread::id windowThread;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override {
        const bool onView = std::this_thread::get_id() != windowThread;
        if (onView)
            ++viewDraws;
        if (m_draw == Draw::OutOfMemoryInTheView && onView)
            throw std::bad_alloc();
        resbuf was{};
        if (acedGetVar(L"MEASUREMENT", &was) == RTNORM) {
            resbuf value{};
            value.restype = RTSHORT;
            value.resval.rint = m_draw == Draw::SetsAndLeaves ? 0 : 1 - was.resval.rint;
            acedSetVar(L"MEASUREMENT", &value);
            if (m_draw == Draw::SetsAndBack)
                acedSetVar(L"MEASUREMENT", &was);
        }
        const AcGePoint3d corners[] = {m_low, AcGePoint3d(m_high.x, m_low.y, 0), m_high,
                                       AcGePoint3d(m_low.x, m_high.y, 0), m_low};
        wd->geometry().polyline(5, corners);
        return true;
    }
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override {
        extents = AcDbExtents(m_low, m_high);
        return Acad::eOk;
    }

private:
    AcGePoint3d m_low, m_high;
    Draw m_draw = Draw::SetsAndBack;
};

ACRX_HOST_DEFINE_MEMBERS(SettingEntity, AcDbEntity, L"SETTING_ENTITY")

namespace {

// The setting entity from (1040, 1040) to (1080, 1080), then the filled squares, the drawing then
// taken as saved: the view over the squares' upper right corner draws the entity first and goes on
// for many turns with the squares.
void AddSettingEntityAndSquares(AcApDocument* doc, SettingEntity::Draw draw) {
    {
        AcAxDocLock lock(doc->database());
        dxf_test::Append(doc->database()->modelSpaceId(),
                         new SettingEntity(AcGePoint3d(1040, 1040, 0), AcGePoint3d(1080, 1080, 0), draw));
    }
    AddFilledSquares(doc);
}

short Measurement() {
    resbuf value{};
    return acedGetVar(L"MEASUREMENT", &value) == RTNORM ? value.resval.rint : -1;
}

// An entity whose draw sets a header value in a view that takes many turns: the view is drawn once,
// whole (what a drawing of it shows), never dropped for what its own draw did, and not again at the
// next prompts. Set and set back, the
// drawing is as it was: the same value, the same change count, the title unmarked. Left set, the
// value counts as one change, and still the view keeps its own drawing.
TEST_F(MainWindowTest, AnEntityWhoseDrawSetsAHeaderValueIsDrawnAndTheDrawingStaysAsItWas) {
    constexpr std::uint64_t kBound = host::app::kMostViewWork / 20;
    struct Case {
        const char* what;
        SettingEntity::Draw draw;
        short measurement;
        Adesk::UInt64 changes;
    };
    const Case cases[] = {{"set and back", SettingEntity::Draw::SetsAndBack, 1, 0},
                          {"set and left", SettingEntity::Draw::SetsAndLeaves, 0, 1}};
    SettingEntity::windowThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        m_window.reset();
        AcApDocument* doc = m_host->documents().New();
        ASSERT_NE(doc, nullptr);
        AddSettingEntityAndSquares(doc, c.draw);
        ASSERT_EQ(Measurement(), 1) << c.what;
        m_window = std::make_unique<host::app::MainWindow>(*m_host);
        m_window->show();
        host::app::DrawingView* view = m_window->View();
        view->SetPaintBound(kBound);
        Look(*m_host, view, AcGePoint2d(1020, 1020), 200);
        const Adesk::UInt64 changes = host::ChangeCount(*doc->database());
        SettingEntity::viewDraws = 0;
        bool drawnBeforeATurnOfTheSquares = false;
        const unsigned started = view->Drawings();
        unsigned drawnOnce = 0, drawnAgain = 0;
        int draws = 0;
        bool same = false;
        using Part = host::app::DrawingView::Part;
        RunWhile({During(Part::Drawing, [&] { drawnBeforeATurnOfTheSquares = SettingEntity::viewDraws > 0; }),
                  [&] {
                      drawnOnce = view->Drawings() - started;
                      draws = SettingEntity::viewDraws;
                      same = view->Image() == host::app::RenderCurrentView(*m_host, view->width(),
                                                                           view->height(), {}, nullptr,
                                                                           nullptr, kBound);
                      Type("hello");
                  },
                  [this] { Type("张三"); }, [&] { drawnAgain = view->Drawings() - started - drawnOnce; }});
        EXPECT_TRUE(drawnBeforeATurnOfTheSquares) << c.what;
        EXPECT_EQ(drawnOnce, 1u) << c.what;
        EXPECT_TRUE(same) << c.what;
        EXPECT_EQ(drawnAgain, 0u) << c.what;
        EXPECT_EQ(SettingEntity::viewDraws, draws) << c.what;
        EXPECT_GT(CountColour(view->Image(), qRgb(0, 0, 0)), 100) << c.what;
        EXPECT_EQ(Measurement(), c.measurement) << c.what;
        EXPECT_EQ(host::ChangeCount(*doc->database()) - changes, c.changes) << c.what;
        EXPECT_EQ(doc->IsModified(), c.changes > 0) << c.what;
        EXPECT_EQ(m_window->isWindowModified(), c.changes > 0) << c.what;
        g_calls.clear();
    }
}

// A drawing of the view that runs out of memory on its thread is told, the view keeps what it
// showed, the same view is not tried again at the next prompt, and the host goes on.
TEST_F(MainWindowTest, ADrawingOfTheViewOutOfMemoryIsToldAndTheHostGoesOn) {
    SettingEntity::windowThread = std::this_thread::get_id();
    AcDbDatabase* db = m_host->documents().curDocument()->database();
    {
        AcAxDocLock lock(db);
        dxf_test::Append(db->modelSpaceId(),
                         new SettingEntity(AcGePoint3d(-1e6, -1e6, 0), AcGePoint3d(-1e6 + 10, -1e6 + 10, 0),
                                           SettingEntity::Draw::OutOfMemoryInTheView));
    }
    Look(*m_host, m_window->View(), AcGePoint2d(-1e6, -1e6), 100);
    SettingEntity::viewDraws = 0;
    RunWhile({[this] { Type("hello"); }, [this] { Type("张三"); }});
    EXPECT_EQ(g_calls, std::vector<std::string>{"hello 张三"});
    EXPECT_EQ(SettingEntity::viewDraws, 1);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "视图：绘制失败（内存不足），视图未能更新"), 1) << output;
}

// While a panned view is drawn, the highlight of the selection shows once, moved with the picture
// where the objects are, and not again where they were before the pan.
TEST_F(MainWindowTest, WhileAPannedViewIsDrawnTheHighlightShowsOnceWhereTheObjectsAre) {
    AddFilledSquares(m_host->documents().curDocument());
    host::app::DrawingView* view = m_window->View();
    view->SetPaintBound(host::app::kMostViewWork / 20);
    AddLine(m_host->documents().curDocument()->database(), AcGePoint3d(1060, 1080, 0),
            AcGePoint3d(1090, 1080, 0));
    const QSize size = Look(*m_host, view, AcGePoint2d(1020, 1020), 200);
    const QPointF from =
        host::app::PixelOfWorldPoint(*m_host, size.width(), size.height(), AcGePoint3d(1060, 1080, 0));
    const QPointF to =
        host::app::PixelOfWorldPoint(*m_host, size.width(), size.height(), AcGePoint3d(1090, 1080, 0));
    const QPointF on = (from + to) / 2;
    constexpr double kPan = 150;
    // Amber pixels of a picture around the line, shifted by `dx`.
    const auto amber = [&](const QImage& picture, double dx) {
        int count = 0;
        for (int y = static_cast<int>(from.y()) - 12; y <= static_cast<int>(from.y()) + 12; ++y)
            for (int x = static_cast<int>(from.x() + dx) - 12; x <= static_cast<int>(to.x() + dx) + 12; ++x)
                count += picture.valid(x, y) &&
                         (picture.pixel(x, y) & 0xFFFFFF) == (qRgb(255, 196, 64) & 0xFFFFFF);
        return count;
    };
    int before = 0, oldPlace = -1, newPlace = 0;
    using Part = host::app::DrawingView::Part;
    RunWhile({[this] { m_host->processor().Queue(CString("PICK ")); },
              [&] { Mouse(QEvent::MouseButtonPress, on, Qt::LeftButton); },
              [&] { Mouse(QEvent::MouseButtonRelease, on, Qt::LeftButton); },
              [&] {
                  before = amber(view->grab().toImage(), 0);
                  view->PanBy(QPointF(kPan, 0));
              },
              During(Part::Drawing,
                     [&] {
                         const QImage picture = view->grab().toImage();
                         oldPlace = amber(picture, 0);
                         newPlace = amber(picture, kPan);
                     }),
              [this] { Type(""); }});
    EXPECT_EQ(g_calls, std::vector<std::string>{"selected 1"});
    EXPECT_GT(before, 40);
    EXPECT_EQ(oldPlace, 0);
    EXPECT_EQ(newPlace, before);
}

// Records when it ran.
std::chrono::steady_clock::time_point g_stamped;
void Stamp() {
    g_stamped = std::chrono::steady_clock::now();
}

// A line typed while the view draws a billion copies (seconds of drawing) ends that drawing and is
// taken at once; the command's prompt then waits with the view drawn again, which Esc ends.
TEST_F(MainWindowTest, ALineTypedWhileTheViewDrawsIsTakenAtOnce) {
    acedRegCmds->addCommand(L"T", L"STAMP", L"STAMP", ACRX_CMD_MODAL, Stamp);
    AddBillionCopies(m_host->documents().curDocument()->database());
    Look(*m_host, m_window->View(), AcGePoint2d(50, 50), 100);
    std::chrono::steady_clock::time_point typed;
    g_stamped = {};
    bool stampedWhileDrawing = false;
    unsigned drawings = 0;
    using Part = host::app::DrawingView::Part;
    RunWhile({During(Part::Drawing,
                     [&] {
                         drawings = m_window->View()->Drawings();
                         typed = std::chrono::steady_clock::now();
                         Type("STAMP");
                     }),
              During(Part::Drawing,
                     [&] {
                         stampedWhileDrawing = g_stamped != std::chrono::steady_clock::time_point{};
                         PressEsc();
                     }),
              [&] { drawings = m_window->View()->Drawings() - drawings; }});
    EXPECT_TRUE(stampedWhileDrawing);
    ASSERT_NE(g_stamped, std::chrono::steady_clock::time_point{});
    EXPECT_LT(g_stamped - typed, std::chrono::milliseconds(200));
    // The drawing the line ended was started again once the command line waited.
    EXPECT_EQ(drawings, 1u);
}

// A modeless dialog's button that waits for a point (an event handler while the command line
// waits) and works on after it: once it has returned, a zoom is drawn without a line typed.
TEST_F(MainWindowTest, AWaitForAPointInsideAnEventHandlerLeavesTheViewFreeToDrawAfterIt) {
    Look(*m_host, m_window->View(), AcGePoint2d(0, 0), 100);
    std::optional<int> answered;
    unsigned drawings = 0;
    bool asked = false;
    RunWhile({[&] {
                  QTimer::singleShot(0, m_window.get(), [this] { Type("3,4"); });
                  ads_point point;
                  answered = acedGetPoint(nullptr, L"\n指定点: ", point);
              },
              [&] {
                  drawings = m_window->View()->Drawings();
                  WheelNotch(m_window->View());
                  asked = m_window->View()->Busy();
              },
              [&] { drawings = m_window->View()->Drawings() - drawings; }});
    EXPECT_EQ(answered, RTNORM);
    EXPECT_TRUE(asked);
    EXPECT_EQ(drawings, 1u);
}

// One rule for a modal window: while one is open (a dialog opened from a modeless dialog's button
// while the command line waits), the view does not draw from the event loop; a command's own update
// of the display draws under it; once it closed, the view is drawn.
TEST_F(MainWindowTest, UnderAModalWindowTheViewDrawsOnlyForACommandsOwnUpdate) {
    Look(*m_host, m_window->View(), AcGePoint2d(0, 0), 100);
    host::app::DrawingView* view = m_window->View();
    unsigned before = 0, underModal = 0, forUpdate = 0, after = 0;
    RunWhile({[&] {
                  before = view->Drawings();
                  QDialog dialog(m_window.get());
                  dialog.setModal(true);
                  QTimer::singleShot(0, &dialog, [&] { WheelNotch(view); });
                  QTimer::singleShot(150, &dialog, [&] {
                      underModal = view->Drawings() - before;
                      acedUpdateDisplay();
                      forUpdate = view->Drawings() - before;
                      WheelNotch(view);
                      dialog.accept();
                  });
                  dialog.exec();
                  after = view->Drawings() - before;
              },
              [&] { after = view->Drawings() - before - after; }});
    EXPECT_EQ(underModal, 0u);
    EXPECT_EQ(forUpdate, 1u);
    EXPECT_EQ(after, 1u);
}

// The close box while the work of a command the person entered runs as an internal command code
// queued (a batch's dialog queues "Plot_Temp1"): the command line names the person's command.
void QueueTheSearch() {
    acDocManagerPtr()->sendStringToExecute(acDocManagerPtr()->curDocument(), L"SEARCH ");
}

TEST_F(MainWindowTest, TheCloseBoxDuringWorkCodeQueuedNamesTheCommandThePersonEntered) {
    const ProgramResources resources(Batch_Dialog_Script);
    ASSERT_TRUE(resources.Attached()) << resources.Error();
    acedRegCmds->addCommand(L"T", L"SEARCH", L"SEARCH", ACRX_CMD_MODAL, SearchWithAProgressWindow);
    acedRegCmds->addCommand(L"T", L"BATCH", L"BATCH", ACRX_CMD_MODAL, QueueTheSearch);
    host::SetUserBreakPump([] { host::gui::DispatchWaitingMessages(); });
    g_searching = Searching{m_window.get()};
    RunWhile({[this] { Type("BATCH"); }});
    host::SetUserBreakPump(nullptr);
    EXPECT_EQ(g_searching.steps, 40u);
    const std::string output = m_window->CommandOutput()->toPlainText().toStdString();
    EXPECT_EQ(Occurrences(output, "命令 BATCH 正在运行，结束后才能关闭窗口。"), 1) << output;
    EXPECT_EQ(Occurrences(output, "命令 SEARCH 正在运行"), 0) << output;
}

} // namespace
