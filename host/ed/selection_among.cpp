#include "host/ed/selection_among.h"

#include "host/db/host_services.h"
#include "host/ed/editor_host.h"
#include "host/ed/selection_query.h"

namespace host {

int SelectFenceAmong(const std::vector<AcDbObjectId>& among, const resbuf* points, const resbuf* filter,
                     AcDbObjectIdArray& found) {
    EditorHost* current = EditorHost::Current();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (current == nullptr || db == nullptr)
        return RTERROR;
    const std::optional<SelectionFilter> parsed = SelectionFilter::Parse(filter);
    if (!parsed)
        return RTERROR;
    std::vector<AcGePoint3d> fence;
    for (const resbuf* rb = points; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
            fence.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1],
                               rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0);
    if (fence.size() < 2)
        return RTERROR;
    SelectionQuery query(current->views(), *db, *parsed);
    const AcDbObjectIdArray selected = query.FenceAmong(fence, among);
    if (query.Broken())
        return RTCAN;
    if (selected.isEmpty())
        return RTERROR;
    found.append(selected);
    return RTNORM;
}

} // namespace host
