// A test module carrying the plug-in's code with one command of its own, "ProbeReports" (group
// "QUORLIN_REPORT_PROBE"): it builds the sample ranges and sheets of tests/ui/report_samples.h,
// prints the paper names the books must show, and runs the paper statistics, the file list and the
// catalogue (columns 图号, 图名, 比例) as the batch dialogs do.

#include "host/ed/aced.h"
#include "ranges/tk_library.h"
#include "tests/ui/report_samples.h"
#include "ui/file_list_reports.h"
#include "ui/paper_statistics.h"

namespace {

constexpr const wchar_t* Group = L"QUORLIN_REPORT_PROBE";

CString Joined(const std::vector<std::string>& names) {
    CString text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i > 0 ? CString("|") : CString()) + CString(names[i].c_str());
    return text;
}

void Probe_Reports() {
    Plot_Range_Set ranges;
    std::vector<std::string> statistics_names;
    report_samples::Fill_Ranges(ranges, statistics_names);
    Frame_Sheet_Set sheets;
    report_samples::Fill_Sheets(sheets);
    acutPrintf(L"\n统计纸张：%s", Joined(statistics_names));
    acutPrintf(L"\n图纸纸张：%s", Joined(report_samples::Sheet_Paper_Names(sheets)));

    Range_Paper_Statistics(ranges, 1);
    File_List_Report(sheets);
    AcArray<int> kinds = g_TK_Library.Catalogue_Column_Kinds;
    g_TK_Library.Catalogue_Column_Kinds.setLogicalLength(0);
    for (int kind : {1, 3, 8})
        g_TK_Library.Catalogue_Column_Kinds.append(kind);
    Catalogue_Report(sheets);
    g_TK_Library.Catalogue_Column_Kinds = kinds;
}

} // namespace

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    AcEdCommandStack* commands = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (msg == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(pkt);
        commands->addCommand(Group, L"ProbeReports", L"ProbeReports", ACRX_CMD_MODAL, Probe_Reports);
    } else if (msg == AcRx::kUnloadAppMsg) {
        commands->removeGroup(Group);
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
