/*
 * Holds the definitions of the system variables and finds or stores their values. A name is first
 * normalised by Key and looked up in m_defs; a read then tries a binding, the stored value and the
 * default, in that order. A write goes through Store, which converts and checks the value before
 * it reaches a setter or one of the two value maps. Document variables are stored under
 * m_currentDocument, so SetCurrentDocument has to be called before values of another document are
 * read or set.
 */
#include "host/ed/sysvars.h"

namespace host {

namespace {

// The maps compare keys exactly, so each lookup and each binding has to pass through here: "
// ltscale " becomes "LTSCALE".
CString Key(const CString& name) {
    CString key = name;
    key.Trim();
    key.MakeUpper();
    return key;
}

// The value converted to the variable's kind, or nullopt when it does not fit.
std::optional<SysVarValue> Fit(const SysVarDef& def, const SysVarValue& value) {
    switch (def.kind) {
    case SysVarKind::Short:
    case SysVarKind::Long:
        if (const int* i = std::get_if<int>(&value))
            return *i;
        return std::nullopt;
    case SysVarKind::Real:
        if (const double* d = std::get_if<double>(&value))
            return *d;
        // An integer is widened for a real, so 2 given to LTSCALE is stored as 2.0. The reverse is
        // refused, as it could lose the fraction.
        if (const int* i = std::get_if<int>(&value))
            return static_cast<double>(*i);
        return std::nullopt;
    case SysVarKind::Text:
        if (const CString* s = std::get_if<CString>(&value))
            return *s;
        return std::nullopt;
    case SysVarKind::Point2d:
        // Dropping z here keeps a 2D variable's z at 0 whatever the caller passed.
        if (const AcGePoint3d* p = std::get_if<AcGePoint3d>(&value))
            return AcGePoint3d(p->x, p->y, 0.0);
        return std::nullopt;
    case SysVarKind::Point3d:
        if (const AcGePoint3d* p = std::get_if<AcGePoint3d>(&value))
            return *p;
        return std::nullopt;
    }
    return std::nullopt;
}

SysVarDef Short(SysVarScope scope, bool readOnly, int initial, int minValue = -32768, int maxValue = 32767) {
    return SysVarDef{SysVarKind::Short, scope, readOnly, initial, minValue, maxValue};
}
// The two integer bounds are filled in only to reach `positive`, the member after them. Store
// compares bounds with int values alone, so they do not limit a real.
SysVarDef Real(SysVarScope scope, bool readOnly, double initial, bool positive = false) {
    return SysVarDef{SysVarKind::Real, scope, readOnly, initial, -32768, 32767, positive};
}
SysVarDef Text(SysVarScope scope, bool readOnly, const char* initial) {
    return SysVarDef{SysVarKind::Text, scope, readOnly, CString(initial)};
}
SysVarDef Point(SysVarKind kind, SysVarScope scope, bool readOnly, AcGePoint3d initial) {
    return SysVarDef{kind, scope, readOnly, initial};
}

constexpr auto S = SysVarScope::Session;
constexpr auto D = SysVarScope::Document;
constexpr bool RO = true;
constexpr bool RW = false;

} // namespace

SysVars::SysVars() {
    // Names must be written in upper case, as Key produces them, or no lookup would find them.
    // Each default must already hold the type of its kind, because Get returns it without passing
    // it through Fit.
    m_defs = {
        {"ACADVER", Text(S, RO, "25.1s")},
        {"ACADPREFIX", Text(S, RO, "")},
        {"BACKGROUNDPLOT", Short(S, RW, 2, 0, 3)},
        {"BACKZ", Real(D, RO, 0.0)},
        {"CELTSCALE", Real(D, RW, 1.0, true)},
        {"CMDACTIVE", Short(S, RO, 0)},
        {"CMDECHO", Short(S, RW, 1, 0, 1)},
        {"CMDNAMES", Text(S, RO, "")},
        {"CPROFILE", Text(S, RO, "<<未命名配置>>")},
        {"CTAB", Text(D, RW, "Model")},
        {"CVPORT", Short(D, RW, 2, 1, 32767)},
        {"DBMOD", Short(D, RO, 0)},
        {"DWGNAME", Text(D, RO, "Drawing1.dxf")},
        {"DWGPREFIX", Text(D, RO, "")},
        {"EPDFSHX", Short(S, RW, 1, 0, 1)},
        {"FILEDIA", Short(S, RW, 1, 0, 1)},
        {"FRONTZ", Real(D, RO, 0.0)},
        {"IMAGEFRAME", Short(D, RW, 1, 0, 2)},
        {"LENSLENGTH", Real(D, RO, 50.0)},
        {"LOCALROOTPREFIX", Text(S, RO, "")},
        {"LTSCALE", Real(D, RW, 1.0, true)},
        {"MEASUREMENT", Short(D, RW, 1, 0, 1)},
        {"MENUBAR", Short(S, RW, 0, 0, 1)},
        {"OSMODE", Short(S, RW, 4133, 0, 32767)},
        {"PDFSHX", Short(S, RW, 1, 0, 1)},
        {"PICKBOX", Short(S, RW, 3, 0, 50)},
        {"PSTYLEMODE", Short(D, RO, 1, 0, 1)},
        {"ROAMABLEROOTPREFIX", Text(S, RO, "")},
        {"SCREENSIZE", Point(SysVarKind::Point2d, S, RO, AcGePoint3d(1600.0, 900.0, 0.0))},
        {"SDI", Short(S, RW, 0, 0, 3)},
        {"TARGET", Point(SysVarKind::Point3d, D, RO, AcGePoint3d(0.0, 0.0, 0.0))},
        {"TILEMODE", Short(D, RW, 1, 0, 1)},
        {"UCSFOLLOW", Short(D, RW, 0, 0, 1)},
        {"UCSXDIR", Point(SysVarKind::Point3d, D, RO, AcGePoint3d(1.0, 0.0, 0.0))},
        {"UCSYDIR", Point(SysVarKind::Point3d, D, RO, AcGePoint3d(0.0, 1.0, 0.0))},
        {"VIEWCTR", Point(SysVarKind::Point3d, D, RO, AcGePoint3d(210.0, 148.5, 0.0))},
        {"VIEWDIR", Point(SysVarKind::Point3d, D, RO, AcGePoint3d(0.0, 0.0, 1.0))},
        {"VIEWMODE", Short(D, RO, 0)},
        {"VIEWSIZE", Real(D, RO, 297.0)},
        {"VIEWTWIST", Real(D, RO, 0.0)},
        {"WORLDUCS", Short(D, RO, 1, 0, 1)},
        {"WSCURRENT", Text(S, RW, "草图与注释")},
    };
}

const SysVarDef* SysVars::Find(const CString& name) const {
    const auto it = m_defs.find(Key(name));
    return it != m_defs.end() ? &it->second : nullptr;
}

std::optional<SysVarValue> SysVars::Get(const CString& name) const {
    const CString key = Key(name);
    const auto def = m_defs.find(key);
    if (def == m_defs.end())
        return std::nullopt;
    // A binding hides stored values and the default. Its result passes through Fit, so callers can
    // rely on the type that the kind promises; a getter that returns another kind yields nullopt.
    if (const auto bound = m_bindings.find(key); bound != m_bindings.end())
        return Fit(def->second, bound->second.first());
    if (def->second.scope == SysVarScope::Document) {
        const auto doc = m_documentValues.find(m_currentDocument);
        if (doc != m_documentValues.end())
            if (const auto value = doc->second.find(key); value != doc->second.end())
                return value->second;
        // Reached when the current document has no value of its own for this variable; a value set
        // in another document does not show here.
        return def->second.initial;
    }
    const auto value = m_sessionValues.find(key);
    return value != m_sessionValues.end() ? value->second : def->second.initial;
}

SysVarResult SysVars::Set(const CString& name, const SysVarValue& value) {
    const CString key = Key(name);
    const auto def = m_defs.find(key);
    if (def == m_defs.end())
        return SysVarResult::Unknown;
    if (def->second.readOnly)
        return SysVarResult::ReadOnly;
    return Store(key, def->second, value);
}

// Differs from Set only in skipping the read-only test; kind, range and binding checks in Store
// still apply.
SysVarResult SysVars::SetInternal(const CString& name, const SysVarValue& value) {
    const CString key = Key(name);
    const auto def = m_defs.find(key);
    if (def == m_defs.end())
        return SysVarResult::Unknown;
    return Store(key, def->second, value);
}

SysVarResult SysVars::Store(const CString& key, const SysVarDef& def, const SysVarValue& value) {
    const std::optional<SysVarValue> fitted = Fit(def, value);
    if (!fitted)
        return SysVarResult::WrongKind;
    // The bounds are inclusive: BACKGROUNDPLOT takes 0 to 3, and 4 is OutOfRange.
    if (const int* i = std::get_if<int>(&*fitted); i != nullptr && (*i < def.minValue || *i > def.maxValue))
        return SysVarResult::OutOfRange;
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // refused along with zero and negative values.
    if (const double* d = std::get_if<double>(&*fitted); d != nullptr && def.positive && !(*d > 0.0))
        return SysVarResult::OutOfRange;
    if (const auto bound = m_bindings.find(key); bound != m_bindings.end()) {
        // A variable bound without a setter has no place to store a value, so even SetInternal
        // gets ReadOnly.
        if (!bound->second.second)
            return SysVarResult::ReadOnly;
        // The setter receives the converted value, and its refusal is reported as OutOfRange.
        // Nothing is stored in the table.
        return bound->second.second(*fitted) ? SysVarResult::Ok : SysVarResult::OutOfRange;
    }
    if (def.scope == SysVarScope::Document)
        m_documentValues[m_currentDocument][key] = *fitted;
    else
        m_sessionValues[key] = *fitted;
    return SysVarResult::Ok;
}

void SysVars::Bind(const CString& name, Getter getter, Setter setter) {
    // Binding a name again replaces its earlier functions. The name is not checked against m_defs,
    // but Get and Store are reached only for defined names, so a binding for an unknown one has no
    // effect.
    m_bindings[Key(name)] = {std::move(getter), std::move(setter)};
}

} // namespace host
