/*
 * Carries font names from the drawing's styles through to copied files and a report. The names are
 * first made distinct, then split by the font index into paths and missing names; the paths are
 * copied into the target folder and the counts and leftover names become the message. Each step
 * takes the previous one's result as arguments, so the caller keeps the order.
 */
#include "tools/font_export.h"

#include "host/os/path.h"
#include "shell/file_helper.h"
#include "shell/string_utils.h"
#include "tools/font_index.h"

CString g_Font_Export_Folder;

namespace {

// The names, each on a line of its own indented by four blanks.
CString Indented_Lines(const CStringArray& names) {
    CString text;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (i > 0)
            text += L"\n";
        text += L"    " + names[i];
    }
    return text;
}

} // namespace

void Distinct_Font_Names(const CStringArray& font_files, const CStringArray& big_font_files,
                         CStringArray& names) {
    names.RemoveAll();
    for (const CStringArray* list : {&font_files, &big_font_files}) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            const CString& name = list->GetAt(i);
            // The search runs over the names already gathered, so a big font that repeats a font
            // file is dropped too.
            if (!name.IsEmpty() && Find_In_String_Array(names, name) < 0)
                names.Add(name);
        }
    }
}

void Find_Font_Files(const Font_Index& index, const CStringArray& names, Font_Export_Files& files) {
    files.Found_Paths.RemoveAll();
    files.Missing_Names.RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (const TTF_SHX* font = index.Find(names[i]))
            files.Found_Paths.Add(font->Path);
        else
            files.Missing_Names.Add(names[i]);
    }
    // Fonts of one collection share its path, so without this the same file would be copied and
    // counted repeatedly.
    Remove_Duplicate_Strings(files.Found_Paths);
}

CString Font_Export_Target(const CString& chosen_folder) {
    return host::os::PathJoin(chosen_folder, CString(L"Fonts"));
}

int Copy_Font_Files(const CStringArray& paths, const CString& folder, CStringArray& failed) {
    int copied = 0;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CString name = host::os::FileNameOf(paths[i]);
        if (g_File_Helper.Copy_File_Bytes(paths[i], host::os::PathJoin(folder, name)))
            ++copied;
        else
            failed.Add(name);
    }
    return copied;
}

CString Font_Export_Report(int found, const CStringArray& missing, int copied, const CStringArray& failed) {
    CString text;
    if (missing.IsEmpty() && failed.IsEmpty()) {
        text.Format(L"共计导出 %d 个字体文件 !", copied);
        return text;
    }
    // With 5 found, 2 missing and 4 copied, the text gives 7 used, 2 missing and 4 exported.
    text.Format(L"当前图形共用到字体文件 %d 个：\n\n    其中缺失字体文件 %d 个，导出字体文件 %d 个 !\n\n",
                found + static_cast<int>(missing.GetSize()), static_cast<int>(missing.GetSize()), copied);
    if (!missing.IsEmpty())
        text += L"缺失的字体文件如下：\n\n" + Indented_Lines(missing);
    if (!failed.IsEmpty()) {
        if (!missing.IsEmpty())
            text += L"\n\n";
        text += L"无法复制的字体文件如下：\n\n" + Indented_Lines(failed);
    }
    return text;
}
