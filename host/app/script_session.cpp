#include "host/app/script_session.h"

#include "host/app/break_pump.h"
#include "host/app/dialog_actions.h"
#include "host/app/directive_words.h"
#include "host/app/modal_hook.h"
#include "host/app/view_directive.h"
#include "host/ed/command_line.h"
#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/gui/application.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/main_window.h"

namespace host::app {
namespace {

constexpr std::string_view kDirective = "::";

// "::WORD ARGS": the word in capitals and the arguments; nullopt for a line that is not a directive.
std::optional<std::pair<std::string, std::string_view>> SplitDirective(std::string_view line) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.substr(start, kDirective.size()) != kDirective)
        return std::nullopt;
    line.remove_prefix(start + kDirective.size());
    std::string word = Upper(TakeWord(line));
    const auto end = line.find_last_not_of(" \t");
    line = end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
    return std::make_pair(std::move(word), line);
}

std::string Lower(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return word;
}

// Whether the dialog a "::dialog N ..." line names is open and shown: a line for a dialog the
// command has not shown yet waits for a later pump, as a user waits for the window to appear.
bool DialogShown(std::string_view args) {
    const std::optional<int> id = ParseInt(TakeWord(args));
    if (!id)
        return true; // "top" and mistakes are applied, and reported, as they come
    const CDialog* dialog = host::gui::automation::FindDialog(*id);
    return dialog != nullptr && dialog->IsWindowVisible();
}

std::string DialogName(const CDialog& dialog) {
    return "dialog " + std::to_string(dialog.GetTemplateId());
}

} // namespace

ScriptSession::ScriptSession(EditorHost& host, ScriptLines& lines) : m_host(host), m_lines(lines) {}

ScriptSession::~ScriptSession() {
    if (host::gui::GetScriptAnswers() == this) {
        host::gui::SetScriptAnswers(nullptr);
        host::gui::SetPendingInput(nullptr);
        host::SetUserBreakPump(nullptr);
    }
}

void ScriptSession::Install() {
    // The command line, waiting for its next line, dispatches the messages posted meanwhile (a
    // popup menu's command, a dialog's queued call), as the platform's does; what they queue for
    // the command line runs before the script's next line. The work the next line starts takes
    // the lines after it at its first look for Esc.
    m_host.processor().SetInput(m_lines.AsInput([this]() {
        host::gui::PumpMessages();
        host::PumpAtNextBreakLook();
        return m_host.processor().HasPendingInput();
    }));
    for (const char* word :
         {"DIALOG", "MSGBOX", "FILE", "FOLDER", "COLOR", "MENU", "CANCEL", "ELAPSED", "VIEW"})
        AddDirective(word);
    host::gui::SetScriptAnswers(this);
    host::gui::SetPendingInput([this]() { return TakePumpedLine(); });
    // A long piece of work that looks for Esc (acedUsrBrk) takes the script's "::key" lines meanwhile,
    // and a "::dialog N key Esc" line for the command's dialog stops it too.
    InstallBreakPump(m_host);
    m_hook = std::make_unique<ModalHook>([this](CDialog* dialog) { StepModal(dialog); });
}

void ScriptSession::AddDirective(const char* word) {
    m_host.processor().AddDirective(CString(word), [this, word](const CString& args) {
        const std::string text = args.ToUtf8();
        const std::string problem = ApplyOutside(word, text);
        if (!problem.empty())
            Fail(LineMessage(CString("::") + CString(word).MakeLower() + " " + args, problem));
        return problem.empty();
    });
}

void ScriptSession::Finish() {
    if (!m_boxes.empty())
        Fail("line " + std::to_string(m_boxes.front().line) + ": the message-box answer was never used");
    else if (!m_files.empty())
        Fail("line " + std::to_string(m_files.front().line) + ": the file-dialog answer was never used");
    else if (!m_folders.empty())
        Fail("line " + std::to_string(m_folders.front().line) + ": the folder answer was never used");
    else if (!m_colors.empty())
        Fail("line " + std::to_string(m_colors.front().line) + ": the colour answer was never used");
    else if (!m_menus.empty())
        Fail("line " + std::to_string(m_menus.front().line) + ": the popup-menu answer was never used");
    else if (!m_boxPictures.empty())
        Fail("line " + std::to_string(m_boxPictures.front().line) +
             ": no message box showed for its picture");
}

void ScriptSession::Fail(const std::string& message) {
    if (m_error.empty())
        m_error = message;
    m_lines.Stop();
}

std::string ScriptSession::LineMessage(const CString& line, const std::string& problem) const {
    return "line " + std::to_string(m_lines.LineNumber()) + " (" + line.ToUtf8() + "): " + problem;
}

std::string ScriptSession::ApplyOutside(const std::string& word, std::string_view args) {
    if (word == "DIALOG") {
        const bool outer = std::exchange(m_dialogWork, true);
        std::string problem = ApplyDialogAction(args);
        m_dialogWork = outer;
        return problem;
    }
    if (word == "MSGBOX") {
        std::string_view rest = args;
        if (Upper(TakeWord(rest)) == "PNG") {
            if (rest.empty())
                return "png needs a file name";
            m_boxPictures.push_back({m_lines.LineNumber(), 0, CString::FromUtf8(rest)});
            return {};
        }
        const std::optional<int> button = ParseButton(args);
        if (!button)
            return "\"" + std::string(args) + "\" is not a message-box button";
        m_boxes.push_back({m_lines.LineNumber(), *button, {}});
        return {};
    }
    if (word == "FILE") {
        m_files.push_back({m_lines.LineNumber(), 0, CString::FromUtf8(args)});
        return {};
    }
    if (word == "FOLDER" || word == "COLOR" || word == "MENU")
        return KeepAnswer(word, args);
    if (word == "CANCEL") {
        if (!args.empty())
            return "cancel takes no argument";
        m_host.processor().Type(CString(u"\x03"));
        return {};
    }
    if (word == "ELAPSED") {
        if (!args.empty())
            return "elapsed takes no argument";
        // Seconds on a clock that only goes forward, since the session began: two lines around
        // a command time it alone.
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - m_started;
        acutPrintf(CString("\n::elapsed %.3f\n"), since.count());
        return {};
    }
    if (word == "VIEW")
        return DrawViewToFile(m_host, args);
    return "unknown directive";
}

std::string ScriptSession::ApplyInDialog(const CString& line) {
    const std::string text = line.ToUtf8();
    const auto directive = SplitDirective(text);
    if (!directive)
        return "typed text cannot reach the command line while a modal dialog waits";
    const auto& [word, args] = *directive;
    if (word == "KEY" || word == "HOLD" || word == "RELEASE" || word == "MOVE")
        return m_host.processor().ApplyDirective(line) ? std::string()
                                                       : "a key or point that cannot be applied";
    if (word == "CANCEL")
        return "a cancel goes to the command line, not to a modal dialog (use key Esc on the dialog)";
    return ApplyOutside(word, args);
}

std::function<void()> ScriptSession::TakePumpedLine() {
    const CommandProcessor& processor = m_host.processor();
    // Work a dialog's button started at the command line (a DWG batch written at its OK) takes the
    // dialogs' lines while it looks for the user's break, as a command does; a "::key" line stays
    // for the prompt that work may ask next (a preview's).
    const bool dialogWork = processor.IsIdle() && m_dialogWork && BreakPumping();
    if (!m_error.empty() || (processor.IsIdle() && !dialogWork) || processor.PromptWaiting() ||
        host::gui::automation::TopDialog() != nullptr)
        return {};
    const std::optional<CString> next = m_lines.Peek();
    if (!next)
        return {};
    const std::string text = next->ToUtf8();
    const auto directive = SplitDirective(text);
    if (!directive || (directive->first != "DIALOG" && (directive->first != "KEY" || dialogWork)))
        return {};
    if (directive->first == "DIALOG" && !DialogShown(directive->second))
        return {};
    const CString line = *m_lines.Next();
    const std::string where = "line " + std::to_string(m_lines.LineNumber()) + " (" + text + "): ";
    return [this, line, where]() {
        if (!m_error.empty())
            return;
        const std::string problem = ApplyInDialog(line);
        if (!problem.empty())
            Fail(where + problem + " (applied while " + m_host.processor().ActiveCommandNames().ToUtf8() +
                 " ran)");
    };
}

void ScriptSession::StepModal(CDialog* dialog) {
    if (host::gui::automation::TopDialog() != dialog || !dialog->IsWindowVisible())
        return;
    if (!m_error.empty()) {
        dialog->EndDialog(IDCANCEL);
        return;
    }
    const std::optional<CString> line = m_lines.Next();
    if (!line) {
        Fail("the script ended while " + DialogName(*dialog) + " waited");
        dialog->EndDialog(IDCANCEL);
        return;
    }
    const std::string problem = ApplyInDialog(*line);
    if (!problem.empty()) {
        Fail(LineMessage(*line, problem + " (" + DialogName(*dialog) + " waits)"));
        if (host::gui::automation::TopDialog() == dialog)
            dialog->EndDialog(IDCANCEL);
        return;
    }
    m_hook->Schedule(dialog);
}

std::optional<std::string> ScriptSession::AnswerLine(const std::string& word, const std::string& waiting) {
    if (!m_error.empty())
        return std::nullopt;
    const std::optional<CString> line = m_lines.Next();
    if (!line) {
        Fail("the script ended while " + waiting + " waited");
        return std::nullopt;
    }
    const std::string text = line->ToUtf8();
    const auto directive = SplitDirective(text);
    if (!directive || directive->first != word) {
        Fail(LineMessage(*line, waiting + " waits for a ::" + Lower(word) + " line"));
        return std::nullopt;
    }
    return std::string(directive->second);
}

std::optional<CString> ScriptSession::TakeMessageBoxPicture() {
    if (m_boxPictures.empty())
        return std::nullopt;
    CString file = m_boxPictures.front().path;
    m_boxPictures.pop_front();
    return file;
}

std::optional<int> ScriptSession::AnswerMessageBox(const host::gui::MessageBoxRequest& box) {
    if (!m_boxes.empty()) {
        const int button = m_boxes.front().button;
        m_boxes.pop_front();
        return button;
    }
    const std::string waiting = "the message box [" + box.caption.ToUtf8() + "] " + box.text.ToUtf8();
    const std::optional<std::string> args = AnswerLine("MSGBOX", waiting);
    if (!args)
        return std::nullopt;
    const std::optional<int> button = ParseButton(*args);
    if (!button)
        Fail("line " + std::to_string(m_lines.LineNumber()) + ": \"" + *args +
             "\" is not a message-box button");
    return button;
}

std::string ScriptSession::KeepAnswer(const std::string& word, std::string_view args) {
    std::string problem;
    if (word == "COLOR") {
        const std::optional<long long> color = ParseColorAnswer(args, problem);
        if (color)
            m_colors.push_back({m_lines.LineNumber(), static_cast<int>(*color), {}});
    } else if (word == "FOLDER") {
        const std::optional<CString> folder = CheckFolderAnswer(args, problem);
        if (folder)
            m_folders.push_back({m_lines.LineNumber(), 0, *folder});
    } else {
        m_menus.push_back({m_lines.LineNumber(), 0, CString::FromUtf8(args)});
    }
    return problem;
}

std::optional<CString> ScriptSession::AnswerFolderDialog(const CString& title) {
    if (m_folders.empty()) {
        const std::optional<std::string> args =
            AnswerLine("FOLDER", "the folder browser \"" + title.ToUtf8() + "\"");
        if (!args)
            return std::nullopt;
        if (const std::string problem = KeepAnswer("FOLDER", *args); !problem.empty()) {
            Fail(LineMessage(CString("::folder ") + CString::FromUtf8(*args), problem));
            return std::nullopt;
        }
    }
    CString folder = m_folders.front().path;
    m_folders.pop_front();
    return folder;
}

std::optional<long long> ScriptSession::AnswerColorDialog(COLORREF) {
    if (m_colors.empty()) {
        const std::optional<std::string> args = AnswerLine("COLOR", "the colour dialog");
        if (!args)
            return std::nullopt;
        if (const std::string problem = KeepAnswer("COLOR", *args); !problem.empty()) {
            Fail(LineMessage(CString("::color ") + CString::FromUtf8(*args), problem));
            return std::nullopt;
        }
    }
    const long long color = m_colors.front().button;
    m_colors.pop_front();
    return color;
}

std::optional<int> ScriptSession::AnswerPopupMenu(const std::vector<CString>& items) {
    if (m_menus.empty()) {
        const std::optional<std::string> args = AnswerLine("MENU", "the popup menu");
        if (!args)
            return std::nullopt;
        KeepAnswer("MENU", *args);
    }
    const Answer answer = m_menus.front();
    m_menus.pop_front();
    std::string problem;
    const std::optional<int> id = ChooseMenuItem(answer.path.ToUtf8(), items, problem);
    if (!id)
        Fail("line " + std::to_string(answer.line) + " (::menu " + answer.path.ToUtf8() + "): " + problem);
    return id;
}

std::optional<CString> ScriptSession::AnswerFileDialog(const CString& title, bool save) {
    if (!m_files.empty()) {
        CString path = m_files.front().path;
        m_files.pop_front();
        return path;
    }
    const std::string waiting =
        std::string(save ? "the save-file dialog \"" : "the open-file dialog \"") + title.ToUtf8() + "\"";
    const std::optional<std::string> args = AnswerLine("FILE", waiting);
    if (!args)
        return std::nullopt;
    return CString::FromUtf8(*args);
}

} // namespace host::app
