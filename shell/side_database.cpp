/*
 * Reads a drawing into a database of its own and makes that the host's working database until the
 * holder goes. The constructor stores the database and switches to it only after a successful
 * read, and the destructor switches back on the same condition. Layout_Space_Ids stands apart and
 * works on any open database.
 */
#include "shell/side_database.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/xref_loading.h"

Side_Database::Side_Database(const CString& path, const CString& drawing) {
    // No default contents are built, since the file supplies them, and the database belongs to no
    // document.
    auto database = std::make_unique<AcDbDatabase>(false, true);
    const CString& original = drawing.IsEmpty() ? path : drawing;
    if (host::ReadDrawingFile(*database, path.GetString(), original.GetString()) != Acad::eOk) {
        m_error = CString::FromUtf8(host::dxf::LastDxfError());
        return;
    }
    m_database = std::move(database);
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_database.get());
}

std::vector<CString> Side_Database::Reference_Notes() const {
    std::vector<CString> notes;
    if (m_database != nullptr)
        for (const std::string& note : host::ExternalReferenceNotes(*m_database))
            notes.push_back(CString::FromUtf8(note));
    return notes;
}

Side_Database::~Side_Database() {
    // This runs before the member m_database is destroyed, so the host never keeps a deleted
    // working database.
    if (m_database != nullptr)
        acdbHostApplicationServices()->setWorkingDatabase(m_previous);
}

std::vector<AcDbObjectId> Layout_Space_Ids(AcDbDatabase& db, CStringArray* names) {
    std::vector<AcDbObjectId> spaces;
    if (names != nullptr)
        names->RemoveAll();
    for (const AcDbObjectId& layout_id : host::LayoutsInTabOrder(db)) {
        AcDbObjectPointer<AcDbLayout> layout(layout_id, AcDb::kForRead);
        // Skipping before either list is extended keeps the ids and names in step.
        if (layout.openStatus() != Acad::eOk || layout->getBlockTableRecordId().isNull())
            continue;
        spaces.push_back(layout->getBlockTableRecordId());
        if (names != nullptr) {
            const ACHAR* name = nullptr;
            layout->getLayoutName(name);
            names->Add(CString(name != nullptr ? name : L""));
        }
    }
    return spaces;
}
