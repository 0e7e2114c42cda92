// A test module carrying the plug-in's code with commands of its own that run the file dialogs and
// the folder browser of the file helper, each printing its result and the remembered folders:
// group "QUORLIN_PROBE" with ProbeFolder, ProbeOpen, ProbeOpenAt, ProbeSave, ProbeSaveAt,
// ProbeSelect and ProbeNav. ProbeOpenAt and ProbeSaveAt ask for their starting path first.

#include "host/ed/aced.h"
#include "host/gui/file_nav_dialogs.h"
#include "shell/file_helper.h"

namespace {

// All the commands share this group, so unloading can remove them with one call.
constexpr const wchar_t* Group = L"QUORLIN_PROBE";

// The brackets keep an empty value visible in the output. Both remembered folders are printed each
// time, so a dialog that changes the wrong one shows.
void Print_Result(const wchar_t* name, bool chosen, const CString& value) {
    acutPrintf(L"\n%s %d [%s] 文件夹记忆[%s] 浏览记忆[%s]", name, chosen ? 1 : 0, value, g_Last_File_Folder,
               g_Last_Browse_Folder);
}

// The 1 lets the typed path contain spaces, which would otherwise end the input. A cancelled
// prompt gives an empty path, and the dialog is still opened with it.
CString Ask_Path() {
    ACHAR buffer[1024] = {};
    if (acedGetString(1, L"\n起始路径: ", buffer, 1024) != RTNORM)
        return CString();
    return CString(buffer);
}

void Folder() {
    // The preset text shows in the output whether a cancelled dialog left the caller's value
    // alone. The open and save commands do the same.
    CString folder(L"未选");
    const bool chosen = g_File_Helper.Browse_For_Folder(nullptr, CString(L"选择输出文件夹"), folder);
    Print_Result(L"ProbeFolder", chosen, folder);
}

void Open() {
    CString path(L"未选");
    const bool chosen = g_File_Helper.Open_File_Dialog(CString(L"打开图纸"), CString(L"dxf"), path);
    Print_Result(L"ProbeOpen", chosen, path);
}

// The path goes both ways: the starting place goes in, and what the dialog left there is printed.
void Open_At() {
    CString path = Ask_Path();
    const bool chosen = g_File_Helper.Open_File_Dialog_At(CString(L"打开图纸"), CString(L"dxf"), path);
    Print_Result(L"ProbeOpenAt", chosen, path);
}

void Save() {
    CString path(L"未选");
    const bool chosen =
        g_File_Helper.Save_File_Dialog(CString(L"保存清单"), CString(L"清单.txt"), CString(L"txt"), path);
    Print_Result(L"ProbeSave", chosen, path);
}

// As with Open_At the path is both input and result, but here it comes before the extension.
void Save_At() {
    CString path = Ask_Path();
    const bool chosen = g_File_Helper.Save_File_Dialog_At(CString(L"另存为"), path, CString(L"pdf"));
    Print_Result(L"ProbeSaveAt", chosen, path);
}

// The chosen paths are joined with ";" into one line; with nothing chosen the list prints as empty
// brackets.
void Select() {
    CStringArray paths;
    const bool chosen = g_File_Helper.Select_Files(CString(L"图纸 (*.dxf)|*.dxf||"), CString(L"dxf"), paths);
    CString list;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        list += (i > 0 ? CString(L";") : CString()) + paths.GetAt(i);
    Print_Result(L"ProbeSelect", chosen, list);
}

// Here the dialog fills an array of entries rather than paths, so each path is fetched from its
// entry before joining.
void Nav() {
    CNavDataArray entries;
    const bool chosen = g_File_Helper.Select_Files_Nav(CString(L"选择图纸"), CString(L"dxf"), entries);
    CString list;
    for (INT_PTR i = 0; i < entries.GetCount(); ++i)
        list += (i > 0 ? CString(L";") : CString()) + entries.GetAt(i)->GetPath();
    Print_Result(L"ProbeNav", chosen, list);
}

} // namespace

// Registers the commands when the module is loaded and removes them when it is unloaded; other
// messages are answered with success and otherwise ignored.
ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    AcEdCommandStack* commands = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (msg == AcRx::kInitAppMsg) {
        // A module is locked in memory after loading unless it gives this up; unlocking lets the
        // host unload it on request.
        acrxDynamicLinker->unlockApplication(pkt);
        const struct {
            const wchar_t* name;
            void (*handler)();
        } probes[] = {{L"ProbeFolder", Folder}, {L"ProbeOpen", Open},      {L"ProbeOpenAt", Open_At},
                      {L"ProbeSave", Save},     {L"ProbeSaveAt", Save_At}, {L"ProbeSelect", Select},
                      {L"ProbeNav", Nav}};
        // Each name serves as both the global and the local command name, so it is typed the same
        // in every language of the host.
        for (const auto& probe : probes)
            commands->addCommand(Group, probe.name, probe.name, ACRX_CMD_MODAL, probe.handler);
    } else if (msg == AcRx::kUnloadAppMsg) {
        // The handlers are functions of this module, so their commands must be gone before its
        // code is, or the host would call into unloaded memory.
        commands->removeGroup(Group);
    }
    return AcRx::kRetOK;
}

// Exports the version function the host asks for when it loads the module.
ACRX_DEFINE_API_VERSION()
