#pragma once
// Scratch folders, entity and block making and ezdxf's audit, shared by the database tests.

#include "host/db/database.h"
#include "host/db/entity.h"

#include <string>

namespace dxf_test {

// A folder of its own for each test, removed at the end.
class TempDir {
public:
    explicit TempDir(const char* prefix = "dxf_test_");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const char* name) const;

private:
    std::string path_;
};

// Appends the entity to the block and closes it; its id.
AcDbObjectId Append(AcDbObjectId blockId, AcDbEntity* entity);
// A new, empty block of that name.
AcDbObjectId AddBlock(AcDbDatabase& db, const wchar_t* name);
// A rectangular clip of a reference to a block drawn at (500, 0), as XCLIP leaves it: the
// ACAD_FILTER dictionary of its extension dictionary holding the SPATIAL filter.
void AddSpatialClip(AcDbObject& reference, const AcGePoint2d& from, const AcGePoint2d& to, bool inverted);
// ezdxf's audit of the text written to a file; skipped without ezdxf.
void ExpectAuditClean(const std::string& text, const char* name);
// The text as a test's name: each character but a letter or a digit made "_".
std::string TestName(std::string text);
// The bytes of a file, or nothing when it cannot be read.
std::string FileText(const std::string& path);

} // namespace dxf_test
