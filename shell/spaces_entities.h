#pragma once
// Spaces, entities and blocks of the drawing: part of the toolkit object. It also keeps, per
// command, the frozen and the switched-off layers that the geometry readers skip.

#include "host/base/cstring.h"
#include "host/db/block_table.h"
#include "host/db/object_id.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"

#include <functional>
#include <memory>

class AcDbDatabase;

class Toolkit_Spaces_Entities {
public:
    // The layers that were frozen, and those that were off, when Record_Frozen_And_Off_Layers
    // last ran. The toolkit object is one for the whole load, so its lists are the class's.
    static AcDbObjectIdArray Frozen_Layer_Ids;
    static AcDbObjectIdArray Off_Layer_Ids;

    // True when CVPORT is 1 (the paper space of a layout is active).
    static bool Is_Paper_Space_Active();
    // The space's block record opened for read or write, or null; the caller closes it.
    static AcDbBlockTableRecord* Open_Model_Space(AcDbDatabase* db, bool for_write);
    static AcDbBlockTableRecord* Open_Paper_Space(AcDbDatabase* db, bool for_write);
    static AcDbBlockTableRecord* Open_Current_Space(AcDbDatabase* db, bool for_write);
    // DWGNAME without its extension ("a.b.dwg" gives "a.b").
    static CString Current_Drawing_Name();
    // Makes the layout of the block record current; nothing for a record without a layout.
    static void Activate_Block_Layout(AcDbObjectId block);
    static AcDbObjectId Entity_Layer_Id(AcDbObjectId entity);
    static bool Block_Record_Name(AcDbObjectId block, CString& name);
    static bool Block_Reference_Name(AcDbObjectId entity, CString& name);
    // Appends the ids of the block's live entities, in order (the list is not cleared).
    static void Collect_Block_Entity_Ids(AcDbObjectIdArray& ids, AcDbObjectId block);
    // True when some live entity of the drawing, in a space or a block definition, passes the test;
    // the walk stops at the first. A drawing whose block table cannot be read answers `unreadable`.
    static bool Any_Entity(AcDbDatabase* db, const std::function<bool(const AcDbEntity&)>& test,
                           bool unreadable);

    // Appends the entity to the owner (the current space of the working drawing for a null owner).
    // A colour index up to 256 is set (pass -1 to keep the entity's own), a layer when not null.
    // On success the database owns the entity and the pointer is released; with close false the
    // entity stays open for write and the caller, holding a copy of the raw pointer taken before
    // the call, closes it. On failure the entity stays, unchanged, with the caller and the
    // answer is null.
    static AcDbObjectId Append_Entity(std::unique_ptr<AcDbEntity>& entity, Adesk::UInt32 colour, bool close,
                                      AcDbObjectId layer, AcDbObjectId owner = AcDbObjectId::kNull);
    template <class Entity>
    static AcDbObjectId Append_Entity(std::unique_ptr<Entity>& entity, Adesk::UInt32 colour, bool close,
                                      AcDbObjectId layer, AcDbObjectId owner = AcDbObjectId::kNull) {
        std::unique_ptr<AcDbEntity> base(entity.release());
        const AcDbObjectId id = Append_Entity(base, colour, close, layer, owner);
        entity.reset(static_cast<Entity*>(base.release()));
        return id;
    }

    static bool Erase_Entity(AcDbObjectId entity);
    static void Erase_Entities(const AcDbObjectIdArray& ids);
    // Erases the entity even on a locked layer; the layer's lock is put back afterwards.
    static bool Erase_Entity_Unlocked(AcDbObjectId entity);
    // The same for a list: every distinct layer of the entities is unlocked for the erase and its
    // lock put back. True for an empty list or when every entity was erased.
    static bool Erase_Entities_Unlocked(const AcDbObjectIdArray& ids);
    // Applies the matrix to each entity that opens for write.
    static void Transform_Entities(const AcDbObjectIdArray& ids, const AcGeMatrix3d& matrix);
    static void Move_Entities(const AcDbObjectIdArray& ids, double dx, double dy, double dz);
    static void Move_Entity(AcDbObjectId entity, double dx, double dy, double dz);
    // About the axis (0, 0, 1) through the base point.
    static void Rotate_Entities(const AcDbObjectIdArray& ids, double angle, const AcGePoint3d& base);
    static void Rotate_Entity(AcDbObjectId entity, double angle, const AcGePoint3d& base);
    static void Scale_Entities(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double factor);
    static void Scale_Entity(AcDbObjectId entity, const AcGePoint3d& base, double factor);
    // Deletes the pieces of an explode that were never appended and empties the list.
    static void Delete_Exploded_Entities(AcDbVoidPtrArray& pieces);

    // A new database whose model space holds copies of the entities about the centre of their
    // extents (which `centre` receives), in the coordinates of the UCS transform while it is
    // active; null on failure.
    static std::unique_ptr<AcDbDatabase> Wblock_About_Centre(const AcDbObjectIdArray& ids,
                                                             AcGePoint3d& centre);
    // Writes the entities to a drawing file as one block definition named from the prefix, placed
    // about the middle of their extents (in UCS coordinates while the UCS transform is active),
    // replacing a file of that name. True only when the file was written; a failure leaves the old
    // file, or none, in place.
    static bool Export_Selection_To_Dwg(const AcDbObjectIdArray& ids, const CString& path,
                                        const CString& prefix);
    // A copy of the entity moved from one point to the other, appended beside it; null on failure.
    static AcDbObjectId Copy_Entity(AcDbObjectId entity, const AcGePoint3d& from, const AcGePoint3d& to);
    // The same for a list; answers the copies' ids in the order of the originals.
    static AcDbObjectIdArray Copy_Entities(const AcDbObjectIdArray& ids, const AcGePoint3d& from,
                                           const AcGePoint3d& to);

    // The extremes of the points; the outputs stay as they were for no points.
    static void Point2d_Array_Bounds(const AcGePoint2dArray& points, double& min_x, double& max_x,
                                     double& min_y, double& max_y);
    // Width, height and centre (z 0) of the points' x and y ranges; all zero for no points.
    static void Point_Array_Box(const AcGePoint3dArray& points, double& width, double& height,
                                AcGePoint3d& centre);
    static void Copy_Point(AcGePoint3d& target, const AcGePoint3d& source);
    static AcGePoint3dArray Copy_Point_List(const AcGePoint3dArray& points);
    static AcGePoint3dArray Points2d_To_3d(const AcGePoint2dArray& points);

    // Refills the frozen and the off layer lists from the working drawing.
    static void Record_Frozen_And_Off_Layers();
};
