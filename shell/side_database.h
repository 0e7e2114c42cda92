#pragma once
// A drawing file read as a side database: a database of no document, read from the file and made
// the host's working database for as long as the holder lives; the previous working database is
// put back and the side database deleted when it goes, on every way out.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/db/object_id.h"

#include <memory>
#include <vector>

class AcDbDatabase;

class Side_Database {
public:
    // Reads the file (read access, read sharing); when it cannot be read the holder is empty and
    // the working database stays as it was. `drawing`, when given, is the drawing the file is a copy
    // of: the external references it attaches are found from that drawing's folder.
    explicit Side_Database(const CString& path, const CString& drawing = CString());
    ~Side_Database();
    Side_Database(const Side_Database&) = delete;
    Side_Database& operator=(const Side_Database&) = delete;

    bool Is_Open() const { return m_database != nullptr; }
    AcDbDatabase* Database() const { return m_database.get(); }
    // Why the file could not be read, in the host reader's words (naming the file and the line);
    // empty when it was read.
    const CString& Error() const { return m_error; }
    // What the host told of the external references it loaded with the drawing (one not found,
    // damaged, a cycle), a line each.
    std::vector<CString> Reference_Notes() const;

private:
    CString m_error;
    std::unique_ptr<AcDbDatabase> m_database;
    AcDbDatabase* m_previous = nullptr;
};

// The block table records of the database's layouts, model space first, then the paper layouts in
// tab order (equal orders keep the layout dictionary's order); layouts without a block table
// record are skipped. With `names`, their layout names in the same order.
std::vector<AcDbObjectId> Layout_Space_Ids(AcDbDatabase& db, CStringArray* names = nullptr);
