#pragma once

#include "host/base/adesk.h"
#include "host/base/status.h"

#include <string>

class AcRxClass;
class AcRxObject;

using AppNameChangeFuncPtr = void (*)(const AcRxClass* classObj, ACHAR*& newAppName, int saveVer);
using AcRxPseudoConstructor = AcRxObject* (*)();

// Run-time class members of a class: its descriptor, checked cast, isA, registration and factory.
#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                                                     \
    static AcRxClass* gpDesc;                                                                                \
    static AcRxClass* desc();                                                                                \
    static CLASS_NAME* cast(const AcRxObject* inPtr) {                                                       \
        return (inPtr == nullptr || !inPtr->isKindOf(CLASS_NAME::desc()))                                    \
                   ? nullptr                                                                                 \
                   : static_cast<CLASS_NAME*>(const_cast<AcRxObject*>(inPtr));                               \
    }                                                                                                        \
    AcRxClass* isA() const override;                                                                         \
    static void rxInit();                                                                                    \
    static void rxInit(AppNameChangeFuncPtr);                                                                \
    static AcRxObject* pseudoConstructor()

// The root of every class with run-time class information.
class AcRxObject {
public:
    AcRxObject() = default;
    AcRxObject(const AcRxObject&) = default;
    AcRxObject& operator=(const AcRxObject&) = default;
    virtual ~AcRxObject();
    // The root declares by hand what ACRX_DECLARE_MEMBERS gives every other class, as its isA is
    // the one the others override.
    static AcRxClass* gpDesc;
    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
    virtual AcRxClass* isA() const;
    static void rxInit();
    static void rxInit(AppNameChangeFuncPtr);
    static AcRxObject* pseudoConstructor();

    bool isKindOf(const AcRxClass* aClass) const;
    // A deep copy outside any database, or null when the class cannot be copied.
    virtual AcRxObject* clone() const;
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
};

// A run-time class: its names, its parent and its factory.
class AcRxClass {
public:
    AcRxClass(std::wstring name, AcRxClass* parent, int dwgVersion, int maintenanceVersion, int proxyFlags,
              AcRxPseudoConstructor constructor, std::wstring dxfName, std::wstring appName);

    const ACHAR* name() const { return mName.c_str(); }
    // The class's DXF record name; the class name when none was given.
    const ACHAR* dxfName() const { return mDxfName.c_str(); }
    const ACHAR* appName() const { return mAppName.c_str(); }
    AcRxClass* myParent() const { return mParent; }
    int proxyFlags() const { return mProxyFlags; }
    int dwgVersion(int& maintenanceVersion) const {
        maintenanceVersion = mMaintenanceVersion;
        return mDwgVersion;
    }
    AcRxPseudoConstructor constructor() const { return mConstructor; }
    // A new instance from the factory, or null for a class without one.
    AcRxObject* create() const { return mConstructor ? mConstructor() : nullptr; }
    // This class or one of its ancestors is `other`.
    bool isDerivedFrom(const AcRxClass* other) const;
    // Still in the class registry (a deleted class stays alive for the objects that use it).
    bool isRegistered() const { return mRegistered; }

private:
    friend struct RxClassRegistry;
    std::wstring mName;
    std::wstring mDxfName;
    std::wstring mAppName;
    AcRxClass* mParent = nullptr;
    int mDwgVersion = 0;
    int mMaintenanceVersion = 0;
    int mProxyFlags = 0;
    AcRxPseudoConstructor mConstructor = nullptr;
    bool mRegistered = true;
};

// Registers a class under its name. A name already registered with the same descriptor answers the
// registered class; with another descriptor (or an unknown parent) the answer is null and
// "Class mismatch" (or the missing parent) is written to standard error.
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr, const ACHAR* dxfName = nullptr,
                        const ACHAR* appName = nullptr);
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr, const ACHAR* dxfName = nullptr,
                        const ACHAR* appName = nullptr, AppNameChangeFuncPtr func = nullptr);
// Removes the class from the registry. The descriptor itself stays alive, so objects of the class
// that are still around keep answering isA() and their data.
void deleteAcRxClass(AcRxClass* pClassObj);
// Writes the message to standard error and ends the process, as the platform's fatal error does.
[[noreturn]] void acrx_abort(const ACHAR* message);

namespace host {
// newAcRxClass with a status: eClassMismatch for another descriptor under a registered name,
// eInvalidInput for an empty name, eKeyNotFound for an unknown parent.
Acad::ErrorStatus NewRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion,
                             int maintenanceVersion, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                             const ACHAR* dxfName, const ACHAR* appName, AcRxClass*& result);
// Registered class by name (exact) or by DXF name (without regard to case); null when none.
AcRxClass* FindRxClass(const ACHAR* className);
AcRxClass* FindRxClassByDxfName(const ACHAR* dxfName);
// Registers the database's own classes (done before the first lookup by name).
void RegisterCoreClasses();
// Used by the host's own classes: registers on first use, parent first.
AcRxClass* RegisterBuiltinClass(const ACHAR* className, AcRxClass* parent, const ACHAR* dxfName,
                                AcRxPseudoConstructor constructor);
} // namespace host

#define ACRX_HOST_MEMBERS_COMMON(CLASS_NAME)                                                                 \
    AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                                 \
    AcRxClass* CLASS_NAME::isA() const {                                                                     \
        return CLASS_NAME::desc();                                                                           \
    }                                                                                                        \
    void CLASS_NAME::rxInit() {                                                                              \
        CLASS_NAME::desc();                                                                                  \
    }                                                                                                        \
    void CLASS_NAME::rxInit(AppNameChangeFuncPtr) {                                                          \
        CLASS_NAME::desc();                                                                                  \
    }

// Members of a host class that can be made by its factory; DXF_NAME is a wide literal or nullptr.
#define ACRX_HOST_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DXF_NAME)                                         \
    ACRX_HOST_MEMBERS_COMMON(CLASS_NAME)                                                                     \
    AcRxObject* CLASS_NAME::pseudoConstructor() {                                                            \
        return new CLASS_NAME();                                                                             \
    }                                                                                                        \
    AcRxClass* CLASS_NAME::desc() {                                                                          \
        if (gpDesc == nullptr)                                                                               \
            gpDesc = host::RegisterBuiltinClass(ACRX_T(#CLASS_NAME), PARENT_CLASS::desc(), DXF_NAME,         \
                                                &CLASS_NAME::pseudoConstructor);                             \
        return gpDesc;                                                                                       \
    }

// Members of an abstract host class (no factory).
#define ACRX_HOST_NO_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS)                                           \
    ACRX_HOST_MEMBERS_COMMON(CLASS_NAME)                                                                     \
    AcRxObject* CLASS_NAME::pseudoConstructor() {                                                            \
        return nullptr;                                                                                      \
    }                                                                                                        \
    AcRxClass* CLASS_NAME::desc() {                                                                          \
        if (gpDesc == nullptr)                                                                               \
            gpDesc =                                                                                         \
                host::RegisterBuiltinClass(ACRX_T(#CLASS_NAME), PARENT_CLASS::desc(), nullptr, nullptr);     \
        return gpDesc;                                                                                       \
    }

// Members of a class registered at run time by an application (rxInit at load, deleteAcRxClass at
// unload). desc() looks the class up by name once and caches it; rxInit() accepts a class already
// registered as this very descriptor and aborts with "Class mismatch" when the name belongs to another.
#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINTENANCE_VERSION, PROXY_FLAGS,     \
                                DXF_NAME, APP)                                                               \
    AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                                 \
    AcRxClass* CLASS_NAME::desc() {                                                                          \
        if (gpDesc == nullptr)                                                                               \
            gpDesc = host::FindRxClass(ACRX_T(#CLASS_NAME));                                                 \
        return gpDesc;                                                                                       \
    }                                                                                                        \
    AcRxClass* CLASS_NAME::isA() const {                                                                     \
        return CLASS_NAME::desc();                                                                           \
    }                                                                                                        \
    AcRxObject* CLASS_NAME::pseudoConstructor() {                                                            \
        return new CLASS_NAME();                                                                             \
    }                                                                                                        \
    void CLASS_NAME::rxInit(AppNameChangeFuncPtr) {                                                          \
        CLASS_NAME::rxInit();                                                                                \
    }                                                                                                        \
    void CLASS_NAME::rxInit() {                                                                              \
        if (gpDesc != nullptr) {                                                                             \
            AcRxClass* registered = host::FindRxClass(ACRX_T(#CLASS_NAME));                                  \
            if (registered != nullptr) {                                                                     \
                if (registered == gpDesc)                                                                    \
                    return;                                                                                  \
                acrx_abort(ACRX_T("Class mismatch"));                                                        \
            }                                                                                                \
        }                                                                                                    \
        gpDesc = newAcRxClass(ACRX_T(#CLASS_NAME), ACRX_T(#PARENT_CLASS), DWG_VERSION, MAINTENANCE_VERSION,  \
                              PROXY_FLAGS, &CLASS_NAME::pseudoConstructor, ACRX_T(#DXF_NAME), ACRX_T(#APP)); \
    }
