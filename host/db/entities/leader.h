#pragma once
// AcDbLeader: a line from an arrowhead through its vertices (world coordinates) to an annotation,
// straight or splined. The arrowhead and its size come from the leader's dimension style and the
// overrides in its extended data ("ACAD" "DSTYLE"): the block DIMLDRBLK names, else the closed
// filled arrow, DIMASZ times DIMSCALE long. A leader made with a text annotation and a hook line
// ends in a hook along its horizontal direction, as long as the text is wide plus DIMGAP.

#include "host/db/dxf_tag.h"
#include "host/db/entity.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AcDbLeader : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbLeader);
    // At most this many vertices.
    static constexpr int kMaxVertices = 100000;
    enum AnnoType { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnno = 3 };

    AcDbLeader() = default;
    AcRxObject* clone() const override { return new AcDbLeader(*this); }

    int numVertices() const { return static_cast<int>(mVertices.size()); }
    // The vertex, or the origin outside 0..numVertices() - 1.
    AcGePoint3d vertexAt(int index) const;
    // False for an index outside the vertices or a point that is not finite.
    Adesk::Boolean setVertexAt(int index, const AcGePoint3d& point);
    // False for a point that is not finite or beyond kMaxVertices.
    Adesk::Boolean appendVertex(const AcGePoint3d& point);
    void removeLastVertex();
    AcGePoint3d firstVertex() const { return vertexAt(0); }
    AcGePoint3d lastVertex() const { return vertexAt(numVertices() - 1); }

    Adesk::Boolean hasArrowHead() const { return mArrowHead; }
    void enableArrowHead();
    void disableArrowHead();
    Adesk::Boolean isSplined() const { return mSplined; }
    void setToSplineLeader();
    void setToStraightLeader();
    Adesk::Boolean hasHookLine() const { return mHookLine; }
    void setHasHookLine(bool hookLine);
    // The hook runs against the horizontal direction.
    bool isHookLineAgainstHorizontal() const { return mHookAgainst; }
    void setHookLineAgainstHorizontal(bool against);

    AcDbObjectId dimensionStyle() const { return mStyle; }
    void setDimensionStyle(AcDbObjectId styleId);
    AcDbObjectId annotationObjId() const { return mAnnotation; }
    void attachAnnotation(AcDbObjectId annotationId);
    AnnoType annoType() const { return mAnnoType; }
    void setAnnoType(AnnoType type);
    double annoHeight() const { return mAnnoHeight; }
    double annoWidth() const { return mAnnoWidth; }
    // eInvalidInput for a value that is not finite.
    Acad::ErrorStatus setAnnoHeight(double height);
    Acad::ErrorStatus setAnnoWidth(double width);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    // The direction the annotation's text runs along (a hook line follows it).
    AcGeVector3d horizontalDirection() const { return mHorizontal; }
    Acad::ErrorStatus setHorizontalDirection(const AcGeVector3d& direction);
    // The last vertex from the annotation block's insertion point and from the annotation.
    AcGeVector3d blockOffset() const { return mBlockOffset; }
    void setBlockOffset(const AcGeVector3d& offset);
    AcGeVector3d annotationOffset() const { return mAnnotationOffset; }
    void setAnnotationOffset(const AcGeVector3d& offset);
    // The colour the leader's line takes when its DIMCLRD is ByBlock (an index), unset unless given.
    std::optional<int> blockColorIndex() const { return mBlockColor; }
    void setBlockColorIndex(std::optional<int> index);

    // The dimension variables the drawing uses: the override in the extended data, else the style's
    // value, else the default (metric when the database measures so).
    double dimasz() const;
    double dimscale() const;
    double dimgap() const;
    int dimtad() const;
    // The arrowhead block, null for the closed filled arrow.
    AcDbObjectId dimldrblk() const;
    // The colour index of the leader line (0 ByBlock, 256 ByLayer); unset when neither gives one.
    std::optional<int> dimclrd() const;

    // Host hook for the drawing reader and writer: the groups of the leader's record from its
    // subclass marker on, as read; a save writes them back while nothing of the leader changed.
    // Every change drops them.
    const host::DxfTagList& sourceGroups() const { return mSource; }
    void setSourceGroups(host::DxfTagList groups);

protected:
    AcDbLeader(const AcDbLeader&) = default;
    // Moves the vertices and directions; the arrowhead keeps its style's size.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The path and the arrowhead; eInvalidExtents without vertices.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Lines (or a spline) with the leader's properties, and the arrowhead: a solid or a reference
    // to the arrowhead block.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    // The path's points: the vertices, then the hook's end when there is one.
    std::vector<AcGePoint3d> pathPoints() const;
    // What the leader draws, with its properties; empty when fewer than two vertices differ.
    std::vector<std::unique_ptr<AcDbEntity>> pieces() const;
    // The variable's value as written (override, else style), or empty.
    std::string variable(int groupCode) const;
    double realVariable(int groupCode, double fallback) const;

    std::vector<AcGePoint3d> mVertices;
    bool mArrowHead = true;
    bool mSplined = false;
    bool mHookLine = false;
    bool mHookAgainst = false;
    AnnoType mAnnoType = kNoAnno;
    double mAnnoHeight = 0.0;
    double mAnnoWidth = 0.0;
    AcDbObjectId mStyle;
    AcDbObjectId mAnnotation;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    AcGeVector3d mHorizontal = AcGeVector3d::kXAxis;
    AcGeVector3d mBlockOffset;
    AcGeVector3d mAnnotationOffset;
    std::optional<int> mBlockColor;
    host::DxfTagList mSource;
};
