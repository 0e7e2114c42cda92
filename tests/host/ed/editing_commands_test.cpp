/*
 * Runs editing, zoom and listing commands against a fresh drawing, mostly as typed scripts, and
 * checks what they leave in the database, in the view or in the printed text. The tests add
 * entities through the fixture, run a command and then read the result back by object id with
 * small helpers for attributes, positions, the last entity and the view. Scripts depend on their
 * line breaks and blanks, since an empty answer ends a selection or accepts a default. Direct
 * changes to the database are made under a document lock, and the objects opened for them are
 * closed again before the next command runs.
 */
#include "drawing_fixture.h"

#include "host/db/block_geometry.h"
#include "host/db/database_reactor.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/spline.h"
#include "host/db/entities/text.h"
#include "host/ed/aced.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Keeps the erased flag of each notification in order of arrival. An undone erase is reported
// through the same callback with false.
class EraseRecorder : public AcDbDatabaseReactor {
public:
    void objectErased(const AcDbDatabase*, const AcDbObject*, bool erased) override {
        events.push_back(erased);
    }
    std::vector<bool> events;
};

// Attributes of the reference by tag.
std::map<std::string, std::string> Attributes(AcDbObjectId refId) {
    // Maps tag to text. An attribute that cannot be opened is left out, and of two attributes with
    // the same tag the later one wins.
    std::map<std::string, std::string> result;
    AcDbBlockReference* ref = nullptr;
    EXPECT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    for (; !it->done(); it->step()) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        // tag() hands over an allocated string that the caller must free, whereas
        // textStringConst() points into the attribute and so has to be copied before the close.
        std::unique_ptr<ACHAR[]> tag(attribute->tag());
        result[CString(tag.get()).ToUtf8()] = CString(attribute->textStringConst()).ToUtf8();
        attribute->close();
    }
    ref->close();
    return result;
}

class EditingTest : public DrawingTest {
protected:
    // A block with attribute definitions NAME "default name" and DATE "today", and a reference of it
    // at (10, 0) whose attributes are NAME "kept" and OLD "stale". Built under a document lock, as
    // application code must.
    AcDbObjectId AddTitleBlock(const wchar_t* name) {
        AcAxDocLock lock(db);
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        block->setName(name);
        AcDbObjectId blockId;
        EXPECT_EQ(table->add(blockId, block), Acad::eOk);
        table->close();
        // The deduced pairs hold pointers rather than arrays, so literals of different lengths fit
        // in one initializer list.
        for (const auto& [tag, value] : {std::pair{L"NAME", L"default name"}, std::pair{L"DATE", L"today"}}) {
            auto* definition = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), value, tag, L"?");
            EXPECT_EQ(block->appendAcDbEntity(definition), Acad::eOk);
            definition->close();
        }
        block->close();
        // Add closes the reference after appending it, so it is opened again for write to take its
        // attributes.
        const AcDbObjectId refId = Add("ref", new AcDbBlockReference(AcGePoint3d(10, 0, 0), blockId));
        AcDbBlockReference* ref = nullptr;
        EXPECT_EQ(acdbOpenObject(ref, refId, AcDb::kForWrite), Acad::eOk);
        // The reference deliberately differs from its block in both directions: it lacks DATE, and
        // it has OLD, which the block does not define.
        for (const auto& [tag, value] : {std::pair{L"NAME", L"kept"}, std::pair{L"OLD", L"stale"}}) {
            auto* attribute = new AcDbAttribute(AcGePoint3d(10, 0, 0), value, tag);
            EXPECT_EQ(ref->appendAttribute(attribute), Acad::eOk);
            attribute->close();
        }
        ref->close();
        return refId;
    }
};

TEST_F(EditingTest, EraseAndUndoFireObjectErased) {
    const AcDbObjectId id = Line("a", 0, 0, 10, 10);
    EraseRecorder recorder;
    db->addReactor(&recorder);
    // The point 5,5 lies on the line from 0,0 to 10,10, and the blank line ends the selection.
    Run("ERASE\n5,5\n\n");
    EXPECT_TRUE(id.isErased());
    Run("U");
    EXPECT_FALSE(id.isErased());
    EXPECT_EQ(recorder.events, (std::vector<bool>{true, false}));
    // The recorder lives on the stack, so the database must drop its pointer before the test body
    // ends.
    db->removeReactor(&recorder);
}

TEST_F(EditingTest, AttSyncAddsMissingRemovesStaleKeepsValues) {
    const AcDbObjectId refId = AddTitleBlock(L"TITLE");
    Run("_ATTSYNC Name TITLE\n");
    // NAME keeps the reference's own value instead of the default, DATE arrives with the
    // definition's default and OLD is gone.
    EXPECT_EQ(Attributes(refId), (std::map<std::string, std::string>{{"NAME", "kept"}, {"DATE", "today"}}));
    // For a block that does not exist, the output has to mention the name that was asked for.
    EXPECT_NE(Run("_ATTSYNC N NOSUCH\n").find("NOSUCH"), std::string::npos);
}

TEST_F(EditingTest, AttSyncTakesABlockNameWithBlanks) {
    const AcDbObjectId refId = AddTitleBlock(L"TITLE BLOCK");
    // As the plug-in queues it: the name ends at the line break, not at its blank.
    EXPECT_EQ(Run("_ATTSYNC Name TITLE BLOCK\n").find("未知命令"), std::string::npos);
    EXPECT_EQ(Attributes(refId), (std::map<std::string, std::string>{{"NAME", "kept"}, {"DATE", "today"}}));
}

// The position of an entity: a line's start point, a reference's insertion point, a text's position.
AcGePoint3d Where(AcDbObjectId id) {
    // An attribute is found through the text branch, as AcDbAttribute derives from AcDbText. An
    // entity of any other kind gives the origin.
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    AcGePoint3d at;
    if (auto* line = AcDbLine::cast(entity))
        at = line->startPoint();
    else if (auto* ref = AcDbBlockReference::cast(entity))
        at = ref->position();
    else if (auto* text = AcDbText::cast(entity))
        at = text->position();
    entity->close();
    return at;
}

// The failed expectations do not stop the helper, so when there is no last entity it reports the
// failure and still returns an id.
AcDbObjectId LastEntity() {
    ads_name last;
    AcDbObjectId id;
    EXPECT_EQ(acdbEntLast(last), RTNORM);
    EXPECT_EQ(acdbGetObjectId(id, last), Acad::eOk);
    return id;
}

TEST_F(EditingTest, CopyDisplacesCopiesOfTheSelectionWithTheirAttributes) {
    const AcDbObjectId line = Line("line", 0, 0, 5, 5);
    const AcDbObjectId refId = AddTitleBlock(L"TITLE");
    ads_name ss;
    // Two null arguments create an empty set, which the loop then fills in place.
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
    // The order matters: the reference is added last, so its copy is the last entity after the
    // command.
    for (const AcDbObjectId id : {line, refId}) {
        ads_name name;
        ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
        ASSERT_EQ(acedSSAdd(name, ss, ss), RTNORM);
    }
    // The displacement is (4, 21) - (1, 1) = (3, 20), which takes the reference from (10, 0) to
    // (13, 20) and the line's start from the origin to (3, 20).
    const ads_point from = {1, 1, 0}, to = {4, 21, 0};
    ASSERT_EQ(acedCommandS(RTSTR, L"copy", RTPICKS, ss, RTSTR, L"", RT3DPOINT, from, RT3DPOINT, to, RTNONE),
              RTNORM);
    acedSSFree(ss);
    // The last entity is the copy of the last selected one; the originals stay where they were.
    const AcDbObjectId copy = LastEntity();
    ASSERT_NE(copy, refId);
    EXPECT_EQ(Where(copy), AcGePoint3d(13, 20, 0));
    EXPECT_EQ(Where(refId), AcGePoint3d(10, 0, 0));
    EXPECT_EQ(Where(line), AcGePoint3d(0, 0, 0));
    EXPECT_EQ(Attributes(copy), Attributes(refId));
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, copy, AcDb::kForRead), Acad::eOk);
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    ref->close();
    // The attributes have positions of their own, so the copy must displace each of them as well
    // as the reference.
    for (; !it->done(); it->step())
        EXPECT_EQ(Where(it->objectId()), AcGePoint3d(13, 20, 0));
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    // Two originals followed by two copies in the order of selection, which makes ids[2] the copy
    // of the line.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(Where(ids[2]), AcGePoint3d(3, 20, 0));
}

TEST_F(EditingTest, CopyTypedAsAPersonDoes) {
    struct Case {
        const char* script;
        AcGePoint3d at;
    };
    // The line starts at the origin, so the start of the copy equals the displacement. In the
    // first case 1,1 picks the line, the blank line ends the selection, and the points give (5, 7)
    // - (2, 2) = (3, 5). In the second a blank acts as Enter, so the double blank ends the
    // selection.
    const Case cases[] = {
        {"COPY\n1,1\n\n2,2\n5,7\n", AcGePoint3d(3, 5, 0)},
        // Enter at the second point: the base point is the displacement.
        {"COPY 1,1  2,2 \n", AcGePoint3d(2, 2, 0)},
        // Enter at the base point asks for the displacement.
        {"COPY\n1,1\n\n\n-1,4\n", AcGePoint3d(-1, 4, 0)},
    };
    for (const Case& c : cases) {
        const AcDbObjectId line = Line("line", 0, 0, 2, 2);
        Run(c.script);
        const AcDbObjectId copy = LastEntity();
        EXPECT_NE(copy, line) << c.script;
        EXPECT_EQ(Where(copy), c.at) << c.script;
        // The copy and its original are both erased, so that the pick at 1,1 in the next case
        // finds only that case's line.
        AcAxDocLock lock(db);
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, copy, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        entity->close();
        ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        entity->close();
    }
    // Cancelled at the second point: nothing is copied.
    const AcDbObjectId line = Line("line", 0, 0, 2, 2);
    // The character \x03 is Ctrl+C, which cancels the command.
    Run("COPY\n1,1\n\n2,2\n\x03\n");
    EXPECT_EQ(LastEntity(), line);
}

} // namespace

namespace {

// The view as VIEWCTR and VIEWSIZE give it.
std::pair<AcGePoint3d, double> View() {
    // VIEWCTR returns a point and VIEWSIZE a real, the height of the view in drawing units, so
    // each is read from a different member of the result.
    resbuf centre{};
    resbuf size{};
    acedGetVar(L"VIEWCTR", &centre);
    acedGetVar(L"VIEWSIZE", &size);
    return {AcGePoint3d(centre.resval.rpoint[0], centre.resval.rpoint[1], 0), size.resval.rreal};
}

TEST_F(EditingTest, ZoomShowsTheExtentsOrAWindowAndWindowsThenReachFarEntities) {
    Line("far", 10000, 5000, 10400, 5200);
    // Enter at the first prompt zooms to the extents.
    Run("ZOOM\n\n");
    auto [centre, size] = View();
    EXPECT_NEAR(centre.x, 10200, 1e-6);
    EXPECT_NEAR(centre.y, 5100, 1e-6);
    // The line is 200 units high, but the view may be taller so that its 400 units of width fit as
    // well.
    EXPECT_GE(size, 200.0);
    ads_name ss;
    const ads_point p1 = {9990, 4990, 0};
    const ads_point p2 = {10410, 5210, 0};
    // The selection window lies about ten thousand units from the origin and works because the
    // zoom has brought that area into view.
    ASSERT_EQ(acedSSGet(L"W", p1, p2, nullptr, ss), RTNORM);
    EXPECT_EQ(Names(ss), (std::vector<std::string>{"far"}));
    acedSSFree(ss);
    Run("ZOOM\nW\n0,0\n40,100\n");
    std::tie(centre, size) = View();
    EXPECT_NEAR(centre.x, 20, 1e-6);
    EXPECT_NEAR(centre.y, 50, 1e-6);
    // The window is 40 wide and 100 high. Its height decides, and the view is made 5 percent
    // taller than that.
    EXPECT_NEAR(size, 100 * 1.05, 1e-6);
}

// Eight definitions, each of the first seven holding four references to the next (turned,
// mirrored, scaled unevenly), the last four lines; one reference to the first in model space.
void AddFanOut(AcDbDatabase& db) {
    AcAxDocLock lock(&db);
    const AcGeScale3d scales[] = {AcGeScale3d(1), AcGeScale3d(-1, 1, 1), AcGeScale3d(2, 0.5, 1),
                                  AcGeScale3d(-0.75, -1.5, 1)};
    AcDbObjectId next;
    // Built from the deepest level up, because a reference needs the id of an existing definition.
    // Only L8 finds next null and gets lines. Expanded, the top reference reaches 4^7 = 16384
    // instances of L8 and so 65536 lines, although there are only eight definitions.
    for (int level = 8; level >= 1; --level) {
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        block->setName(CString("L") + CString(std::to_string(level).c_str()));
        AcDbObjectId id;
        ASSERT_EQ(table->add(id, block), Acad::eOk);
        table->close();
        for (int i = 0; i < 4; ++i) {
            AcDbEntity* entity = nullptr;
            if (next.isNull()) {
                entity = new AcDbLine(AcGePoint3d(i * 1.5, 0, 0), AcGePoint3d(i * 1.5 + 1, 3 + i, 0));
            } else {
                // The four references stand on the corners of a square with sides of 40, for
                // example (40, 0) for i = 1, each with a turn and a scale of its own.
                auto* ref = new AcDbBlockReference(AcGePoint3d(40 * (i % 2), 40 * (i / 2), 0), next);
                ref->setRotation(0.5 + 1.3 * i);
                ref->setScaleFactors(scales[i]);
                entity = ref;
            }
            ASSERT_EQ(block->appendAcDbEntity(entity), Acad::eOk);
            entity->close();
        }
        block->close();
        next = id;
    }
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // After the loop next holds the id of L1, the outermost definition.
    auto* top = new AcDbBlockReference(AcGePoint3d(1000, 500, 0), next);
    top->setRotation(0.2);
    ASSERT_EQ(space->appendAcDbEntity(top), Acad::eOk);
    top->close();
    space->close();
}

TEST_F(EditingTest, ZoomToExtentsMeasuresEachBlockDefinitionOnceAndShowsWhatAWalkOfEveryLevelShows) {
    AddFanOut(*db);
    // With kept geometry switched off, this zoom provides the view that the later one is compared
    // with. It is switched on again before anything is counted.
    host::SetDefinitionGeometryKept(false);
    Run("ZOOM\n\n");
    host::SetDefinitionGeometryKept(true);
    const auto [walkedCentre, walkedSize] = View();
    // Moves the view away, so that the comparison below cannot pass merely because the earlier
    // view is still in place.
    Run("ZOOM\nW\n0,0\n1,1\n");
    // The counter also includes earlier measurements, so only the difference from this value is
    // meaningful.
    const std::uint64_t before = host::DefinitionMeasurements();
    Run("ZOOM\n\n");
    EXPECT_EQ(host::DefinitionMeasurements() - before, 8u);
    const auto [centre, size] = View();
    // Compared exactly rather than within a tolerance: keeping the geometry must not change even
    // the last bit of the result.
    EXPECT_EQ(centre.x, walkedCentre.x);
    EXPECT_EQ(centre.y, walkedCentre.y);
    EXPECT_EQ(size, walkedSize);
    Run("ZOOM\n\n");
    // The count is still 8, so the second zoom reused all the measurements of the first.
    EXPECT_EQ(host::DefinitionMeasurements() - before, 8u);
}

} // namespace

namespace {

// Lower-case hexadecimal without leading zeros, such as 8a for 0x8A. The tests both type this form
// at the prompt and look for it in the output, so LIST has to print it the same way. A 64-bit
// handle needs at most 16 digits, which fit the buffer.
std::string HandleOf(AcDbObjectId id) {
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(id.handle().value()));
    return text;
}

} // namespace

// LIST labels what it tells as the Chinese platform's LIST does: the kind and its layer, the space
// and the handle, then the kind's own values.
TEST_F(EditingTest, ListLabelsEachEntityInChinese) {
    const AcDbObjectId line = Line("line", 1, 2, 3, 4.5);
    const AcDbObjectId circle = Add("circle", new AcDbCircle(AcGePoint3d(5, 6, 0), AcGeVector3d::kZAxis, 2));
    const AcDbObjectId reference = AddTitleBlock(L"TITLE");
    AcDbObjectId paperLine;
    {
        // The fixture's Add appends to model space only, so the paper space line is appended here
        // by hand.
        AcAxDocLock lock(db);
        AcDbBlockTableRecord* paper = nullptr;
        ASSERT_EQ(acdbOpenObject(paper, db->paperSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 7, 0));
        ASSERT_EQ(paper->appendAcDbEntity(paperLine, entity), Acad::eOk);
        entity->close();
        paper->close();
    }
    struct Case {
        AcDbObjectId id;
        std::string listed;
    };
    // The length of the first line is the root of 2² + 2.5² = 10.25, which is 3.2016 to four
    // places.
    const Case cases[] = {
        {line, "直线  图层: \"0\"\n  空间: 模型空间\n  句柄 = " + HandleOf(line) +
                   "\n  自 点, X=1.0000  Y=2.0000  Z=0.0000\n  到 点, X=3.0000  Y=4.5000  Z=0.0000\n"
                   "  长度 = 3.2016"},
        {circle, "圆  图层: \"0\"\n  空间: 模型空间\n  句柄 = " + HandleOf(circle) +
                     "\n  圆心 点, X=5.0000  Y=6.0000  Z=0.0000\n  半径 2.0000"},
        {reference, "块参照  图层: \"0\"\n  空间: 模型空间\n  句柄 = " + HandleOf(reference) +
                        "\n  于 点, X=10.0000  Y=0.0000  Z=0.0000\n  X 比例因子: 1.0000\n"
                        "  Y 比例因子: 1.0000\n  旋转角度: 0.0000"},
        {paperLine, "直线  图层: \"0\"\n  空间: 图纸空间\n  句柄 = " + HandleOf(paperLine) +
                        "\n  自 点, X=0.0000  Y=0.0000  Z=0.0000\n  到 点, X=0.0000  Y=7.0000  Z=0.0000\n"
                        "  长度 = 7.0000"},
    };
    for (const Case& c : cases) {
        // H and a handle select exactly one entity wherever it lies, even the one in paper space;
        // the blank line ends the selection.
        const std::string said = Run(("LIST\nH " + HandleOf(c.id) + "\n\n").c_str());
        // The leading line break ensures that the kind stands at the start of a line.
        EXPECT_NE(said.find("\n" + c.listed), std::string::npos) << said;
        EXPECT_EQ(said.find("Layer"), std::string::npos) << said;
    }
}

// An entity of a class a module registers, which lists nothing of its own.
class ListedMarker : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(ListedMarker);
};

// LISTED_MARKER is the DXF name, which LIST is expected to show as the kind of this entity.
ACRX_DXF_DEFINE_MEMBERS(ListedMarker, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0,
                        LISTED_MARKER, "MarkerApp")

// Every kind is named by one rule, in Chinese as the platform names it, a class the host does not
// know by its DXF name; every entity, a module's own and a proxy too, lists its header; counts are
// integers.
TEST_F(EditingTest, ListNamesEveryKindByOneRuleWithItsHeaderAndWholeCounts) {
    // The class must be registered before a marker is created and listed.
    ListedMarker::rxInit();
    auto* polyline = new AcDbPolyline();
    // The indices 0 to 3 give (0,0), (10,0), (10,10) and (0,10), a square once the polyline is
    // closed.
    for (unsigned int i = 0; i < 4; ++i)
        polyline->addVertexAt(i, AcGePoint2d(i % 3 == 0 ? 0 : 10, i < 2 ? 0 : 10));
    polyline->setClosed(true);
    AcGePoint3dArray controlPoints;
    for (const double x : {0.0, 5.0, 10.0})
        controlPoints.append(AcGePoint3d(x, x, 0));
    AcGeDoubleArray knots;
    // A spline of degree 1 with three control points needs 3 + 1 + 1 = 5 knots.
    for (const double k : {0.0, 0.0, 0.5, 1.0, 1.0})
        knots.append(k);
    auto* spline = new AcDbSpline(1, false, false, false, controlPoints, knots, AcGeDoubleArray());
    auto* mtext = new AcDbMText();
    mtext->setContents(L"说明");
    struct Case {
        AcDbObjectId id;
        std::string kind;
        std::string own; // what follows the handle
    };
    // The line break straight after a count shows that it is an integer, as 4.0000 would not
    // match. The marker's own text is empty, so for it only the header is checked.
    const Case cases[] = {
        {Add("polyline", polyline), "多段线", "\n  闭合，顶点数 4\n  于 点 X=0.0000"},
        {Add("spline", spline), "样条曲线", "\n  阶数: 1\n  控制点数: 3\n"},
        {Add("text", new AcDbText(AcGePoint3d(1, 1, 0), L"标题", AcDbObjectId(), 2, 0)), "文字",
         "\n  起点 X=1.0000"},
        {Add("mtext", mtext), "多行文字", "\n  位置:"},
        {Line("line", 0, 0, 1, 1), "直线", "\n  自 点,"},
        {Add("proxy", new AcDbProxyEntity()), "代理实体", "\n  原始类名:"},
        {Add("marker", new ListedMarker()), "LISTED_MARKER", ""},
    };
    for (const Case& c : cases) {
        const std::string said = Run(("LIST\nH " + HandleOf(c.id) + "\n\n").c_str());
        EXPECT_NE(
            said.find("\n" + c.kind + "  图层: \"0\"\n  空间: 模型空间\n  句柄 = " + HandleOf(c.id) + c.own),
            std::string::npos)
            << said;
    }
    // Takes back the registration made by rxInit, so that the class does not outlast this test.
    deleteAcRxClass(ListedMarker::desc());
}

// A DIMENSION whose record the reader keeps as read (groups it does not take) is still a dimension
// to LIST, not a proxy.
TEST_F(EditingTest, ADimensionKeptAsReadListsAsADimension) {
    // The test opens a copy in its own directory and leaves the fixture itself untouched.
    const std::filesystem::path copy = m_dir / "kept_dimension.dxf";
    std::filesystem::copy_file(std::filesystem::path(QUORLIN_FIXTURES) / "kept_dimension.dxf", copy);
    Acad::ErrorStatus status = Acad::eOk;
    ASSERT_NE(m_host->documents().Open(CString::FromUtf8(copy.string()), status), nullptr);
    // Opening the file makes another document current, so db must be moved on from the drawing
    // that SetUp created.
    db = m_host->documents().curDocument()->database();
    const std::string said = Run("LIST\nH 8A\n\n");
    EXPECT_NE(said.find("\n标注  图层: "), std::string::npos) << said;
    EXPECT_EQ(said.find("代理实体"), std::string::npos) << said;
}
