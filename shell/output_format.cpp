/*
 * Turns stored format numbers into names, file extensions and plotter configuration names, nearly
 * all built from one name table.
 */
#include "shell/output_format.h"

namespace {

// The enum value is the index here, so the order must match Plot_Format.
const wchar_t* const Names[Plot_Format_Count] = {L"PDF", L"DWF", L"JPG", L"PNG", L"PLT", L"EPS", L"DWG"};

} // namespace

Plot_Format Format_Of(int stored) {
    return stored >= 0 && stored < Plot_Format_Count ? static_cast<Plot_Format>(stored) : Plot_Format::Pdf;
}

CString Format_Name(Plot_Format format) {
    return CString(Names[static_cast<int>(format)]);
}

CString Format_Extension(Plot_Format format) {
    if (format == Plot_Format::Dwg)
        return CString(L".dxf");
    // Jpg gives ".JPG" and then ".jpg".
    CString extension = CString(L".") + Format_Name(format);
    extension.MakeLower();
    return extension;
}

CString Generated_Config_Base(int stored) {
    // The range is tested before Format_Of, which reads a stored 9 as PDF and would yield "Z_PDF"
    // instead of an empty name.
    if (stored < 0 || stored >= Plot_Format_Count || Format_Of(stored) == Plot_Format::Dwg)
        return CString();
    return CString(L"Z_") + Format_Name(Format_Of(stored));
}

bool Format_Has_Background(Plot_Format format) {
    return format == Plot_Format::Dwf || format == Plot_Format::Jpg || format == Plot_Format::Png;
}

CString Pc3_File_Name(int stored) {
    const CString base = Generated_Config_Base(stored);
    return base.IsEmpty() ? base : base + CString(L".pc3");
}
