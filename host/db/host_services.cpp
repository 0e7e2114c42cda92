#include "host/db/host_services.h"

#include "host/db/layout.h"

AcDbHostApplicationServices* acdbHostApplicationServices() {
    static AcDbHostApplicationServices services;
    return &services;
}

AcDbLayoutManager* AcDbHostApplicationServices::layoutManager() const {
    return acdbLayoutManager();
}

AcDbLayoutManager* acdbLayoutManager() {
    static AcDbLayoutManager manager;
    return &manager;
}
