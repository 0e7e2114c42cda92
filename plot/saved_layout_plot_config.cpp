/*
 * Takes snapshots of layouts' plot settings before a run changes them and puts them back when the
 * run ends. Record_Current opens an owner's record and Record_Layout adds to the newest record of
 * a drawing, both through Add_Layout, which keeps the first snapshot of a layout.
 * Restore_Plot_State has Put_Back return the layouts, then handles the generated files. The order
 * of the shared record list matters, since Put_Back hands a snapshot on to a later record that
 * holds the same layout.
 */
#include "plot/saved_layout_plot_config.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/documents.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "plot/plotter_config_files.h"
#include "shell/file_helper.h"

#include <algorithm>
#include <iterator>

Saved_Layout_Plot_Config g_Saved_Layout_Plot_Config;

namespace {

// True while the drawing is open in the editor: a drawing closed since its record was taken has
// nothing to put back into.
bool Drawing_Open(AcDbDatabase* db) {
    return db != nullptr && acDocManager != nullptr && acDocManager->document(db) != nullptr;
}

} // namespace

// Defined here because destroying the records needs the full AcDbPlotSettings type, which the
// header only declares.
Saved_Layout_Plot_Config::Saved_Layout_Plot_Config() = default;
Saved_Layout_Plot_Config::~Saved_Layout_Plot_Config() = default;

void Saved_Layout_Plot_Config::Record_Current(Page_Setup_Owner owner) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const auto owned = [owner](const Record& record) { return record.Owner == owner; };
    auto record = std::find_if(m_records.begin(), m_records.end(), owned);
    if (record != m_records.end() && record->Database != db) {
        // Put_Back erases the record and so invalidates the iterator; setting it to the end makes
        // the code below open a new record.
        Put_Back(owner);
        record = m_records.end();
    }
    if (!Drawing_Open(db))
        return;
    if (record == m_records.end()) {
        // The push may move the vector's storage, so the iterator is taken afresh. The record
        // stays open without layouts when the active layout cannot be opened below.
        m_records.push_back({owner, db, {}});
        record = std::prev(m_records.end());
    }
    AcAxDocLock lock(db);
    AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
    AcDbLayout* layout = nullptr;
    if (manager == nullptr ||
        acdbOpenObject(layout, manager->getActiveLayoutId(true, db), AcDb::kForRead) != Acad::eOk)
        return;
    Add_Layout(*record, *layout);
    layout->close();
}

void Saved_Layout_Plot_Config::Add_Layout(Record& record, const AcDbLayout& layout) {
    const AcDbHandle handle = layout.getDbHandle();
    // A second snapshot of the same layout could hold settings the run has already changed, so the
    // first one stands.
    if (std::any_of(record.Layouts.begin(), record.Layouts.end(),
                    [&handle](const Recorded_Layout& recorded) { return recorded.Layout == handle; }))
        return;
    auto settings = std::make_unique<AcDbPlotSettings>(layout.modelType());
    if (settings->copyFrom(&layout) == Acad::eOk)
        record.Layouts.push_back({handle, std::move(settings)});
}

void Saved_Layout_Plot_Config::Record_Layout(const AcDbLayout& layout) {
    const auto last = std::find_if(m_records.rbegin(), m_records.rend(), [&layout](const Record& record) {
        return record.Database != nullptr && record.Database == layout.database();
    });
    if (last != m_records.rend())
        Add_Layout(*last, layout);
}

int Saved_Layout_Plot_Config::Recorded_Count(Page_Setup_Owner owner) const {
    for (const Record& record : m_records) {
        if (record.Owner == owner)
            return static_cast<int>(record.Layouts.size());
    }
    return 0;
}

void Saved_Layout_Plot_Config::Forget_Drawing(const AcDbDatabase* db) {
    if (db == nullptr)
        return;
    std::erase_if(m_records, [db](const Record& record) { return record.Database == db; });
}

void Saved_Layout_Plot_Config::Put_Back(Page_Setup_Owner owner) {
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [owner](const Record& record) { return record.Owner == owner; });
    if (found == m_records.end())
        return;
    // Moved out first because the erase destroys the element. With records A, B and C, putting B
    // back leaves A and C, and the index below is 1, that of C.
    Record record = std::move(*found);
    // Where the records opened after this one begin, once it is gone.
    const auto later = m_records.erase(found) - m_records.begin();
    if (record.Layouts.empty() || !Drawing_Open(record.Database))
        return;
    // The first record opened later that holds the layout found it as this run left it: it puts
    // the layout back as this record found it instead, when it ends.
    const auto later_holder = [this, later, &record](const AcDbHandle& handle) -> Recorded_Layout* {
        for (auto at = m_records.begin() + later; at != m_records.end(); ++at) {
            if (at->Database != record.Database)
                continue;
            for (Recorded_Layout& recorded : at->Layouts) {
                if (recorded.Layout == handle)
                    return &recorded;
            }
        }
        return nullptr;
    };
    AcAxDocLock lock(record.Database);
    for (Recorded_Layout& recorded : record.Layouts) {
        // If the dialog recorded a layout in state S1 and a single plot later recorded it in S2,
        // ending the dialog first replaces S2 with S1 in the single plot's record, which writes S1
        // when it ends.
        if (Recorded_Layout* holder = later_holder(recorded.Layout)) {
            holder->Settings = std::move(recorded.Settings);
            continue;
        }
        // A layout deleted since is not made again.
        AcDbObjectId id;
        AcDbLayout* layout = nullptr;
        // The handle is looked up with creation off; a layout that cannot be found or opened is
        // skipped and the others still go back.
        if (record.Database->getAcDbObjectId(id, false, recorded.Layout) != Acad::eOk ||
            acdbOpenObject(layout, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        layout->copyFrom(recorded.Settings.get());
        layout->close();
    }
}

void Restore_Plot_State(Saved_Layout_Plot_Config& saved, Page_Setup_Owner owner) {
    saved.Put_Back(owner);
    // The folder is not cleared here, so a later call with it still set repeats the file steps,
    // even for an owner without a record.
    if (saved.Pc3_Folder.GetLength() < 2)
        return;
    // Exactly the files this system generated: one configuration and one media file per kind.
    for (int kind = 0; kind <= 5; ++kind) {
        const CString base = Generated_Config_Base(kind);
        g_File_Helper.Delete_File(host::os::PathJoin(saved.Pmp_Folder, base + CString(L".pmp")));
        g_File_Helper.Delete_File(host::os::PathJoin(saved.Pc3_Folder, base + CString(L".pc3")));
    }
    saved.Pc3_Path.MakeUpper();
    static const wchar_t* const Templates[] = {L"Zenkor.prt10", L"Zenkor.prt11", L"Zenkor.prt12",
                                               L"Zenkor.prt13", L"Zenkor.prt14", L"Zenkor.prt15"};
    for (int kind = 0; kind <= 5; ++kind) {
        const CString name = Generated_Config_Base(kind) + CString(L".PC3");
        // Find is case-sensitive, hence the upper-cased path, and a hit must lie past index 0:
        // C:\PLOT\Z_PDF.PC3 gives 8 for kind 0, which picks Zenkor.prt10.
        if (saved.Pc3_Path.Find(name) > 0) {
            // The stored path is upper case now; the file goes back under its own spelling.
            const CString target =
                host::os::PathJoin(saved.Pc3_Folder, Generated_Config_Base(kind) + CString(L".pc3"));
            // TRUE makes the copy fail if the target exists, so the deletion above has to come
            // first.
            CopyFile(host::os::PathJoin(g_Plugin_Folder, CString(Templates[kind])).GetString(),
                     target.GetString(), TRUE);
            break;
        }
    }
}
