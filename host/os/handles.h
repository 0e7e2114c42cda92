#pragma once
// The table behind HANDLE values: each handle names one live object of host/os (a file search, a
// started process). A handle that is not in the table answers nothing, so a stale or made-up
// handle gives a plain failure instead of a crash.

#include "host/os/os_types.h"

#include <memory>

namespace host::os::detail {

struct HandleObject {
    virtual ~HandleObject() = default;
};

HANDLE OpenHandle(std::shared_ptr<HandleObject> object);
std::shared_ptr<HandleObject> FindHandle(HANDLE handle);
// Removes the handle; false when it was not open.
bool ReleaseHandle(HANDLE handle);

template <class T> std::shared_ptr<T> FindHandleOf(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

} // namespace host::os::detail
