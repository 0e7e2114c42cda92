/*
 * Turns pending text and source lines into tokens, which serve both as command names for the idle
 * loop and as answers for prompts. Run takes a name, Execute resolves it and Invoke calls the
 * command on a new frame; the command's prompts come back through GetAnswer to the same NextToken,
 * so reading nests inside running. The frame stack decides when queued text is released, which
 * failure is reported and which reactor call closes a command. While RunItems is active, tokens
 * come from its list instead of the stream.
 */
#include "host/ed/command_processor.h"

#include "host/base/status.h"
#include "host/ed/editor_host.h"
#include "host/ed/prompts.h"

#include <algorithm>
#include <utility>

namespace host {

void CommandProcessor::Queue(const CString& text, bool byCode) {
    if (!m_frames.empty() && m_promptDepth == 0)
        m_deferred.emplace_back(text, byCode);
    else
        AppendPending(text.View(), byCode);
}

void CommandProcessor::AppendPending(std::u16string_view text, bool byCode) {
    // A position counted from the first character ever pending, not an index into m_pending, so it
    // stays valid when the front is dropped.
    const std::size_t end = m_pendingStart + m_pending.size();
    if (byCode && !text.empty()) {
        // Adjacent runs merge: 3 characters queued at position 10 and then 2 more give the one
        // range [10, 15).
        if (!m_byCode.empty() && m_byCode.back().second == end)
            m_byCode.back().second += text.size();
        else
            m_byCode.emplace_back(end, end + text.size());
    }
    m_pending.append(text);
}

void CommandProcessor::DropPending(std::size_t count) {
    count = std::min(count, m_pending.size());
    m_pending.erase(0, count);
    m_pendingStart += count;
    // A range read only in part stays: [10, 15) is kept while m_pendingStart is 12 and goes when
    // it reaches 15.
    std::erase_if(m_byCode, [this](const auto& range) { return range.second <= m_pendingStart; });
}

bool CommandProcessor::QueuedByCode(std::size_t position) const {
    return std::any_of(m_byCode.begin(), m_byCode.end(), [position](const auto& range) {
        return range.first <= position && position < range.second;
    });
}

bool CommandProcessor::TakePendingCancel() {
    // Only the first character counts; a cancel behind unread text is left for NextToken to meet
    // in its turn.
    if (m_pending.empty() || m_pending.front() != u'\x03')
        return false;
    DropPending(1);
    return true;
}

void CommandProcessor::Run() {
    for (;;) {
        const InputToken token = NextToken(true);
        if (token.kind == InputToken::Kind::End)
            return;
        if (token.kind == InputToken::Kind::Move) {
            m_host.CursorMoved(token.point);
            continue;
        }
        if (token.kind != InputToken::Kind::Text)
            continue;
        // Enter or a blank at the idle command line repeats the last command.
        const CString name = token.text.IsEmpty() ? m_lastCommand : token.text;
        if (name.IsEmpty())
            continue;
        // Copied because the command's own prompts may read further lines and overwrite m_lineText
        // and m_lineNumber, while a failure must name the line that started it.
        m_commandLineText = m_lineText;
        m_commandLineNumber = m_lineNumber;
        // An unknown name is not remembered for Enter; a command that failed or was cancelled is,
        // since Execute still returns true.
        if (Execute(name, m_tokenByCode))
            m_lastCommand = name;
        m_commandLineNumber = 0;
    }
}

std::shared_ptr<AcEdCommand> CommandProcessor::Resolve(const CString& typedName) const {
    CString name = typedName;
    name.Trim();
    // The prefixes come off in this order, so "'_-X" becomes "-X", and "X" is tried only when no
    // command is registered as "-X".
    if (name.GetAt(0) == L'\'')
        name = name.Mid(1);
    if (name.GetAt(0) == L'_')
        name = name.Mid(1);
    if (name.IsEmpty())
        return nullptr;
    AcEdCommandStack& stack = m_host.commands();
    std::shared_ptr<AcEdCommand> command = stack.Find(name);
    if (command == nullptr && name.GetAt(0) == L'-')
        command = stack.Find(name.Mid(1));
    return command;
}

bool CommandProcessor::Execute(const CString& typedName) {
    return Execute(typedName, false);
}

bool CommandProcessor::Execute(const CString& typedName, bool byCode) {
    const std::shared_ptr<AcEdCommand> command = Resolve(typedName);
    if (command == nullptr) {
        CString shown = typedName;
        shown.Trim();
        shown.MakeUpper();
        CString line;
        line.Format(CString("\n未知命令“%s”。按 F1 查看帮助。"), shown);
        m_host.commandLine().Write(line);
        m_host.editor().Notify([&](AcEditorReactor& r) { r.unknownCommand(shown); });
        return false;
    }
    Invoke(command, byCode);
    return true;
}

void CommandProcessor::Invoke(const std::shared_ptr<AcEdCommand>& command, bool byCode) {
    const CString name = command->Global();
    // What an outermost command changes is recorded for U: a step of its own, or, started by code,
    // part of the step of the command the person entered.
    const bool outermost = m_frames.empty();
    if (outermost) {
        if (!byCode)
            m_personsCommand = name;
        m_host.undo().CommandStarted(name, byCode);
        // An Esc pressed before the command does not stop its work.
        m_host.keys().ForgetBreak();
    }
    // Pushed before commandWillStart, so a reactor asking for the running command already finds
    // this one.
    m_frames.push_back(Frame{command});
    m_host.editor().Notify([&](AcEditorReactor& r) { r.commandWillStart(name); });
    {
        const EditorHost::CommandScope scope(m_host, *command);
        try {
            // An exception must not pass this point: the frame still has to be popped, the
            // deferred text released and the undo step closed.
            command->functionAddr()();
        } catch (...) {
            m_frames.back().failed = true;
            CString line;
            line.Format(CString("\n命令 %s 因内部错误而中止。"), name);
            m_host.commandLine().Write(line);
        }
    }
    const Frame frame = m_frames.back();
    m_frames.pop_back();
    if (m_frames.empty()) {
        // Deferred text goes behind whatever is still unread, in the order it was queued: with
        // "B\n" unread and "C\n" deferred, B runs first.
        for (const auto& [text, queuedByCode] : m_deferred)
            AppendPending(text.View(), queuedByCode);
        m_deferred.clear();
    }
    // A command marked both failed and cancelled counts as failed, here and in the reactor call
    // below.
    m_lastEnd = frame.failed ? EndKind::Failed : frame.cancelled ? EndKind::Cancelled : EndKind::Ended;
    // The finished frame is already popped, so only commands around it can judge it, at any depth;
    // its own judgesNested does not excuse it.
    const bool judged =
        std::any_of(m_frames.begin(), m_frames.end(), [](const Frame& outer) { return outer.judgesNested; });
    if (frame.failed && !judged && m_failure.IsEmpty())
        m_failure = FailureText(name);
    if (frame.failed)
        m_host.editor().Notify([&](AcEditorReactor& r) { r.commandFailed(name); });
    else if (frame.cancelled)
        m_host.editor().Notify([&](AcEditorReactor& r) { r.commandCancelled(name); });
    else
        m_host.editor().Notify([&](AcEditorReactor& r) { r.commandEnded(name); });
    // The undo step closes after the end reactors, so it is still open while they run.
    if (outermost)
        m_host.undo().CommandEnded();
}

CString CommandProcessor::FailureText(const CString& name) const {
    // Outside a typed command (application context) the line being applied started it.
    const bool typed = m_commandLineNumber > 0;
    const int number = typed ? m_commandLineNumber : m_lineNumber;
    CString text;
    if (number > 0)
        text.Format(CString("line %d (%s): "), number, typed ? m_commandLineText : m_lineText);
    return text + CString("the command ") + name + CString(" failed");
}

InputToken CommandProcessor::NextToken(bool spacesEnd) {
    // The innermost RunItems list comes first, even after EndInput. When it runs dry the answer is
    // a cancel, so a prompt without an item ends its command rather than taking the script's next
    // line.
    if (!m_items.empty()) {
        std::deque<InputToken>& items = *m_items.back();
        if (items.empty())
            return InputToken(InputToken::Kind::Cancel);
        InputToken token = items.front();
        items.pop_front();
        return token;
    }
    if (m_inputEnded) {
        DropPending(m_pending.size());
        return InputToken(InputToken::Kind::End);
    }
    std::u16string text;
    std::size_t at = 0;
    std::optional<bool> firstByCode; // whether the token's first character was queued by code
    for (;;) {
        if (at >= m_pending.size()) {
            // Consumed text is dropped before the source waits, so HasPendingInput turns true only
            // for new text. The token begun so far is kept in `text` and can go on in what
            // follows.
            DropPending(m_pending.size());
            at = 0;
            m_spacesEnd = spacesEnd;
            const std::optional<CString> line = m_input ? m_input->ReadLine() : std::nullopt;
            // Text that became pending while the source waited (a queued command, a character
            // posted to the document window) is read before the source's next line.
            if (!line && !m_pending.empty() && m_inputError.IsEmpty())
                continue;
            if (!line || !m_inputError.IsEmpty())
                return InputToken(InputToken::Kind::End);
            m_lineText = *line;
            m_lineNumber = m_input->LineNumber();
            std::optional<InputToken> move;
            // A directive line never becomes characters, so it does not answer the prompt during
            // which it is read.
            if (ApplyDirective(*line, move)) {
                if (move)
                    return *move;
                if (!m_inputError.IsEmpty())
                    return InputToken(InputToken::Kind::End);
                continue;
            }
            // Appended, so text that arrived while ReadLine waited is still read ahead of this
            // line. The "\n" added next acts as Enter, which makes a blank line an empty answer.
            AppendPending(line->View(), false);
            AppendPending(u"\n", false);
        }
        const char16_t ch = m_pending[at++];
        // A cancel also discards the characters collected for the unfinished token.
        if (ch == u'\x03') {
            // The end of the line a cancel ends is no Enter: it would repeat the last command.
            if (at + 1 == m_pending.size() && m_pending[at] == u'\n')
                ++at;
            DropPending(at);
            return InputToken(InputToken::Kind::Cancel);
        }
        if (ch == u'\b') {
            if (!text.empty())
                text.pop_back();
            continue;
        }
        if (ch == u'\r')
            continue;
        // `at` has already moved past the character, hence the minus one: with m_pendingStart 40
        // and `at` 3 its position is 42. A terminator counts too, so an empty token also has an
        // origin.
        if (!firstByCode)
            firstByCode = QueuedByCode(m_pendingStart + at - 1);
        if (ch == u'\n' || (spacesEnd && ch == u' ')) {
            m_tokenByCode = *firstByCode;
            DropPending(at);
            return InputToken(InputToken::Kind::Text, CString(std::move(text)));
        }
        text.push_back(ch);
    }
}

void CommandProcessor::AddDirective(const CString& word, Directive handler) {
    CString key = word;
    key.MakeUpper();
    m_directives[key] = std::move(handler);
}

bool CommandProcessor::ApplyDirective(const CString& line, std::optional<InputToken>& move) {
    CString text = line;
    text.Trim();
    if (text.Left(2) != CString("::"))
        return false;
    text = text.Mid(2);
    const int space = text.Find(L' ');
    CString word = space < 0 ? text : text.Left(space);
    CString args = space < 0 ? CString() : text.Mid(space + 1);
    word.MakeUpper();
    args.Trim();
    bool applied = false;
    // Tested before the map, so a handler added under MOVE is never reached.
    if (word == CString("MOVE")) {
        InputToken token(InputToken::Kind::Move);
        applied = ParsePointText(args, token.point);
        if (applied)
            move = token;
    } else if (const auto it = m_directives.find(word); it != m_directives.end()) {
        applied = it->second(args);
    }
    // A failed directive still returns true: the line was a directive and must not be read as
    // text. m_inputError carries the failure.
    if (!applied)
        m_inputError = CString("this script line cannot be applied: ") + line;
    return true;
}

bool CommandProcessor::ApplyDirective(const CString& line) {
    const CString errorBefore = m_inputError;
    // The earlier error is set aside so that an empty m_inputError afterwards speaks for this line
    // alone; it is put back once the line is applied.
    m_inputError.Empty();
    std::optional<InputToken> move;
    const bool directive = ApplyDirective(line, move);
    const bool applied = directive && m_inputError.IsEmpty();
    if (applied) {
        m_inputError = errorBefore;
        if (move)
            m_host.CursorMoved(move->point);
    }
    return applied;
}

int CommandProcessor::GetAnswer(const CString& prompt, bool spacesEnd, InputToken& answer, bool acceptMoves) {
    // With an input error already set, the prompt is neither shown nor read, and the command is
    // cancelled at once.
    if (!m_inputError.IsEmpty()) {
        MarkCancelled();
        return RTCAN;
    }
    m_host.commandLine().WritePrompt(prompt);
    // Raised before reading, so text queued while the prompt waits becomes pending at once and can
    // answer it.
    ++m_promptDepth;
    const CString outerPrompt = std::exchange(m_waitingPrompt, prompt);
    answer = NextToken(spacesEnd);
    while (answer.kind == InputToken::Kind::Move && !acceptMoves) {
        m_host.CursorMoved(answer.point);
        answer = NextToken(spacesEnd);
    }
    m_waitingPrompt = outerPrompt;
    --m_promptDepth;
    switch (answer.kind) {
    case InputToken::Kind::End: {
        CString shown = prompt;
        shown.Trim();
        // An error already set, such as a failed directive, is kept because it names the actual
        // cause.
        if (m_inputError.IsEmpty())
            m_inputError = CString("the input ended while this prompt waited: ") + shown;
        MarkCancelled();
        return RTCAN;
    }
    case InputToken::Kind::Cancel:
        MarkCancelled();
        m_host.commandLine().Write(CString("*取消*"));
        return RTCAN;
    default:
        return RTNORM;
    }
}

int CommandProcessor::RunItems(std::deque<InputToken> items) {
    // The list is shared by pointer: this loop takes command names from it and NextToken takes the
    // answers. For LINE, "0,0", "5,5", "" the loop takes LINE, and its prompts can use up the
    // other three.
    m_items.push_back(&items);
    int result = RTNORM;
    while (!items.empty() && result == RTNORM) {
        const InputToken token = items.front();
        items.pop_front();
        if (token.kind == InputToken::Kind::Cancel)
            continue;
        if (token.kind != InputToken::Kind::Text) {
            result = RTERROR;
            break;
        }
        if (token.text.IsEmpty())
            continue;
        const std::shared_ptr<AcEdCommand> command = Resolve(token.text);
        if (command == nullptr) {
            // Called only for its unknown-command message and reactor call; Resolve has already
            // found nothing to run.
            Execute(token.text);
            result = RTERROR;
            break;
        }
        Invoke(command, true);
        if (m_lastEnd == EndKind::Failed)
            result = RTREJ;
        else if (m_lastEnd == EndKind::Cancelled)
            result = RTCAN;
    }
    m_items.pop_back();
    return result;
}

InputRequest CommandProcessor::Request() const {
    // Without a waiting prompt, Text stands for a command busy with its own work.
    if (m_promptDepth == 0)
        return InputRequest{IsIdle() ? InputRequest::Kind::Command : InputRequest::Kind::Text, std::nullopt};
    return m_requests.empty() ? InputRequest{} : m_requests.back();
}

CommandProcessor::RequestScope::RequestScope(CommandProcessor& processor, InputRequest request)
    : m_processor(processor) {
    m_processor.m_requests.push_back(std::move(request));
}

CommandProcessor::RequestScope::~RequestScope() {
    // Removes the newest request, so scopes must end in the reverse order of their creation.
    m_processor.m_requests.pop_back();
}

CString CommandProcessor::ActiveCommandNames() const {
    CString names;
    for (const Frame& frame : m_frames) {
        if (!names.IsEmpty())
            names += L'\'';
        names += frame.command->Global();
    }
    return names;
}

std::shared_ptr<AcEdCommand> CommandProcessor::RunningCommand() const {
    return m_frames.empty() ? nullptr : m_frames.back().command;
}

void CommandProcessor::MarkFailed() {
    if (!m_frames.empty()) {
        // Only sets a flag on the innermost frame; the command's code runs on, and Invoke reads
        // the flag when it returns.
        m_frames.back().failed = true;
        return;
    }
    if (!m_failure.IsEmpty())
        return;
    // A modeless dialog's button, or a module's message, outside any command: the line that acted.
    CString text;
    if (m_lineNumber > 0)
        text.Format(CString("line %d (%s): "), m_lineNumber, m_lineText);
    m_failure = text + CString("the work it started failed");
}

void CommandProcessor::JudgeNestedCommands() {
    // Must be set before a nested command ends, since Invoke looks at the flag at that moment.
    if (!m_frames.empty())
        m_frames.back().judgesNested = true;
}

void CommandProcessor::MarkCancelled() {
    if (!m_frames.empty())
        m_frames.back().cancelled = true;
}

} // namespace host
