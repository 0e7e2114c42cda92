#pragma once
// AcDbHatch: an area bounded by polyline loops (points and bulges in the plane of the normal at the
// elevation), filled solid or with the lines of its pattern clipped by the even-odd rule.

#include "host/base/cstring.h"
#include "host/db/dxf_tag.h"
#include "host/db/entities/hatch_pattern.h"
#include "host/db/entity.h"
#include "host/ge/point_arrays.h"

#include <functional>
#include <optional>
#include <vector>

class AcDbHatch : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbHatch);
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchLoopType {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 0x10,
        kNotClosed = 0x20,
        kSelfIntersecting = 0x40,
        kTextIsland = 0x80,
        kDuplicate = 0x100
    };
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
    static constexpr int kMaxLoops = 100000;
    static constexpr int kMaxLoopVertices = 1000000;

    AcDbHatch() = default;
    AcRxObject* clone() const override { return new AcDbHatch(*this); }

    HatchPatternType patternType() const { return mPatternType; }
    const ACHAR* patternName() const { return mPatternName.GetString(); }
    // A predefined name must be known (SOLID, ANSI31 ...): eInvalidInput otherwise. The pattern's units
    // follow MEASUREMENT of the hatch's database, or of the working database for a hatch outside one.
    Acad::ErrorStatus setPattern(HatchPatternType type, const ACHAR* name);
    Adesk::Boolean isSolidFill() const;
    double patternScale() const { return mScale; }
    Acad::ErrorStatus setPatternScale(double scale);
    double patternAngle() const { return mAngle; }
    Acad::ErrorStatus setPatternAngle(double angle);
    double patternSpace() const { return mSpace; }
    Acad::ErrorStatus setPatternSpace(double space);
    Adesk::Boolean associative() const { return mAssociative; }
    Acad::ErrorStatus setAssociative(Adesk::Boolean value);
    // A user-defined pattern crossed by its lines turned a quarter turn.
    Adesk::Boolean patternDouble() const { return mDouble; }
    Acad::ErrorStatus setPatternDouble(Adesk::Boolean isDouble);
    double elevation() const { return mElevation; }
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    HatchStyle hatchStyle() const { return mStyle; }
    Acad::ErrorStatus setHatchStyle(HatchStyle style);

    // A polyline loop: vertices in the hatch's plane, bulges empty or one per vertex. eInvalidInput for
    // fewer than two points, non-finite values or a bulge count that does not match.
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                 const AcGeDoubleArray& bulges);
    int numLoops() const { return static_cast<int>(mLoops.size()); }
    Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                AcGeDoubleArray& bulges) const;
    Acad::ErrorStatus removeLoopAt(int loopIndex);

    // The pattern's line families as placed (the hatch's angle and scale applied): the angle of the
    // lines, a point one of them passes through, the step from one line to the next (in the hatch's
    // plane) and the dashes (positive dash, negative gap). A solid fill has none.
    int numPatternDefinitions() const { return static_cast<int>(mDefinitions.size()); }
    Acad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                             double& offsetX, double& offsetY, AcGeDoubleArray& dashes) const;

    // One line family as a file stores it (see getPatternDefinitionAt).
    struct PatternDefinition {
        double angle = 0.0;
        AcGePoint2d base;
        AcGeVector2d offset;
        std::vector<double> dashes;
    };
    static constexpr int kMaxPatternDefinitions = 1000;
    static constexpr int kMaxDashes = 1000;
    // Host hook for the drawing reader: the pattern as the file defines it, name unchecked (a custom
    // pattern need not be known here). Call after setPatternAngle and setPatternScale.
    Acad::ErrorStatus setPatternDefinitions(HatchPatternType type, const ACHAR* name,
                                            std::vector<PatternDefinition> definitions);
    // Host hook for the drawing reader and writer: the boundary paths as read (groups from the first
    // 92 on, with the objects an associative hatch follows), then the seed points (98 and their
    // points), written back as they were while the loops are unchanged; empty once they change.
    const host::PackedDxfTags& sourcePaths() const { return mSourcePaths; }
    void setSourcePaths(host::PackedDxfTags groups) { mSourcePaths = std::move(groups); }

    // Computes the pattern lines inside the loops (nothing for a solid fill) and keeps them.
    // eInvalidInput without loops or pattern, eExcessiveItemCount when the lines were too many,
    // eUserBreak when the work budget open ended first (those found are kept).
    Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    int numHatchLines() const { return static_cast<int>(mLines.size()); }
    // A pattern line in the hatch's plane.
    Acad::ErrorStatus getHatchLineDataAt(int lineIndex, AcGePoint2d& startPoint, AcGePoint2d& endPoint) const;

protected:
    AcDbHatch(const AcDbHatch&) = default;
    // Non-uniform scalings are refused; the pattern turns and scales with the hatch.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // The pattern lines (those evaluated, else found anew) as AcDbLine; eNotApplicable for a solid
    // fill.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // A solid fill as one filled polygon (holes joined to their outline so that they stay open);
    // a pattern as its lines, found anew at each draw and kept nowhere: only those that reach the
    // window the draw is for (host/db/draw_window.h). The work is spent where it is done
    // (host::SpendCurrentWork), and the draw ends with the budget.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    struct Loop {
        Adesk::Int32 type = kDefault;
        std::vector<AcGePoint2d> points;
        std::vector<double> bulges;
    };
    struct Segment {
        AcGePoint2d start;
        AcGePoint2d end;
    };
    // The loops as polygons, arcs in chords; false when the work budget ended first.
    bool flattenedLoops(std::vector<std::vector<AcGePoint2d>>& loops) const;
    // The definitions as the clipper takes them.
    std::vector<host::ent::PatternLine> patternLines() const;
    // The window of the draw into `wd` in the hatch's plane; none when everything is needed (or the
    // plane is seen edge on).
    std::optional<host::ent::Box2d> planeWindow(const AcGiWorldDraw* wd) const;
    // The definitions of the pattern by its name, type, angle, scale and spacing; false for an
    // unknown predefined name.
    bool definitionsFromName(std::vector<PatternDefinition>& definitions) const;
    // Turns the definitions by `turn` and scales them by `factor` about the origin.
    void placeDefinitions(double turn, double factor);
    // The pattern lines inside the loops, handed to `put` in turn (all of them without a window),
    // at most `maxSegments` of them.
    host::ent::PatternEnd clipPattern(const host::ent::Box2d* window,
                                      const std::function<bool(const host::ent::PatternSegment&)>& put,
                                      size_t maxSegments = host::ent::kMaxPatternSegments) const;
    AcGePoint3d toWorld(const AcGePoint2d& p) const;

    HatchPatternType mPatternType = kPreDefined;
    CString mPatternName;
    bool mMetric = true;
    double mScale = 1.0;
    double mAngle = 0.0;
    double mSpace = 1.0;
    bool mAssociative = false;
    bool mDouble = false;
    double mElevation = 0.0;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    HatchStyle mStyle = kNormal;
    std::vector<Loop> mLoops;
    std::vector<PatternDefinition> mDefinitions;
    host::PackedDxfTags mSourcePaths;
    std::vector<Segment> mLines;
    bool mEvaluated = false;
};
