/*
 * Registers TestBox's class and puts boxes in model space for tests.
 */
#include "tests/host/db/core/test_box.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open.h"

ACRX_HOST_DEFINE_MEMBERS(TestBox, AcDbEntity, L"TESTBOX")

AcDbObjectId AppendBox(AcDbDatabase& db, const AcGePoint3d& minimum, const AcGePoint3d& maximum,
                       const ACHAR* layer) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId();
    auto* box = new TestBox(minimum, maximum);
    if (layer != nullptr)
        box->setLayer(layer);
    AcDbObjectId id;
    // The block owns the box only after a successful append, so close() ends that path; a refused
    // box still belongs here and must be deleted.
    if (space->appendAcDbEntity(id, box) == Acad::eOk)
        box->close();
    else
        delete box;
    space->close();
    return id;
}
