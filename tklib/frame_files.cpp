/*
 * Lists the drawings of a folder that hold a frame block, and converts the scale step of the frame
 * insertion between its number and its combo text. List_Frame_Files checks the name first and
 * reads the drawing only when the name passes, because reading builds a whole side database.
 * Scale_Step_Items and Parse_Scale_Step are the two directions of one mapping and share
 * Fixed_Step_Of, so a percent with a fixed item is not shown or stored as a custom one.
 */
#include "tklib/frame_files.h"

#include "host/db/database.h"
#include "host/os/path.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/string_utils.h"
#include "tklib/frame_analysis.h"
#include "tklib/frame_scale.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const wchar_t* kFixed_Step_Items[8] = {L"  不缩放", L" 任意缩放", L"   1 %", L"   5 %",
                                                 L"  10 %",   L"  15 %",    L"  20 %", L"  25 %"};
// Entry k belongs to item k + 2 of kFixed_Step_Items, since items 0 and 1 carry no percent; both
// tables have to change together.
constexpr int kStep_Percents[] = {1, 5, 10, 15, 20, 25};

// The fixed step of a percent (2..7), or 0 when the percent has none.
int Fixed_Step_Of(int percent) {
    for (int k = 0; k < 6; ++k)
        if (kStep_Percents[k] == percent)
            return k + 2;
    return 0;
}

// An optional "-" and at least one digit, read with saturation at 100000.
bool Read_Percent(const CString& text, int& value) {
    int at = text.GetLength() > 0 && text[0] == L'-' ? 1 : 0;
    // A lone "-" ends here, because no digit follows it.
    if (at >= text.GetLength())
        return false;
    long long number = 0;
    for (int i = at; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return false;
        // Capping after each digit keeps the sum at 1000009 or less, so a text of any length
        // cannot overflow.
        number = std::min<long long>(number * 10 + (c - L'0'), 100000);
    }
    value = static_cast<int>(at == 1 ? -number : number);
    return true;
}

} // namespace

CString Single_TK::Shown_Name() const {
    return File_Name.Left(std::max(0, File_Name.GetLength() - 4));
}

// The array holds plain pointers, so the records are deleted before RemoveAll drops the last
// references to them.
void Clear_Frame_Files(Frame_File_List& frames) {
    for (INT_PTR i = 0; i < frames.GetSize(); ++i)
        delete frames.GetAt(i);
    frames.RemoveAll();
}

void List_Frame_Files(const CString& folder, Frame_File_List& frames) {
    Clear_Frame_Files(frames);
    CStringArray paths;
    g_File_Helper.List_Folder_Files(folder, paths, false);
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        CString name;
        if (!Is_Dwg_File_Name(paths[i], name))
            continue;
        // Cleared first so that an error code left by an earlier call is not taken for one of this
        // file.
        SetLastError(ERROR_SUCCESS);
        if (!Has_Frame_Block(paths[i])) {
            Tell_If_Not_A_File(paths[i]);
            continue;
        }
        auto frame = std::make_unique<Single_TK>();
        frame->Path = paths[i];
        frame->File_Name = name;
        frames.Add(frame.release());
    }
}

bool Is_Dwg_File_Name(const CString& path, CString& name) {
    const int separator = path.ReverseFind(host::os::PathSeparator);
    if (separator < 1)
        return false;
    name = path.Mid(separator + 1);
    CString upper = name;
    upper.MakeUpper();
    return !name.IsEmpty() && upper.Find(L".DXF") >= 0;
}

// The side database dies with the temporary pointer on return, so the block id is of no use
// afterwards and is dropped.
bool Has_Frame_Block(const CString& path) {
    AcDbObjectId block;
    return Read_Frame_File(path, block) != nullptr;
}

CString Label_Position_Name(int position) {
    static constexpr const wchar_t* names[] = {L"左 下", L"左 上", L"右 下", L"右 上",
                                               L"上 中", L"下 中", L"左 中", L"右 中"};
    return position >= 1 && position <= 8 ? CString(names[position - 1]) : CString(L"不生成");
}

int Scale_Step_Items(int step, int custom_percent, CStringArray& items) {
    items.RemoveAll();
    for (const wchar_t* item : kFixed_Step_Items)
        items.Add(CString(item));
    int mapped = 1;
    // A custom percent of 10 maps to the fixed item 4 and adds nothing; 12 has no fixed item, so "
    // 12 %" is appended and selected.
    if (custom_percent > 0) {
        mapped = Fixed_Step_Of(custom_percent);
        if (mapped == 0) {
            CString custom;
            custom.Format(L"  %d %%", custom_percent);
            items.Add(custom);
            mapped = kFrame_Step_Custom;
        }
    }
    if (step < 0)
        return 1;
    return step == kFrame_Step_Custom ? mapped : step;
}

bool Parse_Scale_Step(const CString& text, int& step, int& custom_percent) {
    CString bare = text;
    bare.Remove(L'%');
    Remove_Spaces(bare);
    int index = 1;
    int custom = 0;
    int percent = 0;
    if (text.Find(L"不缩放") >= 0) {
        index = 0;
    } else if (bare.IsEmpty() || bare == L"任意缩放") {
        index = 1;
    } else if (Read_Percent(bare, percent)) {
        if (percent > 0) {
            // "150%" is stored as 100. "10%" also sets custom, but its fixed step 4 wins and
            // custom_percent stays as it was.
            custom = std::min(percent, 100);
            const int fixed = Fixed_Step_Of(percent);
            index = fixed != 0 ? fixed : kFrame_Step_Custom;
        }
    } else {
        return false;
    }
    // A fixed step is unchanged when the index matches; a custom one only when the percent matches
    // too, so going from 12 to 13 percent counts as a change although the step stays the same.
    if (index < kFrame_Step_Custom ? index == step : custom == custom_percent && step == kFrame_Step_Custom)
        return false;
    step = index;
    if (index == kFrame_Step_Custom)
        custom_percent = custom;
    return true;
}
