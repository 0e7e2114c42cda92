// The extension-module records and the resource chain's library objects.

#include "host/gui/ac_extension_module.h"
#include "host/gui/module_instance.h"
#include "host/gui/module_resources.h"

#include <algorithm>
#include <vector>

namespace {

// Built on first use, so a library object created during static initialisation finds it ready. The
// list does not own its objects.
std::vector<CDynLinkLibrary*>& Libraries() {
    static std::vector<CDynLinkLibrary*> libraries;
    return libraries;
}

} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, void* module) {
    if (module == nullptr)
        return FALSE;
    state.hModule = module;
    state.hResource = module;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    if (!state.bInitialized)
        return;
    // The matches are gathered first, because each delete removes an entry from Libraries() and
    // would upset a loop running over it.
    std::vector<CDynLinkLibrary*> mine;
    for (CDynLinkLibrary* library : Libraries())
        if (library->m_hModule == state.hModule)
            mine.push_back(library);
    for (CDynLinkLibrary* library : mine)
        delete library;
    // Clears bInitialized too, so a second call does nothing.
    state = AFX_EXTENSION_MODULE{};
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(system) {
    Libraries().push_back(this);
    host::gui::JoinResourceChain(m_hResource);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    // This object leaves the list before the search, so only others count. The resource handle
    // stays in the chain until its last user is gone.
    std::erase(Libraries(), this);
    const bool shared =
        std::any_of(Libraries().begin(), Libraries().end(),
                    [this](const CDynLinkLibrary* other) { return other->m_hResource == m_hResource; });
    if (!shared)
        host::gui::LeaveResourceChain(m_hResource);
}

// A second Attach fails until Detach is called, and a null module changes nothing.
BOOL CAcExtensionModule::Attach(void* module) {
    if (m_bAttached || !AfxInitExtensionModule(m_module, module))
        return FALSE;
    m_hDefaultResource = AfxGetResourceHandle();
    m_hModuleResource = module;
    new CDynLinkLibrary(m_module); // deleted by AfxTermExtensionModule
    m_bAttached = TRUE;
    return TRUE;
}

void CAcExtensionModule::Detach() {
    if (!m_bAttached)
        return;
    // Deletes the library object made in Attach, found through the module handle still held in
    // m_module.
    AfxTermExtensionModule(m_module);
    m_hDefaultResource = nullptr;
    m_hModuleResource = nullptr;
    m_bAttached = FALSE;
}
