#include "host/app/main_window.h"

#include "host/ed/display.h"
#include "host/ed/editor_host.h"
#include "host/ed/menu_commands.h"
#include "host/gui/main_window_widget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

namespace host::app {

namespace {

QString ToQString(const CString& text) {
    return QString::fromUtf16(text.Utf16().data(), static_cast<qsizetype>(text.Utf16().size()));
}

CString FromQString(const QString& text) {
    return CString(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

} // namespace

MainWindow::MainWindow(EditorHost& host) : m_host(host) {
    setWindowTitle(QStringLiteral("quorlin-host"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_view = new DrawingView(host, splitter);
    auto* commandLine = new QWidget(splitter);
    auto* layout = new QVBoxLayout(commandLine);
    layout->setContentsMargins(0, 0, 0, 0);
    m_output = new QPlainTextEdit(commandLine);
    m_output->setReadOnly(true);
    m_output->setMaximumBlockCount(5000);
    m_input = new QLineEdit(commandLine);
    layout->addWidget(m_output);
    layout->addWidget(m_input);
    splitter->addWidget(m_view);
    splitter->addWidget(commandLine);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    resize(1024, 720);

    connect(m_input, &QLineEdit::returnPressed, this, [this]() { Submit(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_input);
    connect(escape, &QShortcut::activated, this, [this]() {
        m_host.keys().Press(VK_ESCAPE, 0x1B);
        Cancel();
    });
    // The input line keeps the keyboard: focusing the window or the view focuses it, keys typed
    // elsewhere in the window go to it.
    setFocusProxy(m_input);
    m_view->setFocusProxy(m_input);
    m_input->installEventFilter(this);
    m_output->installEventFilter(this);
    m_view->installEventFilter(this);
    m_view->SetSender([this](const CString& line, bool move) {
        if (move)
            m_lines->PushMove(line);
        else
            m_lines->Push(line, false);
    });

    EditorHost* editor = &host;
    m_host.processor().AddDirective(CString("CANCEL"), [editor](const CString& args) {
        editor->processor().Type(CString(u"\x03"));
        return args.IsEmpty();
    });
    m_host.commandLine().SetSink([this](const CString& text) { Append(text); });
    m_host.commandLine().SetPromptsStartLines(true);
    m_host.keys().SetCharacterTarget([this](wchar_t character) {
        // Posted: it follows the key being handled, as a posted message does.
        QMetaObject::invokeMethod(
            this, [this, character]() { TypeCharacter(character); }, Qt::QueuedConnection);
    });
    m_host.editor().addReactor(&m_watcher);
    m_menuListener = m_host.menus().AddListener([this]() { BuildMenuBar(); });
    BuildMenuBar();
    m_input->setFocus();
    host::gui::SetMainWindowWidget(this);
    // acedUpdateDisplay and the graphics flush repaint the view at once.
    host::SetDisplayRefresh([this]() {
        m_view->Refresh();
        m_view->repaint();
    });
}

MainWindow::~MainWindow() {
    m_host.keys().SetCharacterTarget(nullptr);
    m_host.commandLine().SetPromptsStartLines(false);
    host::SetDisplayRefresh(nullptr);
    host::gui::SetMainWindowWidget(nullptr);
    m_host.menus().RemoveListener(m_menuListener);
    m_host.editor().removeReactor(&m_watcher);
    m_host.commandLine().SetSink(nullptr);
}

std::unique_ptr<InputSource> MainWindow::Input() {
    return std::make_unique<WindowInput>(
        m_lines, [this](bool afterMove) { BeforeWait(afterMove); },
        [this](const CString& line) { Echo(line); },
        [this]() { return m_host.processor().HasPendingInput(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_lines->Close();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched != m_input) {
        // Typed over the view or the history: into the input line, as if it had the focus.
        m_input->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_input, event);
        return true;
    }
    const UINT virtualKey = host::gui::VirtualKeyOf(key);
    const QString text = key->text();
    const wchar_t character = text.size() == 1 ? static_cast<wchar_t>(text.at(0).unicode()) : 0;
    if (virtualKey != 0 || character != 0)
        m_host.keys().Press(virtualKey, character);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier &&
        m_host.processor().SpaceEndsInput()) {
        Submit();
        return true;
    }
    // Tab is the watchers' (a jig's orientation, a picking mode): the keyboard stays here.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::Watcher::sysVarChanged(const ACHAR* name, Adesk::Boolean) {
    if (CString(name).CompareNoCase(CString("MENUBAR")) == 0)
        m_window.ShowMenuBarAsSet();
}

void MainWindow::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const MenuBarEntry& entry : m_host.menus().Bar()) {
        QMenu* menu = bar->addMenu(ToQString(entry.menu->name));
        AddItems(*menu, *entry.menu, ToQString(entry.group) + "|" + ToQString(ShownLabel(entry.menu->name)));
    }
    ShowMenuBarAsSet();
}

void MainWindow::AddItems(QMenu& menu, const PopMenu& pop, const QString& path) {
    for (const MenuItem& item : pop.items) {
        const QString itemPath = path + "|" + ToQString(ShownLabel(item.label));
        if (item.kind == MenuItem::Kind::Separator) {
            menu.addSeparator();
        } else if (item.kind == MenuItem::Kind::SubMenu) {
            QMenu* sub = menu.addMenu(ToQString(item.label));
            sub->setEnabled(!item.disabled);
            AddItems(*sub, *item.subMenu, itemPath);
        } else {
            QAction* action = menu.addAction(ToQString(item.label));
            action->setEnabled(!item.disabled);
            connect(action, &QAction::triggered, this, [this, itemPath]() { Pick(FromQString(itemPath)); });
        }
    }
}

void MainWindow::ShowMenuBarAsSet() {
    const std::optional<SysVarValue> value = m_host.sysVars().Get(CString("MENUBAR"));
    menuBar()->setVisible(value && std::get<int>(*value) != 0);
}

void MainWindow::Pick(const CString& path) {
    CString error;
    if (FindPulldownItem(m_host, path, error) != nullptr)
        m_lines->Push(CString("::pulldown ") + path);
    else
        Append(CString("\n") + error);
}

void MainWindow::Submit() {
    const CString line = FromQString(m_input->text());
    m_input->clear();
    if (line.Left(2) == CString("::"))
        Append(CString("\n以“::”开头的是脚本指令，不能在命令行输入。"));
    else
        m_lines->Push(line);
}

void MainWindow::TypeCharacter(wchar_t character) {
    switch (character) {
    case L'\b':
        m_input->backspace();
        break;
    case L'\r':
    case L'\n':
        Submit();
        break;
    case 0x03:
        Cancel();
        break;
    default:
        m_input->insert(QString(QChar(static_cast<char16_t>(character))));
        break;
    }
}

void MainWindow::Cancel() {
    m_input->clear();
    m_lines->Push(CString("::cancel"));
}

void MainWindow::Echo(const CString& line) {
    if (line.Left(2) == CString("::"))
        return;
    // A command entered at the idle command line starts a line of its own, as the platform's
    // history shows it.
    if (m_host.processor().IsIdle() && !m_host.processor().PromptWaiting())
        Append((m_output->document()->lastBlock().text().isEmpty() ? CString() : CString("\n")) +
               CString("命令: ") + line);
    else
        Append(line);
}

void MainWindow::Append(const CString& text) {
    QTextCursor end = m_output->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(ToQString(text));
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void MainWindow::BeforeWait(bool afterMove) {
    m_input->setPlaceholderText(m_host.processor().IsIdle() ? QStringLiteral("命令:") : QString());
    // After a cursor move only what the prompt draws over the drawing changed.
    if (afterMove)
        m_view->update();
    else
        m_view->Refresh();
}

} // namespace host::app
