/*
 * Maps command names to the functions that run them and puts those names on the host's command
 * stack. One constant table is indexed by command number, another pairs fixed names with handlers.
 * A numbered command and its alias share an entry function made for that number, which looks the
 * handler up and passes it to Run_Command_Handler with its framed flag, while a fixed command is
 * called by the host directly. Registration removes the groups first, so it can be repeated.
 */
#include "app/command_table.h"

#include "app/batch_commands.h"
#include "app/insert_frame_command.h"
#include "app/library_commands.h"
#include "app/menu.h"
#include "app/sign_commands.h"
#include "app/small_commands.h"
#include "app/tool_commands.h"
#include "host/ed/command_line.h"
#include "host/ed/help.h"
#include "host/ed/rx_dictionary.h"
#include "plot/internal_commands.h"
#include "plot/single_plot.h"
#include "shell/bplot_config.h"
#include "shell/command_frame.h"
#include "shell/internal_command_names.h"

#include <array>
#include <utility>

namespace {

struct Numbered_Command {
    AcRxFunctionPtr handler;
    // Handed to Run_Command_Handler as its second argument; it has no effect on fixed commands,
    // which bypass that function.
    bool framed;
};

// Row k serves command k + 1: the third row is command 3 and the last is command 22. The menu
// entries and aliases refer to these numbers, so moving a row changes what they run. A table with
// too few rows would still compile and leave null handlers at its end.
constexpr std::array<Numbered_Command, Numbered_Command_Count> Numbered_Commands = {{
    {Cmd_Single_Plot_To_File, true},
    {Cmd_Batch_Plot_To_File_Generic, true},
    {Cmd_Title_Block_Library, false},
    {Cmd_Batch_Plot_To_File_Frame_Type, true},
    {Cmd_Batch_Plot_To_Paper, true},
    {Cmd_Signature_Library, true},
    {Cmd_Insert_Signature, true},
    {Cmd_Authorise_Signatures, true},
    {Cmd_Shortcut_Settings, false},
    {Cmd_Help, false},
    {Cmd_About, false},
    {Cmd_Uninstall_Notice, false},
    {Cmd_Stamp_Library, true},
    {Cmd_Plot_Settings, false},
    {Cmd_Text_Brush, true},
    {Cmd_Batch_Plot_To_Paper_Old, true},
    {Cmd_Outer_Frame, true},
    {Cmd_True_Colour_To_Index, true},
    {Cmd_Attribute_Brush, true},
    {Cmd_Font_Check, true},
    {Cmd_Font_Export, true},
    {Cmd_Insert_Frame, true},
}};

struct Fixed_Command {
    const wchar_t* name;
    AcRxFunctionPtr handler;
};

// The internal names here are also queued from elsewhere: Tab at the single plot's prompt, for
// example, queues Single_Plot_Objects_Command or Single_Plot_Window_Command, so both must stay
// registered for the switch to work.
constexpr Fixed_Command Fixed_Commands[] = {
    {L"Zenkor", Cmd_Restore_Menu},
    {L"Zenkor_Load", Cmd_Reload_Menu_File},
    {Generic_Batch_Run_Command, Run_Generic_Batch},
    {Frame_Type_Batch_Run_Command, Run_Frame_Type_Batch},
    {Paper_Batch_Run_Command, Run_Batch_To_Device},
    {Single_Plot_Window_Command, Single_Plot_By_Window},
    {Single_Plot_Objects_Command, Single_Plot_By_Object},
    {Single_Plot_Retry_Command, Single_Plot_Retry},
    {Generic_Batch_Retry_Command, Retry_Generic_Sheets},
    {Frame_Type_Batch_Retry_Command, Retry_Frame_Type_Sheets},
};

// A number outside the table runs nothing, since the lookup fails before the handler is used.
void Dispatch_Numbered_Command(int n) {
    AcRxFunctionPtr handler = nullptr;
    if (Command_Handler_By_Number(n, handler))
        Run_Command_Handler(handler, Command_Uses_Frame(n));
}

// One entry function per command number, so that the host can call each without arguments.
template <int N> void Numbered_Command_Entry() {
    Dispatch_Numbered_Command(N);
}

// The sequence counts from 0 and commands from 1, hence the + 1: element 0 calls command 1 and
// element 21 calls command 22. Users of the array therefore index it with n - 1.
template <std::size_t... I> constexpr auto Make_Entries(std::index_sequence<I...>) {
    return std::array<AcRxFunctionPtr, sizeof...(I)>{&Numbered_Command_Entry<static_cast<int>(I) + 1>...};
}

constexpr auto Numbered_Entries = Make_Entries(std::make_index_sequence<Numbered_Command_Count>{});

// The multi-drawing batch (it runs its own prologue and epilogue); an exception that escapes it ends
// the command with a line instead of reaching the host.
void Multi_Drawing_Entry() {
    Run_Command_Handler(Cmd_Multi_Drawing_Batch, false);
}

// Gives null when the registry holds no command stack, so each caller tests the result before
// using it.
AcEdCommandStack* Command_Stack() {
    return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
}

// A fixed or numbered name of the group, registered now or later in the same pass.
bool Is_Own_Command_Name(const CString& name) {
    if (name.CompareNoCase(CString(Multi_Drawing_Command_Name)) == 0)
        return true;
    for (const Fixed_Command& command : Fixed_Commands) {
        if (name.CompareNoCase(CString(command.name)) == 0)
            return true;
    }
    // A lookup on the stack would miss numbers that are not registered yet: while command 3 is
    // being handled, an alias "zk_rudavuriz_22" is caught only by this comparison.
    for (int n = 1; n <= Numbered_Command_Count; ++n) {
        CString numbered;
        numbered.Format(L"ZK_RudavUriz_%d", n);
        if (name.CompareNoCase(numbered) == 0)
            return true;
    }
    return false;
}

// Registers the alias as a second name of the numbered command, unless it is not a usable name or
// it names a command of the group, of another group or of the host.
void Register_Alias(const CString& alias, AcRxFunctionPtr entry) {
    AcEdCommandStack* stack = Command_Stack();
    // Aliases from earlier in the pass are already on the stack. If commands 2 and 5 are both
    // given the same alias, command 2 keeps it and command 5 gets the message below.
    const bool taken =
        Is_Own_Command_Name(alias) || (stack != nullptr && (stack->lookupGlobalCmd(alias) != nullptr ||
                                                            stack->lookupLocalCmd(alias) != nullptr));
    if (!Is_Valid_Alias_Text(alias) || taken || !Register_Command(ACRX_CMD_USEPICKSET, alias, entry))
        acutPrintf(L"\n快捷命令“%s”无效或与已有命令重名，未注册。", alias);
}

} // namespace

bool Register_Command(Adesk::Int32 flags, const CString& name, AcRxFunctionPtr handler) {
    AcEdCommandStack* stack = Command_Stack();
    // An empty or overlong name is refused here, before the host sees it.
    if (stack == nullptr || name.IsEmpty() || name.GetLength() > Command_Name_Max_Length)
        return false;
    return stack->addCommand(Command_Group_Name, name, name, flags, handler, nullptr, -1, nullptr) ==
           Acad::eOk;
}

void Register_Commands() {
    // Without this, a second call would find its own earlier aliases on the stack and refuse them
    // as taken.
    Remove_Commands();
    for (const Fixed_Command& command : Fixed_Commands)
        Register_Command(ACRX_CMD_USEPICKSET, CString(command.name), command.handler);
    if (AcEdCommandStack* stack = Command_Stack())
        stack->addCommand(Multi_Drawing_Group_Name, Multi_Drawing_Command_Name, Multi_Drawing_Command_Name,
                          ACRX_CMD_USEPICKSET, Multi_Drawing_Entry, nullptr, -1, nullptr);
    for (int n = 1; n <= Numbered_Command_Count; ++n) {
        AcRxFunctionPtr handler = nullptr;
        if (!Command_Handler_By_Number(n, handler))
            continue;
        CString name;
        name.Format(L"ZK_RudavUriz_%d", n);
        Register_Command(ACRX_CMD_USEPICKSET, name, Numbered_Entries[n - 1]);
        // F1 during the command (or after it) opens the user guide.
        acedSetFunHelp(name, User_Guide_Path(), L"", 0);
        const CString alias = Command_Alias(n);
        // The alias gets the very entry of its numbered command, so both run the same handler with
        // the same framing.
        if (!alias.IsEmpty())
            Register_Alias(alias, Numbered_Entries[n - 1]);
    }
}

void Remove_Commands() {
    for (int n = 1; n <= Numbered_Command_Count; ++n) {
        CString name;
        name.Format(L"ZK_RudavUriz_%d", n);
        acedSetFunHelp(name, nullptr, nullptr, 0);
    }
    if (AcEdCommandStack* stack = Command_Stack()) {
        // The aliases were added to this group too, so they go with it and need no removal by
        // name.
        stack->removeGroup(Command_Group_Name);
        stack->removeGroup(Multi_Drawing_Group_Name);
    }
}

bool Command_Handler_By_Number(int n, AcRxFunctionPtr& handler) {
    if (n < 1 || n > Numbered_Command_Count)
        return false;
    handler = Numbered_Commands[n - 1].handler;
    return true;
}

bool Command_Uses_Frame(int n) {
    // The range test comes first, so a wrong number answers false without reading outside the
    // table.
    return n >= 1 && n <= Numbered_Command_Count && Numbered_Commands[n - 1].framed;
}
