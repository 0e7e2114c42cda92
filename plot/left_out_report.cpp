/*
 * Collects the titles of sheets plotted with content left out and, when asked, tells the user
 * about them in a single message box. Titles and causes go into two separate lists, both without
 * duplicates, so the message does not tie a cause to a particular sheet.
 */
#include "plot/left_out_report.h"

#include "host/base/win_types.h"
#include "host/gui/message_box.h"
#include "plot/plot_command.h"
#include "shell/messages.h"
#include "shell/string_utils.h"

#include <algorithm>

void Left_Out_Sheets::Note_Last_Plot(const CString& title) {
    Note(title, Last_Plot_Left_Out());
}

void Left_Out_Sheets::Note(const CString& title, const std::vector<CString>& lines) {
    if (lines.empty())
        return;
    if (std::find(Titles.begin(), Titles.end(), title) == Titles.end())
        Titles.push_back(title);
    for (const CString& line : lines)
        if (Find_In_String_Array(Causes, line) < 0)
            Causes.Add(line);
}

void Report_Left_Out_Sheets(const Left_Out_Sheets& sheets, const CString& caption) {
    if (sheets.Titles.empty())
        return;
    CString text(L"以下图纸已打印，但有部分内容未能画出：\n");
    for (const CString& title : sheets.Titles)
        text += CString(L"\n") + title;
    text += L"\n\n原因：";
    // The separator goes before every cause but the first: causes A and B read "A；B".
    for (INT_PTR i = 0; i < sheets.Causes.GetSize(); ++i)
        text += (i > 0 ? CString(L"；") : CString()) + sheets.Causes[i];
    Show_Message(text, caption, MB_OK | MB_ICONINFORMATION);
}
