#include "round_trip_support.h"

#include "ezdxf_audit.h"

#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace dxf_test {

namespace fs = std::filesystem;

TempDir::TempDir(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    fs::remove_all(path_);
}

std::string TempDir::file(const char* name) const {
    return (fs::path(path_) / name).string();
}

AcDbObjectId Append(AcDbObjectId blockId, AcDbEntity* entity) {
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    block->close();
    return id;
}

AcDbObjectId AddBlock(AcDbDatabase& db, const wchar_t* name) {
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, block), Acad::eOk);
    block->close();
    blocks->close();
    return id;
}

void AddSpatialClip(AcDbObject& reference, const AcGePoint2d& from, const AcGePoint2d& to, bool inverted) {
    EXPECT_EQ(reference.createExtensionDictionary(), Acad::eOk);
    AcDbObjectPointer<AcDbDictionary> xdict(reference.extensionDictionary(), AcDb::kForWrite);
    auto* filters = new AcDbDictionary();
    AcDbObjectId filtersId, filterId;
    EXPECT_EQ(xdict->setAt(L"ACAD_FILTER", filters, filtersId), Acad::eOk);
    auto* filter = new AcDbSpatialFilter();
    AcGePoint2dArray corners;
    corners.append(from);
    corners.append(to);
    EXPECT_EQ(filter->setDefinition(corners, AcGeVector3d::kZAxis, 0.0, 0.0, 0.0, true), Acad::eOk);
    filter->setOriginalInverseBlockXform(AcGeMatrix3d::translation(AcGeVector3d(-500, 0, 0)));
    filter->setInverted(inverted);
    EXPECT_EQ(filters->setAt(L"SPATIAL", filter, filterId), Acad::eOk);
    filter->close();
    filters->close();
}

void ExpectAuditClean(const std::string& text, const char* name) {
    if (!EzdxfAvailable())
        return;
    const fs::path path =
        fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()) + ".dxf");
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    bool clean = false;
    const std::string report = EzdxfAudit(path.string(), clean);
    fs::remove(path);
    EXPECT_TRUE(clean) << report;
}

std::string TestName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace dxf_test
