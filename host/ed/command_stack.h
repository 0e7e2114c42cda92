#pragma once
// Command groups and the command stack (system registry entry "ACAD_REGISTERED_COMMANDS").
//
// Groups form a stack: the group added last is searched first, so a plug-in's command (or alias)
// shadows a host built-in of the same name; the host's own "ACAD" group is at the bottom. Within a
// group a name may be used once, counting global and local names together. Names are matched
// without regard to case.

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/base/status.h"
#include "host/db/rx.h"

#include <memory>
#include <vector>

using AcRxFunctionPtr = void (*)();
class AcEdUIContext;

inline constexpr Adesk::Int32 ACRX_CMD_MODAL = 0x00000000;
inline constexpr Adesk::Int32 ACRX_CMD_TRANSPARENT = 0x00000001;
inline constexpr Adesk::Int32 ACRX_CMD_USEPICKSET = 0x00000002;
inline constexpr Adesk::Int32 ACRX_CMD_REDRAW = 0x00000004;
inline constexpr Adesk::Int32 ACRX_CMD_NOPERSPECTIVE = 0x00000008;
inline constexpr Adesk::Int32 ACRX_CMD_NOMULTIPLE = 0x00000010;
inline constexpr Adesk::Int32 ACRX_CMD_NOTILEMODE = 0x00000020;
inline constexpr Adesk::Int32 ACRX_CMD_NOPAPERSPACE = 0x00000040;
inline constexpr Adesk::Int32 ACRX_CMD_UNDEFINED = 0x00000200;
inline constexpr Adesk::Int32 ACRX_CMD_NOINTERNALLOCK = 0x00004000;
inline constexpr Adesk::Int32 ACRX_CMD_SESSION = 0x00200000;

// One registered command.
class AcEdCommand {
public:
    AcEdCommand(CString group, CString global, CString local, Adesk::Int32 flags, AcRxFunctionPtr fn,
                int functionCode, void* module)
        : m_group(std::move(group)), m_global(std::move(global)), m_local(std::move(local)), m_flags(flags),
          m_fn(fn), m_functionCode(functionCode), m_module(module) {}

    const ACHAR* globalName() const { return m_global; }
    const ACHAR* localName() const { return m_local; }
    const ACHAR* groupName() const { return m_group; }
    Adesk::Int32 commandFlags() const { return m_flags; }
    AcRxFunctionPtr functionAddr() const { return m_fn; }
    int functionCode() const { return m_functionCode; }
    const CString& Global() const { return m_global; }
    const CString& Local() const { return m_local; }
    const CString& Group() const { return m_group; }
    // The loaded module that registered the command (null for the host's own).
    void* Module() const { return m_module; }

private:
    CString m_group;
    CString m_global;
    CString m_local;
    Adesk::Int32 m_flags;
    AcRxFunctionPtr m_fn;
    int m_functionCode;
    void* m_module;
};

class AcEdCommandStack : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEdCommandStack);

    // eInvalidInput for a missing group, name or function; eDuplicateKey when the group already
    // has the global or the local name.
    virtual Acad::ErrorStatus addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                         const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                         AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext = nullptr,
                                         int fcode = -1, void* hResourceHandle = nullptr,
                                         AcEdCommand** cmdPtrRet = nullptr);
    // eKeyNotFound when the group or the command is not there.
    virtual Acad::ErrorStatus removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName);
    virtual Acad::ErrorStatus removeGroup(const ACHAR* groupName);
    virtual AcEdCommand* lookupGlobalCmd(const ACHAR* cmdName);
    virtual AcEdCommand* lookupLocalCmd(const ACHAR* cmdName);
    // Global or local name, searched through every group.
    virtual AcEdCommand* lookupCmd(const ACHAR* cmdName, bool globalFlag);

    // The command under the name (global or local), kept alive for a caller that runs it even when
    // its group is removed meanwhile; null when none.
    std::shared_ptr<AcEdCommand> Find(const CString& name) const;
    bool HasGroup(const CString& groupName) const;
    // The names registered in a group, in registration order.
    std::vector<CString> GroupCommandNames(const CString& groupName) const;
    // Drops every command that a module registered (used when the module is unloaded).
    void RemoveModuleCommands(void* module);
    // The module that addCommand attributes new commands to.
    void SetRegisteringModule(void* module) { m_registeringModule = module; }
    void* RegisteringModule() const { return m_registeringModule; }

private:
    struct Group {
        CString name;
        std::vector<std::shared_ptr<AcEdCommand>> commands;
    };
    Group* FindGroup(const CString& name);
    const Group* FindGroup(const CString& name) const;

    std::vector<Group> m_groups; // bottom of the stack first
    void* m_registeringModule = nullptr;
};

#define ACRX_COMMAND_DOCK ACRX_T("ACAD_REGISTERED_COMMANDS")
// The current host's command stack (null without a host).
AcEdCommandStack* acedRegCmdsPtr();
#define acedRegCmds acedRegCmdsPtr()

namespace host {

// A module's word that the work it was asked for was not all done (a batch that left sheets
// unplotted, once it has told the user which): the command running now ends with commandFailed
// instead of commandEnded, as a host command that could not do its work does; outside a command (a
// modeless dialog's button) the input line being applied is named as what failed. The console host
// exits with status 1 after such a failure. Nothing without a host.
void MarkCommandFailed();

// The running command judges the commands it runs itself (a module's plot that counts a failed
// "-plot" as a sheet to retry, or to name when it fails again): a nested command that fails still
// says why, ends with commandFailed and makes acedCommandS answer RTREJ, but is not the work's
// failure; the running command's own word (MarkCommandFailed) is. Holds until the running command
// ends; nothing outside a command or without a host.
void JudgeNestedCommands();

} // namespace host
