#pragma once
// The command line's input loop: reads command names from pending text and the input source, runs
// commands (firing the editor reactors), answers prompts, and runs queued text in order once the
// command that queued it has returned.
//
// Input is a stream of characters: "\n" or " " ends a command name or an answer (a prompt that
// accepts spaces ends only at "\n"), and at the idle command line an empty one repeats the last
// command; U+0003 cancels a waiting prompt and does nothing at the idle command line, U+0008
// erases the last character not yet ended. Pending text is read before the
// input source. Text queued while a command's own code runs waits until the outermost command has
// returned; text queued while a prompt waits, or while no command runs, is pending at once.
//
// A command started by text that code queued (sendStringToExecute: a command queued by a command
// or by its dialog) is the work of the command the person entered last: U takes both back as one
// step named by the person's command.

#include "host/db/object_id.h"
#include "host/ed/command_stack.h"
#include "host/ed/input.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

class EditorHost;

// What a waiting prompt asks for, so that a window can offer the matching picks in its view.
struct InputRequest {
    enum class Kind {
        Command,   // the idle command line
        Text,      // words, numbers, keywords
        Point,     // a point; with a base point a rubber-band line follows the cursor
        Corner,    // the opposite corner of a rectangle from the base point
        Selection, // picks, and windows or crossings dragged open
        Drag       // a jig or tracked input: every cursor move is a sample
    };
    Kind kind = Kind::Text;
    std::optional<AcGePoint3d> base; // UCS
    // A selection: what it holds so far (a window highlights it), or null.
    const std::vector<AcDbObjectId>* selected = nullptr;
};

class CommandProcessor {
public:
    explicit CommandProcessor(EditorHost& host) : m_host(host) {}

    // A new input source; forgets that the previous one ended at a prompt or was ended.
    void SetInput(std::unique_ptr<InputSource> input) {
        m_input = std::move(input);
        m_inputError.Empty();
        m_failure.Empty();
        m_inputEnded = false;
    }
    // Keyboard input: appended to the pending text.
    void Type(const CString& text) { AppendPending(text.View(), false); }
    // Queued input: pending now, or after the running command (see above). `byCode` for
    // sendStringToExecute; a menu pick is the person's.
    void Queue(const CString& text, bool byCode = false);
    // Takes one U+0003 waiting at the head of the pending text (a cancel queued while a prompt or a
    // modal window waits): true when there was one.
    bool TakePendingCancel();
    // Runs commands until the pending text and the input source are both exhausted, or until
    // EndInput was asked (QUIT).
    void Run();
    // Ends the input: nothing more is read, pending text is dropped; Run returns once the running
    // command has returned.
    void EndInput() { m_inputEnded = true; }
    // Runs one command as typed: a leading "'" (transparent) is dropped, "_" asks for the global
    // name, a "-" form falls back to the plain name. An unknown name prints the host's
    // unknown-command line, fires no commandWillStart and returns false.
    bool Execute(const CString& typedName);

    // The next answer for a prompt (written to the command line first): RTNORM with the token,
    // RTCAN on cancel, or RTCAN when the input ended (InputError then names the prompt). Cursor moves
    // call the point monitors; with acceptMoves (jigs, tracking reads) they are answers instead, and
    // the caller draws for the point and then calls the monitors (EditorHost::CursorMoved).
    int GetAnswer(const CString& prompt, bool spacesEnd, InputToken& answer, bool acceptMoves = false);

    // A script line "::WORD args" runs the directive's handler with args; false from the handler,
    // or an unknown word, stops the input with an error naming the line. "::move x,y" is built in:
    // a cursor move (UCS).
    using Directive = std::function<bool(const CString& args)>;
    void AddDirective(const CString& word, Directive handler);
    // Applies one script line outside the input loop (a console host does this while a modal dialog
    // waits): true when it is a directive and was applied, "::move" calling the point monitors;
    // false for a line that is no directive, or one that failed (InputError then names the line).
    bool ApplyDirective(const CString& line);
    // acedCommandS: runs the commands named by the items, answering their prompts from the items
    // that follow. RTNORM, RTCAN when a command was cancelled (also when the items ran out while
    // it prompted), RTREJ when a command failed (it said why and ended with commandFailed: a
    // "-plot" to a wrong device or an unwritable folder), RTERROR for an unknown command.
    int RunItems(std::deque<InputToken> items);

    bool IsIdle() const { return m_frames.empty(); }
    bool PromptWaiting() const { return m_promptDepth > 0; }
    // The text of the prompt waiting now (the innermost), empty when none waits: a window shows it
    // again after writing something else below it.
    const CString& WaitingPrompt() const { return m_waitingPrompt; }
    // Whether text is pending (typed, queued, or posted to the document window) before the input
    // source: an input source that waits returns nullopt when this becomes true, and the processor
    // reads the pending text first.
    bool HasPendingInput() const { return !m_pending.empty(); }
    // Whether a blank ends what is read now (the idle command line, most prompts).
    bool SpaceEndsInput() const { return m_spacesEnd; }
    // What the waiting prompt asks for: Command at the idle command line, else the request of the
    // innermost RequestScope (Text without one).
    InputRequest Request() const;
    // Names what the prompts asked inside its lifetime want.
    class RequestScope {
    public:
        RequestScope(CommandProcessor& processor, InputRequest request);
        ~RequestScope();
        RequestScope(const RequestScope&) = delete;
        RequestScope& operator=(const RequestScope&) = delete;

    private:
        CommandProcessor& m_processor;
    };
    // The command entered last at the idle command line, as typed (empty before the first): Enter
    // or a blank there runs it again.
    const CString& LastCommand() const { return m_lastCommand; }
    // Global names of the running commands, outermost first, joined by "'" (as CMDNAMES).
    CString ActiveCommandNames() const;
    // The global name of the command the person entered last (typed or picked from a menu): the
    // running command's own, or the one whose work the running command is when code started it (a
    // batch's internal commands, queued by its dialog). Empty before the first.
    const CString& PersonsCommand() const { return m_personsCommand; }
    // The command running now (innermost), or null.
    std::shared_ptr<AcEdCommand> RunningCommand() const;
    // Ends the running command as failed (commandFailed instead of commandEnded); outside a command,
    // the line being applied is named in CommandFailure as having started work that failed.
    void MarkFailed();
    // The running command judges the commands nested in it: their failures are not named in
    // CommandFailure (host::JudgeNestedCommands). Nothing outside a command.
    void JudgeNestedCommands();
    // Ends the running command as cancelled, as Esc at one of its prompts does: for a command whose
    // work the user stopped with Esc.
    void MarkCancelled();
    // Set when the input ended while a prompt waited: names the prompt.
    const CString& InputError() const { return m_inputError; }
    // Set when a command (also one nested in another, unless a command around it judges it) ended
    // as failed: names the first such command and the input line that started the outermost
    // command. Input goes on after it.
    const CString& CommandFailure() const { return m_failure; }

private:
    struct Frame {
        std::shared_ptr<AcEdCommand> command;
        bool cancelled = false;
        bool failed = false;
        bool judgesNested = false;
    };
    std::shared_ptr<AcEdCommand> Resolve(const CString& typedName) const;
    bool Execute(const CString& typedName, bool byCode);
    // `byCode`: an outermost command that code started (queued text, acedCommandS items).
    void Invoke(const std::shared_ptr<AcEdCommand>& command, bool byCode);
    InputToken NextToken(bool spacesEnd);
    // The pending text grows at its end and is read from its front; what code queued is
    // remembered by position, counted from the first character ever pending.
    void AppendPending(std::u16string_view text, bool byCode);
    void DropPending(std::size_t count);
    bool QueuedByCode(std::size_t position) const;
    // "line N (TEXT): the command NAME failed".
    CString FailureText(const CString& name) const;

    EditorHost& m_host;
    std::unique_ptr<InputSource> m_input;
    std::u16string m_pending;
    std::size_t m_pendingStart = 0;                            // the position of m_pending's first character
    std::vector<std::pair<std::size_t, std::size_t>> m_byCode; // positions [first, end) code queued
    // Whether the text token read last began in text that code queued.
    bool m_tokenByCode = false;
    std::vector<std::pair<CString, bool>> m_deferred; // text, queued by code
    std::vector<Frame> m_frames;
    std::vector<std::deque<InputToken>*> m_items;
    int m_promptDepth = 0;
    CString m_waitingPrompt;
    bool m_spacesEnd = true;
    std::vector<InputRequest> m_requests;
    enum class EndKind { Ended, Cancelled, Failed };
    EndKind m_lastEnd = EndKind::Ended;
    CString m_inputError;
    CString m_failure;
    // The input line read last, and the one that started the running outermost command.
    CString m_lineText;
    int m_lineNumber = 0;
    CString m_commandLineText;
    int m_commandLineNumber = 0;
    CString m_lastCommand;
    CString m_personsCommand;
    bool m_inputEnded = false;
    std::map<CString, Directive> m_directives;
    // A directive line: true when it is one (applied, or failed with InputError set); a move is
    // returned in `move`.
    bool ApplyDirective(const CString& line, std::optional<InputToken>& move);
};

} // namespace host
