#include "host/db/dxf/entities_section.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/custom_entities.h"
#include "host/db/dxf/entity_codecs.h"
#include "host/db/dxf/entity_fields.h"
#include "host/db/dxf/file_io.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/kept_groups.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/old_polylines.h"
#include "host/db/dxf/read_context.h"
#include "host/db/dxf/record_groups.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <span>

namespace host::dxf {
namespace {

// Keeps one block open for write while a run of its entities is appended.
class BlockAppender {
public:
    explicit BlockAppender(ReadContext& ctx) : ctx_(ctx) {}
    ~BlockAppender() { close(); }
    BlockAppender(const BlockAppender&) = delete;
    BlockAppender& operator=(const BlockAppender&) = delete;

    bool append(AcDbObjectId blockId, AcDbEntity* entity, int line) {
        if (blockId != openId_) {
            close();
            if (acdbOpenObject(block_, blockId, AcDb::kForWrite) != Acad::eOk)
                return ctx_.fail(line, "无法打开对象所在的块");
            openId_ = blockId;
        }
        const Acad::ErrorStatus es = block_->appendAcDbEntity(entity);
        if (es != Acad::eOk)
            return ctx_.fail(line, std::string("无法添加对象（") + acadErrorStatusText(es) + "）");
        return true;
    }
    void close() {
        if (block_ != nullptr)
            block_->close();
        block_ = nullptr;
        openId_ = AcDbObjectId::kNull;
    }

private:
    ReadContext& ctx_;
    AcDbBlockTableRecord* block_ = nullptr;
    AcDbObjectId openId_;
};

// Where the groups every entity has are taken from.
enum class CommonGroups {
    kBeforeData, // before the subclass data only: an entity kept with its groups as read, or of a
                 // class whose data is not known here
    kAnywhere,   // also after the subclass markers, where some writers put them, for the codes the
                 // type's own data does not use
};

// The codes of the common groups that `type`'s own data also uses: MTEXT's column width (48) and
// background colour (420).
bool OwnDataUses(std::string_view type, int code) {
    return type == "MTEXT" && (code == 48 || code == 420);
}

// A bit of its own for each code of the groups every entity has; 0 for another code.
unsigned CommonBit(int code) {
    switch (code) {
    case 8:
        return 1;
    case 6:
        return 2;
    case 62:
        return 4;
    case 420:
        return 8;
    case 48:
        return 16;
    case 60:
        return 32;
    case 370:
        return 64;
    case 440:
        return 128;
    default:
        return 0;
    }
}

bool OpensKeptGroup(const Tag& t) {
    return t.code == 102 && t.value.starts_with('{') && t.value != "{ACAD_XDICTIONARY";
}

// The groups of the record the entity keeps as read (AcDbEntity::fileGroups): its 102 groups but the
// extension dictionary's (application data, reactors), and the groups of its AcDbEntity subclass the
// reader does not take (the colour's name, material, plot style, shadows, visual style ...). In a
// record with "100 AcDbEntity" and no subclass marker of its own, what follows AcDbEntity is the
// type's own data, which its reader takes (Fields::gather): those groups are kept here only for a
// record kept as read (`asRead`), whose writer leaves them to the entity's groups.
PackedDxfTags KeptEntityGroups(const ReadContext& ctx, const Record& r, bool asRead) {
    PackedDxfTags kept;
    const auto keep = [&](const Tag& t) {
        kept.append(t.code,
                    KindOfCode(t.code) == ValueKind::String ? ctx.utf8(t.value) : std::string(t.value));
    };
    const auto data = std::find_if(r.tags.begin(), r.tags.end(), [](const Tag& t) {
        return t.code == 1001 || IsEmbeddedObjectMarker(t) || (t.code == 100 && t.value != "AcDbEntity");
    });
    const bool entityGroups = asRead || (data != r.tags.end() && data->code == 100);
    bool inGroup = false, inEntity = false;
    for (const Tag& t : r.tags) {
        if (t.code == 1001 || IsEmbeddedObjectMarker(t) || (t.code == 100 && t.value != "AcDbEntity"))
            break;
        if (inGroup) {
            keep(t);
            inGroup = !(t.code == 102 && t.value == "}");
        } else if (OpensKeptGroup(t)) {
            keep(t);
            inGroup = true;
        } else if (t.code == 100) {
            inEntity = true;
        } else if (inEntity && entityGroups && CommonBit(t.code) == 0 && t.code != 67 && t.code != 102 &&
                   t.code != 360) {
            keep(t);
        }
    }
    return kept;
}

// The record without the groups of its head that KeptEntityGroups keeps (application data reuses the
// codes of the entity's own data); false, leaving `out` alone, when it has none.
bool WithoutKeptGroups(const Record& r, Record& out) {
    const auto first = std::find_if(r.tags.begin(), r.tags.end(),
                                    [](const Tag& t) { return t.code == 100 || OpensKeptGroup(t); });
    if (first == r.tags.end() || first->code == 100)
        return false;
    out.type = r.type;
    out.line = r.line;
    out.tags.clear();
    bool inGroup = false;
    for (auto t = r.tags.begin(); t != r.tags.end(); ++t) {
        if (t->code == 100 && !inGroup) {
            out.tags.insert(out.tags.end(), t, r.tags.end());
            break;
        }
        if (inGroup)
            inGroup = !(t->code == 102 && t->value == "}");
        else if (OpensKeptGroup(*t))
            inGroup = true;
        else
            out.tags.push_back(*t);
    }
    return true;
}

// The groups every entity has. Those between "100 AcDbEntity" and the subclass data come first; a
// code not given there is taken from the subclass data when `where` allows it (up to an embedded
// object or the extended data).
bool ReadCommon(ReadContext& ctx, const Record& r, AcDbEntity& entity, CommonGroups where) {
    ColorGroups color{256};
    int invisible = 0, lineweight = -1, transparency = 0;
    double ltscale = 1.0;
    ctx.noteExtensionDictionary(r, &entity);
    // A proxy writes its extended data back as read, with its other groups.
    if (AcDbProxyEntity::cast(&entity) == nullptr)
        ctx.readXData(r, entity);
    bool inData = false;
    unsigned before = 0; // the common codes given before the subclass data
    for (const Tag& t : r.tags) {
        if (t.code == 1001 || IsEmbeddedObjectMarker(t))
            break;
        if (t.code == 100 && t.value != "AcDbEntity") {
            if (where == CommonGroups::kBeforeData)
                break; // the subclass data starts: its groups may reuse these codes
            inData = true;
            continue;
        }
        const unsigned flag = CommonBit(t.code);
        if (flag == 0)
            continue;
        if (!inData)
            before |= flag;
        else if ((before & flag) != 0 || OwnDataUses(r.type, t.code))
            continue;
        if (!color.read(ctx, t))
            return false;
        switch (t.code) {
        case 8:
            if (const AcDbObjectId layer = ctx.ensureLayer(t.value); !layer.isNull())
                entity.setLayer(layer, false);
            else
                entity.setLayer(ctx.wide(t.value).c_str(), false);
            break;
        case 6:
            if (const AcDbObjectId linetype = ctx.linetypeNamed(t.value); !linetype.isNull())
                entity.setLinetype(linetype, false);
            else
                entity.setLinetype(ctx.wide(t.value).c_str(), false);
            break;
        case 48:
            if (!ctx.real(t, ltscale))
                return false;
            break;
        case 60:
            if (!ctx.integer(t, invisible))
                return false;
            break;
        case 370:
            if (!ctx.integer(t, lineweight))
                return false;
            break;
        case 440:
            if (!ctx.integer(t, transparency))
                return false;
            break;
        default:
            break;
        }
    }
    entity.setColor(ColorFrom(std::clamp(color.index, 0, 256), color.hasTrueColor, color.trueColor), false);
    if (ltscale > 0.0)
        entity.setLinetypeScale(ltscale, false);
    entity.setVisibility(invisible != 0 ? AcDb::kInvisible : AcDb::kVisible, false);
    entity.setLineWeight(static_cast<AcDb::LineWeight>(std::clamp(lineweight, -3, 211)), false);
    // Absent (0) is ByLayer; a value of no known method leaves it so.
    AcCmTransparency read;
    read.serializeIn(static_cast<Adesk::UInt32>(transparency));
    entity.setTransparency(read, false);
    return true;
}

// The block record of this name, made when the tables lack it; null when it cannot be made.
AcDbObjectId EnsureBlock(ReadContext& ctx, std::string_view rawName, int line) {
    AcDbObjectId id = ctx.recordByName(RootObject::kBlockTable, rawName);
    if (!id.isNull())
        return id;
    AcDbObjectId tableId = RootObjectId(ctx.db, RootObject::kBlockTable);
    Record fake;
    fake.type = "BLOCK_RECORD";
    fake.line = line;
    if (tableId.isNull()) {
        if (!ctx.add(new AcDbBlockTable(), fake, AcDbObjectId::kNull, tableId))
            return AcDbObjectId::kNull;
        SetRootObject(ctx.db, RootObject::kBlockTable, tableId);
    }
    auto* record = new AcDbBlockTableRecord();
    if (record->setName(ctx.wide(rawName).c_str()) != Acad::eOk) {
        delete record;
        return AcDbObjectId::kNull;
    }
    if (!ctx.add(record, fake, tableId, id))
        return AcDbObjectId::kNull;
    AcDbBlockTable* table = nullptr;
    if (acdbOpenObject(table, tableId, AcDb::kForWrite) == Acad::eOk) {
        table->add(record);
        table->close();
    }
    return id;
}

// The subclass a reference's groups kept as read are filed under.
constexpr std::string_view kReferenceGroups = "AcDbBlockReference";

// What the column (70) and row (71) counts of an INSERT make of it.
enum class ArrayCounts { kOne, kArray, kTooMany };

// Counts from 1 to 32767 make an array when one is above 1. A count of 0 or below is taken as 1, as
// other readers take it; one above 32767, more than the host's arrays hold, keeps the record as
// read. Each is noted. A count beyond 64 bits is taken as the nearer bound; a malformed one is left
// to the fields' reader, which refuses it.
ArrayCounts ReadArrayCounts(ReadContext& ctx, const Record& r) {
    constexpr std::int64_t kMax = AcDbMInsertBlock::kMaxCount;
    bool array = false, tooMany = false;
    std::string outside;
    for (const auto& [code, name] : {std::pair{70, "列数"}, std::pair{71, "行数"}}) {
        const std::string_view text = r.value(code);
        std::int64_t count = 1;
        if (text.empty() || !ParseIntClamped(text, count) || (count >= 1 && count <= kMax)) {
            array = array || count > 1;
            continue;
        }
        tooMany = tooMany || count > kMax;
        const std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
        outside += (outside.empty() ? "的" : "、") + std::string(name) + " " +
                   std::string(text.substr(first, last - first + 1));
    }
    if (!outside.empty())
        ctx.noteValue(r, array || tooMany ? "块阵列" : "块参照",
                      outside + " 超出 1 至 " + FormatInt(kMax) + "：" +
                          (tooMany ? "按原样保留，不绘制" : "已按 1 读取"));
    return tooMany ? ArrayCounts::kTooMany : array ? ArrayCounts::kArray : ArrayCounts::kOne;
}

bool ReadInsert(ReadContext& ctx, const Record& r, AcDbBlockReference& ref) {
    Fields f;
    if (!f.gather(ctx, r))
        return false;
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    const AcGePoint3d position = ent::ToWorld(normal, f.point(10));
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        // Coordinates near the largest double, turned out of a tilted plane, may overflow.
        ctx.noteValue(r, AcDbMInsertBlock::cast(&ref) != nullptr ? "块阵列" : "块参照",
                      "的插入点超出数值范围：按原样保留，不绘制");
        ctx.keepAsProxy = true;
        return true;
    }
    ref.setNormal(normal);
    ref.setPosition(position);
    ref.setRotation(DegreesToRadians(f.real(50)));
    // A scale of 0 (which flattens the block on its axis) is drawn as 1 and kept as read for the file.
    std::string zeroAxes;
    const auto factor = [&](int code, const char* axis) {
        const double v = f.real(code, 1.0);
        if (v != 0.0)
            return v;
        zeroAxes += zeroAxes.empty() ? axis : std::string("、") + axis;
        KeepGroup(ref, kReferenceGroups, code, r.value(code));
        return 1.0;
    };
    const double x = factor(41, "X"), y = factor(42, "Y"), z = factor(43, "Z");
    ref.setScaleFactors(AcGeScale3d(x, y, z));
    if (!zeroAxes.empty())
        ctx.noteValue(r, "块参照", "的 " + zeroAxes + " 比例为 0：按 1 绘制，比例按原值保留");
    if (auto* array = AcDbMInsertBlock::cast(&ref)) {
        // A count below 1 is read as 1 (ReadArrayCounts keeps the records of those above the limit).
        const auto count = [&](int code) {
            return static_cast<Adesk::UInt16>(
                std::clamp(f.integer(code, 1), 1, int{AcDbMInsertBlock::kMaxCount}));
        };
        array->setColumns(count(70));
        array->setRows(count(71));
        array->setColumnSpacing(f.real(44));
        array->setRowSpacing(f.real(45));
    }
    const std::string_view name = r.value(2);
    if (const AcDbObjectId block = ctx.keptRecordByName(RootObject::kBlockTable, name); !block.isNull()) {
        ref.setBlockTableRecord(block);
        return true;
    }
    if (ctx.wide(name).empty()) {
        ctx.noteValue(r, "块参照", "没有块名：按原样保留，不绘制");
        ctx.keepAsProxy = true;
        return true;
    }
    // A block defined further on (files without a BLOCK_RECORD table), or nowhere: then an empty one
    // is made, so that the reference keeps the name it gives.
    ctx.deferred.push_back([&ctx, &ref, name = std::string(name), where = ctx.notePlace(r)] {
        AcDbObjectId id = ctx.recordByName(RootObject::kBlockTable, name);
        if (id.isNull() && !(id = EnsureBlock(ctx, name, 0)).isNull())
            ctx.noteAt(where, "块参照", "所引用的块“" + ctx.utf8(name) + "”不存在：已添加空的块定义");
        if (!id.isNull())
            ref.setBlockTableRecord(id);
    });
    return true;
}

// The points a type gives in the plane of its normal, which its reader turns into world coordinates
// (a reference's insertion point is looked at by its own reader).
std::span<const int> PlanePointCodes(std::string_view type) {
    static constexpr int kCentre[] = {10};
    static constexpr int kText[] = {10, 11};
    static constexpr int kCorners[] = {10, 11, 12, 13};
    static constexpr int kDimension[] = {11, 12};
    if (type == "CIRCLE" || type == "ARC")
        return kCentre;
    if (type == "TEXT" || type == "ATTDEF" || type == "ATTRIB")
        return kText;
    if (type == "SOLID")
        return kCorners;
    if (type == "DIMENSION")
        return kDimension;
    return {};
}

// Whether a point the record gives in the plane of a normal off the z axis overflows when turned
// into world coordinates (near the largest double). A malformed number is left to the type's reader.
bool OverflowsOutOfPlane(ReadContext& ctx, const Record& r) {
    const std::span<const int> codes = PlanePointCodes(r.type);
    double x = 0.0, y = 0.0;
    const bool tilted =
        (ParseDouble(r.value(210, "0"), x) && x != 0.0) || (ParseDouble(r.value(220, "0"), y) && y != 0.0);
    Fields f;
    if (codes.empty() || !tilted || !f.gather(ctx, r))
        return false;
    const AcGeVector3d normal = ent::SafeNormal(f.normal());
    return std::any_of(codes.begin(), codes.end(), [&](int code) {
        const AcGePoint3d p = ent::ToWorld(normal, f.point(code));
        return f.has(code) && !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    });
}

// The record kept as read (a proxy of its type) in place of `made`, which the reader could not
// fill from it (null when none was made); null when the record's common groups are malformed.
AcDbEntity* KeptAsRead(ReadContext& ctx, const Record& r, AcDbEntity* made) {
    if (made != nullptr) {
        std::erase_if(ctx.pendingXdicts, [made](const auto& pending) { return pending.first == made; });
        delete made;
    }
    ctx.keepAsProxy = false;
    AcDbEntity* entity = MakeProxy(ctx, r, ctx.wide(r.type));
    if (!ReadCommon(ctx, r, *entity, CommonGroups::kBeforeData)) {
        delete entity;
        return nullptr;
    }
    return entity;
}

AcDbEntity* MakeEntity(ReadContext& ctx, const Record& read, bool& ok) {
    ok = true;
    // An R12 dimension is taken in the form newer files write, so that it is saved in that form.
    const bool old = read.type == "DIMENSION" && !read.has(100);
    const Record modern = old ? ModernDimension(read) : Record();
    const Record& r = old ? modern : read;
    if (r.type == "INSERT") {
        const ArrayCounts counts = ReadArrayCounts(ctx, r);
        AcDbBlockReference* ref = nullptr;
        ctx.keepAsProxy = counts == ArrayCounts::kTooMany;
        if (!ctx.keepAsProxy) {
            ref = counts == ArrayCounts::kArray ? new AcDbMInsertBlock() : new AcDbBlockReference();
            if (!ReadCommon(ctx, r, *ref, CommonGroups::kAnywhere) || !ReadInsert(ctx, r, *ref)) {
                delete ref;
                ok = false;
                return nullptr;
            }
            if (!ctx.keepAsProxy)
                return ref;
        }
        AcDbEntity* kept = KeptAsRead(ctx, r, ref);
        ok = kept != nullptr;
        return kept;
    }
    if (const EntityCodec* codec = CodecForDxfName(r.type)) {
        AcDbEntity* entity = codec->create();
        ctx.keepAsProxy = false;
        if (!ReadCommon(ctx, r, *entity, CommonGroups::kAnywhere) || !codec->read(ctx, r, *entity)) {
            delete entity;
            ok = false;
            return nullptr;
        }
        if (!ctx.keepAsProxy && OverflowsOutOfPlane(ctx, r)) {
            ctx.noteValue(r, r.type.substr(0, 40), "的点转到世界坐标时超出数值范围：按原样保留，不绘制");
            ctx.keepAsProxy = true;
        }
        if (!ctx.keepAsProxy)
            return entity;
        entity = KeptAsRead(ctx, r, entity);
        if (entity == nullptr) {
            ok = false;
            return nullptr;
        }
        if (codec->kept != nullptr)
            codec->kept(ctx, r, static_cast<AcDbProxyEntity&>(*entity));
        return entity;
    }
    AcDbEntity* entity = MakeCustomOrProxy(ctx, r);
    if (entity != nullptr && !ReadCommon(ctx, r, *entity, CommonGroups::kBeforeData)) {
        delete entity;
        ok = false;
        return nullptr;
    }
    return entity;
}

// The ATTRIB, VERTEX and SEQEND records that follow an entity, read into records kept from one
// entity to the next, so that their groups reuse the room of the records before. The groups an
// ATTRIB or VERTEX keeps as read (KeptEntityGroups) are taken apart from the record it is read from.
class SubRecords {
public:
    // Reads the records that follow the entity read last; false on an error of the reader.
    bool read(const ReadContext& ctx, RecordReader& records) {
        count_ = 0;
        vertices_.clear();
        while (records.peekType() == "ATTRIB" || records.peekType() == "VERTEX" ||
               records.peekType() == "SEQEND") {
            const bool end = records.peekType() == "SEQEND";
            if (count_ == kept_.size())
                kept_.emplace_back();
            Sub& sub = kept_[count_];
            if (!records.next(sub.record))
                return false;
            sub.groups = end ? PackedDxfTags() : KeptEntityGroups(ctx, sub.record, false);
            sub.stripped = !end && WithoutKeptGroups(sub.record, sub.without);
            ++count_;
            if (end)
                break;
        }
        vertexSubs_.clear();
        for (std::size_t i = 0; i < count_; ++i)
            if (kept_[i].record.type == "VERTEX") {
                vertices_.push_back(&parsed(kept_[i]));
                vertexSubs_.push_back(i);
            }
        return !records.failed();
    }
    // Whether any record followed the entity.
    bool any() const { return count_ > 0; }
    // Each record as read, in the file's order.
    template <typename Each> void forEachRecord(Each each) const {
        for (const Sub& sub : std::span(kept_.data(), count_))
            each(sub.record);
    }
    // The records the vertices are read from (without the groups they keep as read).
    std::span<const Record* const> vertices() const { return vertices_; }
    // Each ATTRIB to read, with the groups it keeps as read.
    template <typename Each> bool forEachAttribute(Each each) const {
        for (const Sub& sub : std::span(kept_.data(), count_))
            if (sub.record.type == "ATTRIB" && !each(parsed(sub), sub.groups))
                return false;
        return true;
    }
    // The groups the vertex read from vertices()[index] keeps as read.
    const PackedDxfTags& vertexGroups(std::size_t index) const { return kept_[vertexSubs_[index]].groups; }

private:
    struct Sub {
        Record record;
        PackedDxfTags groups;
        Record without; // the record without its kept groups, when `stripped`
        bool stripped = false;
    };
    static const Record& parsed(const Sub& sub) { return sub.stripped ? sub.without : sub.record; }

    std::vector<Sub> kept_; // the first count_ follow the current entity
    std::size_t count_ = 0;
    std::vector<const Record*> vertices_;
    std::vector<std::size_t> vertexSubs_; // the place in kept_ of each of vertices_
};

// A POLYLINE with its vertices (`vertexEntities`), or a polygon or polyface mesh kept as read with
// them; `ok` false on an error.
AcDbEntity* MakeOldPolyline(ReadContext& ctx, const Record& head, std::span<const Record* const> vertices,
                            const SubRecords& following,
                            std::vector<std::unique_ptr<AcDbEntity>>& vertexEntities, bool& ok) {
    std::unique_ptr<AcDbEntity> entity(ReadOldPolyline(ctx, head, vertices, vertexEntities, ok));
    if (!ok)
        return nullptr;
    const bool mesh = entity == nullptr;
    if (mesh)
        entity.reset(MakeProxy(ctx, head, L"POLYLINE")); // kept with its vertices
    ok = ReadCommon(ctx, head, *entity, mesh ? CommonGroups::kBeforeData : CommonGroups::kAnywhere);
    for (std::size_t i = 0; ok && i < vertexEntities.size() && i < vertices.size(); ++i)
        if ((ok = ReadCommon(ctx, *vertices[i], *vertexEntities[i], CommonGroups::kAnywhere)))
            PrependFileGroups(*vertexEntities[i], following.vertexGroups(i));
    return ok ? entity.release() : nullptr;
}

// The attributes that follow a reference, each with the record it is read from, their groups kept as
// read among theirs; false on an error.
using AttributesRead = std::vector<std::pair<std::unique_ptr<AcDbAttribute>, const Record*>>;
bool ReadAttributes(ReadContext& ctx, const SubRecords& following, AttributesRead& attributes) {
    const EntityCodec* codec = CodecForDxfName("ATTRIB");
    return following.forEachAttribute([&](const Record& sub, const PackedDxfTags& groups) {
        auto attribute = std::make_unique<AcDbAttribute>();
        if (!ReadCommon(ctx, sub, *attribute, CommonGroups::kAnywhere) || !codec->read(ctx, sub, *attribute))
            return false;
        PrependFileGroups(*attribute, groups);
        attributes.emplace_back(std::move(attribute), &sub);
        return true;
    });
}

// Adds the attributes to `ref` (already in the database) under their own handles.
bool AddAttributes(ReadContext& ctx, AttributesRead& attributes, AcDbBlockReference& ref) {
    for (auto& [attribute, sub] : attributes) {
        AcDbObjectId id;
        if (!ctx.add(attribute.release(), *sub, ref.objectId(), id))
            return false;
        if (ref.attachAddedAttribute(id) != Acad::eOk)
            return ctx.fail(sub->line, "无法附加属性");
    }
    return true;
}

// Reads the record and what belongs to it (attributes and SEQEND of an INSERT, vertices of a
// POLYLINE), then appends it to the block. A proxy keeps the records that follow it as its own.
// Records that are no entity where an entity is read: those that belong after another (taken with it
// when they follow it), and those of the file's structure, which written as entities would end a
// block or a section where the file has none. Left out, with a note.
bool NoteNoEntity(ReadContext& ctx, const Record& r) {
    const std::string_view type = r.type;
    if (type == "ATTRIB" || type == "VERTEX" || type == "SEQEND")
        ctx.noteValue(r, type, "不跟在其所属的对象之后：未读入");
    else if (type == "BLOCK" || type == "ENDBLK" || type == "SECTION" || type == "ENDSEC" ||
             type == "TABLE" || type == "ENDTAB" || type == "EOF" || type == "CLASS")
        ctx.noteValue(r, type, "是文件结构的记录，不能作为对象：未读入");
    else
        return false;
    return true;
}

bool ReadEntity(ReadContext& ctx, RecordReader& records, const Record& read, AcDbObjectId blockId,
                BlockAppender& appender, SubRecords& following) {
    if (NoteNoEntity(ctx, read))
        return true;
    if (!following.read(ctx, records))
        return false;
    Record stripped;
    const Record& head = WithoutKeptGroups(read, stripped) ? stripped : read;
    bool ok = true;
    const std::span<const Record* const> vertices =
        head.type == "POLYLINE" ? following.vertices() : std::span<const Record* const>();
    std::vector<std::unique_ptr<AcDbEntity>> vertexEntities;
    const ReadContext::Mark mark = ctx.mark();
    AcDbEntity* entity = head.type == "POLYLINE"
                             ? MakeOldPolyline(ctx, head, vertices, following, vertexEntities, ok)
                             : MakeEntity(ctx, head, ok);
    AttributesRead attributes;
    if (ok && AcDbBlockReference::cast(entity) != nullptr && !ReadAttributes(ctx, following, attributes)) {
        attributes.clear();
        delete entity;
        entity = nullptr;
        ok = false;
    }
    // A real that no finite double holds keeps the record (and those read with it) as read.
    if (!ok && ctx.keepNumberBeyondDoubles(mark, head)) {
        vertexEntities.clear();
        entity = KeptAsRead(ctx, head, nullptr);
        ok = entity != nullptr;
    }
    if (!ok)
        return false;
    if (entity == nullptr)
        return true;
    PrependFileGroups(*entity, KeptEntityGroups(ctx, read, AcDbProxyEntity::cast(entity) != nullptr));
    HugePageHeap::Grow(entity);
    if (auto* proxy = AcDbProxyEntity::cast(entity); proxy != nullptr && following.any()) {
        DxfTagList tags = proxy->rawTags();
        following.forEachRecord([&](const Record& sub) {
            tags.push_back({0, std::string(sub.type)});
            const DxfTagList more = ctx.rawTags(sub);
            tags.insert(tags.end(), more.begin(), more.end());
        });
        proxy->setRawTags(std::move(tags));
        // Their handles are the file's: no object the reader makes takes one.
        following.forEachRecord([&](const Record& sub) {
            if (std::uint64_t handle = 0; ParseHex(sub.value(5), handle) && handle != 0)
                KeepGroupRecordHandle(ctx.db, handle);
        });
    }
    AcDbObjectId id;
    if (!ctx.add(entity, head, blockId, id))
        return false;
    if (AcDbProxyEntity::cast(entity) == nullptr) {
        // A SEQEND on the layer its owner is put on is a plain one.
        const std::wstring ownerLayer = entity->layer().GetString();
        std::size_t strays = 0;
        following.forEachRecord([&](const Record& sub) {
            if (sub.type == "SEQEND") {
                ctx.keepRecordHandle(sub, id, false);
                ctx.keepSeqendGroups(sub, id, ownerLayer);
            } else if (sub.type != (head.type == "POLYLINE" ? "VERTEX" : "ATTRIB") ||
                       (sub.type == "ATTRIB" && AcDbBlockReference::cast(entity) == nullptr)) {
                ++strays;
            }
        });
        if (strays > 0)
            ctx.noteValue(head, head.type.substr(0, 40),
                          "之后的 " + std::to_string(strays) + " 个属性或顶点记录不属于它：未读入");
    }
    // Attributes and vertices join once their owner is in the database, keeping their handles.
    if (auto* ref = AcDbBlockReference::cast(entity); ref != nullptr && !AddAttributes(ctx, attributes, *ref))
        return false;
    if (!AttachVertices(ctx, *entity, vertices, vertexEntities))
        return false;
    return appender.append(blockId, entity, head.line);
}

// Writing.

void WriteCommon(WriteContext& ctx, const AcDbEntity& entity, const char* type, AcDbObjectId ownerId,
                 bool paper) {
    TagWriter& out = ctx.out;
    out.string(0, type);
    if (ctx.handleOverride != 0) {
        out.hex(5, ctx.handleOverride);
    } else {
        ctx.handle(5, entity.objectId());
        ctx.writtenEntities.insert(entity.objectId());
    }
    WriteFileGroups(ctx, entity, true);
    ctx.extensionDictionary(entity);
    if (ctx.ownerOverride != 0)
        out.hex(330, ctx.ownerOverride);
    else
        ctx.handle(330, ownerId);
    if (!ctx.withoutEntityMarker)
        out.string(100, "AcDbEntity");
    if (paper)
        out.integer(67, 1);
    ctx.text(8, entity.layer());
    const CString linetype = entity.linetype();
    if (!linetype.IsEmpty() && linetype.CompareNoCase(L"ByLayer") != 0)
        ctx.text(6, linetype);
    WriteColor(ctx, entity.color(), false);
    if (entity.lineWeight() != AcDb::kLnWtByLayer)
        out.integer(370, entity.lineWeight());
    if (entity.linetypeScale() != 1.0)
        out.real(48, entity.linetypeScale());
    if (entity.visibility() == AcDb::kInvisible)
        out.integer(60, 1);
    if (!entity.transparency().isByLayer())
        out.integer(440, entity.transparency().serializeOut());
    WriteFileGroups(ctx, entity, false);
}

void WriteInsert(WriteContext& ctx, const AcDbBlockReference& ref, bool paper) {
    TagWriter& out = ctx.out;
    std::unique_ptr<AcDbObjectIterator> attributes(ref.attributeIterator());
    std::vector<const AcDbAttribute*> list;
    for (attributes->start(); !attributes->done(); attributes->step()) {
        const auto* attribute = AcDbAttribute::cast(ObjectOf(attributes->objectId()));
        if (attribute != nullptr && !attribute->isErased())
            list.push_back(attribute);
    }
    const auto* array = AcDbMInsertBlock::cast(&ref);
    out.string(100, array != nullptr ? "AcDbMInsertBlock" : "AcDbBlockReference");
    if (!list.empty())
        out.integer(66, 1);
    ctx.text(2, ctx.blockName(ref.blockTableRecord()).c_str());
    const AcGeVector3d normal = ref.normal();
    const AcGePoint3d p = PlanePoint(normal, ref.position());
    out.point(10, p.x, p.y, p.z);
    // A scale of 0 read is written back while its axis is drawn as 1.
    const AcGeScale3d scale = ref.scaleFactors();
    for (const auto& [code, value] :
         {std::pair(41, scale.sx), std::pair(42, scale.sy), std::pair(43, scale.sz)}) {
        if (const std::string kept = SubclassValue(ref, kReferenceGroups, code, "");
            value == 1.0 && !kept.empty())
            out.string(code, kept);
        else
            out.real(code, value);
    }
    out.real(50, RadiansToDegrees(ref.rotation()));
    if (array != nullptr) {
        out.integer(70, array->columns());
        out.integer(71, array->rows());
        out.real(44, array->columnSpacing());
        out.real(45, array->rowSpacing());
    }
    if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
        out.point(210, normal.x, normal.y, normal.z);
    ctx.xdata(ref);
    if (list.empty())
        return;
    const EntityCodec* codec = CodecForDxfName("ATTRIB");
    for (const AcDbAttribute* attribute : list) {
        WriteCommon(ctx, *attribute, "ATTRIB", ref.objectId(), paper);
        codec->write(ctx, *attribute);
        ctx.xdata(*attribute);
    }
    WriteSeqend(ctx, ref, paper);
}

void WriteEntity(WriteContext& ctx, const AcDbEntity& entity, AcDbObjectId ownerId, bool paper) {
    if (const auto* ref = AcDbBlockReference::cast(&entity);
        ref != nullptr &&
        (ref->isA() == AcDbBlockReference::desc() || ref->isA() == AcDbMInsertBlock::desc())) {
        WriteCommon(ctx, entity, "INSERT", ownerId, paper);
        WriteInsert(ctx, *ref, paper);
        return;
    }
    if (const EntityCodec* codec = CodecForEntity(entity)) {
        WriteCommon(ctx, entity, codec->dxfName, ownerId, paper);
        codec->write(ctx, entity);
        ctx.xdata(entity);
        return;
    }
    if (AcDb2dPolyline::cast(&entity) != nullptr || AcDb3dPolyline::cast(&entity) != nullptr) {
        WriteCommon(ctx, entity, "POLYLINE", ownerId, paper);
        WriteOldPolyline(ctx, entity, paper, &WriteCommon);
        return;
    }
    WriteCustomOrProxy(ctx, entity, ownerId, paper, &WriteCommon);
}

// Writes a copy of the entity in its place: placed by `xform`, under `handle` (and `owner`, unless 0).
void WriteStandIn(WriteContext& ctx, const AcDbEntity& copy, std::uint64_t handle, std::uint64_t owner,
                  AcDbObjectId ownerId, bool paper) {
    ctx.handleOverride = handle;
    ctx.ownerOverride = owner;
    WriteEntity(ctx, copy, ownerId, paper);
    ctx.handleOverride = 0;
    ctx.ownerOverride = 0;
}

void WriteBlockEntities(WriteContext& ctx, const AcDbBlockTableRecord& block, bool paper) {
    const auto placement = ctx.blockPlacements.find(block.objectId());
    for (AcDbObjectId id : block.entityIds()) {
        const auto* entity = AcDbEntity::cast(ObjectOf(id));
        if (entity == nullptr || id.isErased())
            continue;
        AcDbEntity* copy = nullptr;
        if (placement != ctx.blockPlacements.end() &&
            entity->getTransformedCopy(placement->second, copy) == Acad::eOk && copy != nullptr) {
            const std::unique_ptr<AcDbEntity> placed(copy);
            WriteStandIn(ctx, *placed, id.handle().value(), 0, block.objectId(), paper);
            ctx.writtenEntities.insert(id);
        } else {
            WriteEntity(ctx, *entity, block.objectId(), paper);
        }
    }
}

// BLOCK or ENDBLK up to its subclass marker; the groups its record read keeps (record_groups.h):
// its layer, space and other groups as read.
KeptGroups WriteBlockMarker(WriteContext& ctx, const char* type, std::uint64_t recordHandle, bool paper,
                            const std::wstring& layerName, const char* marker) {
    TagWriter& out = ctx.out;
    out.string(0, type);
    AcDbObjectId record;
    ctx.db.getAcDbObjectId(record, false, AcDbHandle(recordHandle));
    const std::uint64_t handle =
        record.isNull() ? ctx.newHandle() : ctx.recordHandle(record, std::string_view(type) == "ENDBLK");
    out.hex(5, handle);
    KeptGroups kept(ctx.db, handle);
    kept.writeHead(ctx);
    out.hex(330, recordHandle);
    out.string(100, "AcDbEntity");
    if (!kept.write(ctx, "AcDbEntity", 67) && !kept.read() && paper)
        out.integer(67, 1);
    if (!kept.write(ctx, "AcDbEntity", 8))
        ctx.text(8, layerName.c_str());
    kept.writeRest(ctx, "AcDbEntity");
    out.string(100, marker);
    return kept;
}

void WriteBlockBegin(WriteContext& ctx, std::uint64_t recordHandle, const std::wstring& name, int flags,
                     const AcGePoint3d& origin, const std::wstring& path, bool paper,
                     const std::wstring& layerName, const ACHAR* comments) {
    KeptGroups kept = WriteBlockMarker(ctx, "BLOCK", recordHandle, paper, layerName, "AcDbBlockBegin");
    TagWriter& out = ctx.out;
    ctx.text(2, name.c_str());
    out.integer(70, flags);
    out.point(10, origin.x, origin.y, origin.z);
    ctx.text(3, name.c_str());
    ctx.text(1, path.c_str());
    if (comments != nullptr && comments[0] != 0)
        ctx.text(4, comments);
    kept.writeRest(ctx, "AcDbBlockBegin");
    kept.writeXData(ctx);
}

void WriteBlockEnd(WriteContext& ctx, std::uint64_t recordHandle, bool paper, const std::wstring& layerName) {
    KeptGroups kept = WriteBlockMarker(ctx, "ENDBLK", recordHandle, paper, layerName, "AcDbBlockEnd");
    kept.writeRest(ctx, "AcDbBlockEnd");
    kept.writeXData(ctx);
}

// A block made for the file: the pieces of its entity, each under a new handle.
void WriteMadeBlock(WriteContext& ctx, const WriteContext::MadeBlock& made, const std::wstring& layerName) {
    WriteBlockBegin(ctx, made.handle, made.name, 1, AcGePoint3d::kOrigin, std::wstring(), false, layerName,
                    nullptr);
    const auto* source = AcDbEntity::cast(ObjectOf(made.source));
    AcDbVoidPtrArray pieces;
    if (source != nullptr && source->explode(pieces) == Acad::eOk) {
        for (int i = 0; i < pieces.length(); ++i) {
            const std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(pieces[i]));
            WriteStandIn(ctx, *piece, ctx.newHandle(), made.handle, AcDbObjectId::kNull, false);
        }
    }
    WriteBlockEnd(ctx, made.handle, false, layerName);
}

// The name of a block: R12 files name the blocks of model and paper space (which later versions name
// "*Model_Space" and "*Paper_Space") "$MODEL_SPACE" and "$PAPER_SPACE".
std::string_view LayoutBlockName(const ReadContext& ctx, std::string_view name) {
    const auto named = [name](std::string_view layout) {
        return name.size() == layout.size() &&
               std::equal(name.begin(), name.end(), layout.begin(),
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    };
    if (ctx.r12 && named("$MODEL_SPACE"))
        return "*Model_Space";
    if (ctx.r12 && named("$PAPER_SPACE"))
        return "*Paper_Space";
    return name;
}

// The groups of a BLOCK or ENDBLK record (of a block read) that its writer does not write from the
// block, by the record's handle: its layer and space, extended data.
bool KeepBlockGroups(ReadContext& ctx, const Record& r, AcDbObjectId block, std::string_view marker) {
    std::uint64_t handle = 0;
    if (block.isNull() || !ParseHex(r.value(5), handle) || handle == 0)
        return true;
    const auto taken = [](std::string_view subclass, int code) {
        return subclass == "AcDbBlockBegin" && (code == 2 || code == 70 || code == 10 || code == 20 ||
                                                code == 30 || code == 3 || code == 1 || code == 4);
    };
    return KeepRecordGroups(ctx, r, handle, {marker, taken, true});
}

// Blocks whose entities go to the ENTITIES section instead of their definition.
bool InEntitiesSection(WriteContext& ctx, AcDbObjectId blockId) {
    return blockId == ctx.db.modelSpaceId() || blockId == ctx.db.paperSpaceId();
}

} // namespace

// Entities take their layer, line type and styles from the tables: those a file lacks, and the
// records every drawing has in them, are made before the first entity is read.
bool ReadBlocks(ReadContext& ctx, RecordReader& records) {
    EnsureDefaultRecords(ctx.db);
    BlockAppender appender(ctx);
    SubRecords following;
    AcDbObjectId current;
    return ForEachInSection(ctx, records, "BLOCKS 段没有结束标记 ENDSEC，文件已损坏", [&](const Record& r) {
        if (r.type == "BLOCK") {
            const std::string_view name = LayoutBlockName(ctx, r.value(2));
            current = name.empty() ? AcDbObjectId::kNull : EnsureBlock(ctx, name, r.line);
            if (ctx.failed())
                return false;
            ctx.keepRecordHandle(r, current, false);
            if (!KeepBlockGroups(ctx, r, current, "AcDbBlockBegin"))
                return false;
            if (auto* block = AcDbBlockTableRecord::cast(ObjectOf(current))) {
                Fields f;
                if (!f.gather(ctx, r))
                    return false;
                block->setOrigin(f.point(10));
                if (r.has(4))
                    block->setComments(ctx.wide(r.value(4)).c_str());
                // An external reference: its flags (1 and 2 follow from the block) and its path.
                if (std::int64_t flags = 0; ParseInt(r.value(70), flags))
                    SetXrefFlags(*block, static_cast<unsigned>(flags));
                if (r.has(1))
                    block->setPathName(ctx.wide(r.value(1)).c_str());
            }
        } else if (r.type == "ENDBLK") {
            ctx.keepRecordHandle(r, current, true);
            if (!KeepBlockGroups(ctx, r, current, "AcDbBlockEnd"))
                return false;
            current = AcDbObjectId::kNull;
        } else if (!current.isNull() && !ReadEntity(ctx, records, r, current, appender, following)) {
            return false;
        } // an entity outside a block definition is skipped
        return true;
    });
}

bool ReadEntities(ReadContext& ctx, RecordReader& records) {
    EnsureDefaultRecords(ctx.db);
    BlockAppender appender(ctx);
    SubRecords following;
    return ForEachInSection(ctx, records, "ENTITIES 段没有结束标记 ENDSEC，文件已损坏", [&](const Record& r) {
        // The owner is the block record named by 330 when there is one, else model or paper space.
        AcDbObjectId owner;
        if (const AcDbObjectId byHandle = ctx.idOf(r.value(330));
            AcDbBlockTableRecord::cast(ObjectOf(byHandle)))
            owner = byHandle;
        else if (std::int64_t space = 0; ParseInt(r.value(67), space) && space == 1)
            owner = EnsureBlock(ctx, "*Paper_Space", r.line);
        else
            owner = EnsureBlock(ctx, "*Model_Space", r.line);
        if (owner.isNull() || !ReadEntity(ctx, records, r, owner, appender, following))
            return false;
        return true;
    });
}

void WriteBlocks(WriteContext& ctx) {
    TagWriter& out = ctx.out;
    out.string(0, "SECTION");
    out.string(2, "BLOCKS");
    const auto* table = AcDbSymbolTable::cast(ObjectOf(RootObjectId(ctx.db, RootObject::kBlockTable)));
    const AcDbObjectId layer0 = ctx.db.layerZero();
    const auto* layer = AcDbSymbolTableRecord::cast(ObjectOf(layer0));
    const std::wstring layerName = layer != nullptr ? layer->nameText() : L"0";
    for (AcDbObjectId id : table != nullptr ? table->recordIds() : std::vector<AcDbObjectId>()) {
        const auto* block = AcDbBlockTableRecord::cast(ObjectOf(id));
        if (block == nullptr || id.isErased())
            continue;
        const bool paper = block->isLayout() && id != ctx.db.modelSpaceId();
        const bool anonymous = (block->isAnonymous() && !block->isLayout()) || ctx.blockNames.contains(id);
        const ACHAR* comments = nullptr;
        block->comments(comments);
        WriteBlockBegin(ctx, id.handle().value(), ctx.blockName(id),
                        (anonymous ? 1 : 0) | (block->hasAttributeDefinitions() ? 2 : 0) |
                            XrefFlagsOf(*block),
                        block->origin(), ctx.xrefPath(*block), paper, layerName, comments);
        if (!InEntitiesSection(ctx, id))
            WriteBlockEntities(ctx, *block, paper);
        WriteBlockEnd(ctx, id.handle().value(), paper, layerName);
    }
    for (const WriteContext::MadeBlock& made : ctx.madeBlocks)
        WriteMadeBlock(ctx, made, layerName);
    out.string(0, "ENDSEC");
}

void WriteEntities(WriteContext& ctx) {
    ctx.out.string(0, "SECTION");
    ctx.out.string(2, "ENTITIES");
    if (const auto* model = AcDbBlockTableRecord::cast(ObjectOf(ctx.db.modelSpaceId())))
        WriteBlockEntities(ctx, *model, false);
    if (const auto* paper = AcDbBlockTableRecord::cast(ObjectOf(ctx.db.paperSpaceId())))
        WriteBlockEntities(ctx, *paper, true);
    ctx.out.string(0, "ENDSEC");
}

} // namespace host::dxf
