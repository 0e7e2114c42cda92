#include "host/db/drawn_reach.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/drawn_walk.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_layout.h"
#include "host/db/entities/placed_block.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/spline.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_codes.h"
#include "host/db/entities/text_font.h"
#include "host/db/entities/viewport.h"
#include "host/db/geometry_recorder.h"
#include "host/db/open.h"
#include "host/db/spatial_index.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace host {

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The area a piece of text can mark: its start and every later start along the baseline up to
// `advance`, and the under- and overlines over that length.
void AddTextReach(AcDbExtents& reach, const AcGePoint3d& position, const AcGeVector3d& normal,
                  const AcGeVector3d& direction, double height, double advance) {
    const AcGeVector3d along = direction.length() > 0 ? direction.normal() : AcGeVector3d::kXAxis;
    const AcGeVector3d up =
        (normal.length() > 0 ? normal.normal() : AcGeVector3d::kZAxis).crossProduct(along);
    const double length = std::isfinite(advance) ? std::max(advance, 0.0) : 0.0;
    const double h = std::isfinite(height) ? std::abs(height) : 0.0;
    for (const double u : {0.0, length})
        for (const double v : {-host::ent::kUnderlineDepth * h, 0.0, host::ent::kOverlineHeight * h})
            reach.addPoint(position + along * u + up * v);
}

// Collects the box of what an entity's worldDraw gives the frontend: the points of its lines and
// areas, the squares around its circles, and for texts the reach of their pieces as the page
// recorder places them.
class ReachRecorder : public host::GeometryRecorder {
public:
    explicit ReachRecorder(host::text::FontSpec font) : mFont(std::move(font)) {}

    AcDbExtents reach;

    Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d*,
                            Adesk::LongPtr) override {
        return addPoints(count, points);
    }
    Adesk::Boolean polygon(Adesk::UInt32 count, const AcGePoint3d* points) override {
        return addPoints(count, points);
    }
    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d&) override {
        addRound(center, radius);
        return true;
    }
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d&,
                               const AcGeVector3d&, double, AcGiArcType) override {
        addRound(center, radius);
        return true;
    }
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                        const AcGeVector3d& direction, double height, double width, double,
                        const ACHAR* message) override {
        if (message == nullptr)
            return false;
        const double widthFactor = width > 0 && std::isfinite(width) ? width : 1.0;
        double advance = 0;
        for (const host::ent::TextToken& token : host::ent::SingleLineTokens(CString(message).View()))
            if (token.code == host::ent::TextCode::Text)
                advance += host::text::MeasureText(mFont, token.text).advance * height * widthFactor;
        AddTextReach(reach, position, normal, direction, height, advance);
        return true;
    }

private:
    Adesk::Boolean addPoints(Adesk::UInt32 count, const AcGePoint3d* points) {
        if (points == nullptr)
            return false;
        for (Adesk::UInt32 i = 0; i < count; ++i)
            reach.addPoint(points[i]);
        return true;
    }
    void addRound(const AcGePoint3d& center, double radius) {
        const double r = std::isfinite(radius) ? std::abs(radius) : 0.0;
        reach.addPoint(center - AcGeVector3d(r, r, r));
        reach.addPoint(center + AcGeVector3d(r, r, r));
    }

    host::text::FontSpec mFont;
};

// Block definitions nested deeper than the frontend draws are not looked into.
thread_local int tNesting = 0;

// What a block draws placed by `place` (block coordinates to the placing entity's) at each corner
// copy of `columns` x `rows` (the copies of an array are translations of the first: its corner copies
// bound them all); false when it cannot be bounded.
template <class Place>
bool BlockReach(AcDbObjectId blockId, int columns, int rows, Place place, AcDbExtents& reach) {
    if (tNesting >= kMaxBlockNesting)
        return false;
    // A reference into a block being measured already closes a cycle: its reach is not known.
    const host::BlockPathStep step(blockId);
    AcDbBlockTableRecord* block = nullptr;
    if (!step.entered() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return false;
    ++tNesting;
    bool empty = false;
    const AcDbExtents inside = block->spatialIndex().reach(&DrawnOverhang, empty);
    // A block whose contents lie in one plane lands flat in its reference's coordinates, however
    // it is tilted.
    double height = 0;
    const std::optional<double> plane =
        !empty && block->spatialIndex().flat(height) ? std::optional<double>(height) : std::nullopt;
    --tNesting;
    block->close();
    if (!empty) {
        if (!inside.isValid())
            return false;
        for (const int column : {0, columns - 1})
            for (const int row : {0, rows - 1}) {
                const AcDbExtents copy = TransformedBox(inside, place(column, row), plane);
                if (!copy.isValid())
                    return false;
                reach.addExt(copy);
            }
    }
    return true;
}

// What a block reference draws: its block (each copy of an array) and its attributes.
bool ReferenceReach(const AcDbBlockReference& reference, AcDbExtents& reach) {
    const auto* array = AcDbMInsertBlock::cast(&reference);
    const bool placed = BlockReach(
        reference.blockTableRecord(), array != nullptr ? array->columns() : 1,
        array != nullptr ? array->rows() : 1,
        [&](int column, int row) {
            return array != nullptr ? array->copyTransform(column, row) : reference.blockTransform();
        },
        reach);
    if (!placed)
        return false;
    bool bounded = true;
    AcDbObjectIterator* it = reference.attributeIterator();
    for (; !it->done() && bounded; it->step()) {
        AcDbAttribute* attribute = nullptr;
        const bool opened =
            it->entity() == nullptr && acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) == Acad::eOk;
        if (!opened)
            attribute = AcDbAttribute::cast(it->entity());
        AcDbExtents box;
        if (attribute != nullptr && attribute->getGeomExtents(box) == Acad::eOk && box.isValid()) {
            const double by = DrawnOverhang(*attribute, box);
            bounded = std::isfinite(by);
            reach.addExt(AcDbExtents(box.minPoint() - AcGeVector3d(by, by, 0),
                                     box.maxPoint() + AcGeVector3d(by, by, 0)));
        }
        if (opened)
            attribute->close();
    }
    delete it;
    return bounded;
}

void MTextReach(const AcDbMText& mtext, AcDbExtents& reach) {
    const AcGeVector3d normal = mtext.normal();
    const AcGeVector3d x = mtext.direction().normal();
    const AcGeVector3d y = normal.crossProduct(x);
    for (const host::ent::PlacedSpan& placed :
         host::ent::LayOutMText(mtext, host::ent::MTextBaseFormat(mtext))) {
        const host::ent::MTextFormat& format = placed.span.format;
        const double advance = host::text::MeasureText(format.font, placed.span.text).advance *
                               format.height * format.widthFactor;
        AddTextReach(reach, mtext.location() + x * placed.x + y * placed.y, normal, x, format.height,
                     advance);
    }
}

} // namespace

AcDbExtents TransformedBox(const AcDbExtents& box, const AcGeMatrix3d& xform, std::optional<double> plane) {
    const AcGeVector3d z = xform * AcGeVector3d::kZAxis;
    if (!plane && (std::abs(z.x) > 1e-12 || std::abs(z.y) > 1e-12))
        return AcDbExtents();
    AcDbExtents out;
    for (const double x : {box.minPoint().x, box.maxPoint().x})
        for (const double y : {box.minPoint().y, box.maxPoint().y})
            out.addPoint(xform * AcGePoint3d(x, y, plane.value_or(0.0)));
    return out;
}

bool DrawnBox(const AcDbEntity& entity, AcDbExtents& reach) {
    reach = AcDbExtents();
    if (AcDbViewport::cast(&entity) != nullptr)
        return false;
    if (const auto* reference = AcDbBlockReference::cast(&entity))
        return ReferenceReach(*reference, reach);
    // An entity that draws a block placed draws what the block draws there, as the walks draw it.
    if (const std::optional<host::ent::PlacedBlock> placed = host::ent::PlacedBlockOf(entity))
        return BlockReach(
            placed->block, 1, 1, [&](int, int) { return placed->placement; }, reach);
    if (const auto* mtext = AcDbMText::cast(&entity)) {
        MTextReach(*mtext, reach);
    } else if (const auto* image = AcDbRasterImage::cast(&entity)) {
        // The whole picture is drawn when its middle is inside, whatever its clip boundary.
        AcGePoint3d origin;
        AcGeVector3d u, v;
        image->getOrientation(origin, u, v);
        for (const AcGePoint3d& p : {origin, origin + u, origin + v, origin + u + v})
            reach.addPoint(p);
    } else if (AcDbHatch::cast(&entity) != nullptr) {
        // A hatch draws inside its loops: their box, its pattern lines not sought.
        AcDbExtents box;
        if (entity.getGeomExtents(box) == Acad::eOk)
            reach = box;
    } else {
        // Texts are drawn in the font of their style, everything else in the default font.
        const auto* text = AcDbText::cast(&entity);
        ReachRecorder recorder(text != nullptr ? host::ent::FontOfStyle(text->textStyle())
                                               : host::text::FontSpec{});
        const_cast<AcDbEntity&>(entity).worldDraw(&recorder);
        // A drawing that the work budget open on the thread cut short (its bound, or Esc) does not
        // bound what the whole drawing marks.
        if (const WorkBudget* budget = WorkBudget::Current(); budget != nullptr && budget->Ended())
            return false;
        reach = recorder.reach;
    }
    return !reach.isValid() || (std::isfinite(reach.minPoint().x) && std::isfinite(reach.minPoint().y) &&
                                std::isfinite(reach.minPoint().z) && std::isfinite(reach.maxPoint().x) &&
                                std::isfinite(reach.maxPoint().y) && std::isfinite(reach.maxPoint().z));
}

double DrawnOverhang(const AcDbEntity& entity, const AcDbExtents& box) {
    if (!box.isValid())
        return kUnbounded;
    // A line draws the segment between its end points, which its box holds: the commonest entity
    // of a drawing is settled without drawing it.
    if (entity.isA() == AcDbLine::desc())
        return 0;
    // A spline draws the points its box is measured on (AcDbSpline::samplePoints).
    if (entity.isA() == AcDbSpline::desc())
        return 0;
    // A circle in the drawing's plane draws the square its box is (its thickness adds only height).
    if (entity.isA() == AcDbCircle::desc()) {
        const AcGeVector3d normal = static_cast<const AcDbCircle&>(entity).normal();
        if (normal.x == 0 && normal.y == 0)
            return 0;
    }
    AcDbExtents reach;
    if (!DrawnBox(entity, reach))
        return kUnbounded;
    if (!reach.isValid())
        return 0;
    const double overhang =
        std::max({box.minPoint().x - reach.minPoint().x, box.minPoint().y - reach.minPoint().y,
                  reach.maxPoint().x - box.maxPoint().x, reach.maxPoint().y - box.maxPoint().y, 0.0});
    return std::isfinite(overhang) ? overhang : kUnbounded;
}

} // namespace host
