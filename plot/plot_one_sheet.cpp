#include "plot/plot_one_sheet.h"

#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/os/known_folders.h"
#include "host/os/path.h"
#include "plot/batch_sheets.h"
#include "plot/pdf_rotation.h"
#include "shell/bplot_config.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/string_utils.h"
#include "shell/watch_flags.h"

#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// Watches the nested plot command: a failure (not a cancel) marks the sheet failed.
class Plot_Command_Watch : public AcEditorReactor {
public:
    Plot_Command_Watch() { acedEditor->addReactor(this); }
    ~Plot_Command_Watch() override { acedEditor->removeReactor(this); }
    void commandFailed(const ACHAR*) override { failed = true; }
    void commandCancelled(const ACHAR*) override { cancelled = true; }
    bool failed = false;
    bool cancelled = false;
};

constexpr std::size_t Max_Items = 28;

// acedCommandS with the items as (type, text) pairs; the first RTNONE type ends the list.
template <std::size_t... I>
int Command_Items(const std::array<int, Max_Items>& types, const std::array<const ACHAR*, Max_Items>& texts,
                  std::index_sequence<I...>) {
    return std::apply([](auto... items) { return acedCommandS(items..., RTNONE); },
                      std::tuple_cat(std::make_tuple(types[I], texts[I])...));
}

int Call_Items(const std::array<int, Max_Items>& types, const std::array<const ACHAR*, Max_Items>& texts) {
    return Command_Items(types, texts, std::make_index_sequence<Max_Items>());
}

} // namespace

void Apply_Plot_Stamp_Setting() {
    acedCommandS(RTSTR, L"-plotstamp", RTSTR, g_BPlot_Config.Plot_Stamp_On != 0 ? L"O" : L"OFF", RTSTR, L"",
                 RTNONE);
}

bool Run_Plot_Command(const std::vector<CString>& answers) {
    std::array<int, Max_Items> types{};
    std::array<const ACHAR*, Max_Items> texts{};
    types.fill(RTNONE);
    for (std::size_t i = 0; i < answers.size() && i + 1 < Max_Items; ++i) {
        types[i] = RTSTR;
        texts[i] = answers[i].GetString();
    }
    Plot_Command_Watch watch;
    const int rc = Call_Items(types, texts);
    return rc == RTNORM && !watch.failed && !watch.cancelled;
}

std::vector<CString> Plot_Answers_File(bool paper_space, int format, const CString& path,
                                       const CString& offset) {
    std::vector<CString> a = {CString(L"-plot"),
                              CString(L"y"),
                              CString(),
                              CString(),
                              CString(),
                              CString(L"M"),
                              CString(),
                              CString(L"N"),
                              CString(L"W"),
                              CString(),
                              CString(),
                              CString(L"F"),
                              offset.IsEmpty() ? CString(L"C") : offset,
                              CString(L"Y"),
                              CString(),
                              CString()};
    if (paper_space) {
        for (const wchar_t* answer : {L"N", L"N", L"N"})
            a.emplace_back(answer);
    } else {
        a.emplace_back(L"A");
    }
    if (Format_Of(format) == Plot_Format::Plt || Format_Of(format) == Plot_Format::Eps)
        a.emplace_back(L"Y");
    a.push_back(path);
    a.emplace_back(L"N");
    a.emplace_back(L"Y");
    return a;
}

std::vector<CString> Plot_Answers_Device(bool paper_space, bool portrait, bool to_file, const CString& path) {
    std::vector<CString> a = {CString(L"-plot"),
                              CString(L"y"),
                              CString(),
                              CString(),
                              CString(),
                              CString(),
                              CString(portrait ? L"P" : L"L"),
                              CString(L"N"),
                              CString(L"W"),
                              CString(),
                              CString(),
                              CString(L"F"),
                              CString(L"C"),
                              CString(L"Y"),
                              CString(),
                              CString()};
    if (paper_space) {
        for (const wchar_t* answer : {L"N", L"N", L"N"})
            a.emplace_back(answer);
    } else {
        a.emplace_back(L"A");
    }
    a.emplace_back(to_file ? L"Y" : L"N");
    if (to_file)
        a.push_back(path);
    a.emplace_back(L"N");
    a.emplace_back(L"Y");
    return a;
}

bool Plot_One_Sheet(bool paper_space, const CString& path, int signatures, bool portrait,
                    const CString& media, const CString& offset) {
    if (path.GetLength() >= 256) {
        CString text;
        text.Format(L"输出文件的文件名长度（路径+文件名）超过了限值，出错 !\n\n%s", path.GetString());
        Show_Message(text, CString(L"Zenkor打印"), MB_OK | MB_ICONINFORMATION);
    }
    g_Show_Signatures = signatures;
    g_Plot_Running = 1;
    const int format = Options_In_Force().Output_Format;
    const bool ran = Run_Plot_Command(Plot_Answers_File(paper_space, format, path, offset));
    g_Show_Signatures = 1;
    g_Plot_Running = 0;
    // Whatever the space and the host release: the sheet is plotted only when its file is there.
    if (!ran || g_File_Helper.Path_Kind(path) != 1)
        return false;
    const int mode = g_BPlot_Config.Pdf_Page_Orientation;
    if (Format_Of(format) == Plot_Format::Pdf && (mode == 1 || mode == 2) &&
        ((portrait && mode == 1) || (!portrait && mode == 2)))
        Rotate_Pdf_Pages(path, g_BPlot_Config.Pdf_Rotate_270 != 0 ? 270 : 90);
    return true;
}

bool Plot_To_Device(bool paper_space, const CString& path, int signatures, bool portrait) {
    g_Show_Signatures = signatures;
    g_Plot_Running = 1;
    const bool to_file = Options_In_Force().Paper_To_Plt_Files != 0;
    const bool ran = Run_Plot_Command(Plot_Answers_Device(paper_space, portrait, to_file, path));
    g_Show_Signatures = 1;
    g_Plot_Running = 0;
    return ran && (!to_file || g_File_Helper.Path_Kind(path) == 1);
}

CString Drawing_Folder() {
    const AcApDocument* document = curDoc();
    const CString name =
        document != nullptr && document->fileName() != nullptr ? CString(document->fileName()) : CString();
    const int slash = name.ReverseFind(L'/');
    if (slash >= 0)
        return name.Left(slash);
    // A drawing never saved has no folder: the user's profile folder, else the documents folder.
    wchar_t profile[MAX_PATH] = {};
    if (SHGetFolderPath(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile) == S_OK)
        return CString(profile);
    return g_Documents_Folder;
}

CString Output_Folder_Path(int mode, int format, const CString& other_folder, const CString& base_folder) {
    const CString base = base_folder.IsEmpty() ? Drawing_Folder() : base_folder;
    if (mode == 0)
        return base;
    if (mode == 1)
        return format >= 0 && format < Plot_Format_Count
                   ? host::os::PathJoin(base, Format_Name(Format_Of(format)))
                   : base;
    return host::os::IsAbsolutePath(other_folder) ? other_folder : base;
}

void Cut_File_Name(CString& name, int tail_bytes) {
    Limit_Utf8_Length(name, Max_File_Name_Bytes - tail_bytes);
}

CString File_Name_With_Tail(const CString& name, const CString& tail) {
    CString cut = name;
    Cut_File_Name(cut, static_cast<int>(tail.ToUtf8().size()));
    return cut + tail;
}

CString Sheet_File_Name(const CString& name, const CString& separator) {
    CString text = name;
    text.Replace(CString(Line_Joiner), separator);
    Sanitize_File_Name(text, true);
    // A name of dots alone would name a folder.
    CString dots = text;
    dots.Remove(L'.');
    if (dots.IsEmpty())
        text.Replace(L'.', L'_');
    Cut_File_Name(text, Extension_Bytes);
    if (text.IsEmpty())
        text = CString(L"_");
    return text;
}

bool Fit_Scale_And_Offset(const Config_Paper& paper, double w, double h, double& scale, double& x,
                          double& y) {
    scale = 1;
    x = y = 0;
    if (w < 1e-5 && h < 1e-5)
        return false;
    const bool portrait = h > w;
    const double horizontal = portrait ? paper.Short_Side : paper.Long_Side;
    const double vertical = portrait ? paper.Long_Side : paper.Short_Side;
    const Dwg_Plot_Setting& o = Options_In_Force();
    double top, bottom, left, right;
    bool grow;
    if (o.Unequal_Margins != 0) {
        const std::size_t base = portrait ? 4 : 0;
        top = o.Unequal_Margins_Mm[base];
        bottom = o.Unequal_Margins_Mm[base + 1];
        left = o.Unequal_Margins_Mm[base + 2];
        right = o.Unequal_Margins_Mm[base + 3];
        grow = o.Unequal_Margin_Mode == 0;
    } else {
        top = bottom = left = right = std::abs(o.Margin_Mm);
        grow = o.Margin_Mm > 0;
    }
    if (top + bottom + left + right == 0)
        return false;
    const double ph = grow ? horizontal : horizontal - left - right;
    const double pv = grow ? vertical : vertical - top - bottom;
    double t = std::min(ph / w, pv / h);
    if (std::min(w, h) <= 1e-5)
        t = w >= h ? ph / w : pv / h;
    scale = t;
    x = std::trunc(ph / 2 + left - t * w / 2);
    y = std::trunc(pv / 2 + bottom - t * h / 2);
    return true;
}

CString Plot_Offset_Text(const Config_Paper* paper, double width, double height) {
    if (g_Host_Year != 2007 || Options_In_Force().Format() != Plot_Format::Pdf || paper == nullptr)
        return CString();
    double scale = 1, x = 0, y = 0;
    if (!Fit_Scale_And_Offset(*paper, width, height, scale, x, y))
        return CString();
    CString text;
    text.Format(L"%d,%d", static_cast<int>(x), static_cast<int>(y));
    return text;
}
