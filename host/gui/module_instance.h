#pragma once
// Module handles and the class library's resource handle. A module handle is what the loader
// gives the module's DllMain (its dlopen handle); the resource loaders (LoadCursor, LoadIcon,
// LoadImage) take one, and a null handle asks LoadCursor for a system cursor.
//
// A plug-in module initialises its extension module in DllMain and joins the resource chain:
//   static AFX_EXTENSION_MODULE extension;
//   ACRX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
//       if (reason == DLL_PROCESS_ATTACH && AfxInitExtensionModule(extension, instance))
//           new CDynLinkLibrary(extension);
//       else if (reason == DLL_PROCESS_DETACH)
//           AfxTermExtensionModule(extension);
//       return TRUE;
//   }
// (CAcExtensionModule in host/gui/ac_extension_module.h does the same and keeps the handles.)

#include "host/base/win_types.h"

using HMODULE = void*;
using HINSTANCE = void*;

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

// The resource types AfxFindResourceHandle takes (MAKEINTRESOURCE numbers).
inline const LPCTSTR RT_CURSOR = reinterpret_cast<LPCTSTR>(ULONG_PTR{1});
inline const LPCTSTR RT_BITMAP = reinterpret_cast<LPCTSTR>(ULONG_PTR{2});
inline const LPCTSTR RT_ICON = reinterpret_cast<LPCTSTR>(ULONG_PTR{3});
inline const LPCTSTR RT_MENU = reinterpret_cast<LPCTSTR>(ULONG_PTR{4});
inline const LPCTSTR RT_DIALOG = reinterpret_cast<LPCTSTR>(ULONG_PTR{5});
inline const LPCTSTR RT_STRING = reinterpret_cast<LPCTSTR>(ULONG_PTR{6});

// The program's module handle (the host program, not a plug-in).
void* AfxGetInstanceHandle();
// The module whose resources lookups by id search first: the program's until a module makes its
// own current. A module that is unloaded while current gives way to the program's.
void* AfxGetResourceHandle();
void AfxSetResourceHandle(void* instance);
// The module a lookup of resource `name` (MAKEINTRESOURCE id) of `type` (RT_DIALOG ...) finds:
// the current resource module, the resource chain, the program; the current handle when none has it.
void* AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);

// A module's record in the class library.
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    void* hModule = nullptr;
    void* hResource = nullptr;
};

// Records the module's handle as its own and its resource handle; FALSE for a null handle.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, void* module);
// Takes the module's libraries out of the resource chain (deleting the CDynLinkLibrary objects it
// created) and clears the record.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// Puts an initialised module's resources into the resource chain for its lifetime.
class CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
    virtual ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    void* m_hModule = nullptr;
    void* m_hResource = nullptr;
    BOOL m_bSystem = FALSE;
};
