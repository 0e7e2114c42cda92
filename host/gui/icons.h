#pragma once
// Icons from ICON resources: loaded at a size (LoadImage) or at 32 x 32 (LoadIcon), drawn by
// CDC::DrawIcon and CDC::DrawState. A missing resource gives an empty handle that draws nothing.

#include "host/gui/dc/cdc.h"

struct HICON__;
using HICON = HICON__*;

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_SHARED = 0x8000;

// A resource id in a name argument, as Win32 passes it.
inline LPCTSTR MAKEINTRESOURCE(UINT id) {
    return reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(id));
}

// IMAGE_ICON only; cx, cy 0 mean the image's own size. The handle lives until DestroyIcon.
HICON LoadImage(void* instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
HICON LoadIcon(void* instance, LPCTSTR name);
BOOL DestroyIcon(HICON icon);
// The size the icon draws at; (0, 0) for none.
CSize GetIconSize(HICON icon);
