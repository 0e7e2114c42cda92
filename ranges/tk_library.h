#pragma once
// The title-block library: one record per frame block (where its fields A to F, plot window and
// stamp positions lie, relative to the centre of the sample frame) and the library object that
// owns the records together with the catalogue layout, the sequence-number and naming settings
// and the custom names of the lengthened papers. The library file is in tk_library_file.cpp.

#include "host/base/acarray.h"
#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/base/obarray.h"
#include "host/ge/extents.h"
#include "host/ge/point3d.h"
#include "ranges/paper.h"

#include <istream>
#include <ostream>

// True when the box is wider and taller than 1e-5 (signed: a box whose minimum lies above its
// maximum is not set).
bool Extents_Is_Set(const AcDbExtents& extents);
// The box of zero size at the origin, the value of a range never picked.
AcDbExtents Zero_Extents();

// Range kinds of a record: 0 the plot range, 1 to 6 the fields A to F, 11 to 14 the
// registration, issue, project and as-built stamps.
enum Tk_Range_Kind {
    kTk_Plot_Range = 0,
    kTk_Field_A = 1,
    kTk_Field_F = 6,
    kTk_Stamp_Registration = 11,
    kTk_Stamp_Issue = 12,
    kTk_Stamp_Project = 13,
    kTk_Stamp_As_Built = 14
};

class TK_Customization : public CObject {
public:
    TK_Customization();
    ~TK_Customization() override = default;

    // Every field of the other record.
    void Copy_From(const TK_Customization& other);

    // The range of a kind; any kind not listed above gives the plot range.
    const AcDbExtents& Range_Of_Kind(int kind) const;
    AcDbExtents& Range_Of_Kind(int kind);

    // Asks for the sample frame reference and fills the record from it.
    bool Pick_Frame_Block();
    // True when every field letter of the naming rule has its range set; otherwise false with the
    // message of the first such letter (wording 0: frame-entry dialog, 1: library list).
    bool Check_Naming_Rule(CString& message, int wording) const;

    // One record of the library file (the values in file order, the later ones by version).
    void Read(std::istream& in, int version);
    void Write(std::ostream& out) const;

    AcGePoint3d Sample_Centre;
    CString Reserved_Text;
    CString Block_Name;
    double Sample_Rotation = 0.0;
    double Sample_Scale = 1.0;
    CString Naming_Rule;
    MyPaper Paper;
    AcDbExtents Outline;
    AcDbExtents Field_Ranges[6];
    AcDbExtents Plot_Range;
    AcDbExtents Stamp_Registration;
    AcDbExtents Stamp_Issue;
    AcDbExtents Stamp_Project;
    AcDbExtents Stamp_As_Built;
    int Frame_Sequence_Digits = 2;
    int Sort_Priority = 1;
    int Dynamic = 0;
};

// Text style and layer of the drawing catalogue.
struct Catalogue_Style {
    void Read(std::istream& in);
    void Write(std::ostream& out) const;

    CString Style_Name = L"Standard";
    CString Font_File = L"Zenkor_EN.shx";
    CString Big_Font_File = L"Zenkor_HZ.shx";
    double Style_Height = 300.0;
    double Style_Width_Factor = 0.8;
    int Shape_File_Flag = 1;
    double Text_Height = 300.0;
    double Text_Width_Factor = 0.8;
    int Text_Colour = 256;
    CString Layer_Name = L"0";
    int Layer_Colour = 1;
    CString Layer_Linetype = L"Continuous";
    int Layer_Lineweight = -3;
};

// The number of custom lengthened-paper names.
inline constexpr int kCustom_Paper_Name_Count = 47;

class TK_Library {
public:
    TK_Library();
    ~TK_Library();
    TK_Library(const TK_Library&) = delete;
    TK_Library& operator=(const TK_Library&) = delete;

    // Everything the other library holds, its records copied.
    void Copy_From(const TK_Library& other);
    // Deletes every record, empties the catalogue columns and resets the custom paper names; the
    // catalogue style, sequence, rule, separator and naming scheme stay.
    void Clear();
    // Empties the list and fills it with the 47 default lengthened-paper names.
    static void Reset_Paper_Names(CStringArray& names);
    // The first record of that block name, compared without regard to case; null when none.
    TK_Customization* Find_Record(const CString& block_name) const;

    // Mode 0 reads the default file, mode 1 imports a file the user chooses.
    void Read_TK_Library(int mode);
    // Choose 0 writes the default file, 1 a file the user chooses; report 1 shows a message when
    // the file could not be written. True when the file was written.
    bool Write_TK_Library(int report, int choose);
    // Reads the default file again and writes it back with the sequence settings held in memory;
    // a default file that was read damaged is left as it is.
    void Refresh_TK_Library_File();
    // The first run in a host profile: the default file is read, the six field-centring options
    // are cleared and the file is written back (reporting a failure); a damaged file is left.
    void Apply_First_Run_Defaults();

    // The library file's contents. Read_From returns false when the reading stopped on damage (a
    // value that is not what the format has there, or a count out of bounds); what was read before
    // the damage stays in the library. `keep_records` leaves the records already listed.
    bool Read_From(std::istream& in, bool keep_records);
    void Write_To(std::ostream& out) const;

    // The default library file in the per-user data folder.
    static CString Default_File_Path();
    // Reads the file at the path; false when there is none. `damaged` tells whether the reading
    // stopped on damage (told, and the file kept beside before it is written again). An import is
    // checked whole first: a file that cannot be read whole is refused with a message, before the
    // question whether to keep the records listed, and leaves the library and the file's folder as
    // they were.
    bool Read_File(const CString& path, bool import, bool& damaged);
    bool Write_File(const CString& path, bool report) const;

    CTypedPtrArray<CObArray, TK_Customization*> Records;
    Catalogue_Style Catalogue;
    int Catalogue_Borders = 1;
    double Catalogue_Row_Height = 1000.0;
    AcArray<double> Catalogue_Column_Widths;
    AcArray<int> Catalogue_Column_Kinds;
    int Sequence_On = 0;
    CString Sequence_Prefix;
    int Sequence_Start = 1;
    CString Sequence_Suffix = L"_";
    int Sequence_Digits = 2;
    int Centre_Fields[6] = {0, 0, 0, 0, 0, 0};
    CString Default_Naming_Rule = L"A_B_T_C";
    CString Title_Separator = L"+";
    int Lengthened_Naming = 0;
    int Reserved_Integer = 0;
    CStringArray Custom_Paper_Names;
};

extern TK_Library g_TK_Library;

// The five sequence-number settings of a library (on, prefix, start, suffix, digits), kept aside
// and put back around a read of the library file.
struct TK_Sequence_Settings {
    explicit TK_Sequence_Settings(const TK_Library& library);
    void Restore(TK_Library& library) const;

    int On;
    CString Prefix;
    int Start;
    CString Suffix;
    int Digits;
};
