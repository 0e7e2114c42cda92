#include "ranges/field_texts.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"
#include "host/ed/command_line.h"
#include "host/ed/reference_contents.h"
#include "ranges/frame_sheets.h"
#include "ranges/mtext_codes.h"
#include "ranges/reading_order.h"
#include "ranges/sheet_names.h"
#include "ranges/tk_library.h"
#include "shell/entity_texts.h"
#include "shell/extents.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "shell/string_utils.h"
#include "shell/ucs_transform.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kField_Title = 3;

// The characters a field text read from the texts inside a reference keeps at most: an array of a
// text over the field gives one text per copy, far more than a title block's field holds.
constexpr int Most_Block_Text_Length = 1000;

// Set when Esc stopped a walk for block texts, until Take_Field_Read_Stop.
bool g_Field_Read_Stopped = false;

const CString kText_Types(L"Text,MText,TCH_TEXT,TCH_MTEXT,IAEC_TEXT,IAEC_MTEXT");

// One entity that gives a field text, with its box in UCS coordinates.
struct Field_Candidate {
    AcDbObjectId id;
    CString text;
    AcDbExtents box;
};

bool Is_Kind_Named(const AcDbEntity* entity, const wchar_t* name) {
    return CString(entity->isA()->dxfName()).CompareNoCase(CString(name)) == 0;
}

bool Is_Multiline_Custom(const AcDbEntity* entity) {
    return Is_Kind_Named(entity, L"TCH_MTEXT") || Is_Kind_Named(entity, L"IAEC_MTEXT");
}

bool Is_Single_Custom(const AcDbEntity* entity) {
    return Is_Kind_Named(entity, L"TCH_TEXT") || Is_Kind_Named(entity, L"IAEC_TEXT");
}

// Multiline contents as a field text: codes stripped, paragraphs and line feeds as joiners.
CString Multiline_Field_Text(CString raw) {
    Strip_MText_Codes(raw);
    raw.Replace(L"\\P", kLine_Joiner);
    raw.Replace(L"\n", kLine_Joiner);
    return raw;
}

AcDbExtents Attribute_Box(const AcDbAttribute* attribute) {
    AcDbExtents box;
    Attribute_Extents(attribute, box);
    return box;
}

AcGePoint2d Centre_Of(const AcDbExtents& box) {
    return Box_Centre_Xy(box);
}

double Distance(const AcGePoint2d& a, const AcGePoint2d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The candidates in reading order 1 (rows from the top, each row left to right) of their boxes
// turned by minus the frame's rotation, so that the order follows the frame's own orientation.
std::vector<Field_Candidate> In_Reading_Order(std::vector<Field_Candidate> candidates, double rotation) {
    AcGePoint3dArray firsts;
    AcGePoint3dArray seconds;
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(-rotation, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
    for (const Field_Candidate& candidate : candidates) {
        AcDbExtents box = candidate.box;
        box.transformBy(turn);
        firsts.append(box.minPoint());
        seconds.append(box.maxPoint());
    }
    std::vector<Field_Candidate> ordered;
    const AcArray<int> read = Reading_Order_Of(firsts, seconds, 1);
    for (int i = 0; i < read.length(); ++i)
        ordered.push_back(candidates[static_cast<std::size_t>(read[i])]);
    return ordered;
}

// Joins the texts with the line joiner; the ids become the sources, the boxes are united.
CString Join_Candidates(const std::vector<Field_Candidate>& ordered, AcDbObjectIdArray* sources,
                        AcDbExtents& united) {
    CString joined;
    for (const Field_Candidate& candidate : ordered) {
        united.addExt(candidate.box);
        if (candidate.text.IsEmpty())
            continue;
        if (!joined.IsEmpty())
            joined += kLine_Joiner;
        joined += candidate.text;
        if (sources != nullptr)
            sources->append(candidate.id);
    }
    return joined;
}

// The start of a joined text, at most `most` characters, that ends neither inside a joiner nor
// inside a character of two units.
CString Joined_Start(const CString& text, int most) {
    CString start = text.Left(most);
    if (start.GetLength() < text.GetLength()) {
        const CString joiner(kLine_Joiner);
        for (int kept = joiner.GetLength() - 1; kept > 0; --kept) {
            if (start.Right(kept) == joiner.Left(kept)) {
                start = start.Left(start.GetLength() - kept);
                break;
            }
        }
        const int last = start.GetLength() - 1;
        if (last >= 0 && start.GetAt(last) >= 0xD800 && start.GetAt(last) <= 0xDBFF)
            start = start.Left(last);
    }
    return start;
}

bool Centring_On(int kind) {
    return kind >= 1 && kind <= 6 && g_TK_Library.Centre_Fields[kind - 1] != 0;
}

// Moves the entities by the vector from the box's centre to the range's centre.
void Centre_In_Range(const AcDbObjectIdArray& ids, const AcDbExtents& box, const AcDbExtents& range) {
    if (ids.isEmpty() || !box.isValid())
        return;
    const AcGePoint2d from = Centre_Of(box);
    const AcGePoint2d to = Centre_Of(range);
    Toolkit_Spaces_Entities::Move_Entities(ids, to.x - from.x, to.y - from.y, 0.0);
}

// The nine parallel probe segments across the range, as one zigzag fence.
AcGePoint3dArray Probe_Fence(const AcDbExtents& range) {
    AcGePoint3dArray fence;
    const double x0 = range.minPoint().x;
    const double y0 = range.minPoint().y;
    const double x1 = range.maxPoint().x;
    const double y1 = range.maxPoint().y;
    const bool wide = x1 - x0 > y1 - y0;
    for (int k = 0; k <= 8; ++k) {
        if (wide) {
            const double y = y0 + k * ((y1 - y0) / 8.0);
            fence.append(AcGePoint3d(x0, y, 0));
            fence.append(AcGePoint3d(x1, y, 0));
        } else {
            const double x = x0 + k * ((x1 - x0) / 8.0);
            fence.append(AcGePoint3d(x, y0, 0));
            fence.append(AcGePoint3d(x, y1, 0));
        }
    }
    return fence;
}

AcDbObjectIdArray Fence_Ids(const AcDbExtents& range, const CString& types) {
    AcDbObjectIdArray ids;
    if (types.IsEmpty())
        Toolkit_Selection::Select_By_Fence(ids, Probe_Fence(range));
    else
        Toolkit_Selection::Select_By_Fence_Of_Type(types, ids, Probe_Fence(range));
    return ids;
}

CString Field_Text_From_Attributes(AcDbObjectId reference, const AcDbExtents& range, int kind,
                                   AcDbObjectIdArray& sources, double rotation) {
    std::vector<Field_Candidate> candidates;
    {
        AcDbObjectPointer<AcDbBlockReference> insert(reference, AcDb::kForRead);
        if (insert.openStatus() != Acad::eOk)
            return CString();
        const std::unique_ptr<AcDbObjectIterator> walk(insert->attributeIterator());
        for (walk->start(); !walk->done(); walk->step()) {
            AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
            if (attribute.openStatus() != Acad::eOk || !Is_Entity_Usable(attribute.object()))
                continue;
            Field_Candidate candidate{walk->objectId(), Field_Entity_Text(attribute.object()),
                                      Attribute_Box(attribute.object())};
            if (!candidate.text.IsEmpty() && candidate.box.isValid() &&
                Point_In_Extents(Centre_Of(candidate.box), range))
                candidates.push_back(candidate);
        }
    }
    if (candidates.empty())
        return CString();
    AcDbExtents united;
    CString text;
    AcDbObjectIdArray used;
    if (kind == kField_Title) {
        text = Join_Candidates(In_Reading_Order(candidates, rotation), &used, united);
    } else {
        const AcGePoint2d centre = Centre_Of(range);
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < candidates.size(); ++i) {
            if (Distance(Centre_Of(candidates[i].box), centre) <
                Distance(Centre_Of(candidates[nearest].box), centre))
                nearest = i;
        }
        text = candidates[nearest].text;
        united = candidates[nearest].box;
        used.append(candidates[nearest].id);
    }
    sources = used;
    if (Centring_On(kind))
        Centre_In_Range(used, united, range);
    return text;
}

CString Field_Text_From_Fence_Texts(const AcDbExtents& range, double rotation, int kind,
                                    AcDbObjectIdArray& sources) {
    std::vector<Field_Candidate> candidates;
    for (const AcDbObjectId& id : Fence_Ids(range, kText_Types)) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk)
            continue;
        candidates.push_back({id, Field_Entity_Text(entity.object()), Entity_Extents(entity.object())});
    }
    AcDbExtents united;
    AcDbObjectIdArray used;
    const CString text = Join_Candidates(In_Reading_Order(candidates, rotation), &used, united);
    sources = used;
    if (!text.IsEmpty() && Centring_On(kind))
        Centre_In_Range(used, united, range);
    return text;
}

CString Field_Text_From_Attribute_Definitions(const AcDbExtents& range, int kind,
                                              AcDbObjectIdArray& sources) {
    const AcGePoint2d centre = Centre_Of(range);
    AcDbObjectId nearest;
    AcDbExtents nearest_box;
    CString text;
    double best = 0.0;
    for (const AcDbObjectId& id : Fence_Ids(range, CString())) {
        AcDbObjectPointer<AcDbAttributeDefinition> definition(id, AcDb::kForRead);
        if (definition.openStatus() != Acad::eOk)
            continue;
        AcDbExtents box;
        Geom_Extents_Ucs(definition.object(), box);
        CString tag(definition->tagConst());
        Trim_Spaces(tag);
        if (tag.IsEmpty() || !box.isValid() || !Point_In_Extents(Centre_Of(box), range))
            continue;
        const double distance = Distance(Centre_Of(box), centre);
        if (nearest.isNull() || distance < best) {
            nearest = id;
            nearest_box = box;
            text = tag;
            best = distance;
        }
    }
    if (nearest.isNull())
        return CString();
    sources.append(nearest);
    if (Centring_On(kind))
        Centre_In_Range(sources, nearest_box, range);
    return text;
}

CString Field_Text_From_Crossing_References(AcDbObjectId reference, const AcDbExtents& range, int kind,
                                            AcDbObjectIdArray& sources, double rotation) {
    for (const AcDbObjectId& id : Fence_Ids(range, CString(L"insert"))) {
        if (id == reference)
            continue;
        AcDbObjectIdArray used;
        const CString text = Field_Text_From_Attributes(id, range, kind, used, rotation);
        if (!text.IsEmpty()) {
            sources = used;
            return text;
        }
    }
    return CString();
}

bool Is_Block_Text(const AcDbEntity* entity) {
    return AcDbText::cast(entity) != nullptr || AcDbMText::cast(entity) != nullptr ||
           Is_Single_Custom(entity) || Is_Multiline_Custom(entity);
}

// At least a tenth of the box's width and of its height lies inside the range.
bool Overlaps_Enough(const AcDbExtents& box, const AcDbExtents& range) {
    const double overlap_x =
        std::min(box.maxPoint().x, range.maxPoint().x) - std::max(box.minPoint().x, range.minPoint().x);
    const double overlap_y =
        std::min(box.maxPoint().y, range.maxPoint().y) - std::max(box.minPoint().y, range.minPoint().y);
    const double width = box.maxPoint().x - box.minPoint().x;
    const double height = box.maxPoint().y - box.minPoint().y;
    return overlap_x >= 0.0 && overlap_y >= 0.0 && overlap_x >= 0.1 * width && overlap_y >= 0.1 * height;
}

// The texts of a reference's own block (as its explode would give them, attributes aside) that lie
// over the range, each measured where it lands: the host walks what the reference draws over the
// range's world box, copy by copy for an array, without making its copies. The walk ends with the
// field read's work budget, saying what it left out; Esc stops it and is noted for
// Take_Field_Read_Stop. Texts are taken until they and their joiners hold Most_Block_Text_Length
// characters; `cut` tells that later ones were left out, the walk ending at the first of them.
std::vector<Field_Candidate> Block_Texts_Over(AcDbBlockReference& reference, const AcDbExtents& range,
                                              bool& cut) {
    host::ContentsQuery query;
    query.worldWindow = range;
    if (g_Ucs_Transform.Active)
        query.worldWindow.transformBy(g_Ucs_Transform.Ucs_To_World);
    query.wanted = [](const AcDbEntity& entity) {
        return Is_Block_Text(&entity) && AcDbAttribute::cast(&entity) == nullptr;
    };
    query.levels = 1;
    std::vector<Field_Candidate> candidates;
    int length = 0;
    cut = false;
    // Once a text comes past the length kept, the rest of the array is not walked.
    query.enough = [&cut] { return cut; };
    const host::ContentsEnd end =
        host::VisitReferenceContents(reference, query, [&](const host::PlacedEntity& placed) {
            if (!Is_Entity_Usable(&placed.entity))
                return;
            if (length >= Most_Block_Text_Length) {
                cut = true;
                return;
            }
            // The text alone is placed, measured and let go.
            AcDbEntity* raw = nullptr;
            if (placed.entity.getTransformedCopy(placed.blockToWorld, raw) != Acad::eOk || raw == nullptr)
                return;
            const std::unique_ptr<AcDbEntity> piece(raw);
            const AcDbExtents box = Entity_Extents(piece.get());
            if (box.isValid() && Overlaps_Enough(box, range)) {
                candidates.push_back({AcDbObjectId::kNull, Field_Entity_Text(piece.get()), box});
                length += candidates.back().text.GetLength() + static_cast<int>(std::wcslen(kLine_Joiner));
            }
        });
    if (end == host::ContentsEnd::kUserBreak) {
        g_Field_Read_Stopped = true;
    } else if (end == host::ContentsEnd::kWorkBound) {
        CString name;
        bool dynamic = false;
        Reference_Block_Name(reference.objectId(), name, dynamic);
        acutPrintf(L"\n图块“%s”在字段范围内的图元过多，只查看了其中一部分，字段文字可能不全。",
                   name.GetString());
    }
    return candidates;
}

CString Field_Text_From_Block_Texts(const AcDbExtents& range, double rotation) {
    for (const AcDbObjectId& id : Fence_Ids(range, CString(L"insert"))) {
        std::vector<Field_Candidate> candidates;
        bool cut = false;
        {
            AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
            if (reference.openStatus() != Acad::eOk)
                continue;
            candidates = Block_Texts_Over(*reference, range, cut);
        }
        if (g_Field_Read_Stopped)
            return CString();
        AcDbExtents united;
        const CString text = Join_Candidates(In_Reading_Order(candidates, rotation), nullptr, united);
        if (cut || text.GetLength() > Most_Block_Text_Length) {
            CString name;
            bool dynamic = false;
            Reference_Block_Name(id, name, dynamic);
            acutPrintf(L"\n图块“%s”在字段范围内的文字超过 %d 个字符，字段文字只取了前 %d 个字符。",
                       name.GetString(), Most_Block_Text_Length, Most_Block_Text_Length);
            return Joined_Start(text, Most_Block_Text_Length);
        }
        if (!text.IsEmpty())
            return text;
    }
    return CString();
}

} // namespace

bool Take_Field_Read_Stop() {
    return std::exchange(g_Field_Read_Stopped, false);
}

bool Point_In_Extents(const AcGePoint2d& point, const AcDbExtents& extents) {
    return extents.minPoint().x <= point.x && point.x <= extents.maxPoint().x &&
           extents.minPoint().y <= point.y && point.y <= extents.maxPoint().y;
}

bool Is_Entity_Usable(const AcDbEntity* entity) {
    if (entity == nullptr || entity->visibility() == AcDb::kInvisible)
        return false;
    const AcDbObjectId layer = entity->layerId();
    for (const AcDbObjectId& off : Toolkit_Spaces_Entities::Off_Layer_Ids) {
        if (off == layer)
            return false;
    }
    for (const AcDbObjectId& frozen : Toolkit_Spaces_Entities::Frozen_Layer_Ids) {
        if (frozen == layer)
            return false;
    }
    return true;
}

std::optional<CString> Get_MText_Contents(const AcDbMText* mtext) {
    if (mtext == nullptr || mtext->contentsConst() == nullptr)
        return std::nullopt;
    return CString(mtext->contentsConst());
}

CString Field_Entity_Text(const AcDbEntity* entity) {
    CString text;
    if (entity == nullptr)
        return text;
    if (const auto* attribute = AcDbAttribute::cast(entity);
        attribute != nullptr && attribute->isMTextAttribute()) {
        const std::unique_ptr<AcDbMText> mtext(attribute->getMTextAttribute());
        text = Multiline_Field_Text(Get_MText_Contents(mtext.get()).value_or(CString()));
    } else if (const auto* single = AcDbText::cast(entity)) {
        text = Get_Text_String(single).value_or(CString());
    } else if (const auto* mtext = AcDbMText::cast(entity)) {
        text = Multiline_Field_Text(Get_MText_Contents(mtext).value_or(CString()));
    } else if (Is_Multiline_Custom(entity)) {
        Toolkit_Entity_Texts::Entity_Text(entity, text);
        text = Multiline_Field_Text(text);
    } else if (Is_Single_Custom(entity)) {
        Toolkit_Entity_Texts::Entity_Text(entity, text);
    }
    text = Shown_Text(text);
    Trim_Spaces(text);
    return text;
}

CString Field_Text_As_MText(const CString& text) {
    CString contents = text;
    contents.Replace(L"\\", L"\\\\");
    contents.Replace(L"{", L"\\{");
    contents.Replace(L"}", L"\\}");
    // The joiner's closing brace was escaped with the others.
    contents.Replace(L"[++\\}", L"\\P");
    return contents;
}

CString Read_Field_Text(const TK_Customization* record, AcDbObjectId reference, int kind,
                        AcDbObjectIdArray& sources) {
    sources.removeAll();
    if (record == nullptr)
        return CString();
    // The fences and looks into references of one field's read share one work budget (their own
    // looks see Esc).
    host::WorkBudget work(host::kWorkBound, {});
    AcDbExtents range;
    double rotation = 0.0;
    if (!Map_Record_Range(record, reference, kind, range, rotation))
        return CString();
    CString text = Field_Text_From_Attributes(reference, range, kind, sources, rotation);
    if (text.IsEmpty())
        text = Field_Text_From_Fence_Texts(range, rotation, kind, sources);
    if (text.IsEmpty())
        text = Field_Text_From_Attribute_Definitions(range, kind, sources);
    if (text.IsEmpty())
        text = Field_Text_From_Crossing_References(reference, range, kind, sources, rotation);
    if (text.IsEmpty()) {
        sources.removeAll();
        text = Field_Text_From_Block_Texts(range, rotation);
    }
    if (kind == 1 || kind == 2 || kind == 4)
        text.Replace(kLine_Joiner, L"");
    return text;
}
