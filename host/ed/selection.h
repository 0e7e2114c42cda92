#pragma once
// Selection sets and entity names of the command-line API.
//
// An entity name (ads_name) is the object id's value and 0; the host answers only names it gave out
// for objects of an open drawing. A selection set name is a number and 1. acedSSGet modes:
//   "_:$" prompted, many objects ("$": pt1 is an array of two prompts, the first shown); answers are
//         points (pick the topmost displayed entity within PICKBOX), "W"/"C" then two corners,
//         "F" then fence points and Enter, "ALL", "L" (the last entity of the current space that
//         shows), "R"/"A" (remove/add mode), "H" then a handle; Enter ends. Enter on an empty set
//         answers RTERROR, cancel RTCAN.
//   "_:S:$" (or any mode with ":S") as above, ending after the first pick or window that finds some.
//   "X" every entity of the drawing; "W"/"C" pt1, pt2 corners (UCS); "F" pt1 a resbuf chain of points;
//   "L" as the answer L. A filter applies to every mode (see SelectionFilter).

#include "host/db/object_id.h"
#include "host/db/resbuf.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace host {

class SelectionSets {
public:
    // A new set holding the ids; writes its name.
    void Create(const std::vector<AcDbObjectId>& ids, ads_name name);
    std::vector<AcDbObjectId>* Find(const Adesk::IntPtr* name);
    bool Free(const Adesk::IntPtr* name) { return name != nullptr && m_sets.erase(name[0]) > 0; }

    // Entity names: given out for an id, and the id of a name given out (null when unknown or stale).
    void NameOf(AcDbObjectId id, ads_name name);
    AcDbObjectId IdOf(const Adesk::IntPtr* name) const;

private:
    std::map<Adesk::IntPtr, std::vector<AcDbObjectId>> m_sets;
    Adesk::IntPtr m_next = 1;
    struct Issued {
        const AcDbDatabase* db;
        Adesk::UInt64 handle;
    };
    std::unordered_map<Adesk::IntPtr, Issued> m_names;
};

} // namespace host

int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
// A null entity and set make a new empty set; a null set a new set with the entity; else the entity
// is added to the set (result names the same set).
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
int acedSSDel(const ads_name ename, const ads_name ss);
int acedSSLength(const ads_name sname, Adesk::Int32* len);
int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres);
int acedSSFree(const ads_name sname);
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
// The last entity appended to a space of the working drawing (not erased).
int acdbEntLast(ads_name result);
// The entity after ent in its space (the first of model space for a null name); RTERROR at the end.
int acdbEntNext(const ads_name ent, ads_name result);
