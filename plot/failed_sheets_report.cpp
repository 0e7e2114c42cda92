/*
 * Builds one message from the failed sheet numbers and any causes, and shows it in a single box
 * under the caller's caption.
 */
#include "plot/failed_sheets_report.h"

#include "host/base/win_types.h"
#include "host/gui/message_box.h"
#include "shell/messages.h"

void Report_Failed_Sheets(const std::vector<int>& numbers, const CString& caption,
                          const CStringArray& causes) {
    if (numbers.empty())
        return;
    CString list;
    for (const int number : numbers) {
        CString item;
        // The separator depends on what is already in the list, so 1 and 3 give "1, 3"; order and
        // duplicates stay as passed in.
        item.Format(list.IsEmpty() ? L"%d" : L", %d", number);
        list += item;
    }
    CString text;
    if (causes.IsEmpty()) {
        text.Format(L"以下图纸打印失败：第 %s 张\n\n请检查打印机与纸张设置 !", list.GetString());
    } else {
        text.Format(L"以下图纸打印失败：第 %s 张\n\n原因：", list.GetString());
        // Causes run on after the colon, with "；" only between them.
        for (INT_PTR i = 0; i < causes.GetSize(); ++i)
            text += (i > 0 ? CString(L"；") : CString()) + causes[i];
        text += L" !";
    }
    Show_Message(text, caption, MB_OK | MB_ICONINFORMATION);
}
