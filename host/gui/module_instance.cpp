// The module handle: the resource registry's address.

#include "host/gui/module_instance.h"

#include "host/gui/resource_registry.h"

void* AfxGetInstanceHandle() {
    return &host::gui::ResourceRegistry::Instance();
}

void* AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}
