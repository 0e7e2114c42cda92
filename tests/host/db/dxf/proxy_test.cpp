#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/record_reader.h"
#include "host/db/entities/proxy_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An entity of a class nobody registered, with the CLASSES entry a CAD program writes for it.
const std::string kForeign =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1018\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nTCH_TEXT\n  2\nTDbText\n  3\nTch Application\n 90\n1151\n"
    " 91\n1\n280\n0\n281\n1\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nTCH_TEXT\n  5\n3F\n330\n1F\n100\nAcDbEntity\n  8\n0\n 62\n3\n"
    "100\nTDbText\n 10\n12.5\n 20\n7.25\n 30\n0\n  1\n\xB1\xEA\xCC\xE2 \\U+00B0\n 40\n3.5\n 70\n2\n"
    "310\n0A0B0C\n1001\nTCH\n1000\nx\n  0\nENDSEC\n  0\nEOF\n";

// The groups of the first record of `type` from its first subclass marker that is not AcDbEntity on.
std::vector<std::pair<int, std::string>> SubclassGroups(const std::string& text, std::string_view type) {
    host::dxf::TagReader tags(text);
    host::dxf::RecordReader records(tags);
    host::dxf::Record record;
    std::vector<std::pair<int, std::string>> out;
    while (records.next(record)) {
        if (record.type != type)
            continue;
        bool inSubclass = false;
        for (const auto& tag : record.tags) {
            if (tag.code == 100 && tag.value != "AcDbEntity")
                inSubclass = true;
            if (inSubclass)
                out.emplace_back(tag.code, std::string(tag.value));
        }
        break;
    }
    return out;
}

TEST(DxfProxy, ForeignEntityIsKeptAndWrittenBackUnchanged) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, kForeign), Acad::eOk) << host::dxf::LastDxfError();
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    ASSERT_EQ(model->entityIds().size(), 1u);
    const AcDbEntity* entity = AcDbEntity::cast(host::ObjectOf(model->entityIds()[0]));
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->isKindOf(AcDbProxyEntity::desc()));
    EXPECT_EQ(std::wstring(entity->isA()->dxfName()), L"TCH_TEXT");
    EXPECT_EQ(entity->colorIndex(), 3);
    EXPECT_EQ(entity->objectId().handle(), AcDbHandle(0x3F));

    std::string written;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, written), Acad::eOk);
    // The same groups; the text, GBK with an escape in the file read, is UTF-8 in the R2018 save.
    auto expected = SubclassGroups(kForeign, "TCH_TEXT");
    for (auto& [code, value] : expected)
        if (code == 1)
            value = "标题 °";
    EXPECT_EQ(SubclassGroups(written, "TCH_TEXT"), expected);
    // Its class is declared again for other programs.
    EXPECT_NE(written.find("  0\nCLASS\n  1\nTCH_TEXT\n  2\nTDbText\n  3\nTch Application\n 90\n1151\n"),
              std::string::npos);
}

} // namespace
