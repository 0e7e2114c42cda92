#pragma once
// The host's extension-module record of a plug-in and the switch to its resources around a dialog.
//
// In the module (once):
//   AC_IMPLEMENT_EXTENSION_MODULE(theArxDLL)
//   ACRX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
//       if (reason == DLL_PROCESS_ATTACH)
//           theArxDLL.AttachInstance(instance);
//       else if (reason == DLL_PROCESS_DETACH)
//           theArxDLL.DetachInstance();
//       return TRUE;
//   }
// Around each dialog:
//   CAcModuleResourceOverride resources; // the module's resources are current until it goes
//   MyDialog dialog(CWnd::FromHandle(adsw_acadMainWnd()));
//   dialog.DoModal();

#include "host/gui/module_instance.h"

class CAcExtensionModule {
public:
    // Initialises the class library's extension module for `module`, records the resource handle
    // that is current and the module's own, and puts the module's resources into the resource
    // chain. FALSE (and nothing recorded) when it was attached already or the handle is null.
    BOOL Attach(void* module);
    // Takes the module's resources out of the chain and clears the record.
    void Detach();
    BOOL Attached() const { return m_bAttached; }
    // The resource handle that was current when the module attached.
    void* DefaultResourceInstance() const { return m_hDefaultResource; }
    // The module's own resource handle.
    void* ModuleResourceInstance() const { return m_hModuleResource; }

    // Attach and Detach that also keep the module's handle for CAcModuleResourceOverride().
    inline BOOL AttachInstance(void* module);
    inline void DetachInstance();

private:
    BOOL m_bAttached = FALSE;
    AFX_EXTENSION_MODULE m_module;
    void* m_hDefaultResource = nullptr;
    void* m_hModuleResource = nullptr;
};

// The module's own handle, defined in each module by AC_IMPLEMENT_EXTENSION_MODULE.
extern void* _hdllInstance;

// Makes a module's resources current for the object's lifetime and puts the previous handle back.
class CAcModuleResourceOverride {
public:
    // The calling module's resources (its AC_IMPLEMENT_EXTENSION_MODULE record).
    CAcModuleResourceOverride() : CAcModuleResourceOverride(_hdllInstance) {}
    // Another module's resources; a null handle keeps the current one.
    explicit CAcModuleResourceOverride(void* resources) : m_previous(AfxGetResourceHandle()) {
        if (resources != nullptr)
            AfxSetResourceHandle(resources);
    }
    ~CAcModuleResourceOverride() { AfxSetResourceHandle(m_previous); }
    CAcModuleResourceOverride(const CAcModuleResourceOverride&) = delete;
    CAcModuleResourceOverride& operator=(const CAcModuleResourceOverride&) = delete;

    static void* ResourceInstance() { return _hdllInstance; }

private:
    void* m_previous;
};

inline BOOL CAcExtensionModule::AttachInstance(void* module) {
    if (!Attach(module))
        return FALSE;
    _hdllInstance = module;
    return TRUE;
}

inline void CAcExtensionModule::DetachInstance() {
    Detach();
    _hdllInstance = nullptr;
}

#define AC_IMPLEMENT_EXTENSION_MODULE(name)                                                                  \
    void* _hdllInstance = nullptr;                                                                           \
    CAcExtensionModule name;

#define AC_DECLARE_EXTENSION_MODULE(name) extern CAcExtensionModule name;
