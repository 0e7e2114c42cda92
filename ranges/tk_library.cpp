/*
 * Holds the title-block records and the settings around them, and handles their defaults, copying,
 * lookup and release. The library owns its records through raw pointers, so a copy duplicates each
 * record and clearing deletes them. Pointers and references obtained from a library are therefore
 * invalid once it is cleared or copied into. One global library serves the program, and a small
 * static object registers its first-run reset with the settings code.
 */
#include "ranges/tk_library.h"

#include "shell/bplot_config.h"

TK_Library g_TK_Library;

namespace {

// The settings' first run resets the library through this while the plug-in is loaded.
class First_Run_Reset_Installer {
public:
    // The lambda captures nothing and works on the global library, which is defined earlier in
    // this file and so is built before this object and destroyed after it.
    First_Run_Reset_Installer() {
        Set_First_Run_Library_Reset([] { g_TK_Library.Apply_First_Run_Defaults(); });
    }
    // Withdraws the callback so that the settings code does not keep a pointer into the plug-in
    // after it is unloaded.
    ~First_Run_Reset_Installer() { Set_First_Run_Library_Reset(nullptr); }
};

First_Run_Reset_Installer g_First_Run_Reset_Installer;

// The default custom names of the lengthened papers, in the order of the lengthened sizes: A3 by
// halves, A2 by eighths, A1 by eighths up to one and a half, A0 by eighths up to double. The
// slash is U+2215, which file names accept.
const wchar_t* const kDefault_Paper_Names[kCustom_Paper_Name_Count] = {
    L"A3+1∕2", L"A3+1",    L"A3+3∕2", L"A3+2",    L"A3+5∕2", L"A3+3",    L"A3+7∕2", L"A2+1∕8",
    L"A2+1∕4", L"A2+3∕8",  L"A2+1∕2", L"A2+5∕8",  L"A2+3∕4", L"A2+7∕8",  L"A2+1",   L"A2+9∕8",
    L"A2+5∕4", L"A2+11∕8", L"A2+3∕2", L"A2+13∕8", L"A2+7∕4", L"A2+15∕8", L"A2+2",   L"A2+17∕8",
    L"A2+9∕4", L"A2+19∕8", L"A2+5∕2", L"A1+1∕8",  L"A1+1∕4", L"A1+3∕8",  L"A1+1∕2", L"A1+5∕8",
    L"A1+3∕4", L"A1+7∕8",  L"A1+1",   L"A1+9∕8",  L"A1+5∕4", L"A1+11∕8", L"A1+3∕2", L"A0+1∕8",
    L"A0+1∕4", L"A0+3∕8",  L"A0+1∕2", L"A0+5∕8",  L"A0+3∕4", L"A0+7∕8",  L"A0+1"};

// Widths and kinds are paired by index: 900 with kind 0, 2300 with 1, 9850 with 3. The values are
// appended, so both arrays must be empty on entry or columns would pile up.
void Default_Catalogue_Columns(AcArray<double>& widths, AcArray<int>& kinds) {
    widths.setGrowLength(8);
    kinds.setGrowLength(8);
    for (const double width : {900.0, 2300.0, 9850.0})
        widths.append(width);
    for (const int kind : {0, 1, 3})
        kinds.append(kind);
}

} // namespace

// Both sides must exceed the limit, so a range with width but no height counts as unset, as does
// the zero box. The z values are ignored.
bool Extents_Is_Set(const AcDbExtents& extents) {
    return extents.maxPoint().x - extents.minPoint().x > 1e-5 &&
           extents.maxPoint().y - extents.minPoint().y > 1e-5;
}

AcDbExtents Zero_Extents() {
    return AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0));
}

TK_Customization::TK_Customization()
    : Outline(Zero_Extents()), Field_Ranges{Zero_Extents(), Zero_Extents(), Zero_Extents(),
                                            Zero_Extents(), Zero_Extents(), Zero_Extents()},
      Plot_Range(Zero_Extents()), Stamp_Registration(Zero_Extents()), Stamp_Issue(Zero_Extents()),
      Stamp_Project(Zero_Extents()), Stamp_As_Built(Zero_Extents()) {}

// Copies by hand, member by member, including the three values of Paper. A field added to the
// record must be added here too, or it will silently keep its old value in every library copy.
void TK_Customization::Copy_From(const TK_Customization& other) {
    Sample_Centre = other.Sample_Centre;
    Reserved_Text = other.Reserved_Text;
    Block_Name = other.Block_Name;
    Sample_Rotation = other.Sample_Rotation;
    Sample_Scale = other.Sample_Scale;
    Naming_Rule = other.Naming_Rule;
    Paper.Long_Side = other.Paper.Long_Side;
    Paper.Short_Side = other.Paper.Short_Side;
    Paper.Standard = other.Paper.Standard;
    Outline = other.Outline;
    for (int i = 0; i < 6; ++i)
        Field_Ranges[i] = other.Field_Ranges[i];
    Plot_Range = other.Plot_Range;
    Stamp_Registration = other.Stamp_Registration;
    Stamp_Issue = other.Stamp_Issue;
    Stamp_Project = other.Stamp_Project;
    Stamp_As_Built = other.Stamp_As_Built;
    Frame_Sequence_Digits = other.Frame_Sequence_Digits;
    Sort_Priority = other.Sort_Priority;
    Dynamic = other.Dynamic;
}

const AcDbExtents& TK_Customization::Range_Of_Kind(int kind) const {
    // Kinds 1 to 6 map to indexes 0 to 5. Kinds 7 to 10 lie between the fields and the stamps and
    // reach the default branch.
    if (kind >= kTk_Field_A && kind <= kTk_Field_F)
        return Field_Ranges[kind - kTk_Field_A];
    switch (kind) {
    case kTk_Stamp_Registration:
        return Stamp_Registration;
    case kTk_Stamp_Issue:
        return Stamp_Issue;
    case kTk_Stamp_Project:
        return Stamp_Project;
    case kTk_Stamp_As_Built:
        return Stamp_As_Built;
    default:
        return Plot_Range;
    }
}

// Reuses the const lookup so the mapping exists once. Casting const away is valid because this
// overload runs on a non-const record. Writing through the result for an unlisted kind changes the
// plot range.
AcDbExtents& TK_Customization::Range_Of_Kind(int kind) {
    return const_cast<AcDbExtents&>(static_cast<const TK_Customization*>(this)->Range_Of_Kind(kind));
}

TK_Library::TK_Library() {
    Default_Catalogue_Columns(Catalogue_Column_Widths, Catalogue_Column_Kinds);
    Reset_Paper_Names(Custom_Paper_Names);
}

TK_Library::~TK_Library() {
    Clear();
}

void TK_Library::Copy_From(const TK_Library& other) {
    // Without this check, copying a library onto itself would delete the records in Clear before
    // they could be read.
    if (&other == this)
        return;
    Clear();
    for (INT_PTR i = 0; i < other.Records.GetSize(); ++i) {
        auto* record = new TK_Customization();
        record->Copy_From(*other.Records.GetAt(i));
        Records.Add(record);
    }
    Catalogue = other.Catalogue;
    Catalogue_Borders = other.Catalogue_Borders;
    Catalogue_Row_Height = other.Catalogue_Row_Height;
    // Clear left the columns empty, and these assignments fill them from the other library. The
    // constructor's default columns do not come back by themselves.
    Catalogue_Column_Widths = other.Catalogue_Column_Widths;
    Catalogue_Column_Kinds = other.Catalogue_Column_Kinds;
    Sequence_On = other.Sequence_On;
    Sequence_Prefix = other.Sequence_Prefix;
    Sequence_Start = other.Sequence_Start;
    Sequence_Suffix = other.Sequence_Suffix;
    Sequence_Digits = other.Sequence_Digits;
    for (int i = 0; i < 6; ++i)
        Centre_Fields[i] = other.Centre_Fields[i];
    Default_Naming_Rule = other.Default_Naming_Rule;
    Title_Separator = other.Title_Separator;
    Lengthened_Naming = other.Lengthened_Naming;
    Reserved_Integer = other.Reserved_Integer;
    Custom_Paper_Names.Copy(other.Custom_Paper_Names);
}

void TK_Library::Clear() {
    while (!Records.IsEmpty()) {
        TK_Customization* record = Records.GetAt(0);
        // The pointer leaves the list before its record is deleted, so the list never holds a
        // dangling entry.
        Records.RemoveAt(0);
        delete record;
    }
    Catalogue_Column_Widths.removeAll();
    Catalogue_Column_Kinds.removeAll();
    Reset_Paper_Names(Custom_Paper_Names);
}

void TK_Library::Reset_Paper_Names(CStringArray& names) {
    names.RemoveAll();
    for (const wchar_t* name : kDefault_Paper_Names)
        names.Add(CString(name));
}

// The library keeps ownership of the returned record. When two records share a block name, the one
// listed first wins.
TK_Customization* TK_Library::Find_Record(const CString& block_name) const {
    for (INT_PTR i = 0; i < Records.GetSize(); ++i) {
        TK_Customization* record = Records.GetAt(i);
        if (record != nullptr && record->Block_Name.CompareNoCase(block_name) == 0)
            return record;
    }
    return nullptr;
}

// Takes copies of the values, so it must be built before the library is read from file and
// restored afterwards. The library's other settings keep what the read gave them.
TK_Sequence_Settings::TK_Sequence_Settings(const TK_Library& library)
    : On(library.Sequence_On), Prefix(library.Sequence_Prefix), Start(library.Sequence_Start),
      Suffix(library.Sequence_Suffix), Digits(library.Sequence_Digits) {}

void TK_Sequence_Settings::Restore(TK_Library& library) const {
    library.Sequence_On = On;
    library.Sequence_Prefix = Prefix;
    library.Sequence_Start = Start;
    library.Sequence_Suffix = Suffix;
    library.Sequence_Digits = Digits;
}
