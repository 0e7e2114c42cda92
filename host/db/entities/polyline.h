#pragma once
// AcDbPolyline: the lightweight polyline. Vertices are 2D points in the plane system of the normal at
// the elevation; each has a bulge (tan of a quarter of the arc's included angle, positive
// counterclockwise) and start and end widths. Parameter i is vertex i.

#include "host/db/entities/curve.h"
#include "host/ge/point2d.h"

#include <optional>
#include <vector>

class AcDbPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbPolyline);
    enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

    // At most this many vertices; addVertexAt refuses more.
    static constexpr unsigned int kMaxVertices = 10000000;

    explicit AcDbPolyline(unsigned int numVerts = 0);
    AcRxObject* clone() const override { return new AcDbPolyline(*this); }

    unsigned int numVerts() const { return static_cast<unsigned int>(mVerts.size()); }
    // Inserts before index (index == numVerts appends). Negative widths keep 0.
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0,
                                  Adesk::Int32 vertexId = 0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    // Without reuse every vertex goes and room is made for numVerts; with reuse the vertices from
    // numVerts on go.
    Acad::ErrorStatus reset(Adesk::Boolean reuse, unsigned int numVerts);
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
    // The vertex in world coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    // The bulge of the vertex, 0 for an index out of range.
    double bulgeAt(unsigned int index) const;
    Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    // eInvalidInput when the widths differ between vertices.
    Acad::ErrorStatus getConstantWidth(double& width) const;
    Acad::ErrorStatus setConstantWidth(double width);
    SegType segType(unsigned int index) const;
    Adesk::Boolean hasBulges() const;
    Adesk::Boolean hasWidth() const;
    Adesk::Boolean isOnlyLines() const { return !hasBulges(); }

    Adesk::Boolean isClosed() const override { return mClosed; }
    void setClosed(Adesk::Boolean closed);
    // The line type's pattern runs on across the vertices instead of starting anew at each.
    Adesk::Boolean hasPlinegen() const { return mPlinegen; }
    void setPlinegen(Adesk::Boolean plinegen);
    double elevation() const { return mElevation; }
    void setElevation(double elevation);
    AcGeVector3d normal() const { return mNormal; }
    void setNormal(const AcGeVector3d& normal);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);

    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getArea(double& area) const override;
    void samplePoints(std::vector<AcGePoint3d>& points) const override;

    // The outline in the polyline's plane (arcs as chords), closed polylines without repeating the
    // first point. The points its arcs make are work spent from the innermost work budget open
    // (host/db/work_budget.h, kArcPointWork each); when it `stops`, it ends with nothing once that
    // has ended, or once it could not take the points drawn (kPointWork each), which ends it as
    // drawing them would.
    std::optional<std::vector<AcGePoint2d>> flattened(bool stops) const;
    // The points drawn (samplePoints'), in world coordinates, made as flattened makes them.
    std::optional<std::vector<AcGePoint3d>> drawnPoints(bool stops) const;

protected:
    AcDbPolyline(const AcDbPolyline&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Lines and arcs, one per segment with length.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    unsigned int segmentCount() const;
    AcGePoint3d toWorld(const AcGePoint2d& p) const;

    std::vector<Vertex> mVerts;
    bool mClosed = false;
    bool mPlinegen = false;
    double mElevation = 0.0;
    double mThickness = 0.0;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
};
