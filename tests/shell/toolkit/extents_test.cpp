// Extents of block references through their contents and clips, in world and in a rotated UCS.

#include "host/db/block_geometry.h"
#include "host/db/block_table.h"
#include "host/db/dictionary.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/entities/text.h"
#include "host/db/work_budget.h"
#include "host/ed/views.h"
#include "shell/extents.h"
#include "shell/layers_styles.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using ExtentsTest = ToolkitTest;

// The frame keeps the world origin and turns only its X and Y axes. For 30 degrees the X axis is
// (0.866, 0.5) and the Y axis (-0.5, 0.866).
AcGeMatrix3d Ucs_Rotated(double degrees) {
    const double a = degrees * kPi / 180.0;
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(std::cos(a), std::sin(a), 0.0),
                       AcGeVector3d(-std::sin(a), std::cos(a), 0.0), AcGeVector3d::kZAxis);
    return ucs;
}

// The box of the corners of a rectangle rotated about the origin and moved.
AcDbExtents Rotated_Box(double x1, double y1, double x2, double y2, double degrees, AcGePoint3d at) {
    // The product applies its right-hand factor first, so the rectangle turns about the origin and
    // is then moved, as a block reference turns about its insertion point. The other order would
    // swing the insertion point round the origin as well.
    const AcGeMatrix3d move = AcGeMatrix3d::translation(at.asVector()) *
                              AcGeMatrix3d::rotation(degrees * kPi / 180.0, AcGeVector3d::kZAxis);
    // All four corners are added because after a turn any of them can be the extreme one. A 100 x
    // 50 rectangle turned by 30 degrees spans x -25 to 86.6 and y 0 to 93.3, and three different
    // corners set those limits.
    AcDbExtents box;
    for (const AcGePoint3d& corner :
         {AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y1, 0), AcGePoint3d(x2, y2, 0), AcGePoint3d(x1, y2, 0)})
        box.addPoint(move * corner);
    return box;
}

// Finds a reference by the value of one of its attributes, which tells apart references that may
// share a block. The first match in model-space order wins, and the null id means no match.
AcDbObjectId Reference_With_Attribute(const char* value) {
    for (const AcDbObjectId& id : ToolkitTest::Model_Ids()) {
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        // Opening through the typed pointer fails for entities of another class, which is how
        // lines, texts and the like are passed over.
        if (reference.openStatus() != Acad::eOk)
            continue;
        std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
        for (walk->start(); !walk->done(); walk->step()) {
            AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
            if (attribute.openStatus() == Acad::eOk &&
                CString(attribute->textStringConst()) == CString(value))
                return id;
        }
    }
    return AcDbObjectId::kNull;
}

// Finds the first reference to a named block, for cases picked by block and not by attribute
// value. Gives the null id when model space holds no such reference.
AcDbObjectId Reference_Of(const char* block_name) {
    for (const AcDbObjectId& id : ToolkitTest::Model_Ids()) {
        CString name;
        if (Toolkit_Spaces_Entities::Block_Reference_Name(id, name) && name == CString(block_name))
            return id;
    }
    return AcDbObjectId::kNull;
}

// Gives the host's own box of an entity, used as the yardstick for the plug-in's measuring. It
// stays invalid when the entity can't be opened, so callers that compare with it may check isValid
// first.
AcDbExtents Own_Geom_Box(AcDbObjectId id) {
    AcDbEntityPointer entity(id, AcDb::kForRead);
    AcDbExtents box;
    if (entity.openStatus() == Acad::eOk)
        entity->getGeomExtents(box);
    return box;
}

// One expected result: the attribute value that picks the reference and the world box it should
// measure.
struct Placed {
    const char* value;
    AcDbExtents world;
};

TEST_F(ExtentsTest, BlockReferencesMeasureTheirVisibleContentsInWorld) {
    Open_Fixture("toolkit_blocks.dxf");
    // The layer lists must be recorded before measuring. Without this step the frozen line of the
    // block would count, and MIRRORED would reach x = 2500 where 2000 is expected.
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    // The boxes follow from a visible outline of 100 x 50. Mirrored at x = 2000 it runs back to
    // 1900, and with factors 2 and 0.5 it becomes 200 x 25 from x = 3000.
    const std::vector<Placed> cases = {
        {"ROTATED", Rotated_Box(0, 0, 100, 50, 30, AcGePoint3d(1000, 0, 0))},
        {"MIRRORED", AcDbExtents(AcGePoint3d(1900, 0, 0), AcGePoint3d(2000, 50, 0))},
        {"SCALED", AcDbExtents(AcGePoint3d(3000, 0, 0), AcGePoint3d(3200, 25, 0))},
    };
    for (const Placed& placed : cases) {
        SCOPED_TRACE(placed.value);
        const AcDbExtents box = Id_Extents(Reference_With_Attribute(placed.value));
        Expect_Box(box, placed.world.minPoint().x, placed.world.minPoint().y, placed.world.maxPoint().x,
                   placed.world.maxPoint().y);
    }
}

TEST_F(ExtentsTest, FrozenAndOffContentsCountUntilTheLayersAreRecorded) {
    Open_Fixture("toolkit_blocks.dxf");
    const AcDbExtents unfiltered = Id_Extents(Reference_With_Attribute("MIRRORED"));
    // The frozen line reaches -500 in block coordinates, mirrored to x = 2500.
    EXPECT_NEAR(unfiltered.maxPoint().x, 2500.0, 1e-6);
    // The drawing itself does not change between the two measurements, only the recorded lists.
    // The second answer must therefore be worked out afresh and not taken from the first.
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    EXPECT_NEAR(Id_Extents(Reference_With_Attribute("MIRRORED")).maxPoint().x, 2000.0, 1e-6);
}

TEST_F(ExtentsTest, ARotatedReferenceIsAxisParallelInAUcsOfItsRotation) {
    Open_Fixture("toolkit_blocks.dxf");
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    // The UCS is set first and Align_View_To_Ucs then brings g_Ucs_Transform up to date with it.
    // The assertion on Active makes sure the boxes below are measured in the UCS and not in world.
    ASSERT_EQ(acedSetCurrentUCS(Ucs_Rotated(30)), Acad::eOk);
    Align_View_To_Ucs(g_Ucs_Transform, true);
    ASSERT_TRUE(g_Ucs_Transform.Active);
    // The insertion point (1000, 0) seen from axes turned by 30 degrees is (866.03, -500). The
    // reference's own 30 degrees cancel against the frame, so its box is exactly 100 x 50: x
    // 866.03 to 966.03, y -500 to -450.
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    const AcDbExtents box = Id_Extents(Reference_With_Attribute("ROTATED"));
    Expect_Box(box, 1000 * c, -1000 * s, 1000 * c + 100, -1000 * s + 50);
    // The union of several ids in the same frame.
    AcDbObjectIdArray ids;
    ids.append(Reference_With_Attribute("ROTATED"));
    ids.append(Reference_With_Attribute("SCALED"));
    // The expected union is built from the separate boxes of the two references, both measured in
    // the same UCS. Mixing in a world box would make the minimum and maximum meaningless.
    const AcDbExtents scaled = Id_Extents(ids[1]);
    const AcDbExtents both = Ids_Extents(ids);
    Expect_Box(both, std::min(box.minPoint().x, scaled.minPoint().x),
               std::min(box.minPoint().y, scaled.minPoint().y),
               std::max(box.maxPoint().x, scaled.maxPoint().x),
               std::max(box.maxPoint().y, scaled.maxPoint().y));
}

TEST_F(ExtentsTest, ReferencesWithNothingMeasurableInsideGiveTheirOwnBox) {
    Open_Fixture("toolkit_blocks.dxf");
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    for (const char* name : {"TEXTS_ONLY", "FROZEN_ONLY"}) {
        SCOPED_TRACE(name);
        const AcDbObjectId id = Reference_Of(name);
        const AcDbExtents own = Own_Geom_Box(id);
        // Without a valid box from the host, the comparison below would say nothing about the
        // fallback.
        ASSERT_TRUE(own.isValid());
        const AcDbExtents box = Id_Extents(id);
        Expect_Box(box, own.minPoint().x, own.minPoint().y, own.maxPoint().x, own.maxPoint().y);
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        AcDbExtents untouched;
        // Measuring the contents alone reports false and leaves the box empty. So the box checked
        // above does not come from this function; Id_Extents falls back to the reference's own box
        // when the contents give none.
        EXPECT_FALSE(Block_Reference_Extents(reference, untouched, false, false));
        EXPECT_FALSE(untouched.isValid());
    }
}

TEST_F(ExtentsTest, TheIdsOfNothingAndOfErasedEntitiesGiveTheEmptyBox) {
    Open_Fixture("toolkit_blocks.dxf");
    EXPECT_FALSE(Ids_Extents(AcDbObjectIdArray()).isValid());
    const AcDbObjectId id = Reference_With_Attribute("SCALED");
    ASSERT_TRUE(Toolkit_Spaces_Entities::Erase_Entity(id));
    // An erased entity gets no fallback box: its id still exists, but the answer is the empty box,
    // the same as for an empty list of ids.
    EXPECT_FALSE(Id_Extents(id).isValid());
}

// A drawing with block "B" (a 100 x 50 rectangle) referenced at (1000, 0) turned by 90 degrees.
// Clips the reference to a rectangle given in its block's coordinates, as XCLIP leaves it.
void Clip_Reference(AcDbObjectId reference_id, double x1, double y1, double x2, double y2, bool inverted) {
    // The reference is opened for writing because giving it an extension dictionary changes it.
    // The clip then hangs on a fixed path: extension dictionary, ACAD_FILTER, SPATIAL.
    AcDbObjectPointer<AcDbBlockReference> reference(reference_id, AcDb::kForWrite);
    ASSERT_EQ(reference->createExtensionDictionary(), Acad::eOk);
    AcDbObjectPointer<AcDbDictionary> extension(reference->extensionDictionary(), AcDb::kForWrite);
    AcDbObjectId filter_dictionary_id;
    auto filter_dictionary = std::make_unique<AcDbDictionary>();
    ASSERT_EQ(extension->setAt(L"ACAD_FILTER", filter_dictionary.get(), filter_dictionary_id), Acad::eOk);
    auto filter = std::make_unique<AcDbSpatialFilter>();
    AcGePoint2dArray boundary;
    // Two points stand for a rectangle given by opposite corners, so no other vertices are needed.
    boundary.append(AcGePoint2d(x1, y1));
    boundary.append(AcGePoint2d(x2, y2));
    ASSERT_EQ(filter->setDefinition(boundary, AcGeVector3d::kZAxis, 0.0, 0.0, 0.0, true), Acad::eOk);
    // The filter takes the inverse of the reference's transform as it is at this moment. Callers
    // therefore place and turn the reference first and clip it afterwards.
    filter->setOriginalInverseBlockXform(reference->blockTransform().inverse());
    filter->setInverted(inverted);
    AcDbObjectId filter_id;
    ASSERT_EQ(filter_dictionary->setAt(L"SPATIAL", filter.get(), filter_id), Acad::eOk);
    // After setAt the database owns both objects, so the unique_ptrs must let go of them and the
    // objects are closed, not deleted. Up to setAt the unique_ptrs still free them if an assertion
    // ends the function early.
    filter.release()->close();
    filter_dictionary.release()->close();
}

// Draws a 100 x 50 outline in block B and places it at (1000, 0) with a quarter turn. A block
// point (x, y) therefore lands at world (1000 - y, x), and the unclipped reference spans x 950 to
// 1000 and y 0 to 100. The expected boxes of the tests follow from this mapping.
class ClipTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        New_Drawing();
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto block = std::make_unique<AcDbBlockTableRecord>();
        block->setName(L"B");
        AcDbObjectId block_id;
        // Adding the record to the table yields the id the reference needs below, and makes the
        // record part of the database before the outline is appended to it.
        ASSERT_EQ(table->add(block_id, block.get()), Acad::eOk);
        auto outline = std::make_unique<AcDbPolyline>();
        const AcGePoint2d corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
        for (unsigned i = 0; i < 4; ++i)
            outline->addVertexAt(i, corners[i]);
        outline->setClosed(true);
        block->appendAcDbEntity(outline.get());
        // Each object is released and closed as soon as it is finished. One left open for writing
        // would make later opens of it fail, among them those done while measuring.
        outline.release()->close();
        block.release()->close();
        table->close();
        auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(1000, 0, 0), block_id);
        reference->setRotation(kPi / 2);
        m_reference = Toolkit_Spaces_Entities::Append_Entity(reference, 256, true, AcDbObjectId::kNull);
        ASSERT_FALSE(m_reference.isNull());
    }

    void Clip(double x1, double y1, double x2, double y2, bool inverted = false) {
        Clip_Reference(m_reference, x1, y1, x2, y2, inverted);
    }

    // The reference that Clip works on. The nested test points it at a reference inside another
    // block, so that the same helper clips that one.
    AcDbObjectId m_reference;
};

TEST_F(ClipTest, AClipCutsTheContentsInWorld) {
    Clip(20, 10, 60, 40);
    // Block x 20 to 60 becomes world y 20 to 60, and block y 10 to 40 becomes world x 1000 - 40 =
    // 960 to 1000 - 10 = 990.
    Expect_Box(Id_Extents(m_reference), 960, 20, 990, 60);
}

// A frame attached as an external reference (tests/fixtures/make_xref_fixtures.py) measures what its
// file holds, placed by the file's insertion base (100, 50), and its clip cuts it as a block's.
TEST_F(ExtentsTest, AnExternalReferenceMeasuresItsFilesContentsWithinItsClip) {
    Open_Fixture("xref/sheets/sheet.dxf");
    AcDbObjectId frame;
    // Takes the first block reference of model space: once frame is set, the isNull test keeps
    // later ones from replacing it. Every pointer closes at the end of its turn, so the reference
    // is free to be opened for writing when it is clipped.
    for (const AcDbObjectId& id : Model_Ids())
        if (AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
            reference.openStatus() == Acad::eOk && frame.isNull())
            frame = id;
    ASSERT_FALSE(frame.isNull());
    Expect_Box(Id_Extents(frame), 0, 0, 420, 297);
    // The clip is given in the coordinates of the attached file, so the insertion base comes off
    // it: 150 - 100 = 50 and 100 - 50 = 50 for the lower corner, 250 - 100 = 150 and 200 - 50 =
    // 150 for the upper one.
    Clip_Reference(frame, 150, 100, 250, 200, false);
    Expect_Box(Id_Extents(frame), 50, 50, 150, 150);
}

TEST_F(ClipTest, AnInvertedClipLeavesTheWholeContents) {
    Clip(20, 10, 60, 40, true);
    // An inverted clip hides what lies inside the rectangle. This rectangle lies wholly within the
    // outline and touches none of its edges, so the full box of 950 to 1000 by 0 to 100 remains.
    Expect_Box(Id_Extents(m_reference), 950, 0, 1000, 100);
}

TEST_F(ClipTest, AClipIsAppliedInTheUcsFrameOfTheContents) {
    Clip(20, 10, 60, 40);
    ASSERT_EQ(acedSetCurrentUCS(Ucs_Rotated(30)), Acad::eOk);
    Align_View_To_Ucs(g_Ucs_Transform, false);
    ASSERT_TRUE(g_Ucs_Transform.Active);
    // In the UCS the reference stands at the origin's image, turned by 60 degrees.
    const AcGePoint3d origin = g_Ucs_Transform.World_To_Ucs * AcGePoint3d(1000, 0, 0);
    const AcDbExtents contents = Rotated_Box(0, 0, 100, 50, 60, origin);
    const AcDbExtents clip = Rotated_Box(20, 10, 60, 40, 60, origin);
    // The expected box is the overlap of two axis-parallel boxes: the larger of the minimums and
    // the smaller of the maximums. As the clip lies inside the outline, this is the clip's own
    // box, about x 841.4 to 887.4 and y -477.7 to -428.0.
    Expect_Box(Id_Extents(m_reference), std::max(contents.minPoint().x, clip.minPoint().x),
               std::max(contents.minPoint().y, clip.minPoint().y),
               std::min(contents.maxPoint().x, clip.maxPoint().x),
               std::min(contents.maxPoint().y, clip.maxPoint().y));
}

// A clipped reference inside a block: what is kept of the block's measuring follows a change of the
// clip, so a reference to the block measures the clip as it is now.
TEST_F(ClipTest, AChangedClipOfANestedReferenceIsSeen) {
    AcDbObjectId outer;
    {
        // Everything opened in this scope is closed at its end, because Clip then opens the nested
        // reference for writing.
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto block = std::make_unique<AcDbBlockTableRecord>();
        block->setName(L"OUTER");
        ASSERT_EQ(table->add(outer, block.get()), Acad::eOk);
        table->close();
        AcDbObjectPointer<AcDbBlockReference> model(m_reference, AcDb::kForRead);
        // The new reference takes position and block from the standing one. The rotation is not
        // part of the constructor and has to be set again.
        auto* nested = new AcDbBlockReference(model->position(), model->blockTableRecord());
        nested->setRotation(kPi / 2);
        // The append writes the id of the nested reference into m_reference, so from here on Clip
        // and the lookups below act on the nested one and no longer on the one in model space.
        ASSERT_EQ(block->appendAcDbEntity(m_reference, nested), Acad::eOk);
        nested->close();
        block.release()->close();
    }
    Clip(20, 10, 60, 40);
    auto top = std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 500, 0), outer);
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(top, 256, true, AcDbObjectId::kNull);
    // The outer reference adds 500 in y to the clipped box of 20 to 60. This first measurement
    // also matters for what follows: it gives the measuring something to keep, which the change of
    // the clip must then make obsolete.
    Expect_Box(Id_Extents(id), 960, 520, 990, 560);
    AcDbObjectId filter_id;
    {
        // Walks the dictionaries down to the id of the filter. The scope closes them again before
        // the filter itself is opened for writing.
        AcDbObjectPointer<AcDbBlockReference> nested(m_reference, AcDb::kForRead);
        AcDbObjectPointer<AcDbDictionary> extension(nested->extensionDictionary(), AcDb::kForRead);
        AcDbObjectId filters;
        ASSERT_EQ(extension->getAt(L"ACAD_FILTER", filters), Acad::eOk);
        AcDbObjectPointer<AcDbDictionary> dictionary(filters, AcDb::kForRead);
        ASSERT_EQ(dictionary->getAt(L"SPATIAL", filter_id), Acad::eOk);
    }
    {
        AcDbObjectPointer<AcDbSpatialFilter> filter(filter_id, AcDb::kForWrite);
        AcGePoint2dArray boundary;
        boundary.append(AcGePoint2d(0, 0));
        boundary.append(AcGePoint2d(30, 20));
        // Only the filter object changes; neither the block nor the nested reference is opened for
        // writing. Block x 0 to 30 and y 0 to 20 now give world x 980 to 1000 and y 0 to 30, plus
        // the outer 500.
        ASSERT_EQ(filter->setDefinition(boundary, AcGeVector3d::kZAxis, 0.0, 0.0, 0.0, true), Acad::eOk);
    }
    Expect_Box(Id_Extents(id), 980, 500, 1000, 530);
}

TEST_F(ClipTest, AClipMissingTheContentsMeasuresNothing) {
    // The rectangle starts at 200, beyond the outline's 100 x 50, so nothing is left to measure.
    // The result must be false with an empty box, not a box turned inside out by the overlap.
    Clip(200, 200, 300, 300);
    AcDbObjectPointer<AcDbBlockReference> reference(m_reference, AcDb::kForRead);
    AcDbExtents box;
    EXPECT_FALSE(Block_Reference_Extents(reference, box, false, false));
    EXPECT_FALSE(box.isValid());
}

// Blocks LEAF (two lines and a circle), MID (LEAF as drawn, turned a quarter and mirrored, and a
// polyline) and TOP (MID scaled, MID turned half round, LEAF), and model-space references to TOP
// placed as `placements` give. Nothing in them is left out by either rule (no texts, nothing hidden)
// and every transform keeps boxes axis-parallel, so a reference's box by the plug-in's rule is the
// host's own box of it.
class ReferenceBoxTest : public ToolkitTest {
protected:
    // How a reference is placed. The label in `what` names a case in failure messages and stays
    // empty where no message needs it.
    struct Placement {
        const char* what;
        AcGePoint3d at;
        double degrees;
        AcGeScale3d scale;
    };

    void SetUp() override {
        ToolkitTest::SetUp();
        New_Drawing();
        // Blocks are built from the inside out, since a reference needs the id of a block that
        // already exists. The raw pointers pass to the database when Block appends them.
        m_leaf = Block(L"LEAF", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 10, 0)),
                                 new AcDbLine(AcGePoint3d(-5, 30, 0), AcGePoint3d(20, -8, 0)),
                                 new AcDbCircle(AcGePoint3d(30, 20, 0), AcGeVector3d::kZAxis, 7.5)});
        auto* outline = new AcDbPolyline();
        const AcGePoint2d corners[] = {{-60, -60}, {150, -60}, {150, 10}, {-60, 10}};
        for (unsigned i = 0; i < 4; ++i)
            outline->addVertexAt(i, corners[i]);
        m_mid = Block(L"MID",
                      {Placed(m_leaf, {"", AcGePoint3d(100, 0, 0), 0, AcGeScale3d(1)}),
                       Placed(m_leaf, {"", AcGePoint3d(-20, 40, 0), 90, AcGeScale3d(-1, 1, 1)}), outline});
        // Every block now holds three entities, nine in all, which is the figure the test of
        // measuring work counts on. Written out in full, one reference to TOP would contain five
        // copies of LEAF.
        m_top = Block(L"TOP", {Placed(m_mid, {"", AcGePoint3d(0, 0, 0), 0, AcGeScale3d(1.5)}),
                               Placed(m_mid, {"", AcGePoint3d(300, -50, 0), 180, AcGeScale3d(1, 0.5, 1)}),
                               Placed(m_leaf, {"", AcGePoint3d(-200, 150, 0), 270, AcGeScale3d(2)})});
    }

    // The new reference belongs to no database yet, so the caller must append it or own it. Inside
    // this class the name hides the struct Placed declared above.
    static AcDbBlockReference* Placed(AcDbObjectId block, const Placement& placement) {
        auto* reference = new AcDbBlockReference(placement.at, block);
        reference->setRotation(placement.degrees * kPi / 180.0);
        reference->setScaleFactors(placement.scale);
        return reference;
    }

    // Defines a block from entities it takes over, and closes each one once it is appended. The
    // checks are EXPECT and not ASSERT because a fatal assertion needs a function that returns
    // void.
    static AcDbObjectId Block(const wchar_t* name, const std::vector<AcDbEntity*>& entities) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        block->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, block), Acad::eOk);
        for (AcDbEntity* entity : entities) {
            EXPECT_EQ(block->appendAcDbEntity(entity), Acad::eOk);
            entity->close();
        }
        block->close();
        table->close();
        return id;
    }

    // A unique_ptr holds the new reference until Append_Entity puts it into the drawing, so it is
    // not leaked if the append fails to take it.
    AcDbObjectId Reference_To_Top(const Placement& placement) {
        std::unique_ptr<AcDbBlockReference> reference(Placed(m_top, placement));
        return Toolkit_Spaces_Entities::Append_Entity(reference, 256, true, AcDbObjectId::kNull);
    }

    AcDbObjectId m_leaf, m_mid, m_top;
};

TEST_F(ReferenceBoxTest, AReferencesExtentsAreTheHostsKeptBoxOfIt) {
    // Mirroring and uneven factors are mixed with quarter turns only. At an angle such as 30
    // degrees the box around a turned inner box would be larger than the box of the lines and
    // circle themselves, and the two ways of measuring could differ.
    const Placement placements[] = {
        {"as drawn", AcGePoint3d(0, 0, 0), 0, AcGeScale3d(1)},
        {"moved and scaled", AcGePoint3d(5000, -300, 0), 0, AcGeScale3d(2.5)},
        {"turned a quarter", AcGePoint3d(-800, 1200, 0), 90, AcGeScale3d(1)},
        {"mirrored and turned half round", AcGePoint3d(100, 100, 0), 180, AcGeScale3d(-1, 1, 1)},
        {"scaled unevenly and turned three quarters", AcGePoint3d(0, 7000, 0), 270, AcGeScale3d(3, 0.25, 1)},
    };
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.what);
        const AcDbObjectId id = Reference_To_Top(placement);
        const AcDbExtents own = Own_Geom_Box(id);
        ASSERT_TRUE(own.isValid());
        const AcDbExtents box = Id_Extents(id);
        Expect_Box(box, own.minPoint().x, own.minPoint().y, own.maxPoint().x, own.maxPoint().y);
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        AcDbExtents contents;
        // Id_Extents can fall back to the host's box, in which case the comparison above would
        // hold without any measuring. This call has no such fallback, so it proves that the
        // contents were really measured.
        ASSERT_TRUE(Block_Reference_Extents(reference, contents, false, false));
        Expect_Box(contents, own.minPoint().x, own.minPoint().y, own.maxPoint().x, own.maxPoint().y);
    }
}

// Each definition is walked once for all the references of a search and of the searches after it,
// whatever they nest in: a search of forty references spends the work of measuring three blocks,
// and the next one spends none. A change below a reference, or other layer lists recorded for the
// command, measure them again.
TEST_F(ReferenceBoxTest, EachBlockIsMeasuredOnceForAllSearches) {
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    AcDbObjectIdArray ids;
    // The references differ in place, angle and factor, so no two share a transform. Number 5, for
    // example, stands at x = 5000, turned by 90 degrees and scaled by 3.
    for (int i = 0; i < 40; ++i)
        ids.append(
            Reference_To_Top({"", AcGePoint3d(i * 1000.0, 0, 0), i % 4 * 90.0, AcGeScale3d(1 + i % 3)}));
    // The host's counters are running totals, so both are read before the search and subtracted
    // after it. The pair gives definitions measured first, then work spent.
    const auto search = [&ids] {
        const std::uint64_t spent = host::WorkSpent();
        const std::uint64_t measured = host::DefinitionMeasurements();
        const AcDbExtents all = Ids_Extents(ids);
        EXPECT_TRUE(all.isValid());
        return std::make_pair(host::DefinitionMeasurements() - measured, host::WorkSpent() - spent);
    };
    // TOP, MID and LEAF, each entity of each once.
    const auto first = search();
    EXPECT_EQ(first.first, 3u);
    // Three blocks with three entities each give nine visits. Walking all forty references through
    // their nesting would visit LEAF alone two hundred times.
    EXPECT_EQ(first.second, 9 * host::kVisitWork);
    EXPECT_EQ(search(), std::make_pair(std::uint64_t{0}, std::uint64_t{0}));

    // Only LEAF is opened and changed, but MID and TOP contain it, so what is kept of all three
    // must be given up. The new line to (900, 900) also reaches beyond LEAF's earlier contents.
    AcDbObjectPointer<AcDbBlockTableRecord> leaf(m_leaf, AcDb::kForWrite);
    ASSERT_EQ(leaf.openStatus(), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(900, 900, 0));
    ASSERT_EQ(leaf->appendAcDbEntity(line), Acad::eOk);
    line->close();
    // Closed by hand because the pointer would otherwise hold LEAF open for writing until the test
    // ends, while the next search has to read it.
    leaf.close();
    EXPECT_EQ(search().first, 3u);
    EXPECT_EQ(search().first, 0u);

    // No entity of the three blocks is put on SPARE, so no box changes. The differing layer lists
    // are enough to have all three measured again, and the search after that finds them kept.
    Toolkit_Layers::Set_Layer_State(Toolkit_Layers::Get_Layer(CString(L"SPARE")), kLayer_Frozen, true);
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    EXPECT_EQ(search().first, 3u);
    EXPECT_EQ(search().first, 0u);
}

TEST_F(ExtentsTest, TextsExcludedGiveTheEmptyBoxAndIncludedOnesTheirOwn) {
    New_Drawing();
    auto text = std::make_unique<AcDbText>(AcGePoint3d(10, 10, 0), L"ABC", AcDbObjectId::kNull, 5.0);
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(text, 256, true, AcDbObjectId::kNull);
    AcDbEntityPointer entity(id, AcDb::kForRead);
    // The second argument decides whether texts count. With false, a text gives the empty box and
    // not the box of its insertion point.
    EXPECT_FALSE(Entity_Extents_Options(entity, false, false).isValid());
    const AcDbExtents own = Own_Geom_Box(id);
    const AcDbExtents included = Entity_Extents_Options(entity, true, false);
    Expect_Box(included, own.minPoint().x, own.minPoint().y, own.maxPoint().x, own.maxPoint().y);
}

TEST_F(ExtentsTest, AMultilineTextWithAWideColumnMeasuresAsWideAsItsLines) {
    New_Drawing();
    auto mtext = std::make_unique<AcDbMText>();
    // \P starts a new paragraph, so the text has two short lines of two letters in a column 500
    // wide.
    mtext->setContents(L"AB\\PCD");
    mtext->setWidth(500.0);
    mtext->setTextHeight(5.0);
    mtext->setLocation(AcGePoint3d(0, 100, 0));
    const AcDbObjectId id = Toolkit_Spaces_Entities::Append_Entity(mtext, 256, true, AcDbObjectId::kNull);
    const AcDbExtents box = Id_Extents(id);
    ASSERT_TRUE(box.isValid());
    // Four or five letter heights cover such a line, so a width below 50 shows that the lines were
    // measured and not the column. The host's own box, checked next, does reach the full 500.
    EXPECT_LT(box.maxPoint().x - box.minPoint().x, 50.0);
    EXPECT_NEAR(Own_Geom_Box(id).maxPoint().x, 500.0, 1e-6);
}

TEST_F(ExtentsTest, AttributeExtentsReplaceTheBoxPassedIn) {
    Open_Fixture("toolkit_blocks.dxf");
    AcDbObjectPointer<AcDbBlockReference> reference(Reference_With_Attribute("SCALED"), AcDb::kForRead);
    std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
    // The walk needs no check for its end: the reference was found through one of its attributes,
    // so there is at least one.
    walk->start();
    AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
    const AcDbExtents own = Own_Geom_Box(walk->objectId());
    // The box passed in already holds a far-off square. If it were extended and not replaced, its
    // minimum would stay at -1000000 and the comparison below would fail.
    AcDbExtents box(AcGePoint3d(-1e6, -1e6, 0), AcGePoint3d(-1e6 + 1, -1e6 + 1, 0));
    EXPECT_TRUE(Attribute_Extents(attribute, box));
    Expect_Box(box, own.minPoint().x, own.minPoint().y, own.maxPoint().x, own.maxPoint().y);

    // This attribute belongs to no drawing and is turned into a multiline one, the second form
    // that must replace the box.
    auto mtext_attribute = std::make_unique<AcDbAttribute>(AcGePoint3d(0, 0, 0), L"X", L"M");
    ASSERT_EQ(mtext_attribute->convertIntoMTextAttribute(), Acad::eOk);
    AcDbExtents fresh(AcGePoint3d(-1e6, -1e6, 0), AcGePoint3d(-1e6 + 1, -1e6 + 1, 0));
    EXPECT_TRUE(Attribute_Extents(mtext_attribute.get(), fresh));
    // A loose bound is enough: the text stands at the origin, so a minimum above -1000 can't come
    // from the old square.
    EXPECT_GT(fresh.minPoint().x, -1000.0);
}

} // namespace
