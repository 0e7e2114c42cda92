/*
 * Breaks what an entity draws into small boxes that follow its strokes. add calls cover, which
 * opens the entity and splits a curve into recorded strokes, or goes into a block and calls cover
 * again for each entity found there. Strokes come from drawing into a StrokeRecorder, and halve
 * then cuts them until they are fine enough. mBudget and the optional mWork are shared by all of
 * this and are not given back after a failed attempt; what cannot be split keeps its whole box.
 */
#include "host/db/drawn_strokes.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/drawn_reach.h"
#include "host/db/drawn_walk.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/curve.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/placed_block.h"
#include "host/db/entities/polyline.h"
#include "host/db/geometry_recorder.h"
#include "host/db/open.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

namespace host {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

bool Finite(double x, double y, double z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}
bool Finite(const AcGePoint3d& p) {
    return Finite(p.x, p.y, p.z);
}

// Compares x and y alone, and boxes that merely touch count as meeting.
bool Meets(const AcDbExtents& a, const AcDbExtents& b) {
    return a.minPoint().x <= b.maxPoint().x && b.minPoint().x <= a.maxPoint().x &&
           a.minPoint().y <= b.maxPoint().y && b.minPoint().y <= a.maxPoint().y;
}

// Takes the strokes of what an entity's worldDraw gives, up to `most` of them: the segments of its
// lines and outlines, and its arcs cut where x or y turns back. Areas that fill, texts, arcs closed
// into sectors or chords, anything not finite and more than `most` strokes make it fail, and so
// does the end of the work budget, which each point and arc spends from.
class StrokeRecorder : public GeometryRecorder {
public:
    StrokeRecorder(std::vector<DrawnStrokes::Stroke>& strokes, std::size_t most, WorkBudget* work)
        : mStrokes(strokes), mMost(most), mWork(work) {}

    bool failed() const { return mFailed; }

    // Lets a drawable that asks stop early, since after a failure its strokes are not used.
    Adesk::Boolean regenAbort() const override { return mFailed; }

    Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d*,
                            Adesk::LongPtr) override {
        return spend(kBoxWork * count) && chain(count, points, false);
    }
    Adesk::Boolean polygon(Adesk::UInt32 count, const AcGePoint3d* points) override {
        // The work is paid for before the points are looked at. With the fill type set to always
        // the polygon is an area, not strokes; otherwise its outline is taken as a closed chain.
        return spend(kBoxWork * count) &&
               (fillType() == kAcGiFillAlways ? fail() : chain(count, points, true));
    }
    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override {
        const AcGeVector3d axis = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
        // A full circle has no start direction of its own, so one perpendicular to the axis
        // serves; a zero normal is read as the z axis.
        return spend(kBoxWork) && arc(center, radius, axis, axis.perpVector(), kTwoPi);
    }
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& start, double sweep, AcGiArcType type) override {
        const AcGeVector3d axis = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
        return spend(kBoxWork) &&
               (type != kAcGiArcSimple
                    ? fail()
                    : arc(center, radius, axis, start.isZeroLength() ? axis.perpVector() : start, sweep));
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
                        const ACHAR*) override {
        return fail();
    }

private:
    bool fail() {
        mFailed = true;
        return false;
    }

    // Without a work budget nothing is charged. When the budget refuses, the whole recording
    // fails, not just this call.
    bool spend(std::uint64_t units) { return mWork == nullptr || mWork->Spend(units) || fail(); }

    bool take(const DrawnStrokes::Stroke& stroke) {
        if (mStrokes.size() >= mMost)
            return fail();
        mStrokes.push_back(stroke);
        return true;
    }

    bool segment(const AcGePoint3d& a, const AcGePoint3d& b) {
        if (!Finite(a) || !Finite(b))
            return fail();
        // A straight stroke runs from `at` along u with t from 0 to 1, and z is dropped. From (2,
        // 3) to (6, 3), u is (4, 0) and t = 0.5 gives (4, 3).
        return take({AcGePoint2d(a.x, a.y), AcGeVector2d(b.x - a.x, b.y - a.y), {}, 0, 1, 0, false});
    }

    bool chain(Adesk::UInt32 count, const AcGePoint3d* points, bool closed) {
        if (points == nullptr)
            return fail();
        // A single point becomes a segment of no length, so it still yields a box. With no points
        // at all the chain succeeds and adds nothing.
        if (count == 1)
            return segment(points[0], points[0]);
        for (Adesk::UInt32 i = 1; i < count; ++i)
            if (!segment(points[i - 1], points[i]))
                return false;
        // Two points are not closed: the closing segment would only run back over the first one.
        return !closed || count < 3 || segment(points[count - 1], points[0]);
    }

    // The arc center + radius (x cos t + y sin t), x along `start` and y = axis x x, t from 0 to
    // `sweep`, as the clients draw it; grown by the sagitta of their coarsest chord.
    bool arc(const AcGePoint3d& center, double radius, const AcGeVector3d& axis, const AcGeVector3d& start,
             double sweep) {
        const AcGeVector3d x = start.normal();
        const AcGeVector3d y = axis.crossProduct(x).normal();
        const double r = std::abs(radius);
        if (!Finite(center) || !std::isfinite(r) || !std::isfinite(sweep) || !Finite(x.x, x.y, x.z) ||
            !Finite(y.x, y.y, y.z))
            return fail();
        const double span = std::min(std::abs(sweep), kTwoPi);
        // u and v are the arc's axes seen from above, so a tilted circle is kept as the ellipse it
        // looks like. A negative sweep runs t from -span up to 0, which keeps t0 below t1 for the
        // cutting that follows.
        DrawnStrokes::Stroke stroke{AcGePoint2d(center.x, center.y),
                                    AcGeVector2d(x.x, x.y) * r,
                                    AcGeVector2d(y.x, y.y) * r,
                                    sweep < 0 ? -span : 0,
                                    sweep < 0 ? 0 : span,
                                    r * (1 - std::cos(kTwoPi * kCoarsestChordTurn / 2)),
                                    true};
        // x turns back where -u.x sin t + v.x cos t = 0, y likewise: every half turn from there.
        std::vector<double> cuts{stroke.t0, stroke.t1};
        // atan2 gives an angle within half a turn either way and t lies within a full turn either
        // way, so k from -3 to 3 reaches each turning point. For a full circle with u = (r, 0) and
        // v = (0, r), x turns at pi and y at pi/2 and 3 pi/2, which makes four strokes.
        for (const double turn : {std::atan2(stroke.v.x, stroke.u.x), std::atan2(stroke.v.y, stroke.u.y)})
            for (int k = -3; k <= 3; ++k)
                if (const double t = turn + k * std::numbers::pi; t > stroke.t0 && t < stroke.t1)
                    cuts.push_back(t);
        std::sort(cuts.begin(), cuts.end());
        // Between neighbouring cuts x and y each run one way, so the box of a piece's two end
        // points holds the piece. halve relies on this.
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            stroke.t0 = cuts[i - 1];
            stroke.t1 = cuts[i];
            if (!take(stroke))
                return false;
        }
        return true;
    }

    std::vector<DrawnStrokes::Stroke>& mStrokes;
    std::size_t mMost;
    WorkBudget* mWork;
    // Once set it stays set; the strokes gathered until then are incomplete and strokesOf does not
    // hand them out.
    bool mFailed = false;
};

} // namespace

AcGePoint2d DrawnStrokes::Stroke::point(double t) const {
    return arc ? at + u * std::cos(t) + v * std::sin(t) : at + u * t;
}

void DrawnStrokes::add(const ReachBox& found, const AcDbExtents& window, std::vector<AcDbExtents>& boxes) {
    if (!cover(found, window, mFine, 0, boxes))
        boxes.push_back(found.box);
}

bool DrawnStrokes::cover(const ReachBox& found, const AcDbExtents& window, double fine, int depth,
                         std::vector<AcDbExtents>& boxes) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, found.id, AcDb::kForRead) != Acad::eOk)
        return false;
    // The branches below append to `boxes` as they go and may fail midway. Cutting back to this
    // mark removes the partial result, so the caller can put the entity's whole box in its place.
    // Success with nothing added means that no stroke meets the window.
    const std::size_t mark = boxes.size();
    bool covered = false;
    if (const auto* reference = AcDbBlockReference::cast(entity))
        covered = coverReference(*reference, window, fine, depth, boxes);
    else if (const std::optional<ent::PlacedBlock> placed = ent::PlacedBlockOf(*entity))
        covered = coverBlock(placed->block, placed->placement, window, fine, depth, boxes);
    else if (AcDbCurve::cast(entity) != nullptr)
        covered = coverCurve(*entity, window, fine, boxes);
    entity->close();
    if (!covered)
        boxes.resize(mark);
    return covered;
}

// The result points either into mDrawn or at mStrokes, which the next entity drawn here
// overwrites, so it must be used before another call. Null means that the entity cannot be split
// within the present budget.
const std::vector<DrawnStrokes::Stroke>* DrawnStrokes::strokesOf(AcDbEntity& entity) {
    const void* key = entity.objectId().slot();
    if (const auto kept = mDrawn.find(key); kept != mDrawn.end()) {
        const Drawn& drawn = kept->second;
        // A failure remembers in `most` the budget it ran out of, or 0 when no budget would help.
        // After running out at 500, a call with 400 left is refused at once, while one with 800
        // draws again.
        if (drawn.counts)
            return drawn.strokes.size() <= mBudget ? &drawn.strokes : nullptr;
        // Too many for the budget then: perhaps not for this one.
        if (drawn.most == 0 || mBudget <= drawn.most)
            return nullptr;
    }
    mStrokes.clear();
    StrokeRecorder recorder(mStrokes, mBudget, mWork);
    // A polyline's widths make its segments areas; an old-style one draws as its lightweight self.
    bool drawn = true;
    bool never = false;
    if (const auto* old = AcDb2dPolyline::cast(&entity)) {
        // The lightweight copy belongs to this function and is freed once its strokes are
        // recorded.
        const std::unique_ptr<AcDbPolyline> light(old->toLightweight());
        never = old->defaultStartWidth() > 0 || old->defaultEndWidth() > 0 || light->hasWidth();
        drawn = !never && light->worldDraw(&recorder);
    } else if (const auto* polyline = AcDbPolyline::cast(&entity);
               polyline != nullptr && polyline->hasWidth()) {
        never = true;
    } else {
        drawn = entity.worldDraw(&recorder);
    }
    const bool counts = !never && drawn && !recorder.failed();
    // What the end of the work budget cut short is not kept; a drawing that failed with fewer
    // strokes than it could have had never counts by them (an area, a text).
    if (mWork == nullptr || !mWork->Ended()) {
        Drawn& kept = mDrawn[key];
        kept.counts = counts;
        kept.most = never || mStrokes.size() < mBudget ? 0 : mBudget;
        if (counts && mKept + mStrokes.size() <= kKeptStrokes) {
            kept.strokes = mStrokes;
            mKept += mStrokes.size();
        } else if (counts) {
            // An entry marked as counting but without its strokes would later be read as an entity
            // that draws nothing, so when the store is full the entry goes and the entity is drawn
            // again next time.
            mDrawn.erase(key);
        }
    }
    return counts ? &mStrokes : nullptr;
}

bool DrawnStrokes::coverCurve(AcDbEntity& entity, const AcDbExtents& window, double fine,
                              std::vector<AcDbExtents>& boxes) {
    const std::vector<Stroke>* strokes = strokesOf(entity);
    if (strokes == nullptr)
        return false;
    // strokesOf returns no more strokes than mBudget, so this cannot wrap below zero.
    mBudget -= strokes->size();
    for (const Stroke& stroke : *strokes)
        if (!halve(stroke, window, fine, boxes))
            return false;
    return true;
}

// Works through a stack of parameter spans, each costing one unit of mBudget. A straight stroke 8
// long, inside the window and with `fine` at 1, is looked at as 1 + 2 + 4 + 8 = 15 spans and
// leaves 8 boxes.
bool DrawnStrokes::halve(const Stroke& stroke, const AcDbExtents& window, double fine,
                         std::vector<AcDbExtents>& boxes) {
    mSpans.assign(1, {stroke.t0, stroke.t1});
    while (!mSpans.empty()) {
        if (mBudget == 0 || !spend(kBoxWork))
            return false;
        --mBudget;
        // The span is copied, not referred to, because pop_back ends the element's life.
        const auto [t0, t1] = mSpans.back();
        mSpans.pop_back();
        const AcGePoint2d a = stroke.point(t0), b = stroke.point(t1);
        // Grown also by a rounding's worth of its coordinates.
        const double grow =
            stroke.grow + 1e-12 * std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y)});
        const AcDbExtents box(AcGePoint3d(std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, 0),
                              AcGePoint3d(std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow, 0));
        // A span outside the window is dropped with all its halves, so the effort goes to the
        // parts that reach the window.
        if (!Meets(box, window))
            continue;
        const double middle = (t0 + t1) / 2;
        const double across = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        // Halving below stroke.grow gains nothing, as the box is widened by that much anyway. The
        // second test ends the loop when no double lies between t0 and t1.
        if (across <= std::max(fine, stroke.grow) || !(t0 < middle && middle < t1)) {
            boxes.push_back(box);
            continue;
        }
        mSpans.emplace_back(t0, middle);
        mSpans.emplace_back(middle, t1);
    }
    return true;
}

bool DrawnStrokes::coverReference(const AcDbBlockReference& reference, const AcDbExtents& window, double fine,
                                  int depth, std::vector<AcDbExtents>& boxes) {
    // An array's copies and a reference's attributes keep the reference's box.
    std::unique_ptr<AcDbObjectIterator> attributes(reference.attributeIterator());
    if (AcDbMInsertBlock::cast(&reference) != nullptr || (attributes != nullptr && !attributes->done()))
        return false;
    return coverBlock(reference.blockTableRecord(), reference.blockTransform(), window, fine, depth, boxes);
}

bool DrawnStrokes::coverBlock(AcDbObjectId blockId, const AcGeMatrix3d& xform, const AcDbExtents& window,
                              double fine, int depth, std::vector<AcDbExtents>& boxes) {
    if (depth >= kMaxBlockNesting)
        return false;
    const BlockPathStep step(blockId);
    auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
    if (!step.entered() || block == nullptr)
        return false;
    SpatialIndex& index = block->spatialIndex();
    // The block's window: through its plane when the placing tilts it.
    std::optional<double> plane;
    std::optional<AcDbExtents> inner = PreimageBox(window, xform);
    if (double height = 0; !inner && index.flat(height)) {
        plane = height;
        inner = PreimageBox(window, xform, height);
    }
    // Only the size of this square matters, not its place: it turns `fine` into the block's own
    // units. In a block placed at twice its size, a `fine` of 1 becomes 0.5.
    const std::optional<AcDbExtents> fineBox = PreimageBox(
        AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(fine, fine, 0)), xform, plane.value_or(0.0));
    std::vector<ReachBox> found;
    if (!inner || !fineBox || !index.reachBoxes(*inner, &DrawnOverhang, mBudget, found) ||
        !spend(kBoxWork * found.size()))
        return false;
    // Each entity found costs a unit here, besides what its own strokes take in the loop below.
    mBudget -= found.size();
    const double innerFine = std::max(fineBox->maxPoint().x - fineBox->minPoint().x,
                                      fineBox->maxPoint().y - fineBox->minPoint().y);
    // Gathered apart from `boxes`, because these are in the block's coordinates. An entity inside
    // that cannot be split adds its own box, so it does not cost the rest of the block its finer
    // boxes.
    std::vector<AcDbExtents> strokes;
    for (const ReachBox& stroke : found)
        if (!cover(stroke, *inner, innerFine, depth + 1, strokes))
            strokes.push_back(stroke.box);
    for (const AcDbExtents& stroke : strokes) {
        // One box that cannot be placed fails the whole block; cover then removes those already
        // added.
        const AcDbExtents box = TransformedBox(stroke, xform, plane);
        if (!box.isValid() || !Finite(box.minPoint()) || !Finite(box.maxPoint()))
            return false;
        boxes.push_back(box);
    }
    return true;
}

} // namespace host
