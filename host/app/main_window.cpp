#include "host/app/main_window.h"

#include "host/ed/builtin_commands.h"
#include "host/ed/display.h"
#include "host/ed/editor_host.h"
#include "host/ed/help.h"
#include "host/ed/menu_commands.h"
#include "host/gui/file_nav_dialogs.h"
#include "host/gui/main_window.h"
#include "host/gui/main_window_widget.h"
#include "host/gui/message_box.h"
#include "host/gui/window_impl.h"

#include <QApplication>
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
#include <QTimer>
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
    UpdateTitle();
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
    m_host.documents().addReactor(&m_documentWatcher);
    m_menuListener = m_host.menus().AddListener([this]() { BuildMenuBar(); });
    BuildMenuBar();
    m_input->setFocus();
    host::gui::SetMainWindowWidget(this);
    host::SetDrawingFileQuestion([this](const CString& title, const CString& proposed, bool save) {
        return AskDrawingFile(title, proposed, save);
    });
    // acedUpdateDisplay and the graphics flush draw the view before they return.
    host::SetDisplayRefresh([this]() { m_view->DrawNow(); });
}

MainWindow::~MainWindow() {
    host::SetDrawingFileQuestion(nullptr);
    m_host.keys().SetCharacterTarget(nullptr);
    m_host.commandLine().SetPromptsStartLines(false);
    host::SetDisplayRefresh(nullptr);
    host::gui::SetMainWindowWidget(nullptr);
    m_host.menus().RemoveListener(m_menuListener);
    m_host.editor().removeReactor(&m_watcher);
    m_host.documents().removeReactor(&m_documentWatcher);
    m_host.commandLine().SetSink(nullptr);
}

std::unique_ptr<InputSource> MainWindow::Input() {
    return std::make_unique<WindowInput>(
        m_lines, [this](bool afterMove) { BeforeWait(afterMove); },
        [this](const CString& line) { Echo(line); },
        [this]() { return m_host.processor().HasPendingInput(); },
        WindowWork{[this](bool waiting) { m_view->AllowDrawing(waiting); },
                   [this]() { return m_view->Busy(); }});
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A drawing of the view under way ends here, whatever the window does next.
    m_view->StopDrawing();
    event->ignore();
    if (m_lines->Closed()) {
        event->accept();
        return;
    }
    CommandProcessor& processor = m_host.processor();
    if (!processor.IsIdle()) {
        if (processor.PromptWaiting()) {
            // The command waits for the person: the drawings' question comes first, and only 是 or
            // 否 cancel the command, after which the window closes without asking again; 取消
            // leaves the command waiting, its prompt shown again below the question's line.
            // Pressed again before the cancel arrived, it does nothing.
            if (m_closeWhenIdle)
                return;
            if (!MayDropDocuments()) {
                m_host.commandLine().WritePrompt(processor.WaitingPrompt());
                return;
            }
            m_closeWhenIdle = true;
            m_changesLetGo = true;
            Cancel();
            return;
        }
        // A command works and pumps messages (a batch plotting, a frame search): its dialogs
        // decide whether it stops (a batch asks), and the window stays, which the command line
        // says, since a progress window closing says nothing of it.
        CloseModelessDialogs();
        // The command the person entered, not the internal ones its work runs as.
        const CString running = processor.PersonsCommand().IsEmpty() ? processor.ActiveCommandNames()
                                                                     : processor.PersonsCommand();
        CString line;
        line.Format(CString("\n命令 %s 正在运行，结束后才能关闭窗口。"), running);
        Append(line);
        return;
    }
    if (!m_changesLetGo && !MayDropDocuments())
        return;
    m_lines->Close();
    event->accept();
}

void MainWindow::CloseModelessDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const HWND__* window = HWND__::Of(widget);
        if (widget == this || !widget->isVisible() || widget->isModal() || window == nullptr ||
            !window->isDialog)
            continue;
        widget->close();
    }
}

bool MainWindow::MayDropDocuments() {
    std::unique_ptr<AcApDocumentIterator> it(m_host.documents().newAcApDocumentIterator());
    for (; !it->done(); it->step())
        if (!m_host.documents().MayDrop(*it->document()))
            return false;
    return true;
}

bool MainWindow::AskToKeepChanges(AcApDocument& doc) {
    CString text;
    text.Format(CString("是否将改动保存到 %s？"), CString(doc.fileName()));
    switch (
        MessageBox(adsw_acadMainWnd(), text.GetString(), L"quorlin-host", MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        break;
    case IDNO:
        return true;
    default:
        return false;
    }
    CString path = doc.fileName();
    if (doc.NeverSaved()) {
        const std::optional<CString> chosen = AskDrawingFile(CString("图形另存为"), path, true);
        if (!chosen)
            return false;
        path = *chosen;
    }
    return host::SaveDrawing(doc, path);
}

std::optional<CString> MainWindow::AskDrawingFile(const CString& title, const CString& proposed, bool save) {
    resbuf* chosen = acutNewRb(RTSTR);
    const int status =
        acedGetFileD(title.GetString(), proposed.GetString(), L"dxf", save ? GETFILE_SAVE : 0, chosen);
    std::optional<CString> path;
    if (status == RTNORM && chosen->resval.rstring != nullptr)
        path = CString(chosen->resval.rstring);
    acutRelRb(chosen);
    return path;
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
    if (key->key() == Qt::Key_F1) {
        host::OpenHelp(m_host);
        return true;
    }
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        Recall(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::Recall(int step) {
    if (m_history.empty())
        return;
    if (step < 0 && m_recalled > 0)
        --m_recalled;
    else if (step > 0 && m_recalled < m_history.size())
        ++m_recalled;
    m_input->setText(m_recalled < m_history.size() ? m_history[m_recalled] : QString());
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
        // Once no pull-down is open (Esc, a click elsewhere, a pick), typing goes to the input
        // line again, not to the menu bar.
        connect(menu, &QMenu::aboutToHide, this, [this]() {
            QTimer::singleShot(0, this, [this]() {
                if (QApplication::activePopupWidget() == nullptr)
                    m_input->setFocus(Qt::OtherFocusReason);
            });
        });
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
    const QString entered = m_input->text();
    if (!entered.isEmpty() && (m_history.empty() || m_history.back() != entered))
        m_history.push_back(entered);
    m_recalled = m_history.size();
    const CString line = FromQString(entered);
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
    const bool idle = m_host.processor().IsIdle() && !m_host.processor().PromptWaiting();
    CString shown = line;
    if (line.Left(11) == CString("::pulldown ")) {
        // A pick shows the command its macro starts.
        CString error;
        const MenuItem* item = FindPulldownItem(m_host, line.Mid(11), error);
        shown = item != nullptr ? MacroInput(*item) : CString();
        shown.TrimLeft(L"\x03 \n");
        const int end = shown.FindOneOf(L" \n");
        if (end >= 0)
            shown = shown.Left(end);
        if (shown.IsEmpty())
            return;
    } else if (line.Left(2) == CString("::")) {
        return;
    } else if (line.IsEmpty() && idle) {
        // Enter at the idle command line repeats the last command.
        shown = m_host.processor().LastCommand();
    }
    // A command entered at the idle command line, or picked from a menu, starts a line of its own,
    // as the platform's history shows it.
    if (idle || line.Left(2) == CString("::"))
        Append((m_output->document()->lastBlock().text().isEmpty() ? CString() : CString("\n")) +
               CString("命令: ") + shown);
    else
        Append(shown);
}

void MainWindow::Append(const CString& text) {
    QTextCursor end = m_output->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(ToQString(text));
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void MainWindow::UpdateTitle() {
    const AcApDocument* doc = m_host.documents().curDocument();
    if (doc == nullptr) {
        setWindowTitle(QStringLiteral("quorlin-host"));
        return;
    }
    const CString name = CString(doc->fileName()).Mid(CString(doc->fileName()).ReverseFind(L'/') + 1);
    setWindowTitle(QStringLiteral("quorlin-host - ") + ToQString(name) + QStringLiteral("[*]"));
    setWindowModified(doc->IsModified());
}

void MainWindow::BeforeWait(bool afterMove) {
    const bool idle = m_host.processor().IsIdle();
    m_input->setPlaceholderText(idle ? QStringLiteral("命令:") : QString());
    UpdateTitle();
    if (m_closeWhenIdle) {
        // The cancel ended the command: the window closes now, the question answered already; a
        // command that goes on keeps it.
        m_closeWhenIdle = false;
        m_changesLetGo = idle;
        if (idle)
            QTimer::singleShot(0, this, [this]() { close(); });
    }
    // After a cursor move only what the prompt draws over the drawing changed.
    if (afterMove)
        m_view->update();
    else
        m_view->Refresh();
}

} // namespace host::app
