#include "host/ed/rx_dictionary.h"

#include "host/ed/editor_host.h"

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
    if (key == nullptr)
        return nullptr;
    const auto it = m_entries.find(CString(key));
    return it != m_entries.end() ? it->second : nullptr;
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* pObject) {
    if (key == nullptr || *key == 0)
        return nullptr;
    AcRxObject*& slot = m_entries[CString(key)];
    AcRxObject* previous = slot;
    slot = pObject;
    return previous;
}

AcRxObject* AcRxDictionary::remove(const ACHAR* key) {
    if (key == nullptr)
        return nullptr;
    const auto it = m_entries.find(CString(key));
    if (it == m_entries.end())
        return nullptr;
    AcRxObject* previous = it->second;
    m_entries.erase(it);
    return previous;
}

AcRxDictionary* acrxSysRegistry() {
    if (host::EditorHost* current = host::EditorHost::Current())
        return &current->sysRegistry();
    static AcRxDictionary empty;
    return &empty;
}
