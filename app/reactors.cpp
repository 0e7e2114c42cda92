/*
 * Turns the host's editor, document and database events into work for the menu, the input-point
 * monitor and the open batch dialog. Menu changes seen during a command are noted in a shared flag
 * and repaired when the command ends. Document events give each drawing one database reactor,
 * which passes the erasure of a range marker on as the deletion of a dialog row. The host keeps
 * plain pointers to the reactors, so each is removed from its source before it is deleted, unless
 * that source is already gone.
 */
#include "app/reactors.h"

#include "app/menu.h"
#include "host/db/database.h"
#include "host/ed/rx_dictionary.h"
#include "plot/batch_dialog_link.h"
#include "plot/pdf_merge.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/frame_sheets.h"
#include "ranges/marker_entities.h"
#include "ranges/plot_range.h"
#include "shell/block_path.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "ui/batch_windows.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_bplot2.h"
#include "ui/dlg_bplot3.h"

#include <algorithm>
#include <memory>

MyAcEditorReactor* g_Editor_Reactor = nullptr;
Doc_Reactor_Set* g_Doc_Reactors = nullptr;
Adesk::UInt8 g_Menubar_Changed = 0;

namespace {

// A null name matches nothing, so the callbacks can pass on the host's pointer unchecked.
bool Is_Named(const ACHAR* name, const wchar_t* wanted) {
    return name != nullptr && CString(name).CompareNoCase(CString(wanted)) == 0;
}

} // namespace

void MyAcEditorReactor::commandWillStart(const ACHAR* command) {
    // Clearing the flag here limits the repair in commandEnded to MENUBAR changes made since the
    // latest command start.
    g_Menubar_Changed = 0;
    // A command of its own, not one that another command runs inside it.
    CString names;
    // CMDNAMES joins nested commands with apostrophes, as in LINE'ZOOM, so a name without one is
    // an outermost command.
    if (g_Db_Toolkit.Get_Text_Sysvar(CString(L"CMDNAMES"), names) && names.Find(L'\'') < 0)
        Reset_Block_Depth_Notice();
    if (Is_Named(command, L"Z_PDF_Merge"))
        g_Pdf_Merge_Seen = true;
    else if (Is_Named(command, L"Z_PDF_Rotate"))
        g_Pdf_Rotate_Seen = true;
}

void MyAcEditorReactor::commandEnded(const ACHAR* command) {
    static const wchar_t* const kMenu_Commands[] = {L"OPTIONS", L"CUI", L"MENU", L"MENULOAD", L"MENUBAR"};
    const bool reloads_menus = std::any_of(std::begin(kMenu_Commands), std::end(kMenu_Commands),
                                           [&](const wchar_t* name) { return Is_Named(command, name); });
    if (reloads_menus || g_Menubar_Changed) {
        Ensure_Menu(false);
        g_Menubar_Changed = 0;
    }
    if (Is_Named(command, L"Zenkor"))
        After_Menu_Command();
}

void MyAcEditorReactor::sysVarChanged(const ACHAR* name, Adesk::Boolean) {
    if (Is_Named(name, L"MENUBAR")) {
        // A MENUBAR change is only noted and waits for the command's end, while a workspace change
        // below repairs the menu at once.
        g_Menubar_Changed = 1;
    } else if (Is_Named(name, L"WSCURRENT")) {
        g_BPlot_Config.Menubar_On_Pending = true;
        Ensure_Menu(false);
    }
}

Erased_Marker_Row Find_Erased_Marker_Row(AcDbObjectId marker) {
    Erased_Marker_Row found;
    // While a range set is in force the sheets are not searched, even if no dialog is open or the
    // marker is not found.
    if (g_Plot_Range_Set != nullptr) {
        // The range set in force is the batch to paper's or the generic batch's.
        const int kind = g_Dlg_BPlot3 != nullptr && g_Plot_Range_Set == &g_Dlg_BPlot3->Range_Set ? 3 : 1;
        if (Batch_Dialog_Hooks* dialog = Open_Batch_Dialog(kind)) {
            found.Dialog = dialog;
            found.Row = Marker_Row(*g_Plot_Range_Set, marker, Batch_Dialog_Row_Count(kind));
        }
    } else if (g_Frame_Sheet_Set != nullptr && g_Dlg_BPlot2 != nullptr) {
        found.Dialog = g_Dlg_BPlot2;
        found.Row = Sheet_Marker_Row(*g_Frame_Sheet_Set, marker, Batch_Dialog_Row_Count(2));
    }
    // The dialog may be set although no row matched; returning an empty result then lets callers
    // test the dialog alone.
    return found.Row >= 0 ? found : Erased_Marker_Row{};
}

void MyDbReactor::objectErased(const AcDbDatabase*, const AcDbObject* object, bool erased) {
    // The host also calls this with erased false when an erasure is undone, which must not delete
    // a row. Any notify value other than 1 leaves the dialog alone.
    if (!erased || g_Marker_Erase_Notify != 1 || object == nullptr || !object->isKindOf(Temp_PlotRec::desc()))
        return;
    const Erased_Marker_Row target = Find_Erased_Marker_Row(object->objectId());
    if (target.Dialog == nullptr)
        return;
    AcArray<int> no_further_rows;
    target.Dialog->Delete_Rows(target.Row, false, no_further_rows);
}

void MyDocReactor::documentCreated(AcApDocument* document) {
    // Creation and activation both attach, which is harmless because a document that already has a
    // node is skipped.
    if (g_Doc_Reactors != nullptr)
        g_Doc_Reactors->Attach_Db_Reactor(document);
    Attach_Point_Monitor();
}

void MyDocReactor::documentToBeActivated(AcApDocument* document) {
    if (g_Doc_Reactors != nullptr && document != nullptr)
        g_Doc_Reactors->Attach_Db_Reactor(document);
    Attach_Point_Monitor();
}

void MyDocReactor::documentToBeDestroyed(AcApDocument* document) {
    // The document still exists here, so its database can be read to drop the saved layout
    // settings and remove the reactor.
    Forget_Point_Monitor_Document(document);
    if (document != nullptr)
        g_Saved_Layout_Plot_Config.Forget_Drawing(document->database());
    if (g_Doc_Reactors != nullptr)
        g_Doc_Reactors->Detach_Db_Reactor(document);
}

Doc_Reactor_Set::Doc_Reactor_Set() : m_doc_reactor(std::make_unique<MyDocReactor>()) {
    if (acDocManager != nullptr)
        acDocManager->addReactor(m_doc_reactor.get());
}

Doc_Reactor_Set::~Doc_Reactor_Set() {
    // After an explicit detach this finds no reactor and no nodes, so running it twice does no
    // harm.
    Detach_All_Reactors();
}

void Doc_Reactor_Set::Attach_Db_Reactor(AcApDocument* document) {
    if (document == nullptr || document->database() == nullptr)
        return;
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [&](const Node& node) { return node.document == document; });
    if (found != m_nodes.end())
        return;
    // The host keeps the reactor's address. Holding it through a unique_ptr keeps that address
    // fixed when the vector grows and moves its nodes.
    m_nodes.push_back(Node{document, std::make_unique<MyDbReactor>()});
    document->database()->addReactor(m_nodes.back().reactor.get());
}

void Doc_Reactor_Set::Detach_Db_Reactor(AcApDocument* document) {
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [&](const Node& node) { return node.document == document; });
    if (found == m_nodes.end())
        return;
    // Removal comes before the erase, which deletes the reactor. A null document never gets this
    // far, since no node is made for one.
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
        // The pointer is only compared and never followed, so it may belong to a document that has
        // already been closed.
        if (documents->document() == document)
            return true;
    }
    return false;
}

} // namespace

void Doc_Reactor_Set::Detach_All_Reactors() {
    if (m_doc_reactor != nullptr && acDocManager != nullptr)
        acDocManager->removeReactor(m_doc_reactor.get());
    m_doc_reactor.reset();
    while (!m_nodes.empty()) {
        Node& last = m_nodes.back();
        // A document no longer listed must not be dereferenced; its node is dropped and the
        // reactor deleted without a call to the database.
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
    // The registry is searched by name and returns a general object, so its class is checked
    // before the cast; a missing or different object gives null.
    return source != nullptr && source->isKindOf(AcEditor::desc()) ? static_cast<AcEditor*>(source) : nullptr;
}
