// Dimensions, wipeouts, tables and regions made in code: saved, read back, and accepted by ezdxf.

#include "describe_database.h"
#include "round_trip_support.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/region.h"
#include "host/db/entities/table.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using dxf_test::AddBlock;
using dxf_test::Append;
using dxf_test::ExpectAuditClean;

// Takes the first id in the style table's own order, whatever the style is called. The id is null
// when the table holds no record, and AddDimension passes it on unchecked.
AcDbObjectId FirstDimStyle(AcDbDatabase& db) {
    const auto* styles = AcDbSymbolTable::cast(host::ObjectOf(db.dimStyleTableId()));
    return styles != nullptr && !styles->recordIds().empty() ? styles->recordIds().front()
                                                             : AcDbObjectId::kNull;
}

// A failed write marks the test as failed but still returns whatever text there is, so the caller
// runs on. Tests that look at LastDxfWarnings do so right after this call, before another read or
// write.
std::string Save(AcDbDatabase& db) {
    std::string text;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk) << host::dxf::LastDxfError();
    return text;
}

// The first false leaves out the default drawing, so the tables and blocks have to come from the
// text. The caller owns the database, and pointers got from it through Only are good only while it
// lives.
std::unique_ptr<AcDbDatabase> Load(const std::string& text) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(*db, text), Acad::eOk) << host::dxf::LastDxfError();
    return db;
}

// Finds the single live entity of class T in model space, or null when there is none. With two of
// them the test fails at the second and the later one is returned, so a caller's null check alone
// does not prove uniqueness.
template <typename T> const T* Only(AcDbDatabase& db) {
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    const T* found = nullptr;
    for (AcDbObjectId id : model->entityIds())
        if (const T* entity = T::cast(host::ObjectOf(id)); entity != nullptr && !id.isErased()) {
            EXPECT_EQ(found, nullptr) << "more than one";
            found = entity;
        }
    return found;
}

// The definition points a file keeps for each kind (0 rotated ... 6 ordinate), by index.
constexpr int kPointsOfKind[7][AcDbDimension::kNumDefinitionPoints] = {
    {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}, {1, 1, 1, 1, 1}, {1, 0, 0, 1, 0},
    {1, 0, 0, 1, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 0, 0}};

// A dimension of each kind, its block holding a line and the measured text.
AcDbObjectId AddDimension(AcDbDatabase& db, int type, const wchar_t* blockName, double x) {
    // The block is filled before the dimension refers to it. Its two entities, a line and a text,
    // are what the block name test counts after reading back.
    const AcDbObjectId block = AddBlock(db, blockName);
    Append(block, new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 30, 0, 0)));
    Append(block, new AcDbText(AcGePoint3d(x + 12, 1, 0), L"30", db.textstyle(), 2.5, 0.0));
    auto* dim = new AcDbDimension();
    EXPECT_EQ(dim->setDimensionType(type), Acad::eOk);
    dim->setDimBlockId(block);
    dim->setDimensionStyle(FirstDimStyle(db));
    // Sets only the points the kind keeps, since a value at another index would be lost in the
    // file. Type 3 has the row 1, 0, 0, 1, 0, so with x = 300 it gets point 0 at (330, 0, 0) and
    // point 3 at (330, 30, 0).
    for (int i = 0; i < AcDbDimension::kNumDefinitionPoints; ++i)
        if (kPointsOfKind[type][i] != 0)
            dim->setDefinitionPoint(i, AcGePoint3d(x + 30, 10.0 * i, 0));
    dim->setTextPosition(AcGePoint3d(x + 15, 12, 0));
    dim->setMeasurement(30.0);
    // The <> in a dimension's text stands for the measured value; the characters before it also
    // put text outside ASCII through the save. Only type 1 has a text of its own here.
    if (type == 1)
        dim->setDimensionText(L"长度 <>");
    if (type == 3)
        dim->setTextRotation(0.5);
    return Append(db.modelSpaceId(), dim);
}

TEST(DxfDimension, EachKindComesBackWithItsBlockAndStyle) {
    AcDbDatabase db(true, true);
    // Steps of 100 keep the 30 wide drawings apart, and the block number is the type plus one, so
    // type 6 owns *D7, the name looked for in the description below.
    for (int type = 0; type <= 6; ++type)
        AddDimension(db, type, (L"*D" + std::to_wstring(type + 1)).c_str(), 100.0 * type);
    const std::string text = Save(db);
    auto reloaded = Load(text);
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    const std::string described = DescribeDatabase(db);
    EXPECT_EQ(DescribeDatabase(*reloaded), described);
    EXPECT_NE(described.find("type=6 block=*D7 style=Standard"), std::string::npos) << described;
    // A second save and load has to give the same description too, which catches a value that
    // shifts a little with each pass.
    EXPECT_EQ(DescribeDatabase(*Load(Save(*reloaded))), described);
    ExpectAuditClean(text, "dimensions");
}

TEST(DxfDimension, BlockThatIsNotAnonymousIsWrittenAsAnAnonymousOne) {
    AcDbDatabase db(true, true);
    AddDimension(db, 1, L"DIMBLOCK", 0.0);
    const std::string text = Save(db);
    // The old name may appear nowhere in the text, neither at the block nor at the dimension that
    // refers to it.
    EXPECT_EQ(text.find("DIMBLOCK"), std::string::npos);
    auto reloaded = Load(text);
    const auto* dim = Only<AcDbDimension>(*reloaded);
    ASSERT_NE(dim, nullptr);
    const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(dim->dimBlockId()));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->nameText(), L"*D1");
    EXPECT_TRUE(block->isAnonymous());
    EXPECT_EQ(block->entityIds().size(), 2u);
    ExpectAuditClean(text, "dimension_block_name");
}

TEST(DxfDimension, MovedDimensionKeepsWhereItIsDrawn) {
    AcDbDatabase db(true, true);
    const AcDbObjectId id = AddDimension(db, 0, L"*D1", 0.0);
    {
        // The inner scope closes the dimension before it is measured and saved. The block position
        // is set first, so the rotation of 0.5 radians about (1, 2) acts on a dimension that was
        // already moved.
        AcDbObjectPointer<AcDbDimension> dim(id, AcDb::kForWrite);
        ASSERT_EQ(dim.openStatus(), Acad::eOk);
        dim->setDimBlockPosition(AcGePoint3d(5, 5, 0));
        ASSERT_EQ(dim->transformBy(AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis, AcGePoint3d(1, 2, 0))),
                  Acad::eOk);
    }
    // The extents are compared instead of the stored position and angle: they show where the
    // dimension ends up, however the file splits the movement between its values.
    AcDbExtents before, after;
    ASSERT_EQ(Only<AcDbDimension>(db)->getGeomExtents(before), Acad::eOk);
    const std::string text = Save(db);
    auto reloaded = Load(text);
    ASSERT_EQ(Only<AcDbDimension>(*reloaded)->getGeomExtents(after), Acad::eOk);
    EXPECT_TRUE(before.minPoint().isEqualTo(after.minPoint())) << after.minPoint().x;
    EXPECT_TRUE(before.maxPoint().isEqualTo(after.maxPoint())) << after.maxPoint().x;
    ExpectAuditClean(text, "moved_dimension");
}

TEST(DxfWipeout, BoundaryComesBack) {
    AcDbDatabase db(true, true);
    auto* wipeout = new AcDbWipeout();
    AcGePoint2dArray points;
    for (const AcGePoint2d& p :
         {AcGePoint2d(10, 10), AcGePoint2d(50, 12), AcGePoint2d(40, 30), AcGePoint2d(12, 25)})
        points.append(p);
    ASSERT_EQ(wipeout->setFrom(points, AcGeVector3d::kZAxis), Acad::eOk);
    Append(db.modelSpaceId(), wipeout);
    const std::string text = Save(db);
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    auto reloaded = Load(text);
    const auto* back = Only<AcDbWipeout>(*reloaded);
    ASSERT_NE(back, nullptr);
    AcGePoint3dArray vertices;
    back->getVertices(vertices);
    // Four points went in and five vertices are expected back. The loop compares the first four,
    // in the order given, and isEqualTo allows for rounding in the file's numbers.
    ASSERT_EQ(vertices.length(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(vertices[i].isEqualTo(AcGePoint3d(points[i].x, points[i].y, 0)))
            << i << ": " << vertices[i].x << "," << vertices[i].y;
    ExpectAuditClean(text, "wipeout");
}

TEST(DxfTable, GridAndTextsComeBackAndItsBlockIsMadeOnce) {
    AcDbDatabase db(true, true);
    auto* table = new AcDbTable();
    // The size comes first because the rows, columns and cells set below must exist: with 2 rows
    // and 3 columns the last valid cell is (1, 2), which is the one given A3-001.
    ASSERT_EQ(table->setSize(2, 3), Acad::eOk);
    table->setPosition(AcGePoint3d(100, 200, 0));
    table->setRowHeight(0, 8.0);
    table->setColumnWidth(2, 40.0);
    table->setTextHeight(3.5);
    table->setTextString(0, 0, L"图号");
    table->setTextString(1, 2, L"A3-001");
    Append(db.modelSpaceId(), table);
    const std::string text = Save(db);
    auto reloaded = Load(text);
    EXPECT_EQ(DescribeDatabase(*reloaded), DescribeDatabase(db));
    const std::string again = Save(*reloaded);
    // One graphics block in each file: the one read is not written again beside the new one.
    for (const std::string* file : {&text, &again}) {
        // Counts the lines that begin with *T. A second graphics block would add its record and
        // the two names in its BLOCK, making 7 instead of 4.
        std::size_t blocks = 0;
        for (std::size_t at = file->find("\n*T"); at != std::string::npos; at = file->find("\n*T", at + 1))
            ++blocks;
        EXPECT_EQ(blocks, 4u); // its record, BLOCK's 2 and 3, the table's 2
    }
    EXPECT_EQ(DescribeDatabase(*Load(again)), DescribeDatabase(db));
    ExpectAuditClean(text, "table");
}

// ezdxf's dimension carries more than the host holds: it stays as read. Its wipeout reads as one.
TEST(DxfForeign, DimensionIsKeptAsReadAndWipeoutReads) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, std::string(QUORLIN_FIXTURES) + "/drawing_objects.dxf"), Acad::eOk)
        << host::dxf::LastDxfError();
    // No dimension object may come out of this read; the proxy found next stands in its place and
    // still knows the type name it had in the file.
    EXPECT_EQ(Only<AcDbDimension>(db), nullptr);
    const auto* proxy = Only<AcDbProxyEntity>(db);
    ASSERT_NE(proxy, nullptr);
    // Wrapping both sides in CString compares the characters; bare wide string pointers would be
    // compared by address.
    EXPECT_EQ(CString(proxy->originalDxfName()), CString(L"DIMENSION"));
    const auto* wipeout = Only<AcDbWipeout>(db);
    ASSERT_NE(wipeout, nullptr);
    AcGePoint3dArray vertices;
    wipeout->getVertices(vertices);
    ASSERT_EQ(vertices.length(), 5);
    const AcGePoint3d drawn[] = {{300, 0, 0}, {340, 0, 0}, {330, 30, 0}, {305, 20, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(vertices[i].isEqualTo(drawn[i])) << i << ": " << vertices[i].x << "," << vertices[i].y;
}

TEST(DxfRegion, SaveSaysPlainlyThatARegionIsLeftOut) {
    AcDbDatabase db(true, true);
    // The outline is only the source for the region and never joins the database, so the test
    // deletes it itself once the region is made.
    auto* outline = new AcDbPolyline();
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10)})
        outline->addVertexAt(outline->numVerts(), p);
    outline->setClosed(true);
    AcDbVoidPtrArray curves, regions;
    curves.append(outline);
    ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    delete outline;
    ASSERT_EQ(regions.length(), 1);
    // The array holds untyped pointers, hence the cast. The new region belongs to the caller until
    // this append hands it to the block.
    Append(db.modelSpaceId(), static_cast<AcDbRegion*>(regions[0]));
    Append(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    const std::string text = Save(db);
    // Leaving the region out does not make the save fail: Save still expects eOk, and the count
    // and class name in the warnings are the only sign of the loss.
    EXPECT_NE(host::dxf::LastDxfWarnings().find("有 1 个 AcDbRegion 类的对象"), std::string::npos)
        << host::dxf::LastDxfWarnings();
    EXPECT_EQ(text.find("REGION"), std::string::npos);
    ExpectAuditClean(text, "region");
}

} // namespace
