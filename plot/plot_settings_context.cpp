/*
 * Holds the active layout open for writing and changes its plot settings through the host's
 * validator. The constructor records the layout for later restoring, then fills the style, device
 * and media members that the lookups and setters work from. Media are known by a local and a
 * canonical name, kept at equal indexes in two lists that are read again after a device change. A
 * null m_layout means that the layout was not opened or is already closed, and the methods that
 * need it check for that.
 */
#include "plot/plot_settings_context.h"

#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/os/find.h"
#include "host/os/path.h"
#include "host/plot/plot_settings_validator.h"
#include "plot/saved_layout_plot_config.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/string_utils.h"

namespace {

bool Uses_Named_Styles() {
    // Starts at 1, so colour-dependent tables are assumed when the call leaves the value alone.
    // PSTYLEMODE 0 means named styles.
    short mode = 1;
    g_Db_Toolkit.Get_Int_Sysvar(CString(L"PSTYLEMODE"), mode);
    return mode == 0;
}

CString Text_Or_Empty(const ACHAR* text) {
    return text != nullptr ? CString(text) : CString();
}

bool Contains_No_Case(const CStringArray& list, const CString& item) {
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i].CompareNoCase(item) == 0)
            return true;
    }
    return false;
}

} // namespace

Plot_Settings_Context::Plot_Settings_Context() : Style(L"acad.ctb") {
    m_layout_manager = acdbHostApplicationServices()->layoutManager();
    m_validator = acdbHostApplicationServices()->plotSettingsValidator();
    // Returning here leaves m_layout null, so Is_Open reports false and the lists stay empty.
    if (m_layout_manager == nullptr || m_validator == nullptr)
        return;
    const AcDbObjectId id = m_layout_manager->getActiveLayoutId(true);
    if (id.isNull() || acdbOpenObject(m_layout, id, AcDb::kForWrite) != Acad::eOk) {
        m_layout = nullptr;
        return;
    }
    // A run puts back what its contexts change: the layout goes into its record first.
    g_Saved_Layout_Plot_Config.Record_Layout(*m_layout);
    // The host's device and media lists are refreshed before the reads below rely on them.
    m_validator->refreshLists(m_layout);
    Read_Styles();
    Read_Device();
    Read_Media_Lists();
}

Plot_Settings_Context::~Plot_Settings_Context() {
    Close_Layout();
}

// The lists and names read earlier stay usable afterwards, while the setters stop having an
// effect. A layout still open for writing would block others from opening it.
void Plot_Settings_Context::Close_Layout() {
    if (m_layout != nullptr) {
        m_layout->close();
        m_layout = nullptr;
    }
}

bool Plot_Settings_Context::Set_Device(const CString& device) {
    if (m_layout == nullptr)
        return false;
    const bool ok = m_validator->setPlotCfgName(m_layout, device.GetString()) == Acad::eOk;
    // The media belong to the device, so the host's lists are refreshed before they are read
    // again. This also happens after a refused device, while Device changes only on success.
    m_validator->refreshLists(m_layout);
    Read_Media_Lists();
    if (ok)
        Read_Device();
    return ok;
}

// For "ZK_A1" with `turned`, "ZK_A1T" is tried first and "ZK_A1" second. The second name is also
// returned when both are refused, so callers must look at Media_Set to know whether the host took
// one; Media then keeps its former value.
CString Plot_Settings_Context::Set_Media(const CString& paper, bool turned) {
    const CString with_t = paper + CString(L"T");
    const CString first = turned ? with_t : paper;
    const CString second = turned ? paper : with_t;
    Media_Set = false;
    if (m_layout == nullptr)
        return second;
    if (m_validator->setCanonicalMediaName(m_layout, Canonical_Media(first).GetString()) == Acad::eOk) {
        Media = first;
        Media_Set = true;
        return first;
    }
    if (m_validator->setCanonicalMediaName(m_layout, Canonical_Media(second).GetString()) == Acad::eOk) {
        Media = second;
        Media_Set = true;
    }
    return second;
}

// Leaves Media and Media_Set as they were, unlike Set_Media.
bool Plot_Settings_Context::Set_Canonical_Media(const CString& canonical) {
    return m_layout != nullptr &&
           m_validator->setCanonicalMediaName(m_layout, canonical.GetString()) == Acad::eOk;
}

// An index outside the list returns the default table's name and leaves the layout alone. For a
// valid index the listed name is returned even when the host refuses it; Style changes only when
// the host accepts, so compare the two to tell.
CString Plot_Settings_Context::Set_Style_By_Index(int index) {
    CString name(Uses_Named_Styles() ? L"acad.stb" : L"acad.ctb");
    if (index >= 0 && index < Styles.GetSize()) {
        name = Styles[index];
        // A table that is already current is not set again.
        if (name.CompareNoCase(Style) != 0 && m_layout != nullptr &&
            m_validator->setCurrentStyleSheet(m_layout, name.GetString()) == Acad::eOk)
            Style = name;
    }
    return name;
}

void Plot_Settings_Context::Set_Window(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner,
                                       double plot_scale) {
    if (m_layout == nullptr)
        return;
    const Dwg_Plot_Setting& o = Options_In_Force();
    const bool grow = o.Unequal_Margins != 0 || o.Margin_Mm != 0 || g_BPlot_Config.Plot_Outer_Edge != 0;
    // Moves the window edge outward when growing, inward otherwise. With plot_scale 100 the edge
    // is 10 units, so a window from 0 to 42000 becomes -10 to 42010, or 10 to 41990. The scale is
    // used for this edge alone, since the plot itself is scaled to fit.
    const double edge = plot_scale * (grow ? 0.1 : -0.1);
    double tx = 0, ty = 0, tz = 0;
    g_Db_Toolkit.Get_Point_Sysvar(CString(L"TARGET"), tx, ty, tz);
    // The corners are passed relative to the TARGET point. The area is set before the plot type,
    // because the window type needs an area to refer to.
    m_validator->setPlotWindowArea(m_layout, min_corner.x - tx - edge, min_corner.y - ty - edge,
                                   max_corner.x - tx + edge, max_corner.y - ty + edge);
    m_validator->setPlotType(m_layout, AcDbPlotSettings::kWindow);
    m_validator->setPlotCentered(m_layout, true);
    m_validator->setUseStandardScale(m_layout, true);
    m_validator->setStdScaleType(m_layout, AcDbPlotSettings::kScaleToFit);
}

void Plot_Settings_Context::Reset_Rotation() {
    if (m_layout != nullptr)
        m_validator->setPlotRotation(m_layout, AcDbPlotSettings::k0degrees);
}

void Plot_Settings_Context::Set_Rotation(bool quarter_turn) {
    if (m_layout != nullptr)
        m_validator->setPlotRotation(m_layout, quarter_turn ? AcDbPlotSettings::k90degrees
                                                            : AcDbPlotSettings::k0degrees);
}

// Device keeps its former name when the layout is closed or the host gives none.
void Plot_Settings_Context::Read_Device() {
    const ACHAR* name = nullptr;
    if (m_layout != nullptr && m_layout->getPlotCfgName(name) == Acad::eOk)
        Device = Text_Or_Empty(name);
}

// Rebuilds both lists together; whatever is added to one must be added to the other, because the
// lookups use an index found in one to read the other. Media changes only if the layout's current
// medium is among the entries kept.
void Plot_Settings_Context::Read_Media_Lists() {
    Local_Media_List.RemoveAll();
    Canonical_Media_List.RemoveAll();
    if (m_layout == nullptr)
        return;
    const ACHAR* current_text = nullptr;
    m_layout->getCanonicalMediaName(current_text);
    const CString current = Text_Or_Empty(current_text);
    AcArray<const ACHAR*> canonical;
    if (m_validator->canonicalMediaNameList(m_layout, canonical) != Acad::eOk)
        return;
    // Copied first, so the loop below does not depend on the host's pointers while it makes
    // further validator calls.
    std::vector<CString> names;
    for (int i = 0; i < canonical.length(); ++i)
        names.push_back(Text_Or_Empty(canonical[i]));
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const ACHAR* local_text = nullptr;
        // Here i is the host's index, which can run ahead of the stored one: if entry 2 is blank,
        // entry 3 is stored at index 2.
        m_validator->getLocaleMediaName(m_layout, i, local_text);
        const CString local = Text_Or_Empty(local_text);
        // The copies without spaces serve just to detect blank names; the lists get the names with
        // their spaces.
        CString local_bare = local, canonical_bare = names[static_cast<std::size_t>(i)];
        Remove_Spaces(local_bare);
        Remove_Spaces(canonical_bare);
        if (local_bare.IsEmpty() || canonical_bare.IsEmpty())
            continue;
        Local_Media_List.Add(local);
        Canonical_Media_List.Add(names[static_cast<std::size_t>(i)]);
        if (names[static_cast<std::size_t>(i)].CompareNoCase(current) == 0)
            Media = local;
    }
}

// Besides filling Styles, this sets the layout's lineweight, transparency and plot-style switches,
// so calling it to refresh the list also changes an open layout.
void Plot_Settings_Context::Read_Styles() {
    Styles.RemoveAll();
    const CString extension(Uses_Named_Styles() ? L".stb" : L".ctb");
    if (m_layout != nullptr) {
        const ACHAR* current = nullptr;
        if (m_layout->getCurrentStyleSheet(current) == Acad::eOk)
            Style = Text_Or_Empty(current);
    }
    CStringArray found;
    AcArray<const ACHAR*> sheets;
    if (m_validator != nullptr && m_validator->plotStyleSheetList(sheets) == Acad::eOk) {
        for (int i = 0; i < sheets.length(); ++i)
            found.Add(Text_Or_Empty(sheets[i]));
    }
    // The style folders are searched only when the host lists no tables.
    if (found.GetSize() == 0)
        List_Style_Folder_Files(found);
    CStringArray kept;
    for (int i = 0; i < found.GetSize(); ++i) {
        // Keeps the tables that fit the drawing's style mode, since a colour-dependent drawing
        // cannot use .stb files, nor a named-style one .ctb files.
        if (found[i].GetLength() >= 4 && found[i].Right(4).CompareNoCase(extension) == 0)
            kept.Add(found[i]);
    }
    // The system's own tables first, then the rest, each group in folder order.
    const wchar_t* const Own[] = {L"黑白", L"彩色", L"蓝白"};
    // Marks what is already ordered, so a name that holds two of the words is added once. For
    // example a.ctb, 彩色.ctb, 黑白.ctb becomes 黑白.ctb, 彩色.ctb, a.ctb.
    std::vector<bool> placed(static_cast<std::size_t>(kept.GetSize()), false);
    CStringArray ordered;
    for (const wchar_t* own : Own) {
        for (int i = 0; i < kept.GetSize(); ++i) {
            if (!placed[static_cast<std::size_t>(i)] && kept[i].Find(own) >= 0) {
                ordered.Add(kept[i]);
                placed[static_cast<std::size_t>(i)] = true;
            }
        }
    }
    for (int i = 0; i < kept.GetSize(); ++i) {
        if (!placed[static_cast<std::size_t>(i)])
            ordered.Add(kept[i]);
    }
    for (int i = 0; i < ordered.GetSize(); ++i) {
        // Names that differ only in case count as one table, and the first one found stays.
        if (!Contains_No_Case(Styles, ordered[i]))
            Styles.Add(ordered[i]);
    }
    if (m_layout != nullptr) {
        const Plot_Format format = Options_In_Force().Format();
        // Transparency is switched off for these formats whatever the configuration says.
        const bool raster_or_eps =
            format == Plot_Format::Jpg || format == Plot_Format::Png || format == Plot_Format::Eps;
        m_layout->setPrintLineweights(g_BPlot_Config.Plot_Lineweights != 0);
        m_layout->setPlotTransparency(g_BPlot_Config.Plot_Transparency != 0 && !raster_or_eps);
        m_layout->setPlotPlotStyles(true);
    }
}

// Finds the canonical name by the local one, ignoring case; the first match counts. Local_Media
// goes the other way over the same two lists.
CString Plot_Settings_Context::Canonical_Media(const CString& local) const {
    for (int i = 0; i < Local_Media_List.GetSize(); ++i) {
        if (Local_Media_List[i].CompareNoCase(local) == 0)
            return Canonical_Media_List[i];
    }
    // An unlisted name gives "A1", so the result does not tell the caller that the lookup failed.
    return CString(L"A1");
}

CString Plot_Settings_Context::Local_Media(const CString& canonical) const {
    for (int i = 0; i < Canonical_Media_List.GetSize(); ++i) {
        if (Canonical_Media_List[i].CompareNoCase(canonical) == 0)
            return Local_Media_List[i];
    }
    return CString(L"A1");
}

CString Plot_Settings_Context::Style_Name(int index) const {
    if (Styles.GetSize() == 0)
        return CString(L"acad.ctb");
    // An index out of range falls back to the first table in the list, while Set_Style_By_Index
    // falls back to the default name.
    return index >= 0 && index < Styles.GetSize() ? Styles[index] : Styles[0];
}

// Square paper, a closed layout and a failed size query all count as not landscape.
bool Plot_Settings_Context::Paper_Is_Landscape() const {
    double width = 0, height = 0;
    return m_layout != nullptr && m_layout->getPlotPaperSize(width, height) == Acad::eOk && width > height;
}

// Lists the devices for plotting to paper by leaving out names that point to file output. "DWG To
// PDF.pc3" is dropped for its "PDF", but a PDF name that also holds "FACT" or "工厂" stays unless
// another word excludes it. "FAX" and "无" must be the whole name, the other words may stand
// anywhere in it. Matching is done on an upper-case copy, and the device's own spelling is
// returned.
void Plot_Settings_Context::Printer_List(CStringArray& devices) const {
    devices.RemoveAll();
    AcArray<const ACHAR*> names;
    if (m_validator == nullptr || m_validator->plotDeviceList(names) != Acad::eOk)
        return;
    for (int i = 0; i < names.length(); ++i) {
        const CString name = Text_Or_Empty(names[i]);
        CString upper = name;
        upper.MakeUpper();
        const bool pdf_factory = upper.Find(L"FACT") >= 0 || upper.Find(L"工厂") >= 0;
        if (upper == CString(L"无") || upper.Find(L"NONE") >= 0 || upper.Find(L"DWF") >= 0 ||
            upper.Find(L"JPG") >= 0 || upper.Find(L"PNG") >= 0 || upper.Find(L"Z_EPS") >= 0 ||
            upper.Find(L"SVG") >= 0 || upper == CString(L"FAX") || upper.Find(L"MICROSOFT XPS") >= 0 ||
            (upper.Find(L"PDF") >= 0 && !pdf_factory))
            continue;
        devices.Add(name);
    }
}

void Folder_File_Names(const CString& folder, CStringArray& names) {
    WIN32_FIND_DATA data{};
    const HANDLE search = FindFirstFile(host::os::PathJoin(folder, CString(L"*")).GetString(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The search call has already delivered the first entry, so it is handled before the next one
    // is fetched.
    do {
        const CString name(data.cFileName);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && name != CString(L".") &&
            name != CString(L".."))
            names.Add(name);
    } while (FindNextFile(search, &data));
    FindClose(search);
}

// Splits the folder list at semicolons: "A;B" gives A, then B, while "A;;B" gives A alone. Names
// are appended without checking for repeats, which Read_Styles removes later.
void List_Style_Folder_Files(CStringArray& names) {
    const CString& list = g_Printer_Style_Dirs;
    int start = 0;
    while (start < list.GetLength()) {
        int end = list.Find(L';', start);
        if (end < 0)
            end = list.GetLength();
        // The walk stops at an empty element.
        if (end == start)
            break;
        CString folder = list.Mid(start, end - start);
        g_File_Helper.Drop_Trailing_Separator(folder);
        // Kind 2 is a folder; list elements that are not folders are passed over.
        if (g_File_Helper.Path_Kind(folder) == 2)
            Folder_File_Names(folder, names);
        start = end + 1;
    }
}
