#pragma once
// AcApLayoutManager: the application's layout manager. Over AcDbLayoutManager it opens the host's
// page-setup dialog. The platform hands it out as the host services' layout manager, which
// callers cast: static_cast<AcApLayoutManager*>(acdbHostApplicationServices()->layoutManager()).
// It adds no data, so that cast reaches the same object.

#include "host/base/adesk.h"
#include "host/db/layout.h"
#include "host/db/object_id.h"

class AcApLayoutManager : public AcDbLayoutManager {
public:
    // Runs the modal page-setup dialog (host/plot/page_setup_dialog.h) for the layout of the
    // block `layoutBlockId`, or for the current layout when it is null; `parent` is the owner's
    // HWND or null (the main window). OK stores the device and paper on the layout. Returns IDOK
    // or IDCANCEL, or -1 when there is no such layout or the dialog cannot be made.
    int pageSetup(AcDbObjectId layoutBlockId = AcDbObjectId::kNull, void* parent = nullptr,
                  Adesk::Boolean isPageSetupDialog = true);
};
