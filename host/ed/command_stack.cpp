/*
 * Keeps registered commands in named groups, held in a vector whose back is the top of the stack.
 * addCommand appends to a group, creating it on first use, and stamps the command with the module
 * set at that moment. The lookups and Find walk the groups from the back, so the newest group
 * answers first. Commands are shared objects, which lets the result of Find outlive a removal.
 * Removing a group's last command drops the group too, so registering it again later puts it on
 * top.
 */
#include "host/ed/command_stack.h"

#include <algorithm>

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {

bool SameName(const CString& a, const CString& b) {
    return a.CompareNoCase(b) == 0;
}

bool Blank(const ACHAR* text) {
    return text == nullptr || *text == 0;
}

} // namespace

// The result points into m_groups, so adding or erasing a group can leave it dangling.
AcEdCommandStack::Group* AcEdCommandStack::FindGroup(const CString& name) {
    for (Group& group : m_groups)
        if (SameName(group.name, name))
            return &group;
    return nullptr;
}

const AcEdCommandStack::Group* AcEdCommandStack::FindGroup(const CString& name) const {
    return const_cast<AcEdCommandStack*>(this)->FindGroup(name);
}

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                               const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr functionAddr, AcEdUIContext*, int fcode, void*,
                                               AcEdCommand** cmdPtrRet) {
    // Cleared before the checks, so a rejected call leaves the caller with null.
    if (cmdPtrRet != nullptr)
        *cmdPtrRet = nullptr;
    if (Blank(cmdGroupName) || Blank(cmdGlobalName) || functionAddr == nullptr)
        return Acad::eInvalidInput;
    const CString global(cmdGlobalName);
    const CString local = Blank(cmdLocalName) ? global : CString(cmdLocalName);
    Group* group = FindGroup(CString(cmdGroupName));
    if (group != nullptr) {
        // Four comparisons, because global and local names share one namespace: with LINE/LINIE
        // registered, a new LINIE/L is refused since its global name equals the old local one.
        // Other groups are not checked, so a name may repeat across groups.
        for (const auto& command : group->commands)
            if (SameName(command->Global(), global) || SameName(command->Local(), local) ||
                SameName(command->Global(), local) || SameName(command->Local(), global))
                return Acad::eDuplicateKey;
    } else {
        m_groups.push_back(Group{CString(cmdGroupName), {}});
        // Taken after the push, which may move the vector's elements.
        group = &m_groups.back();
    }
    // group->name keeps the spelling of the first registration: after "Tools", a command added
    // under "TOOLS" reports "Tools".
    auto command = std::make_shared<AcEdCommand>(group->name, global, local, commandFlags, functionAddr,
                                                 fcode, m_registeringModule);
    group->commands.push_back(command);
    if (cmdPtrRet != nullptr)
        *cmdPtrRet = command.get();
    return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) {
    if (Blank(cmdGroupName) || Blank(cmdGlobalName))
        return Acad::eInvalidInput;
    Group* group = FindGroup(CString(cmdGroupName));
    if (group == nullptr)
        return Acad::eKeyNotFound;
    const CString name(cmdGlobalName);
    // Matches the global name alone; a differing local name gives eKeyNotFound.
    const auto it = std::find_if(group->commands.begin(), group->commands.end(),
                                 [&](const auto& command) { return SameName(command->Global(), name); });
    if (it == group->commands.end())
        return Acad::eKeyNotFound;
    group->commands.erase(it);
    if (group->commands.empty())
        removeGroup(cmdGroupName);
    return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* groupName) {
    if (Blank(groupName))
        return Acad::eInvalidInput;
    const CString name(groupName);
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [&](const Group& group) { return SameName(group.name, name); });
    if (it == m_groups.end())
        return Acad::eKeyNotFound;
    m_groups.erase(it);
    return Acad::eOk;
}

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* cmdName, bool globalFlag) {
    if (Blank(cmdName))
        return nullptr;
    const CString name(cmdName);
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group)
        for (const auto& command : group->commands)
            if (SameName(globalFlag ? command->Global() : command->Local(), name))
                return command.get();
    return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const ACHAR* cmdName) {
    return lookupCmd(cmdName, true);
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const ACHAR* cmdName) {
    return lookupCmd(cmdName, false);
}

// Both names are tested in one pass, so a local match in a newer group wins over a global match in
// an older one.
std::shared_ptr<AcEdCommand> AcEdCommandStack::Find(const CString& name) const {
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group)
        for (const auto& command : group->commands)
            if (SameName(command->Local(), name) || SameName(command->Global(), name))
                return command;
    return nullptr;
}

bool AcEdCommandStack::HasGroup(const CString& groupName) const {
    return FindGroup(groupName) != nullptr;
}

std::vector<CString> AcEdCommandStack::GroupCommandNames(const CString& groupName) const {
    std::vector<CString> names;
    if (const Group* group = FindGroup(groupName))
        for (const auto& command : group->commands)
            names.push_back(command->Global());
    return names;
}

void AcEdCommandStack::RemoveModuleCommands(void* module) {
    for (Group& group : m_groups)
        std::erase_if(group.commands, [&](const auto& command) { return command->Module() == module; });
    // A second pass, since erasing groups inside the loop above would invalidate its iteration.
    std::erase_if(m_groups, [](const Group& group) { return group.commands.empty(); });
}
