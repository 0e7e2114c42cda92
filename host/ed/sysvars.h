#pragma once
// The system-variable table: every variable with its kind, default, read-only flag and scope.
// Session variables have one value; document variables one value per open document. Host code
// (views, layouts, the document manager) updates read-only values through SetInternal or binds a
// variable to a getter that reads its live source.

#include "host/base/cstring.h"
#include "host/ge/point3d.h"

#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace host {

enum class SysVarKind { Short, Long, Real, Text, Point2d, Point3d };
enum class SysVarScope { Session, Document };

using SysVarValue = std::variant<int, double, CString, AcGePoint3d>;

struct SysVarDef {
    SysVarKind kind;
    SysVarScope scope;
    bool readOnly;
    SysVarValue initial;
    int minValue = -32768; // bounds of integer variables
    int maxValue = 32767;
    bool positive = false; // a real that must be above 0
};

enum class SysVarResult { Ok, Unknown, ReadOnly, WrongKind, OutOfRange };

class SysVars {
public:
    using Getter = std::function<SysVarValue()>;
    using Setter = std::function<bool(const SysVarValue&)>;

    SysVars();

    const SysVarDef* Find(const CString& name) const;
    // The value for the current document (set with SetCurrentDocument); nullopt for an unknown name.
    std::optional<SysVarValue> Get(const CString& name) const;
    // A set from the API: refused for unknown and read-only names, a value of another kind or out of
    // range. Integers are accepted for reals; a 2D point for a 3D one (z = 0) and the reverse.
    SysVarResult Set(const CString& name, const SysVarValue& value);
    // A set by the host itself: read-only variables included; the kind still has to fit.
    SysVarResult SetInternal(const CString& name, const SysVarValue& value);
    // The variable's value now comes from (and a set goes to) these functions.
    void Bind(const CString& name, Getter getter, Setter setter = nullptr);

    // Per-document values: the document whose values Get/Set use, and forgetting a closed one.
    void SetCurrentDocument(const void* document) { m_currentDocument = document; }
    void ForgetDocument(const void* document) { m_documentValues.erase(document); }

private:
    SysVarResult Store(const CString& key, const SysVarDef& def, const SysVarValue& value);

    std::map<CString, SysVarDef> m_defs;
    std::map<CString, SysVarValue> m_sessionValues;
    std::map<const void*, std::map<CString, SysVarValue>> m_documentValues;
    std::map<CString, std::pair<Getter, Setter>> m_bindings;
    const void* m_currentDocument = nullptr;
};

} // namespace host
