// The module's exports: the mapping of the module, the host's messages and the API-version
// handshake.

#include "app/plugin_load.h"
#include "host/ed/rx_app.h"
#include "shell/extension_module.h"

// On the first attach the module's resources join the class library's resource chain, with the
// handle that was current recorded; on detach they leave it again.
ACRX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH && !theArxDLL.Attached())
        theArxDLL.AttachInstance(instance);
    else if (reason == DLL_PROCESS_DETACH && theArxDLL.Attached())
        theArxDLL.DetachInstance();
    return TRUE;
}

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    switch (msg) {
    case AcRx::kInitAppMsg:
        if (acrxDynamicLinker != nullptr) {
            acrxDynamicLinker->unlockApplication(pkt);
            acrxDynamicLinker->registerAppMDIAware(pkt);
        }
        Load_Plugin();
        break;
    case AcRx::kUnloadAppMsg:
        Unload_Plugin();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
