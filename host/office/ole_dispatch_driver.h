#pragma once
// COleDispatchDriver: one owned reference to an automation object.

#include "host/office/dispatch.h"

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(IDispatch* dispatch, BOOL auto_release = TRUE);
    // Releases the reference when it is owned.
    ~COleDispatchDriver();
    COleDispatchDriver(const COleDispatchDriver&) = delete;
    COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

    // Starts the server of the ProgID and holds its object; FALSE when it cannot be created.
    BOOL CreateDispatch(LPCTSTR prog_id);
    // Holds the object (a reference the caller gives away), releasing the one held before.
    void AttachDispatch(IDispatch* dispatch, BOOL auto_release = TRUE);
    // Gives the reference away without releasing it.
    IDispatch* DetachDispatch();
    void ReleaseDispatch();

    IDispatch* m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
