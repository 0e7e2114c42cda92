/*
 * Prints one command-line message for a stopped batch, setting the sheets delivered against the
 * sheets set out.
 */
#include "plot/stopped_batch_report.h"

#include "host/base/cstring.h"
#include "host/ed/command_line.h"
#include "plot/batch_outcome.h"

void Report_Stopped_Batch(const Batch_Outcome& outcome, Stopped_Output output) {
    const int total = outcome.Sheets_Set_Out();
    CString text;
    switch (output) {
    case Stopped_Output::Files:
        text.Format(L"\n打印已中断：共 %d 张图纸，已写出 %d 张。", total, outcome.Sheets_Delivered());
        break;
    case Stopped_Output::Paper:
        text.Format(L"\n打印已中断：共 %d 张图纸，已打印 %d 张。", total, outcome.Sheets_Delivered());
        break;
    // Takes only the total: the delivered count is a fixed 0 because no merged PDF was written.
    case Stopped_Output::Merged_Pages:
        text.Format(L"\n打印已中断：共 %d 张图纸，已写出 0 张（未合并，没有写出合并后的PDF文件）。", total);
        break;
    }
    acutPrintf(L"%s", text.GetString());
}
