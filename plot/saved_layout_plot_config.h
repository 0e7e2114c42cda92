#pragma once
// The page setups of the drawing's layouts as they were before a batch or a single plot changed
// them, and where the generated plotter configuration files were written, so that the run can put
// everything back.
//
// Each owner of a run keeps a record of its own: the open batch dialog's run (commands 2 and 4),
// the single plot and the multi-drawing batch. The batch dialogs are modeless, so a single plot or
// the multi-drawing batch may start and end while a dialog's record is open. An owner opens its
// record (Record_Current, with the active layout); every plot-settings context opened on a layout
// of that drawing adds its layout, before changing it, to the record of the drawing opened last.
// Each layout is recorded once per record, as that record found it, whether or not its device and
// style table are on this machine. Restore_Plot_State puts an owner's layouts back whole and closes
// its record alone. A layout that a record opened later still holds is left to that record, which
// takes over the state to put back: whatever order the owners end in, each layout ends as it was
// before the first of them began.

#include "host/base/cstring.h"
#include "host/db/object_id.h"

#include <memory>
#include <vector>

class AcDbDatabase;
class AcDbLayout;
class AcDbPlotSettings;

// Whose run a record of page setups belongs to.
enum class Page_Setup_Owner { Batch_Dialog, Single_Plot, Multi_Drawing };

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

    // Opens the owner's record for the current drawing, when it is not open already, and adds the
    // active layout. The owner's record still open for another drawing is put back first (or
    // dropped with its drawing, when that was closed since).
    void Record_Current(Page_Setup_Owner owner);
    // Adds the layout, opened for write and not changed yet, to the record of its drawing opened
    // last, when there is one and the layout is not in it yet.
    void Record_Layout(const AcDbLayout& layout);
    // Puts every page setup of the owner's record back on its layout, but those a record opened
    // later holds too, which then puts them back as this record found them; closes the record.
    void Put_Back(Page_Setup_Owner owner);
    // The drawing is being closed: its records go, with nothing put back.
    void Forget_Drawing(const AcDbDatabase* db);
    // How many layouts the owner's open record holds.
    int Recorded_Count(Page_Setup_Owner owner) const;

private:
    struct Recorded_Layout {
        AcDbHandle Layout;
        std::unique_ptr<AcDbPlotSettings> Settings;
    };
    struct Record {
        Page_Setup_Owner Owner;
        AcDbDatabase* Database = nullptr;
        std::vector<Recorded_Layout> Layouts;
    };
    static void Add_Layout(Record& record, const AcDbLayout& layout);
    // The open records, in the order they were opened.
    std::vector<Record> m_records;
};

extern Saved_Layout_Plot_Config g_Saved_Layout_Plot_Config;

// Puts the page setups of the owner's record back (device, medium, plot style table and the rest,
// as they were), deletes the generated configuration and media files, and puts the shipped template
// of the generated device back in the PC3's place. Without a record of the owner no layout is
// touched; without a configuration generated since load no file is.
void Restore_Plot_State(Saved_Layout_Plot_Config& saved, Page_Setup_Owner owner);
