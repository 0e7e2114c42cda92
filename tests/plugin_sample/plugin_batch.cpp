// A test module for the host's services to plug-ins: its own resources (dialog 700, the number the
// sample plug-in's name dialog has too), dialogs owned by the host's main window, and the group
// "SAMPLE_BATCH" with BatchName (its dialog 700) and BatchPlot, which plots several sheets in one
// call through nested "-plot" commands, with a modeless progress dialog whose abort button stays
// live because the loop pumps messages after each sheet, as the plug-in's batch does. Each sheet's
// result tells a failed plot (RTREJ, commandFailed) from a cancelled one.

#include "host/ed/aced.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/cdialog.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "host/gui/module_resources.h"

namespace {

constexpr int kNameDialog = 700;
constexpr int kNameEdit = 1101;
constexpr int kProgressDialog = 455;
constexpr int kProgressBar = 488;
constexpr int kAbortButton = 934;
constexpr int kPathChars = 1024;

// What editor reactors heard of the last command that ended.
class EndWatcher : public AcEditorReactor {
public:
    void commandEnded(const ACHAR* name) override { heard.Format(L"commandEnded %s", name); }
    void commandCancelled(const ACHAR* name) override { heard.Format(L"commandCancelled %s", name); }
    void commandFailed(const ACHAR* name) override { heard.Format(L"commandFailed %s", name); }
    CString heard;
};

EndWatcher g_watcher;

class ProgressDialog : public CDialog {
public:
    ProgressDialog() : CDialog(kProgressDialog) {}
    bool aborted = false;

protected:
    void OnAbort() {
        aborted = true;
        acutPrintf(L"\nabort pressed");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProgressDialog, CDialog)
ON_BN_CLICKED(kAbortButton, &ProgressDialog::OnAbort)
END_MESSAGE_MAP()

const ACHAR* ResultName(int result) {
    switch (result) {
    case RTNORM:
        return L"plotted";
    case RTCAN:
        return L"cancelled";
    case RTREJ:
        return L"failed";
    default:
        return L"error";
    }
}

// Dispatches every pending message of the thread, as a long loop does between its steps.
void PumpMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class BatchNameDialog : public CDialog {
public:
    explicit BatchNameDialog(CWnd* parent) : CDialog(kNameDialog, parent) {}
    CString name;
    CString caption;

protected:
    BOOL OnInitDialog() override {
        GetWindowText(caption);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kNameEdit, name); }
};

void Name() {
    CAcModuleResourceOverride resources;
    BatchNameDialog dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    const INT_PTR result = dialog.DoModal();
    acutPrintf(L"\nbatch dialog \"%s\": %s", dialog.caption,
               result == IDOK ? dialog.name : CString("cancelled"));
}

// Asks for a folder, a device and a sheet count, then plots the model window 0,0 - 420,297 once per
// sheet into "sheet<N>.pdf" of the folder until done or aborted.
void Plot() {
    ACHAR folder[kPathChars];
    ACHAR device[kPathChars];
    int count = 0;
    if (acedGetString(1, L"\n输出文件夹: ", folder, kPathChars) != RTNORM ||
        acedGetString(1, L"\n输出设备: ", device, kPathChars) != RTNORM ||
        acedGetInt(L"\n张数: ", &count) != RTNORM)
        return;
    CAcModuleResourceOverride resources;
    ProgressDialog progress;
    if (!progress.Create(kProgressDialog, CWnd::FromHandle(adsw_acadMainWnd())))
        return;
    progress.ShowWindow(SW_SHOW);
    progress.SendDlgItemMessage(kProgressBar, PBM_SETRANGE32, 0, count);
    int plotted = 0;
    for (int sheet = 1; sheet <= count && !progress.aborted; ++sheet) {
        CString path;
        path.Format(L"%s/sheet%d.pdf", folder, sheet);
        const int result =
            acedCommandS(RTSTR, L"-plot", RTSTR, L"Y", RTSTR, L"Model", RTSTR, device, RTSTR, L"", RTSTR,
                         L"M", RTSTR, L"L", RTSTR, L"N", RTSTR, L"W", RTSTR, L"0,0", RTSTR, L"420,297", RTSTR,
                         L"F", RTSTR, L"C", RTSTR, L"Y", RTSTR, L".", RTSTR, L"Y", RTSTR, L"A", RTSTR,
                         path.GetString(), RTSTR, L"N", RTSTR, L"Y", RTNONE);
        acutPrintf(L"\nsheet %d %s (%s)", sheet, ResultName(result), g_watcher.heard);
        if (result == RTNORM)
            ++plotted;
        actrTransactionManager->queueForGraphicsFlush();
        actrTransactionManager->flushGraphics();
        acedUpdateDisplay();
        PumpMessages();
        progress.SendDlgItemMessage(kProgressBar, PBM_SETPOS, sheet);
    }
    acutPrintf(L"\nplotted %d of %d%s", plotted, count, progress.aborted ? L", aborted" : L"");
    progress.DestroyWindow();
}

} // namespace

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_plugin_batch_files);
QUORLIN_MODULE_RESOURCES(quorlin_plugin_batch_files, "batch.rc");
AC_IMPLEMENT_EXTENSION_MODULE(theArxDLL)

ACRX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        theArxDLL.AttachInstance(instance);
    else if (reason == DLL_PROCESS_DETACH)
        theArxDLL.DetachInstance();
    return TRUE;
}

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    AcEdCommandStack* commands = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (msg == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(pkt);
        commands->addCommand(L"SAMPLE_BATCH", L"BatchName", L"BatchName", ACRX_CMD_MODAL, Name);
        commands->addCommand(L"SAMPLE_BATCH", L"BatchPlot", L"BatchPlot", ACRX_CMD_MODAL, Plot);
        acedEditor->addReactor(&g_watcher);
    } else if (msg == AcRx::kUnloadAppMsg) {
        commands->removeGroup(L"SAMPLE_BATCH");
        acedEditor->removeReactor(&g_watcher);
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
