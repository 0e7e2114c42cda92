#include "host/ed/selection.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/ed/prompts.h"
#include "host/ed/selection_query.h"

#include <algorithm>
#include <unordered_set>

namespace host {

void SelectionSets::Create(const std::vector<AcDbObjectId>& ids, ads_name name) {
    const Adesk::IntPtr key = m_next++;
    m_sets[key] = ids;
    name[0] = key;
    name[1] = 1;
}

std::vector<AcDbObjectId>* SelectionSets::Find(const Adesk::IntPtr* name) {
    if (name == nullptr)
        return nullptr;
    const auto it = m_sets.find(name[0]);
    return it != m_sets.end() ? &it->second : nullptr;
}

void SelectionSets::NameOf(AcDbObjectId id, ads_name name) {
    name[0] = id.asOldId();
    name[1] = 0;
    if (id.isValid())
        m_names[name[0]] = Issued{id.database(), id.handle().value()};
}

AcDbObjectId SelectionSets::IdOf(const Adesk::IntPtr* name) const {
    if (name == nullptr)
        return AcDbObjectId();
    const auto it = m_names.find(name[0]);
    if (it == m_names.end())
        return AcDbObjectId();
    auto* db = const_cast<AcDbDatabase*>(it->second.db);
    const AcApDocManager* docs = acDocManager;
    if (db != acdbHostApplicationServices()->workingDatabase() &&
        (docs == nullptr || docs->document(db) == nullptr))
        return AcDbObjectId();
    AcDbObjectId id;
    if (db->getAcDbObjectId(id, false, AcDbHandle(it->second.handle)) != Acad::eOk || id.asOldId() != name[0])
        return AcDbObjectId();
    return id;
}

} // namespace host

namespace {

host::EditorHost* Host() {
    return host::EditorHost::Current();
}

AcDbDatabase* WorkingDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

int PickBox() {
    const std::optional<host::SysVarValue> value = Host()->sysVars().Get(CString("PICKBOX"));
    return value ? std::get<int>(*value) : 3;
}

// Each id found is looked up at once among those of the set (a fence across 200,000 lines finds
// them all).
void AddIds(std::vector<AcDbObjectId>& set, const AcDbObjectIdArray& found, bool removing) {
    if (removing) {
        const std::unordered_set<AcDbObjectId> gone(found.begin(), found.end());
        std::erase_if(set, [&gone](AcDbObjectId id) { return gone.contains(id); });
        return;
    }
    std::unordered_set<AcDbObjectId> in(set.begin(), set.end());
    for (AcDbObjectId id : found)
        if (in.insert(id).second)
            set.push_back(id);
}

void Report(int found, int total) {
    CString line;
    line.Format(CString("找到 %d 个，总计 %d 个"), found, total);
    host::TheCommandLine().Write(line);
}

// One corner or fence point from the input, a window's second corner from its first (`base`);
// RTNORM, RTNONE (Enter) or RTCAN.
int AskPoint(const char* prompt, AcGePoint3d& point, const AcGePoint3d* base = nullptr) {
    ads_point p;
    int status = RTNORM;
    if (base != nullptr) {
        const ads_point first = {base->x, base->y, base->z};
        status = acedGetCorner(first, CString(prompt), p);
    } else {
        status = acedGetPoint(nullptr, CString(prompt), p);
    }
    if (status == RTNORM)
        point.set(p[0], p[1], p[2]);
    return status == RTKWORD ? RTERROR : status;
}

// The prompted selection: answers until Enter (or, single, the first find).
int Prompted(host::SelectionQuery& query, const ACHAR* prompt, bool single, std::vector<AcDbObjectId>& set) {
    host::CommandProcessor& processor = Host()->processor();
    const host::CommandProcessor::RequestScope scope(
        processor, host::InputRequest{host::InputRequest::Kind::Selection, {}, &set});
    bool removing = false;
    const CString shown = prompt != nullptr && prompt[0] != 0 ? CString(prompt) : CString("\n选择对象: ");
    for (;;) {
        host::InputToken answer;
        const int status = processor.GetAnswer(removing ? CString("\n删除对象: ") : shown, true, answer);
        if (status != RTNORM)
            return status;
        AcDbObjectIdArray found;
        if (answer.kind == host::InputToken::Kind::Entity ||
            answer.kind == host::InputToken::Kind::Selection) {
            if (answer.kind == host::InputToken::Kind::Entity) {
                if (AcDbObjectId id = Host()->selectionSets().IdOf(answer.name); !id.isNull())
                    found.append(id);
            } else if (const auto* other = Host()->selectionSets().Find(answer.name)) {
                for (AcDbObjectId id : *other)
                    found.append(id);
            }
        } else if (answer.kind == host::InputToken::Kind::Point) {
            if (AcDbObjectId id = query.Pick(answer.point, PickBox()); !id.isNull())
                found.append(id);
        } else {
            CString word = answer.text;
            word.Trim();
            word.MakeUpper();
            AcGePoint3d point;
            if (word.IsEmpty())
                return set.empty() ? RTERROR : RTNORM;
            if (host::ParsePointText(answer.text, point)) {
                if (AcDbObjectId id = query.Pick(point, PickBox()); !id.isNull())
                    found.append(id);
            } else if (word == CString("W") || word == CString("C")) {
                AcGePoint3d a, b;
                int st = AskPoint("\n指定第一个角点: ", a);
                if (st == RTNORM)
                    st = AskPoint("\n指定对角点: ", b, &a);
                if (st == RTCAN)
                    return RTCAN;
                if (st == RTNORM)
                    found = query.Window(a, b, word == CString("C"));
            } else if (word == CString("F")) {
                std::vector<AcGePoint3d> points;
                for (;;) {
                    AcGePoint3d p;
                    const int st =
                        AskPoint(points.empty() ? "\n指定第一个栏选点: " : "\n指定下一个栏选点: ", p);
                    if (st == RTCAN)
                        return RTCAN;
                    if (st != RTNORM)
                        break;
                    points.push_back(p);
                }
                found = query.Fence(points);
            } else if (word == CString("ALL")) {
                found = query.AllOfSpace();
            } else if (word == CString("L")) {
                found = query.Last();
            } else if (word == CString("R") || word == CString("A")) {
                removing = word == CString("R");
                continue;
            } else if (word == CString("H")) {
                ACHAR handle[64];
                if (acedGetString(0, L"\n输入句柄: ", handle, 64) == RTCAN)
                    return RTCAN;
                AcDbObjectId id;
                if (WorkingDatabase()->getAcDbObjectId(id, false, AcDbHandle(handle)) == Acad::eOk &&
                    !id.isErased())
                    found.append(id);
            } else {
                host::TheCommandLine().Write(
                    CString("\n需要点或窗口(W)/上一个(L)/窗交(C)/全部(ALL)/栏选(F)/添加(A)/删除(R)"));
                continue;
            }
        }
        // Esc while the answer was worked out cancels the selection.
        if (query.Broken())
            return RTCAN;
        const std::size_t before = set.size();
        AddIds(set, found, removing);
        Report(found.length(), static_cast<int>(set.size()));
        if (single && set.size() > before)
            return RTNORM;
    }
}

} // namespace

int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
    host::EditorHost* current = Host();
    AcDbDatabase* db = WorkingDatabase();
    if (current == nullptr || db == nullptr || ss == nullptr)
        return RTERROR;
    const std::optional<host::SelectionFilter> parsed = host::SelectionFilter::Parse(filter);
    if (!parsed)
        return RTERROR;
    host::SelectionQuery query(current->views(), *db, *parsed);
    CString mode(str != nullptr ? str : L"");
    mode.MakeUpper();
    std::vector<AcDbObjectId> set;
    AcDbObjectIdArray found;
    const auto point = [](const void* p) {
        const double* d = static_cast<const double*>(p);
        return AcGePoint3d(d[0], d[1], d[2]);
    };
    if (mode == CString("X")) {
        found = query.All();
    } else if (mode == CString("W") || mode == CString("C")) {
        if (pt1 == nullptr || pt2 == nullptr)
            return RTERROR;
        found = query.Window(point(pt1), point(pt2), mode == CString("C"));
    } else if (mode == CString("F")) {
        std::vector<AcGePoint3d> points;
        for (const resbuf* rb = static_cast<const resbuf*>(pt1); rb != nullptr; rb = rb->rbnext)
            if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
                points.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1],
                                    rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0);
        if (points.size() < 2)
            return RTERROR;
        found = query.Fence(points);
    } else if (mode == CString("L")) {
        found = query.Last();
    } else if (mode.IsEmpty() || mode.GetAt(0) == L'_' || mode.GetAt(0) == L':') {
        const bool prompts = mode.Find(L'$') >= 0;
        const ACHAR* prompt = prompts && pt1 != nullptr ? static_cast<const ACHAR* const*>(pt1)[0] : nullptr;
        const int status = Prompted(query, prompt, mode.Find(CString(":S")) >= 0, set);
        if (status != RTNORM)
            return status;
    } else {
        return RTERROR;
    }
    if (query.Broken())
        return RTCAN;
    for (AcDbObjectId id : found)
        set.push_back(id);
    if (set.empty())
        return RTERROR;
    current->selectionSets().Create(set, ss);
    return RTNORM;
}

int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
    host::EditorHost* current = Host();
    if (current == nullptr || result == nullptr)
        return RTERROR;
    host::SelectionSets& sets = current->selectionSets();
    AcDbObjectId id;
    if (ename != nullptr && (id = sets.IdOf(ename)).isNull())
        return RTERROR;
    if (sname == nullptr) {
        sets.Create(id.isNull() ? std::vector<AcDbObjectId>{} : std::vector<AcDbObjectId>{id}, result);
        return RTNORM;
    }
    std::vector<AcDbObjectId>* set = sets.Find(sname);
    if (set == nullptr)
        return RTERROR;
    if (!id.isNull() && std::find(set->begin(), set->end(), id) == set->end())
        set->push_back(id);
    result[0] = sname[0];
    result[1] = sname[1];
    return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name ss) {
    host::EditorHost* current = Host();
    if (current == nullptr)
        return RTERROR;
    std::vector<AcDbObjectId>* set = current->selectionSets().Find(ss);
    const AcDbObjectId id = current->selectionSets().IdOf(ename);
    const auto at =
        set != nullptr ? std::find(set->begin(), set->end(), id) : std::vector<AcDbObjectId>::iterator();
    if (set == nullptr || id.isNull() || at == set->end())
        return RTERROR;
    set->erase(at);
    return RTNORM;
}

int acedSSLength(const ads_name sname, Adesk::Int32* len) {
    host::EditorHost* current = Host();
    const std::vector<AcDbObjectId>* set =
        current != nullptr ? current->selectionSets().Find(sname) : nullptr;
    if (set == nullptr || len == nullptr)
        return RTERROR;
    *len = static_cast<Adesk::Int32>(set->size());
    return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
    host::EditorHost* current = Host();
    const std::vector<AcDbObjectId>* set = current != nullptr ? current->selectionSets().Find(ss) : nullptr;
    if (set == nullptr || entres == nullptr || i < 0 || static_cast<std::size_t>(i) >= set->size())
        return RTERROR;
    current->selectionSets().NameOf((*set)[static_cast<std::size_t>(i)], entres);
    return RTNORM;
}

int acedSSFree(const ads_name sname) {
    host::EditorHost* current = Host();
    return current != nullptr && current->selectionSets().Free(sname) ? RTNORM : RTERROR;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
    host::EditorHost* current = Host();
    objId = current != nullptr ? current->selectionSets().IdOf(objName) : AcDbObjectId();
    return objId.isNull() ? Acad::eInvalidAdsName : Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
    host::EditorHost* current = Host();
    if (current == nullptr || !objId.isValid())
        return Acad::eNullObjectId;
    current->selectionSets().NameOf(objId, objName);
    return Acad::eOk;
}

int acdbEntLast(ads_name result) {
    AcDbDatabase* db = WorkingDatabase();
    const AcDbObjectId last = db != nullptr ? host::LastEntity(*db) : AcDbObjectId();
    if (last.isNull() || last.isErased() || result == nullptr)
        return RTERROR;
    Host()->selectionSets().NameOf(last, result);
    return RTNORM;
}

int acdbEntNext(const ads_name ent, ads_name result) {
    host::EditorHost* current = Host();
    AcDbDatabase* db = WorkingDatabase();
    if (current == nullptr || db == nullptr || result == nullptr)
        return RTERROR;
    AcDbObjectId blockId = db->modelSpaceId();
    AcDbObjectId after;
    if (ent != nullptr && (ent[0] != 0 || ent[1] != 0)) {
        after = current->selectionSets().IdOf(ent);
        AcDbEntity* entity = nullptr;
        if (after.isNull() || acdbOpenAcDbEntity(entity, after, AcDb::kForRead, true) != Acad::eOk)
            return RTERROR;
        blockId = entity->blockId();
        entity->close();
    }
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return RTERROR;
    const std::vector<AcDbObjectId>& ids = block->entityIds();
    auto it = after.isNull() ? ids.begin() : std::find(ids.begin(), ids.end(), after);
    if (!after.isNull() && it != ids.end())
        ++it;
    while (it != ids.end() && it->isErased())
        ++it;
    const AcDbObjectId next = it != ids.end() ? *it : AcDbObjectId();
    block->close();
    if (next.isNull())
        return RTERROR;
    current->selectionSets().NameOf(next, result);
    return RTNORM;
}
