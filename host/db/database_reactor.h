#pragma once

#include "host/db/rx.h"

class AcDbDatabase;
class AcDbObject;

// Notifications of changes to a database's objects; every notification is empty by default. The
// object is open (readable) during the call.
class AcDbDatabaseReactor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDatabaseReactor);

    virtual void objectAppended([[maybe_unused]] const AcDbDatabase* db,
                                [[maybe_unused]] const AcDbObject* object) {}
    virtual void objectOpenedForModify([[maybe_unused]] const AcDbDatabase* db,
                                       [[maybe_unused]] const AcDbObject* object) {}
    virtual void objectModified([[maybe_unused]] const AcDbDatabase* db,
                                [[maybe_unused]] const AcDbObject* object) {}
    // erased: true for an erase, false for an unerase.
    virtual void objectErased([[maybe_unused]] const AcDbDatabase* db,
                              [[maybe_unused]] const AcDbObject* object, [[maybe_unused]] bool erased) {}
    virtual void headerSysVarWillChange([[maybe_unused]] const AcDbDatabase* db,
                                        [[maybe_unused]] const ACHAR* name) {}
    virtual void headerSysVarChanged([[maybe_unused]] const AcDbDatabase* db,
                                     [[maybe_unused]] const ACHAR* name, [[maybe_unused]] bool success) {}
    // The database is being deleted.
    virtual void goodbye([[maybe_unused]] const AcDbDatabase* db) {}
};
