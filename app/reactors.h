#pragma once
// The plug-in's host callbacks: the editor reactor, the document reactor with one database reactor
// per drawing, the key watcher and the input-point monitor. Load attaches them once; unload
// removes them. What each callback does comes with the callbacks themselves.

#include "host/base/adesk.h"
#include "host/db/database_reactor.h"
#include "host/db/object_id.h"
#include "host/ed/documents.h"
#include "host/ed/editor_reactor.h"
#include "host/ed/input_points.h"

#include <memory>
#include <vector>

class AcGiWorldDraw;
class Batch_Dialog_Hooks;

// Repairs the pull-down menu after the host's commands that reload menus or change the workspace,
// and notes when the PDF add-in's commands start.
class MyAcEditorReactor : public AcEditorReactor {
public:
    void commandWillStart(const ACHAR* command) override;
    void commandEnded(const ACHAR* command) override;
    void sysVarChanged(const ACHAR* name, Adesk::Boolean success) override;
};

// Tells the open batch dialog to drop the row of a range marker the user erased.
class MyDbReactor : public AcDbDatabaseReactor {
public:
    void objectErased(const AcDbDatabase* db, const AcDbObject* object, bool erased) override;
};

// Draws the cursor overlays of the text brush, the frame scaling and the frame placement.
class MyInputPointMonitor : public AcEdInputPointMonitor {
public:
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input,
                                        AcEdInputPointMonitorResult& output) override;
};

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

// Set when MENUBAR changes; the end of the command then repairs the menu.
extern Adesk::UInt8 g_Menubar_Changed;
extern MyInputPointMonitor g_Point_Monitor;

// The open batch dialog that lists the range or sheet of an erased marker, and its row. The range
// set of the generic batch (else the batch to paper) is asked first, then the frame-type sheets;
// the marker is found through the range or sheet that owns it, among the rows the dialog lists, so
// a marker of a range filtered out, or of a row already gone, names no row (dialog null, row -1).
struct Erased_Marker_Row {
    Batch_Dialog_Hooks* Dialog = nullptr;
    int Row = -1;
};
Erased_Marker_Row Find_Erased_Marker_Row(AcDbObjectId marker);

// Keeps the monitor on the current document (added once to every document that has been current).
void Attach_Point_Monitor();
void Detach_Point_Monitor();
// Forgets the document as the one the monitor was last added to, when it is about to go.
void Forget_Point_Monitor_Document(const AcApDocument* document);
void Register_Key_Watcher();
void Remove_Key_Watcher();

// Drawing units per screen pixel of the current view; 0 when it cannot be told.
double Pixel_Size();
// One straight segment from origin + unit * (x1, y1) to origin + unit * (x2, y2), of the width
// unit * width_factor, drawn through a temporary polyline.
void Draw_Wide_Segment(AcGiWorldDraw* draw, const AcGePoint3d& origin, double unit, double width_factor,
                       double x1, double y1, double x2, double y2);
// The three overlays, each only while its switch is set.
void Draw_Brush_Glyph(AcGiWorldDraw* draw, const AcGePoint3d& cursor);
void Draw_Scale_Text(AcGiWorldDraw* draw, const AcGePoint3d& cursor);
void Draw_Outline_Preview(AcGiWorldDraw* draw, const AcGePoint3d& cursor);
