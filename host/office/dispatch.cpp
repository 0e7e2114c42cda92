/*
 * Implements texts, VARIANT values and the client-side driver that holds an automation object.
 * Ownership runs through all of it: a text is freed once, and an interface held with auto release
 * is released once.
 */
#include "host/office/dispatch.h"

#include "host/office/ole_dispatch_driver.h"

#include <cwchar>

BSTR SysAllocString(LPCOLESTR text) {
    if (text == nullptr)
        return nullptr;
    size_t length = std::wcslen(text);
    // One more element than the length takes the terminating null; SysFreeString's delete[]
    // matches this new[].
    auto* copy = new OLECHAR[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

void SysFreeString(BSTR text) {
    delete[] text;
}

UINT SysStringLen(BSTR text) {
    return text == nullptr ? 0 : static_cast<UINT>(std::wcslen(text));
}

void VariantInit(VARIANT* value) {
    value->vt = VT_EMPTY;
    // llVal spans the union's eight bytes, so no old pointer remains.
    value->llVal = 0;
}

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr)
        return E_POINTER;
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    else if (value->vt == VT_DISPATCH && value->pdispVal != nullptr)
        value->pdispVal->Release();
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (target == nullptr || source == nullptr)
        return E_POINTER;
    // Clearing the target first would destroy the source if both were the same.
    if (target == source)
        return S_OK;
    VariantClear(target);
    *target = *source;
    // The plain copy shares the pointer, so a text is duplicated and an interface gains a
    // reference.
    if (source->vt == VT_BSTR)
        target->bstrVal = SysAllocString(source->bstrVal);
    else if (source->vt == VT_DISPATCH && source->pdispVal != nullptr)
        source->pdispVal->AddRef();
    return S_OK;
}

COleDispatchDriver::COleDispatchDriver(IDispatch* dispatch, BOOL auto_release)
    : m_lpDispatch(dispatch), m_bAutoRelease(auto_release) {}

COleDispatchDriver::~COleDispatchDriver() {
    ReleaseDispatch();
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR prog_id) {
    IDispatch* dispatch = nullptr;
    if (FAILED(CreateDispatchFromProgID(prog_id, &dispatch)) || dispatch == nullptr)
        return FALSE;
    // The new object's first reference passes to the driver.
    AttachDispatch(dispatch, TRUE);
    return TRUE;
}

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL auto_release) {
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = auto_release;
}

// The caller takes over the reference, so nothing is released here.
IDispatch* COleDispatchDriver::DetachDispatch() {
    IDispatch* dispatch = m_lpDispatch;
    m_lpDispatch = nullptr;
    return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
    if (m_lpDispatch != nullptr && m_bAutoRelease)
        m_lpDispatch->Release();
    // Clearing the pointer makes a second call harmless.
    m_lpDispatch = nullptr;
}
