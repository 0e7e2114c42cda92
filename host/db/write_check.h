#pragma once
// A hook the editor sets to refuse writes: it is asked before an object of a database is opened for
// write (acdbOpenObject, upgradeOpen), so appending, erasing and every setter are covered too. The
// editor answers eLockViolation for a document's drawing written from application context without
// a document lock; without a hook every write is allowed. A database read from an external reference's
// file refuses every write (eIsXRefObject).

#include "host/base/status.h"

#include <functional>

class AcDbDatabase;

namespace host {
using WriteCheck = std::function<Acad::ErrorStatus(const AcDbDatabase& db)>;
// Replaces the hook (an empty function removes it).
void SetWriteCheck(WriteCheck check);
// eOk without a hook or for an object outside a database.
Acad::ErrorStatus CheckWrite(const AcDbDatabase* db);
} // namespace host
