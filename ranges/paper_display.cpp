/*
 * Turns internal paper names into the names a user sees. A lengthened name is split at "_Plus_"
 * into a base and a tag, and the tag's row in Forms supplies the text for most modes, while mode 7
 * takes a custom name by its position among the internal names. Display_Name chains the steps:
 * internal name, library mode, then the size if wanted. A name that a mode has no form for keeps
 * its internal spelling without "ZK_".
 */
#include "ranges/paper_display.h"

#include "ranges/paper.h"
#include "ranges/tk_library.h"

namespace {

struct Tag_Forms {
    const wchar_t* Tag;
    const wchar_t* Mode_1;
    const wchar_t* Mode_2;
    const wchar_t* Mode_3;
    const wchar_t* Mode_3_A3;
    const wchar_t* Mode_4;
    const wchar_t* Mode_6;
};

// The shown lengthening of each tag by mode; an empty form means the mode has none.
constexpr Tag_Forms Forms[] = {
    {L"1+1-8", L"+0.125", L"1.125", L"+0.5", L"+0.25", L"+1∕8", L"+1"},
    {L"1+1-4", L"+0.25", L"1.25", L"+1", L"+0.5", L"+", L"+2"},
    {L"1+3-8", L"+0.375", L"1.375", L"+1.5", L"+0.75", L"+3∕8", L"+3"},
    {L"1+1-2", L"+0.5", L"1.5", L"+2", L"+1", L"++", L"+4"},
    {L"1+5-8", L"+0.625", L"1.625", L"+2.5", L"+1.25", L"+5∕8", L"+5"},
    {L"1+3-4", L"+0.75", L"1.75", L"+3", L"+1.5", L"+++", L"+6"},
    {L"1+7-8", L"+0.875", L"1.875", L"+3.5", L"+1.75", L"+7∕8", L"+7"},
    {L"1+1", L"+1", L"2", L"+4", L"+2", L"++++", L"+8"},
    {L"1+9-8", L"+1.125", L"2.125", L"+4.5", L"+2.25", L"", L"+9"},
    {L"1+5-4", L"+1.25", L"2.25", L"+5", L"+2.5", L"+++++", L"+10"},
    {L"1+11-8", L"+1.375", L"2.375", L"+5.5", L"+2.75", L"", L"+11"},
    {L"1+3-2", L"+1.5", L"2.5", L"+6", L"+3", L"++++++", L"+12"},
    {L"1+13-8", L"+1.625", L"2.625", L"+6.5", L"+3.25", L"", L"+13"},
    {L"1+7-4", L"+1.75", L"2.75", L"+7", L"+3.5", L"+++++++", L"+14"},
    {L"1+15-8", L"+1.875", L"2.875", L"+7.5", L"+3.75", L"", L"+15"},
    {L"1+2", L"+2", L"3", L"+8", L"+4", L"++++++++", L"+16"},
    {L"1+17-8", L"+2.125", L"3.125", L"+8.5", L"+4.25", L"", L"+17"},
    {L"1+9-4", L"+2.25", L"3.25", L"+9", L"+4.5", L"+++++++++", L"+18"},
    {L"1+19-8", L"+2.375", L"3.375", L"+9.5", L"+4.75", L"", L"+19"},
    {L"1+5-2", L"+2.5", L"3.5", L"+10", L"+5", L"++++++++++", L"+20"},
    {L"1+3", L"+3", L"4", L"+12", L"+6", L"++++++++++++", L"+24"},
    {L"1+7-2", L"+3.5", L"4.5", L"+14", L"+7", L"++++++++++++++", L"+28"},
};

const Tag_Forms* Forms_Of(const CString& tag) {
    for (const Tag_Forms& forms : Forms) {
        if (tag == CString(forms.Tag))
            return &forms;
    }
    return nullptr;
}

} // namespace

void Paper_Name_Localise(CString& name, int mode, const CStringArray& custom_names) {
    name.Replace(L"ZK_", L"");
    if (mode == 7) {
        for (int k = 0; k < Lengthened_Name_Count; ++k) {
            CString internal = Lengthened_Internal_Name(k);
            internal.Replace(L"ZK_", L"");
            if (name.CompareNoCase(internal) == 0) {
                // A custom list that is too short leaves the name without its prefix instead of
                // reading past the end.
                if (k < custom_names.GetSize())
                    name = custom_names[k];
                return;
            }
        }
        return;
    }
    const int plus = name.Find(L"_Plus_");
    // Comes before the tag is looked at, so A3_Plus_1+1-2 and A1_Plus_1003 both lose their
    // lengthening and become "A3+" and "A1+".
    if (mode == 5 && plus >= 1) {
        name = name.Left(plus) + CString(L"+");
        return;
    }
    // Names without a tag end here: plain A3 passes unchanged, A1_Plus_1003 becomes "A1加长_1003".
    if (name.Find(L"_Plus_1+") < 1) {
        name.Replace(L"_Plus", L"加长");
        return;
    }
    const CString base = name.Left(plus);
    // Skips the six characters of "_Plus_": A3_Plus_1+1-2 gives the base A3 and the tag 1+1-2.
    const CString tag = name.Mid(plus + 6);
    const Tag_Forms* forms = Forms_Of(tag);
    if (mode == 1 || mode == 3 || mode == 4 || mode == 6) {
        if (forms == nullptr)
            return;
        const bool a3 = name.Find(L"A3") >= 0;
        // A3 has a column of its own that serves modes 3 and 6 alike. With the tag 1+1-2, A3 shows
        // as "A3+1" in both, but A2 as "A2+2" in mode 3 and "A2+4" in mode 6.
        const wchar_t* form = mode == 1   ? forms->Mode_1
                              : mode == 4 ? forms->Mode_4
                              : a3        ? forms->Mode_3_A3
                              : mode == 3 ? forms->Mode_3
                                          : forms->Mode_6;
        if (CString(form).IsEmpty())
            return;
        name = base + CString(form);
        return;
    }
    // The factor goes in front here: A3 with the tag 1+1-2 becomes "1.5A3".
    if (mode == 2) {
        if (forms != nullptr)
            name = CString(forms->Mode_2) + base;
        return;
    }
    // Mode 0 and any mode not handled above: A3_Plus_1+1-2 turns into "A3+1∕2".
    name.Replace(L"_Plus_1", L"");
    name.Replace(L"-", L"∕");
}

void Localise_By_Library_Mode(CString& name) {
    Paper_Name_Localise(name, g_TK_Library.Lengthened_Naming, g_TK_Library.Custom_Paper_Names);
}

void Default_Custom_Paper_Names(CStringArray& names) {
    names.RemoveAll();
    for (int k = 0; k < Lengthened_Name_Count; ++k) {
        CString name = Lengthened_Internal_Name(k);
        // Mode 0 does not read the custom names, so the list can be passed while it is still being
        // filled.
        Paper_Name_Localise(name, 0, names);
        names.Add(name);
    }
}

CString MyPaper::Display_Name(bool with_size, bool short_side_first) const {
    CString name = Standard_Name();
    Localise_By_Library_Mode(name);
    if (!with_size)
        return name;
    CString size;
    size.Format(L"%dx%d", short_side_first ? Short_Side : Long_Side,
                short_side_first ? Long_Side : Short_Side);
    // A name with neither letter, such as 500x300, is already a size, so it is not followed by the
    // same numbers again. A custom name without A or B is replaced by the size too.
    if (name.Find(L'A') < 0 && name.Find(L'B') < 0)
        return size;
    return name + CString(L" (") + size + CString(L")");
}
