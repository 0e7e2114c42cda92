#pragma once
// The commands U and UNDO take back, per document: each outermost command that changed its
// drawing leaves a record of the changes (host/db/undo_record.h), last command last. The command
// processor opens a record on the current drawing when an outermost command starts and keeps it
// when the command has ended, if the command changed something. A command that code started
// (queued by a command or its dialog: a batch's internal commands) belongs to the step of the
// command the person entered last on that drawing: one step per command the person entered,
// named by it. So does the work done on a drawing outside any command while it is locked (a
// modeless dialog's button, under its document lock), from its first lock to the release of its
// last.

#include "host/base/cstring.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class AcApDocument;
class AcDbDatabase;

namespace host {

class EditorHost;
class UndoRecord;

class UndoHistory {
public:
    explicit UndoHistory(EditorHost& host);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // An outermost command starts on the current document (`byCode`: code started it), and has
    // ended (also when it failed or was cancelled: what it changed stays, and is taken back as one).
    void CommandStarted(const CString& name, bool byCode = false);
    void CommandEnded();
    // A document's first lock is taken, and its last released (AcApDocManager): outside any command
    // what changes in between is the work of the command the person entered last on the document
    // (its modeless dialog's), recorded with that command's step, or as a step named by it once U
    // took that step back. Before a command was entered on a document nothing of it is recorded.
    void DocumentLocked(const AcApDocument* document);
    void DocumentUnlocked(const AcApDocument* document);

    struct TakenBack {
        CString command;           // the global name of the command the person entered
        int notRestored = 0;       // objects that stay as the command left them
        std::vector<CString> kept; // what they are ("图层 VIEWPORTS"), in the order they stayed
    };
    // Takes back the last recorded command of the current document (the running command, U or
    // UNDO itself, is not recorded); nullopt when there is none.
    std::optional<TakenBack> TakeBackLast();
    // How many commands the current document can take back.
    std::size_t Depth() const;
    // Drops what is kept for a document that closes.
    void ForgetDocument(const void* document);

private:
    // The records of a command the person entered and of the commands code started after it,
    // oldest first.
    struct Step {
        CString command;
        std::size_t group = 0;
        std::vector<std::unique_ptr<UndoRecord>> records;
    };
    // Opens the record of an outermost command, or of the work under a lock outside any command.
    void OpenRecord(const AcApDocument* doc, const CString& name, bool byCode, bool underLock);
    void CloseRecord(bool keep);

    EditorHost& m_host;
    std::map<const void*, std::vector<Step>> m_steps;
    // The record of the running outermost command.
    std::unique_ptr<UndoRecord> m_record;
    const AcApDocument* m_document = nullptr;
    AcDbDatabase* m_db = nullptr;
    CString m_command;
    std::size_t m_group = 0;
    bool m_underLock = false;       // the record was opened by a lock outside any command
    bool m_enteredByPerson = false; // the record is of a command the person entered
    // The command the person entered last, per document: its name and its group.
    struct Entered {
        CString command;
        std::size_t group = 0;
    };
    std::map<const void*, Entered> m_entered;
    // The name of the command the person entered last on a document (U and UNDO aside), also after
    // U took its step back.
    std::map<const void*, CString> m_lastEntered;
    std::size_t m_groups = 0;
};

} // namespace host
