#pragma once
// Open documents and the document manager (acDocManager). Each document owns its drawing database;
// the working database and the per-document system variables follow the current document.

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/base/status.h"

#include "host/ed/display.h"
#include "host/ed/input_points.h"

#include <functional>
#include <memory>
#include <vector>

class AcDbDatabase;
class AcApDocument;

namespace AcAp {
enum DocLockMode {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x14,
    kRead = 0x20,
    kXWrite = 0x40
};
} // namespace AcAp

class AcApDocument {
public:
    AcApDocument(std::unique_ptr<AcDbDatabase> database, CString fileName);
    ~AcApDocument();
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    AcDbDatabase* database() const { return m_database.get(); }
    // Full path of the drawing; a never-saved drawing has its default name without a folder.
    const ACHAR* fileName() const { return m_fileName; }
    // The file name without folder and extension.
    const ACHAR* docTitle() const { return m_title; }
    // The strongest lock held (kNotLocked when none).
    AcAp::DocLockMode lockMode(bool includeMyLocks = false) const;
    AcAp::DocLockMode myLockMode() const { return lockMode(true); }
    bool isQuiescent() const { return m_lockCount == 0; }
    bool isReadOnly() const { return false; }
    AcEdInputPointManager* inputPointManager() { return &m_pointManager; }
    // The document's graphics flush (host/ed/display.h).
    AcTransactionManager* transactionManager() { return &m_transactions; }

    // Host side: the lock count, the path after a save as.
    int LockCount() const { return m_lockCount; }
    void SetFileName(const CString& path);
    bool NeverSaved() const { return m_neverSaved; }
    // Whether the drawing changed since it was read, made or saved last (MarkSaved).
    bool IsModified() const;
    void MarkSaved();

private:
    friend class AcApDocManager;
    std::unique_ptr<AcDbDatabase> m_database;
    CString m_fileName;
    CString m_title;
    bool m_neverSaved;
    Adesk::UInt64 m_savedChanges = 0;
    int m_lockCount = 0;
    AcEdInputPointManager m_pointManager;
    AcTransactionManager m_transactions;
    std::vector<AcAp::DocLockMode> m_locks;
};

// Document notifications; every one is empty by default.
class AcApDocManagerReactor {
public:
    virtual ~AcApDocManagerReactor() = default;
    virtual void documentCreateStarted([[maybe_unused]] AcApDocument* doc) {}
    virtual void documentCreated([[maybe_unused]] AcApDocument* doc) {}
    virtual void documentToBeActivated([[maybe_unused]] AcApDocument* doc) {}
    virtual void documentActivated([[maybe_unused]] AcApDocument* doc) {}
    virtual void documentBecameCurrent([[maybe_unused]] AcApDocument* doc) {}
    virtual void documentToBeDestroyed([[maybe_unused]] AcApDocument* doc) {}
    virtual void documentDestroyed([[maybe_unused]] const ACHAR* fileName) {}
    virtual void documentLockModeChanged([[maybe_unused]] AcApDocument* doc,
                                         [[maybe_unused]] AcAp::DocLockMode myPreviousMode,
                                         [[maybe_unused]] AcAp::DocLockMode myCurrentMode,
                                         [[maybe_unused]] AcAp::DocLockMode currentMode,
                                         [[maybe_unused]] const ACHAR* globalCommandName) {}
};

class AcApDocumentIterator {
public:
    explicit AcApDocumentIterator(std::vector<AcApDocument*> documents) : m_documents(std::move(documents)) {}
    bool done() const { return m_at >= m_documents.size(); }
    void step() { ++m_at; }
    AcApDocument* document() const { return done() ? nullptr : m_documents[m_at]; }

private:
    std::vector<AcApDocument*> m_documents;
    std::size_t m_at = 0;
};

namespace host {
class EditorHost;
}

class AcApDocManager {
public:
    explicit AcApDocManager(host::EditorHost& host) : m_host(host) {}
    ~AcApDocManager();

    AcApDocument* curDocument() const { return m_current; }
    AcApDocument* mdiActiveDocument() const { return m_current; }
    // The document holding the database, or null.
    AcApDocument* document(const AcDbDatabase* db) const;
    int documentCount() const { return static_cast<int>(m_documents.size()); }
    // The caller deletes the iterator.
    AcApDocumentIterator* newAcApDocumentIterator() const;

    // Locks nest and are counted; eNoDocument for a document that is not open. Outside any command
    // what changes from a document's first lock to the release of its last is recorded for U
    // (host/ed/undo_history.h).
    Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                   const ACHAR* globalCmdName = nullptr, const ACHAR* localCmdName = nullptr,
                                   bool prompt = true);
    // eNotApplicable when the document holds no lock.
    Acad::ErrorStatus unlockDocument(AcApDocument* doc);
    // Makes the document current, then tells documentBecameCurrent, documentToBeActivated and
    // documentActivated (curDocument() is the document in each).
    Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kNone,
                                     bool activate = false);
    Acad::ErrorStatus activateDocument(AcApDocument* doc, bool passScript = false);
    // Queues keyboard input for the document (see CommandProcessor for when it runs).
    Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const ACHAR* string, bool activate = true,
                                          bool wrapUpInactiveDoc = false, bool echoString = true);

    // A new drawing (default content) or a drawing read from a file; it becomes current.
    Acad::ErrorStatus appContextNewDocument(const ACHAR* templateName);
    Acad::ErrorStatus appContextOpenDocument(const ACHAR* fileName);
    Acad::ErrorStatus closeDocument(AcApDocument* doc);
    Acad::ErrorStatus appContextCloseDocument(AcApDocument* doc) { return closeDocument(doc); }
    // Runs the function at once: the host has one context.
    void executeInApplicationContext(void (*procAddr)(void*), void* data) const { procAddr(data); }
    bool isApplicationContext() const;

    void addReactor(AcApDocManagerReactor* reactor);
    void removeReactor(AcApDocManagerReactor* reactor);

    // Host side: opens or creates a document and answers it (null with the status on failure).
    AcApDocument* Open(const CString& fileName, Acad::ErrorStatus& status);
    AcApDocument* New();
    void CloseAll();
    // For the host's exit: documents closed from now on leave their drawings to the end of the
    // process (host::KeepUntilExit) instead of destroying them.
    void KeepDrawingsAtExit() { m_exiting = true; }
    bool IsOpen(const AcApDocument* doc) const;

    // Asked before a person's command drops a drawing with changes (CLOSE, QUIT, and OPEN and NEW
    // when one document is shown at a time), and before the window closes: true to go on (the
    // drawing saved, or its changes given up), false to keep it. Without one (scripts) drawings
    // are dropped without a question.
    using KeepChangesQuestion = std::function<bool(AcApDocument& doc)>;
    void SetKeepChangesQuestion(KeepChangesQuestion question) { m_keepChanges = std::move(question); }
    // True when the document has no changes or the question lets it go.
    bool MayDrop(AcApDocument& doc);
    // One document at a time (the windowed host): OPEN and NEW take the current document's place,
    // CLOSE leaves a new drawing.
    void SetSingleDocument(bool single) { m_single = single; }
    bool SingleDocument() const { return m_single; }

private:
    template <class Call> void Notify(Call call);
    AcApDocument* Add(std::unique_ptr<AcApDocument> doc);
    void MakeCurrent(AcApDocument* doc);

    host::EditorHost& m_host;
    std::vector<std::unique_ptr<AcApDocument>> m_documents;
    std::vector<AcApDocManagerReactor*> m_reactors;
    AcApDocument* m_current = nullptr;
    int m_untitled = 0;
    bool m_exiting = false;
    KeepChangesQuestion m_keepChanges;
    bool m_single = false;
};

// The current host's document manager (null without a host).
AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()
#define curDoc() acDocManager->curDocument()

// Locks a document for write for the lifetime of the object (the current document by default).
class AcAxDocLock {
public:
    enum DocLockType { kNormal = 0, kCurDocSwitch = 1 };
    AcAxDocLock();
    explicit AcAxDocLock(AcDbDatabase* db, DocLockType lockType = kNormal);
    ~AcAxDocLock();
    AcAxDocLock(const AcAxDocLock&) = delete;
    AcAxDocLock& operator=(const AcAxDocLock&) = delete;
    Acad::ErrorStatus lockStatus() const { return m_status; }

private:
    AcApDocument* m_document = nullptr;
    Acad::ErrorStatus m_status = Acad::eNoDocument;
};
