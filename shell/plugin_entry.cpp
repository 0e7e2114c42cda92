// The module's two exports: the host's messages and the API-version handshake.

#include "host/ed/rx_app.h"
#include "shell/plugin_load.h"

// Unlocking on load lets the host unload the module later, and the MDI registration tells it that
// the module copes with several open documents. Both come before Load_Plugin.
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
