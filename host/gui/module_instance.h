#pragma once
// The module handle that the resource loaders take (LoadCursor, LoadIcon, LoadImage). The host
// keeps one module's resources in its registry, so the plug-in's instance and resource handles
// are the same non-null token; a null handle asks LoadCursor for a system cursor.

void* AfxGetInstanceHandle();
void* AfxGetResourceHandle();
