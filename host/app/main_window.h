#pragma once
// The windowed host's main window: the menu bar (built from the host's menu bar, shown while
// MENUBAR is 1), the drawing view, and the command line: what the host writes above (each prompt
// on a line of its own, each command entered as "命令: NAME"), the input line below. Entered lines,
// menu picks and what the person does in the view go to the command processor through Input(); a
// pick is the script line "::pulldown GROUP|TITLE|...|LABEL", so a pick and a script do the same
// thing. Esc on the input line is a cancel. The processor's input thus never holds a line it
// cannot apply.
//
// The input line keeps the keyboard for the window: a command that focuses the drawing view or the
// window, and keys typed over the view or the history, still type into it. Every key pressed there
// reaches the key watchers first (WM_KEYDOWN, and WM_CHAR for a character), as on the platform; a
// character posted to the document window is typed into the input line after the key that caused
// it. A blank ends the input where the processor takes a blank as the end (a command name, most
// answers), as Enter does. Up and Down bring back the lines entered before; F1 opens the help
// (HELP). A pull-down closed without a pick gives the keyboard back to the input line; a pick shows
// on the command line as "命令: NAME" of the command its macro starts.
//
// The title names the current drawing and marks it while it has changes. Closing the window asks
// the document manager's keep-changes question for every drawing with changes (see
// AskToKeepChanges); a command waiting at a prompt is cancelled after 是 or 否 (取消 keeps both
// the window and the command waiting, and shows its prompt again), and the window closes once it
// has ended; while a command works (a batch or a frame search pumping messages) the close box
// closes its modeless dialogs instead, which may ask whether to stop it, the window stays, and the
// command line says so.

#include "host/app/drawing_view.h"
#include "host/app/window_input.h"
#include "host/ed/documents.h"
#include "host/ed/editor_reactor.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace host {
class EditorHost;
struct PopMenu;
} // namespace host

namespace host::app {

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(EditorHost& host);
    ~MainWindow() override;

    // The command processor's input from this window (lines and picks, until the window closes).
    std::unique_ptr<InputSource> Input();

    QLineEdit* CommandInput() const { return m_input; }
    QPlainTextEdit* CommandOutput() const { return m_output; }
    DrawingView* View() const { return m_view; }

    // The question asked before a drawing with changes is dropped: "是否将改动保存到 <name>？"
    // (是/否/取消). 是 saves it (a drawing never saved asks for a file first) and lets it go when the
    // save succeeded, 否 lets it go, 取消 keeps it.
    bool AskToKeepChanges(AcApDocument& doc);
    // The file dialog of OPEN, SAVEAS and a drawing saved for the first time (DXF files): the path
    // chosen, nothing on Cancel.
    std::optional<CString> AskDrawingFile(const CString& title, const CString& proposed, bool save);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Watcher : public AcEditorReactor {
    public:
        explicit Watcher(MainWindow& window) : m_window(window) {}
        void sysVarChanged(const ACHAR* name, Adesk::Boolean success) override;

    private:
        MainWindow& m_window;
    };
    class DocumentWatcher : public AcApDocManagerReactor {
    public:
        explicit DocumentWatcher(MainWindow& window) : m_window(window) {}
        void documentBecameCurrent(AcApDocument*) override { m_window.UpdateTitle(); }
        // Another drawing may take the closing one's place in memory: the view draws anew.
        void documentToBeDestroyed(AcApDocument*) override { m_window.m_view->ForgetShown(); }

    private:
        MainWindow& m_window;
    };

    void BuildMenuBar();
    void AddItems(QMenu& menu, const PopMenu& pop, const QString& path);
    void ShowMenuBarAsSet();
    // Sends a menu pick to the command processor, or says why the item cannot be picked.
    void Pick(const CString& path);
    // An entered line; script directives ("::...") are not taken from the command line.
    void Submit();
    // A character posted to the document window, typed into the input line.
    void TypeCharacter(wchar_t character);
    void Cancel();
    void Append(const CString& text);
    void Echo(const CString& line);
    void BeforeWait(bool afterMove);
    void UpdateTitle();
    // The line entered `step` places before (negative) or after the one shown, in the input line.
    void Recall(int step);
    // Closes the shown modeless dialogs (their close box).
    void CloseModelessDialogs();
    // Every drawing with changes let go (see AskToKeepChanges).
    bool MayDropDocuments();

    EditorHost& m_host;
    std::shared_ptr<WindowLines> m_lines = std::make_shared<WindowLines>();
    DrawingView* m_view = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QLineEdit* m_input = nullptr;
    Watcher m_watcher{*this};
    DocumentWatcher m_documentWatcher{*this};
    int m_menuListener = 0;
    // Lines entered, oldest first, and the one Up/Down show (history size: none).
    std::vector<QString> m_history;
    std::size_t m_recalled = 0;
    // The close box was pressed while a prompt waited and the drawings were let go: the window
    // closes once the command line is idle, without asking again (unless the command goes on).
    bool m_closeWhenIdle = false;
    bool m_changesLetGo = false;
};

} // namespace host::app
