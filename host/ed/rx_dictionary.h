#pragma once
// A dictionary of run-time objects by name, and the system registry that holds the host's
// services ("ACAD_REGISTERED_COMMANDS", "AcEditor").

#include "host/base/cstring.h"
#include "host/db/rx.h"

#include <map>

class AcRxDictionary : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxDictionary);

    // The object under the key (exact match), or null.
    AcRxObject* at(const ACHAR* key) const;
    // Stores the object and answers the one it replaced (or null). The dictionary owns nothing.
    AcRxObject* atPut(const ACHAR* key, AcRxObject* pObject);
    // Removes the entry and answers its object (or null).
    AcRxObject* remove(const ACHAR* key);
    bool has(const ACHAR* key) const { return at(key) != nullptr; }
    Adesk::UInt32 numEntries() const { return static_cast<Adesk::UInt32>(m_entries.size()); }

private:
    std::map<CString, AcRxObject*> m_entries;
};

// The current host's system registry; without a host, an empty dictionary.
AcRxDictionary* acrxSysRegistry();
