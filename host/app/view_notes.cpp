/*
 * Turns the result of one drawing into lines for the command line: the stop, then the paint bound,
 * then what was left out; none when nothing applies.
 */
#include "host/app/view_notes.h"

namespace host::app {

std::vector<CString> ViewDrawingNotes(const host::plot::DrawNotes& notes, const PaintCount& paint) {
    std::vector<CString> told;
    if (notes.stopped)
        told.push_back(CString("已按 Esc 键中断视图的绘制，视图只显示已画出的部分。"));
    if (paint.bounded)
        told.push_back(CString("视图：一次绘制的图形已达视图的上限，其余内容未画出（放大视图可见）"));
    for (const std::string& note : notes.leftOut)
        told.push_back(CString("视图：") + CString::FromUtf8(note));
    return told;
}

} // namespace host::app
