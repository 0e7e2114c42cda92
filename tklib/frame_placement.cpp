/*
 * Brings the chosen frame into the working database as a block and draws it as separate entities,
 * or works out where it would land for two given points. Frame coordinates have the frame's centre
 * at the origin; a point passes from there through the quarter turn, the UCS and the translation,
 * and the scaling comes last. Place_Frame reads translation, scaling and orientation from globals
 * that must be set before the call, while Place_By_Points hands its matrices back to the caller.
 */
#include "tklib/frame_placement.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "host/ed/command_line.h"
#include "shell/bplot_config.h"
#include "shell/entity_builders.h"
#include "shell/file_helper.h"
#include "shell/spaces_entities.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"
#include "tklib/frame_analysis.h"
#include "tklib/frame_scale.h"
#include "tklib/insert_frame_state.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Identity while no UCS transform is active, so callers can multiply by it without a test.
AcGeMatrix3d Ucs_To_World() {
    return g_Ucs_Transform.Active ? g_Ucs_Transform.Ucs_To_World : AcGeMatrix3d::kIdentity;
}

AcGePoint2d To_World(AcGePoint2d point) {
    Wcs_Point2d_From_Ucs(g_Ucs_Transform, point);
    return point;
}

AcGePoint2d To_Ucs(AcGePoint2d point) {
    Ucs_Point2d_From_Wcs(g_Ucs_Transform, point);
    return point;
}

// The base is a world point but the anchor is a UCS point, so the anchor is converted before
// subtracting. The resulting world vector is only right when applied after the UCS transform, as
// Place_Frame does.
AcGeMatrix3d Translation_To(const AcGePoint2d& base, const AcGePoint2d& anchor_ucs) {
    const AcGePoint2d anchor = To_World(anchor_ucs);
    return AcGeMatrix3d::translation(AcGeVector3d(base.x - anchor.x, base.y - anchor.y, 0.0));
}

AcDbObjectId Import_Library_Frame() {
    AcDbObjectId frame_block;
    const std::unique_ptr<AcDbDatabase> file =
        Read_Frame_File(g_Insert_Frame_State.Library_File, frame_block);
    if (file == nullptr)
        return AcDbObjectId::kNull;
    CString name;
    if (!Toolkit_Spaces_Entities::Block_Record_Name(frame_block, name))
        return AcDbObjectId::kNull;
    AcDbDatabase* raw = nullptr;
    // The block is first written out to a database of its own, because insert takes a whole
    // database and turns its contents into one block.
    if (file->wblock(raw, frame_block) != Acad::eOk || raw == nullptr) {
        delete raw;
        return AcDbObjectId::kNull;
    }
    const std::unique_ptr<AcDbDatabase> copy(raw);
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId inserted;
    // The last argument keeps the source database intact, which is needed because the unique_ptr
    // still owns and deletes it. The lookup by name below, not this call's status, decides what is
    // returned.
    if (working != nullptr)
        working->insert(inserted, name, copy.get(), true);
    AcDbBlockTable* table = nullptr;
    AcDbObjectId found;
    if (working != nullptr && working->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
        table->getAt(name, found);
        table->close();
    }
    AcDbObjectPointer<AcDbBlockTableRecord> record(found, AcDb::kForRead);
    if (found.isNull() || record.openStatus() != Acad::eOk) {
        acutPrintf(L"\n当前文件中无法插入图块 !");
        return AcDbObjectId::kNull;
    }
    return found;
}

// A block made of the picked entities in UCS coordinates about the centre of their box (the
// entities stay where they are).
AcDbObjectId Import_Picked_Frame(AcGePoint2d& base) {
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    AcGePoint3d centre;
    const std::unique_ptr<AcDbDatabase> copy =
        Toolkit_Spaces_Entities::Wblock_About_Centre(g_Insert_Frame_State.Picked_Ids, centre);
    if (working == nullptr || copy == nullptr)
        return AcDbObjectId::kNull;
    // Set before the insert, so the caller's base has changed even when null is returned. Block
    // coordinates plus this base give the UCS position of the picked entities.
    base = AcGePoint2d(centre.x, centre.y);
    AcDbObjectId block;
    if (working->insert(block, g_File_Helper.Unique_Name(CString(L"BK")), copy.get(), true) != Acad::eOk)
        return AcDbObjectId::kNull;
    return block;
}

// Takes over the entity: once appended it belongs to the database and is only closed, otherwise
// nothing else owns it and it is deleted. The caller must not use the pointer afterwards.
void Append_To(AcDbBlockTableRecord* space, AcDbEntity* entity) {
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, entity) == Acad::eOk)
        entity->close();
    else
        delete entity;
}

} // namespace

// For example (3, 1) becomes (-1, 3) for orientation 1 and (1, -3) for orientation 2. Turn_Matrix
// must give the same results, since previewed points use this function and the placed pieces use
// the matrix.
AcGePoint2d Turn_Point(const AcGePoint2d& point, int orientation) {
    if (orientation == 1)
        return AcGePoint2d(-point.y, point.x);
    if (orientation == 2)
        return AcGePoint2d(point.y, -point.x);
    return point;
}

AcGeMatrix3d Turn_Matrix(int orientation) {
    AcGeMatrix3d turn;
    if (orientation == 1 || orientation == 2) {
        // The entries are written as exact 0, 1 and -1 rather than computed from an angle, so
        // horizontal and vertical lines stay exactly so after the turn.
        const double sine = orientation == 1 ? 1.0 : -1.0;
        turn.entry[0][0] = 0.0;
        turn.entry[0][1] = -sine;
        turn.entry[1][0] = sine;
        turn.entry[1][1] = 0.0;
    }
    return turn;
}

void Turned_Corners(const AcGePoint2d corners[4], int orientation, AcGePoint2d turned[4]) {
    // The corner that becomes the lower-left one: the upper-left after a left turn, the lower-right
    // after a right turn.
    const int first = orientation == 1 ? 3 : orientation == 2 ? 1 : 0;
    // Takes the corners in cyclic order from the new lower-left one. With an area from (0, 0) to
    // (4, 2) and orientation 1, the upper-left (0, 2) comes first as (-2, 0), followed by (0, 0),
    // (0, 4) and (-2, 4). The two arrays must not overlap.
    for (int k = 0; k < 4; ++k)
        turned[k] = Turn_Point(corners[(first + k) % 4], orientation);
}

bool Label_Placement(int position, double w, double h, AcGePoint2d& at, int& justification,
                     double& rotation) {
    // The gap is a quarter of the label's text height, which Place_Frame sets to the same min(w,
    // h) / 25. For a 420 x 297 box the height is 11.88 and the gap 2.97.
    const double g = std::min(w, h) / 25.0 * 0.25;
    rotation = 0.0;
    switch (position) {
    case 1:
        at = AcGePoint2d(-w / 2, -h / 2 - g), justification = 3;
        return true;
    case 2:
        at = AcGePoint2d(-w / 2, h / 2 + g), justification = 0;
        return true;
    case 3:
        at = AcGePoint2d(w / 2, -h / 2 - g), justification = 5;
        return true;
    case 4:
        at = AcGePoint2d(w / 2, h / 2 + g), justification = 2;
        return true;
    case 5:
        at = AcGePoint2d(0, h / 2 + g), justification = 1;
        return true;
    case 6:
        at = AcGePoint2d(0, -h / 2 - g), justification = 4;
        return true;
    case 7:
        // Text turned by 90 degrees has its top pointing left, so the left side uses the code of
        // the label above the frame and the right side that of the label below it.
        at = AcGePoint2d(-w / 2 - g, 0), justification = 1, rotation = 90.0;
        return true;
    case 8:
        at = AcGePoint2d(w / 2 + g, 0), justification = 4, rotation = 90.0;
        return true;
    default:
        return false;
    }
}

Point_Placement Place_By_Points(int mode, const AcGePoint2dArray& outline, const AcGePoint2d corners[4],
                                const AcGePoint2d& base_point, const AcGePoint2d& scale_point) {
    Point_Placement placement;
    placement.Scale_Text = Scale_Label_Text(1.0, g_BPlot_Config.Frame_Scale_Modulus);
    const bool corner_mode = mode == 2 || mode == 3;
    AcGePoint2d anchor = corner_mode ? corners[0] : AcGePoint2d(0, 0);
    if (mode == 1 || mode == 3) {
        // The drag is measured in the UCS, where the frame's sides run along the axes; world
        // differences would mix width and height under a turned UCS.
        const AcGePoint2d base = To_Ucs(base_point);
        const AcGePoint2d cursor = To_Ucs(scale_point);
        const double dx = cursor.x - base.x;
        const double dy = cursor.y - base.y;
        // Numbered like the corners: dragging up and left gives 1, the lower-right corner, which
        // then stays on the base point while the frame opens toward the cursor. A drag exactly
        // along an axis counts as 0.
        const int quadrant = dx < 0 && dy > 0 ? 1 : dx < 0 && dy < 0 ? 2 : dx > 0 && dy < 0 ? 3 : 0;
        double e = 0.0;
        double f = 0.0;
        if (mode == 1) {
            double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
            Toolkit_Spaces_Entities::Point2d_Array_Bounds(outline, min_x, max_x, min_y, max_y);
            // Half the extents, because the centre stays fixed and the cursor pulls an edge away
            // from it.
            e = (max_x - min_x) / 2.0;
            f = (max_y - min_y) / 2.0;
        } else {
            // The diagonal through the quadrant's corner, 0 to 2 or 1 to 3; its ends give the
            // width and height of the drawing area.
            const int from = quadrant == 0 || quadrant == 2 ? 0 : 1;
            e = std::fabs(corners[from + 2].x - corners[from].x);
            f = std::fabs(corners[from + 2].y - corners[from].y);
        }
        // The larger ratio wins, so the frame reaches the cursor on one axis and at least as far
        // on the other. With e = 200, f = 100 and a drag of (100, 150) the ratios are 0.5 and 1.5,
        // giving 1.5 before snapping. A zero extent contributes 0 instead of a division by zero.
        double s = std::max(e > 0.0 ? std::fabs(dx / e) : 0.0, f > 0.0 ? std::fabs(dy / f) : 0.0);
        if (s >= 1e-5 && std::isfinite(s)) {
            if (mode == 3)
                anchor = corners[quadrant];
            // Snapped before it is stored, so that the scale, its text and the matrix agree.
            Snap_Scale(s);
            placement.Scale = s;
            placement.Scaled = true;
            placement.Scale_Text = Scale_Label_Text(s, g_BPlot_Config.Frame_Scale_Modulus);
            // Scaling about the base point leaves the anchor where the translation put it, so the
            // translation must be applied first.
            placement.Scaling = AcGeMatrix3d::scaling(s, AcGePoint3d(base_point.x, base_point.y, 0.0));
        }
    }
    // Computed last because mode 3 may have changed the anchor; without a usable scale it is still
    // the lower-left corner, as in mode 2.
    placement.Translation = Translation_To(base_point, anchor);
    return placement;
}

Point_Placement Place_Frame_By_Points(int mode, int orientation, const AcGePoint2d& base_point,
                                      const AcGePoint2d& scale_point) {
    const Insert_Frame_State& state = g_Insert_Frame_State;
    AcGePoint2dArray outline;
    for (const AcGePoint2d& p : state.Outline)
        outline.append(Turn_Point(p, orientation));
    AcGePoint2d corners[4];
    Turned_Corners(state.Area_Corners, orientation, corners);
    return Place_By_Points(mode, outline, corners, base_point, scale_point);
}

AcDbObjectId Import_Frame_Block(AcGePoint2d& base) {
    base = AcGePoint2d(0, 0);
    // Picked entities take precedence over a library file when both are set.
    if (g_Insert_Frame_State.Picked_Ids.isEmpty()) {
        if (g_Insert_Frame_State.Library_File.IsEmpty())
            return AcDbObjectId::kNull;
        return Import_Library_Frame();
    }
    return Import_Picked_Frame(base);
}

AcDbObjectId Get_Scale_Label_Style() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* table = nullptr;
    if (db == nullptr || db->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk || table == nullptr)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    // An existing style is used as it is, without resetting its fonts or width factor.
    if (table->getAt(L"Zenkor", id) != Acad::eOk || id.isNull()) {
        auto record = std::make_unique<AcDbTextStyleTableRecord>();
        record->setName(L"Zenkor");
        record->setFileName(L"Zenkor_EN.shx");
        record->setBigFontFileName(L"Zenkor_HZ.shx");
        record->setXScale(0.8);
        // A size of 0 leaves the height open, so each text keeps its own.
        record->setTextSize(0.0);
        // After a successful add the database owns the record, so it is released and closed;
        // otherwise the unique_ptr deletes it.
        if (table->add(id, record.get()) == Acad::eOk)
            record.release()->close();
        else
            id.setNull();
    }
    table->close();
    return id;
}

void Place_Frame() {
    const Insert_Frame_State& state = g_Insert_Frame_State;
    AcGePoint2d base;
    const AcDbObjectId block = Import_Frame_Block(base);
    if (block.isNull())
        return;
    const int orientation = g_Frame_Orientation;
    const bool scaled = g_BPlot_Config.Frame_Scale_Modulus != kFrame_Step_None;
    // World placement of a point of the frame, and the same for a block piece, which is first
    // brought from block coordinates into frame coordinates.
    AcGeMatrix3d place = g_Fit_Translation * Ucs_To_World();
    if (scaled)
        place = g_Fit_Scaling * place;
    // Adding the base undoes the shift made when a picked frame became a block; subtracting the
    // centre moves the frame's centre to the origin. With base (500, 300) and centre (498, 300),
    // block point (0, 0) becomes (2, 0).
    const AcGeMatrix3d to_frame =
        AcGeMatrix3d::translation(AcGeVector3d(base.x - state.Centre.x, base.y - state.Centre.y, 0.0));
    // The shift to frame coordinates comes before the turn, so that the frame turns about its own
    // centre.
    const AcGeMatrix3d piece_matrix = place * Turn_Matrix(orientation) * to_frame;

    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space =
        db != nullptr ? Toolkit_Spaces_Entities::Open_Current_Space(db, true) : nullptr;
    if (space == nullptr)
        return;
    {
        // A temporary reference that is never added to the drawing; only the new entities from its
        // explosion are, and each of them must be appended or deleted here.
        AcDbBlockReference reference(AcGePoint3d::kOrigin, block);
        AcDbVoidPtrArray pieces;
        reference.explode(pieces);
        for (void* raw : pieces) {
            auto* piece = static_cast<AcDbEntity*>(raw);
            if (piece == nullptr)
                continue;
            piece->transformBy(piece_matrix);
            Append_To(space, piece);
        }
    }
    space->close();

    const int position = g_BPlot_Config.Frame_Scale_Text_Position;
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    Toolkit_Spaces_Entities::Point2d_Array_Bounds(state.Outline, min_x, max_x, min_y, max_y);
    double w = max_x - min_x;
    double h = max_y - min_y;
    // The stored outline is that of the unturned frame, so a quarter turn exchanges width and
    // height.
    if (orientation == 1 || orientation == 2)
        std::swap(w, h);
    AcGePoint2d at;
    int justification = 0;
    double rotation = 0.0;
    if (position == 0 || !Label_Placement(position, w, h, at, justification, rotation))
        return;
    const AcDbObjectId style = Get_Scale_Label_Style();
    const CString text =
        Scale_Label_Text(scaled ? g_Fit_Scaling.scale() : 1.0, g_BPlot_Config.Frame_Scale_Modulus);
    std::unique_ptr<AcDbText> label = Toolkit_Builders::Make_Text(
        AcGePoint2d(0, 0), at.x, at.y, text, std::min(w, h) / 25.0, 0.0, justification, rotation, style);
    // Uses place without the turn, because the label position was already computed for the turned
    // box; the text therefore keeps its reading direction and still scales with the frame.
    label->transformBy(place);
    Toolkit_Spaces_Entities::Append_Entity(label, static_cast<Adesk::UInt32>(-1), true, AcDbObjectId::kNull);
}
