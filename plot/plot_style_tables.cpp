/*
 * Keeps three plot style tables in step with the lineweight choices stored in g_BPlot_Config.
 * Ensure_Style_Tables fills the gaps in the folders of g_Printer_Style_Dirs, and
 * Edit_Style_Lineweight rewrites one table or starts the host's editor. Both write through
 * Write_Ctb, which saves the text composed by Build_Ctb. A table is recognised by its file name
 * alone, and its position in Table_Names plus one is the kind passed between the functions.
 */
#include "plot/plot_style_tables.h"

#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "host/os/process.h"
#include "host/os/shell_execute.h"
#include "plot/batch_dialog_services.h"
#include "plot/config_text.h"
#include "plot/plot_settings_context.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/program_wait.h"
#include "shell/string_utils.h"

#include <array>
#include <vector>

namespace {

// The order fixes the kind: index 0 is kind 1. Stored_Choice and the colour arrays in Build_Ctb
// follow the same order.
const wchar_t* const Table_Names[] = {L"黑白.ctb", L"彩色.ctb", L"蓝白.ctb"};

// Hands out a reference so that callers can both read and assign the setting.
int& Stored_Choice(int kind) {
    if (kind == 1)
        return g_BPlot_Config.Ctb_Lineweight_Black;
    if (kind == 2)
        return g_BPlot_Config.Ctb_Lineweight_Colour;
    return g_BPlot_Config.Ctb_Lineweight_Blue;
}

std::vector<CString> Style_Folders() {
    std::vector<CString> folders;
    const CString& list = g_Printer_Style_Dirs;
    int start = 0;
    while (start < list.GetLength()) {
        int end = list.Find(L';', start);
        if (end < 0)
            end = list.GetLength();
        // Empty items are dropped: in "a;;b" the second pass has start and end both at 2, adds
        // nothing and goes on at 3.
        if (end > start)
            folders.push_back(list.Mid(start, end - start));
        start = end + 1;
    }
    return folders;
}

} // namespace

int Ctb_Lineweight_Value(int choice) {
    if (choice >= 1 && choice <= 5)
        return choice + 1;
    if (choice >= 7 && choice <= 11)
        return choice;
    return 0;
}

namespace {

Config_Text Build_Ctb(int kind, int choice) {
    static const char* const Colours[] = {"-1023410176", "-1006632961", "-1023409921"};
    static const char* const Policies[] = {"5", "1", "5"};
    // An unknown kind falls back to row 0, which keeps the array reads in range.
    const int k = kind >= 1 && kind <= 3 ? kind - 1 : 0;
    Config_Text out;
    out.Line("PIAFILEVERSION_2.0,CTBVER1");
    out.Text_Line("description=", "");
    out.Line("aci_table_available=TRUE");
    out.Line("scale_factor=1.0");
    out.Line("apply_factor=FALSE");
    out.Line("custom_lineweight_display_units=0");
    out.Line("aci_table{");
    // Entries count from 0 but names from 1, so entry 254 is Color_255.
    for (int i = 0; i < 255; ++i)
        out.Text_Line(" " + std::to_string(i) + "=", "Color_" + std::to_string(i + 1));
    out.Line("}");
    out.Line("plot_style{");
    const std::string lineweight = "  lineweight=" + std::to_string(Ctb_Lineweight_Value(choice));
    for (int i = 0; i < 255; ++i) {
        const std::string name = "Color_" + std::to_string(i + 1);
        out.Line(" " + std::to_string(i) + "{");
        out.Text_Line("  name=", name);
        out.Text_Line("  localized_name=", name);
        out.Text_Line("  description=", "");
        out.Line(std::string("  color=") + Colours[k]);
        out.Line(std::string("  mode_color=") + Colours[k]);
        out.Line(std::string("  color_policy=") + Policies[k]);
        for (const char* line : {"  physical_pen_number=0", "  virtual_pen_number=0", "  screen=100",
                                 "  linepattern_size=0.5", "  linetype=31", "  adaptive_linetype=TRUE"})
            out.Line(line);
        out.Line(lineweight);
        for (const char* line : {"  fill_style=73", "  end_style=4", "  join_style=5", "}"})
            out.Line(line);
    }
    out.Line("}");
    out.Line("custom_lineweight_table{");
    for (const char* line : {" 0=0.0", " 1=0.05", " 2=0.1", " 3=0.15", " 4=0.2", " 5=0.25", " 6=0.3",
                             " 7=0.35", " 8=0.4", " 9=0.45", " 10=0.5", "}"})
        out.Line(line);
    return out;
}

} // namespace

std::string Ctb_Text(int kind, int choice) {
    return Build_Ctb(kind, choice).Bytes();
}

bool Write_Ctb(const CString& path, int kind, int choice) {
    // Attributes go first, since a read-only flag on the old table would block the save.
    g_File_Helper.Clear_File_Attributes(path);
    CString error;
    if (Build_Ctb(kind, choice).Save(path, error))
        return true;
    CString text;
    text.Format(L"文件\n\n%s\n\n写入操作有误!\n\n%s", path.GetString(), error.GetString());
    Show_Message(text, CString(L"Zenkor打印样式文件写入"), MB_OK | MB_ICONINFORMATION);
    return false;
}

void Ensure_Style_Tables() {
    const std::vector<CString> folders = Style_Folders();
    if (folders.empty())
        return;
    std::array<bool, 3> present{};
    CString target;
    for (const CString& folder : folders) {
        if (g_File_Helper.Path_Kind(folder) == 0)
            CreateDirectory(folder.GetString());
        // Tables found in different folders add up in `present`, while `target` moves along. With
        // folders A and B and only the first table in A, the other two are written into B.
        target = folder;
        for (int k = 0; k < 3; ++k) {
            if (g_File_Helper.Path_Kind(host::os::PathJoin(folder, CString(Table_Names[k]))) == 1)
                present[static_cast<std::size_t>(k)] = true;
        }
        if (present[0] && present[1] && present[2])
            break;
    }
    for (int k = 0; k < 3; ++k) {
        if (present[static_cast<std::size_t>(k)])
            continue;
        Write_Ctb(host::os::PathJoin(target, CString(Table_Names[k])), k + 1, 6);
        // Choice 6 was just written into the file, so the menu must start from it next time.
        Stored_Choice(k + 1) = 6;
    }
}

void Edit_Style_Lineweight(const CString& style_name, CStringArray& combo_items, int& style_index) {
    CString name = style_name;
    // The combo entries carry a leading space, as the refill below shows, which is not part of the
    // file name.
    Trim_Left_Spaces(name);
    CString path;
    for (const CString& folder : Style_Folders()) {
        const CString candidate = host::os::PathJoin(folder, name);
        if (g_File_Helper.Path_Kind(candidate) == 1) {
            path = candidate;
            break;
        }
    }
    if (path.IsEmpty())
        return;
    const CString file = host::os::FileNameOf(path);
    int kind = 0;
    for (int k = 0; k < 3; ++k) {
        if (file.CompareNoCase(CString(Table_Names[k])) == 0)
            kind = k + 1;
    }
    if (kind != 0) {
        static const wchar_t* const Items[] = {L"自行编辑", L"0.05 mm", L"0.10 mm",  L"0.15 mm",
                                               L"0.20 mm",  L"0.25 mm", L"对象线宽", L"0.30 mm",
                                               L"0.35 mm",  L"0.40 mm", L"0.45 mm",  L"0.50 mm"};
        CStringArray items;
        for (const wchar_t* item : Items)
            items.Add(CString(item));
        CString title;
        title.Format(L"修改<%s>的打印线宽", Table_Names[kind - 1]);
        const int choice = g_Options_Popup(title, items, 1, 220, CString(), Stored_Choice(kind));
        if (choice < 0 || choice > 11)
            return;
        Stored_Choice(kind) = choice;
        // Choice 0 means editing by hand and falls through to the editor, as a table with a
        // foreign name does. A rewritten table adds no new style, so the list needs no refresh and
        // the function ends here.
        if (choice != 0) {
            Write_Ctb(path, kind, choice);
            return;
        }
    }
    // The host's plot-style editor, started with the table and waited for.
    const CString quoted = CString(L"\"") + path + CString(L"\"");
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    // Without this flag hProcess stays empty and there is nothing to wait for; with it the handle
    // must be closed here.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    const CString editor = host::os::PathJoin(g_Host_Exe_Folder, CString(L"styexe.exe"));
    info.lpFile = editor.GetString();
    info.lpParameters = quoted.GetString();
    info.lpDirectory = g_Host_Exe_Folder.GetString();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteEx(&info) && info.hProcess != nullptr) {
        Wait_For_Program(info.hProcess, CString(L"styexe.exe"));
        CloseHandle(info.hProcess);
    }
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    // The default entry at the head is not a style, hence the minus one. With 5 styles the combo
    // box holds 6 entries, and a sixth style makes 6 > 5 and triggers the refill.
    if (context.Styles.GetSize() > combo_items.GetSize() - 1) {
        combo_items.RemoveAll();
        style_index = -1;
        combo_items.Add(CString(L" --默认设置--"));
        for (int i = 0; i < context.Styles.GetSize(); ++i) {
            combo_items.Add(CString(L" ") + context.Styles[i]);
            if (context.Styles[i].CompareNoCase(name) == 0)
                style_index = i;
        }
        if (style_index < 0)
            style_index = 0;
    }
}
