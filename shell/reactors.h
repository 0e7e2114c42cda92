#pragma once
// The plug-in's host callbacks: the editor reactor, the document reactor with one database reactor
// per drawing, the key watcher and the input-point monitor. Load attaches them once; unload
// removes them. What each callback does comes with the callbacks themselves.

#include "host/db/database_reactor.h"
#include "host/ed/documents.h"
#include "host/ed/editor_reactor.h"

#include <memory>
#include <vector>

class MyAcEditorReactor : public AcEditorReactor {};

class MyDbReactor : public AcDbDatabaseReactor {};

class MyDocReactor : public AcApDocManagerReactor {
public:
    void documentCreated(AcApDocument* document) override;
    void documentToBeActivated(AcApDocument* document) override;
    void documentToBeDestroyed(AcApDocument* document) override;
};

// The document reactor and the database reactor of every drawing it has seen.
class Doc_Reactor_Set {
public:
    // Adds the document reactor to the host's document manager.
    Doc_Reactor_Set();
    ~Doc_Reactor_Set();
    Doc_Reactor_Set(const Doc_Reactor_Set&) = delete;
    Doc_Reactor_Set& operator=(const Doc_Reactor_Set&) = delete;

    // Adds a database reactor to the document's drawing unless it has one.
    void Attach_Db_Reactor(AcApDocument* document);
    // Removes the database reactor of a drawing that goes away.
    void Detach_Db_Reactor(AcApDocument* document);
    // Removes and deletes the document reactor and every database reactor.
    void Detach_All_Reactors();
    bool Has_Db_Reactor(const AcApDocument* document) const;

private:
    struct Node {
        AcApDocument* document;
        std::unique_ptr<MyDbReactor> reactor;
    };
    std::unique_ptr<MyDocReactor> m_doc_reactor;
    std::vector<Node> m_nodes;
};

extern MyAcEditorReactor* g_Editor_Reactor;
extern Doc_Reactor_Set* g_Doc_Reactors;

// The host's editor event source, or null.
AcEditor* Host_Editor();

void Attach_Point_Monitor();
void Detach_Point_Monitor();
void Register_Key_Watcher();
void Remove_Key_Watcher();
