/*
 * Owns the open documents, tracks which one is current and reports changes to reactors. New and
 * Open wrap a database in a document and hand it to Add, which stores it and makes it current;
 * closeDocument takes it out again and picks a successor. MakeCurrent moves the working database
 * and the system variables along with m_current, so the three agree before a reactor hears of the
 * switch. Locks are counted per document, and the first and last of them bracket an undo
 * recording.
 */
#include "host/ed/documents.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/host_services.h"
#include "host/db/undo_record.h"
#include "host/ed/editor_host.h"

#include <algorithm>
#include <filesystem>

namespace {

// Drops the folder and the last extension: "/a/plan.v2.dxf" gives "plan.v2".
CString TitleOf(const CString& fileName) {
    const std::filesystem::path path(fileName.ToUtf8());
    return CString::FromUtf8(path.stem().string());
}

} // namespace

// The title is built from m_fileName, since the parameter has been moved from; this relies on
// m_fileName being declared before m_title. A name without a slash, such as "Drawing1.dxf", marks
// the drawing as never saved.
AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> database, CString fileName)
    : m_database(std::move(database)), m_fileName(std::move(fileName)), m_title(TitleOf(m_fileName)),
      m_neverSaved(m_fileName.Find(L'/') < 0) {
    MarkSaved();
}

bool AcApDocument::IsModified() const {
    // Compares the database's change counter with the value MarkSaved stored, so a save must be
    // followed by MarkSaved or the drawing still counts as modified.
    return m_database != nullptr && host::ChangeCount(*m_database) != m_savedChanges;
}

void AcApDocument::MarkSaved() {
    if (m_database != nullptr)
        m_savedChanges = host::ChangeCount(*m_database);
}

AcApDocument::~AcApDocument() = default;

AcAp::DocLockMode AcApDocument::lockMode(bool) const {
    AcAp::DocLockMode strongest = AcAp::kNotLocked;
    // Strength is the numeric value of the enum: with kWrite (0x04) and kXWrite (0x40) held, the
    // answer is kXWrite.
    for (AcAp::DocLockMode mode : m_locks)
        if (mode > strongest)
            strongest = mode;
    return strongest;
}

void AcApDocument::SetFileName(const CString& path) {
    m_fileName = path;
    m_title = TitleOf(path);
    m_neverSaved = false;
}

AcApDocManager::~AcApDocManager() {
    CloseAll();
}

template <class Call> void AcApDocManager::Notify(Call call) {
    // A reactor may add or remove reactors while it is called, so the loop runs over a copy and
    // checks the live list before each call. One removed during the round is skipped; one added
    // waits for the next notification.
    const std::vector<AcApDocManagerReactor*> snapshot = m_reactors;
    for (AcApDocManagerReactor* reactor : snapshot)
        if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end())
            call(*reactor);
}

bool AcApDocManager::IsOpen(const AcApDocument* doc) const {
    return doc != nullptr && std::any_of(m_documents.begin(), m_documents.end(),
                                         [&](const auto& owned) { return owned.get() == doc; });
}

AcApDocument* AcApDocManager::document(const AcDbDatabase* db) const {
    for (const auto& doc : m_documents)
        if (doc->database() == db)
            return doc.get();
    return nullptr;
}

AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() const {
    // A snapshot of raw pointers: documents opened later are missing from it, and a pointer is
    // valid only while its document stays open.
    std::vector<AcApDocument*> documents;
    for (const auto& doc : m_documents)
        documents.push_back(doc.get());
    return new AcApDocumentIterator(std::move(documents));
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const ACHAR*,
                                               const ACHAR*, bool) {
    if (!IsOpen(doc))
        return Acad::eNoDocument;
    ++doc->m_lockCount;
    doc->m_locks.push_back(mode);
    // Only the step from 0 to 1 starts the recording; nested locks join it, and the unlock that
    // returns the count to 0 ends it.
    if (doc->m_lockCount == 1)
        m_host.undo().DocumentLocked(doc);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc) {
    if (!IsOpen(doc))
        return Acad::eNoDocument;
    if (doc->m_lockCount == 0)
        return Acad::eNotApplicable;
    --doc->m_lockCount;
    // The caller names no mode, so the latest one goes: after kWrite then kXWrite, one unlock
    // leaves kWrite.
    doc->m_locks.pop_back();
    if (doc->m_lockCount == 0)
        m_host.undo().DocumentUnlocked(doc);
    return Acad::eOk;
}

// With null, after the last document closes, the working database is cleared and no reactor is
// called.
void AcApDocManager::MakeCurrent(AcApDocument* doc) {
    m_current = doc;
    acdbHostApplicationServices()->setWorkingDatabase(doc != nullptr ? doc->database() : nullptr);
    m_host.sysVars().SetCurrentDocument(doc);
    // The document is current before it is activated: what a reactor keeps on the current document
    // (an input point monitor) reaches the one being activated.
    if (doc != nullptr) {
        Notify([&](AcApDocManagerReactor& r) { r.documentBecameCurrent(doc); });
        Notify([&](AcApDocManagerReactor& r) { r.documentToBeActivated(doc); });
        Notify([&](AcApDocManagerReactor& r) { r.documentActivated(doc); });
    }
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode, bool) {
    if (!IsOpen(doc))
        return Acad::eNoDocument;
    // Choosing the document that is already current sends no notifications, but a requested lock
    // is still taken.
    if (doc != m_current)
        MakeCurrent(doc);
    if (mode != AcAp::kNone)
        return lockDocument(doc, mode);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
    return setCurDocument(doc);
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* doc, const ACHAR* string, bool activate,
                                                      bool, bool) {
    if (!IsOpen(doc))
        return Acad::eNoDocument;
    if (string == nullptr)
        return Acad::eInvalidInput;
    if (activate && doc != m_current)
        MakeCurrent(doc);
    m_host.processor().Queue(CString(string), true);
    return Acad::eOk;
}

AcApDocument* AcApDocManager::Add(std::unique_ptr<AcApDocument> doc) {
    // The raw pointer is kept because doc is empty after the move. In documentCreateStarted the
    // document is not yet in the list, so lockDocument answers eNoDocument for it; in
    // documentCreated it is open but not yet current.
    AcApDocument* added = doc.get();
    Notify([&](AcApDocManagerReactor& r) { r.documentCreateStarted(added); });
    m_documents.push_back(std::move(doc));
    Notify([&](AcApDocManagerReactor& r) { r.documentCreated(added); });
    MakeCurrent(added);
    return added;
}

AcApDocument* AcApDocManager::New() {
    CString name;
    // The counter rises before use, so the first name is Drawing1.dxf, and closing a drawing does
    // not free its number.
    name.Format(CString("Drawing%d.dxf"), ++m_untitled);
    return Add(std::make_unique<AcApDocument>(std::make_unique<AcDbDatabase>(true, false), name));
}

AcApDocument* AcApDocManager::Open(const CString& fileName, Acad::ErrorStatus& status) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName.ToUtf8(), ec);
    const CString path = ec ? fileName : CString::FromUtf8(absolute.lexically_normal().string());
    auto db = std::make_unique<AcDbDatabase>(false, false);
    status = db->readDwgFile(path);
    // Nothing has been added yet, so a failed read leaves the current document and the reactors
    // untouched.
    if (status != Acad::eOk)
        return nullptr;
    // What the reader noted (records passed over, blocks that reference themselves) is told, a
    // line each, as an audit would.
    const std::string notes = host::dxf::LastDxfWarnings();
    AcApDocument* opened = Add(std::make_unique<AcApDocument>(std::move(db), path));
    // A missing final newline is handled by clamping end to the size. "a\nb" writes two lines;
    // "a\n" writes one, as start then equals the size.
    for (std::size_t start = 0, end = 0; start < notes.size(); start = end + 1) {
        end = std::min(notes.find('\n', start), notes.size());
        m_host.commandLine().Write(CString::FromUtf8("\n" + notes.substr(start, end - start)));
    }
    return opened;
}

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const ACHAR*) {
    New();
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const ACHAR* fileName) {
    if (fileName == nullptr || *fileName == 0)
        return Acad::eInvalidInput;
    Acad::ErrorStatus status = Acad::eOk;
    Open(CString(fileName), status);
    return status;
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* doc) {
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [&](const auto& owned) { return owned.get() == doc; });
    if (doc == nullptr || it == m_documents.end())
        return Acad::eNoDocument;
    Notify([&](AcApDocManagerReactor& r) { r.documentToBeDestroyed(doc); });
    // Copied because documentDestroyed is sent after the document is gone.
    const CString fileName = doc->fileName();
    // Ownership moves out before the erase, so the object stays alive while its successor is made
    // current and the host drops what it holds for it.
    std::unique_ptr<AcApDocument> closing = std::move(*it);
    m_documents.erase(it);
    if (m_current == closing.get())
        MakeCurrent(m_documents.empty() ? nullptr : m_documents.back().get());
    m_host.sysVars().ForgetDocument(closing.get());
    m_host.ForgetDocument(closing.get());
    // Taking the database out first means the reset below destroys the document without its
    // drawing.
    if (m_exiting)
        host::KeepUntilExit(std::move(closing->m_database));
    closing.reset();
    Notify([&](AcApDocManagerReactor& r) { r.documentDestroyed(fileName); });
    return Acad::eOk;
}

// Closes from the back without asking MayDrop. While the closing document is current, the one
// before it becomes current in turn, with its notifications.
void AcApDocManager::CloseAll() {
    while (!m_documents.empty())
        closeDocument(m_documents.back().get());
}

bool AcApDocManager::MayDrop(AcApDocument& doc) {
    return !doc.IsModified() || !m_keepChanges || m_keepChanges(doc);
}

bool AcApDocManager::isApplicationContext() const {
    return m_host.processor().IsIdle();
}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
    // Duplicates are ignored, so one notification reaches a reactor once. The list does not own
    // reactors; they must be removed before they are destroyed.
    if (reactor != nullptr && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) {
    std::erase(m_reactors, reactor);
}

AcApDocManager* acDocManagerPtr() {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr ? &current->documents() : nullptr;
}

AcAxDocLock::AcAxDocLock() {
    if (AcApDocManager* manager = acDocManagerPtr()) {
        m_document = manager->curDocument();
        m_status = manager->lockDocument(m_document);
        // m_document stays set only when the lock was taken, which is how the destructor knows
        // whether to unlock.
        if (m_status != Acad::eOk)
            m_document = nullptr;
    }
}

AcAxDocLock::AcAxDocLock(AcDbDatabase* db, DocLockType lockType) {
    AcApDocManager* manager = acDocManagerPtr();
    if (manager == nullptr)
        return;
    m_document = manager->document(db);
    if (m_document == nullptr)
        return;
    // The switch outlasts the lock: the destructor does not make the earlier document current
    // again.
    if (lockType == kCurDocSwitch && m_document != manager->curDocument())
        manager->setCurDocument(m_document);
    m_status = manager->lockDocument(m_document);
    if (m_status != Acad::eOk)
        m_document = nullptr;
}

AcAxDocLock::~AcAxDocLock() {
    // Looked up afresh because the host may have gone since. unlockDocument compares the pointer
    // with the open documents before using it, so one closed meanwhile just gives eNoDocument.
    AcApDocManager* manager = acDocManagerPtr();
    if (manager != nullptr && m_document != nullptr)
        manager->unlockDocument(m_document);
}
