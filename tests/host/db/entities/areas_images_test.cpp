/*
 * Checks entity classes directly, mostly on objects built on the stack and added to no drawing:
 * that they refuse bad input, answer with the right geometry, follow transforms and keep their
 * data in clones. A test sets an entity up, often trying a refused call as well, then reads back
 * values that can be worked out by hand. Pieces from explode() and regions from createFromCurves()
 * come as untyped pointers that the caller must delete. The hatch test that sets a global working
 * database clears it again before that database is destroyed.
 */
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/region.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/entities/table.h"
#include "host/db/entities/text.h"
#include "host/db/entities/viewport.h"
#include "host/db/host_services.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The array does not own what explode() puts in it, so the caller has to delete the pieces.
// Deleting through AcRxObject relies on its virtual destructor.
void DeleteAll(AcDbVoidPtrArray& pieces) {
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcRxObject*>(pieces[i]);
    pieces.removeAll();
}

AcGePoint2dArray Points(std::initializer_list<AcGePoint2d> list) {
    AcGePoint2dArray out;
    for (const AcGePoint2d& p : list)
        out.append(p);
    return out;
}

// A square of side 10 with a square hole of side 4.
void AddSquareWithHole(AcDbHatch& hatch) {
    // The first corner is not repeated at the end, and an empty bulge array means straight edges.
    // A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                               AcGeDoubleArray()),
              Acad::eOk);
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kSelfIntersecting, Points({{3, 3}, {7, 3}, {7, 7}, {3, 7}}),
                               AcGeDoubleArray()),
              Acad::eOk);
}

TEST(Hatch, Ansi31LinesStayInsideTheLoopsAndExplodeIntoLines) {
    AcDbDatabase db(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcDbHatch hatch;
    ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"ANSI31"), Acad::eOk);
    hatch.setPatternScale(1.0 / 3.175); // lines 1 apart
    AddSquareWithHole(hatch);
    ASSERT_EQ(hatch.evaluateHatch(), Acad::eOk);
    ASSERT_GT(hatch.numHatchLines(), 10);
    for (int i = 0; i < hatch.numHatchLines(); ++i) {
        AcGePoint2d a, b;
        ASSERT_EQ(hatch.getHatchLineDataAt(i, a, b), Acad::eOk);
        // The midpoint gives away a line that was not cut: one running from (0, 0) to (10, 10)
        // across the hole would have its midpoint at (5, 5), inside it.
        const AcGePoint2d mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        EXPECT_TRUE(mid.x > -1e-9 && mid.x < 10 + 1e-9 && mid.y > -1e-9 && mid.y < 10 + 1e-9);
        EXPECT_FALSE(mid.x > 3 + 1e-9 && mid.x < 7 - 1e-9 && mid.y > 3 + 1e-9 && mid.y < 7 - 1e-9);
        EXPECT_NEAR(std::abs(b.y - a.y), std::abs(b.x - a.x), 1e-9); // 45 degrees
    }
    AcDbVoidPtrArray lines;
    ASSERT_EQ(hatch.explode(lines), Acad::eOk);
    EXPECT_EQ(lines.length(), hatch.numHatchLines());
    EXPECT_NE(AcDbLine::cast(static_cast<AcRxObject*>(lines[0])), nullptr);
    DeleteAll(lines);
    // `db` is a local, so the global pointer to it has to be cleared before it is destroyed.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST(Hatch, LoopsPatternsAndErrors) {
    AcDbHatch hatch;
    EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"NO_SUCH_PATTERN"), Acad::eInvalidInput);
    EXPECT_EQ(hatch.evaluateHatch(), Acad::eInvalidInput);
    ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"solid"), Acad::eOk);
    EXPECT_TRUE(hatch.isSolidFill());
    AcGeDoubleArray bulges;
    for (double b : {0.0, 1.0})
        bulges.append(b);
    // Two vertices are enough because an edge may be an arc. The first edge is straight; the one
    // back from (4, 0) has bulge 1, the tangent of a quarter of 180 degrees, so it is a half
    // circle of radius 2.
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, Points({{0, 0}, {4, 0}}), bulges), Acad::eOk);
    EXPECT_EQ(hatch.appendLoop(AcDbHatch::kExternal, Points({{0, 0}}), AcGeDoubleArray()),
              Acad::eInvalidInput);
    EXPECT_EQ(hatch.appendLoop(AcDbHatch::kExternal, Points({{0, 0}, {1, 0}, {1, 1}}), bulges),
              Acad::eInvalidInput);
    Adesk::Int32 type = 0;
    AcGePoint2dArray vertices;
    AcGeDoubleArray got;
    ASSERT_EQ(hatch.getLoopAt(0, type, vertices, got), Acad::eOk);
    // The caller passed kExternal alone; appendLoop adds the kPolyline bit.
    EXPECT_EQ(type, AcDbHatch::kExternal | AcDbHatch::kPolyline);
    EXPECT_EQ(got[1], 1.0);
    AcDbExtents ext;
    ASSERT_EQ(hatch.getGeomExtents(ext), Acad::eOk);
    EXPECT_NEAR(ext.maxPoint().y, 2.0, 1e-9); // the counterclockwise half circle from (4,0) back to (0,0)
    EXPECT_NEAR(ext.minPoint().y, 0.0, 1e-9);
    ASSERT_EQ(hatch.evaluateHatch(), Acad::eOk);
    AcDbVoidPtrArray pieces;
    // A solid fill has no pattern lines to hand out, even once evaluated.
    EXPECT_EQ(hatch.explode(pieces), Acad::eNotApplicable);
    ASSERT_EQ(hatch.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    // Scaling the hatch scales its pattern too, from 1 to 2, so the spacing keeps its proportion
    // to the boundary.
    EXPECT_EQ(hatch.patternScale(), 2.0);
}

// Returns null when createFromCurves refuses the polyline, which the refusal test relies on.
// `curves` borrows the local polyline and must not go to DeleteAll; the region is a new object
// that passes to the caller.
std::unique_ptr<AcDbRegion> RegionOf(std::initializer_list<AcGePoint2d> pts, bool closed = true) {
    AcDbPolyline pl;
    for (const AcGePoint2d& p : pts)
        pl.addVertexAt(pl.numVerts(), p);
    pl.setClosed(closed);
    AcDbVoidPtrArray curves, regions;
    curves.append(&pl);
    if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk)
        return nullptr;
    EXPECT_EQ(regions.length(), 1);
    return std::unique_ptr<AcDbRegion>(static_cast<AcDbRegion*>(regions[0]));
}

TEST(Region, SubtractAndAreaOnCopies) {
    const auto outer = RegionOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto hole = RegionOf({{2, 2}, {4, 2}, {4, 4}, {2, 4}});
    ASSERT_TRUE(outer && hole);
    std::unique_ptr<AcDbRegion> copy(static_cast<AcDbRegion*>(outer->clone()));
    std::unique_ptr<AcDbRegion> holeCopy(static_cast<AcDbRegion*>(hole->clone()));
    // 100 - 4 = 96. The subtracted region is used up and left null, so a clone is passed: `hole`
    // is needed again below.
    ASSERT_EQ(copy->booleanOper(AcDb::kBoolSubtract, holeCopy.get()), Acad::eOk);
    double area = 0.0;
    copy->getArea(area);
    EXPECT_NEAR(area, 96.0, 1e-9);
    EXPECT_TRUE(holeCopy->isNull());
    outer->getArea(area);
    EXPECT_NEAR(area, 100.0, 1e-9); // the original is untouched

    std::unique_ptr<AcDbRegion> tilted(static_cast<AcDbRegion*>(hole->clone()));
    // Turned 45 degrees about the X axis, the region leaves the plane of `copy`; the operation is
    // refused and `copy` keeps its area.
    tilted->transformBy(AcGeMatrix3d::rotation(kPi / 4, AcGeVector3d::kXAxis));
    EXPECT_EQ(copy->booleanOper(AcDb::kBoolSubtract, tilted.get()), Acad::eNonCoplanarGeometry);
    copy->getArea(area);
    EXPECT_NEAR(area, 96.0, 1e-9);
}

TEST(Region, RefusesOpenSelfCrossingAndDegenerateLoops) {
    // In turn: a loop left open, one whose edges cross at (5, 5), and three points on one line,
    // which enclose no area.
    EXPECT_EQ(RegionOf({{0, 0}, {10, 0}, {10, 10}}, false), nullptr);
    EXPECT_EQ(RegionOf({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), nullptr);
    EXPECT_EQ(RegionOf({{0, 0}, {5, 0}, {10, 0}}), nullptr);
}

// Gives each test a picture file under a unique name and a fresh database, so an image dictionary
// made in one is not seen by another.
class RasterImage : public ::testing::Test {
protected:
    void SetUp() override {
        // A file of its own: tests of this fixture run at the same time under ctest -j.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorlin_stamp_picture_XXXXXX").string();
        // mkstemp writes the final name into the string and creates the file at once, which
        // reserves the name. The descriptor is not needed, as the file is written by name below.
        const int fd = mkstemp(pattern.data());
        ASSERT_GE(fd, 0);
        close(fd);
        mPath = pattern;
        // Just the beginning of a picture: load() is expected to take the size, 300 by 200, from
        // it without any picture data.
        const unsigned char png[] = {0x89, 'P', 'N', 'G',  0x0D, 0x0A, 0x1A, 0x0A, 0, 0,
                                     0,    13,  'I', 'H',  'D',  'R',  0,    0,    1, 0x2C,
                                     0,    0,   0,   0xC8, 8,    6,    0,    0,    0};
        std::ofstream(mPath, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    }
    void TearDown() override { std::filesystem::remove(mPath); }
    std::string mPath;
    AcDbDatabase mDb{true, true};
};

TEST_F(RasterImage, DefinitionLoadsByContentAndLivesInTheImageDictionary) {
    EXPECT_TRUE(AcDbRasterImageDef::imageDictionary(&mDb).isNull());
    AcDbObjectId dictId;
    ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(&mDb, dictId), Acad::eOk);
    EXPECT_EQ(AcDbRasterImageDef::imageDictionary(&mDb), dictId);

    auto* def = new AcDbRasterImageDef();
    def->setSourceFileName(CString::FromUtf8(mPath).GetString());
    ASSERT_EQ(def->load(), Acad::eOk);
    EXPECT_TRUE(def->isLoaded());
    EXPECT_EQ(def->size().x, 300.0);
    EXPECT_EQ(def->size().y, 200.0);
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId defId;
    // From here the database owns `def`, so it is closed and not deleted.
    ASSERT_EQ(dict->setAt(L"Temp_Pic1", def, defId), Acad::eOk);
    def->close();
    dict->close();

    AcDbRasterImage image;
    image.setImageDefId(defId);
    EXPECT_FALSE(image.setOrientation({0, 0, 0}, {0, 0, 0}, {0, 5, 0}));
    // The vectors are whole sides starting at a corner, so the picture is 10 by 6 and centred on
    // (0, 0). A side of zero length, as above, is refused.
    ASSERT_TRUE(image.setOrientation({-5, -3, 0}, {10, 0, 0}, {0, 6, 0}));
    image.setDisplayOpt(AcDbRasterImage::kTransparent, true);
    EXPECT_TRUE(image.isSetDisplayOpt(AcDbRasterImage::kShow));
    EXPECT_TRUE(image.isSetDisplayOpt(AcDbRasterImage::kTransparent));
    EXPECT_EQ(image.imageSize().x, 300.0);
    ASSERT_EQ(image.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
    AcGePoint3d origin;
    AcGeVector3d u, v;
    image.getOrientation(origin, u, v);
    // A quarter turn takes (10, 0) to (0, 10), (0, 6) to (-6, 0) and the corner to (3, -5). The
    // box then starts at x = 3 - 6 = -3 and ends at y = -5 + 10 = 5.
    EXPECT_NEAR(u.y, 10.0, 1e-9);
    EXPECT_NEAR(v.x, -6.0, 1e-9);
    AcDbExtents ext;
    ASSERT_EQ(image.getGeomExtents(ext), Acad::eOk);
    EXPECT_NEAR(ext.minPoint().x, -3.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint().y, 5.0, 1e-9);
}

TEST_F(RasterImage, LoadFailsForMissingOrForeignFiles) {
    AcDbRasterImageDef def;
    def.setSourceFileName(L"/nonexistent/quorlin/picture");
    EXPECT_EQ(def.load(), Acad::eFileNotFound);
    const std::string text = mPath + ".txt";
    std::ofstream(text) << "not a picture";
    def.setSourceFileName(CString::FromUtf8(text).GetString());
    // The file exists, so this is not eFileNotFound: load() judges the content.
    EXPECT_EQ(def.load(), Acad::eInvalidInput);
    EXPECT_FALSE(def.isLoaded());
    std::filesystem::remove(text);
}

TEST(Wipeout, BoundaryIsKeptAndMovesWithTheEntity) {
    AcDbWipeout wipeout;
    EXPECT_EQ(wipeout.setFrom(Points({{0, 0}, {1, 1}, {2, 2}}), AcGeVector3d::kZAxis), Acad::eInvalidInput);
    ASSERT_EQ(wipeout.setFrom(Points({{0, 0}, {4, 0}, {2, 3}, {0, 0}}), AcGeVector3d::kZAxis), Acad::eOk);
    ASSERT_EQ(wipeout.transformBy(AcGeMatrix3d::translation({10, 0, 0})), Acad::eOk);
    AcGePoint3dArray pts;
    wipeout.getVertices(pts);
    // The repeated first point that closes the triangle is kept, which makes 4. Vertex 2 moves
    // from (2, 3) to (12, 3).
    ASSERT_EQ(pts.length(), 4);
    EXPECT_NEAR(pts[2].x, 12.0, 1e-9);
    EXPECT_NEAR(pts[2].y, 3.0, 1e-9);
    EXPECT_TRUE(wipeout.isKindOf(AcDbRasterImage::desc()));
    EXPECT_EQ(CString(wipeout.isA()->dxfName()), CString(L"WIPEOUT"));
}

TEST(Viewport, FrozenLayersClipEntityAndPlacement) {
    AcDbViewport vp;
    vp.setCenterPoint({100, 50, 0});
    vp.setWidth(40);
    vp.setHeight(20);
    vp.setViewHeight(200);
    // Height over view height, 20 / 200 = 0.1; the width plays no part.
    EXPECT_NEAR(vp.customScale(), 0.1, 1e-12);
    AcDbDatabase db(true, true);
    AcDbObjectIdArray layers;
    layers.append(db.layerZero());
    ASSERT_EQ(vp.freezeLayersInViewport(layers), Acad::eOk);
    // Freezing a frozen layer again succeeds but adds no second entry.
    ASSERT_EQ(vp.freezeLayersInViewport(layers), Acad::eOk);
    AcDbObjectIdArray frozen;
    vp.getFrozenLayerList(frozen);
    EXPECT_EQ(frozen.length(), 1);
    EXPECT_TRUE(vp.isLayerFrozenInViewport(db.layerZero()));
    vp.thawLayersInViewport(layers);
    EXPECT_FALSE(vp.isLayerFrozenInViewport(db.layerZero()));

    vp.setNonRectClipEntityId(db.layerZero());
    vp.setNonRectClipOn();
    EXPECT_TRUE(vp.isNonRectClipOn());
    std::unique_ptr<AcDbViewport> copy(static_cast<AcDbViewport*>(vp.clone()));
    EXPECT_EQ(copy->nonRectClipEntityId(), db.layerZero());

    ASSERT_EQ(vp.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
    // A quarter turn swaps width and height, 40 by 20 becoming 20 by 40. A turn by 0.3 radians
    // cannot be expressed that way and is refused, leaving the size as it was.
    EXPECT_NEAR(vp.width(), 20.0, 1e-9);
    EXPECT_EQ(vp.transformBy(AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis)), Acad::eNotApplicable);
    AcDbExtents ext;
    ASSERT_EQ(vp.getGeomExtents(ext), Acad::eOk);
    EXPECT_NEAR(ext.maxPoint().y - ext.minPoint().y, 40.0, 1e-9);
    EXPECT_EQ(host::FindRxClass(L"AcDbViewport"), AcDbViewport::desc());
}

TEST(ProxyEntity, KeepsItsClassAndTagsAndExplodesIntoTexts) {
    AcDbProxyEntity proxy;
    EXPECT_EQ(proxy.setOriginalClass(L"TDbText", L""), Acad::eInvalidInput);
    ASSERT_EQ(proxy.setOriginalClass(L"TDbText", L"TCH_TEXT", L"Tch"), Acad::eOk);
    // The proxy reports a class under the given DXF name, derived from AcDbProxyEntity but not
    // registered, so the search by that name finds nothing.
    EXPECT_EQ(CString(proxy.isA()->dxfName()), CString(L"TCH_TEXT"));
    EXPECT_TRUE(proxy.isKindOf(AcDbProxyEntity::desc()));
    EXPECT_EQ(host::FindRxClassByDxfName(L"TCH_TEXT"), nullptr);
    const host::DxfTagList tags = {{100, "TDbText"}, {1, "raw"}};
    proxy.setRawTags(tags);
    AcDbProxyEntity::GraphicsText piece;
    piece.text = L"图号 A1";
    piece.position = {5, 6, 0};
    piece.height = 2.5;
    piece.rotation = kPi / 2;
    AcDbProxyEntity::GraphicsText empty;
    ASSERT_EQ(proxy.setGraphicsTexts({piece, empty}), Acad::eOk);
    proxy.setLayer(L"Titles");

    // The checks that follow use the clone, so it has to carry the tags, class, graphics and
    // layer. The piece without text gives no entity, hence one piece from two.
    std::unique_ptr<AcDbProxyEntity> copy(static_cast<AcDbProxyEntity*>(proxy.clone()));
    EXPECT_EQ(copy->rawTags(), tags);
    EXPECT_EQ(CString(copy->isA()->dxfName()), CString(L"TCH_TEXT"));
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(copy->explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 1);
    auto* text = AcDbText::cast(static_cast<AcRxObject*>(pieces[0]));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(CString(text->textStringConst()), CString(L"图号 A1"));
    EXPECT_EQ(text->height(), 2.5);
    EXPECT_EQ(text->rotation(), kPi / 2);
    EXPECT_EQ(text->layer(), CString("Titles"));
    AcDbExtents textExt, proxyExt;
    ASSERT_EQ(text->getGeomExtents(textExt), Acad::eOk);
    ASSERT_EQ(copy->getGeomExtents(proxyExt), Acad::eOk);
    // Compared exactly, so the proxy must measure its text just as AcDbText does.
    EXPECT_EQ(textExt, proxyExt);
    DeleteAll(pieces);
    AcDbProxyEntity bare;
    AcDbExtents ext;
    EXPECT_EQ(bare.getGeomExtents(ext), Acad::eInvalidExtents);
}

TEST(Dimension, TableAndSpatialFilterBasics) {
    AcDbDimension dim;
    dim.setDefinitionPoint(0, {10, 0, 0});
    dim.setDefinitionPoint(1, {0, 0, 0});
    dim.setTextPosition({5, 2, 0});
    EXPECT_EQ(dim.setDefinitionPoint(5, {0, 0, 0}), Acad::eInvalidIndex);
    double value = 0.0;
    // The measurement is stored, not computed: the two points are 10 apart, yet there is no value
    // until one is set.
    EXPECT_EQ(dim.measurement(value), Acad::eNotApplicable);
    dim.setMeasurement(10.0);
    ASSERT_EQ(dim.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    ASSERT_EQ(dim.measurement(value), Acad::eOk);
    // Scaling doubles the stored value along with the points; the text position goes from (5, 2)
    // to (10, 4), the top of the box.
    EXPECT_EQ(value, 20.0);
    AcDbExtents ext;
    ASSERT_EQ(dim.getGeomExtents(ext), Acad::eOk); // no block: its points
    EXPECT_NEAR(ext.maxPoint().x, 20.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint().y, 4.0, 1e-9);

    AcDbTable table;
    ASSERT_EQ(table.setSize(2, 3), Acad::eOk);
    table.setPosition({0, 10, 0});
    table.setColumnWidth(1, 4.0);
    table.setRowHeight(0, 2.0);
    table.setTextString(1, 2, L"Total");
    EXPECT_EQ(table.setTextString(2, 0, L"x"), Acad::eInvalidIndex);
    ASSERT_EQ(table.getGeomExtents(ext), Acad::eOk);
    // Sizes not set are 1: the columns give 1 + 4 + 1 = 6, and the rows 2 + 1 = 3 run down from y
    // = 10 to 7.
    EXPECT_NEAR(ext.maxPoint().x, 6.0, 1e-9);
    EXPECT_NEAR(ext.minPoint().y, 7.0, 1e-9);
    ASSERT_EQ(table.setSize(3, 3), Acad::eOk);
    EXPECT_EQ(table.textString(1, 2), CString(L"Total"));
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(table.explode(pieces), Acad::eOk);
    EXPECT_EQ(pieces.length(), 4 + 4 + 1); // row lines, column lines, one text
    DeleteAll(pieces);

    AcDbSpatialFilter filter;
    AcDbExtents bounds;
    EXPECT_EQ(filter.queryBounds(bounds), Acad::eInvalidExtents);
    // Two points stand for opposite corners of a rectangle, which boundary() then gives as 4
    // points.
    ASSERT_EQ(filter.setDefinition(Points({{0, 0}, {4, 2}}), AcGeVector3d::kZAxis, 0.0, 0.0, 0.0, true),
              Acad::eOk);
    // Clipped when the reference stood at (100, 50): the stored inverse moves world to block.
    filter.setOriginalInverseBlockXform(AcGeMatrix3d::translation({-100, -50, 0}));
    // The stored inverse is undone to get world bounds: (0, 0) and (4, 2) become (100, 50) and
    // (104, 52).
    ASSERT_EQ(filter.queryBounds(bounds, nullptr), Acad::eOk);
    EXPECT_NEAR(bounds.minPoint().x, 100.0, 1e-9);
    EXPECT_NEAR(bounds.maxPoint().y, 52.0, 1e-9);
    EXPECT_EQ(filter.boundary().length(), 4);
    EXPECT_FALSE(filter.isInverted());
    EXPECT_EQ(filter.setDefinition(Points({{0, 0}}), AcGeVector3d::kZAxis, 0.0, 0.0, 0.0, true),
              Acad::eInvalidInput);
}

} // namespace
