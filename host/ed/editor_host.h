#pragma once
// The in-process host: one object owning the command line, the command stack, the editor event
// source, the system registry, system variables, the profile, the documents, the loaded modules and
// the command processor. Creating it makes it the current host that the platform-style functions
// (acutPrintf, acDocManager, acedGetVar ...) use; destroying it unloads the modules, closes the
// documents and clears the current host. One host exists at a time.

#include "host/ed/command_line.h"
#include "host/ed/command_processor.h"
#include "host/ed/command_stack.h"
#include "host/ed/documents.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/editor_reactor.h"
#include "host/ed/help.h"
#include "host/ed/key_watcher.h"
#include "host/ed/menu_groups.h"
#include "host/ed/module_loader.h"
#include "host/ed/profile.h"
#include "host/ed/rx_dictionary.h"
#include "host/ed/selection.h"
#include "host/ed/sysvars.h"
#include "host/ed/undo_history.h"
#include "host/ed/views.h"

#include <functional>
#include <map>
#include <vector>

namespace host {

class EditorHost {
public:
    EditorHost();
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    static EditorHost* Current();

    CommandLine& commandLine() { return m_commandLine; }
    AcEdCommandStack& commands() { return m_commands; }
    AcEditor& editor() { return m_editor; }
    AcRxDictionary& sysRegistry() { return m_registry; }
    SysVars& sysVars() { return m_sysVars; }
    Profile& profile() { return m_profile; }
    AcApDocManager& documents() { return m_documents; }
    ModuleLoader& modules() { return m_modules; }
    CommandProcessor& processor() { return m_processor; }
    Views& views() { return m_views; }
    SelectionSets& selectionSets() { return m_selectionSets; }
    KeyWatcher& keys() { return m_keys; }
    // Menu groups and the menu bar.
    HostMenus& menus() { return m_menus; }
    // What jigs and point monitors drew last (cleared before each jig sample and cursor move).
    RecordingWorldDraw& transientGraphics() { return m_transient; }
    // The current space of the working drawing as a regeneration (REGEN, ZOOM, DRAWORDER) shows
    // it: drawn when looked at after one, since the console host has no view that would show it.
    RecordingWorldDraw& displayGraphics();
    // A regeneration: the display is drawn anew when next looked at, and the windowed host's view
    // is drawn anew even when nothing it shows changed.
    void RegenerateDisplay() {
        m_displayStale = true;
        ++m_regenerations;
    }
    // How many regenerations there were so far.
    unsigned Regenerations() const { return m_regenerations; }
    // The commands U and UNDO can take back, per document.
    UndoHistory& undo() { return m_undo; }
    // Help files registered for commands (acedSetFunHelp).
    HelpFiles& help() { return m_help; }
    // Drops what the host keeps for a document that closes.
    void ForgetDocument(const void* document);
    // A cursor move: what was drawn for the last point goes, then `draw` draws for this one (a jig's
    // entity), then the current document's point monitors are called with the world point, so they
    // see what was drawn for the same point.
    void CursorMoved(const AcGePoint3d& ucsPoint, const std::function<void()>& draw = {});

    // Document locks enforced (on unless turned off): opening an object of an open document's
    // drawing for write returns eLockViolation while no document command runs and the document holds no
    // lock, as on the platform. Code in application context (session commands, modeless dialog
    // handlers, document reactors, module messages, tests) locks the document around its writes.
    void EnforceDocumentLocks(bool enforce) { m_enforceLocks = enforce; }
    bool DocumentLocksEnforced() const { return m_enforceLocks; }
    // The answer of the write check for a database (see EnforceDocumentLocks).
    Acad::ErrorStatus CheckDocumentWrite(const AcDbDatabase& db) const;

    // Sets a variable as acedSetVar does: sysVarWillChange/sysVarChanged around an accepted change.
    SysVarResult SetSysVar(const CString& name, const SysVarValue& value);

    // The module whose message or command is being handled (innermost), or null.
    const LoadedModule* CurrentModule() const;

    // While a command runs: its module is current and the current document is locked for write.
    class CommandScope {
    public:
        CommandScope(EditorHost& host, const AcEdCommand& command);
        ~CommandScope();
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

    private:
        EditorHost& m_host;
        AcApDocument* m_locked = nullptr;
        void* m_previousRegistering;
    };
    // While a module handles a message: it is current and commands it adds are attributed to it.
    class ModuleScope {
    public:
        ModuleScope(EditorHost& host, const LoadedModule* module);
        ~ModuleScope();
        ModuleScope(const ModuleScope&) = delete;
        ModuleScope& operator=(const ModuleScope&) = delete;

    private:
        EditorHost& m_host;
        void* m_previousRegistering;
    };

private:
    void BindSysVars();
    void AddScriptDirectives();

    CommandLine m_commandLine;
    AcEdCommandStack m_commands;
    AcEditor m_editor;
    AcRxDictionary m_registry;
    SysVars m_sysVars;
    Profile m_profile;
    CommandProcessor m_processor{*this};
    AcApDocManager m_documents{*this};
    ModuleLoader m_modules{*this};
    Views m_views{*this};
    SelectionSets m_selectionSets;
    KeyWatcher m_keys;
    HostMenus m_menus;
    RecordingWorldDraw m_transient{true};
    RecordingWorldDraw m_display;
    bool m_displayStale = false;
    unsigned m_regenerations = 0;
    UndoHistory m_undo{*this};
    HelpFiles m_help;
    // CVPORT set per document and layout.
    std::map<std::pair<const void*, AcDbObjectId>, int> m_viewports;
    std::vector<const LoadedModule*> m_moduleStack;
    bool m_enforceLocks = true;
};

} // namespace host
