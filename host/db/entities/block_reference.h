#pragma once
// AcDbBlockReference (an insert of a block definition with its own attributes) and the iterator over
// the attributes.

#include "host/db/entity.h"
#include "host/ge/point3d.h"
#include "host/ge/scale3d.h"

#include <memory>
#include <vector>

class AcDbAttribute;

// Walks a list of owned objects (the attributes of a block reference) in order.
class AcDbObjectIterator {
public:
    struct Entry {
        AcDbObjectId id;
        AcDbEntity* entity = nullptr; // the object itself while its owner is not in a database
    };
    explicit AcDbObjectIterator(std::vector<Entry> entries) : mEntries(std::move(entries)) {}

    void start(bool atEnd = false);
    bool done() const { return mIndex < 0 || mIndex >= static_cast<long long>(mEntries.size()); }
    void step(bool backwards = false, bool skipDeleted = true);
    // Null while the owner is not in a database.
    AcDbObjectId objectId() const;
    // The object when its owner is not in a database (use objectId otherwise), else null.
    AcDbEntity* entity() const;
    bool seek(AcDbObjectId id);

private:
    void skipErased(bool backwards);
    std::vector<Entry> mEntries;
    long long mIndex = 0;
};

class AcDbBlockReference : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockReference);
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
    ~AcDbBlockReference() override;
    AcDbBlockReference& operator=(const AcDbBlockReference&) = delete;
    // The copy holds copies of the attributes.
    AcRxObject* clone() const override;

    AcDbObjectId blockTableRecord() const { return mBlock; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    double rotation() const { return mRotation; }
    Acad::ErrorStatus setRotation(double angle);
    AcGeScale3d scaleFactors() const { return mScale; }
    // eInvalidInput for a zero or non-finite factor.
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    // Block coordinates to world: the block's origin to the position, scaled, rotated, in the
    // plane of the normal.
    AcGeMatrix3d blockTransform() const;

    // Takes the attribute. In a database it is added there, owned by this reference, and left open
    // for write: the caller closes it.
    Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
    Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute);
    // The attributes in order; the caller deletes the iterator.
    AcDbObjectIterator* attributeIterator() const;
    // Host hook for walks over many references: calls visit(id, attribute) for what the iterator would
    // give, in its order (erased attributes skipped), without making one.
    template <class Visit> void forEachAttribute(Visit visit) const {
        adoptPendingAttributes();
        for (AcDbObjectId id : mAttributeIds)
            if (!id.isErased())
                visit(id, static_cast<AcDbAttribute*>(nullptr));
        for (const auto& attribute : mPending)
            visit(AcDbObjectId::kNull, attribute.get());
    }
    // Host hook for the drawing reader: takes an attribute already added to this reference's
    // database and owned by it (so it keeps the handle it was read with) as the next attribute.
    // eWrongDatabase or eWrongObjectType otherwise.
    Acad::ErrorStatus attachAddedAttribute(AcDbObjectId id);
    // Host hook for undo: this copy (in no database), about to take the place of `live`, drops the
    // attribute copies it was made with and owns the attributes `live` owns.
    void takeAttributesOf(const AcDbBlockReference& live);

protected:
    AcDbBlockReference(const AcDbBlockReference& other);
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The transformed contents of the block plus the visible attributes.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Transformed copies of the block's entities (nested references and attribute definitions stay
    // what they are); attributes are not part of the result.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    // Attributes made before the reference entered its database join the database on first use.
    void adoptPendingAttributes() const;
    // The block origin from the block record (origin when unreadable).
    AcGePoint3d blockOrigin() const;

    AcDbObjectId mBlock;
    AcGePoint3d mPosition;
    double mRotation = 0.0;
    AcGeScale3d mScale;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    mutable std::vector<AcDbObjectId> mAttributeIds;
    mutable std::vector<std::unique_ptr<AcDbAttribute>> mPending;
};

// A block reference repeated in columns and rows (MINSERT): copy (column, row) sits at
// column * columnSpacing along the reference's x axis and row * rowSpacing along its y axis, both
// turned with the reference's rotation in the plane of its normal.
class AcDbMInsertBlock : public AcDbBlockReference {
public:
    ACRX_DECLARE_MEMBERS(AcDbMInsertBlock);
    static constexpr Adesk::UInt16 kMaxCount = 32767;
    // Arrays of more copies are kept and drawn but not exploded (eExcessiveItemCount): explode
    // makes an entity of every piece of every copy.
    static constexpr int kMaxCopies = 100000;

    AcDbMInsertBlock() = default;
    AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                     Adesk::UInt16 rows, double colSpacing, double rowSpacing);
    AcRxObject* clone() const override;

    Adesk::UInt16 columns() const { return mColumns; }
    // eInvalidInput for 0.
    Acad::ErrorStatus setColumns(Adesk::UInt16 columns);
    Adesk::UInt16 rows() const { return mRows; }
    Acad::ErrorStatus setRows(Adesk::UInt16 rows);
    double columnSpacing() const { return mColumnSpacing; }
    // eInvalidInput for a non-finite spacing.
    Acad::ErrorStatus setColumnSpacing(double spacing);
    double rowSpacing() const { return mRowSpacing; }
    Acad::ErrorStatus setRowSpacing(double spacing);
    // Where one copy sits from the first, and its block coordinates to world.
    AcGeVector3d copyOffset(int column, int row) const;
    AcGeMatrix3d copyTransform(int column, int row) const;

protected:
    AcDbMInsertBlock(const AcDbMInsertBlock& other) = default;
    // Spacings scale with a uniform scaling.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Every copy.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The pieces of the first copy, moved from copy to copy and drawn at each: memory for one
    // copy whatever the array's size.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;

private:
    Adesk::UInt16 mColumns = 1;
    Adesk::UInt16 mRows = 1;
    double mColumnSpacing = 0.0;
    double mRowSpacing = 0.0;
};
