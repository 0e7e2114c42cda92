#pragma once
// The page setups of the drawing's layouts as they were before a batch or a single plot changed
// them, and where the generated plotter configuration files were written, so that the run can put
// everything back.
//
// A run opens the record (Record_Current, with the active layout) and every plot-settings context
// opened on a layout of that drawing while it is open adds its layout before changing it: each
// layout a run touches is recorded once, as it was, whether or not its device and style table are on
// this machine. Restore_Plot_State puts each back whole and closes the record.

#include "host/base/cstring.h"
#include "host/db/object_id.h"

#include <memory>
#include <vector>

class AcDbDatabase;
class AcDbLayout;
class AcDbPlotSettings;

class Saved_Layout_Plot_Config {
public:
    Saved_Layout_Plot_Config();
    ~Saved_Layout_Plot_Config();
    Saved_Layout_Plot_Config(const Saved_Layout_Plot_Config&) = delete;
    Saved_Layout_Plot_Config& operator=(const Saved_Layout_Plot_Config&) = delete;

    CString Pc3_Folder;
    CString Pmp_Folder;
    CString Pc3_Path;
    CString Pmp_Path;

    // Opens the record for the current drawing, when it is not open already, and adds the active
    // layout. A record still open for another drawing, or for one closed since, is put back first
    // (or dropped with its drawing).
    void Record_Current();
    // Adds the layout, opened for write and not changed yet, when the record is open for its
    // drawing and the layout is not in it yet.
    void Record_Layout(const AcDbLayout& layout);
    // Puts every recorded page setup back on its layout and closes the record.
    void Put_Back();
    // The drawing is being closed: its record goes, with nothing put back.
    void Forget_Drawing(const AcDbDatabase* db);
    // How many layouts the open record holds.
    int Recorded_Count() const { return static_cast<int>(m_layouts.size()); }

private:
    struct Recorded_Layout {
        AcDbHandle Layout;
        std::unique_ptr<AcDbPlotSettings> Settings;
    };
    AcDbDatabase* m_database = nullptr;
    std::vector<Recorded_Layout> m_layouts;
};

extern Saved_Layout_Plot_Config g_Saved_Layout_Plot_Config;

// Puts every recorded page setup back (device, medium, plot style table and the rest, as they were),
// deletes the generated configuration and media files, and puts the shipped template of the
// generated device back in the PC3's place. Without a record no layout is touched; without a
// configuration generated since load no file is.
void Restore_Plot_State(Saved_Layout_Plot_Config& saved);
