/*
 * Keeps one database reactor on each drawing that document events report. MyDocReactor receives
 * the events and passes them through g_Doc_Reactors to the Doc_Reactor_Set, which owns both the
 * document reactor and the database reactors. The host holds plain pointers to them, so each is
 * taken off its host object before it is deleted, unless that document has already gone.
 */
#include "shell/reactors.h"

#include "host/db/database.h"
#include "host/ed/rx_dictionary.h"

#include <algorithm>
#include <memory>

MyAcEditorReactor* g_Editor_Reactor = nullptr;
Doc_Reactor_Set* g_Doc_Reactors = nullptr;

void MyDocReactor::documentCreated(AcApDocument* document) {
    // The set registers its document reactor while still being constructed, before its address can
    // be stored here, so a callback has to allow for null.
    if (g_Doc_Reactors != nullptr)
        g_Doc_Reactors->Attach_Db_Reactor(document);
    Attach_Point_Monitor();
}

// Also reaches drawings that were open before the set existed; for a drawing already attached, the
// call changes nothing.
void MyDocReactor::documentToBeActivated(AcApDocument* document) {
    if (g_Doc_Reactors != nullptr && document != nullptr)
        g_Doc_Reactors->Attach_Db_Reactor(document);
    Attach_Point_Monitor();
}

// Runs while the document still exists, because detaching goes through its database.
void MyDocReactor::documentToBeDestroyed(AcApDocument* document) {
    if (g_Doc_Reactors != nullptr)
        g_Doc_Reactors->Detach_Db_Reactor(document);
}

Doc_Reactor_Set::Doc_Reactor_Set() : m_doc_reactor(std::make_unique<MyDocReactor>()) {
    if (acDocManager != nullptr)
        acDocManager->addReactor(m_doc_reactor.get());
}

Doc_Reactor_Set::~Doc_Reactor_Set() {
    Detach_All_Reactors();
}

void Doc_Reactor_Set::Attach_Db_Reactor(AcApDocument* document) {
    if (document == nullptr || document->database() == nullptr)
        return;
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [&](const Node& node) { return node.document == document; });
    // Creation and activation both report the same document; a second reactor would receive every
    // database event twice.
    if (found != m_nodes.end())
        return;
    // The reactor lives on the heap, so the pointer given to the database stays valid when the
    // vector grows and moves its nodes.
    m_nodes.push_back(Node{document, std::make_unique<MyDbReactor>()});
    document->database()->addReactor(m_nodes.back().reactor.get());
}

void Doc_Reactor_Set::Detach_Db_Reactor(AcApDocument* document) {
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [&](const Node& node) { return node.document == document; });
    if (found == m_nodes.end())
        return;
    // Must come before the erase, which deletes the reactor; the database would otherwise call a
    // freed object.
    if (document->database() != nullptr)
        document->database()->removeReactor(found->reactor.get());
    m_nodes.erase(found);
}

namespace {

// True when the document manager still lists the document.
bool Is_Open_Document(const AcApDocument* document) {
    if (acDocManager == nullptr)
        return false;
    std::unique_ptr<AcApDocumentIterator> documents(acDocManager->newAcApDocumentIterator());
    for (; documents != nullptr && !documents->done(); documents->step()) {
        if (documents->document() == document)
            return true;
    }
    return false;
}

} // namespace

// The document reactor goes first, so no event can add a node while the list is being emptied. A
// second call, such as the destructor's after an explicit one, finds nothing left to do.
void Doc_Reactor_Set::Detach_All_Reactors() {
    if (m_doc_reactor != nullptr && acDocManager != nullptr)
        acDocManager->removeReactor(m_doc_reactor.get());
    m_doc_reactor.reset();
    while (!m_nodes.empty()) {
        Node& last = m_nodes.back();
        // For a document no longer listed, the stored pointer is not followed; only the reactor is
        // deleted.
        if (Is_Open_Document(last.document))
            last.document->database()->removeReactor(last.reactor.get());
        m_nodes.pop_back();
    }
}

bool Doc_Reactor_Set::Has_Db_Reactor(const AcApDocument* document) const {
    return std::any_of(m_nodes.begin(), m_nodes.end(),
                       [&](const Node& node) { return node.document == document; });
}

AcEditor* Host_Editor() {
    AcRxObject* source = acrxSysRegistry()->at(ACRX_T("AcEditor"));
    // The registry returns a general object, so its class is checked before the cast; a missing
    // entry or another class gives null.
    return source != nullptr && source->isKindOf(AcEditor::desc()) ? static_cast<AcEditor*>(source) : nullptr;
}

void Attach_Point_Monitor() {}

void Detach_Point_Monitor() {}

void Register_Key_Watcher() {}

void Remove_Key_Watcher() {}
