#include "ui/frame_sheet_checks.h"

#include "ranges/frame_sheets.h"
#include "ranges/sheet_names.h"
#include "shell/string_utils.h"

std::vector<bool> Duplicate_Rows(const std::vector<CString>& texts) {
    std::vector<bool> marked(texts.size(), false);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i].CompareNoCase(texts[j]) == 0)
                marked[i] = marked[j] = true;
        }
    }
    return marked;
}

std::vector<CString> Split_Title_Lines(const CString& title) {
    std::vector<CString> lines;
    CString rest = title;
    Trim_Spaces(rest);
    if (rest.IsEmpty())
        return lines;
    const CString joiner(kLine_Joiner);
    for (int at = rest.Find(joiner); at >= 0; at = rest.Find(joiner)) {
        lines.push_back(rest.Left(at));
        rest = rest.Mid(at + joiner.GetLength());
        Trim_Spaces(rest);
    }
    lines.push_back(rest);
    return lines;
}

bool Title_Lines_Overlap(const std::vector<CString>& a, const std::vector<CString>& b) {
    for (const CString& line : a) {
        for (const CString& other : b) {
            if (line == other)
                return true;
        }
    }
    return false;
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
    for (std::size_t i = 0; i < remarks.size(); ++i) {
        for (std::size_t j = i + 1; j < remarks.size(); ++j) {
            if (!taking_part[i] || !taking_part[j] || lines[i].empty() || lines[j].empty())
                continue;
            if (Title_Lines_Overlap(lines[i], lines[j]))
                remarks[i] = remarks[j] = Title_Remark::Repeated;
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
