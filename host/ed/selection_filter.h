#pragma once
// Selection filters: a resbuf chain as acedSSGet takes it. Supported: 0 entity type (DXF names, a
// comma list), 8 layer and 2 block name (comma lists), 62 colour index; names without regard to case,
// with "*" and "?" wildcards; -4 "<or" "or>", "<and" "and>", "<not" "not>" groups. Custom classes
// match by their class's DXF name, proxies by the DXF name of the class they stand for.

#include "host/base/cstring.h"
#include "host/db/resbuf.h"

#include <memory>
#include <optional>

class AcDbEntity;

namespace host {

class SelectionFilter {
public:
    // Nullopt for a filter it cannot read (unknown code, unbalanced group); a null chain accepts all.
    static std::optional<SelectionFilter> Parse(const resbuf* chain);
    bool Accepts(const AcDbEntity& entity) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

// The DXF record name the entity is written under ("LINE", "INSERT", a custom class's name).
CString EntityDxfName(const AcDbEntity& entity);
// Case-insensitive match against a comma list of patterns with "*" and "?".
bool MatchesNameList(const CString& name, const CString& patterns);

} // namespace host
