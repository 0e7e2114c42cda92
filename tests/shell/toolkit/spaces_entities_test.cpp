// Spaces, appending, erasing on locked layers, transforming, copying and exporting entities.

#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/layout.h"
#include "host/ed/sysvar_api.h"
#include "shell/extents.h"
#include "shell/layers_styles.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <filesystem>

namespace {

using SpacesEntitiesTest = ToolkitTest;

// The line belongs to the caller and to no database until Append_Entity takes it over.
std::unique_ptr<AcDbLine> Line(double x1, double y1, double x2, double y2) {
    return std::make_unique<AcDbLine>(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
}

// The line is closed again on append and lies in model space, the default owner. A different y for
// each call keeps the lines of a test apart.
AcDbObjectId Append_Line_On(AcDbObjectId layer, double y) {
    auto line = Line(0, y, 10, y);
    return Toolkit_Spaces_Entities::Append_Entity(line, 256, true, layer);
}

TEST_F(SpacesEntitiesTest, AppendSetsOnlyColoursUpToByLayer) {
    New_Drawing();
    struct Case {
        Adesk::UInt32 colour;
        int expected;
    };
    // Values from 0 to 256, where 256 is ByLayer, replace the colour. 257 and -1, which becomes
    // the largest unsigned value, lie above that range and leave the line's own colour 5.
    for (const Case c :
         {Case{256, 256}, Case{0, 0}, Case{3, 3}, Case{257, 5}, Case{static_cast<Adesk::UInt32>(-1), 5}}) {
        SCOPED_TRACE(c.colour);
        auto line = Line(0, 0, 1, 1);
        line->setColorIndex(5);
        const AcDbObjectId id =
            Toolkit_Spaces_Entities::Append_Entity(line, c.colour, true, AcDbObjectId::kNull);
        ASSERT_FALSE(id.isNull());
        // A successful append hands the entity to the database and leaves the caller's pointer
        // null, so from here on the entity is reached through its id.
        EXPECT_EQ(line, nullptr);
        AcDbEntityPointer appended(id, AcDb::kForRead);
        EXPECT_EQ(appended->colorIndex(), c.expected);
        EXPECT_EQ(appended->blockId(), Db()->modelSpaceId());
    }
}

TEST_F(SpacesEntitiesTest, AnEntityLeftOpenTakesFurtherChangesAndARefusedOneStaysWithTheCaller) {
    New_Drawing();
    const AcDbObjectId layer = Toolkit_Layers::Get_Layer(CString("MARKS"));
    auto text = std::make_unique<AcDbText>(AcGePoint3d(0, 0, 0), L"A");
    // The plain pointer is taken before the append because text is null afterwards, while the
    // object itself lives on in the database.
    AcDbText* open = text.get();
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(text, 1, false, layer);
    ASSERT_FALSE(id.isNull());
    // With the third argument false the entity stays open for write, and closing it becomes the
    // caller's duty. It must be closed before the read below, since an object open for write
    // cannot be opened again for read.
    EXPECT_TRUE(open->isWriteEnabled());
    open->setTextString(L"B");
    open->close();
    AcDbObjectPointer<AcDbText> reread(id, AcDb::kForRead);
    EXPECT_EQ(CString(reread->textStringConst()).ToUtf8(), "B");
    EXPECT_EQ(reread->layerId(), layer);
    reread.close();

    // An owner that is not a block record: nothing is appended and nothing changes.
    auto refused = Line(0, 0, 1, 1);
    refused->setColorIndex(4);
    // The last argument names the owner, and a layer id is not a block record. The owner has to be
    // checked before the colour is set: the line keeps colour 4 although 1 was asked for.
    EXPECT_TRUE(Toolkit_Spaces_Entities::Append_Entity(refused, 1, true, layer, layer).isNull());
    // After a refusal the caller still owns the line, so its pointer must not have been emptied.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->colorIndex(), 4);
    EXPECT_TRUE(refused->objectId().isNull());
}

TEST_F(SpacesEntitiesTest, TheCurrentSpaceIsPaperOnlyForViewportOne) {
    New_Drawing();
    // CVPORT 1 is the paper space viewport itself; higher numbers are viewports that work in model
    // space.
    for (short cvport : {1, 2, 3}) {
        SCOPED_TRACE(cvport);
        resbuf value{};
        value.restype = RTSHORT;
        value.resval.rint = cvport;
        ASSERT_EQ(acedSetVar(L"CVPORT", &value), RTNORM);
        AcDbBlockTableRecord* space = Toolkit_Spaces_Entities::Open_Current_Space(Db(), false);
        ASSERT_NE(space, nullptr);
        CString name;
        space->getName(name);
        // Open_Current_Space returns an open record that the caller has to close. Leaving it open
        // would get in the way of later opens in this loop.
        space->close();
        EXPECT_EQ(name.ToUtf8(), cvport == 1 ? "*Paper_Space" : "*Model_Space");
        EXPECT_EQ(Toolkit_Spaces_Entities::Is_Paper_Space_Active(), cvport == 1);
    }
}

TEST_F(SpacesEntitiesTest, ALayoutBlockMakesItsLayoutCurrent) {
    New_Drawing();
    AcDbLayoutManager* layouts = acdbHostApplicationServices()->layoutManager();
    CString layout;
    // A null id has to be tolerated; it changes nothing that the checks below can see.
    Toolkit_Spaces_Entities::Activate_Block_Layout(AcDbObjectId::kNull);
    Toolkit_Spaces_Entities::Activate_Block_Layout(Db()->modelSpaceId());
    ASSERT_EQ(layouts->getActiveLayoutName(layout, true, Db()), Acad::eOk);
    EXPECT_EQ(layout.ToUtf8(), "Model");
    Toolkit_Spaces_Entities::Activate_Block_Layout(Db()->paperSpaceId());
    ASSERT_EQ(layouts->getActiveLayoutName(layout, true, Db()), Acad::eOk);
    EXPECT_EQ(layout.ToUtf8(), "Layout1");
    // Making a paper space layout current also turns TILEMODE off, which is how the drawing
    // records that it has left the Model tab.
    EXPECT_FALSE(Db()->tilemode());
}

TEST_F(SpacesEntitiesTest, EraseUnlockedErasesAndPutsEachLayersLockBack) {
    New_Drawing();
    const AcDbObjectId locked_a = Toolkit_Layers::Get_Layer(CString("A"));
    const AcDbObjectId locked_b = Toolkit_Layers::Get_Layer(CString("B"));
    const AcDbObjectId open_c = Toolkit_Layers::Get_Layer(CString("C"));
    AcDbObjectIdArray ids;
    // The lines are drawn before the layers are locked. Layer A appears first and last with B and
    // C between, so the erase meets a layer again after dealing with others and still has to put
    // its lock back correctly.
    ids.append(Append_Line_On(locked_a, 0));
    ids.append(Append_Line_On(locked_b, 1));
    ids.append(Append_Line_On(open_c, 2));
    ids.append(Append_Line_On(locked_a, 3));
    const AcDbObjectId single = Append_Line_On(locked_b, 4);
    Toolkit_Layers::Set_Layer_State(locked_a, kLayer_Locked, true);
    Toolkit_Layers::Set_Layer_State(locked_b, kLayer_Locked, true);

    // The plain erase is refused on a locked layer. This also proves that the locks are in force
    // before the unlocking variants are tried.
    EXPECT_FALSE(Toolkit_Spaces_Entities::Erase_Entity(single));
    EXPECT_TRUE(Toolkit_Spaces_Entities::Erase_Entity_Unlocked(single));
    EXPECT_TRUE(single.isErased());
    EXPECT_TRUE(Toolkit_Spaces_Entities::Erase_Entities_Unlocked(ids));
    for (const AcDbObjectId& id : ids)
        EXPECT_TRUE(id.isErased());
    EXPECT_TRUE(Toolkit_Layers::Get_Layer_State(locked_a, kLayer_Locked));
    EXPECT_TRUE(Toolkit_Layers::Get_Layer_State(locked_b, kLayer_Locked));
    // Layer C was not locked at the start, so restoring the locks must not lock it.
    EXPECT_FALSE(Toolkit_Layers::Get_Layer_State(open_c, kLayer_Locked));
    // Already erased: each one fails, the answer is false, the locks stay.
    EXPECT_FALSE(Toolkit_Spaces_Entities::Erase_Entities_Unlocked(ids));
    // An empty list has no entity that could fail, so it counts as success.
    EXPECT_TRUE(Toolkit_Spaces_Entities::Erase_Entities_Unlocked(AcDbObjectIdArray()));
    EXPECT_TRUE(Toolkit_Layers::Get_Layer_State(locked_a, kLayer_Locked));
}

TEST_F(SpacesEntitiesTest, TransformsMoveRotateAndScaleAboutTheBasePoint) {
    New_Drawing();
    auto line = Line(10, 0, 20, 0);
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(line, 256, true, AcDbObjectId::kNull);
    // The move takes the line to (15, 5)-(25, 5). The quarter turn in radians about (15, 5) puts
    // its end at (15, 15), and doubling the length from the same point gives (15, 25). The start
    // lies on the base point and stays there.
    Toolkit_Spaces_Entities::Move_Entity(id, 5, 5, 0);
    Toolkit_Spaces_Entities::Rotate_Entity(id, 3.14159265358979323846 / 2, AcGePoint3d(15, 5, 0));
    Toolkit_Spaces_Entities::Scale_Entity(id, AcGePoint3d(15, 5, 0), 2.0);
    AcDbObjectPointer<AcDbLine> moved(id, AcDb::kForRead);
    EXPECT_NEAR(moved->startPoint().x, 15.0, 1e-9);
    EXPECT_NEAR(moved->startPoint().y, 5.0, 1e-9);
    EXPECT_NEAR(moved->endPoint().x, 15.0, 1e-9);
    EXPECT_NEAR(moved->endPoint().y, 25.0, 1e-9);
}

TEST_F(SpacesEntitiesTest, BlockEntitiesAreCollectedInOrderAndAppended) {
    Open_Fixture("toolkit_blocks.dxf");
    AcDbObjectIdArray ids;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, Db()->modelSpaceId());
    const int count = ids.length();
    ASSERT_EQ(count, 5);
    // Collecting appends to the list without looking for repeats, so a second run doubles it and
    // entry count equals entry 0. Callers that want a fresh list have to empty it first.
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, Db()->modelSpaceId());
    EXPECT_EQ(ids.length(), 2 * count);
    EXPECT_EQ(ids[count], ids[0]);
    CString name;
    EXPECT_TRUE(Toolkit_Spaces_Entities::Block_Reference_Name(ids[0], name));
    EXPECT_EQ(name.ToUtf8(), "PART");
    // The id of a block reference is not that of a block record, so the name lookup answers false,
    // and collecting from it below adds nothing.
    EXPECT_FALSE(Toolkit_Spaces_Entities::Block_Record_Name(ids[0], name));
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, ids[0]);
    EXPECT_EQ(ids.length(), 2 * count);
}

TEST_F(SpacesEntitiesTest, TheDrawingNameLosesOnlyItsLastExtension) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"plan.dwg", "plan"}, {"a.b.dwg", "a.b"}, {".hidden", ".hidden"}, {"noext", "noext"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path copy = m_dir / c.file;
        // The DXF fixture is copied under each name, ".dwg" and no extension included, so opening
        // it cannot depend on the extension.
        std::filesystem::copy_file(std::filesystem::path(QUORLIN_FIXTURES) / "toolkit_texts.dxf", copy);
        Acad::ErrorStatus status = Acad::eOk;
        ASSERT_NE(m_host->documents().Open(CString(copy.c_str()), status), nullptr);
        Lock();
        EXPECT_EQ(Toolkit_Spaces_Entities::Current_Drawing_Name().ToUtf8(), c.name);
    }
}

TEST_F(SpacesEntitiesTest, ACopyIsMovedAndTheOriginalStays) {
    New_Drawing();
    auto line = Line(0, 0, 10, 0);
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(line, 2, true, AcDbObjectId::kNull);
    // The copy moves by the vector from the first point to the second, here 100 along y, and keeps
    // the colour of the original.
    const AcDbObjectId copy =
        Toolkit_Spaces_Entities::Copy_Entity(id, AcGePoint3d(0, 0, 0), AcGePoint3d(0, 100, 0));
    ASSERT_FALSE(copy.isNull());
    AcDbObjectPointer<AcDbLine> copied(copy, AcDb::kForRead);
    EXPECT_NEAR(copied->startPoint().y, 100.0, 1e-9);
    EXPECT_EQ(copied->colorIndex(), 2);
    copied.close();
    AcDbObjectIdArray ids;
    ids.append(id);
    // The null id is skipped without spoiling the rest: two ids go in, one copy comes out. With
    // the original and the single copy made before, model space then holds 3 entities.
    ids.append(AcDbObjectId::kNull);
    const AcDbObjectIdArray copies =
        Toolkit_Spaces_Entities::Copy_Entities(ids, AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    ASSERT_EQ(copies.length(), 1);
    EXPECT_EQ(Model_Ids().length(), 3);
}

TEST_F(SpacesEntitiesTest, PointListsGiveTheirBounds) {
    AcGePoint3dArray points;
    // The starting values are not zero, so the checks show that an empty list actively sets the
    // size to 0 and the centre to the origin.
    double width = 1, height = 1;
    AcGePoint3d centre(1, 1, 1);
    Toolkit_Spaces_Entities::Point_Array_Box(points, width, height, centre);
    EXPECT_EQ(width, 0.0);
    EXPECT_TRUE(centre.isEqualTo(AcGePoint3d::kOrigin));
    points.append(AcGePoint3d(-2, 4, 9));
    points.append(AcGePoint3d(6, -4, -9));
    Toolkit_Spaces_Entities::Point_Array_Box(points, width, height, centre);
    // x runs from -2 to 6 and y from -4 to 4, so both sides are 8 and the centre is (2, 0).
    EXPECT_EQ(width, 8.0);
    EXPECT_EQ(height, 8.0);
    EXPECT_TRUE(centre.isEqualTo(AcGePoint3d(2, 0, 0)));
    double min_x = 42, max_x = 42, min_y = 42, max_y = 42;
    // Unlike Point_Array_Box, this function leaves its outputs as they were when the list is
    // empty, so a caller has to set them beforehand.
    Toolkit_Spaces_Entities::Point2d_Array_Bounds(AcGePoint2dArray(), min_x, max_x, min_y, max_y);
    EXPECT_EQ(min_x, 42.0);
    AcGePoint2dArray flat;
    flat.append(AcGePoint2d(1, 2));
    const AcGePoint3dArray lifted = Toolkit_Spaces_Entities::Points2d_To_3d(flat);
    ASSERT_EQ(lifted.length(), 1);
    EXPECT_TRUE(lifted[0].isEqualTo(AcGePoint3d(1, 2, 0)));
}

// The subclass adds nothing; it gathers the export tests in a suite of their own with the same
// fixture.
class ExportTest : public SpacesEntitiesTest {};

// What an exported file holds: the entities of its model space, and the number and box of the
// entities of its frame block (-1 entities when the file cannot be read or has no such block).
struct Exported {
    int model_entities = -1;
    int block_entities = -1;
    AcDbExtents box;
};

Exported Read_Export(const std::filesystem::path& file) {
    Exported exported;
    // The database is created without default contents, as readDwgFile requires, and without a
    // link to a document.
    AcDbDatabase written(false, true);
    if (written.readDwgFile(CString(file.c_str())) != Acad::eOk)
        return exported;
    AcDbObjectIdArray model;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(model, written.modelSpaceId());
    exported.model_entities = model.length();
    AcDbBlockTable* table = nullptr;
    if (written.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return exported;
    AcDbObjectId block;
    for (const AcDbObjectId& id : table->recordIds()) {
        CString name;
        // The test accepts names that start with Z_TK_BK, so a suffix does no harm. If several
        // blocks match, the last one in the table is used.
        if (Toolkit_Spaces_Entities::Block_Record_Name(id, name) && name.Find(L"Z_TK_BK") == 0)
            block = id;
    }
    // The table is closed before the early return below, so both ways out leave it closed.
    table->close();
    if (block.isNull())
        return exported;
    AcDbObjectIdArray contents;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(contents, block);
    exported.block_entities = contents.length();
    for (const AcDbObjectId& id : contents) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        AcDbExtents one;
        entity->getGeomExtents(one);
        // The entity boxes are united in the block's own coordinates, which is what lets the tests
        // check where the block's origin lies.
        exported.box.addExt(one);
    }
    return exported;
}

TEST_F(ExportTest, TheExportedBlockIsCentredOnTheOrigin) {
    New_Drawing();
    AcDbObjectIdArray ids;
    auto first = Line(50, 25, 150, 25);
    ids.append(Toolkit_Spaces_Entities::Append_Entity(first, 256, true, AcDbObjectId::kNull));
    auto second = Line(100, 0, 100, 100);
    ids.append(Toolkit_Spaces_Entities::Append_Entity(second, 256, true, AcDbObjectId::kNull));
    // The lines together span x 50 to 150 and y 0 to 100, with the centre at (100, 50). Taking
    // that centre away from the corners gives the expected box from (-50, -50) to (50, 50).
    const std::filesystem::path out = m_dir / "part.dxf";
    ASSERT_TRUE(
        Toolkit_Spaces_Entities::Export_Selection_To_Dwg(ids, CString(out.c_str()), CString("Z_TK_BK")));
    ASSERT_TRUE(std::filesystem::exists(out));
    // No file with the ".writing" ending may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "part.dxf.writing"));
    const Exported exported = Read_Export(out);
    // The lines are stored in the block definition alone; model space of the written file has no
    // entities, not even a reference to the block.
    EXPECT_EQ(exported.model_entities, 0);
    ASSERT_EQ(exported.block_entities, 2);
    Expect_Box(exported.box, -50, -50, 50, 50);
}

TEST_F(ExportTest, AnExistingFileIsReplacedAndAUcsGivesTheBlockItsAxes) {
    New_Drawing();
    const std::filesystem::path out = m_dir / "frame.dxf";
    AcDbObjectIdArray first;
    auto wide = Line(0, 0, 200, 0);
    first.append(Toolkit_Spaces_Entities::Append_Entity(wide, 256, true, AcDbObjectId::kNull));
    ASSERT_TRUE(
        Toolkit_Spaces_Entities::Export_Selection_To_Dwg(first, CString(out.c_str()), CString("Z_TK_BK")));
    // The line is 200 long and gets centred, so it runs from -100 to 100.
    Expect_Box(Read_Export(out).box, -100, 0, 100, 0);
    // The same file again, from a line drawn along world Y under a UCS whose X axis runs along
    // world Y: the block holds it along its own X axis.
    g_Ucs_Transform.Active = true;
    g_Ucs_Transform.Ucs_To_World.setCoordSystem(AcGePoint3d(10, 10, 0), AcGeVector3d(0, 1, 0),
                                                AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
    // The two matrices are used as a pair, so the inverse has to be renewed whenever Ucs_To_World
    // changes.
    g_Ucs_Transform.World_To_Ucs = g_Ucs_Transform.Ucs_To_World.inverse();
    AcDbObjectIdArray second;
    // In the UCS the line runs from x = -10 to x = 50 at y = -40. Centred, that is -30 to 30 at y
    // = 0. A box still reaching to 100 would mean that the old file had survived.
    auto tall = Line(50, 0, 50, 60);
    second.append(Toolkit_Spaces_Entities::Append_Entity(tall, 256, true, AcDbObjectId::kNull));
    ASSERT_TRUE(
        Toolkit_Spaces_Entities::Export_Selection_To_Dwg(second, CString(out.c_str()), CString("Z_TK_BK")));
    Expect_Box(Read_Export(out).box, -30, 0, 30, 0);
    // The transform is a global, so it is reset here to keep this UCS out of the tests that run
    // later.
    Reset_Ucs_Transform(g_Ucs_Transform);
}

TEST_F(ExportTest, AFailedWriteAnswersFalseAndLeavesNoFile) {
    New_Drawing();
    AcDbObjectIdArray ids;
    auto line = Line(0, 0, 1, 1);
    ids.append(Toolkit_Spaces_Entities::Append_Entity(line, 256, true, AcDbObjectId::kNull));
    // The folder does not exist, so the file cannot be created. The check below looks at the
    // folder itself: a failed export must not create that either.
    const std::filesystem::path out = m_dir / "no_such_folder" / "part.dxf";
    EXPECT_FALSE(
        Toolkit_Spaces_Entities::Export_Selection_To_Dwg(ids, CString(out.c_str()), CString("Z_TK_BK")));
    EXPECT_FALSE(std::filesystem::exists(out.parent_path()));
}

// The ids of a space are its live entities in order, before any erase, after one and after undo.
TEST_F(SpacesEntitiesTest, TheIdsOfASpaceAreItsLiveEntitiesInOrder) {
    New_Drawing();
    const AcDbObjectId layer = Db()->layerZero();
    const AcDbObjectId a = Append_Line_On(layer, 0), b = Append_Line_On(layer, 1),
                       c = Append_Line_On(layer, 2);
    const auto erase = [](AcDbObjectId id, bool erasing) {
        // The last argument allows erased objects to be opened; without it, b could not be opened
        // again to undo its erase.
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);
        ASSERT_EQ(entity.openStatus(), Acad::eOk);
        ASSERT_EQ(entity->erase(erasing), Acad::eOk);
    };
    // Vectors are compared so that order counts, not just which ids are present.
    const auto expect = [](std::initializer_list<AcDbObjectId> ids) {
        const AcDbObjectIdArray found = Model_Ids();
        EXPECT_EQ(std::vector<AcDbObjectId>(found.begin(), found.end()), std::vector<AcDbObjectId>(ids));
    };
    expect({a, b, c});
    erase(b, true);
    expect({a, c});
    // The new line is added while b is erased and has to come after c, the last live entity.
    const AcDbObjectId d = Append_Line_On(layer, 3);
    expect({a, c, d});
    // Undoing the erase brings b back to its old place between a and c, not to the end, so an
    // erased entity has to keep its position in the space.
    erase(b, false);
    expect({a, b, c, d});
}

} // namespace
