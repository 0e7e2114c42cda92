// A test module for the host's services to plug-ins: its own resources (dialog 700, the number the
// sample plug-in's name dialog has too), dialogs owned by the host's main window, and the group
// "SAMPLE_BATCH" with BatchName (its dialog 700).

#include "host/ed/aced.h"
#include "host/gui/ac_extension_module.h"
#include "host/gui/cdialog.h"
#include "host/gui/ddx.h"
#include "host/gui/module_resources.h"

namespace {

constexpr int kNameDialog = 700;
constexpr int kNameEdit = 1101;

class BatchNameDialog : public CDialog {
public:
    BatchNameDialog() : CDialog(kNameDialog) {}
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
    BatchNameDialog dialog;
    const INT_PTR result = dialog.DoModal();
    acutPrintf(L"\nbatch dialog \"%s\": %s", dialog.caption,
               result == IDOK ? dialog.name : CString("cancelled"));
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
    } else if (msg == AcRx::kUnloadAppMsg) {
        commands->removeGroup(L"SAMPLE_BATCH");
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
