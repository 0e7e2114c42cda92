/*
 * Turns a prepared sheet into one run of the "-plot" command, either to an output file or to the
 * layout's device. Both functions set the signature and running flags, fill in the answer choices,
 * run the command and put the flags back before judging the result. For PDF files a page turn may
 * follow once the file is found.
 */
#include "plot/plot_one_sheet.h"

#include "host/gui/message_box.h"
#include "plot/pdf_rotation.h"
#include "plot/plot_command.h"
#include "shell/bplot_config.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/output_format.h"
#include "shell/watch_flags.h"

bool Plot_One_Sheet(bool paper_space, const CString& path, int signatures, bool portrait,
                    [[maybe_unused]] const CString& media, const CString& offset) {
    if (path.GetLength() >= 256) {
        CString text;
        text.Format(L"输出文件的文件名长度（路径+文件名）超过了限值，出错 !\n\n%s", path.GetString());
        Show_Message(text, CString(L"Zenkor打印"), MB_OK | MB_ICONINFORMATION);
    }
    g_Show_Signatures = signatures;
    g_Plot_Running = 1;
    const int format = Options_In_Force().Output_Format;
    Plot_Answer_Choices choices;
    choices.Paper_Space = paper_space;
    choices.Units = CString(L"M");
    choices.Offset = offset;
    choices.To_File = true;
    choices.File = path;
    // PLT and EPS plots are asked whether to write a file; for the other formats the file name
    // alone is answered.
    choices.Asks_To_File = Format_Of(format) == Plot_Format::Plt || Format_Of(format) == Plot_Format::Eps;
    const bool ran = Run_Plot_Command(Plot_Answers(choices));
    // Reset ahead of the returns below, so a failed plot does not leave the flags set.
    g_Show_Signatures = 1;
    g_Plot_Running = 0;
    // Whatever the space and the host release: the sheet is plotted only when its file is there.
    if (!ran || g_File_Helper.Path_Kind(path) != 1)
        return false;
    const int mode = g_BPlot_Config.Pdf_Page_Orientation;
    // Mode 1 turns portrait sheets and mode 2 landscape ones; with other modes the page stays as
    // plotted. The result of the turn is not used: the sheet counts as plotted even when its page
    // could not be turned.
    if (Format_Of(format) == Plot_Format::Pdf && (mode == 1 || mode == 2) &&
        ((portrait && mode == 1) || (!portrait && mode == 2)))
        Rotate_Pdf_Pages(path, g_BPlot_Config.Pdf_Rotate_270 != 0 ? 270 : 90);
    return true;
}

bool Plot_To_Device(bool paper_space, const CString& path, int signatures, bool portrait) {
    g_Show_Signatures = signatures;
    g_Plot_Running = 1;
    const bool to_file = Options_In_Force().Paper_To_Plt_Files != 0;
    Plot_Answer_Choices choices;
    choices.Paper_Space = paper_space;
    // Units and Offset stay empty here, so the layout's units hold and the plot is centred.
    choices.Orientation = CString(portrait ? L"P" : L"L");
    choices.To_File = to_file;
    choices.File = path;
    const bool ran = Run_Plot_Command(Plot_Answers(choices));
    g_Show_Signatures = 1;
    g_Plot_Running = 0;
    // A plot to the printer leaves no file to look for, so the command's result decides alone.
    return ran && (!to_file || g_File_Helper.Path_Kind(path) == 1);
}
