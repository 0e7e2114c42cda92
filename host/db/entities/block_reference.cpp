/*
 * Places a block definition in a drawing, once or as an array of columns and rows, and answers for
 * its extents, drawing, exploding, listing and transforming. Geometry goes through one matrix,
 * blockTransform, which the array shifts by copyOffset for each copy. A reference outside a
 * database holds its attributes itself in mPending; inside one it keeps their ids in
 * mAttributeIds, and adoptPendingAttributes moves them across before they are used. Extents and
 * drawing enter the block on the block path, which ends references that contain themselves.
 * Exploding and drawing also spend from a work budget, so a large block or array can stop part
 * way.
 */
#include "host/db/entities/block_reference.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/definition_geometry.h"
#include "host/db/entities/drawn_parts.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

ACRX_HOST_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, L"INSERT")

void AcDbObjectIterator::start(bool atEnd) {
    // An empty list started at the end gives -1, which done() takes as finished; with three
    // entries the walk starts at 2.
    mIndex = atEnd ? static_cast<long long>(mEntries.size()) - 1 : 0;
    skipErased(atEnd);
}

void AcDbObjectIterator::step(bool backwards, bool skipDeleted) {
    // The index may step to -1 or to the size of the list; both make done() true, so nothing is
    // read outside the list.
    mIndex += backwards ? -1 : 1;
    if (skipDeleted)
        skipErased(backwards);
}

void AcDbObjectIterator::skipErased(bool backwards) {
    while (!done() && mEntries[static_cast<size_t>(mIndex)].id.isErased())
        mIndex += backwards ? -1 : 1;
}

AcDbObjectId AcDbObjectIterator::objectId() const {
    return done() ? AcDbObjectId::kNull : mEntries[static_cast<size_t>(mIndex)].id;
}

AcDbEntity* AcDbObjectIterator::entity() const {
    return done() ? nullptr : mEntries[static_cast<size_t>(mIndex)].entity;
}

// Goes to the first entry with this id, even an erased one, since nothing is skipped here. When
// the id is not found the position stays as it was.
bool AcDbObjectIterator::seek(AcDbObjectId id) {
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].id == id) {
            mIndex = static_cast<long long>(i);
            return true;
        }
    return false;
}

AcDbBlockReference::AcDbBlockReference() = default;

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : mBlock(blockTableRecord), mPosition(position) {}

// Defined here and not in the header, where AcDbAttribute is only declared: destroying the
// unique_ptrs in mPending needs the complete type.
AcDbBlockReference::~AcDbBlockReference() = default;

// The copy starts with no attribute ids of its own: attributes the source has in its database are
// cloned into mPending as well, so two references never own the same attribute through a copy. An
// attribute that does not open for read is left out.
AcDbBlockReference::AcDbBlockReference(const AcDbBlockReference& other)
    : AcDbEntity(other), mBlock(other.mBlock), mPosition(other.mPosition), mRotation(other.mRotation),
      mScale(other.mScale), mNormal(other.mNormal) {
    for (const auto& attribute : other.mPending)
        mPending.emplace_back(static_cast<AcDbAttribute*>(attribute->clone()));
    for (AcDbObjectId id : other.mAttributeIds) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, id, AcDb::kForRead) == Acad::eOk) {
            mPending.emplace_back(static_cast<AcDbAttribute*>(attribute->clone()));
            attribute->close();
        }
    }
}

AcRxObject* AcDbBlockReference::clone() const {
    return new AcDbBlockReference(*this);
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block) {
    assertWriteEnabled();
    // A null id is accepted here; blockOrigin then gives the world origin and subExplode returns
    // eNullObjectId.
    mBlock = block;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
    assertWriteEnabled();
    mPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
    // Checked before assertWriteEnabled, so a refused angle leaves the object untouched. The other
    // checking setters keep the same order.
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRotation = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
    // The comparison is negated so that a NaN, which compares false with everything, is refused
    // too. Negative factors pass: -1 mirrors the block along that axis.
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(scale[i]) > 1e-300) || !std::isfinite(scale[i]))
            return Acad::eInvalidInput;
    assertWriteEnabled();
    mScale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // Kept at unit length: copyOffset multiplies the row distance by a cross product with this
    // normal, so another length would stretch the row spacing.
    mNormal = normal.normal();
    return Acad::eOk;
}

AcGePoint3d AcDbBlockReference::blockOrigin() const {
    AcDbBlockTableRecord* block = nullptr;
    if (mBlock.isNull() || acdbOpenObject(block, mBlock, AcDb::kForRead) != Acad::eOk)
        return AcGePoint3d::kOrigin;
    // A loaded external reference is placed by the insertion base of the drawing it shows.
    const AcDbDatabase* shown = block->xrefDatabase();
    const AcGePoint3d origin = shown != nullptr ? shown->insbase() : block->origin();
    block->close();
    return origin;
}

// The product works from right to left: base point to zero, scale, rotate, tilt into the plane,
// move to the position. With base (1,0,0), scale 2, a quarter turn, normal Z and position
// (10,5,0), the block point (3,0,0) becomes (2,0,0), (4,0,0), (0,4,0) and finally (10,9,0).
// Scaling must come before the rotation, or unequal factors would act along the wrong axes.
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    AcGeMatrix3d scale;
    scale(0, 0) = mScale.sx;
    scale(1, 1) = mScale.sy;
    scale(2, 2) = mScale.sz;
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(mNormal);
    // The position is a world point: the plane frame rotates about it.
    return AcGeMatrix3d::translation(mPosition.asVector()) * plane *
           AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(-blockOrigin().asVector());
}

// Const because reading methods call it too, which is why both attribute lists are mutable.
// Without a database it does nothing and the attributes stay pending, so it can be called at any
// time.
void AcDbBlockReference::adoptPendingAttributes() const {
    AcDbDatabase* db = database();
    if (db == nullptr || mPending.empty())
        return;
    for (auto& attribute : mPending) {
        AcDbObjectId id;
        if (db->addAcDbObject(id, attribute.get()) == Acad::eOk) {
            attribute->setOwnerId(objectId()); // the database adds objects without an owner
            attribute->bindProperties(*db);
            mAttributeIds.push_back(id);
            // The database holds the object from here on; without release() the unique_ptr would
            // delete it a second time when mPending is cleared.
            attribute.release()->close(); // added open for write
        }
    }
    mPending.clear();
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
    AcDbObjectId id;
    return appendAttribute(id, attribute);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute) {
    // The id stays null on every failure, and also on success when the reference is in no
    // database, as the attribute has no id until it is adopted.
    id = AcDbObjectId::kNull;
    if (attribute == nullptr)
        return Acad::eNullObjectPointer;
    if (attribute->database() != nullptr)
        return Acad::eAlreadyInDb;
    assertWriteEnabled();
    AcDbDatabase* db = database();
    if (db == nullptr) {
        // From here the reference owns the attribute and deletes it unless it is adopted by a
        // database. On an error return the caller still owns it.
        mPending.emplace_back(attribute);
        return Acad::eOk;
    }
    // Earlier attributes go in first, so that mAttributeIds keeps the order in which they were
    // appended.
    adoptPendingAttributes();
    const Acad::ErrorStatus es = db->addAcDbObject(id, attribute);
    if (es == Acad::eOk) {
        attribute->setOwnerId(objectId()); // the database adds objects without an owner
        attribute->bindProperties(*db);    // the layer and line type it carries by name
        mAttributeIds.push_back(id);       // open for write: the caller closes it, as on the platform
    }
    return es;
}

Acad::ErrorStatus AcDbBlockReference::attachAddedAttribute(AcDbObjectId id) {
    AcDbObject* attribute = host::ObjectOf(id);
    // The null check on database() must come before the comparison: two objects outside any
    // database would otherwise count as being in the same one.
    if (attribute == nullptr || database() == nullptr || id.database() != database() ||
        attribute->ownerId() != objectId())
        return Acad::eWrongDatabase;
    if (AcDbAttribute::cast(attribute) == nullptr)
        return Acad::eWrongObjectType;
    assertWriteEnabled();
    adoptPendingAttributes();
    // An attribute read from a file names its layer and line type; they are looked up now.
    AcDbAttribute::cast(attribute)->bindProperties(*database());
    mAttributeIds.push_back(id);
    return Acad::eOk;
}

void AcDbBlockReference::takeAttributesOf(const AcDbBlockReference& live) {
    // The clones made by the copy constructor must go: once this copy is in the database,
    // adoptPendingAttributes would add them beside the attributes it takes over, and each would
    // appear twice.
    mPending.clear();
    mAttributeIds = live.mAttributeIds;
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
    adoptPendingAttributes();
    std::vector<AcDbObjectIterator::Entry> entries;
    // The entries are a snapshot: attributes appended later are not seen by this iterator.
    // Pointers to pending attributes are borrowed, so the iterator must not outlive them.
    entries.reserve(mAttributeIds.size() + mPending.size());
    for (AcDbObjectId id : mAttributeIds)
        entries.push_back({id, nullptr});
    for (const auto& attribute : mPending)
        entries.push_back({AcDbObjectId::kNull, attribute.get()});
    auto* it = new AcDbObjectIterator(std::move(entries));
    // Moves past erased attributes at the front, so the first objectId() is already one to use.
    it->start();
    return it;
}

Acad::ErrorStatus AcDbBlockReference::subErase(bool erasing) {
    for (AcDbObjectId id : mAttributeIds) {
        AcDbObject* attribute = nullptr;
        // The last argument opens erased objects as well: when the erase is undone (erasing is
        // false) the attributes are themselves erased and would not open otherwise.
        if (acdbOpenAcDbObject(attribute, id, AcDb::kForWrite, true) == Acad::eOk) {
            attribute->erase(erasing);
            attribute->close();
        }
    }
    return AcDbEntity::subErase(erasing);
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    // Taken from the old normal and rotation, so it must be worked out before the members change
    // below. The new rotation is the angle of this moved axis in the new plane.
    const AcGeVector3d xAxis = xform * host::ent::DirectionToWorld(mNormal, mRotation);
    adoptPendingAttributes();
    for (auto& attribute : mPending)
        if (const Acad::ErrorStatus es = attribute->transformBy(xform); es != Acad::eOk)
            return es;
    for (AcDbObjectId id : mAttributeIds) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, id, AcDb::kForWrite) == Acad::eOk) {
            attribute->transformBy(xform);
            attribute->close();
        }
    }
    assertWriteEnabled();
    mPosition.transformBy(xform);
    mNormal = normal;
    mRotation = host::ent::AngleInPlane(normal, xAxis);
    // Brings a negative angle into the positive turn: -90 degrees is stored as 270.
    if (mRotation < 0.0)
        mRotation += 2.0 * 3.14159265358979323846;
    mScale = mScale * scale;
    if (host::ent::IsMirroring(xform))
        mScale.sx = -mScale.sx; // a mirror shows as a negative x scale
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subGetGeomExtents(AcDbExtents& extents) const {
    const host::ReferenceLevel level;
    // Must be a named local, as level is: both hold their place until the method returns, while
    // the boxes and attributes are measured. As temporaries they would end at once and guard
    // nothing.
    const host::BlockPathStep step(mBlock);
    if (level.tooDeep() || !step.entered())
        return Acad::eSelfReference;
    AcDbExtents result;
    AcDbBlockTableRecord* block = nullptr;
    if (!mBlock.isNull() && acdbOpenObject(block, mBlock, AcDb::kForRead) == Acad::eOk) {
        // The definition's boxes, measured once for all its references.
        std::vector<AcDbExtents> scratch;
        // scratch is declared outside the call so that it lives as long as boxes, which may refer
        // to it. The block also stays open until the loop is through with them.
        const std::vector<AcDbExtents>& boxes = host::ContentBoxes(*block, scratch);
        if (!boxes.empty()) {
            const AcGeMatrix3d xform = blockTransform();
            // Copied by value, since transformBy changes the box in place and the measured boxes
            // serve other references too. Transforming part by part keeps the result tighter than
            // turning one box around the whole block.
            for (AcDbExtents part : boxes) {
                part.transformBy(xform);
                result.addExt(part);
            }
        }
        block->close();
    }
    forEachAttribute([&result](AcDbObjectId id, AcDbAttribute* held) {
        AcDbAttribute* attribute = nullptr;
        // A pending attribute comes as a pointer and is used directly; one in the database comes
        // as an id and is opened here. The flag makes sure that only what was opened here is
        // closed.
        const bool opened = held == nullptr && acdbOpenObject(attribute, id, AcDb::kForRead) == Acad::eOk;
        if (!opened)
            attribute = held;
        AcDbExtents part;
        if (attribute != nullptr && !attribute->isInvisible() && attribute->getGeomExtents(part) == Acad::eOk)
            result.addExt(part);
        if (opened)
            attribute->close();
    });
    if (!result.isValid()) {
        // Nothing inside: the insertion point.
        result.addPoint(mPosition);
    }
    extents = result;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subExplode(AcDbVoidPtrArray& entitySet) const {
    AcDbBlockTableRecord* block = nullptr;
    if (mBlock.isNull())
        return Acad::eNullObjectId;
    // Inside a walk of its own block the reference closes a cycle: its pieces would be drawn again.
    if (host::IsOnBlockPath(mBlock))
        return Acad::eSelfReference;
    if (const Acad::ErrorStatus es = acdbOpenObject(block, mBlock, AcDb::kForRead); es != Acad::eOk)
        return es;
    AcDbBlockTableRecordIterator* it = nullptr;
    // When the budget is spent no iterator is made: it stays null, and the error in result keeps
    // the code below from touching it.
    Acad::ErrorStatus result =
        host::SpendCurrentWork(host::kBlockWork) ? block->newIterator(it) : Acad::eUserBreak;
    if (result == Acad::eOk) {
        const AcGeMatrix3d xform = blockTransform();
        // Copies gather here first, so the caller's array gets either the whole block or nothing.
        AcDbVoidPtrArray pieces;
        for (; !it->done() && result == Acad::eOk; it->step()) {
            // Each copy counts in the work budget open on the thread: a draw that explodes a large
            // block sees its bound and Esc.
            if (!host::SpendCurrentWork(host::kCopyWork)) {
                result = Acad::eUserBreak;
                break;
            }
            AcDbEntity* entity = nullptr;
            // An entity that does not open is passed over, while a copy that fails ends the loop
            // and discards the pieces made so far.
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            AcDbEntity* copy = nullptr;
            result = entity->getTransformedCopy(xform, copy);
            entity->close();
            if (result == Acad::eOk && copy != nullptr)
                pieces.append(copy);
        }
        delete it;
        // TakePieces hands the copies over as unique_ptrs; dropping its result deletes them, so a
        // failed explode leaks nothing.
        if (result == Acad::eOk)
            entitySet.append(pieces);
        else
            host::ent::TakePieces(pieces);
    }
    block->close();
    return result;
}

Adesk::Boolean AcDbBlockReference::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    // A reference to a block being drawn already closes a cycle: the cycle is drawn once.
    if (host::IsOnBlockPath(mBlock))
        return true;
    AcDbVoidPtrArray made;
    // Must come before the BlockPathStep below: subExplode refuses a block that is already on the
    // path, so entering first would make the reference look like a cycle of its own.
    if (explode(made) != Acad::eOk)
        return false;
    // Owned from here on, so the temporary copies are deleted on every way out, also when drawing
    // stops early.
    const std::vector<std::unique_ptr<AcDbEntity>> pieces = host::ent::TakePieces(made);
    const host::BlockPathStep step(mBlock);
    // A context that has seen enough (or whose user pressed Esc) stops the walk between pieces.
    return host::ent::DrawPieces(pieces, wd);
}

void AcDbBlockReference::subList() const {
    // A reference to an external reference says so, with the file's path and whether it loaded.
    if (const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(mBlock));
        block != nullptr && block->isFromExternalReference()) {
        const ACHAR* path = nullptr;
        // The result of pathName is not needed: path starts as null, and a null path is listed as
        // empty text.
        block->pathName(path);
        host::ent::ListText("外部参照:", CString(block->nameText().c_str()).Utf16());
        host::ent::ListText("路径:", CString(path != nullptr ? path : L"").Utf16());
        switch (block->xrefStatus()) {
        case AcDb::kXrfResolved:
            // Shows the file recorded in the link, which is listed besides the path kept in the
            // block.
            host::ent::ListText("已载入:", CString(block->xrefLink().file.c_str()).Utf16());
            break;
        case AcDb::kXrfFileNotFound:
            host::ent::ListText("状态:", u"找不到文件，未载入");
            break;
        case AcDb::kXrfUnloaded:
            host::ent::ListText("状态:", u"已卸载");
            break;
        default:
            host::ent::ListText("状态:", u"未载入");
            break;
        }
    }
    host::ent::ListPoint("于 点,", mPosition);
    host::ent::ListValue("X 比例因子:", mScale.sx);
    host::ent::ListValue("Y 比例因子:", mScale.sy);
    // Stored in radians, listed in degrees: 1.5708 shows as about 90.
    host::ent::ListValue("旋转角度:", mRotation * 180.0 / 3.14159265358979323846);
}

// Shares the name INSERT with the plain reference, so that name alone does not tell the two
// classes apart.
ACRX_HOST_DEFINE_MEMBERS(AcDbMInsertBlock, AcDbBlockReference, L"INSERT")

AcDbMInsertBlock::AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord,
                                   Adesk::UInt16 columns, Adesk::UInt16 rows, double colSpacing,
                                   double rowSpacing)
    : AcDbBlockReference(position, blockTableRecord) {
    // The setters check the values, and one they refuse leaves the member's default: 0 columns
    // gives an array of one column, an infinite spacing gives 0.
    setColumns(columns);
    setRows(rows);
    setColumnSpacing(colSpacing);
    setRowSpacing(rowSpacing);
}

AcRxObject* AcDbMInsertBlock::clone() const {
    return new AcDbMInsertBlock(*this);
}

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 columns) {
    // The type could hold up to 65535, so the upper limit needs its own check. A count of at least
    // 1 keeps the last index, mColumns - 1, from going negative in subGetGeomExtents.
    if (columns == 0 || columns > kMaxCount)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mColumns = columns;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 rows) {
    if (rows == 0 || rows > kMaxCount)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRows = rows;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double spacing) {
    // Zero and negative spacings are allowed: a negative one lays the columns out against the x
    // axis of the reference.
    if (!std::isfinite(spacing))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mColumnSpacing = spacing;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double spacing) {
    if (!std::isfinite(spacing))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRowSpacing = spacing;
    return Acad::eOk;
}

namespace {
// The direction times the distance; a distance beyond the largest double leaves the direction's
// zero parts zero (0 x infinity would make them not a number).
AcGeVector3d Stretched(const AcGeVector3d& direction, double distance) {
    if (std::isfinite(distance))
        return direction * distance;
    const auto part = [distance](double d) { return d == 0.0 ? 0.0 : d * distance; };
    return AcGeVector3d(part(direction.x), part(direction.y), part(direction.z));
}
} // namespace

// Indexes count from 0, and copy (0,0) has no offset. With normal Z and a quarter turn, along is
// (0,1,0) and across is (-1,0,0), so column 2 at spacing 10 and row 1 at spacing 5 give (-5,20,0).
// A finite spacing can still overflow once multiplied by the index, which Stretched allows for.
AcGeVector3d AcDbMInsertBlock::copyOffset(int column, int row) const {
    const AcGeVector3d along = host::ent::DirectionToWorld(normal(), rotation());
    const AcGeVector3d across = normal().crossProduct(along);
    return Stretched(along, column * mColumnSpacing) + Stretched(across, row * mRowSpacing);
}

AcGeMatrix3d AcDbMInsertBlock::copyTransform(int column, int row) const {
    // The shift stands on the left and so acts last, in world coordinates: the scale factors of
    // the reference do not stretch the spacings. At scale 2 a spacing of 10 stays 10.
    return AcGeMatrix3d::translation(copyOffset(column, row)) * blockTransform();
}

Acad::ErrorStatus AcDbMInsertBlock::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    // Measured here as well, because the base method does not hand its factor back. The spacings
    // change only after the base has succeeded, so a refused transform leaves them as they were.
    const bool uniform = host::ent::CheckUniformTransform(xform, scale) == Acad::eOk;
    if (const Acad::ErrorStatus es = AcDbBlockReference::subTransformBy(xform); es != Acad::eOk)
        return es;
    if (uniform) {
        mColumnSpacing *= scale;
        mRowSpacing *= scale;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents first;
    if (const Acad::ErrorStatus es = AcDbBlockReference::subGetGeomExtents(first); es != Acad::eOk)
        return es;
    // The copies are translations of the first: the corners of the array bound them all.
    extents = AcDbExtents();
    // For 4 columns and 3 rows this visits columns 0 and 3 and rows 0 and 2, so the cost does not
    // grow with the array. With a single column or row the same box is added twice, which changes
    // nothing.
    for (int column : {0, mColumns - 1})
        for (int row : {0, mRows - 1}) {
            AcDbExtents copy = first;
            copy.transformBy(AcGeMatrix3d::translation(copyOffset(column, row)));
            extents.addExt(copy);
        }
    // Copies spaced beyond the largest double: the box reaches as far as a double goes.
    const auto bounded = [](const AcGePoint3d& p) {
        const auto part = [](double v) {
            return std::clamp(v, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        };
        return AcGePoint3d(part(p.x), part(p.y), part(p.z));
    };
    if (extents.isValid())
        extents = AcDbExtents(bounded(extents.minPoint()), bounded(extents.maxPoint()));
    return Acad::eOk;
}

Adesk::Boolean AcDbMInsertBlock::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    if (host::IsOnBlockPath(blockTableRecord()))
        return true;
    AcDbVoidPtrArray first;
    // Calls the base method by name: the override below would build the pieces of every copy and
    // refuse arrays beyond kMaxCopies, which are still to be drawn.
    if (AcDbBlockReference::subExplode(first) != Acad::eOk)
        return false;
    const std::vector<std::unique_ptr<AcDbEntity>> pieces = host::ent::TakePieces(first);
    // A block that holds nothing draws nothing in any copy.
    if (pieces.empty())
        return true;
    // Entered only after the explode above, which refuses a block that is already on the path.
    const host::BlockPathStep step(blockTableRecord());
    // The first copy is drawn noting whether it hands anything over: the copies are translations of
    // it, and when it hands over nothing (its block holds only arrays of nothing) neither do they.
    host::ent::NotingDraw noting(*wd);
    bool ok = host::ent::NextPiece(*wd) && host::ent::DrawPieces(pieces, &noting);
    if (!ok || !noting.drew())
        return ok;
    AcGeVector3d placed; // where the pieces stand, from the first copy
    for (int row = 0; row < mRows; ++row) {
        // Each row and each copy counts, also where its pieces draw nothing on the client's page.
        if (!host::ent::NextPiece(*wd))
            return false;
        // Row 0 starts at column 1, as copy (0,0) was drawn above.
        for (int column = row == 0 ? 1 : 0; column < mColumns; ++column) {
            if (!host::ent::NextPiece(*wd))
                return false;
            const AcGeVector3d offset = copyOffset(column, row);
            // The pieces are moved from where they stand, not from the first copy. With 3 columns
            // at 10 and rows at 5, unrotated, the moves are (10,0,0), (10,0,0), then (-20,5,0) to
            // begin row 1.
            const AcGeMatrix3d move = AcGeMatrix3d::translation(offset - placed);
            placed = offset;
            bool moved = true;
            for (const auto& piece : pieces)
                moved = piece->transformBy(move) == Acad::eOk && moved;
            // A copy whose move failed is not drawn. With ok at the end, the copies after a
            // failure are still tried, and the failure stays in the result.
            ok = moved && host::ent::DrawPieces(pieces, wd) && ok;
        }
    }
    return ok;
}

Acad::ErrorStatus AcDbMInsertBlock::subExplode(AcDbVoidPtrArray& entitySet) const {
    // The product is taken in int, where even 32767 x 32767 = 1073676289 fits. 400 x 250 copies
    // are just allowed; 400 x 251 are refused.
    if (int{mColumns} * int{mRows} > kMaxCopies)
        return Acad::eExcessiveItemCount;
    AcDbVoidPtrArray first;
    if (const Acad::ErrorStatus es = AcDbBlockReference::subExplode(first); es != Acad::eOk)
        return es;
    AcDbVoidPtrArray copies;
    for (int row = 0; row < mRows; ++row)
        for (int column = 0; column < mColumns; ++column) {
            // Copy (0,0) is already there as first, which also serves as the source of all the
            // others.
            if (row == 0 && column == 0)
                continue;
            // All or none: a budget that ends meanwhile leaves nothing made.
            if (!host::SpendCurrentWork(host::kCopyWork * static_cast<std::uint64_t>(first.length()))) {
                // The results are dropped on purpose: that deletes both the first copy and those
                // made so far, before entitySet has been touched.
                host::ent::TakePieces(first);
                host::ent::TakePieces(copies);
                return Acad::eUserBreak;
            }
            const AcGeMatrix3d move = AcGeMatrix3d::translation(copyOffset(column, row));
            for (int i = 0; i < first.length(); ++i) {
                AcDbEntity* copy = nullptr;
                if (static_cast<AcDbEntity*>(first[i])->getTransformedCopy(move, copy) == Acad::eOk && copy)
                    copies.append(copy);
            }
        }
    // Ownership passes to the caller only here. The pieces of copy (0,0) come last in the result.
    entitySet.append(copies);
    entitySet.append(first);
    return Acad::eOk;
}
