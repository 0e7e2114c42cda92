/*
 * Joins the parts of the host and plugs them into the database layer through callbacks, which the
 * destructor takes out again. The constructor makes the object current and binds system variables
 * whose getters read live state from the documents, the profile and the command processor. While a
 * command or module message is handled, a scope object keeps its module on a shared stack and as
 * the registering module. The command scope also takes the document lock, and the write check
 * judges writes by the running command's flags and the lock count.
 */
#include "host/ed/editor_host.h"

#include "host/db/database.h"
#include "host/db/entities/image_probe.h"
#include "host/db/entities/list_output.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/work_budget.h"
#include "host/db/write_check.h"
#include "host/db/xref_loading.h"
#include "host/ed/builtin_commands.h"
#include "host/ed/editing_commands.h"
#include "host/ed/user_break.h"
#include "host/os/environment.h"
#include "host/os/path.h"

#include <cwchar>
#include <filesystem>
#include <optional>

namespace host {

namespace {

EditorHost* g_current = nullptr;

// Keeps the closing slash: "/a/b.dxf" gives "/a/", and a name without a slash gives an empty
// folder.
CString FolderOf(const CString& fileName) {
    const int slash = fileName.ReverseFind(L'/');
    return slash < 0 ? CString() : fileName.Left(slash + 1);
}

// Without a slash ReverseFind gives -1, so Mid starts at 0 and the whole name is returned.
CString NameOf(const CString& fileName) {
    return fileName.Mid(fileName.ReverseFind(L'/') + 1);
}

} // namespace

EditorHost::EditorHost() {
    g_current = this;
    // The registry is given addresses of members of this object, so the destructor has to remove
    // both entries before the members go.
    m_registry.atPut(ACRX_COMMAND_DOCK, &m_commands);
    m_registry.atPut(ACRX_T("AcEditor"), &m_editor);
    m_sysVars.SetInternal(CString("LOCALROOTPREFIX"), m_profile.LocalRoot());
    m_sysVars.SetInternal(CString("ROAMABLEROOTPREFIX"), m_profile.RoamableRoot());
    BindSysVars();
    m_views.BindSysVars();
    AddScriptDirectives();
    RegisterBuiltinCommands(*this);
    RegisterEditingCommands(*this);
    // This callback and the support folder one capture the host, so they must not outlive it; the
    // destructor replaces them with empty ones.
    SetWriteCheck([this](const AcDbDatabase& db) { return CheckDocumentWrite(db); });
    // What LIST shows of an entity goes to the command line, in the window too.
    host::ent::SetListWriter(
        [](const std::string& line) { TheCommandLine().Write(CString("\n") + CString::FromUtf8(line)); });
    // Every walk's and measuring's budget looks at Esc pressed during the running command; a small
    // bound for every budget may be asked for (end-to-end tests on small drawings).
    SetWorkStopLook([] { return acedUsrBrk() != 0; });
    // An external reference not found beside its drawing is looked for in the support folders.
    SetSupportFolders([this] {
        std::vector<std::wstring> folders;
        const std::optional<SysVarValue> value = m_sysVars.Get(CString("ACADPREFIX"));
        const CString prefix =
            value && std::holds_alternative<CString>(*value) ? std::get<CString>(*value) : CString();
        // Splits the list at ";" and drops empty pieces: "a/;b/;" gives "a/" from 0 to 2 and "b/"
        // from 3 to 5, then start is 6, the length, and the loop ends.
        for (int start = 0; start < prefix.GetLength();) {
            int end = prefix.Find(L';', start);
            if (end < 0)
                end = prefix.GetLength();
            if (end > start)
                folders.emplace_back(prefix.Mid(start, end - start).GetString());
            start = end + 1;
        }
        return folders;
    });
    // Text that does not begin with a number is read as 0, since wcstoull reports no error here.
    if (const std::optional<CString> limit = host::os::EnvironmentValue(CString("QUORLIN_WORK_LIMIT")))
        SetWorkLimit(std::wcstoull(limit->GetString(), nullptr, 10));
}

EditorHost::~EditorHost() {
    // Modules go first, while the documents, the registry entries and the current host are still
    // there for their unloading code. Documents close next, with the callbacks still in place, and
    // the current host is cleared last.
    m_modules.UnloadAll();
    m_documents.CloseAll();
    SetWriteCheck({});
    // What the plot engine registered for this host's life (host/plot's RegisterPlotCommands).
    acdbHostApplicationServices()->registerPlotSettingsValidator(nullptr);
    host::ent::SetImageFileReader(nullptr);
    host::ent::SetListWriter(nullptr);
    SetWorkStopLook({});
    SetSupportFolders({});
    m_registry.remove(ACRX_COMMAND_DOCK);
    m_registry.remove(ACRX_T("AcEditor"));
    g_current = nullptr;
}

EditorHost* EditorHost::Current() {
    return g_current;
}

void EditorHost::BindSysVars() {
    m_sysVars.Bind(CString("DWGNAME"), [this]() -> SysVarValue {
        const AcApDocument* doc = m_documents.curDocument();
        return doc != nullptr ? NameOf(CString(doc->fileName())) : CString("Drawing1.dxf");
    });
    m_sysVars.Bind(CString("DWGPREFIX"), [this]() -> SysVarValue {
        const AcApDocument* doc = m_documents.curDocument();
        return doc != nullptr ? FolderOf(CString(doc->fileName())) : CString();
    });
    // The support file search path: the profile's "ACAD" list (folders separated by ";", root
    // folder names allowed), by default the roamable root's "support" folder; each folder is given
    // with its trailing separator and followed by ";", as the platform gives it.
    m_sysVars.Bind(CString("ACADPREFIX"), [this]() -> SysVarValue {
        // The profile is read and expanded at each query, so a changed "ACAD" entry shows without
        // binding the variable again.
        const CString list =
            m_profile.Expand(m_profile.Get(CString("ACAD")).value_or(CString("%RoamableRootFolder%support")));
        CString prefix;
        int start = 0;
        // An empty list still makes one pass, finds an empty folder and adds nothing. "a; b/"
        // gives "a/;b/;": the first folder gains a separator, the second loses its leading blank
        // and keeps its own.
        while (start <= list.GetLength()) {
            int end = list.Find(L';', start);
            if (end < 0)
                end = list.GetLength();
            CString folder = list.Mid(start, end - start);
            folder.Trim();
            if (!folder.IsEmpty())
                prefix += host::os::HasTrailingSeparator(folder) ? folder + ";" : folder + "/;";
            start = end + 1;
        }
        return prefix;
    });
    m_sysVars.Bind(CString("CMDNAMES"), [this]() -> SysVarValue { return m_processor.ActiveCommandNames(); });
    m_sysVars.Bind(CString("CMDACTIVE"), [this]() -> SysVarValue { return m_processor.IsIdle() ? 0 : 1; });
    // Drawing header values read and written through the current document's database.
    const auto db = [this]() -> AcDbDatabase* {
        // Looked up at each call instead of once, so the variables below follow a switch of the
        // current document.
        AcApDocument* doc = m_documents.curDocument();
        return doc != nullptr ? doc->database() : nullptr;
    };
    // Without a document the getter gives 1.0 and the setter refuses. The value must already hold
    // a double, because std::get throws on another type; the other setters here likewise expect
    // their own type.
    m_sysVars.Bind(
        CString("LTSCALE"), [db]() -> SysVarValue { return db() ? db()->ltscale() : 1.0; },
        [db](const SysVarValue& v) { return db() && db()->setLtscale(std::get<double>(v)) == Acad::eOk; });
    m_sysVars.Bind(
        CString("CELTSCALE"), [db]() -> SysVarValue { return db() ? db()->celtscale() : 1.0; },
        [db](const SysVarValue& v) { return db() && db()->setCeltscale(std::get<double>(v)) == Acad::eOk; });
    // Any nonzero integer turns it on, and it reads back as 1 whatever number was given.
    m_sysVars.Bind(
        CString("TILEMODE"), [db]() -> SysVarValue { return db() ? (db()->tilemode() ? 1 : 0) : 1; },
        [db](const SysVarValue& v) { return db() && db()->setTilemode(std::get<int>(v) != 0) == Acad::eOk; });
    // The current layout: switching it through the layout manager or TILEMODE changes CTAB, and
    // setting CTAB switches the layout.
    m_sysVars.Bind(
        CString("CTAB"),
        [db]() -> SysVarValue {
            CString name;
            // "Model" also stands in when there is no drawing or the active layout's name cannot
            // be had.
            if (db() == nullptr || acdbLayoutManager()->getActiveLayoutName(name, true, db()) != Acad::eOk)
                return CString("Model");
            return name;
        },
        [db](const SysVarValue& v) {
            return db() && acdbLayoutManager()->setCurrentLayout(std::get<CString>(v), db()) == Acad::eOk;
        });
    // The active viewport of the current layout: each layout keeps the value set while it was
    // current; a paper layout starts with its paper space (1), the model with its viewport (2).
    m_sysVars.Bind(
        CString("CVPORT"),
        [this, db]() -> SysVarValue {
            if (db() == nullptr)
                return 2;
            // The key pairs the document with its active layout, so a value set in one layout does
            // not show in another. With nothing stored, tilemode decides between 2 and 1.
            const auto set = m_viewports.find(
                {m_documents.curDocument(), acdbLayoutManager()->getActiveLayoutId(true, db())});
            return set != m_viewports.end() ? set->second : db()->tilemode() ? 2 : 1;
        },
        [this, db](const SysVarValue& v) {
            if (db() == nullptr)
                return false;
            m_viewports[{m_documents.curDocument(), acdbLayoutManager()->getActiveLayoutId(true, db())}] =
                std::get<int>(v);
            return true;
        });
    m_sysVars.Bind(
        CString("MEASUREMENT"),
        [db]() -> SysVarValue { return db() ? static_cast<int>(db()->measurement()) : 1; },
        [db](const SysVarValue& v) {
            return db() &&
                   db()->setMeasurement(static_cast<AcDb::MeasurementValue>(std::get<int>(v))) == Acad::eOk;
        });
}

void EditorHost::ForgetDocument(const void* document) {
    m_views.Forget(document);
    // The key holds a bare document address. If entries stayed, a later document placed at the
    // same address would take over the closed one's viewports.
    std::erase_if(m_viewports, [document](const auto& entry) { return entry.first.first == document; });
    m_undo.ForgetDocument(document);
}

Acad::ErrorStatus EditorHost::CheckDocumentWrite(const AcDbDatabase& db) const {
    // A document command (and whatever it runs) writes under its implicit lock; a session command
    // runs in application context like code outside any command.
    const std::shared_ptr<AcEdCommand> running = m_processor.RunningCommand();
    // With no command running, or a session command, the check goes on to the lock count; a
    // document command passes at once.
    if (!m_enforceLocks || (running != nullptr && (running->commandFlags() & ACRX_CMD_SESSION) == 0))
        return Acad::eOk;
    const AcApDocument* doc = m_documents.document(&db);
    // A database that belongs to no open document needs no lock. For an open one, a count of 0
    // gives eLockViolation and 1 or more lets the write through.
    return doc == nullptr || doc->LockCount() > 0 ? Acad::eOk : Acad::eLockViolation;
}

RecordingWorldDraw& EditorHost::displayGraphics() {
    if (!m_displayStale)
        return m_display;
    // Cleared before drawing, so a call made from within worldDraw returns the partly filled
    // display instead of recursing, and a regeneration asked for meanwhile stays pending for the
    // next look.
    m_displayStale = false;
    m_display.Clear();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Without a working database the display stays empty until another regeneration marks it
    // stale.
    if (db == nullptr)
        return m_display;
    for (AcDbObjectId id : EntitiesInDrawOrder(db->currentSpaceId())) {
        AcDbEntity* entity = nullptr;
        // An entity that cannot be opened is left out and the rest are still drawn; an opened one
        // must be closed again after drawing.
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        entity->worldDraw(&m_display);
        entity->close();
    }
    return m_display;
}

void EditorHost::CursorMoved(const AcGePoint3d& ucsPoint, const std::function<void()>& draw) {
    m_transient.Clear();
    if (draw)
        draw();
    // By now `draw` has run, so its graphics appear even without a document; just the monitors are
    // skipped.
    AcApDocument* doc = m_documents.curDocument();
    if (doc == nullptr)
        return;
    doc->inputPointManager()->Notify(m_views.UcsToWorld() * ucsPoint, &m_transient);
}

void EditorHost::AddScriptDirectives() {
    // The action is 0 for a press, 1 to hold and -1 to release. Arguments that name no key return
    // false and leave the key state alone.
    const auto key = [this](const CString& args, int action) {
        wchar_t character = 0;
        const std::optional<UINT> vk = VirtualKeyOf(args, character);
        if (!vk)
            return false;
        if (action == 0)
            m_keys.Press(*vk, character);
        else
            m_keys.SetHeld(*vk, action > 0);
        return true;
    };
    m_processor.AddDirective(CString("KEY"), [key](const CString& args) { return key(args, 0); });
    m_processor.AddDirective(CString("HOLD"), [key](const CString& args) { return key(args, 1); });
    m_processor.AddDirective(CString("RELEASE"), [key](const CString& args) { return key(args, -1); });
}

SysVarResult EditorHost::SetSysVar(const CString& name, const SysVarValue& value) {
    const SysVarDef* def = m_sysVars.Find(name);
    // Unknown and read-only names are turned away before reactors hear of them.
    if (def == nullptr)
        return SysVarResult::Unknown;
    if (def->readOnly)
        return SysVarResult::ReadOnly;
    CString upper = name;
    upper.Trim();
    upper.MakeUpper();
    // Sent before Set judges the value, so a refused value gives reactors this call with no
    // sysVarChanged after it. Both calls carry the trimmed upper-case name.
    m_editor.Notify([&](AcEditorReactor& r) { r.sysVarWillChange(upper); });
    const SysVarResult result = m_sysVars.Set(upper, value);
    if (result == SysVarResult::Ok)
        m_editor.Notify([&](AcEditorReactor& r) { r.sysVarChanged(upper, true); });
    return result;
}

const LoadedModule* EditorHost::CurrentModule() const {
    // Searches from the innermost entry outwards, passing over null ones and those the loader does
    // not recognise. With a module's command below and a command without a module on top, the
    // outer module is the answer.
    for (auto it = m_moduleStack.rbegin(); it != m_moduleStack.rend(); ++it)
        if (*it != nullptr && m_modules.FromPacket(*it) != nullptr)
            return *it;
    return nullptr;
}

EditorHost::CommandScope::CommandScope(EditorHost& host, const AcEdCommand& command) : m_host(host) {
    const auto* module = static_cast<const LoadedModule*>(command.Module());
    host.m_moduleStack.push_back(module);
    // Saved so that a nested command hands registration back to the outer module when it ends,
    // instead of clearing it.
    m_previousRegistering = host.m_commands.RegisteringModule();
    host.m_commands.SetRegisteringModule(const_cast<LoadedModule*>(module));
    AcApDocument* doc = host.m_documents.curDocument();
    // m_locked is set just when the lock was obtained, so the destructor releases no lock this
    // scope did not take. Session commands get none and must lock for themselves.
    if (doc != nullptr && (command.commandFlags() & ACRX_CMD_SESSION) == 0 &&
        host.m_documents.lockDocument(doc) == Acad::eOk)
        m_locked = doc;
}

EditorHost::CommandScope::~CommandScope() {
    // The command may have closed the document, so the pointer is looked up among the open ones
    // before it is used.
    if (m_locked != nullptr && m_host.m_documents.IsOpen(m_locked))
        m_host.m_documents.unlockDocument(m_locked);
    m_host.m_commands.SetRegisteringModule(m_previousRegistering);
    // Removes the top entry without checking whose it is, so scopes must end in the reverse order
    // of their creation.
    m_host.m_moduleStack.pop_back();
}

// Does the same module bookkeeping as CommandScope but takes no document lock, so a message
// handler that writes to an open drawing in application context has to lock it.
EditorHost::ModuleScope::ModuleScope(EditorHost& host, const LoadedModule* module) : m_host(host) {
    host.m_moduleStack.push_back(module);
    m_previousRegistering = host.m_commands.RegisteringModule();
    host.m_commands.SetRegisteringModule(const_cast<LoadedModule*>(module));
}

EditorHost::ModuleScope::~ModuleScope() {
    m_host.m_commands.SetRegisteringModule(m_previousRegistering);
    m_host.m_moduleStack.pop_back();
}

} // namespace host

// Gives null before a host exists and after it is destroyed, so callers must check.
AcEdCommandStack* acedRegCmdsPtr() {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr ? &current->commands() : nullptr;
}

// Does nothing without a host, as does JudgeNestedCommands below.
void host::MarkCommandFailed() {
    if (EditorHost* current = EditorHost::Current())
        current->processor().MarkFailed();
}

void host::JudgeNestedCommands() {
    if (EditorHost* current = EditorHost::Current())
        current->processor().JudgeNestedCommands();
}
