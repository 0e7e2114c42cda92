#include "host/db/write_check.h"

#include "host/db/database_impl.h"

namespace host {

namespace {
WriteCheck& Hook() {
    static WriteCheck hook;
    return hook;
}
} // namespace

void SetWriteCheck(WriteCheck check) {
    Hook() = std::move(check);
}

Acad::ErrorStatus CheckWrite(const AcDbDatabase* db) {
    // What an external reference shows is its file's: never changed here.
    if (db != nullptr && db->impl().xrefContent)
        return Acad::eIsXRefObject;
    const WriteCheck& hook = Hook();
    return hook && db != nullptr ? hook(*db) : Acad::eOk;
}

} // namespace host
