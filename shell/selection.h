#pragma once
// Selection and point prompts over the host's selection sets: part of the toolkit object.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/db/resbuf.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"

#include <memory>
#include <vector>

// Frees a whole result-buffer chain.
struct Resbuf_Release {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
using Owned_Resbuf_List = std::unique_ptr<resbuf, Resbuf_Release>;

class Toolkit_Selection {
public:
    // Prompted selection ("_:$", or "_:S:$" for a single pick). The list is emptied first. With
    // enter_selects_all, Enter on an empty selection takes every entity of the drawing. True when
    // the list holds an id afterwards.
    static bool Select_Entities(const CString& prompt, AcDbObjectIdArray& ids, bool enter_selects_all,
                                bool single_pick);
    // The same with an entity-type filter such as "Text,MText".
    static bool Select_Entities_Of_Type(const CString& prompt, const CString& types, AcDbObjectIdArray& ids,
                                        bool enter_selects_all, bool single_pick);
    static bool Select_Entities_Filtered(const CString& prompt, const resbuf* filter, AcDbObjectIdArray& ids,
                                         bool enter_selects_all, bool single_pick);
    // 1 when objects were picked, 2 when Enter took the whole drawing, 0 when nothing came.
    static int Select_Or_All(const CString& prompt, AcDbObjectIdArray& ids);

    // Fence, crossing and window: the ids found and not yet in the list are appended; true when the
    // host found anything. Points and corners are in the current UCS.
    static bool Select_By_Fence(AcDbObjectIdArray& ids, const AcGePoint3dArray& fence);
    static bool Select_By_Fence_Of_Type(const CString& types, AcDbObjectIdArray& ids,
                                        const AcGePoint3dArray& fence);
    static bool Select_By_Fence_Filtered(const resbuf* filter, AcDbObjectIdArray& ids,
                                         const AcGePoint3dArray& fence);
    // The fence with the host's answer: RTNORM when it found anything (the ids not yet in the list
    // appended), RTERROR when it found nothing, RTCAN when the user pressed Esc meanwhile. A null
    // filter takes every type.
    static int Fence_Status(const resbuf* filter, AcDbObjectIdArray& ids, const AcGePoint3dArray& fence);
    // The fence asked of the given entities only (host::SelectFenceAmong): the same as the fence
    // when they include every entity whose box meets a fence segment's box; no index of the whole
    // space is built. The host's answer as Fence_Status gives it.
    static int Select_By_Fence_Among(const std::vector<AcDbObjectId>& among, const resbuf* filter,
                                     AcDbObjectIdArray& ids, const AcGePoint3dArray& fence);
    static bool Select_By_Crossing(AcDbObjectIdArray& ids, const AcGePoint3d& first,
                                   const AcGePoint3d& second);
    static bool Select_By_Crossing_Of_Type(const CString& types, AcDbObjectIdArray& ids,
                                           const AcGePoint3d& first, const AcGePoint3d& second);
    static bool Select_By_Window(AcDbObjectIdArray& ids, const AcGePoint3d& first, const AcGePoint3d& second);
    static bool Select_By_Window_Of_Type(const CString& types, AcDbObjectIdArray& ids,
                                         const AcGePoint3d& first, const AcGePoint3d& second);

    // Appends the set's ids in order, then frees the set.
    static void Selection_To_Ids(const ads_name set, AcDbObjectIdArray& ids);
    // A new set of the ids; the caller frees it with acedSSFree.
    static void Ids_To_Selection(const AcDbObjectIdArray& ids, ads_name set);
    // One 3D point item per point, in order; null for no points.
    static Owned_Resbuf_List Points_To_Fence_List(const AcGePoint3dArray& points);
    // The entity-type filter of a comma list of type names.
    static Owned_Resbuf_List Type_Filter(const CString& types);

    // Point prompts: the answer converted from the current UCS to world coordinates.
    static bool Get_Point(const CString& prompt, AcGePoint3d& point);
    static bool Get_Point_From(const CString& prompt, const AcGePoint3d& base, AcGePoint3d& point);
    static bool Get_Two_Points(const CString& first_prompt, AcGePoint3d& first, const CString& second_prompt,
                               AcGePoint3d& second);
    // Converts a position between systems (0 world, 1 current UCS, 2 display); the host's status.
    static int Translate_Point(int from, int to, AcGePoint3d& point);
};
