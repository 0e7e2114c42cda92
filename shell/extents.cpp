// Extents of entities in the frame of the current UCS transform.

#include "shell/extents.h"

#include "host/db/dictionary.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/entities/spline.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"
#include "shell/block_path.h"
#include "shell/class_kinds.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

namespace {

bool Is_Empty(const AcDbExtents& box) {
    return !box.isValid();
}

void Add_Box(AcDbExtents& extents, const AcDbExtents& box) {
    if (!Is_Empty(box))
        extents.addExt(box);
}

// The overlap of two boxes in x and y, with z 0; an empty box when they do not meet.
AcDbExtents Overlap_Xy(const AcDbExtents& a, const AcDbExtents& b) {
    const AcGePoint3d low(std::max(a.minPoint().x, b.minPoint().x), std::max(a.minPoint().y, b.minPoint().y),
                          0.0);
    const AcGePoint3d high(std::min(a.maxPoint().x, b.maxPoint().x), std::min(a.maxPoint().y, b.maxPoint().y),
                           0.0);
    if (low.x > high.x || low.y > high.y)
        return AcDbExtents();
    return AcDbExtents(low, high);
}

bool Is_Custom_Text_Class(const AcDbEntity& entity) {
    CString name(entity.isA()->dxfName());
    name.MakeUpper();
    return name == CString("TCH_TEXT") || name == CString("TCH_MTEXT") || name == CString("IAEC_TEXT") ||
           name == CString("IAEC_MTEXT");
}

bool Is_Text(const AcDbEntity& entity) {
    return AcDbText::cast(&entity) != nullptr || AcDbMText::cast(&entity) != nullptr;
}

AcDbExtents Geom_Box(const AcDbEntity& entity) {
    AcDbExtents box;
    if (entity.getGeomExtents(box) != Acad::eOk)
        return AcDbExtents();
    return box;
}

// The clip of `holder` (which carries the extension dictionary) in the frame of `frame` (the
// reference as measured: the holder itself, or its copy in UCS coordinates).
bool Clip_Box(const AcDbBlockReference& holder, const AcDbBlockReference& frame, AcDbExtents& clip) {
    const AcDbObjectId dictionary_id = holder.extensionDictionary();
    if (dictionary_id.isNull())
        return false;
    AcDbObjectId filter_dictionary_id;
    {
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForRead);
        if (dictionary.openStatus() != Acad::eOk ||
            dictionary->getAt(L"ACAD_FILTER", filter_dictionary_id) != Acad::eOk)
            return false;
    }
    AcDbObjectId filter_id;
    {
        AcDbObjectPointer<AcDbDictionary> dictionary(filter_dictionary_id, AcDb::kForRead);
        if (dictionary.openStatus() != Acad::eOk || dictionary->getAt(L"SPATIAL", filter_id) != Acad::eOk)
            return false;
    }
    AcDbObjectPointer<AcDbSpatialFilter> filter(filter_id, AcDb::kForRead);
    if (filter.openStatus() != Acad::eOk || filter->isInverted())
        return false;
    return filter->queryBounds(clip, &frame) == Acad::eOk;
}

bool Measure_Reference(const AcDbBlockReference& reference, const AcDbBlockReference& holder,
                       AcDbExtents& extents, bool include_texts, bool include_splines, Block_Path& path);

// Adds one entity of a block definition to the union; false when it does not count.
void Measure_In_Block(const AcDbEntity& entity, AcDbExtents& contents, bool include_texts,
                      bool include_splines, Block_Path& path) {
    const auto* reference = AcDbBlockReference::cast(&entity);
    const AcDbObjectId layer = entity.layerId();
    if (AcDbWipeout::cast(&entity) != nullptr || entity.visibility() == AcDb::kInvisible ||
        Toolkit_Spaces_Entities::Frozen_Layer_Ids.contains(layer) ||
        (reference == nullptr && Toolkit_Spaces_Entities::Off_Layer_Ids.contains(layer)) ||
        AcDbHatch::cast(&entity) != nullptr || (!include_texts && Is_Text(entity)) ||
        (!include_splines && AcDbSpline::cast(&entity) != nullptr) ||
        AcDbDimension::cast(&entity) != nullptr || AcDbProxyEntity::cast(&entity) != nullptr)
        return;
    if (const auto* spline = AcDbSpline::cast(&entity)) {
        Spline_Extents(spline, contents);
    } else if (AcDbMText::cast(&entity) != nullptr) {
        Text_Extents_By_Explode(&entity, contents);
    } else if (reference != nullptr) {
        Measure_Reference(*reference, *reference, contents, include_texts, include_splines, path);
    } else {
        AcDbExtents box;
        if (entity.getGeomExtents(box) != Acad::eOk || Is_Empty(box))
            return;
        const bool degenerate =
            box.maxPoint().x - box.minPoint().x < 1e-9 && box.maxPoint().y - box.minPoint().y < 1e-9;
        if (degenerate && Is_Custom_Text_Class(entity))
            return;
        contents.addExt(box);
    }
}

// The deepest path a measuring reached; whether the end of the work budget left something out on
// the way (a definition's contents are then not kept); and whether the path as deep as walks go
// did (they are kept for that depth only). A definition met again on the path closes a cycle and
// leaves nothing out: it measures nothing there, and each definition of a cycle is measured once.
thread_local int g_Deepest = 0;
thread_local bool g_Stopped = false;
thread_local bool g_Depth_Cut = false;

// The union of what counts in the definition, in its own coordinates; false when it cannot be
// walked. Each entity spends its work from the budget open on the thread.
bool Definition_Contents(AcDbObjectId definition, AcDbExtents& contents, bool include_texts,
                         bool include_splines, Block_Path& path) {
    AcDbObjectPointer<AcDbBlockTableRecord> block(definition, AcDb::kForRead);
    if (block.openStatus() != Acad::eOk)
        return false;
    AcDbBlockTableRecordIterator* raw = nullptr;
    if (block->newIterator(raw) != Acad::eOk || raw == nullptr)
        return false;
    const std::unique_ptr<AcDbBlockTableRecordIterator> walk(raw);
    host::WorkBudget* work = host::WorkBudget::Current();
    for (walk->start(); !walk->done(); walk->step()) {
        if (work != nullptr && !work->Spend(host::kVisitWork)) {
            g_Stopped = true;
            break;
        }
        AcDbEntity* entity = nullptr;
        if (walk->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        Measure_In_Block(*entity, contents, include_texts, include_splines, path);
        entity->close();
    }
    return true;
}

thread_local Block_Contents_Cache* g_Contents_Cache = nullptr;

// Enters the definition and measures its contents; kept by the cache while one is open and used
// again while the path stays within the bound as deep as when it was measured. Contents measured
// without leaving anything out hold no definition on a cycle through them, so they are the same
// whatever path leads to them.
bool Kept_Definition_Contents(AcDbObjectId definition, AcDbExtents& contents, bool include_texts,
                              bool include_splines, Block_Path& path) {
    const Block_Path_Step step(path, definition);
    if (!step.Entered()) {
        if (path.Depth() >= Block_Path::Max_Depth)
            g_Depth_Cut = true;
        return false;
    }
    const int depth = path.Depth();
    Block_Contents_Cache* cache = g_Contents_Cache;
    if (cache == nullptr)
        return Definition_Contents(definition, contents, include_texts, include_splines, path);
    const auto key = std::make_tuple(definition, include_texts, include_splines);
    if (const auto kept = cache->Entries.find(key);
        kept != cache->Entries.end() &&
        (kept->second.Cut_At < 0 ? depth + kept->second.Below <= Block_Path::Max_Depth
                                 : depth == kept->second.Cut_At)) {
        contents = kept->second.Contents;
        g_Deepest = std::max(g_Deepest, depth + kept->second.Below);
        g_Depth_Cut = g_Depth_Cut || kept->second.Cut_At >= 0;
        return kept->second.Walked;
    }
    const int outer_deepest = std::exchange(g_Deepest, depth);
    const bool outer_stopped = std::exchange(g_Stopped, false);
    const bool outer_cut = std::exchange(g_Depth_Cut, false);
    const bool walked = Definition_Contents(definition, contents, include_texts, include_splines, path);
    if (!g_Stopped)
        cache->Entries[key] = {walked, contents, g_Deepest - depth, g_Depth_Cut ? depth : -1};
    g_Deepest = std::max(outer_deepest, g_Deepest);
    g_Stopped = outer_stopped || g_Stopped;
    g_Depth_Cut = outer_cut || g_Depth_Cut;
    return walked;
}

bool Measure_Reference(const AcDbBlockReference& reference, const AcDbBlockReference& holder,
                       AcDbExtents& extents, bool include_texts, bool include_splines, Block_Path& path) {
    AcDbExtents contents;
    if (!Kept_Definition_Contents(reference.blockTableRecord(), contents, include_texts, include_splines,
                                  path))
        return false;
    if (Is_Empty(contents))
        return false;
    contents.transformBy(reference.blockTransform());
    AcDbExtents clip;
    if (Clip_Box(holder, reference, clip)) {
        contents = Overlap_Xy(contents, clip);
        if (Is_Empty(contents))
            return false;
    }
    extents.addExt(contents);
    return true;
}

// Measures the entity as it is, in its own coordinates; `holder` is the entity of the drawing
// (for a copy, the original that carries the clip).
enum class Measure_Route { Spline, MText, Reference, Geometry };

Measure_Route Route_Of(const AcRxClass* type) {
    if (type != nullptr && type->isDerivedFrom(AcDbSpline::desc()))
        return Measure_Route::Spline;
    if (type != nullptr && type->isDerivedFrom(AcDbMText::desc()))
        return Measure_Route::MText;
    if (type != nullptr && type->isDerivedFrom(AcDbBlockReference::desc()))
        return Measure_Route::Reference;
    return Measure_Route::Geometry;
}

AcDbExtents Measure(const AcDbEntity& entity, const AcDbEntity& holder, bool top_level, bool include_texts,
                    bool include_splines) {
    AcDbExtents box;
    if (!top_level && !include_texts && Is_Text(entity))
        return box;
    thread_local Class_Kinds<Measure_Route> routes(Route_Of);
    switch (routes.Of(entity)) {
    case Measure_Route::Spline:
        Spline_Extents(static_cast<const AcDbSpline*>(&entity), box);
        break;
    case Measure_Route::MText:
        Text_Extents_By_Explode(&entity, box);
        break;
    case Measure_Route::Reference: {
        const auto& reference = static_cast<const AcDbBlockReference&>(entity);
        const auto* original = AcDbBlockReference::cast(&holder);
        // A reference's contents are measured under a work budget of their own, inside any the
        // command has open.
        host::WorkBudget work(host::kWorkBound, {});
        Block_Path path;
        if (!Measure_Reference(reference, original != nullptr ? *original : reference, box, include_texts,
                               include_splines, path))
            box = Geom_Box(entity);
        break;
    }
    case Measure_Route::Geometry:
        box = Geom_Box(entity);
        break;
    }
    return box;
}

// In UCS coordinates while the transform is active: a transformed copy is measured; when the
// host cannot make one, the entity is measured in world and its box transformed.
AcDbExtents Measure_Ucs(const AcDbEntity* entity, bool top_level, bool include_texts, bool include_splines) {
    if (entity == nullptr)
        return AcDbExtents();
    if (!g_Ucs_Transform.Active)
        return Measure(*entity, *entity, top_level, include_texts, include_splines);
    AcDbEntity* raw = nullptr;
    if (entity->getTransformedCopy(g_Ucs_Transform.World_To_Ucs, raw) == Acad::eOk && raw != nullptr) {
        const std::unique_ptr<AcDbEntity> copy(raw);
        return Measure(*copy, *entity, top_level, include_texts, include_splines);
    }
    AcDbExtents box = Measure(*entity, *entity, top_level, include_texts, include_splines);
    box.transformBy(g_Ucs_Transform.World_To_Ucs);
    return box;
}

} // namespace

Block_Contents_Cache::Block_Contents_Cache() : m_Outer(g_Contents_Cache) {
    g_Contents_Cache = this;
}

Block_Contents_Cache::~Block_Contents_Cache() {
    g_Contents_Cache = m_Outer;
}

AcDbExtents Entity_Extents(const AcDbEntity* entity) {
    return Measure_Ucs(entity, true, false, false);
}

AcDbExtents Entity_Extents_Options(const AcDbEntity* entity, bool include_texts, bool include_splines) {
    return Measure_Ucs(entity, false, include_texts, include_splines);
}

AcDbExtents Id_Extents(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return AcDbExtents();
    const AcDbExtents box = Entity_Extents(entity);
    entity->close();
    return box;
}

AcDbExtents Ids_Extents(AcDbObjectIdArray ids) {
    AcDbExtents all;
    for (const AcDbObjectId& id : ids)
        Add_Box(all, Id_Extents(id));
    return all;
}

bool Attribute_Extents(const AcDbAttribute* attribute, AcDbExtents& extents) {
    AcDbExtents box;
    if (attribute != nullptr) {
        if (attribute->isMTextAttribute()) {
            const std::unique_ptr<AcDbMText> mtext(attribute->getMTextAttribute());
            if (mtext)
                Text_Extents_By_Explode(mtext.get(), box);
        } else {
            box = Geom_Box(*attribute);
        }
    }
    if (g_Ucs_Transform.Active)
        box.transformBy(g_Ucs_Transform.World_To_Ucs);
    extents = box;
    return true;
}

bool Geom_Extents_Ucs(const AcDbEntity* entity, AcDbExtents& extents) {
    AcDbExtents box = entity != nullptr ? Geom_Box(*entity) : AcDbExtents();
    if (g_Ucs_Transform.Active)
        box.transformBy(g_Ucs_Transform.World_To_Ucs);
    extents = box;
    return true;
}

AcGePoint3d Extents_Centre(const AcDbExtents& extents) {
    return AcGePoint3d((extents.minPoint().x + extents.maxPoint().x) / 2.0,
                       (extents.minPoint().y + extents.maxPoint().y) / 2.0, 0.0);
}

AcGePoint2d Extents_Centre_2d(const AcDbExtents& extents) {
    const AcGePoint3d centre = Extents_Centre(extents);
    return AcGePoint2d(centre.x, centre.y);
}

bool Block_Reference_Extents(const AcDbBlockReference* reference, AcDbExtents& extents, bool include_texts,
                             bool include_splines) {
    host::WorkBudget work(host::kWorkBound, {});
    Block_Path path;
    return reference != nullptr &&
           Measure_Reference(*reference, *reference, extents, include_texts, include_splines, path);
}

bool Clip_Extents(const AcDbBlockReference* reference, AcDbExtents& extents) {
    AcDbExtents clip;
    if (reference == nullptr || !Clip_Box(*reference, *reference, clip))
        return false;
    extents = Overlap_Xy(extents, clip);
    return true;
}

bool Text_Extents_By_Explode(const AcDbEntity* entity, AcDbExtents& extents) {
    if (entity == nullptr)
        return true;
    AcDbVoidPtrArray pieces;
    entity->explode(pieces);
    AcDbExtents texts;
    bool found = false;
    for (void* piece : pieces) {
        const auto* text = AcDbText::cast(static_cast<AcDbEntity*>(piece));
        if (text == nullptr)
            continue;
        found = true;
        Add_Box(texts, Geom_Box(*text));
    }
    Toolkit_Spaces_Entities::Delete_Exploded_Entities(pieces);
    AcDbExtents own = Geom_Box(*entity);
    if (found)
        own = Overlap_Xy(own, texts);
    Add_Box(extents, own);
    return true;
}

void Spline_Extents(const AcDbSpline* spline, AcDbExtents& extents) {
    if (spline == nullptr)
        return;
    AcDbCurve* raw = nullptr;
    if (spline->toPolyline(raw, 20, 10000) == Acad::eOk && raw != nullptr) {
        const std::unique_ptr<AcDbCurve> polyline(raw);
        Add_Box(extents, Geom_Box(*polyline));
        return;
    }
    Add_Box(extents, Geom_Box(*spline));
}
