/*
 * Finds sheets whose titles are blank or share a line with another sheet. Title_Remarks first cuts
 * the titles of the sheets with a title range into lines, then looks each line up in a map of the
 * first sheet that held it. Title_Remark_Text turns the result into the words shown to the user.
 */
#include "ui/frame_sheet_checks.h"

#include "ranges/frame_sheets.h"
#include "ranges/sheet_names.h"
#include "shell/string_utils.h"

#include <string_view>
#include <unordered_map>

std::vector<CString> Split_Title_Lines(const CString& title) {
    std::vector<CString> lines;
    CString rest = title;
    Trim_Spaces(rest);
    if (rest.IsEmpty())
        return lines;
    const CString joiner(kLine_Joiner);
    // "A[++}B" gives "A" and "B"; "A[++}" gives "A" and an empty last line, because the remainder
    // is pushed even when nothing is left.
    for (int at = rest.Find(joiner); at >= 0; at = rest.Find(joiner)) {
        lines.push_back(rest.Left(at));
        rest = rest.Mid(at + joiner.GetLength());
        Trim_Spaces(rest);
    }
    lines.push_back(rest);
    return lines;
}

std::vector<Title_Remark> Title_Remarks(const Sheet_Array& sheets) {
    const INT_PTR count = sheets.GetSize();
    std::vector<Title_Remark> remarks(static_cast<std::size_t>(count), Title_Remark::None);
    std::vector<bool> taking_part(remarks.size(), false);
    std::vector<std::vector<CString>> lines(remarks.size());
    for (INT_PTR i = 0; i < count; ++i) {
        const Plot_Drawing2* sheet = sheets.GetAt(i);
        const auto k = static_cast<std::size_t>(i);
        taking_part[k] = sheet->Has_Title_Range();
        if (!taking_part[k])
            continue;
        lines[k] = Split_Title_Lines(sheet->Texts[2]);
        if (lines[k].empty())
            remarks[k] = Title_Remark::Blank;
    }
    // Sheets sharing a line (compared exactly) with another sheet: every sheet that holds a line
    // some earlier sheet held is repeated, and so is that earlier sheet.
    std::unordered_map<std::u16string_view, std::size_t> first_sheet;
    for (std::size_t i = 0; i < remarks.size(); ++i) {
        for (const CString& line : lines[i]) {
            // The map's keys are views into the strings of `lines`, which must stay unchanged
            // while it is used. A line twice in one sheet finds its own index and is no repeat.
            const auto [found, added] = first_sheet.emplace(line.View(), i);
            if (!added && found->second != i)
                remarks[found->second] = remarks[i] = Title_Remark::Repeated;
        }
    }
    return remarks;
}

CString Title_Remark_Text(Title_Remark remark) {
    switch (remark) {
    case Title_Remark::Blank:
        return CString(L"图名空白");
    case Title_Remark::Repeated:
        return CString(L"图名重复");
    case Title_Remark::None:
        break;
    }
    return CString();
}
