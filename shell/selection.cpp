// Selection and point prompts over the host's selection sets.

#include "shell/selection.h"

#include "host/ed/prompts.h"
#include "host/ed/selection.h"
#include "host/ed/selection_among.h"
#include "host/ed/views.h"

namespace {

void To_Ads(const AcGePoint3d& point, ads_point out) {
    out[0] = point.x;
    out[1] = point.y;
    out[2] = point.z;
}

// Appends the ids not yet in the list.
void Merge_Ids(const AcDbObjectIdArray& found, AcDbObjectIdArray& ids) {
    // The list grows as the loop runs, so an id repeated within found is also appended only once.
    for (const AcDbObjectId& id : found) {
        if (!ids.contains(id))
            ids.append(id);
    }
}

// Runs a window, crossing or fence mode and merges what it found into the caller's list: RTNORM
// when it found anything, else the host's answer (RTERROR for nothing, RTCAN for Esc).
int Merge_Selection(const wchar_t* mode, const void* first, const void* second, const resbuf* filter,
                    AcDbObjectIdArray& ids) {
    ads_name set = {0, 0};
    // On any other status the caller's list stays untouched.
    if (const int status = acedSSGet(mode, first, second, filter, set); status != RTNORM)
        return status;
    AcDbObjectIdArray found;
    Toolkit_Selection::Selection_To_Ids(set, found);
    Merge_Ids(found, ids);
    // Judged by what the host found, not by what was new: when every found id is already in the
    // list, the answer is still RTNORM.
    return found.isEmpty() ? RTERROR : RTNORM;
}

// Reduces the status to a bool, so callers cannot tell Esc from an empty result. The corners are
// copied without conversion.
bool Corners(const wchar_t* mode, const resbuf* filter, AcDbObjectIdArray& ids, const AcGePoint3d& first,
             const AcGePoint3d& second) {
    ads_point a, b;
    To_Ads(first, a);
    To_Ads(second, b);
    return Merge_Selection(mode, a, b, filter, ids) == RTNORM;
}

// Takes the base and gives the answer in world coordinates, converting both ways because
// acedGetPoint works in the current UCS. The caller's point is written only when the user gave
// one.
bool Ask_Point(const CString& prompt, const AcGePoint3d* base, AcGePoint3d& point) {
    ads_point base_point = {0.0, 0.0, 0.0};
    if (base != nullptr) {
        // A copy is converted, since base still belongs to the caller; Get_Two_Points passes its
        // own first answer here.
        AcGePoint3d ucs_base = *base;
        Toolkit_Selection::Translate_Point(0, 1, ucs_base);
        To_Ads(ucs_base, base_point);
    }
    ads_point answer = {0.0, 0.0, 0.0};
    // A null base asks for a free point; with a base the host draws a rubber-band line from it to
    // the cursor.
    if (acedGetPoint(base != nullptr ? base_point : nullptr, prompt, answer) != RTNORM)
        return false;
    AcGePoint3d world(answer[0], answer[1], answer[2]);
    Toolkit_Selection::Translate_Point(1, 0, world);
    point = world;
    return true;
}

} // namespace

bool Toolkit_Selection::Select_Entities(const CString& prompt, AcDbObjectIdArray& ids, bool enter_selects_all,
                                        bool single_pick) {
    return Select_Entities_Filtered(prompt, nullptr, ids, enter_selects_all, single_pick);
}

bool Toolkit_Selection::Select_Entities_Of_Type(const CString& prompt, const CString& types,
                                                AcDbObjectIdArray& ids, bool enter_selects_all,
                                                bool single_pick) {
    // The filter owns its chain until this function returns; get only lends it to the selection
    // call.
    const Owned_Resbuf_List filter = Type_Filter(types);
    return Select_Entities_Filtered(prompt, filter.get(), ids, enter_selects_all, single_pick);
}

bool Toolkit_Selection::Select_Entities_Filtered(const CString& prompt, const resbuf* filter,
                                                 AcDbObjectIdArray& ids, bool enter_selects_all,
                                                 bool single_pick) {
    // The :$ mode reads an array of two prompts, one for adding objects and one for removing them.
    // Both strings must outlive the acedSSGet call, as the array holds only pointers.
    const CString remove_prompt;
    const wchar_t* prompts[2] = {prompt, remove_prompt};
    ids.removeAll();
    ads_name set = {0, 0};
    const int answer = acedSSGet(single_pick ? L"_:S:$" : L"_:$", prompts, nullptr, filter, set);
    if (answer != RTNORM) {
        // The tests run in this order so that the whole-drawing search happens only when the
        // caller allows it and the prompt ended with RTERROR. Esc gives RTCAN and must not select
        // everything. The X search applies the same filter and fills the same set.
        if (!enter_selects_all || answer != RTERROR ||
            acedSSGet(L"X", nullptr, nullptr, filter, set) != RTNORM)
            return false;
    }
    Selection_To_Ids(set, ids);
    // Tests the list rather than the status, because names that give no id are dropped on the way.
    return !ids.isEmpty();
}

int Toolkit_Selection::Select_Or_All(const CString& prompt, AcDbObjectIdArray& ids) {
    const CString remove_prompt;
    const wchar_t* prompts[2] = {prompt, remove_prompt};
    ids.removeAll();
    ads_name set = {0, 0};
    int kind = 1;
    const int answer = acedSSGet(L"_:$", prompts, nullptr, nullptr, set);
    if (answer != RTNORM) {
        // Only RTERROR leads on to the whole drawing; Esc returns 0, with the list already
        // emptied.
        if (answer != RTERROR || acedSSGet(L"X", nullptr, nullptr, nullptr, set) != RTNORM)
            return 0;
        kind = 2;
    }
    Selection_To_Ids(set, ids);
    // A set whose names give no ids counts as nothing, whichever way it was obtained.
    return ids.isEmpty() ? 0 : kind;
}

bool Toolkit_Selection::Select_By_Fence(AcDbObjectIdArray& ids, const AcGePoint3dArray& fence) {
    return Select_By_Fence_Filtered(nullptr, ids, fence);
}

bool Toolkit_Selection::Select_By_Fence_Of_Type(const CString& types, AcDbObjectIdArray& ids,
                                                const AcGePoint3dArray& fence) {
    const Owned_Resbuf_List filter = Type_Filter(types);
    return Select_By_Fence_Filtered(filter.get(), ids, fence);
}

bool Toolkit_Selection::Select_By_Fence_Filtered(const resbuf* filter, AcDbObjectIdArray& ids,
                                                 const AcGePoint3dArray& fence) {
    return Fence_Status(filter, ids, fence) == RTNORM;
}

int Toolkit_Selection::Fence_Status(const resbuf* filter, AcDbObjectIdArray& ids,
                                    const AcGePoint3dArray& fence) {
    // The chain is null for a fence without points, and also when an item could not be allocated;
    // both answer RTERROR without asking the host.
    const Owned_Resbuf_List points = Points_To_Fence_List(fence);
    if (!points)
        return RTERROR;
    // Mode F takes the whole point chain as its first argument and has no use for a second.
    return Merge_Selection(L"F", points.get(), nullptr, filter, ids);
}

int Toolkit_Selection::Select_By_Fence_Among(const std::vector<AcDbObjectId>& among, const resbuf* filter,
                                             AcDbObjectIdArray& ids, const AcGePoint3dArray& fence) {
    const Owned_Resbuf_List points = Points_To_Fence_List(fence);
    if (!points)
        return RTERROR;
    AcDbObjectIdArray found;
    const int status = host::SelectFenceAmong(among, points.get(), filter, found);
    // Merges whatever the status is, unlike Merge_Selection, which returns before merging on a
    // failed one. The status goes back exactly as the host gave it.
    Merge_Ids(found, ids);
    return status;
}

bool Toolkit_Selection::Select_By_Crossing(AcDbObjectIdArray& ids, const AcGePoint3d& first,
                                           const AcGePoint3d& second) {
    return Corners(L"C", nullptr, ids, first, second);
}

bool Toolkit_Selection::Select_By_Crossing_Of_Type(const CString& types, AcDbObjectIdArray& ids,
                                                   const AcGePoint3d& first, const AcGePoint3d& second) {
    const Owned_Resbuf_List filter = Type_Filter(types);
    return Corners(L"C", filter.get(), ids, first, second);
}

bool Toolkit_Selection::Select_By_Window(AcDbObjectIdArray& ids, const AcGePoint3d& first,
                                         const AcGePoint3d& second) {
    return Corners(L"W", nullptr, ids, first, second);
}

bool Toolkit_Selection::Select_By_Window_Of_Type(const CString& types, AcDbObjectIdArray& ids,
                                                 const AcGePoint3d& first, const AcGePoint3d& second) {
    const Owned_Resbuf_List filter = Type_Filter(types);
    return Corners(L"W", filter.get(), ids, first, second);
}

void Toolkit_Selection::Selection_To_Ids(const ads_name set, AcDbObjectIdArray& ids) {
    Adesk::Int32 length = 0;
    if (acedSSLength(set, &length) == RTNORM) {
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name name = {0, 0};
            AcDbObjectId id;
            // An entry whose name or id cannot be had is skipped, so the list may grow by fewer
            // than length.
            if (acedSSName(set, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk)
                ids.append(id);
        }
    }
    // Runs even when the length could not be read, so callers must not use or free the set
    // afterwards. The host can keep only a limited number of sets open, and leaked ones would make
    // later selections fail.
    acedSSFree(set);
}

void Toolkit_Selection::Ids_To_Selection(const AcDbObjectIdArray& ids, ads_name set) {
    // Two nulls make a new empty set, so an empty id list still yields a set to free.
    acedSSAdd(nullptr, nullptr, set);
    for (const AcDbObjectId& id : ids) {
        ads_name name = {0, 0};
        // Naming the set as both source and result adds the entity in place; ids without an entity
        // name are skipped.
        if (acdbGetAdsName(name, id) == Acad::eOk)
            acedSSAdd(name, set, set);
    }
}

Owned_Resbuf_List Toolkit_Selection::Points_To_Fence_List(const AcGePoint3dArray& points) {
    Owned_Resbuf_List head;
    resbuf* tail = nullptr;
    for (const AcGePoint3d& point : points) {
        resbuf* item = acutNewRb(RT3DPOINT);
        // Leaving here releases the items linked so far through head, so the caller never gets a
        // partial fence.
        if (item == nullptr)
            return nullptr;
        To_Ads(point, item->resval.rpoint);
        // The first item becomes the owned head and later ones hang from the tail, so points A, B,
        // C give the chain A, B, C without walking it for each append.
        if (tail == nullptr)
            head.reset(item);
        else
            tail->rbnext = item;
        tail = item;
    }
    return head;
}

Owned_Resbuf_List Toolkit_Selection::Type_Filter(const CString& types) {
    // RTDXF0 is the group for the entity type and RTNONE ends the argument list. The cast is
    // needed because a variadic call does not convert a CString to a string pointer.
    return Owned_Resbuf_List(acutBuildList(RTDXF0, static_cast<const wchar_t*>(types), RTNONE));
}

bool Toolkit_Selection::Get_Point(const CString& prompt, AcGePoint3d& point) {
    return Ask_Point(prompt, nullptr, point);
}

bool Toolkit_Selection::Get_Point_From(const CString& prompt, const AcGePoint3d& base, AcGePoint3d& point) {
    return Ask_Point(prompt, &base, point);
}

bool Toolkit_Selection::Get_Two_Points(const CString& first_prompt, AcGePoint3d& first,
                                       const CString& second_prompt, AcGePoint3d& second) {
    // Local points keep both outputs unchanged when the second prompt is cancelled. The first
    // answer is in world coordinates, as Ask_Point expects of a base.
    AcGePoint3d a, b;
    if (!Ask_Point(first_prompt, nullptr, a) || !Ask_Point(second_prompt, &a, b))
        return false;
    first = a;
    second = b;
    return true;
}

int Toolkit_Selection::Translate_Point(int from, int to, AcGePoint3d& point) {
    // acedTrans takes each coordinate system as a result buffer; a short in it is read as a system
    // code.
    resbuf from_rb{};
    from_rb.restype = RTSHORT;
    from_rb.resval.rint = static_cast<short>(from);
    resbuf to_rb{};
    to_rb.restype = RTSHORT;
    to_rb.resval.rint = static_cast<short>(to);
    ads_point in, out;
    To_Ads(point, in);
    // The 0 marks the input as a point, not a displacement, so a shifted UCS origin is taken into
    // account.
    const int status = acedTrans(in, &from_rb, &to_rb, 0, out);
    // On any other status the point keeps its old value.
    if (status == RTNORM)
        point.set(out[0], out[1], out[2]);
    return status;
}
