#pragma once
// What a script does outside the command line, in console mode: dialog actions, message-box and
// file-dialog answers, cancels. The session owns the order of the script's lines for everyone who
// reads them: the command processor reads command names and prompt answers; a modal dialog, while
// its loop runs, takes the lines that act on it; a message box or file dialog with no answer given
// in advance takes its answer from the next line; while a command runs (between its prompts), the
// "::dialog" and "::key" lines that follow are taken by the command's message pump, one per
// message, in order. The first error (a line that cannot be applied,
// the script ending while something waits) stops the script and is kept for the exit message.

#include "host/app/script_lines.h"
#include "host/gui/message_box.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CDialog;

namespace host {
class EditorHost;
}

namespace host::app {

class ModalHook;

class ScriptSession : public host::gui::ScriptAnswers {
public:
    ScriptSession(EditorHost& host, ScriptLines& lines);
    ~ScriptSession() override;
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Gives the lines to the command processor, adds the directives, answers boxes and file
    // dialogs, and starts driving modal dialogs as they are shown.
    void Install();
    // After the run: an answer given and never used is an error too.
    void Finish();
    // The first error, empty when none.
    const std::string& Error() const { return m_error; }

    std::optional<int> AnswerMessageBox(const host::gui::MessageBoxRequest& box) override;
    std::optional<CString> AnswerFileDialog(const CString& title, bool save) override;
    std::optional<CString> AnswerFolderDialog(const CString& title) override;
    std::optional<long long> AnswerColorDialog(COLORREF initial) override;
    std::optional<int> AnswerPopupMenu(const std::vector<CString>& items) override;
    std::optional<CString> TakeMessageBoxPicture() override;

    // The action of the next line when a command runs, no prompt and no modal dialog waits, and the
    // line is "::dialog" or "::key" (only "::dialog" while no command runs and the work a "::dialog"
    // line started looks for the user's break); else an empty function (the line stays for the
    // command line).
    std::function<void()> TakePumpedLine();

    // Takes one line for the modal dialog on top (called from inside its loop), applies it, and
    // asks for the next step while the dialog still waits.
    void StepModal(CDialog* dialog);

private:
    struct Answer {
        int line;
        int button;
        CString path;
    };
    void Fail(const std::string& message);
    std::string LineMessage(const CString& line, const std::string& problem) const;
    // A directive line ("::WORD ARGS") of the commands that act outside the command line; answers
    // an empty string or what went wrong.
    std::string ApplyOutside(const std::string& word, std::string_view args);
    std::string ApplyInDialog(const CString& line);
    // The next line when it is "::WORD ...": its arguments, else nullopt with the failure recorded.
    std::optional<std::string> AnswerLine(const std::string& word, const std::string& waiting);
    // Keeps a "::folder", "::color" or "::menu" answer for the next such dialog or menu; answers
    // an empty string or why the answer cannot be used.
    std::string KeepAnswer(const std::string& word, std::string_view args);
    // The processor's handler for a directive word.
    void AddDirective(const char* word);

    EditorHost& m_host;
    ScriptLines& m_lines;
    const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::unique_ptr<ModalHook> m_hook;
    std::deque<Answer> m_boxes;
    std::deque<Answer> m_files;
    std::deque<Answer> m_folders;     // path: the folder, empty for Cancel
    std::deque<Answer> m_colors;      // button: the COLORREF, -1 for Cancel
    std::deque<Answer> m_menus;       // path: the id or label as written, empty to dismiss
    std::deque<Answer> m_boxPictures; // path: the PNG file of the next message box
    std::string m_error;
    // A "::dialog" line's action runs (the work a dialog's button starts at the command line).
    bool m_dialogWork = false;
};

} // namespace host::app
