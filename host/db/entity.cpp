/*
 * Holds the properties that entities share and gives the default answers to geometry calls. Layer
 * and linetype are record ids once a table is at hand; until then their names are carried in
 * mExtras, an optional block that also keeps file groups. bindProperties() turns names, or ids
 * from another database, into ids of a given database, and dropCarriedNames() clears what is no
 * longer needed. The public geometry calls pass to sub methods, which derived classes override.
 */
#include "host/db/entity.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/database_impl.h"
#include "host/db/entities/list_output.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"

#include <cmath>

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

namespace {
// Null when the id leads to no symbol table record. Callers take that as the sign to use the
// carried name, or to refuse the id.
const AcDbSymbolTableRecord* RecordOf(AcDbObjectId id) {
    return AcDbSymbolTableRecord::cast(host::ObjectOf(id));
}

// The record's id in the database's table, by the name carried or by the name of a record of
// another database; null when there is none.
AcDbObjectId Resolve(AcDbDatabase& db, AcDbObjectId tableId, AcDbObjectId id, const wchar_t* name) {
    // An id of this database is kept without asking whether its record can still be found.
    if (!id.isNull() && id.database() == &db)
        return id;
    const auto* table = AcDbSymbolTable::cast(host::ObjectOf(tableId));
    if (table == nullptr)
        return AcDbObjectId();
    const AcDbSymbolTableRecord* other = RecordOf(id);
    AcDbObjectId found;
    // The name of the other database's record wins over the carried name, so a layer "Walls" there
    // becomes "Walls" here, whatever the two ids are.
    table->getAt(other ? other->nameText().c_str() : name, found);
    return found;
}
} // namespace

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

// mExtras is copied in depth, so a copy and its source can change their carried names and file
// groups independently.
AcDbEntity::AcDbEntity(const AcDbEntity& other)
    : AcDbObject(other), mColor(other.mColor), mLayerId(other.mLayerId), mLinetypeId(other.mLinetypeId),
      mExtras(other.mExtras ? std::make_unique<Extras>(*other.mExtras) : nullptr),
      mLinetypeScale(other.mLinetypeScale), mLineWeight(other.mLineWeight),
      mTransparency(other.mTransparency), mVisibility(other.mVisibility) {}

AcDbEntity& AcDbEntity::operator=(const AcDbEntity& other) {
    if (this == &other)
        return *this;
    AcDbObject::operator=(other);
    mColor = other.mColor;
    mLayerId = other.mLayerId;
    mLinetypeId = other.mLinetypeId;
    mLinetypeScale = other.mLinetypeScale;
    mLineWeight = other.mLineWeight;
    mTransparency = other.mTransparency;
    mVisibility = other.mVisibility;
    mExtras = other.mExtras ? std::make_unique<Extras>(*other.mExtras) : nullptr;
    return *this;
}

const wchar_t* AcDbEntity::carriedLayer() const {
    return mExtras && !mExtras->layer.empty() ? mExtras->layer.c_str() : L"0";
}

const wchar_t* AcDbEntity::carriedLinetype() const {
    return mExtras && !mExtras->linetype.empty() ? mExtras->linetype.c_str() : L"ByLayer";
}

AcDbEntity::Extras& AcDbEntity::extras() {
    if (!mExtras)
        mExtras = std::make_unique<Extras>();
    return *mExtras;
}

void AcDbEntity::dropCarriedNames() {
    if (!mExtras)
        return;
    // A name goes only when its id leads to a record; before that the name is what layer() and
    // linetype() answer with. The block itself is freed when nothing is left in it, so a reference
    // from extras() must not be used after this call.
    if (RecordOf(mLayerId) != nullptr)
        mExtras->layer.clear();
    if (RecordOf(mLinetypeId) != nullptr)
        mExtras->linetype.clear();
    if (mExtras->layer.empty() && mExtras->linetype.empty() && mExtras->fileGroups.empty())
        mExtras.reset();
}

void AcDbEntity::dropColorName(const AcCmEntityColor& color) {
    // Must run before mColor is assigned, since it compares the new colour with the old: setting
    // the same colour again keeps the name.
    if (!mExtras || mExtras->fileGroups.empty() || color == mColor)
        return;
    host::PackedDxfTags kept;
    mExtras->fileGroups.forEach([&kept](int code, std::string_view value) {
        // In DXF, group 430 is the colour's name, which would no longer fit the new colour. The
        // other groups are kept.
        if (code != 430)
            kept.append(code, value);
    });
    mExtras->fileGroups = std::move(kept);
    dropCarriedNames();
}

const host::PackedDxfTags& AcDbEntity::fileGroups() const {
    static const host::PackedDxfTags kNone;
    return mExtras ? mExtras->fileGroups : kNone;
}

void AcDbEntity::setFileGroups(host::PackedDxfTags groups) {
    if (groups.empty() && !mExtras)
        return;
    extras().fileGroups = std::move(groups);
    dropCarriedNames();
}

AcDbObjectId AcDbEntity::blockId() const {
    return ownerId();
}

AcCmColor AcDbEntity::color() const {
    return AcCmColor(mColor);
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
    assertWriteEnabled();
    dropColorName(color.entityColor());
    mColor = color.entityColor();
    return Acad::eOk;
}

Adesk::UInt16 AcDbEntity::colorIndex() const {
    return static_cast<Adesk::UInt16>(mColor.colorIndex());
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 colorIndex, bool) {
    // 0 to 256 is accepted: 0 is ByBlock and 256 is ByLayer. The limit also keeps the cast to a
    // signed 16-bit value exact.
    if (colorIndex > 256)
        return Acad::eOutOfRange;
    assertWriteEnabled();
    AcCmEntityColor color;
    color.setColorIndex(static_cast<Adesk::Int16>(colorIndex));
    dropColorName(color);
    mColor = color;
    return Acad::eOk;
}

CString AcDbEntity::layer() const {
    const AcDbSymbolTableRecord* record = RecordOf(mLayerId);
    // The record is asked each time, so a renamed layer shows its new name at once.
    return CString(record ? record->nameText().c_str() : carriedLayer());
}

AcDbObjectId AcDbEntity::layerId() const {
    return mLayerId;
}

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* layerName, bool, bool) {
    if (layerName == nullptr || *layerName == 0)
        return Acad::eInvalidInput;
    if (AcDbDatabase* db = database()) {
        const auto* table = AcDbLayerTable::cast(host::ObjectOf(db->layerTableId()));
        AcDbObjectId id;
        // Within a database the layer must exist already; it is not created here.
        if (table == nullptr || table->getAt(layerName, id) != Acad::eOk)
            return Acad::eKeyNotFound;
        return setLayer(id);
    }
    assertWriteEnabled();
    extras().layer = layerName;
    // If the old id still led to a record, layer() would go on answering with that one and never
    // reach the name just stored.
    mLayerId.setNull();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId, bool, bool) {
    const AcDbSymbolTableRecord* record = RecordOf(layerId);
    if (record == nullptr)
        return layerId.isNull() ? Acad::eNullObjectId : Acad::eWrongObjectType;
    if (!record->isKindOf(AcDbLayerTableRecord::desc()))
        return Acad::eWrongObjectType;
    assertWriteEnabled();
    // Made before mLayerId changes and alive until the method ends, so it spans the layer before
    // and after.
    const host::LayerChange change(*this);
    mLayerId = layerId;
    dropCarriedNames();
    return Acad::eOk;
}

CString AcDbEntity::linetype() const {
    const AcDbSymbolTableRecord* record = RecordOf(mLinetypeId);
    return CString(record ? record->nameText().c_str() : carriedLinetype());
}

AcDbObjectId AcDbEntity::linetypeId() const {
    return mLinetypeId;
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* linetypeName, bool) {
    if (linetypeName == nullptr || *linetypeName == 0)
        return Acad::eInvalidInput;
    if (AcDbDatabase* db = database()) {
        const auto* table = AcDbLinetypeTable::cast(host::ObjectOf(db->linetypeTableId()));
        AcDbObjectId id;
        if (table == nullptr || table->getAt(linetypeName, id) != Acad::eOk)
            return Acad::eKeyNotFound;
        return setLinetype(id);
    }
    assertWriteEnabled();
    extras().linetype = linetypeName;
    mLinetypeId.setNull();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId linetypeId, bool) {
    const AcDbSymbolTableRecord* record = RecordOf(linetypeId);
    if (record == nullptr)
        return linetypeId.isNull() ? Acad::eNullObjectId : Acad::eWrongObjectType;
    // A layer id also leads to a symbol table record, so the class is tested as well.
    if (!record->isKindOf(AcDbLinetypeTableRecord::desc()))
        return Acad::eWrongObjectType;
    assertWriteEnabled();
    mLinetypeId = linetypeId;
    dropCarriedNames();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool) {
    if (!(scale > 0.0) || !std::isfinite(scale))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mLinetypeScale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight lineWeight, bool) {
    // Only the two ends are tested. The range starts below zero to take in ByLayer, ByBlock and
    // the default.
    if (lineWeight < AcDb::kLnWtByLwDefault || lineWeight > AcDb::kLnWt211)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mLineWeight = lineWeight;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setTransparency(const AcCmTransparency& transparency, bool) {
    if (transparency.isInvalid())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mTransparency = transparency;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
    assertWriteEnabled();
    mVisibility = visibility;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool) {
    if (other == nullptr)
        return Acad::eNullEntityPointer;
    assertWriteEnabled();
    const host::LayerChange change(*this);
    // The other entity's file groups are not taken over; of this entity's own groups only the
    // colour name goes, and only if the colour differs.
    dropColorName(other->mColor);
    mColor = other->mColor;
    mLayerId = other->mLayerId;
    mLinetypeId = other->mLinetypeId;
    if (other->mExtras) {
        extras().layer = other->mExtras->layer;
        mExtras->linetype = other->mExtras->linetype;
    } else if (mExtras) {
        mExtras->layer.clear();
        mExtras->linetype.clear();
    }
    dropCarriedNames();
    mLinetypeScale = other->mLinetypeScale;
    mLineWeight = other->mLineWeight;
    mTransparency = other->mTransparency;
    mVisibility = other->mVisibility;
    // The copied ids may belong to the other entity's database. They are exchanged here for
    // records of the same name, which needs the names copied above.
    if (AcDbDatabase* db = database())
        bindProperties(*db);
    return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
    if (db == nullptr)
        db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr)
        return;
    assertWriteEnabled();
    const host::LayerChange change(*this);
    dropColorName(AcCmEntityColor(AcCmEntityColor::kByLayer));
    mColor = AcCmEntityColor(AcCmEntityColor::kByLayer);
    // A current layer that cannot be found leaves the entity's layer as it was; the linetype below
    // is treated alike.
    if (RecordOf(db->clayer()) != nullptr)
        mLayerId = db->clayer();
    if (RecordOf(db->celtype()) != nullptr)
        mLinetypeId = db->celtype();
    dropCarriedNames();
    mLinetypeScale = db->celtscale();
    mLineWeight = db->celweight();
    subSetDatabaseDefaults(db);
}

void AcDbEntity::bindProperties(AcDbDatabase& db) {
    // carriedLayer() gives "0" when there is no name, so an entity with neither id nor name looks
    // for layer "0". A name the table lacks ends on layerZero(); once that record is found the
    // name is dropped below and cannot be bound again later.
    mLayerId = Resolve(db, db.layerTableId(), mLayerId, carriedLayer());
    if (mLayerId.isNull())
        mLayerId = db.layerZero();
    mLinetypeId = Resolve(db, db.linetypeTableId(), mLinetypeId, carriedLinetype());
    if (mLinetypeId.isNull())
        mLinetypeId = db.byLayerLinetype();
    dropCarriedNames();
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform) {
    // Asked here, so that a subTransformBy() override reached through this call need not ask
    // first.
    assertWriteEnabled();
    return subTransformBy(xform);
}

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const {
    entity = nullptr;
    return subGetTransformedCopy(xform, entity);
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const {
    return subGetGeomExtents(extents);
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray& entitySet) const {
    return subExplode(entitySet);
}

void AcDbEntity::list() const {
    host::ent::ListHeader(*this);
    subList();
}

Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&) {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const {
    entity = nullptr;
    AcRxObject* raw = clone();
    AcDbEntity* copy = AcDbEntity::cast(raw);
    if (copy == nullptr) {
        delete raw;
        return Acad::eNotApplicable;
    }
    const Acad::ErrorStatus es = copy->transformBy(xform);
    // The copy belongs to this method until the transform succeeds, then to the caller. A viewport
    // turned by 30 degrees answers eNotApplicable: its copy is deleted and entity stays null.
    if (es != Acad::eOk) {
        delete copy;
        return es;
    }
    entity = copy;
    return Acad::eOk;
}

// The base has no geometry to measure, so a class that has some must override this to get extents.
Acad::ErrorStatus AcDbEntity::subGetGeomExtents(AcDbExtents&) const {
    return Acad::eInvalidExtents;
}

Acad::ErrorStatus AcDbEntity::subExplode(AcDbVoidPtrArray&) const {
    return Acad::eNotApplicable;
}

void AcDbEntity::subList() const {}

// Draws nothing and answers true, which in ObjectARX means that no viewport-dependent drawing is
// needed.
Adesk::Boolean AcDbEntity::subWorldDraw(AcGiWorldDraw*) {
    return true;
}
