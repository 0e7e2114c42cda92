#include "plot/failed_sheets_report.h"

#include "host/base/win_types.h"
#include "host/gui/message_box.h"
#include "shell/messages.h"

void Report_Failed_Sheets(const std::vector<int>& numbers, const CString& caption) {
    if (numbers.empty())
        return;
    CString list;
    for (const int number : numbers) {
        CString item;
        item.Format(list.IsEmpty() ? L"%d" : L", %d", number);
        list += item;
    }
    CString text;
    text.Format(L"以下图纸打印失败：第 %s 张\n\n请检查打印机与纸张设置 !", list.GetString());
    Show_Failure_Message(text, caption, MB_OK | MB_ICONINFORMATION);
}
