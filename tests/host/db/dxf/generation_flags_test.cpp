// Texts' generation flags (group 71 of the AcDbText subclass: 2 backwards, 4 upside down): read for
// TEXT, ATTDEF and ATTRIB with and without subclass markers, never from the attribute type an
// attribute's own subclass carries before an embedded object, and written back by a save.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "round_trip_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = QUORLIN_FIXTURES;

// Rebuilds the group 71 value from the two mirror states: mirrored in X adds 2, mirrored in Y adds
// 4, so both give 6 and an upright text 0.
int Flags(const AcDbText& text) {
    return (text.isMirroredInX() ? 2 : 0) | (text.isMirroredInY() ? 4 : 0);
}

// Null stands for two failures, a handle the database does not hold and an object that is not a T,
// so callers check it before use. The false keeps the lookup from creating an id for an unknown
// handle.
template <class T> T* ByHandle(AcDbDatabase& db, std::uint64_t handle) {
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk)
        return nullptr;
    return T::cast(host::ObjectOf(id));
}

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps the file's line ends as they are, since the searches on this text match
    // bytes. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The flags of the one text a drawing of `version` holds as `record`.
int FlagsRead(const std::string& version, const std::string& record) {
    // `record` follows the ENTITIES group directly, so it must start with its own 0 group and end
    // with a line break.
    const std::string drawing = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + version +
                                "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + record +
                                "  0\nENDSEC\n  0\nEOF\n";
    AcDbDatabase db(false, true);
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, drawing), Acad::eOk) << host::dxf::LastDxfError();
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    EXPECT_EQ(space->newIterator(it), Acad::eOk);
    // Flags never gives -1, so a record that is dropped or read as something other than a text
    // fails the comparison.
    int flags = -1;
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        // An attribute definition is an AcDbText too, so this one cast serves both kinds of
        // record.
        if (const auto* text = AcDbText::cast(entity))
            flags = Flags(*text);
        entity->close();
    }
    delete it;
    space->close();
    return flags;
}

TEST(DxfGenerationFlags, ReadFromTheTextSubclassOfEachKind) {
    struct Case {
        const char* what;
        const char* version;
        std::string record;
        int flags;
    };
    const std::string text = "  0\nTEXT\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 40\n5\n  1\nFLIP\n";
    // The string stops inside the first AcDbText subclass, so that a case can add its 71 there or
    // after the second AcDbText marker a TEXT carries.
    const std::string marked =
        "  0\nTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n1\n 20\n2\n 30\n0\n"
        " 40\n5\n  1\nFLIP\n";
    // The last case holds two 71 groups, 2 under AcDbText and 4 under AcDbAttributeDefinition.
    // Only the first is a flag, so 2 is expected; taking the last would give 4 and joining both 6.
    const Case cases[] = {
        {"an R12 text, both", "AC1009", text + " 71\n6\n", 6},
        {"an R12 text, none", "AC1009", text, 0},
        {"a marked text, backwards", "AC1015", marked + " 71\n2\n100\nAcDbText\n", 2},
        {"a marked text, upside down, its flag after the vertical mode", "AC1015",
         marked + " 72\n1\n 11\n1\n 21\n2\n 31\n0\n100\nAcDbText\n 73\n0\n 71\n4\n", 4},
        {"a marked attribute definition, its attribute type not a flag", "AC1032",
         "  0\nATTDEF\n  5\n2B\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n1\n 20\n2\n 30\n0\n 40\n5\n  "
         "1\nFLIP\n"
         " 71\n2\n100\nAcDbAttributeDefinition\n280\n0\n  3\nP\n  2\nTAG\n 70\n0\n 71\n4\n",
         2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlagsRead(c.version, c.record), c.flags) << c.what;
}

// An attribute and its definition whose own subclasses hold the attribute type 2 and 4 (multiline)
// before their embedded objects are not mirrored; with a flag in the text subclass, that flag alone.
TEST(DxfGenerationFlags, AnAttributesTypeBeforeItsEmbeddedObjectIsNoFlag) {
    const std::string original = ReadBytes(kFixtures / "embedded_object_attributes.dxf");
    {
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, original), Acad::eOk) << host::dxf::LastDxfError();
        ASSERT_NE(ByHandle<AcDbAttributeDefinition>(db, 0x33), nullptr);
        ASSERT_NE(ByHandle<AcDbAttribute>(db, 0x38), nullptr);
        EXPECT_EQ(Flags(*ByHandle<AcDbAttributeDefinition>(db, 0x33)), 0);
        EXPECT_EQ(Flags(*ByHandle<AcDbAttribute>(db, 0x38)), 0);
    }
    // The attribute's text subclass given an upside-down flag, before its attribute subclass.
    std::string flagged = original;
    const std::size_t attribute = flagged.find("  5\n38\n");
    ASSERT_NE(attribute, std::string::npos);
    // The line break after the name keeps the search from stopping at AcDbAttributeDefinition, and
    // starting at the handle skips the records before this one.
    const std::size_t subclass = flagged.find("100\nAcDbAttribute\n", attribute);
    ASSERT_NE(subclass, std::string::npos);
    // Put just before the marker, the group becomes the last one of the preceding subclass, while
    // the groups of the attribute's own subclass stay behind the marker.
    flagged.insert(subclass, " 71\n4\n");
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, flagged), Acad::eOk) << host::dxf::LastDxfError();
    const auto* read = ByHandle<AcDbAttribute>(db, 0x38);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Flags(*read), 4);
}

TEST(DxfGenerationFlags, ASaveWritesThemInTheTextSubclassAndReadsThemBack) {
    AcDbDatabase db(true, true);
    std::vector<AcDbObjectId> texts;
    for (int flags = 0; flags <= 6; flags += 2) {
        auto* text = new AcDbText({10.0 * flags, 0, 0}, L"FLIP", AcDbObjectId::kNull, 5);
        text->setHorizontalMode(AcDb::kTextRight);
        text->setAlignmentPoint({10.0 * flags, 0, 0});
        text->mirrorInX((flags & 2) != 0);
        text->mirrorInY((flags & 4) != 0);
        texts.push_back(dxf_test::Append(db.modelSpaceId(), text));
    }
    const AcDbObjectId block = dxf_test::AddBlock(db, L"TAGGED");
    auto* definition = new AcDbAttributeDefinition({0, 0, 0}, L"FLIP", L"NO", L"number");
    definition->mirrorInY(true);
    texts.push_back(dxf_test::Append(block, definition));
    const AcDbObjectId reference =
        dxf_test::Append(db.modelSpaceId(), new AcDbBlockReference({0, 50, 0}, block));
    {
        // The reference is open for writing while it takes the attribute. Both are closed before
        // the save, and the attribute's id joins the list last.
        AcDbBlockReference* opened = nullptr;
        ASSERT_EQ(acdbOpenObject(opened, reference, AcDb::kForWrite), Acad::eOk);
        auto* attribute = new AcDbAttribute({0, 50, 0}, L"FLIP", L"NO");
        attribute->mirrorInX(true);
        AcDbObjectId id;
        ASSERT_EQ(opened->appendAttribute(id, attribute), Acad::eOk);
        attribute->close();
        opened->close();
        texts.push_back(id);
    }
    // In the order `texts` was filled: four texts with flags 0, 2, 4 and 6, then the definition
    // mirrored in Y, then the attribute mirrored in X.
    const std::vector<int> expected = {0, 2, 4, 6, 4, 2};

    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
    AcDbDatabase reread(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reread, saved), Acad::eOk) << host::dxf::LastDxfError();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        // Handles outlive the save, so the handle from the first database finds the same text in
        // the one read back.
        const AcDbHandle handle = texts[i].handle();
        AcDbObjectId id;
        ASSERT_EQ(reread.getAcDbObjectId(id, false, handle), Acad::eOk);
        const auto* text = AcDbText::cast(host::ObjectOf(id));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Flags(*text), expected[i]);
        // In the record: the flag among the text subclass's groups, none for an upright text.
        char hex[32];
        // Group 5 holds the handle in upper-case hexadecimal: 42 is looked for as "2A".
        std::snprintf(hex, sizeof hex, "  5\n%llX\n", static_cast<unsigned long long>(handle.value()));
        const std::size_t at = saved.find(hex);
        ASSERT_NE(at, std::string::npos);
        const std::size_t from = saved.find("100\nAcDbText\n", at);
        // Starting one past `from` skips the marker's own "100", so the slice is the first
        // AcDbText subclass alone. A value line ending in 100 would cut it short.
        const std::size_t to = saved.find("100\n", from + 1);
        const std::string groups = saved.substr(from, to - from);
        EXPECT_EQ(groups.find(" 71\n" + std::to_string(expected[i]) + "\n") != std::string::npos,
                  expected[i] != 0)
            << groups;
        // The check before this one looks for the exact value; this one adds that an upright text
        // has no 71 group of any value.
        EXPECT_EQ(groups.find(" 71\n") != std::string::npos, expected[i] != 0) << groups;
    }
}

} // namespace
