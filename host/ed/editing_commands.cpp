#include "host/ed/editing_commands.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/work_budget.h"
#include "host/ed/display.h"
#include "host/ed/editor_host.h"
#include "host/ed/prompts.h"
#include "host/ed/views.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace host {

namespace {

EditorHost& Host() {
    return *EditorHost::Current();
}

AcDbDatabase* WorkingDatabase() {
    return acdbHostApplicationServices()->workingDatabase();
}

// The ids of a prompted selection; empty on Enter or cancel.
std::vector<AcDbObjectId> SelectObjects() {
    ads_name ss;
    std::vector<AcDbObjectId> ids;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM)
        return ids;
    if (const std::vector<AcDbObjectId>* set = Host().selectionSets().Find(ss))
        ids = *set;
    acedSSFree(ss);
    return ids;
}

// Every block record of the working drawing (spaces and block definitions).
std::vector<AcDbObjectId> BlockRecords(AcDbDatabase& db) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* table = nullptr;
    if (db.getBlockTable(table) != Acad::eOk)
        return ids;
    AcDbBlockTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            if (it->getRecordId(id) == Acad::eOk)
                ids.push_back(id);
        }
        delete it;
    }
    table->close();
    return ids;
}

std::vector<AcDbObjectId> EntitiesOf(AcDbObjectId blockId) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return ids;
    for (AcDbObjectId id : block->entityIds())
        if (!id.isErased())
            ids.push_back(id);
    block->close();
    return ids;
}

void CmdErase() {
    for (AcDbObjectId id : SelectObjects()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        entity->erase();
        entity->close();
    }
}

// Objects named in one line: the first few, "等" for the rest.
CString NamedObjects(const std::vector<CString>& names) {
    constexpr std::size_t kNamed = 5;
    CString joined;
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
        joined += (i > 0 ? CString("、") : CString()) + names[i];
    if (names.size() > kNamed)
        joined += CString("等");
    return joined;
}

// Takes back the last command that changed the drawing; false when there was none.
bool UndoLast() {
    const std::optional<UndoHistory::TakenBack> taken = Host().undo().TakeBackLast();
    CString line;
    if (!taken)
        line = CString("\n没有可以放弃的操作。");
    else if (taken->notRestored == 0)
        line.Format(CString("\n已放弃 %s。"), taken->command);
    else
        line.Format(CString("\n已放弃 %s，但有 %d 个对象的改动无法放弃：%s。"), taken->command,
                    taken->notRestored, NamedObjects(taken->kept));
    Host().commandLine().Write(line);
    return taken.has_value();
}

void CmdU() {
    UndoLast();
}

void CmdUndo() {
    int count = 1;
    const int status = acedGetInt(L"\n输入要放弃的操作数目 <1>: ", &count);
    if (status == RTCAN)
        return;
    for (int i = 0; i < (status == RTNORM ? count : 1); ++i)
        if (!UndoLast())
            break;
}

void CmdList() {
    for (AcDbObjectId id : SelectObjects()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        entity->list();
        entity->close();
    }
}

// The display shows the current space anew (drawn when looked at: the console host has no view).
void RedrawDisplay() {
    Host().RegenerateDisplay();
}

// REDRAW: the view brought up to date before the command ends (the windowed host draws what
// changed since its last drawing; the console host has no view).
void CmdRedraw() {
    acedUpdateDisplay();
}

void CmdRegen() {
    RedrawDisplay();
    Host().commandLine().Write(CString("\n正在重生成模型。"));
}

// DRAWORDER: moves the selected entities under (Back) or above (Front) every other entity of their
// space, then redraws.
void CmdDrawOrder() {
    const std::vector<AcDbObjectId> ids = SelectObjects();
    if (ids.empty())
        return;
    acedInitGet(0, L"Front Back");
    ACHAR option[16] = {};
    const int status = acedGetKword(L"\n输入对象排序选项 [最前(F)/最后(B)] <最后>: ", option, 16);
    if (status != RTNORM && status != RTNONE)
        return;
    const bool toTop = status == RTNORM && CString(option) == CString("Front");
    std::map<AcDbObjectId, AcDbObjectIdArray> bySpace;
    for (AcDbObjectId id : ids)
        if (const AcDbObject* object = ObjectOf(id))
            bySpace[object->ownerId()].append(id);
    for (const auto& [space, members] : bySpace) {
        AcDbSortentsTable* table = nullptr;
        if (OpenSortentsTable(space, table, AcDb::kForWrite, true) != Acad::eOk)
            continue;
        if (toTop)
            table->moveToTop(members);
        else
            table->moveToBottom(members);
        table->close();
    }
    RedrawDisplay();
}

// A copy of the entity, displaced, appended to the block that owns the original (a block reference
// brings copies of its attributes); null when it cannot be made.
AcDbObjectId CopyEntity(AcDbObjectId id, const AcGeMatrix3d& displacement) {
    AcDbEntity* original = nullptr;
    if (acdbOpenAcDbEntity(original, id, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId();
    const AcDbObjectId owner = original->blockId();
    std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(original->clone()));
    original->close();
    AcDbBlockTableRecord* block = nullptr;
    if (copy == nullptr || copy->transformBy(displacement) != Acad::eOk ||
        acdbOpenObject(block, owner, AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId();
    AcDbObjectId copyId;
    if (block->appendAcDbEntity(copyId, copy.get()) == Acad::eOk)
        copy.release()->close();
    block->close();
    return copyId;
}

// COPY: one copy of the selection, displaced from a base point to a second point; Enter at the
// base point asks for the displacement itself, Enter at the second point takes the base point as
// the displacement. The copies follow the selection's order, so the last entity is the last copy.
void CmdCopy() {
    const std::vector<AcDbObjectId> ids = SelectObjects();
    if (ids.empty())
        return;
    acedInitGet(0, L"Displacement _Displacement");
    ads_point base = {0.0, 0.0, 0.0};
    int status = acedGetPoint(nullptr, L"\n指定基点或 [位移(D)] <位移>: ", base);
    AcGeVector3d displacement;
    if (status == RTNORM) {
        ads_point second;
        status = acedGetPoint(base, L"\n指定第二个点或 <使用第一个点作为位移>: ", second);
        if (status == RTNORM)
            displacement.set(second[0] - base[0], second[1] - base[1], second[2] - base[2]);
        else if (status == RTNONE)
            displacement.set(base[0], base[1], base[2]);
    } else if (status == RTNONE || status == RTKWORD) {
        ads_point offset;
        status = acedGetPoint(nullptr, L"\n指定位移 <0,0,0>: ", offset);
        if (status == RTNORM)
            displacement.set(offset[0], offset[1], offset[2]);
    }
    if (status != RTNORM && status != RTNONE)
        return;
    // Points are in the UCS; the displacement is applied in the world.
    const AcGeMatrix3d move = AcGeMatrix3d::translation(Host().views().UcsToWorld() * displacement);
    int copied = 0;
    for (AcDbObjectId id : ids)
        if (!CopyEntity(id, move).isNull())
            ++copied;
    if (copied < static_cast<int>(ids.size())) {
        CString line;
        line.Format(CString("\n%d 个对象无法复制。"), static_cast<int>(ids.size()) - copied);
        Host().commandLine().Write(line);
        Host().processor().MarkFailed();
    }
}

// A line from `from` to `to` (UCS) appended to the current space; its id, null when it could not be
// added.
AcDbObjectId AppendLine(const AcGePoint3d& from, const AcGePoint3d& to) {
    AcDbDatabase* db = WorkingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (db == nullptr || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId();
    const AcGeMatrix3d toWorld = Host().views().UcsToWorld();
    auto* line = new AcDbLine(toWorld * from, toWorld * to);
    line->setDatabaseDefaults(db);
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, line) == Acad::eOk)
        line->close();
    else
        delete line;
    space->close();
    return id;
}

// LINE: segments from point to point until Enter; "U" takes the last segment back, "C" closes the
// figure to its first point after two segments.
void CmdLine() {
    ads_point first;
    if (acedGetPoint(nullptr, L"\n指定第一个点: ", first) != RTNORM)
        return;
    std::vector<AcGePoint3d> points{AcGePoint3d(first[0], first[1], first[2])};
    std::vector<AcDbObjectId> segments;
    for (;;) {
        const bool closable = segments.size() >= 2;
        acedInitGet(0, closable ? L"Close Undo _Close Undo" : L"Undo _Undo");
        const ads_point base = {points.back().x, points.back().y, points.back().z};
        ads_point next;
        const int status = acedGetPoint(
            base, closable ? L"\n指定下一点或 [闭合(C)/放弃(U)]: " : L"\n指定下一点或 [放弃(U)]: ", next);
        ACHAR keyword[16] = {};
        if (status == RTKWORD)
            acedGetInput(keyword, 16);
        if (status == RTKWORD && CString(keyword) == CString("Undo")) {
            if (segments.empty()) {
                Host().commandLine().Write(CString("\n所有线段都已放弃。"));
                continue;
            }
            AcDbEntity* last = nullptr;
            if (acdbOpenObject(last, segments.back(), AcDb::kForWrite) == Acad::eOk) {
                last->erase();
                last->close();
            }
            segments.pop_back();
            points.pop_back();
            continue;
        }
        const bool closing = status == RTKWORD && CString(keyword) == CString("Close");
        if (status != RTNORM && !closing)
            return;
        const AcGePoint3d to = closing ? points.front() : AcGePoint3d(next[0], next[1], next[2]);
        const AcDbObjectId id = AppendLine(points.back(), to);
        if (id.isNull()) {
            Host().commandLine().Write(CString("\n无法添加直线。"));
            Host().processor().MarkFailed();
            return;
        }
        if (closing)
            return;
        segments.push_back(id);
        points.push_back(to);
    }
}

CString Tag(const AcDbAttributeDefinition& definition) {
    std::unique_ptr<ACHAR[]> tag(definition.tag());
    CString text(tag.get());
    text.MakeUpper();
    return text;
}

CString Tag(const AcDbAttribute& attribute) {
    std::unique_ptr<ACHAR[]> tag(attribute.tag());
    CString text(tag.get());
    text.MakeUpper();
    return text;
}

// Brings one reference in line with the definitions: stale attributes erased, missing ones added with
// their defaults, matching ones re-placed with their values kept.
void SyncReference(AcDbObjectId refId, const std::vector<AcDbAttributeDefinition*>& definitions) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, refId, AcDb::kForWrite) != Acad::eOk)
        return;
    const AcGeMatrix3d transform = ref->blockTransform();
    std::map<CString, CString> values;
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    for (; it != nullptr && !it->done(); it->step()) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, it->objectId(), AcDb::kForWrite) != Acad::eOk)
            continue;
        values.try_emplace(Tag(*attribute), CString(attribute->textStringConst()));
        attribute->erase();
        attribute->close();
    }
    for (const AcDbAttributeDefinition* definition : definitions) {
        auto* attribute = new AcDbAttribute();
        attribute->setPropertiesFrom(ref);
        attribute->setAttributeFromBlock(definition, transform);
        const auto kept = values.find(Tag(*definition));
        attribute->setTextString(kept != values.end() ? kept->second.GetString()
                                                      : definition->textStringConst());
        if (ref->appendAttribute(attribute) == Acad::eOk)
            attribute->close();
        else
            delete attribute;
    }
    ref->close();
}

void CmdAttSync() {
    acedInitGet(0, L"Name Select _Name Select");
    ACHAR option[32];
    if (acedGetKword(L"\n输入选项 [名称(N)/选择(S)] <选择>: ", option, 32) != RTNORM)
        return;
    ACHAR name[256];
    // Block names may hold blanks: only Enter ends the name.
    if (acedGetString(1, L"\n输入要同步的块的名称: ", name, 256) != RTNORM)
        return;
    AcDbDatabase* db = WorkingDatabase();
    AcDbBlockTable* table = nullptr;
    AcDbObjectId blockId;
    if (db != nullptr && db->getBlockTable(table) == Acad::eOk) {
        table->getAt(name, blockId);
        table->close();
    }
    if (blockId.isNull()) {
        CString line;
        line.Format(CString("\n找不到块“%s”。"), name);
        Host().commandLine().Write(line);
        Host().processor().MarkFailed();
        return;
    }
    std::vector<AcDbAttributeDefinition*> definitions;
    for (AcDbObjectId id : EntitiesOf(blockId)) {
        AcDbAttributeDefinition* definition = nullptr;
        if (acdbOpenObject(definition, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (definition->isConstant())
            definition->close();
        else
            definitions.push_back(definition);
    }
    for (AcDbObjectId block : BlockRecords(*db))
        for (AcDbObjectId id : EntitiesOf(block)) {
            AcDbBlockReference* ref = nullptr;
            if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const bool matches = ref->blockTableRecord() == blockId;
            ref->close();
            if (matches)
                SyncReference(id, definitions);
        }
    for (AcDbAttributeDefinition* definition : definitions)
        definition->close();
}

// Shows the DCS box (grown by 5 percent) in the current view, keeping direction and twist.
void ShowDcsBox(const AcDbExtents& box) {
    const double width = box.maxPoint().x - box.minPoint().x;
    const double height = box.maxPoint().y - box.minPoint().y;
    ViewState& view = Host().views().Current();
    view.center.set((box.minPoint().x + box.maxPoint().x) / 2.0, (box.minPoint().y + box.maxPoint().y) / 2.0);
    const double aspect = view.height > 0.0 ? view.width / view.height : 16.0 / 9.0;
    view.height = std::max({height, width / aspect, 1e-6}) * 1.05;
    view.width = view.height * aspect;
    RedrawDisplay();
}

// ZOOM: the extents of the current space (E, the default) or a window given by two corners (W).
void CmdZoom() {
    acedInitGet(0, L"Extents Window");
    ACHAR option[16] = {};
    const int status = acedGetKword(L"\n输入选项 [范围(E)/窗口(W)] <范围>: ", option, 16);
    if (status != RTNORM && status != RTNONE)
        return;
    const AcGeMatrix3d worldToDcs = Host().views().DcsToWorld().inverse();
    AcDbExtents box;
    if (status == RTNORM && CString(option) == CString("Window")) {
        ads_point first;
        ads_point second;
        if (acedGetPoint(nullptr, L"\n指定第一个角点: ", first) != RTNORM ||
            acedGetCorner(first, L"\n指定对角点: ", second) != RTNORM)
            return;
        const AcGeMatrix3d ucsToDcs = worldToDcs * Host().views().UcsToWorld();
        box.addPoint(ucsToDcs * AcGePoint3d(first[0], first[1], first[2]));
        box.addPoint(ucsToDcs * AcGePoint3d(second[0], second[1], second[2]));
    } else {
        // The measuring of every entity under one budget: Esc ends the command, the bound shows
        // what was measured and says so.
        WorkBudget work(kWorkBound);
        AcDbDatabase* db = WorkingDatabase();
        for (AcDbObjectId id :
             db != nullptr ? EntitiesOf(db->currentSpaceId()) : std::vector<AcDbObjectId>()) {
            AcDbEntity* entity = nullptr;
            if (!work.Spend(kVisitWork) || acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            AcDbExtents extents;
            if (entity->visibility() == AcDb::kVisible && entity->getGeomExtents(extents) == Acad::eOk) {
                extents.transformBy(worldToDcs);
                box.addExt(extents);
            }
            entity->close();
        }
        if (work.Stopped()) {
            Host().commandLine().Write(CString("\n*取消*"));
            return;
        }
        if (work.Exhausted())
            Host().commandLine().Write(CString("\n测量范围的工作量已达上限，按已测量的部分缩放。"));
        if (box.minPoint().x > box.maxPoint().x) {
            Host().commandLine().Write(CString("\n图形中没有可缩放的对象。"));
            return;
        }
    }
    ShowDcsBox(box);
}

} // namespace

void RegisterEditingCommands(EditorHost& host) {
    struct Entry {
        const ACHAR* name;
        AcRxFunctionPtr fn;
    };
    const Entry entries[] = {
        {L"ERASE", &CmdErase},     {L"COPY", &CmdCopy},           {L"U", &CmdU},
        {L"UNDO", &CmdUndo},       {L"LIST", &CmdList},           {L"REGEN", &CmdRegen},
        {L"ATTSYNC", &CmdAttSync}, {L"DRAWORDER", &CmdDrawOrder}, {L"LINE", &CmdLine},
        {L"ZOOM", &CmdZoom},       {L"REDRAW", &CmdRedraw},
    };
    host.commands().SetRegisteringModule(nullptr);
    for (const Entry& entry : entries)
        host.commands().addCommand(L"ACAD", entry.name, entry.name, ACRX_CMD_MODAL, entry.fn);
}

} // namespace host

int acedAlert(const ACHAR* string) {
    host::TheCommandLine().Write(CString("\n") + CString(string != nullptr ? string : L""));
    return RTNORM;
}
