// The modules' resources, the resource chain and the current resource handle.

#include "host/gui/module_resources.h"

#include "host/gui/module_instance.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace host::gui {
namespace {

struct ResourceState {
    std::map<void*, std::unique_ptr<ResourceRegistry>> modules;
    std::vector<void*> chain;
    void* current = nullptr;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// The modules a lookup by id searches, in order, each once.
std::vector<void*> SearchOrder() {
    ResourceState& state = State();
    std::vector<void*> order;
    auto add = [&](void* instance) {
        if (instance != nullptr && std::find(order.begin(), order.end(), instance) == order.end())
            order.push_back(instance);
    };
    add(AfxGetResourceHandle());
    for (void* instance : state.chain)
        add(instance);
    add(ProgramInstance());
    return order;
}

template <typename T, typename Get> const T* Find(Get get) {
    for (void* instance : SearchOrder())
        if (const ResourceRegistry* resources = ResourcesOf(instance))
            if (const T* found = get(*resources))
                return found;
    return nullptr;
}

// True when `address` lies in the object the dlopen handle `instance` maps, so that a symbol
// found through a dependency of the module is not taken for the module's own.
bool InModule(void* instance, const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return false;
    void* owner = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (owner == nullptr)
        return false;
    dlclose(owner);
    return owner == instance;
}

} // namespace

void* ProgramInstance() {
    static void* const program = dlopen(nullptr, RTLD_NOW);
    return program;
}

bool AttachModuleResources(void* instance, const ModuleResourceImage& image, std::string* error) {
    ResourceState& state = State();
    state.modules.erase(instance);
    if (image.files == nullptr || image.mainScript == nullptr) {
        if (error)
            *error = "the module's resource image is empty";
        return false;
    }
    auto resources = std::make_unique<ResourceRegistry>();
    if (!resources->Load(*image.files, image.mainScript, error))
        return false;
    state.modules[instance] = std::move(resources);
    return true;
}

bool AttachModuleImage(void* instance, std::string* error) {
    const void* symbol = dlsym(instance, "quorlinModuleResources");
    if (symbol == nullptr || !InModule(instance, symbol))
        return true;
    return AttachModuleResources(instance, *static_cast<const ModuleResourceImage*>(symbol), error);
}

void DetachModuleResources(void* instance) {
    ResourceState& state = State();
    state.modules.erase(instance);
    LeaveResourceChain(instance);
    if (state.current == instance)
        state.current = nullptr;
}

const ResourceRegistry* ResourcesOf(void* instance) {
    const ResourceState& state = State();
    const auto it = state.modules.find(instance);
    return it == state.modules.end() ? nullptr : it->second.get();
}

void JoinResourceChain(void* instance) {
    std::vector<void*>& chain = State().chain;
    if (instance != nullptr && std::find(chain.begin(), chain.end(), instance) == chain.end())
        chain.push_back(instance);
}

void LeaveResourceChain(void* instance) {
    std::erase(State().chain, instance);
}

void* FindResourceModule(ResourceType type, int id) {
    for (void* instance : SearchOrder()) {
        const ResourceRegistry* r = ResourcesOf(instance);
        if (r == nullptr)
            continue;
        const bool found = type == ResourceType::Dialog   ? r->Dialog(id) != nullptr
                           : type == ResourceType::Menu   ? r->Menu(id) != nullptr
                           : type == ResourceType::String ? r->String(id) != nullptr
                                                          : r->FileData(type, id) != nullptr;
        if (found)
            return instance;
    }
    return nullptr;
}

const DialogTemplate* FindDialog(int id) {
    return Find<DialogTemplate>([id](const ResourceRegistry& r) { return r.Dialog(id); });
}

const MenuTemplate* FindMenu(int id) {
    return Find<MenuTemplate>([id](const ResourceRegistry& r) { return r.Menu(id); });
}

const std::string* FindString(int id) {
    return Find<std::string>([id](const ResourceRegistry& r) { return r.String(id); });
}

const std::string* FindFileData(ResourceType type, int id) {
    return Find<std::string>([type, id](const ResourceRegistry& r) { return r.FileData(type, id); });
}

const std::string* ModuleFileData(void* instance, ResourceType type, int id) {
    if (instance == nullptr)
        return FindFileData(type, id);
    const ResourceRegistry* resources = ResourcesOf(instance);
    return resources != nullptr ? resources->FileData(type, id) : nullptr;
}

} // namespace host::gui

void* AfxGetInstanceHandle() {
    return host::gui::ProgramInstance();
}

void* AfxGetResourceHandle() {
    void* current = host::gui::State().current;
    return current != nullptr ? current : host::gui::ProgramInstance();
}

void AfxSetResourceHandle(void* instance) {
    host::gui::State().current = instance;
}

void* AfxFindResourceHandle(LPCTSTR name, LPCTSTR type) {
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    const auto kind = reinterpret_cast<ULONG_PTR>(type);
    if (id == 0 || id > 0xFFFF)
        return AfxGetResourceHandle();
    host::gui::ResourceType resourceType = host::gui::ResourceType::Dialog;
    switch (kind) {
    case 1:
        resourceType = host::gui::ResourceType::Cursor;
        break;
    case 2:
        resourceType = host::gui::ResourceType::Bitmap;
        break;
    case 3:
        resourceType = host::gui::ResourceType::Icon;
        break;
    case 4:
        resourceType = host::gui::ResourceType::Menu;
        break;
    case 6:
        resourceType = host::gui::ResourceType::String;
        break;
    default:
        break;
    }
    void* found = host::gui::FindResourceModule(resourceType, static_cast<int>(id));
    return found != nullptr ? found : AfxGetResourceHandle();
}
