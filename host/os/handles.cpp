/*
 * Maps handle values to shared objects in one process-wide table, with each access made under its
 * mutex. Values rise by 4 from 0x1000 and are not reused on release, so a stale handle does not
 * reach a newer object.
 */
#include "host/os/handles.h"

#include <map>
#include <mutex>

namespace host::os::detail {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<HandleObject>> objects;
    // Handle values start above the small numbers and never reach INVALID_HANDLE_VALUE.
    std::uintptr_t next = 0x1000;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

HANDLE OpenHandle(std::shared_ptr<HandleObject> object) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<HandleObject> FindHandle(HANDLE handle) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

bool ReleaseHandle(HANDLE handle) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // If the table held the last reference, the object is destroyed here with the mutex held, so
    // its destructor must not call these functions.
    return table.objects.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0;
}

} // namespace host::os::detail
