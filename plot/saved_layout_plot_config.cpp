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

Saved_Layout_Plot_Config g_Saved_Layout_Plot_Config;

namespace {

// True while the drawing is open in the editor: a drawing closed since its record was taken has
// nothing to put back into.
bool Drawing_Open(AcDbDatabase* db) {
    return db != nullptr && acDocManager != nullptr && acDocManager->document(db) != nullptr;
}

} // namespace

Saved_Layout_Plot_Config::Saved_Layout_Plot_Config() = default;
Saved_Layout_Plot_Config::~Saved_Layout_Plot_Config() = default;

void Saved_Layout_Plot_Config::Record_Current() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (m_database != db)
        Put_Back();
    if (!Drawing_Open(db))
        return;
    m_database = db;
    AcAxDocLock lock(db);
    AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
    AcDbLayout* layout = nullptr;
    if (manager == nullptr ||
        acdbOpenObject(layout, manager->getActiveLayoutId(true, db), AcDb::kForRead) != Acad::eOk)
        return;
    Record_Layout(*layout);
    layout->close();
}

void Saved_Layout_Plot_Config::Record_Layout(const AcDbLayout& layout) {
    if (m_database == nullptr || layout.database() != m_database)
        return;
    const AcDbHandle handle = layout.getDbHandle();
    if (std::any_of(m_layouts.begin(), m_layouts.end(),
                    [&handle](const Recorded_Layout& recorded) { return recorded.Layout == handle; }))
        return;
    auto settings = std::make_unique<AcDbPlotSettings>(layout.modelType());
    if (settings->copyFrom(&layout) == Acad::eOk)
        m_layouts.push_back({handle, std::move(settings)});
}

void Saved_Layout_Plot_Config::Forget_Drawing(const AcDbDatabase* db) {
    if (db == nullptr || db != m_database)
        return;
    m_layouts.clear();
    m_database = nullptr;
}

void Saved_Layout_Plot_Config::Put_Back() {
    std::vector<Recorded_Layout> layouts = std::move(m_layouts);
    m_layouts.clear();
    AcDbDatabase* db = m_database;
    m_database = nullptr;
    if (layouts.empty() || !Drawing_Open(db))
        return;
    AcAxDocLock lock(db);
    for (const Recorded_Layout& recorded : layouts) {
        // A layout deleted since is not made again.
        AcDbObjectId id;
        AcDbLayout* layout = nullptr;
        if (db->getAcDbObjectId(id, false, recorded.Layout) != Acad::eOk ||
            acdbOpenObject(layout, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        layout->copyFrom(recorded.Settings.get());
        layout->close();
    }
}

void Restore_Plot_State(Saved_Layout_Plot_Config& saved) {
    saved.Put_Back();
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
        if (saved.Pc3_Path.Find(name) > 0) {
            // The stored path is upper case now; the file goes back under its own spelling.
            const CString target =
                host::os::PathJoin(saved.Pc3_Folder, Generated_Config_Base(kind) + CString(L".pc3"));
            CopyFile(host::os::PathJoin(g_Plugin_Folder, CString(Templates[kind])).GetString(),
                     target.GetString(), TRUE);
            break;
        }
    }
}
