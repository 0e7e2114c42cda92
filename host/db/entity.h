#pragma once

#include "host/base/cstring.h"
#include "host/db/color.h"
#include "host/db/object.h"
#include "host/db/transparency.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"

#include <memory>
#include <string>

// An object with geometry that lives in a block table record (a space or a block definition).
//
// The public operations call the protected virtual sub* functions, which the entity classes
// override. An entity not in a database carries its layer and linetype by name until it is
// appended; the append resolves them in the destination database (an unknown name becomes "0" or
// "ByLayer"). An id of another database is resolved the same way, through its record's name.
class AcDbEntity : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbEntity);
    ~AcDbEntity() override;

    // The block table record that owns the entity, or null when it is not in a database.
    AcDbObjectId blockId() const;

    AcCmColor color() const;
    Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    const AcCmEntityColor& entityColor() const { return mColor; }
    // 0 by block, 256 by layer, 1..255; a true colour returns its nearest index.
    Adesk::UInt16 colorIndex() const;
    // eOutOfRange above 256.
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 colorIndex, bool doSubents = true);

    CString layer() const;
    AcDbObjectId layerId() const;
    // By name: in a database the layer must exist (eKeyNotFound); outside one the name is kept.
    Acad::ErrorStatus setLayer(const ACHAR* layerName, bool doSubents = true, bool allowHiddenLayer = false);
    // By id: the id must be a layer table record (eWrongObjectType otherwise).
    Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);

    CString linetype() const;
    AcDbObjectId linetypeId() const;
    Acad::ErrorStatus setLinetype(const ACHAR* linetypeName, bool doSubents = true);
    Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
    double linetypeScale() const { return mLinetypeScale; }
    // eInvalidInput for a scale that is not positive and finite.
    Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);

    AcDb::LineWeight lineWeight() const { return mLineWeight; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight lineWeight, bool doSubents = true);
    // ByLayer unless set; an error value is refused (eInvalidInput).
    AcCmTransparency transparency() const { return mTransparency; }
    Acad::ErrorStatus setTransparency(const AcCmTransparency& transparency, bool doSubents = true);
    AcDb::Visibility visibility() const { return mVisibility; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

    // Copies layer, colour, linetype, linetype scale, lineweight, transparency and visibility.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);
    // The database's current layer, colour ByLayer, linetype, linetype scale (CELTSCALE) and lineweight.
    void setDatabaseDefaults(AcDbDatabase* db = nullptr);

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    // A transformed deep copy outside the database; the caller owns it.
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    // New entities not in a database; the caller owns them.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
    // Writes the entity's kind, layer, space and handle (host/db/entities/list_output.h), then what
    // its class lists of its own (subList): every entity, a module's custom one too, lists its header.
    void list() const;
    // Redraws this entity on the host's display (nothing to do without one).
    Acad::ErrorStatus draw() { return Acad::eOk; }

    // Host hook run by appendAcDbEntity: resolves the carried layer and linetype in `db`.
    void bindProperties(AcDbDatabase& db);
    // Host hook for the drawing reader and writer: the groups of the entity's record that any entity
    // may have and the host does not model (application data and reactors in their 102 groups, the
    // colour's name, material, plot style, shadows, visual style), as read, written back on save. A
    // colour set anew drops the colour's name.
    const host::PackedDxfTags& fileGroups() const;
    void setFileGroups(host::PackedDxfTags groups);

protected:
    AcDbEntity();
    AcDbEntity(const AcDbEntity& other);
    AcDbEntity& operator=(const AcDbEntity& other);

    virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform);
    virtual Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const;
    virtual Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const;
    virtual Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const;
    virtual void subList() const;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    virtual Acad::ErrorStatus subSetDatabaseDefaults([[maybe_unused]] AcDbDatabase* db) { return Acad::eOk; }

private:
    // What few entities have: the names an entity carries while it has no record for its layer or
    // line type (outside a database; empty for the record's own name, or for "0" and "ByLayer" while
    // it has none), and the groups of its record kept as read (fileGroups).
    struct Extras {
        std::wstring layer;
        std::wstring linetype;
        host::PackedDxfTags fileGroups;
    };
    const wchar_t* carriedLayer() const;
    const wchar_t* carriedLinetype() const;
    Extras& extras();
    // Forgets the names of the records the entity has, and what is left empty.
    void dropCarriedNames();
    // Forgets the colour's name kept as read when `color` is not the entity's colour.
    void dropColorName(const AcCmEntityColor& color);

    AcCmEntityColor mColor;
    AcDbObjectId mLayerId;
    AcDbObjectId mLinetypeId;
    // Null while the entity has its records and keeps no groups: most entities never allocate it.
    std::unique_ptr<Extras> mExtras;
    double mLinetypeScale = 1.0;
    AcDb::LineWeight mLineWeight = AcDb::kLnWtByLayer;
    AcCmTransparency mTransparency;
    AcDb::Visibility mVisibility = AcDb::kVisible;
};
