// The title-block library file BPlot_TK.tk: one value per line in the ANSI code page, texts with
// blanks written as "*?*" and the empty text as "<><", fields added after the first format gated
// by the version at the head of the file.
//
// The reader is bounded: counts are capped before they drive a loop, it stops at the end of the
// data, and a value that is not what the format has at that place stops it as damage. Damage is
// marked on the stream with badbit (on top of failbit), so that a reader can tell a damaged file
// from one that merely ends early.

#include "ranges/tk_library.h"

#include "host/base/code_page.h"
#include "host/gui/message_box.h"
#include "host/os/path.h"
#include "shell/checked_ofstream.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/stored_files.h"
#include "shell/token_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Versions from which the later fields are stored.
constexpr int kVersion_Plot_Range = 20200629;
constexpr int kVersion_Dynamic = 20200726;
constexpr int kVersion_As_Built = 20220607;
constexpr int kVersion_Naming_Rule = 20210125;
constexpr int kVersion_Lengthened_Naming = 20210908;
constexpr int kVersion_Custom_Names = 20241216;

// Bounds of the stored counts; a count beyond them is damage.
constexpr int kMax_Records = 100000;
constexpr int kMax_Catalogue_Columns = 1000;
constexpr int kMax_Custom_Names = 10000;

void Mark_Damaged(std::istream& in) {
    in.setstate(std::ios::failbit | std::ios::badbit);
}

template <class Number> bool Parse_Number(const std::string& token, Number& value) {
    const char* first = token.data() + (token.size() > 1 && token[0] == '+' ? 1 : 0);
    const char* end = token.data() + token.size();
    Number parsed{};
    const auto [ptr, ec] = std::from_chars(first, end, parsed);
    if (ec != std::errc() || ptr != end)
        return false;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(parsed))
            return false;
    }
    value = parsed;
    return true;
}

template <class Number> bool Read_Number(std::istream& in, Number& value) {
    std::string token;
    if (!Read_Token_Bytes(in, token))
        return false;
    if (!Parse_Number(token, value)) {
        Mark_Damaged(in);
        return false;
    }
    return true;
}

bool Read_Int(std::istream& in, int& value) {
    return Read_Number(in, value);
}

bool Read_Real(std::istream& in, double& value) {
    return Read_Number(in, value);
}

// A text token, decoded from the ANSI code page and unescaped.
bool Read_Text(std::istream& in, CString& text) {
    std::string token;
    if (!Read_Token_Bytes(in, token))
        return false;
    CString read(AnsiToUtf16(token));
    Unescape_Token(read);
    text = read;
    return true;
}

bool Read_Count(std::istream& in, int limit, int& count) {
    int read = 0;
    if (!Read_Int(in, read))
        return false;
    if (read < 0 || read > limit) {
        Mark_Damaged(in);
        return false;
    }
    count = read;
    return true;
}

// Four reals, minimum x and y then maximum x and y; a box whose minimum lies above its maximum is
// refused by the setter and the range keeps its value.
bool Read_Range(std::istream& in, AcDbExtents& range) {
    double values[4] = {0, 0, 0, 0};
    for (double& value : values) {
        if (!Read_Real(in, value))
            return false;
    }
    range.set(AcGePoint3d(values[0], values[1], 0), AcGePoint3d(values[2], values[3], 0));
    return true;
}

void Write_Real(std::ostream& out, double value) {
    Write_Real_Value(out, std::isfinite(value) ? value : 0.0);
}

void Write_Range(std::ostream& out, const AcDbExtents& range) {
    Write_Real(out, range.minPoint().x);
    Write_Real(out, range.minPoint().y);
    Write_Real(out, range.maxPoint().x);
    Write_Real(out, range.maxPoint().y);
}

} // namespace

void TK_Customization::Read(std::istream& in, int version) {
    Read_Text(in, Reserved_Text);
    Read_Text(in, Block_Name);
    Read_Text(in, Naming_Rule);
    Read_Real(in, Sample_Rotation);
    Read_Real(in, Sample_Scale);
    Read_Int(in, Paper.Long_Side);
    Read_Int(in, Paper.Short_Side);
    Read_Range(in, Outline);
    for (AcDbExtents& range : Field_Ranges)
        Read_Range(in, range);
    Read_Range(in, Stamp_Registration);
    Read_Range(in, Stamp_Issue);
    Read_Range(in, Stamp_Project);
    Read_Int(in, Frame_Sequence_Digits);
    Read_Int(in, Sort_Priority);
    if (version >= kVersion_Plot_Range)
        Read_Range(in, Plot_Range);
    if (version >= kVersion_Dynamic)
        Read_Int(in, Dynamic);
    if (version >= kVersion_As_Built)
        Read_Range(in, Stamp_As_Built);
}

void TK_Customization::Write(std::ostream& out) const {
    Write_Text_Value(out, Reserved_Text);
    Write_Text_Value(out, Block_Name);
    Write_Text_Value(out, Naming_Rule);
    Write_Real(out, Sample_Rotation);
    Write_Real(out, Sample_Scale);
    Write_Int_Value(out, Paper.Long_Side);
    Write_Int_Value(out, Paper.Short_Side);
    Write_Range(out, Outline);
    for (const AcDbExtents& range : Field_Ranges)
        Write_Range(out, range);
    Write_Range(out, Stamp_Registration);
    Write_Range(out, Stamp_Issue);
    Write_Range(out, Stamp_Project);
    Write_Int_Value(out, Frame_Sequence_Digits);
    Write_Int_Value(out, Sort_Priority);
    Write_Range(out, Plot_Range);
    Write_Int_Value(out, Dynamic);
    Write_Range(out, Stamp_As_Built);
}

void Catalogue_Style::Read(std::istream& in) {
    Read_Text(in, Style_Name);
    Read_Text(in, Font_File);
    Read_Text(in, Big_Font_File);
    Read_Real(in, Style_Height);
    Read_Real(in, Style_Width_Factor);
    Read_Int(in, Shape_File_Flag);
    Read_Real(in, Text_Height);
    Read_Real(in, Text_Width_Factor);
    Read_Int(in, Text_Colour);
    Read_Text(in, Layer_Name);
    Read_Int(in, Layer_Colour);
    Read_Text(in, Layer_Linetype);
    Read_Int(in, Layer_Lineweight);
}

void Catalogue_Style::Write(std::ostream& out) const {
    Write_Text_Value(out, Style_Name);
    Write_Text_Value(out, Font_File);
    Write_Text_Value(out, Big_Font_File);
    Write_Real(out, Style_Height);
    Write_Real(out, Style_Width_Factor);
    Write_Int_Value(out, Shape_File_Flag);
    Write_Real(out, Text_Height);
    Write_Real(out, Text_Width_Factor);
    Write_Int_Value(out, Text_Colour);
    Write_Text_Value(out, Layer_Name);
    Write_Int_Value(out, Layer_Colour);
    Write_Text_Value(out, Layer_Linetype);
    Write_Int_Value(out, Layer_Lineweight);
}

bool TK_Library::Read_From(std::istream& in, bool keep_records) {
    int version = 0;
    Read_Int(in, version);
    if (!keep_records)
        Clear();

    int count = 0;
    if (Read_Count(in, kMax_Records, count)) {
        for (int i = 0; i < count && in; ++i) {
            auto record = std::make_unique<TK_Customization>();
            record->Read(in, version);
            // A record cut short by the end or by damage is dropped: its ranges are not known.
            if (in && Find_Record(record->Block_Name) == nullptr)
                Records.Add(record.release());
        }
    }

    Catalogue.Read(in);
    if (Catalogue.Layer_Colour <= 0) {
        Catalogue.Layer_Colour = 1;
        Catalogue.Layer_Linetype = L"Continuous";
        Catalogue.Layer_Lineweight = -3;
    }
    Read_Int(in, Catalogue_Borders);
    Read_Real(in, Catalogue_Row_Height);
    if (Read_Count(in, kMax_Catalogue_Columns, count)) {
        Catalogue_Column_Widths.removeAll();
        double width = 0.0;
        for (int i = 0; i < count && Read_Real(in, width); ++i)
            Catalogue_Column_Widths.append(width);
    }
    if (Read_Count(in, kMax_Catalogue_Columns, count)) {
        Catalogue_Column_Kinds.removeAll();
        int kind = 0;
        for (int i = 0; i < count && Read_Int(in, kind); ++i)
            Catalogue_Column_Kinds.append(kind);
    }

    Read_Int(in, Sequence_On);
    Read_Text(in, Sequence_Prefix);
    Read_Int(in, Sequence_Start);
    Read_Text(in, Sequence_Suffix);
    Read_Int(in, Sequence_Digits);
    for (int& centre : Centre_Fields)
        Read_Int(in, centre);
    if (version >= kVersion_Naming_Rule) {
        Read_Text(in, Default_Naming_Rule);
        Read_Text(in, Title_Separator);
    }
    if (version >= kVersion_Lengthened_Naming) {
        Read_Int(in, Lengthened_Naming);
        Read_Int(in, Reserved_Integer);
    }
    if (version >= kVersion_Custom_Names && in) {
        Reset_Paper_Names(Custom_Paper_Names);
        if (Read_Count(in, kMax_Custom_Names, count)) {
            // Only 47 slots exist: names stored beyond them are read over and left.
            for (int i = 0; i < count; ++i) {
                CString name;
                if (!Read_Text(in, name))
                    break;
                if (i < kCustom_Paper_Name_Count)
                    Custom_Paper_Names.SetAt(i, name);
            }
        }
    }
    return !in.bad();
}

void TK_Library::Write_To(std::ostream& out) const {
    Write_Int_Value(out, g_Format_Version);
    Write_Int_Value(out, static_cast<int>(Records.GetSize()));
    for (INT_PTR i = 0; i < Records.GetSize(); ++i)
        Records.GetAt(i)->Write(out);
    Catalogue.Write(out);
    Write_Int_Value(out, Catalogue_Borders);
    Write_Real(out, Catalogue_Row_Height);
    Write_Int_Value(out, Catalogue_Column_Widths.length());
    for (int i = 0; i < Catalogue_Column_Widths.length(); ++i)
        Write_Real(out, Catalogue_Column_Widths[i]);
    Write_Int_Value(out, Catalogue_Column_Kinds.length());
    for (int i = 0; i < Catalogue_Column_Kinds.length(); ++i)
        Write_Int_Value(out, Catalogue_Column_Kinds[i]);
    Write_Int_Value(out, Sequence_On);
    Write_Text_Value(out, Sequence_Prefix);
    Write_Int_Value(out, Sequence_Start);
    Write_Text_Value(out, Sequence_Suffix);
    Write_Int_Value(out, Sequence_Digits);
    for (const int centre : Centre_Fields)
        Write_Int_Value(out, centre);
    Write_Text_Value(out, Default_Naming_Rule);
    Write_Text_Value(out, Title_Separator);
    Write_Int_Value(out, Lengthened_Naming);
    Write_Int_Value(out, Reserved_Integer);
    const int names =
        static_cast<int>(std::min<INT_PTR>(Custom_Paper_Names.GetSize(), kCustom_Paper_Name_Count));
    Write_Int_Value(out, names);
    for (int i = 0; i < names; ++i)
        Write_Text_Value(out, Custom_Paper_Names[i]);
}

namespace {

// A file to import is read whole into a scratch library first: one that cannot be read whole is
// refused with a message before anything is asked or changed, and nothing is written beside it (the
// user may only read that folder). False when refused or when the import stopped on damage.
bool Import_Bytes(TK_Library& library, const CString& path, Stored_File_State state,
                  const std::string& bytes) {
    TK_Library scratch;
    std::istringstream probe(bytes);
    if (state != Stored_File_State::Read || !scratch.Read_From(probe, false) || probe.fail()) {
        Refuse_Import(path, CString(L"图框信息配置文件"), state);
        return false;
    }
    bool keep = false;
    if (!library.Records.IsEmpty())
        keep = Show_Message(CString(L"原图框信息是否保留 ？"), CString(L"Zenkor"),
                            MB_YESNO | MB_ICONQUESTION) == IDYES;
    std::istringstream in(bytes);
    return library.Read_From(in, keep);
}

} // namespace

CString TK_Library::Default_File_Path() {
    return host::os::PathJoin(g_User_Data_Folder, CString(L"BPlot_TK.tk"));
}

bool TK_Library::Read_File(const CString& path, bool import, bool& damaged) {
    damaged = false;
    const CString what(L"图框信息配置文件");
    std::string bytes;
    const Stored_File_State state = Read_Stored_File(path, Max_Token_File_Bytes, bytes);
    if (state == Stored_File_State::Missing)
        return false;
    if (import) {
        damaged = !Import_Bytes(*this, path, state, bytes);
        return true;
    }
    if (state != Stored_File_State::Read) {
        damaged = true;
        Note_Unread_File(path, what, state);
        return true;
    }
    std::istringstream in(bytes);
    damaged = !Read_From(in, false);
    // A file that ends before its last field was cut short: what it held after the cut is kept in
    // the copy beside it.
    if (damaged || in.fail())
        Note_Damaged_File(path, what, bytes);
    return true;
}

bool TK_Library::Write_File(const CString& path, bool report) const {
    Checked_Ofstream file(path);
    Write_To(file.Stream());
    return Close_And_Verify_Write(file, report);
}

void TK_Library::Read_TK_Library(int mode) {
    CString path = Default_File_Path();
    if (mode == 1 &&
        !g_File_Helper.Open_File_Dialog(CString(L"读取图框信息配置文件..."), CString(L"tk"), path))
        return;
    bool damaged = false;
    Read_File(path, mode == 1, damaged);
}

bool TK_Library::Write_TK_Library(int report, int choose) {
    CString path = Default_File_Path();
    if (choose == 1 && !g_File_Helper.Save_File_Dialog(CString(L"保存图框信息配置文件为..."),
                                                       CString(L"图框信息配置文件.tk"), CString(L"tk"), path))
        return false;
    return Write_File(path, report == 1);
}

void TK_Library::Refresh_TK_Library_File() {
    const TK_Sequence_Settings kept(*this);
    bool damaged = false;
    Read_File(Default_File_Path(), false, damaged);
    kept.Restore(*this);
    // Writing back a file that was read only up to its damage would lose the records after it.
    if (!damaged)
        Write_TK_Library(0, 0);
}

void TK_Library::Apply_First_Run_Defaults() {
    bool damaged = false;
    Read_File(Default_File_Path(), false, damaged);
    for (int& centre : Centre_Fields)
        centre = 0;
    if (!damaged)
        Write_TK_Library(1, 0);
}
