#include "plot/single_plot.h"

#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/os/path.h"
#include "host/os/shell_execute.h"
#include "plot/batch_dialog_services.h"
#include "plot/default_plot_style.h"
#include "plot/dwg_export.h"
#include "plot/output_paths.h"
#include "plot/plot_offset.h"
#include "plot/plot_one_sheet.h"
#include "plot/plot_settings_context.h"
#include "plot/plot_stamp.h"
#include "plot/plotter_config_files.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/paper.h"
#include "ranges/paper_fitting.h"
#include "ranges/plot_range.h"
#include "shell/bplot_config.h"
#include "shell/command_frame.h"
#include "shell/command_queue.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/extents.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/internal_command_names.h"
#include "shell/messages.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/watch_flags.h"

#include <algorithm>
#include <cmath>

CString g_Single_Plot_Path;
CString g_Single_Plot_Media;
int g_Single_Plot_Signatures = 1;
Adesk::UInt8 g_Single_Plot_Portrait = 0;

namespace {

const CString Caption(L"Zenkor打印");

// The drawing's options read into the single plot's block, which is put in force.
Dwg_Plot_Setting& Read_Options() {
    return Put_Drawing_Options_In_Force(g_Dwg_Plot_Setting);
}

bool File_Only_Format(int format) {
    return Format_Of(format) == Plot_Format::Plt || Format_Of(format) == Plot_Format::Eps;
}

void Open_With_Program(const CString& path) {
    ShellExecute(nullptr, L"open", path.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The drawing's "Standard" styles under a temporary name while a window is exported, and back on
// every way out.
class Standard_Styles_Renamed {
public:
    Standard_Styles_Renamed() { Rename_Standard_Styles(m_saved); }
    ~Standard_Styles_Renamed() { Restore_Standard_Styles(m_saved); }
    Standard_Styles_Renamed(const Standard_Styles_Renamed&) = delete;
    Standard_Styles_Renamed& operator=(const Standard_Styles_Renamed&) = delete;

private:
    CString m_saved;
};

// The range set the plot code reads, pointed at a set of one range for the plot and back to the
// previous set on every way out.
class Range_Set_In_Use {
public:
    explicit Range_Set_In_Use(Plot_Range_Set& set) : m_previous(g_Plot_Range_Set) { g_Plot_Range_Set = &set; }
    ~Range_Set_In_Use() { g_Plot_Range_Set = m_previous; }
    Range_Set_In_Use(const Range_Set_In_Use&) = delete;
    Range_Set_In_Use& operator=(const Range_Set_In_Use&) = delete;

private:
    Plot_Range_Set* m_previous;
};

// The window exported to a drawing file of its own: by two corners, or as the picked objects.
void Export_Window(const AcGePoint3d& a, const AcGePoint3d& b, const AcDbObjectIdArray* ids) {
    CString path;
    if (!Single_Plot_File_Name(path))
        return;
    Standard_Styles_Renamed styles;
    const AcGePoint3d min_corner(std::min(a.x, b.x), std::min(a.y, b.y), 0);
    const AcGePoint3d max_corner(std::max(a.x, b.x), std::max(a.y, b.y), 0);
    SetLastError(ERROR_SUCCESS);
    const bool written = ids != nullptr ? Write_Window_Dwg(min_corner, max_corner, *ids, path, true, false)
                                        : Collect_Window_Entities(min_corner, max_corner, path, true, false);
    if (written || (ids == nullptr && Last_Window_Collection_Stopped()))
        return;
    // The save's cause, when the host's write named one.
    const CString cause = File_Error_Cause(path, GetLastError());
    CString text;
    if (cause.IsEmpty())
        text.Format(L"\n无法写入文件 %s。", path.GetString());
    else
        text.Format(L"\n无法写入文件 %s。\n原因：%s。", path.GetString(), cause.GetString());
    Print_Failure_Line(text);
}

// Asks for a point with the keyword S allowed while the single-plot prompt flag is up.
int Ask_First_Point(ads_point point) {
    acedInitGet(0, L"S");
    g_Single_Plot_Prompt = 1;
    const int rc =
        acedGetPoint(nullptr, L"\n选择打印范围第一点：( 按Tab键-->选择打印图形 ) ( 按S键设置 )", point);
    g_Single_Plot_Prompt = 0;
    return rc;
}

// Checks the paper's size; false when the plot must not go on (a paper too large ends the command
// as failed; a paper too small the user declined is a cancel).
bool Paper_Size_Accepted(const MyPaper& paper, int format) {
    if (Format_Of(format) != Plot_Format::Dwf && Paper_Too_Large(paper)) {
        CString text;
        text.Format(L"输出纸张尺寸 %d x %d mm 过大\n\n已超过 5080 mm "
                    L"(即200英寸)\n\n请检查是否打印比例有误\n\n打印退出 !",
                    paper.Long_Side, paper.Short_Side);
        Show_Failure_Message(text, Caption, MB_OK | MB_ICONQUESTION);
        return false;
    }
    if (Paper_Too_Small(paper)) {
        CString text;
        text.Format(L"输出纸张尺寸 %d x %d mm 过小\n\n可能打印比例有误，或者选择的打印范围有误\n\n是否继续 ?",
                    paper.Long_Side, paper.Short_Side);
        return Show_Message(text, Caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    return true;
}

// The page setups the single plot changes, recorded when its handler starts (the settings dialog
// on S reads the style list through the layout) and put back on every way out, unless a failed
// plot waits for its retry, which puts them back itself.
class Page_Setups_Kept {
public:
    Page_Setups_Kept() { g_Saved_Layout_Plot_Config.Record_Current(Page_Setup_Owner::Single_Plot); }
    ~Page_Setups_Kept() {
        if (g_Single_Plot_Path.IsEmpty())
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Single_Plot);
    }
    Page_Setups_Kept(const Page_Setups_Kept&) = delete;
    Page_Setups_Kept& operator=(const Page_Setups_Kept&) = delete;
};

// Tells that the plotted file did not come; it is never opened.
void Report_Missing_File(const CString& path) {
    CString text;
    text.Format(L"打印失败，未能生成文件 < %s > !", path.GetString());
    Show_Failure_Message(text, Caption, MB_OK | MB_ICONINFORMATION);
}

} // namespace

void Single_Plot_By_Window() {
    Command_Frame frame;
    const Page_Setups_Kept page_setups;
    ads_point first = {0, 0, 0};
    ads_point second = {0, 0, 0};
    for (;;) {
        const int rc = Ask_First_Point(first);
        if (rc == RTCAN)
            return;
        if (rc == RTNORM)
            break;
    }
    if (acedGetCorner(first, L"\n选择第二点：", second) != RTNORM)
        return;
    const AcGePoint3d a(first[0], first[1], first[2]);
    const AcGePoint3d b(second[0], second[1], second[2]);
    if (Read_Options().Format() == Plot_Format::Dwg)
        Export_Window(a, b, nullptr);
    else
        Single_Plot(a, b);
}

void Single_Plot_By_Object() {
    Command_Frame frame;
    const Page_Setups_Kept page_setups;
    AcDbObjectIdArray ids;
    g_Single_Plot_Prompt = 1;
    const bool picked = Toolkit_Selection::Select_Entities(
        CString(L"\n选择要打印的图形：( 按Tab键-->点选打印范围 ) ( 按S键设置 )"), ids, false, false);
    g_Single_Plot_Prompt = 0;
    if (!picked)
        return;
    const AcDbExtents window = Ids_Extents(ids);
    const AcGePoint3d a = window.minPoint();
    const AcGePoint3d b = window.maxPoint();
    if (!(a.x <= b.x && a.y <= b.y))
        return;
    if (Read_Options().Format() == Plot_Format::Dwg)
        Export_Window(a, b, &ids);
    else
        Single_Plot(a, b);
}

void Single_Plot(const AcGePoint3d& a, const AcGePoint3d& b) {
    const Dwg_Plot_Setting& options = Options_In_Force();
    Apply_Plot_Stamp_Setting();
    Plot_Range_Set set;
    auto* range = new Plot_Drawing1();
    set.All_Ranges.Add(range);
    set.Kept_Ranges.Add(range);
    range->Min_X = std::min(a.x, b.x);
    range->Min_Y = std::min(a.y, b.y);
    range->Max_X = std::max(a.x, b.x);
    range->Max_Y = std::max(a.y, b.y);
    range->Width = std::abs(b.x - a.x);
    range->Height = std::abs(b.y - a.y);
    range->Portrait = range->Width < range->Height;
    Propose_Plot_Scale(*range, true);
    const double scale = options.Plot_Scale;
    range->Plot_Scale = scale;
    MyPaper paper;
    if (range->Fit_Paper(paper, scale, false)) {
        if (!Paper_Size_Accepted(paper, options.Output_Format))
            return;
        const double long_side = paper.Long_Side;
        const double short_side = paper.Short_Side;
        range->Plot_Scale = range->Portrait ? std::max(range->Width / short_side, range->Height / long_side)
                                            : std::max(range->Width / long_side, range->Height / short_side);
    }
    g_Saved_Layout_Plot_Config.Record_Current(Page_Setup_Owner::Single_Plot);
    const Range_Set_In_Use in_use(set);
    const bool paper_space = Toolkit_Spaces_Entities::Is_Paper_Space_Active();
    const File_Dialogs_Off file_dialogs;
    set.Assign_Papers(scale, true, false);
    const AcGePoint3d min_corner(range->Min_X, range->Min_Y, 0);
    const AcGePoint3d max_corner(range->Max_X, range->Max_Y, 0);
    {
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        g_Single_Plot_Media = context.Set_Media(range->Paper_Name, range->Portrait);
        g_Plot_Style_Index = Resolve_Default_Plot_Style(context);
        context.Set_Style_By_Index(g_Plot_Style_Index);
        if (g_Plot_Style_Index >= 0 && g_Plot_Style_Index < context.Styles.GetSize())
            g_BPlot_Config.Last_Plot_Style = context.Styles[g_Plot_Style_Index];
        context.Set_Window(min_corner, max_corner, range->Plot_Scale);
        context.Reset_Rotation();
        context.Close_Layout();
    }
    CString path;
    if (!Single_Plot_File_Name(path)) {
        Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Single_Plot);
        return;
    }
    CString offset;
    if (g_Host_Year == 2007) {
        if (const MyPaper* found = Find_Paper_By_Name(set.Papers, range->Paper_Name)) {
            const Config_Paper config{found->Long_Side, found->Short_Side, found->Standard_Name()};
            offset = Plot_Offset_Text(&config, range->Width, range->Height);
        }
    }
    if (Plot_One_Sheet(paper_space, path, options.Print_Signatures, range->Portrait, g_Single_Plot_Media,
                       offset)) {
        if (!File_Only_Format(options.Output_Format))
            Open_With_Program(path);
        Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Single_Plot);
        return;
    }
    // The layout keeps its prepared settings and the recorded device stays recorded for the retry.
    g_Single_Plot_Path = path;
    g_Single_Plot_Signatures = options.Print_Signatures;
    g_Single_Plot_Portrait = range->Portrait ? 1 : 0;
    Queue_Internal_Command(CString(Single_Plot_Retry_Command));
}

bool Single_Plot_File_Name(CString& path) {
    const int format = Options_In_Force().Output_Format;
    const CString extension = Format_Extension(Format_Of(format)).Mid(1);
    if (g_BPlot_Config.Choose_Output_File == 0 && !File_Only_Format(format)) {
        const CString folder = g_File_Helper.Temp_Folder();
        g_File_Helper.Delete_Folder_Files(folder);
        path =
            host::os::PathJoin(folder, g_File_Helper.Unique_Name(CString(L"BP")) + CString(L".") + extension);
        return true;
    }
    if (g_Last_File_Folder.IsEmpty())
        g_Last_File_Folder = Drawing_Folder();
    const CString tail =
        (Format_Of(format) == Plot_Format::Dwg ? CString(L"_单页.") : CString(L".")) + extension;
    const CString name = File_Name_With_Tail(Toolkit_Spaces_Entities::Current_Drawing_Name(), tail);
    for (;;) {
        if (!g_File_Helper.Save_File_Dialog(CString(L"文件保存为..."), name, extension, path))
            return false;
        // A file chosen again stays until the plot has written its replacement whole; only a folder
        // in its place cannot be replaced.
        if (g_File_Helper.Path_Kind(path) != 2) {
            g_File_Helper.Clear_File_Attributes(path);
            return true;
        }
        CString text;
        text.Format(L"文件 < %s >\n\n可能处于打开状态，无法覆盖 ！\n\n请选择其他文件名 !", path.GetString());
        Show_Message(text, Caption, MB_OK | MB_ICONQUESTION);
    }
}

void Single_Plot_Retry() {
    // Sent again, or by hand, with no plot waiting: nothing to do.
    if (g_Single_Plot_Path.IsEmpty())
        return;
    Command_Frame frame;
    const File_Dialogs_Off file_dialogs;
    const int format = Options_In_Force().Output_Format;
    const CString path = g_Single_Plot_Path;
    const bool plotted =
        Plot_One_Sheet(Toolkit_Spaces_Entities::Is_Paper_Space_Active(), path, g_Single_Plot_Signatures,
                       g_Single_Plot_Portrait != 0, g_Single_Plot_Media, CString());
    g_Single_Plot_Path.Empty();
    g_Single_Plot_Signatures = 1;
    g_Single_Plot_Portrait = 0;
    // An earlier file of that name may still be there: only the plot's own word counts.
    if (!plotted)
        Report_Missing_File(path);
    else if (!File_Only_Format(format))
        Open_With_Program(path);
    Queue_Command_Again(CString(L"ZK_RudavUriz_1"));
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Single_Plot);
}
