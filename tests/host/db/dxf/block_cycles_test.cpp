// Blocks that reference each other: the read names each cycle, keeps every record, and the walks
// into blocks (extents, explode) end once around the cycle.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFixture = std::string(QUORLIN_FIXTURES) + "/cyclic_blocks.dxf";

std::string Groups(const std::vector<std::pair<int, std::string>>& pairs) {
    std::string text;
    for (const auto& [code, value] : pairs)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

std::string Block(const std::string& name, const std::string& body) {
    return Groups({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) + body +
           Groups({{0, "ENDBLK"}, {8, "0"}});
}

std::string Insert(const std::string& name) {
    return Groups({{0, "INSERT"}, {8, "0"}, {2, name}, {10, "0"}, {20, "0"}, {30, "0"}});
}

// A dimension drawn by `block`: as another program writes one (more groups than the host holds,
// so it is kept as read), or as an R12 file has it.
std::string Dimension(const std::string& block, bool modern) {
    if (!modern)
        return Groups({{0, "DIMENSION"},
                       {8, "0"},
                       {2, block},
                       {10, "0"},
                       {20, "0"},
                       {30, "0"},
                       {11, "5"},
                       {21, "5"},
                       {31, "0"},
                       {70, "0"},
                       {13, "0"},
                       {23, "0"},
                       {33, "0"},
                       {14, "10"},
                       {24, "0"},
                       {34, "0"}});
    return Groups({{0, "DIMENSION"},
                   {8, "0"},
                   {100, "AcDbEntity"},
                   {100, "AcDbDimension"},
                   {280, "0"},
                   {2, block},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {11, "5"},
                   {21, "5"},
                   {31, "0"},
                   {70, "32"},
                   {71, "5"},
                   {42, "10"},
                   {3, "Standard"},
                   {100, "AcDbAlignedDimension"},
                   {13, "0"},
                   {23, "0"},
                   {33, "0"},
                   {14, "10"},
                   {24, "0"},
                   {34, "0"},
                   {100, "AcDbRotatedDimension"}});
}

std::string Line() {
    return Groups({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
}

// An R12 drawing of blocks and model-space entities, without header or tables.
std::string Drawing(const std::string& blocks, const std::string& entities) {
    return Groups({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks +
           Groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities +
           Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

struct Shape {
    const char* name;
    std::string text;
    std::vector<std::string> notes; // the read's notes, in order
};

TEST(BlockCycles, EachCycleIsNamedOnce) {
    const std::vector<Shape> shapes = {
        {"none",
         Drawing(Block("A", Insert("B") + Insert("B")) + Block("B", Line()), Insert("A") + Insert("B")),
         {}},
        {"itself",
         Drawing(Block("A", Line() + Insert("A") + Insert("A")), Insert("A")),
         {"块“A”循环引用自身（A → A）：绘制、分解、范围和选择到循环处为止，图形内容原样保留"}},
        {"pair",
         Drawing(Block("A", Insert("B")) + Block("B", Insert("A")), Insert("A")),
         {"块“A”循环引用自身（A → B → A）：绘制、分解、范围和选择到循环处为止，图形内容原样保留"}},
        {"three, not referenced",
         Drawing(Block("A", Insert("B")) + Block("B", Insert("C")) + Block("C", Insert("A")), ""),
         {"块“A”循环引用自身（A → B → C → A）：绘制、分解、范围和选择到循环处为止，图形内容原样保留"}},
        {"through a dimension's block, the dimension kept as read",
         Drawing(Block("A", Line() + Dimension("*D1", true)) + Block("*D1", Insert("A")), Insert("A")),
         {"块“A”循环引用自身（A → *D1 → A）：绘制、分解、范围和选择到循环处为止，图形内容原样保留"}},
        {"through an R12 dimension's block",
         Drawing(Block("A", Line() + Dimension("*D1", false)) + Block("*D1", Insert("A")), Insert("A")),
         {"块“A”循环引用自身（A → *D1 → A）：绘制、分解、范围和选择到循环处为止，图形内容原样保留"}},
        {"model space in itself",
         Drawing("", Insert("*Model_Space")),
         {"块“*Model_Space”循环引用自身（*Model_Space → "
          "*Model_Space）：绘制、分解、范围和选择到循环处为止，图形内容原样保留"}},
    };
    for (const Shape& shape : shapes) {
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, shape.text), Acad::eOk)
            << shape.name << ": " << host::dxf::LastDxfError();
        std::vector<std::string> notes;
        for (const std::string& line : Lines(host::dxf::LastDxfWarnings()))
            if (line.find("循环引用") != std::string::npos)
                notes.push_back(line);
        EXPECT_EQ(notes, shape.notes) << shape.name;
    }
}

class CyclicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host::dxf::ReadDxf(mDb, kFixture), Acad::eOk) << host::dxf::LastDxfError();
        mWarnings = host::dxf::LastDxfWarnings();
        const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(mDb.modelSpaceId()));
        ASSERT_NE(model, nullptr);
        for (AcDbObjectId id : model->entityIds())
            mReferences.push_back(AcDbBlockReference::cast(host::ObjectOf(id)));
        ASSERT_EQ(mReferences.size(), 2u);
        ASSERT_NE(mReferences[0], nullptr);
        ASSERT_NE(mReferences[1], nullptr);
    }

    AcDbDatabase mDb{false, true};
    std::string mWarnings;
    std::vector<AcDbBlockReference*> mReferences; // FRAME_A, SELF
};

TEST_F(CyclicFixture, ASaveKeepsEveryReferenceAndReadsBackTheSame) {
    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(mDb, saved), Acad::eOk);
    std::size_t inserts = 0;
    for (std::size_t at = saved.find("\nINSERT\n"); at != std::string::npos;
         at = saved.find("\nINSERT\n", at + 1))
        ++inserts;
    EXPECT_EQ(inserts, 6u); // two in model space, FRAME_A's, FRAME_B's and SELF's two
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), mWarnings);
    std::string again;
    ASSERT_EQ(host::dxf::WriteDxfToString(reloaded, again), Acad::eOk);
    EXPECT_TRUE(again == saved);
}

TEST_F(CyclicFixture, ExtentsTakeEachBlockOnceAroundTheCycle) {
    const AcGePoint3d expected[2][2] = {{{0, 0, 0}, {200, 100, 0}}, {{250, 20, 0}, {350, 80, 0}}};
    for (int i = 0; i < 2; ++i) {
        AcDbExtents box;
        ASSERT_EQ(mReferences[i]->getGeomExtents(box), Acad::eOk) << i;
        EXPECT_TRUE(box.minPoint().isEqualTo(expected[i][0])) << i;
        EXPECT_TRUE(box.maxPoint().isEqualTo(expected[i][1])) << i;
    }
}

TEST_F(CyclicFixture, ExplodeGivesTheBlockItselfOneLevelDown) {
    for (const auto& [index, count] : {std::pair{0, 2}, std::pair{1, 3}}) {
        AcDbVoidPtrArray pieces;
        ASSERT_EQ(mReferences[index]->explode(pieces), Acad::eOk);
        EXPECT_EQ(pieces.length(), count);
        for (void* piece : pieces)
            delete static_cast<AcDbEntity*>(piece);
    }
}

} // namespace
