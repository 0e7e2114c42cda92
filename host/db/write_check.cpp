#include "host/db/write_check.h"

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
    const WriteCheck& hook = Hook();
    return hook && db != nullptr ? hook(*db) : Acad::eOk;
}

} // namespace host
