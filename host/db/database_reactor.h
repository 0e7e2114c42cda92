#pragma once

#include "host/db/rx.h"

class AcDbDatabase;
class AcDbObject;

// Notifications of changes to a database's objects; every notification is empty by default. The
// object is open (readable) during the call.
class AcDbDatabaseReactor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDatabaseReactor);

    virtual void objectAppended(const AcDbDatabase* db, const AcDbObject* object) {}
    virtual void objectOpenedForModify(const AcDbDatabase* db, const AcDbObject* object) {}
    virtual void objectModified(const AcDbDatabase* db, const AcDbObject* object) {}
    // erased: true for an erase, false for an unerase.
    virtual void objectErased(const AcDbDatabase* db, const AcDbObject* object, bool erased) {}
    virtual void headerSysVarWillChange(const AcDbDatabase* db, const ACHAR* name) {}
    virtual void headerSysVarChanged(const AcDbDatabase* db, const ACHAR* name, bool success) {}
    // The database is being deleted.
    virtual void goodbye(const AcDbDatabase* db) {}
};
