/*
 * Keeps the run-time class tree: each class is a descriptor with a name and a parent, and kinship
 * is tested by walking the parents. Built-in classes enter through RegisterBuiltinClass,
 * application classes through newAcRxClass and NewRxClass, which checks the parent and any class
 * of the same name first. Both paths end in the one registry, which owns the descriptors and finds
 * them by name. Deleting a class takes it out of the name lookup but leaves its descriptor in
 * memory, so pointers to it stay valid.
 */
#include "host/db/rx.h"

#include "host/db/acdb.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// byName holds plain pointers to the classes that can be found now, while all owns every class
// made. An entry may leave byName, but nothing is to be removed from all, since child classes and
// callers keep raw pointers.
struct RxClassRegistry {
    std::map<std::wstring, AcRxClass*> byName;
    std::vector<std::unique_ptr<AcRxClass>> all; // registered and deleted classes, never freed early

    static RxClassRegistry& get() {
        static RxClassRegistry registry;
        return registry;
    }
    AcRxClass* make(std::wstring name, AcRxClass* parent, int dwgVersion, int maintenance, int proxyFlags,
                    AcRxPseudoConstructor constructor, std::wstring dxfName, std::wstring appName) {
        // The name is copied here, not moved like the other texts, because it is needed again as
        // the key below.
        all.push_back(std::make_unique<AcRxClass>(name, parent, dwgVersion, maintenance, proxyFlags,
                                                  constructor, std::move(dxfName), std::move(appName)));
        byName[name] = all.back().get();
        return all.back().get();
    }
    // Only clears the mark; the descriptor stays owned by the registry.
    static void retire(AcRxClass* cls) { cls->mRegistered = false; }
};

namespace {
// Null becomes an empty text, as a wide string cannot be built from a null pointer.
std::wstring Text(const ACHAR* text) {
    return text ? std::wstring(text) : std::wstring();
}

// Changes only the letters a to z, whatever the locale, so names compare the same on each system.
std::wstring Upper(std::wstring text) {
    for (auto& c : text)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

void WriteError(const ACHAR* message) {
    std::string text;
    // Characters of 128 and above are written as '?', which keeps the output plain ASCII. The
    // message itself must not be null.
    for (; *message != 0; ++message)
        text.push_back(*message < 128 ? static_cast<char>(*message) : '?');
    std::fprintf(stderr, "%s\n", text.c_str());
}
} // namespace

AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::gpDesc = nullptr;
// Registered on first use and remembered in gpDesc. The null parent makes it the root, where the
// walk in isDerivedFrom() ends.
AcRxClass* AcRxObject::desc() {
    if (gpDesc == nullptr)
        gpDesc = host::RegisterBuiltinClass(ACRX_T("AcRxObject"), nullptr, nullptr, nullptr);
    return gpDesc;
}
AcRxClass* AcRxObject::isA() const {
    return desc();
}
void AcRxObject::rxInit() {
    desc();
}
void AcRxObject::rxInit(AppNameChangeFuncPtr) {
    desc();
}
AcRxObject* AcRxObject::pseudoConstructor() {
    return nullptr;
}

// An object whose isA() gives null is of no kind at all.
bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
    const AcRxClass* mine = isA();
    return mine != nullptr && mine->isDerivedFrom(aClass);
}

// The base has nothing to copy, so clone() gives null and copyFrom() an error status; a class that
// can be copied supplies its own, as AcDbPlotSettings does with copyFrom().
AcRxObject* AcRxObject::clone() const {
    return nullptr;
}

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) {
    return Acad::eNotApplicable;
}

AcRxClass::AcRxClass(std::wstring name, AcRxClass* parent, int dwgVersion, int maintenanceVersion,
                     int proxyFlags, AcRxPseudoConstructor constructor, std::wstring dxfName,
                     std::wstring appName)
    : mName(std::move(name)), mDxfName(std::move(dxfName)), mAppName(std::move(appName)), mParent(parent),
      mDwgVersion(dwgVersion), mMaintenanceVersion(maintenanceVersion), mProxyFlags(proxyFlags),
      mConstructor(constructor) {
    // Uses mName, since the name parameter has been moved from by now.
    if (mDxfName.empty())
        mDxfName = mName;
}

// A class counts as derived from itself. Descriptors are compared by address, not by name, so a
// class deleted and registered again under its old name is a different one.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    if (other == nullptr)
        return false;
    for (const AcRxClass* cls = this; cls != nullptr; cls = cls->mParent)
        if (cls == other)
            return true;
    return false;
}

namespace host {

namespace {
// Registers the host's own classes before the first lookup by name, so that applications can
// name them as parents before any of their objects exists.
void EnsureCoreClasses() {
    static bool done = false;
    if (!done) {
        // Set before the call, so that a lookup made while the core classes are being registered
        // does not start the registration again.
        done = true;
        RegisterCoreClasses();
    }
}
} // namespace

// A null name gives null, which NewRxClass relies on to report a missing parent name as
// eKeyNotFound.
AcRxClass* FindRxClass(const ACHAR* className) {
    if (className == nullptr)
        return nullptr;
    EnsureCoreClasses();
    auto& registry = RxClassRegistry::get();
    const auto it = registry.byName.find(className);
    return it == registry.byName.end() ? nullptr : it->second;
}

AcRxClass* FindRxClassByDxfName(const ACHAR* dxfName) {
    if (dxfName == nullptr)
        return nullptr;
    EnsureCoreClasses();
    const std::wstring wanted = Upper(dxfName);
    // Goes through all registered classes, ignoring the case of a to z. When several share a DXF
    // name, the one whose class name sorts first is returned, since the map is ordered by class
    // name.
    for (const auto& [name, cls] : RxClassRegistry::get().byName)
        if (Upper(cls->dxfName()) == wanted)
            return cls;
    return nullptr;
}

AcRxClass* RegisterBuiltinClass(const ACHAR* className, AcRxClass* parent, const ACHAR* dxfName,
                                AcRxPseudoConstructor constructor) {
    auto& registry = RxClassRegistry::get();
    // A name already present returns its class and the other arguments are ignored, so repeated
    // calls do no harm.
    if (const auto it = registry.byName.find(className); it != registry.byName.end())
        return it->second;
    return RxClassRegistry::get().make(className, parent, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0,
                                       constructor, Text(dxfName), L"");
}

Acad::ErrorStatus NewRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion,
                             int maintenanceVersion, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                             const ACHAR* dxfName, const ACHAR* appName, AcRxClass*& result) {
    result = nullptr;
    if (className == nullptr || *className == 0)
        return Acad::eInvalidInput;
    AcRxClass* parent = FindRxClass(parentClassName);
    if (parent == nullptr)
        return Acad::eKeyNotFound;
    // Applies the same default as the AcRxClass constructor. Without it, registering a class again
    // with a null DXF name would compare an empty text with the stored class name and report a
    // mismatch.
    std::wstring dxf = Text(dxfName);
    if (dxf.empty())
        dxf = className;
    // Registering a class again with the same data returns the existing descriptor; a difference
    // in any compared item is refused, and the existing class is left as it was.
    if (AcRxClass* existing = FindRxClass(className)) {
        int maintenance = 0;
        const int version = existing->dwgVersion(maintenance);
        const bool same = existing->myParent() == parent && version == dwgVersion &&
                          maintenance == maintenanceVersion && existing->proxyFlags() == proxyFlags &&
                          existing->constructor() == pseudoConstructor && dxf == existing->dxfName() &&
                          Text(appName) == existing->appName();
        if (!same)
            return Acad::eClassMismatch;
        result = existing;
        return Acad::eOk;
    }
    result = RxClassRegistry::get().make(className, parent, dwgVersion, maintenanceVersion, proxyFlags,
                                         pseudoConstructor, dxf, Text(appName));
    return Acad::eOk;
}

} // namespace host

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                        const ACHAR* dxfName, const ACHAR* appName, AppNameChangeFuncPtr) {
    AcRxClass* result = nullptr;
    const Acad::ErrorStatus es = host::NewRxClass(className, parentClassName, dwgVersion, maintenanceVersion,
                                                  proxyFlags, pseudoConstructor, dxfName, appName, result);
    // Only these two failures are reported on stderr. A null or empty class name gives null
    // without a message.
    if (es == Acad::eClassMismatch)
        WriteError(ACRX_T("Class mismatch"));
    else if (es == Acad::eKeyNotFound)
        WriteError((L"Unknown parent class " + Text(parentClassName)).c_str());
    return result;
}

// Fills in the current drawing and maintenance versions, the same ones RegisterBuiltinClass uses.
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName, const ACHAR* appName) {
    return newAcRxClass(className, parentClassName, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, proxyFlags,
                        pseudoConstructor, dxfName, appName, nullptr);
}

void deleteAcRxClass(AcRxClass* pClassObj) {
    if (pClassObj == nullptr)
        return;
    auto& registry = RxClassRegistry::get();
    const auto it = registry.byName.find(pClassObj->name());
    // The address is checked as well as the name: after a class is deleted and its name registered
    // anew, a second delete of the old pointer must not remove the new class.
    if (it != registry.byName.end() && it->second == pClassObj) {
        registry.byName.erase(it);
        RxClassRegistry::retire(pClassObj);
    }
}

// Writes the message before ending the process and does not return; std::abort runs no
// destructors. A null message prints an empty line.
void acrx_abort(const ACHAR* message) {
    WriteError(message ? message : L"");
    std::abort();
}
