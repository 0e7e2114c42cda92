#pragma once
// Which device and medium the current layout had before a batch or a single plot started, and where
// the generated plotter configuration files were written, so that the run can put everything back.

#include "host/base/cstring.h"

class Saved_Layout_Plot_Config {
public:
    CString Device;
    CString Canonical_Media;
    CString Pc3_Folder;
    CString Pmp_Folder;
    CString Pc3_Path;
    CString Pmp_Path;

    // Reads the active layout's device and canonical medium.
    void Record_Current();
};

extern Saved_Layout_Plot_Config g_Saved_Layout_Plot_Config;

// Puts the recorded device and medium back on the current layout (or the device "None" when none
// was recorded), deletes the generated configuration and media files, and puts the shipped
// template of the generated device back in the PC3's place. Nothing happens when no configuration
// was generated since load.
void Restore_Plot_State(Saved_Layout_Plot_Config& saved);
