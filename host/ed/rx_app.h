#pragma once
// What a loadable plug-in exports and the messages the host sends it.
//
// A plug-in exports two functions, declared with ACRX_EXPORT:
//   ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);
//   ACRX_EXPORT int acrxGetApiVersion();   // ACRX_DEFINE_API_VERSION() writes it
// The host refuses a module whose API version differs from ACRX_API_VERSION.

#include "host/base/adesk.h"

namespace AcRx {

enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
    kSuspendMsg = 16
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

} // namespace AcRx

// The host release a module must be built for: 25 (ACADVER "25.1s").
inline constexpr int ACRX_API_VERSION = 25;

#define ACRX_EXPORT extern "C" __attribute__((visibility("default")))
#define ACRX_DEFINE_API_VERSION()                                                                            \
    ACRX_EXPORT int acrxGetApiVersion() {                                                                    \
        return ACRX_API_VERSION;                                                                             \
    }

using AcRxEntryPointFn = AcRx::AppRetCode (*)(AcRx::AppMsgCode msg, void* pkt);
using AcRxApiVersionFn = int (*)();

// Loading and unloading of modules. The packet handed to acrxEntryPoint identifies the module.
class AcRxDynamicLinker {
public:
    // An unlocked application may be unloaded; applications start locked.
    bool unlockApplication(void* appId) const;
    bool lockApplication(void* appId) const;
    bool isApplicationLocked(const ACHAR* name) const;
    // Declares that the application works with several open documents.
    bool registerAppMDIAware(void* appId) const;
    bool registerAppNotMDIAware(void* appId) const;
    // Loads a module by path; false with a command-line message when it cannot be loaded.
    bool loadModule(const ACHAR* fileName, bool printit, bool asCmd = false);
    // Unloads a loaded, unlocked module; false when it is not loaded or is locked.
    bool unloadModule(const ACHAR* fileName, bool printit, bool asCmd = false);
};

// The current host's linker (null without a host).
AcRxDynamicLinker* acrxDynamicLinkerPtr();
#define acrxDynamicLinker acrxDynamicLinkerPtr()

// Full path of the running application: the module whose command or message is being handled.
const ACHAR* acedGetAppName();
