#pragma once
// The old-style polylines: AcDb2dPolyline (vertices in the plane of its normal at its elevation, with
// bulges and widths) and AcDb3dPolyline (straight segments through points in space). Their vertices are
// entities they own: kept with the polyline while it is outside a database, added to the database (owned
// by the polyline) once it is in one. Parameter i is vertex i.

#include "host/db/entities/curve.h"
#include "host/db/entities/owned_entities.h"
#include "host/ge/point_arrays.h"

class AcDbPolyline;

namespace AcDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
} // namespace AcDb

// A vertex of a 2D polyline; its position is in the polyline's plane system (z unused).
class AcDb2dVertex : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDb2dVertex);
    AcDb2dVertex() = default;
    explicit AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                          double endWidth = 0.0, double tangent = 0.0, Adesk::Int32 vertexIdentifier = 0);
    AcRxObject* clone() const override { return new AcDb2dVertex(*this); }

    AcDb::Vertex2dType vertexType() const { return mType; }
    Acad::ErrorStatus setVertexType(AcDb::Vertex2dType type);
    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    double bulge() const { return mBulge; }
    Acad::ErrorStatus setBulge(double bulge);
    double startWidth() const { return mStartWidth; }
    Acad::ErrorStatus setStartWidth(double width);
    double endWidth() const { return mEndWidth; }
    Acad::ErrorStatus setEndWidth(double width);
    double tangent() const { return mTangent; }
    Acad::ErrorStatus setTangent(double tangent);
    Adesk::Boolean isTangentUsed() const { return mTangentUsed; }
    Acad::ErrorStatus useTangent();
    Acad::ErrorStatus ignoreTangent();

protected:
    AcDb2dVertex(const AcDb2dVertex&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    void subList() const override;

private:
    AcGePoint3d mPosition;
    double mBulge = 0.0;
    double mStartWidth = 0.0;
    double mEndWidth = 0.0;
    double mTangent = 0.0;
    bool mTangentUsed = false;
    AcDb::Vertex2dType mType = AcDb::k2dVertex;
};

class AcDb2dPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDb2dPolyline);
    AcDb2dPolyline() = default;
    // Vertices in the plane system of the normal (world z); bulges, when given, one per vertex.
    AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                   Adesk::Boolean closed = false, double defStartWidth = 0.0, double defEndWidth = 0.0,
                   const AcGeDoubleArray* bulges = nullptr);
    AcDb2dPolyline& operator=(const AcDb2dPolyline&) = delete;
    AcRxObject* clone() const override { return new AcDb2dPolyline(*this); }
    // Host hook for undo: this copy (in no database), about to take the place of `live`, drops the
    // vertex copies it was made with and owns the vertices `live` owns.
    void takeVerticesOf(const AcDb2dPolyline& live) { mVertices.takeIdsOf(live.mVertices); }

    AcDb::Poly2dType polyType() const { return mType; }
    Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
    Adesk::Boolean isClosed() const override { return mClosed; }
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();
    // The line type's pattern runs on across the vertices instead of starting anew at each.
    Adesk::Boolean isLinetypeGenerationOn() const { return mLinetypeGeneration; }
    Acad::ErrorStatus setLinetypeGenerationOn();
    Acad::ErrorStatus setLinetypeGenerationOff();
    double elevation() const { return mElevation; }
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);
    double defaultStartWidth() const { return mDefaultStartWidth; }
    Acad::ErrorStatus setDefaultStartWidth(double width);
    double defaultEndWidth() const { return mDefaultEndWidth; }
    Acad::ErrorStatus setDefaultEndWidth(double width);

    // Takes the vertex. In a database it joins it, owned by this polyline, open for write: the caller
    // closes it.
    Acad::ErrorStatus appendVertex(AcDb2dVertex* vertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb2dVertex* vertex);
    // Host hook for the drawing reader: takes a vertex already added to this polyline's database
    // and owned by it (so it keeps the handle it was read with); eWrongObjectType for another kind.
    Acad::ErrorStatus attachAddedVertex(AcDbObjectId id);
    // The vertices in order; the caller deletes the iterator.
    AcDbObjectIterator* vertexIterator() const;
    // Opens one of this polyline's vertices (eInvalidInput for another object).
    Acad::ErrorStatus openVertex(AcDb2dVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) const;
    // The vertex's position in world coordinates.
    AcGePoint3d vertexPosition(const AcDb2dVertex& vertex) const;

    // A lightweight polyline with the same vertices, bulges, widths and plane; the caller owns it.
    AcDbPolyline* toLightweight() const;

    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getArea(double& area) const override;
    void samplePoints(std::vector<AcGePoint3d>& points) const override;

protected:
    AcDb2dPolyline(const AcDb2dPolyline&) = default;
    // Non-uniform scaling is refused when there are bulges.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Lines and arcs.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    host::ent::OwnedEntities mVertices;
    AcDb::Poly2dType mType = AcDb::k2dSimplePoly;
    bool mClosed = false;
    bool mLinetypeGeneration = false;
    double mElevation = 0.0;
    double mThickness = 0.0;
    double mDefaultStartWidth = 0.0;
    double mDefaultEndWidth = 0.0;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
};

class AcDb3dPolylineVertex : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);
    AcDb3dPolylineVertex() = default;
    explicit AcDb3dPolylineVertex(const AcGePoint3d& position) : mPosition(position) {}
    AcRxObject* clone() const override { return new AcDb3dPolylineVertex(*this); }

    AcDb::Vertex3dType vertexType() const { return mType; }
    Acad::ErrorStatus setVertexType(AcDb::Vertex3dType type);
    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);

protected:
    AcDb3dPolylineVertex(const AcDb3dPolylineVertex&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    void subList() const override;

private:
    AcGePoint3d mPosition;
    AcDb::Vertex3dType mType = AcDb::k3dSimpleVertex;
};

class AcDb3dPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDb3dPolyline);
    AcDb3dPolyline() = default;
    AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, Adesk::Boolean closed = false);
    AcDb3dPolyline& operator=(const AcDb3dPolyline&) = delete;
    AcRxObject* clone() const override { return new AcDb3dPolyline(*this); }
    // Host hook for undo: this copy (in no database), about to take the place of `live`, drops the
    // vertex copies it was made with and owns the vertices `live` owns.
    void takeVerticesOf(const AcDb3dPolyline& live) { mVertices.takeIdsOf(live.mVertices); }

    AcDb::Poly3dType polyType() const { return mType; }
    Acad::ErrorStatus setPolyType(AcDb::Poly3dType type);
    Adesk::Boolean isClosed() const override { return mClosed; }
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();

    Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* vertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex);
    // Host hook for the drawing reader: takes a vertex already added to this polyline's database
    // and owned by it (so it keeps the handle it was read with); eWrongObjectType for another kind.
    Acad::ErrorStatus attachAddedVertex(AcDbObjectId id);
    AcDbObjectIterator* vertexIterator() const;
    Acad::ErrorStatus openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) const;

    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    void samplePoints(std::vector<AcGePoint3d>& points) const override;

protected:
    AcDb3dPolyline(const AcDb3dPolyline&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Lines, one per segment with length.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;
    Acad::ErrorStatus subErase(bool erasing) override;

private:
    std::vector<AcGePoint3d> positions() const;

    host::ent::OwnedEntities mVertices;
    AcDb::Poly3dType mType = AcDb::k3dSimplePoly;
    bool mClosed = false;
};
