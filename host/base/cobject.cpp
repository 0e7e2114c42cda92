/*
 * Class tests follow the base pointers from an object's own record towards CObject's, whose null
 * base ends the chain.
 */
#include "host/base/cobject.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    return cls != nullptr && GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // The chain ends at CObject; a depth cap guards against a damaged chain.
    const CRuntimeClass* cls = this;
    for (int depth = 0; cls != nullptr && depth < 256; ++depth, cls = cls->m_pBaseClass) {
        // Records are compared by address, not by name, so two classes of the same name stay
        // distinct.
        if (cls == base)
            return TRUE;
    }
    return FALSE;
}

CObject* AfxDynamicDownCast(const CRuntimeClass* cls, CObject* object) {
    // A null object is tested first, since IsKindOf makes a virtual call on it.
    return object != nullptr && object->IsKindOf(cls) ? object : nullptr;
}
