// Carrying a range stored in a library record (relative to the centre of the sample frame) onto
// any reference of the same block: its position, rotation, size, the UCS in force and, for a
// dynamic block, the reference's actual size. Ranges stay axis-parallel boxes: each rotation gives
// the box around the rotated box.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/open.h"
#include "ranges/frame_sheets.h"
#include "ranges/tk_library.h"
#include "shell/extents.h"
#include "shell/ucs_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The result is the axis-parallel box around the turned one, so turning back does not undo a turn:
// a 100 x 100 box turned by 45 degrees becomes about 141 x 141, and turned back about 200 x 200.
// Only quarter turns keep the size.
void Rotate_Box(AcDbExtents& box, double angle) {
    if (angle != 0.0)
        box.transformBy(AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin));
}

double Box_Width(const AcDbExtents& box) {
    return box.maxPoint().x - box.minPoint().x;
}

double Box_Height(const AcDbExtents& box) {
    return box.maxPoint().y - box.minPoint().y;
}

// Tests a span of the enumeration, so the stamp kinds must stay contiguous between these two
// values.
bool Is_Stamp_Kind(int kind) {
    return kind >= kTk_Stamp_Registration && kind <= kTk_Stamp_As_Built;
}

// Opens the reference for read together with its UCS copy; false when it cannot be opened or is
// not a block reference (the pair is then released).
bool Open_Reference(AcDbObjectId id, Entity_Copy_Pair& pair) {
    if (acdbOpenAcDbEntity(pair.Entity, id, AcDb::kForRead) != Acad::eOk) {
        pair.Entity = nullptr;
        return false;
    }
    // Without an active UCS, or when the transformed copy fails, Copy is the same pointer as
    // Entity. Release tells the two cases apart by comparing them.
    pair.Copy = pair.Entity;
    if (g_Ucs_Transform.Active) {
        AcDbEntity* copy = nullptr;
        if (pair.Entity->getTransformedCopy(g_Ucs_Transform.World_To_Ucs, copy) == Acad::eOk &&
            copy != nullptr)
            pair.Copy = copy;
    }
    if (AcDbBlockReference::cast(pair.Copy) == nullptr) {
        pair.Release();
        return false;
    }
    return true;
}

// A sample scale read from a file may be anything: a scale that is not positive counts as 1.
double Positive_Scale(double scale) {
    // NaN fails the comparison and infinity the finite test. The result is used as a divisor, so
    // it must never be zero.
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

} // namespace

// The copy belongs to the pair and is deleted, while the entity belongs to the database and is
// only closed. Clearing both pointers makes a second call harmless.
void Entity_Copy_Pair::Release() {
    if (Copy != nullptr && Copy != Entity)
        delete Copy;
    if (Entity != nullptr)
        Entity->close();
    Entity = nullptr;
    Copy = nullptr;
}

AcGePoint2d Box_Centre_Xy(const AcDbExtents& extents) {
    return AcGePoint2d((extents.minPoint().x + extents.maxPoint().x) / 2.0,
                       (extents.minPoint().y + extents.maxPoint().y) / 2.0);
}

// A dynamic block's changed reference points to an anonymous block, so the name is taken from the
// definition behind it. If that definition cannot be opened, the anonymous name stays and the
// result is still true. On false the name is empty.
bool Reference_Block_Name(AcDbObjectId reference, CString& name, bool& dynamic) {
    name.Empty();
    dynamic = false;
    AcDbObjectPointer<AcDbBlockReference> insert(reference, AcDb::kForRead);
    if (insert.openStatus() != Acad::eOk)
        return false;
    AcDbObjectPointer<AcDbBlockTableRecord> block(insert->blockTableRecord(), AcDb::kForRead);
    if (block.openStatus() != Acad::eOk)
        return false;
    name = CString(block->nameText().c_str());
    dynamic = block->isDynamicBlock();
    if (block->isAnonymous() && !block->dynamicBlockDefinitionId().isNull()) {
        AcDbObjectPointer<AcDbBlockTableRecord> definition(block->dynamicBlockDefinitionId(), AcDb::kForRead);
        if (definition.openStatus() == Acad::eOk) {
            name = CString(definition->nameText().c_str());
            dynamic = true;
        }
    }
    return true;
}

bool Map_Dynamic_Range(AcDbExtents& range, double sample_scale, const AcDbExtents& rotated_outline,
                       AcDbObjectId reference, const AcGeVector3d& dmin, const AcGeVector3d& dmax, int kind) {
    const double x = Positive_Scale(sample_scale);
    // The sample's plot range: the outline's corners moved by the plot range's offsets from them.
    // Its width and height are what the reference's are compared with below.
    const AcGePoint3d p1 = rotated_outline.minPoint() + dmin;
    const AcGePoint3d p2 = rotated_outline.maxPoint() + dmax;
    const double prw = p2.x - p1.x;
    const double prh = p2.y - p1.y;

    Entity_Copy_Pair pair;
    if (!Open_Reference(reference, pair))
        return false;
    const auto* insert = AcDbBlockReference::cast(pair.Copy);
    const double theta = insert->rotation();
    const double r = std::fabs(insert->scaleFactors().sx);
    AcDbExtents e = Entity_Extents_Options(pair.Entity, false, false);
    // The insert may point into the copy that this deletes, so rotation and scale are read before
    // it.
    pair.Release();
    if (!e.isValid())
        return false;
    Rotate_Box(e, -theta);

    // The offsets are brought to the reference's scale, added to its real size, and the sum is
    // taken back to the sample's scale. With x = 1, r = 2, offsets -5 and 5 and a frame 840 wide,
    // u is 860, then 430: the 420 of the frame plus 10.
    double u = (dmax.x * r / x + e.maxPoint().x) - (dmin.x * r / x + e.minPoint().x);
    double t = (dmax.y * r / x + e.maxPoint().y) - (dmin.y * r / x + e.minPoint().y);
    if (r > 0.0) {
        u = u * x / r;
        t = t * x / r;
    }
    if (kind == kTk_Plot_Range) {
        // The range is relative to the frame's centre, so the mean of the two offsets is the plot
        // range's own centre.
        const double cx = (dmin.x + dmax.x) / 2.0;
        const double cy = (dmin.y + dmax.y) / 2.0;
        range = AcDbExtents(AcGePoint3d(cx - u / 2.0, cy - t / 2.0, 0),
                            AcGePoint3d(cx + u / 2.0, cy + t / 2.0, 0));
    } else {
        // A field or stamp keeps its place relative to the bottom-right corner of the plot range.
        range.transformBy(AcGeMatrix3d::translation(AcGeVector3d((u - prw) / 2.0, -(t - prh) / 2.0, 0)));
    }
    return true;
}

// Works in the sample's units around the origin first, then mirrors, turns, scales and moves the
// box onto the reference. The outputs are written only on success.
bool Map_Record_Range(const TK_Customization* record, AcDbObjectId reference, int kind, AcDbExtents& range,
                      double& rotation) {
    if (record == nullptr)
        return false;
    AcDbExtents r = record->Range_Of_Kind(kind);
    if (!Extents_Is_Set(r))
        return false;
    // Fields and stamps shrink by a twentieth of their size on each side: a width of 100 becomes
    // 90.
    if (kind != kTk_Plot_Range) {
        const double dx = Box_Width(r) * 0.05;
        const double dy = Box_Height(r) * 0.05;
        r = AcDbExtents(AcGePoint3d(r.minPoint().x + dx, r.minPoint().y + dy, 0),
                        AcGePoint3d(r.maxPoint().x - dx, r.maxPoint().y - dy, 0));
    }
    Rotate_Box(r, -record->Sample_Rotation);

    if (record->Dynamic != 0) {
        AcGeVector3d dmin(0, 0, 0);
        AcGeVector3d dmax(0, 0, 0);
        // Without a stored plot range the offsets stay zero, and the outline itself serves as the
        // plot range.
        if (Extents_Is_Set(record->Plot_Range)) {
            dmin = record->Plot_Range.minPoint() - record->Outline.minPoint();
            dmax = record->Plot_Range.maxPoint() - record->Outline.maxPoint();
        }
        AcDbExtents outline = record->Outline;
        Rotate_Box(outline, -record->Sample_Rotation);
        if (!Map_Dynamic_Range(r, record->Sample_Scale, outline, reference, dmin, dmax, kind))
            return false;
    }

    Entity_Copy_Pair pair;
    if (!Open_Reference(reference, pair))
        return false;
    const auto* insert = AcDbBlockReference::cast(pair.Copy);
    const double frame_rotation = insert->rotation();
    double world_rotation = frame_rotation;
    if (Is_Stamp_Kind(kind) && g_Ucs_Transform.Active)
        world_rotation = AcDbBlockReference::cast(pair.Entity)->rotation();
    const double a = std::fabs(insert->scaleFactors().sx);
    const bool mirrored_x = insert->scaleFactors().sx < 0.0;
    const bool mirrored_y = insert->scaleFactors().sy < 0.0;
    const AcDbExtents e = Entity_Extents_Options(pair.Entity, false, false);
    pair.Release();
    // Mirroring swaps the roles of the two edges, so 10 to 30 becomes -30 to -10 and the minimum
    // stays the smaller.
    if (!e.isValid())
        return false;

    // A mirrored reference shows its block mirrored about the block's own axes: so does the range.
    if (mirrored_x)
        r = AcDbExtents(AcGePoint3d(-r.maxPoint().x, r.minPoint().y, 0),
                        AcGePoint3d(-r.minPoint().x, r.maxPoint().y, 0));
    if (mirrored_y)
        r = AcDbExtents(AcGePoint3d(r.minPoint().x, -r.maxPoint().y, 0),
                        AcGePoint3d(r.maxPoint().x, -r.minPoint().y, 0));
    Rotate_Box(r, frame_rotation);
    double factor = 1.0;
    // A dynamic range was already fitted to the actual size in sample units, so only the ratio of
    // scales remains. Otherwise the longer sides are compared, which a quarter turn does not
    // change: 840 against 420 gives 2.
    if (record->Dynamic != 0) {
        if (record->Sample_Scale > 0.0 && a > 0.0)
            factor = a / record->Sample_Scale;
    } else {
        const double outline_size = std::max(Box_Width(record->Outline), Box_Height(record->Outline));
        if (outline_size > 0.0)
            factor = std::max(Box_Width(e), Box_Height(e)) / outline_size;
    }
    // Scaling about the origin must precede the move, while the origin is still the frame's
    // centre. An unusable factor leaves the stored size.
    if (factor != 1.0 && std::isfinite(factor) && factor > 0.0)
        r.transformBy(AcGeMatrix3d::scaling(factor, AcGePoint3d::kOrigin));
    const AcGePoint2d centre = Box_Centre_Xy(e);
    r.transformBy(AcGeMatrix3d::translation(AcGeVector3d(centre.x, centre.y, 0)));

    rotation = frame_rotation;
    // Stamps alone are handed back through the UCS-to-world transform, with the rotation read from
    // the untransformed entity. Other kinds keep the rotation of the UCS copy.
    if (Is_Stamp_Kind(kind) && g_Ucs_Transform.Active) {
        r.transformBy(g_Ucs_Transform.Ucs_To_World);
        rotation = world_rotation;
    }
    range = r;
    return true;
}
