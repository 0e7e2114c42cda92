#include "ranges/blank_frames.h"

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/views.h"
#include "ranges/marker_entities.h"
#include "shell/extents.h"
#include "shell/selection.h"
#include "shell/ucs_transform.h"
#include "shell/viewport_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// A box in x and y.
struct Box {
    double Min_X, Min_Y, Max_X, Max_Y;
    bool Meets(const Box& other) const {
        return Min_X <= other.Max_X && Max_X >= other.Min_X && Min_Y <= other.Max_Y && Max_Y >= other.Min_Y;
    }
};

// Boxes in a uniform grid: a look-up visits the boxes of the cells a query box meets, each once.
class Box_Grid {
public:
    explicit Box_Grid(std::vector<Box> boxes) : m_boxes(std::move(boxes)), m_seen(m_boxes.size(), 0) {
        if (m_boxes.empty())
            return;
        m_bounds = m_boxes.front();
        for (const Box& b : m_boxes) {
            m_bounds.Min_X = std::min(m_bounds.Min_X, b.Min_X);
            m_bounds.Min_Y = std::min(m_bounds.Min_Y, b.Min_Y);
            m_bounds.Max_X = std::max(m_bounds.Max_X, b.Max_X);
            m_bounds.Max_Y = std::max(m_bounds.Max_Y, b.Max_Y);
        }
        // Never coarser than 32 by 32: the few frames a check is left with are spread over the
        // drawing, and most points looked up then fall in a cell holding none.
        m_side = std::clamp<std::size_t>(
            static_cast<std::size_t>(std::sqrt(static_cast<double>(m_boxes.size()))) * 2, 32, 1024);
        const double width = m_bounds.Max_X - m_bounds.Min_X;
        const double height = m_bounds.Max_Y - m_bounds.Min_Y;
        m_per_x = width > 0.0 && std::isfinite(width) ? static_cast<double>(m_side) / width : 0.0;
        m_per_y = height > 0.0 && std::isfinite(height) ? static_cast<double>(m_side) / height : 0.0;
        std::vector<std::size_t> counts(m_side * m_side + 1, 0);
        for (const Box& b : m_boxes)
            Each_Cell(b, [&](std::size_t cell) { ++counts[cell + 1]; });
        for (std::size_t c = 1; c < counts.size(); ++c)
            counts[c] += counts[c - 1];
        m_first = counts;
        m_items.resize(counts.back());
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
            Each_Cell(m_boxes[i], [&](std::size_t cell) { m_items[counts[cell]++] = static_cast<int>(i); });
    }

    // Calls visit(index) for each box meeting the query box.
    template <class Visit> void Each_Meeting(const Box& query, Visit visit) {
        if (m_boxes.empty() || !query.Meets(m_bounds))
            return;
        ++m_stamp;
        Each_Cell(query, [&](std::size_t cell) {
            for (std::size_t k = m_first[cell]; k < m_first[cell + 1]; ++k) {
                const int i = m_items[k];
                if (m_seen[static_cast<std::size_t>(i)] == m_stamp)
                    continue;
                m_seen[static_cast<std::size_t>(i)] = m_stamp;
                if (m_boxes[static_cast<std::size_t>(i)].Meets(query))
                    visit(i);
            }
        });
    }

    // Calls visit(index) for each box holding the point (its edges included). A point lies in one
    // cell, so no box is met twice.
    template <class Visit> void Each_Holding(double x, double y, Visit visit) const {
        if (m_boxes.empty() || x < m_bounds.Min_X || x > m_bounds.Max_X || y < m_bounds.Min_Y ||
            y > m_bounds.Max_Y)
            return;
        const std::size_t cell =
            Cell_Of(y, m_bounds.Min_Y, m_per_y) * m_side + Cell_Of(x, m_bounds.Min_X, m_per_x);
        for (std::size_t k = m_first[cell]; k < m_first[cell + 1]; ++k) {
            const Box& box = m_boxes[static_cast<std::size_t>(m_items[k])];
            if (x >= box.Min_X && x <= box.Max_X && y >= box.Min_Y && y <= box.Max_Y)
                visit(m_items[k]);
        }
    }

private:
    std::size_t Cell_Of(double value, double low, double per) const {
        const double at = (value - low) * per;
        if (!(at > 0.0))
            return 0;
        return std::min(m_side - 1, static_cast<std::size_t>(std::min(at, static_cast<double>(m_side))));
    }
    template <class Visit> void Each_Cell(const Box& b, Visit visit) const {
        const std::size_t x0 = Cell_Of(b.Min_X, m_bounds.Min_X, m_per_x);
        const std::size_t x1 = Cell_Of(b.Max_X, m_bounds.Min_X, m_per_x);
        const std::size_t y0 = Cell_Of(b.Min_Y, m_bounds.Min_Y, m_per_y);
        const std::size_t y1 = Cell_Of(b.Max_Y, m_bounds.Min_Y, m_per_y);
        for (std::size_t y = y0; y <= y1; ++y)
            for (std::size_t x = x0; x <= x1; ++x)
                visit(y * m_side + x);
    }

    std::vector<Box> m_boxes;
    std::vector<unsigned> m_seen;
    unsigned m_stamp = 0;
    Box m_bounds{0.0, 0.0, 0.0, 0.0};
    std::size_t m_side = 1;
    double m_per_x = 0.0, m_per_y = 0.0;
    std::vector<std::size_t> m_first;
    std::vector<int> m_items;
};

Box Box_Of(const AcDbExtents& extents) {
    return Box{extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y};
}

// A little more than rounding moves a coordinate of the box.
Box Widened(Box box) {
    const double slack = 1e-9 * (std::fabs(box.Min_X) + std::fabs(box.Min_Y) + std::fabs(box.Max_X) +
                                 std::fabs(box.Max_Y) + (box.Max_X - box.Min_X) + (box.Max_Y - box.Min_Y));
    box.Min_X -= slack;
    box.Min_Y -= slack;
    box.Max_X += slack;
    box.Max_Y += slack;
    return box;
}

AcGePoint3d Translated(const AcGePoint3d& point, short from, short to) {
    resbuf from_rb{};
    from_rb.restype = RTSHORT;
    from_rb.resval.rint = from;
    resbuf to_rb{};
    to_rb.restype = RTSHORT;
    to_rb.resval.rint = to;
    const ads_point in = {point.x, point.y, point.z};
    ads_point out = {point.x, point.y, point.z};
    acedTrans(in, &from_rb, &to_rb, 0, out);
    return AcGePoint3d(out[0], out[1], out[2]);
}

// The world box in which the host looks for the candidates of any fence through the range: a fence
// segment's box in display coordinates lies in the display box of the range (grown to the diagonal's
// ends), and the host asks its index with the world box of that display box's corners.
Box Reach_In_World(const Plot_Drawing1& range) {
    const double x0 = range.Min_X - 0.001, y0 = range.Min_Y - 0.001;
    const double x1 = range.Max_X + 0.001, y1 = range.Max_Y + 0.001;
    AcDbExtents display;
    for (const AcGePoint3d& corner :
         {AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y0, 0), AcGePoint3d(x1, y1, 0), AcGePoint3d(x0, y1, 0)})
        display.addPoint(Translated(corner, 1, 2));
    const double dx0 = display.minPoint().x, dy0 = display.minPoint().y;
    const double dx1 = display.maxPoint().x, dy1 = display.maxPoint().y;
    AcDbExtents world;
    for (const AcGePoint3d& corner : {AcGePoint3d(dx0, dy0, 0), AcGePoint3d(dx1, dy0, 0),
                                      AcGePoint3d(dx1, dy1, 0), AcGePoint3d(dx0, dy1, 0)})
        world.addPoint(Translated(corner, 2, 0));
    return Widened(Box_Of(world));
}

// A candidate's box (UCS) as a world box holding it.
Box World_Box_Of(const AcDbExtents& ucs) {
    if (!g_Ucs_Transform.Active)
        return Widened(Box_Of(ucs));
    AcDbExtents world;
    const AcGePoint3d& lo = ucs.minPoint();
    const AcGePoint3d& hi = ucs.maxPoint();
    for (int corner = 0; corner < 8; ++corner) {
        AcGePoint3d point((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        Wcs_Point_From_Ucs(g_Ucs_Transform, point);
        world.addPoint(point);
    }
    return Widened(Box_Of(world));
}

bool Strictly_Inside_Inner(const AcDbExtents& box, const Plot_Drawing1& range) {
    return box.minPoint().x > range.Inner_Min_X && box.minPoint().x < range.Inner_Max_X &&
           box.minPoint().y > range.Inner_Min_Y && box.minPoint().y < range.Inner_Max_Y &&
           box.maxPoint().x > range.Inner_Min_X && box.maxPoint().x < range.Inner_Max_X &&
           box.maxPoint().y > range.Inner_Min_Y && box.maxPoint().y < range.Inner_Max_Y;
}

// Whether entities on the layer are shown now (on and thawed), each layer opened once. Entities come
// in runs of one layer: the layer asked last is answered without a search.
class Shown_Layers {
public:
    bool Shown(AcDbObjectId layer) {
        if (layer == m_last && !m_last.isNull())
            return m_last_shown;
        const auto [at, added] = m_shown.try_emplace(layer, false);
        if (added) {
            AcDbLayerTableRecord* record = nullptr;
            if (acdbOpenObject(record, layer, AcDb::kForRead) == Acad::eOk) {
                at->second = !record->isOff() && !record->isFrozen();
                record->close();
            }
        }
        m_last = layer;
        m_last_shown = at->second;
        return at->second;
    }

private:
    std::unordered_map<AcDbObjectId, bool> m_shown;
    AcDbObjectId m_last;
    bool m_last_shown = false;
};

// Boxes holding what entities measure themselves to: texts from their fonts' widest glyph (their
// characters unmeasured), references through their definitions measured once: a reference's box is
// its definition's box placed as the reference places it, with its attributes; the reference's own
// box is the union of its parts each placed so, which that holds.
class Holding_Boxes {
public:
    bool Box_Of(const AcDbEntity& entity, AcDbExtents& box) {
        // A text is placed from its fonts' widest glyph, without measuring its characters.
        if (const auto* text = AcDbText::cast(&entity); text != nullptr && text->getExtentsBound(box))
            return true;
        const auto* reference = AcDbBlockReference::cast(&entity);
        if (reference == nullptr || entity.isA() != AcDbBlockReference::desc())
            return entity.getGeomExtents(box) == Acad::eOk;
        const std::optional<AcDbExtents> contents = Definition(reference->blockTableRecord());
        if (!contents)
            return entity.getGeomExtents(box) == Acad::eOk;
        AcDbExtents result;
        if (contents->isValid()) {
            result = *contents;
            result.transformBy(reference->blockTransform());
        }
        std::unique_ptr<AcDbObjectIterator> attributes(reference->attributeIterator());
        for (; attributes != nullptr && !attributes->done(); attributes->step()) {
            AcDbAttribute* attribute = nullptr;
            if (acdbOpenObject(attribute, attributes->objectId(), AcDb::kForRead) != Acad::eOk)
                continue;
            AcDbExtents part;
            if (!attribute->isInvisible() &&
                (attribute->getExtentsBound(part) || attribute->getGeomExtents(part) == Acad::eOk))
                result.addExt(part);
            attribute->close();
        }
        if (!result.isValid())
            result.addPoint(reference->position());
        box = result;
        return true;
    }

private:
    // Nested deeper than this, a reference is measured by itself.
    static constexpr std::size_t Max_Depth = 32;

    // The union of the definition's visible entities' boxes (attribute definitions aside), in its own
    // coordinates; none while it is being measured (a definition holding itself) or too deep.
    std::optional<AcDbExtents> Definition(AcDbObjectId block) {
        if (const auto known = m_definitions.find(block); known != m_definitions.end())
            return known->second;
        if (m_depth >= Max_Depth || block.isNull())
            return std::nullopt;
        m_definitions.emplace(block, std::nullopt);
        ++m_depth;
        AcDbExtents contents;
        bool measured = false;
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, block, AcDb::kForRead) == Acad::eOk) {
            AcDbBlockTableRecordIterator* raw = nullptr;
            if (record->newIterator(raw) == Acad::eOk && raw != nullptr) {
                measured = true;
                const std::unique_ptr<AcDbBlockTableRecordIterator> walk(raw);
                for (walk->start(); !walk->done(); walk->step()) {
                    AcDbEntity* entity = nullptr;
                    if (walk->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                        continue;
                    AcDbExtents part;
                    if (entity->visibility() == AcDb::kVisible &&
                        AcDbAttributeDefinition::cast(entity) == nullptr && Box_Of(*entity, part) &&
                        part.isValid())
                        contents.addExt(part);
                    entity->close();
                }
            }
            record->close();
        }
        --m_depth;
        if (!measured) {
            m_definitions.erase(block);
            return std::nullopt;
        }
        m_definitions[block] = contents;
        return contents;
    }

    std::unordered_map<AcDbObjectId, std::optional<AcDbExtents>> m_definitions;
    std::size_t m_depth = 0;
};

} // namespace

std::vector<Plot_Drawing1*> Examined_Ranges_In_View(Range_List& list) {
    std::vector<Plot_Drawing1*> examined;
    AcDbExtents all;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        Plot_Drawing1* range = list[i];
        if (range->Kind != kRange_Block && !range->Has_Content) {
            examined.push_back(range);
            all.addPoint(AcGePoint3d(range->Min_X, range->Min_Y, 0));
            all.addPoint(AcGePoint3d(range->Max_X, range->Max_Y, 0));
        }
    }
    if (!examined.empty())
        Zoom_To_Include_Extents(all);
    return examined;
}

Fence_Look Fences_Find_Nothing(const Plot_Drawing1& range, const Fence_Selection& fence) {
    AcDbObjectIdArray found;
    AcGePoint3dArray diagonal;
    diagonal.append(AcGePoint3d(range.Min_X - 0.001, range.Min_Y - 0.001, 0));
    diagonal.append(AcGePoint3d(range.Max_X + 0.001, range.Max_Y + 0.001, 0));
    const CString viewports(L"ViewPort");
    if (!fence(&viewports, found, diagonal))
        return Fence_Look::Stopped;
    bool keep = false;
    for (const AcDbObjectId& id : found) {
        const AcGePoint3d centre = Extents_Centre(Id_Extents(id));
        if (centre.x > range.Min_X && centre.x < range.Max_X && centre.y > range.Min_Y &&
            centre.y < range.Max_Y)
            keep = true;
    }
    const double x0 = range.Min_X + 0.025 * range.Width;
    const double x1 = range.Max_X - 0.025 * range.Width;
    const double y0 = range.Min_Y + 0.025 * range.Height;
    const double y1 = range.Max_Y - 0.025 * range.Height;
    for (int steps : {3, 15, 90}) {
        if (keep || !Is_Empty_Selection(found))
            break;
        AcGePoint3dArray zigzag;
        for (int k = 0; k <= steps; ++k) {
            if (range.Width > range.Height) {
                const double y = y0 + k * (y1 - y0) / steps;
                zigzag.append(AcGePoint3d(x0, y, 0));
                zigzag.append(AcGePoint3d(x1, y, 0));
            } else {
                const double x = x0 + k * (x1 - x0) / steps;
                zigzag.append(AcGePoint3d(x, y0, 0));
                zigzag.append(AcGePoint3d(x, y1, 0));
            }
        }
        if (!fence(nullptr, found, zigzag))
            return Fence_Look::Stopped;
    }
    return !keep && Is_Empty_Selection(found) ? Fence_Look::Nothing : Fence_Look::Something;
}

namespace {

// The boxes of the list's markers (world), in list order.
std::vector<std::pair<AcDbObjectId, Box>> Marker_Boxes(const Range_List& list) {
    std::vector<std::pair<AcDbObjectId, Box>> boxes;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        AcDbEntity* marker = nullptr;
        if (list[i]->Marker.isNull() ||
            acdbOpenAcDbEntity(marker, list[i]->Marker, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents box;
        if (marker->getGeomExtents(box) == Acad::eOk && box.isValid())
            boxes.emplace_back(list[i]->Marker, Widened(Box_Of(box)));
        marker->close();
    }
    return boxes;
}

Fence_Selection Fence_Among(const std::vector<AcDbObjectId>& among) {
    return [&among](const CString* type, AcDbObjectIdArray& found, const AcGePoint3dArray& points) {
        const Owned_Resbuf_List filter = type != nullptr ? Toolkit_Selection::Type_Filter(*type) : nullptr;
        return Toolkit_Selection::Select_By_Fence_Among(among, filter.get(), found, points) != RTCAN;
    };
}

// Settles from the candidates' index what it can, without a walk of all candidates and lines: a
// range holding a candidate strictly inside its inner box has contents, and one through which the
// fences find a candidate or marker near it stays (among more entities they find that one too).
// The ranges left are returned; none when the user pressed Esc while the fences looked.
std::optional<std::vector<Plot_Drawing1*>> Settle_From_Index(const std::vector<Plot_Drawing1*>& examined,
                                                             const Range_List& list,
                                                             const Space_Entities& space) {
    std::vector<Plot_Drawing1*> left;
    std::optional<std::vector<std::pair<AcDbObjectId, Box>>> markers;
    for (Plot_Drawing1* range : examined) {
        range->Inner_Box();
        bool contents = false;
        space.Index->Query(
            range->Inner_Min_X, range->Inner_Max_X, range->Inner_Min_Y, range->Inner_Max_Y, [&](int i) {
                const Temp_Id& record = *(*space.Indexed)[static_cast<std::size_t>(i)];
                if (record.Kind != kCandidate_Block && Strictly_Inside_Inner(record.Extents, *range))
                    contents = true;
            });
        if (contents) {
            range->Has_Content = true;
            continue;
        }
        const Box reach = Reach_In_World(*range);
        std::vector<AcDbObjectId> near;
        space.Index->Query(reach.Min_X, reach.Max_X, reach.Min_Y, reach.Max_Y, [&](int i) {
            near.push_back((*space.Indexed)[static_cast<std::size_t>(i)]->Entity);
        });
        if (!markers)
            markers = Marker_Boxes(list);
        for (const auto& [id, box] : *markers)
            if (box.Meets(reach))
                near.push_back(id);
        const Fence_Look look = Fences_Find_Nothing(*range, Fence_Among(near));
        if (look == Fence_Look::Stopped)
            return std::nullopt;
        if (look == Fence_Look::Nothing)
            left.push_back(range);
    }
    return left;
}

} // namespace

bool Mark_Blank_Ranges(const std::vector<Plot_Drawing1*>& all_examined, const Range_List& list,
                       const Space_Entities& space) {
    const std::optional<std::vector<Plot_Drawing1*>> settled =
        space.Index != nullptr && space.Indexed != nullptr ? Settle_From_Index(all_examined, list, space)
                                                           : all_examined;
    if (!settled)
        return false;
    const std::vector<Plot_Drawing1*>& examined = *settled;
    if (examined.empty())
        return true;
    std::vector<Box> inner, reach;
    for (Plot_Drawing1* range : examined) {
        range->Inner_Box();
        inner.push_back(Box{range->Inner_Min_X, range->Inner_Min_Y, range->Inner_Max_X, range->Inner_Max_Y});
        reach.push_back(Reach_In_World(*range));
    }
    // One walk over the candidates and lines (they are many, and each is read from memory once):
    // those strictly inside a frame's inner box give it contents; the others whose boxes meet a
    // frame's reach are kept as the frame's neighbours.
    const Box_Grid inner_grid(std::move(inner));
    Box_Grid reach_grid(reach);
    std::vector<char> contents(examined.size(), 0);
    std::vector<std::vector<AcDbObjectId>> near(examined.size());
    for (const Candidate_List* records : {space.Candidates, space.Taken, space.Lines}) {
        if (records == nullptr)
            continue;
        for (INT_PTR i = 0; i < records->GetSize(); ++i) {
            const Temp_Id& record = *(*records)[i];
            const AcDbExtents& box = record.Extents;
            // A reference is judged by what it draws, through the fences.
            if (record.Kind != kCandidate_Block)
                inner_grid.Each_Holding(box.minPoint().x, box.minPoint().y, [&](int k) {
                    if (Strictly_Inside_Inner(box, *examined[static_cast<std::size_t>(k)]))
                        contents[static_cast<std::size_t>(k)] = 1;
                });
            reach_grid.Each_Meeting(World_Box_Of(box), [&](int k) {
                if (contents[static_cast<std::size_t>(k)] == 0)
                    near[static_cast<std::size_t>(k)].push_back(record.Entity);
            });
        }
    }
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < examined.size(); ++k) {
        if (contents[k] != 0)
            examined[k]->Has_Content = true;
        else
            open.push_back(k);
    }
    if (open.empty())
        return true;

    // The frames still without contents are crossed by the fences, asked first of the candidates,
    // lines and markers near them. What these find the fences find among all entities too, so a
    // frame through which they find something is kept; the others are asked again with the space's
    // other entities near them, measured once for all such frames.
    std::vector<Box> open_reach;
    for (std::size_t k : open)
        open_reach.push_back(reach[k]);
    Box_Grid open_grid(std::move(open_reach));
    const auto add_near = [&](AcDbObjectId id, const Box& box, const std::vector<char>& wanted) {
        open_grid.Each_Meeting(box, [&](int j) {
            if (wanted[static_cast<std::size_t>(j)] != 0)
                near[open[static_cast<std::size_t>(j)]].push_back(id);
        });
    };
    const std::vector<char> all(open.size(), 1);
    for (const auto& [marker, box] : Marker_Boxes(list))
        add_near(marker, box, all);
    std::vector<char> unsure(open.size(), 0);
    bool any_unsure = false;
    for (std::size_t j = 0; j < open.size(); ++j) {
        const Fence_Look found = Fences_Find_Nothing(*examined[open[j]], Fence_Among(near[open[j]]));
        if (found == Fence_Look::Stopped)
            return false;
        unsure[j] = found == Fence_Look::Nothing ? 1 : 0;
        any_unsure = any_unsure || unsure[j] != 0;
    }
    if (!any_unsure)
        return true;
    // The frames still unsure are asked again, each through the fence `fence_of` gives for it, and
    // marked once every fence has looked: Esc leaves none marked.
    const auto mark_blank = [&](const auto& fence_of) {
        std::vector<Plot_Drawing1*> blank;
        for (std::size_t j = 0; j < open.size(); ++j) {
            if (unsure[j] == 0)
                continue;
            const Fence_Look found = Fences_Find_Nothing(*examined[open[j]], fence_of(open[j]));
            if (found == Fence_Look::Stopped)
                return false;
            if (found == Fence_Look::Nothing)
                blank.push_back(examined[open[j]]);
        }
        for (Plot_Drawing1* range : blank)
            range->Marked_For_Removal = true;
        return true;
    };
    if (space.Others == nullptr) {
        const Fence_Selection host_fence = [](const CString* type, AcDbObjectIdArray& found,
                                              const AcGePoint3dArray& points) {
            const Owned_Resbuf_List filter =
                type != nullptr ? Toolkit_Selection::Type_Filter(*type) : nullptr;
            return Toolkit_Selection::Fence_Status(filter.get(), found, points) != RTCAN;
        };
        return mark_blank([&](std::size_t) { return host_fence; });
    }
    Shown_Layers layers;
    Holding_Boxes boxes;
    for (const AcDbObjectId& id : *space.Others) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents box;
        if (entity->visibility() == AcDb::kVisible && layers.Shown(entity->layerId()) &&
            boxes.Box_Of(*entity, box) && box.isValid())
            add_near(id, Widened(Box_Of(box)), unsure);
        entity->close();
    }
    return mark_blank([&](std::size_t k) { return Fence_Among(near[k]); });
}
