/*
 * Translates between resbuf nodes and the typed values of the current host's system-variable
 * table. Reading picks the result type from the variable's definition; writing picks the value
 * type from the node and leaves kind, range and read-only checks to the table. Both answer RTERROR
 * when there is no current host or an argument is null.
 */
#include "host/ed/sysvar_api.h"

#include "host/ed/editor_host.h"

int acedGetVar(const ACHAR* sym, resbuf* result) {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr || sym == nullptr || result == nullptr)
        return RTERROR;
    const CString name(sym);
    const host::SysVarDef* def = current->sysVars().Find(name);
    const std::optional<host::SysVarValue> value = current->sysVars().Get(name);
    if (def == nullptr || !value)
        return RTERROR;
    // The answer is a single node: whatever the caller had linked behind it is detached, so a walk
    // along the chain ends here.
    result->rbnext = nullptr;
    switch (def->kind) {
    case host::SysVarKind::Short:
        result->restype = RTSHORT;
        result->resval.rint = static_cast<short>(std::get<int>(*value));
        break;
    case host::SysVarKind::Long:
        result->restype = RTLONG;
        result->resval.rlong = std::get<int>(*value);
        break;
    case host::SysVarKind::Real:
        result->restype = RTREAL;
        result->resval.rreal = std::get<double>(*value);
        break;
    case host::SysVarKind::Text:
        result->restype = RTSTR;
        result->resval.rstring = acutNewString(std::get<CString>(*value).GetString());
        break;
    case host::SysVarKind::Point2d:
    case host::SysVarKind::Point3d: {
        const AcGePoint3d& p = std::get<AcGePoint3d>(*value);
        result->restype = def->kind == host::SysVarKind::Point2d ? RTPOINT : RT3DPOINT;
        result->resval.rpoint[0] = p.x;
        result->resval.rpoint[1] = p.y;
        result->resval.rpoint[2] = def->kind == host::SysVarKind::Point2d ? 0.0 : p.z;
        break;
    }
    }
    return RTNORM;
}

int acedSetVar(const ACHAR* sym, const resbuf* value) {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr || sym == nullptr || value == nullptr)
        return RTERROR;
    host::SysVarValue converted;
    switch (value->restype) {
    case RTSHORT:
        // Both integer codes become int, the one integer type of SysVarValue, so RTLONG 2 sets a
        // Short variable just as RTSHORT 2 does.
        converted = static_cast<int>(value->resval.rint);
        break;
    case RTLONG:
        converted = static_cast<int>(value->resval.rlong);
        break;
    case RTREAL:
        converted = value->resval.rreal;
        break;
    case RTSTR:
        if (value->resval.rstring == nullptr)
            return RTERROR;
        converted = CString(value->resval.rstring);
        break;
    case RTPOINT:
        // The third coordinate of a 2D point is not read, so the caller need not fill it.
        converted = AcGePoint3d(value->resval.rpoint[0], value->resval.rpoint[1], 0.0);
        break;
    case RT3DPOINT:
        converted = AcGePoint3d(value->resval.rpoint[0], value->resval.rpoint[1], value->resval.rpoint[2]);
        break;
    default:
        return RTERROR;
    }
    // The table's separate reasons for refusing a value all become RTERROR here.
    return current->SetSysVar(CString(sym), converted) == host::SysVarResult::Ok ? RTNORM : RTERROR;
}
