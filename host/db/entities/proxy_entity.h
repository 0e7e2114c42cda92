#pragma once
// AcDbProxyEntity: an entity of a class this host does not know, read from a drawing. It keeps its
// record's raw DXF groups (written back unchanged) and returns its original class through isA(), so
// that isA()->dxfName() is the record's name (e.g. "TCH_TEXT") while isKindOf(AcDbProxyEntity::desc())
// holds. The texts and curves of its proxy graphics, handed over by the reader, are what it draws,
// measures and explodes into; a DIMENSION kept as read draws its block instead, as the host's own
// dimensions do.

#include "host/base/cstring.h"
#include "host/db/dxf_tag.h"
#include "host/db/entity.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point3d.h"

#include <memory>
#include <string>
#include <vector>

class AcDbProxyEntity : public AcDbEntity {
public:
    // isA() answers the original class (AcDbProxyEntity's descriptor before setOriginalClass).
    ACRX_DECLARE_MEMBERS(AcDbProxyEntity);
    // At most this many graphics texts, and as many curves, are kept.
    static constexpr size_t kMaxGraphicsTexts = 100000;
    static constexpr size_t kMaxGraphicsShapes = 100000;

    // One text of the proxy graphics.
    struct GraphicsText {
        CString text;
        AcGePoint3d position;
        AcGeVector3d normal = AcGeVector3d::kZAxis;
        double height = 1.0;
        double rotation = 0.0;
        double widthFactor = 1.0;
        double oblique = 0.0;           // radians
        Adesk::UInt16 colorIndex = 256; // 1..255 overrides the proxy's colour

        // eInvalidInput for a singular or non-finite transform, eCannotScaleNonUniformly.
        Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    };

    // One curve of the proxy graphics: an open or closed run of points, a circle, or an arc from
    // startVector sweeping counterclockwise about normal.
    struct GraphicsShape {
        enum class Kind { kPolyline, kPolygon, kCircle, kArc };
        Kind kind = Kind::kPolyline;
        std::vector<AcGePoint3d> points;
        AcGePoint3d center;
        double radius = 0.0;
        AcGeVector3d normal = AcGeVector3d::kZAxis;
        AcGeVector3d startVector = AcGeVector3d::kXAxis;
        double sweep = 0.0;
        Adesk::UInt16 colorIndex = 256;

        // Point runs take any regular transform; circles and arcs refuse a non-uniform scaling
        // (eCannotScaleNonUniformly). eInvalidInput for a singular or non-finite one.
        Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
        // A new entity for it (AcDb3dPolyline, AcDbCircle or AcDbArc); null when it is degenerate.
        AcDbEntity* makeEntity() const;
    };

    AcDbProxyEntity() = default;
    AcRxObject* clone() const override { return new AcDbProxyEntity(*this); }

    // The original class: its C++ name, DXF record name and application (from the CLASSES section).
    // eInvalidInput for an empty DXF name.
    Acad::ErrorStatus setOriginalClass(const ACHAR* className, const ACHAR* dxfName,
                                       const ACHAR* appName = L"");
    const ACHAR* originalClassName() const;
    const ACHAR* originalDxfName() const;
    int proxyFlags() const { return mProxyFlags; }
    void setProxyFlags(int flags) { mProxyFlags = flags; }

    const host::DxfTagList& rawTags() const { return mTags; }
    void setRawTags(host::DxfTagList tags);
    // The records of the drawing's data store (its ACDSDATA section) that name the proxy, its body
    // among them (the SAB data of a solid, region or surface): each the name of the schema it belongs
    // to and its groups as read. They go with the proxy's copies; a save writes them under the handle
    // written.
    struct DataRecord {
        std::string schema;
        host::DxfTagList groups;
    };
    const std::vector<DataRecord>& dataRecords() const { return mDataRecords; }
    void setDataRecords(std::vector<DataRecord> records);
    // Read from an ACAD_PROXY_ENTITY record (naming its class by number) rather than from a record
    // of its class's own name; it is written back the same way.
    bool isProxyRecord() const { return mProxyRecord; }
    void setProxyRecord(bool value);

    const std::vector<GraphicsText>& graphicsTexts() const { return mTexts; }
    // Texts that are empty or not finite are dropped; eExcessiveItemCount beyond kMaxGraphicsTexts (the
    // first ones are kept).
    Acad::ErrorStatus setGraphicsTexts(std::vector<GraphicsText> texts);
    const std::vector<GraphicsShape>& graphicsShapes() const { return mShapes; }
    // Shapes that are degenerate or not finite are dropped; eExcessiveItemCount beyond
    // kMaxGraphicsShapes (the first ones are kept).
    Acad::ErrorStatus setGraphicsShapes(std::vector<GraphicsShape> shapes);

    // Host hook for the drawing reader: the block a DIMENSION kept as read draws (its group 2), its
    // origin placed at `position` (the record's group 12, in world coordinates). While it has one, the
    // proxy draws, measures and explodes into the block's placed contents, not its graphics. Null
    // when none was found.
    AcDbObjectId dimBlockId() const;
    Acad::ErrorStatus setDimBlock(AcDbObjectId blockId, const AcGePoint3d& position);
    // Points at a copy of the block (deep cloning): the placement stays.
    Acad::ErrorStatus replaceDimBlockId(AcDbObjectId blockCopyId);
    // Block coordinates to world: the position, then the transforms applied since the read.
    AcGeMatrix3d blockPlacement() const;
    // What a save applies to the block's contents so that, placed at the position as read (the
    // record's groups are written as read), they are where the transforms applied since put them.
    AcGeMatrix3d blockMoved() const;

protected:
    AcDbProxyEntity(const AcDbProxyEntity&) = default;
    // Moves the graphics and the block's placement; the raw groups stay as read. A proxy that draws a
    // block is scaled uniformly only (eCannotScaleNonUniformly), as a dimension is.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The union of the boxes of the graphics texts and curves, or of the block's placed contents;
    // eInvalidExtents when there is nothing to measure.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // One AcDbText per graphics text, then one entity per curve, with the proxy's properties; or placed
    // copies of the block's entities.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcRxClass* mClass = nullptr; // owned by the table of foreign classes, which lives for the process
    int mProxyFlags = 0;
    bool mProxyRecord = false;
    host::DxfTagList mTags;
    std::vector<DataRecord> mDataRecords;
    std::vector<GraphicsText> mTexts;
    std::vector<GraphicsShape> mShapes;
    struct DimensionBlock {
        AcDbObjectId id;
        AcGePoint3d position;
        AcGeMatrix3d moved;
    };
    // Shared by copies until one of them changes it; null for a proxy that draws no block.
    std::shared_ptr<const DimensionBlock> mDimBlock;
};
