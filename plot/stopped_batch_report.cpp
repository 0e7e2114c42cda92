#include "plot/stopped_batch_report.h"

#include "host/base/cstring.h"
#include "shell/messages.h"

void Report_Stopped_Batch(int done, int total, Stopped_Output output) {
    CString text;
    switch (output) {
    case Stopped_Output::Files:
        text.Format(L"\n打印已中断：共 %d 张图纸，已写出 %d 张。", total, done);
        break;
    case Stopped_Output::Paper:
        text.Format(L"\n打印已中断：共 %d 张图纸，已打印 %d 张。", total, done);
        break;
    case Stopped_Output::Merged_Pages:
        text.Format(L"\n打印已中断：共 %d 张图纸，已写出 0 张（未合并，没有写出合并后的PDF文件）。", total);
        break;
    }
    Print_Failure_Line(text);
}
