// Extents of entities in the frame of the current UCS transform.

#include "shell/extents.h"

#include "host/db/block_geometry.h"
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
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
                       AcDbExtents& extents, const host::ContentsRule& rule);

// Adds one entity of a block definition to the union, when it counts.
void Measure_In_Block(const AcDbEntity& entity, AcDbExtents& contents, bool include_texts,
                      bool include_splines, const host::ContentsRule& rule) {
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
        Measure_Reference(*reference, *reference, contents, rule);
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

bool Same_Ids(const AcDbObjectIdArray& a, const AcDbObjectIdArray& b) {
    if (a.length() != b.length())
        return false;
    for (int i = 0; i < a.length(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The frozen and off layer lists recorded for the command as a number, the same for the same lists:
// what a block measured under one pair of lists holds for that pair only.
std::uint64_t Layer_Lists_Number() {
    thread_local std::vector<std::pair<AcDbObjectIdArray, AcDbObjectIdArray>> seen;
    thread_local std::size_t last = 0;
    const AcDbObjectIdArray& frozen = Toolkit_Spaces_Entities::Frozen_Layer_Ids;
    const AcDbObjectIdArray& off = Toolkit_Spaces_Entities::Off_Layer_Ids;
    const auto same = [&](const auto& lists) {
        return Same_Ids(lists.first, frozen) && Same_Ids(lists.second, off);
    };
    if (last < seen.size() && same(seen[last]))
        return last;
    for (last = 0; last < seen.size(); ++last)
        if (same(seen[last]))
            return last;
    seen.emplace_back(frozen, off);
    return last;
}

// The rule by which a reference measures its block (Measure_In_Block), kept by the host for each
// definition and for the layer lists, texts and splines it was measured with.
const char g_Rule_Kind = 0;

// The reference's contents measured by the host under the rule (each definition once while it
// stays as it is), transformed by the reference and cut by its clip; false when nothing counted.
bool Measure_Reference(const AcDbBlockReference& reference, const AcDbBlockReference& holder,
                       AcDbExtents& extents, const host::ContentsRule& rule) {
    AcDbExtents contents;
    if (host::RuleExtents(reference.blockTableRecord(), rule, contents) != Acad::eOk || Is_Empty(contents))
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

// References measured by their own box because the work bound left their contents unmeasured.
thread_local std::uint64_t g_Own_Boxes = 0;

// A top-level reference's contents measured as Measure_Reference does, under a work budget of their
// own inside any the caller has open; `spent` tells that a size (its own or one it lies inside)
// left something unmeasured. Nesting too deep to follow is told.
bool Measure_Top_Reference(const AcDbBlockReference& reference, const AcDbBlockReference& holder,
                           AcDbExtents& extents, bool include_texts, bool include_splines, bool& spent) {
    host::ContentsRule rule;
    rule.kind = &g_Rule_Kind;
    rule.variant = Layer_Lists_Number() * 4 + (include_texts ? 2 : 0) + (include_splines ? 1 : 0);
    rule.measure = [&rule, include_texts, include_splines](const AcDbEntity& entity, AcDbExtents& box) {
        Measure_In_Block(entity, box, include_texts, include_splines, rule);
    };
    const std::uint64_t depth_cuts = host::NestingCuts();
    const std::uint64_t cuts = host::WalkCuts();
    bool measured = false;
    {
        host::WorkBudget work(host::kWorkBound, {});
        measured = Measure_Reference(reference, holder, extents, rule);
        spent = work.Exhausted() && host::WalkCuts() != cuts;
    }
    if (host::NestingCuts() != depth_cuts)
        Tell_Block_Depth_Bound();
    return measured;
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
        bool spent = false;
        if (Measure_Top_Reference(reference, original != nullptr ? *original : reference, box, include_texts,
                                  include_splines, spent) &&
            !spent)
            break;
        // Its own box. Once the work bound is reached (the contents left unmeasured, or the budget
        // open spent) it is measured apart from the spent budgets, so that the reference is still
        // where it is: for contents left unmeasured its block's box through its transform, which
        // the host keeps for all the block's references.
        const host::WorkBudget* open = host::WorkBudget::Current();
        std::optional<host::WorkBudget> apart;
        if (spent || (open != nullptr && open->Exhausted()))
            apart.emplace(host::kWorkBound, std::function<bool()>(), host::WorkBudget::Apart{});
        if (spent) {
            ++g_Own_Boxes;
            AcDbExtents own;
            if (host::DefinitionExtents(reference.blockTableRecord(), reference.blockTransform(), own) ==
                    Acad::eOk &&
                !Is_Empty(own)) {
                box = own;
                break;
            }
        }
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
    bool spent = false;
    return reference != nullptr &&
           Measure_Top_Reference(*reference, *reference, extents, include_texts, include_splines, spent);
}

std::uint64_t Own_Box_Measurings() {
    return g_Own_Boxes;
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
