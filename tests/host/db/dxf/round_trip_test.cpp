#include "describe_database.h"
#include "ezdxf_audit.h"
#include "round_trip_support.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/entities/spline.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/resbuf.h"
#include "host/db/text_style_table.h"
#include "host/db/xrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using dxf_test::AddSpatialClip;
using dxf_test::Append;
using dxf_test::TempDir;

AcDbObjectId AddLayer(AcDbDatabase& db, const wchar_t* name, int color, bool off, bool locked,
                      bool plottable) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    AcCmColor c;
    c.setColorIndex(static_cast<Adesk::UInt16>(color));
    layer->setColor(c);
    layer->setIsOff(off);
    layer->setIsLocked(locked);
    layer->setIsPlottable(plottable);
    layer->setLineWeight(AcDb::kLnWt035);
    layer->setLinetypeObjectId(db.continuousLinetype());
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, layer), Acad::eOk);
    layer->close();
    table->close();
    return id;
}

AcDbObjectId AddStyle(AcDbDatabase& db, const wchar_t* name, const wchar_t* file, const wchar_t* bigFont) {
    AcDbTextStyleTable* table = nullptr;
    EXPECT_EQ(db.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* style = new AcDbTextStyleTableRecord();
    style->setName(name);
    style->setFileName(file);
    style->setBigFontFileName(bigFont);
    style->setXScale(0.8);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, style), Acad::eOk);
    style->close();
    table->close();
    return id;
}

AcDbObjectId AddBlock(AcDbDatabase& db, const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    block->setOrigin(AcGePoint3d(1, 2, 0));
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    block->close();
    table->close();
    return id;
}

void AddXrecord(AcDbDatabase& db, const wchar_t* name) {
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* dictionary = new AcDbDictionary();
    AcDbObjectId dictionaryId;
    ASSERT_EQ(named->setAt(name, dictionary, dictionaryId), Acad::eOk);
    named->close();
    auto* xrecord = new AcDbXrecord();
    resbuf* chain = acutBuildList(90, 7, 40, 0.1 + 0.2, 1, L"*?*<><一二", 5, L"1F", 40, 1e-300, 0);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Acad::eOk);
    acutRelRb(chain);
    AcDbObjectId xrecordId;
    ASSERT_EQ(dictionary->setAt(name, xrecord, xrecordId), Acad::eOk);
    xrecord->close();
    dictionary->close();
}

// A drawing with what the plug-in relies on surviving a save.
std::unique_ptr<AcDbDatabase> BuildDrawing() {
    auto db = std::make_unique<AcDbDatabase>(true, true);
    AddLayer(*db, L"图框", 1, false, false, true);
    AddLayer(*db, L"Temp_PlotLayer", 118, true, true, false);
    const AcDbObjectId style = AddStyle(*db, L"Zenkor", L"Zenkor_EN.shx", L"Zenkor_HZ.shx");
    db->setLtscale(2.5);

    const AcDbObjectId frame = AddBlock(*db, L"Z_TK_BK_A3");
    Append(frame, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(420, 0, 0)));
    auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(10, 10, 0), L"默认", L"图号", L"输入图号", style);
    attdef->setHeight(3.5);
    Append(frame, attdef);

    const AcDbObjectId model = db->modelSpaceId();
    auto* pline = new AcDbPolyline();
    pline->addVertexAt(0, AcGePoint2d(0, 0), 0.0, 0.5, 0.5);
    pline->addVertexAt(1, AcGePoint2d(100, 0), 1.0);
    pline->addVertexAt(2, AcGePoint2d(100, 50), -0.41421356237309503);
    pline->setClosed(true);
    pline->setLayer(L"图框");
    Append(model, pline);
    auto* text = new AcDbText(AcGePoint3d(5, 5, 0), L"中文标题 Title", style, 5.0, 0.5);
    text->setLayer(L"图框");
    Append(model, text);
    auto* mtext = new AcDbMText();
    mtext->setContents(L"{\\f宋体|b0;第一行}\\P第二行 ° ① 𠀋");
    mtext->setTextStyle(style);
    mtext->setLocation(AcGePoint3d(20, 30, 0));
    mtext->setTextHeight(2.5);
    mtext->setWidth(80);
    mtext->setAttachment(AcDbMText::kMiddleCenter);
    Append(model, mtext);
    auto* circle = new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, -1), 4.0);
    circle->setColorIndex(3);
    Append(model, circle);

    auto* old2d = new AcDb2dPolyline();
    old2d->setElevation(1.5);
    old2d->appendVertex(new AcDb2dVertex(AcGePoint3d(0, 0, 1.5), 0.5));
    old2d->appendVertex(new AcDb2dVertex(AcGePoint3d(10, 0, 1.5)));
    old2d->appendVertex(new AcDb2dVertex(AcGePoint3d(10, 10, 1.5)));
    old2d->makeClosed();
    Append(model, old2d);
    auto* old3d = new AcDb3dPolyline();
    old3d->appendVertex(new AcDb3dPolylineVertex(AcGePoint3d(0, 0, 0)));
    old3d->appendVertex(new AcDb3dPolylineVertex(AcGePoint3d(1, 2, 3)));
    Append(model, old3d);

    auto* hatch = new AcDbHatch();
    EXPECT_EQ(hatch->setPattern(AcDbHatch::kPreDefined, L"ANSI31"), Acad::eOk);
    hatch->setPatternScale(2.0);
    AcGePoint2dArray loop;
    AcGeDoubleArray bulges;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(20, 0), AcGePoint2d(20, 10)}) {
        loop.append(p);
        bulges.append(loop.length() == 2 ? 0.5 : 0.0);
    }
    EXPECT_EQ(hatch->appendLoop(AcDbHatch::kExternal, loop, bulges), Acad::eOk);
    Append(frame, hatch);

    auto* spline = new AcDbSpline();
    AcGePoint3dArray control;
    for (const AcGePoint3d& p :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0), AcGePoint3d(3, 2, 0), AcGePoint3d(4, 0, 0)})
        control.append(p);
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        knots.append(k);
    EXPECT_EQ(spline->setNurbsData(3, false, false, false, control, knots, AcGeDoubleArray()), Acad::eOk);
    Append(model, spline);

    auto* ref = new AcDbBlockReference(AcGePoint3d(500, 0, 0), frame);
    ref->setRotation(0.25);
    ref->setScaleFactors(AcGeScale3d(2, 2, 2));
    const AcDbObjectId refId = Append(model, ref);
    AcDbBlockReference* opened = nullptr;
    EXPECT_EQ(acdbOpenObject(opened, refId, AcDb::kForWrite), Acad::eOk);
    auto* attribute = new AcDbAttribute(AcGePoint3d(520, 20, 0), L"A3-001 号", L"图号", style);
    attribute->setHeight(3.5);
    EXPECT_EQ(opened->appendAttribute(attribute), Acad::eOk);
    attribute->close();
    // A clip of the reference, as XCLIP leaves it.
    AddSpatialClip(*opened, AcGePoint2d(10, 20), AcGePoint2d(110.25, 95.5), false);
    opened->close();

    AcDbObjectId layoutId, blockId;
    EXPECT_EQ(acdbLayoutManager()->createLayout(L"布局二", layoutId, blockId, db.get()), Acad::eOk);
    Append(blockId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)));
    Append(db->paperSpaceId(), new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));

    AddXrecord(*db, L"ZPLOT_SETTING2");
    return db;
}

std::unique_ptr<AcDbDatabase> Reload(const std::string& path) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_EQ(host::dxf::ReadDxf(*db, path), Acad::eOk) << host::dxf::LastDxfError();
    return db;
}

TEST(DxfRoundTrip, SavedDrawingReloadsEqual) {
    TempDir dir;
    auto db = BuildDrawing();
    const std::string path = dir.file("drawing.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*db, path), Acad::eOk) << host::dxf::LastDxfError();
    auto reloaded = Reload(path);
    EXPECT_EQ(DescribeDatabase(*reloaded), DescribeDatabase(*db));
    // A second generation changes nothing either.
    const std::string again = dir.file("again.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*reloaded, again), Acad::eOk);
    EXPECT_EQ(DescribeDatabase(*Reload(again)), DescribeDatabase(*db));
}

TEST(DxfRoundTrip, XrecordValuesComeBackBitForBit) {
    TempDir dir;
    auto db = BuildDrawing();
    const std::string path = dir.file("x.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*db, path), Acad::eOk);
    auto reloaded = Reload(path);
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(reloaded->getNamedObjectsDictionary(named), Acad::eOk);
    AcDbObjectId dictionaryId;
    ASSERT_EQ(named->getAt(L"ZPLOT_SETTING2", dictionaryId), Acad::eOk);
    named->close();
    AcDbObjectPointer<AcDbDictionary> dictionary(dictionaryId);
    ASSERT_EQ(dictionary.openStatus(), Acad::eOk);
    AcDbObjectId xrecordId;
    ASSERT_EQ(dictionary->getAt(L"ZPLOT_SETTING2", xrecordId), Acad::eOk);
    AcDbObjectPointer<AcDbXrecord> xrecord(xrecordId);
    ASSERT_EQ(xrecord.openStatus(), Acad::eOk);
    resbuf* chain = nullptr;
    ASSERT_EQ(xrecord->rbChain(&chain), Acad::eOk);
    const double sum = 0.1 + 0.2;
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 90);
    EXPECT_EQ(chain->resval.rlong, 7);
    const resbuf* second = chain->rbnext;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::memcmp(&second->resval.rreal, &sum, sizeof sum), 0);
    const resbuf* third = second->rbnext;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(std::wstring(third->resval.rstring), L"*?*<><一二");
    const resbuf* fourth = third->rbnext;
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->restype, 5);
    EXPECT_EQ(std::wstring(fourth->resval.rstring), L"1F");
    ASSERT_NE(fourth->rbnext, nullptr);
    EXPECT_EQ(fourth->rbnext->resval.rreal, 1e-300);
    acutRelRb(chain);
}

TEST(DxfRoundTrip, OutputPassesEzdxfAudit) {
    if (!EzdxfAvailable())
        GTEST_SKIP() << "Debian's python3-ezdxf is not installed";
    TempDir dir;
    auto db = BuildDrawing();
    const std::string path = dir.file("audit.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*db, path), Acad::eOk);
    bool clean = false;
    const std::string report = EzdxfAudit(path, clean);
    EXPECT_TRUE(clean) << report;
}

TEST(DxfWrite, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    auto db = BuildDrawing();
    // The target is a folder: the rename fails, the folder stays and no temporary file is left.
    const std::string target = dir.file("taken.dxf");
    fs::create_directory(target);
    std::ofstream(fs::path(target) / "keep") << "x";
    EXPECT_NE(host::dxf::WriteDxf(*db, target), Acad::eOk);
    EXPECT_FALSE(host::dxf::LastDxfError().empty());
    EXPECT_TRUE(fs::exists(fs::path(target) / "keep"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("")), fs::directory_iterator()), 1);
    EXPECT_NE(host::dxf::WriteDxf(*db, dir.file("missing/folder.dxf")), Acad::eOk);
}

// Every stored field of a page setup, as text (transparency has no DXF group and is left out).
std::wstring DescribePlotSettings(const host::PlotSettingsData& d, bool modelType) {
    std::wostringstream out;
    out.precision(17);
    for (const std::wstring* text :
         {&d.pageSetupName, &d.plotCfgName, &d.canonicalMediaName, &d.plotViewName, &d.currentStyleSheet})
        out << *text << L"|";
    for (double value : {d.marginLeft, d.marginBottom, d.marginRight, d.marginTop, d.paperWidth,
                         d.paperHeight, d.originX, d.originY, d.windowMinX, d.windowMinY, d.windowMaxX,
                         d.windowMaxY, d.customNumerator, d.customDenominator, d.stdScale})
        out << value << L"|";
    for (int value : {d.paperUnits, d.rotation, d.plotType, d.stdScaleType, d.shadePlot, d.flags()})
        out << value << L"|";
    out << L"model=" << modelType;
    return out.str();
}

AcDbObjectId LayoutNamed(AcDbDatabase& db, const wchar_t* name) {
    return acdbLayoutManager()->findLayoutNamed(name, &db);
}

TEST(DxfRoundTrip, LayoutPlotSettingsComeBack) {
    TempDir dir;
    auto db = BuildDrawing();
    host::PlotSettingsData paper;
    paper.pageSetupName = L"A3 横向";
    paper.plotCfgName = L"Z_PDF.pc3";
    paper.canonicalMediaName = L"ZK_A3T";
    paper.plotViewName = L"视图1";
    paper.currentStyleSheet = L"monochrome.ctb";
    paper.marginLeft = 5.25;
    paper.marginBottom = 4.5;
    paper.marginRight = 6.125;
    paper.marginTop = 7.0;
    paper.paperWidth = 420.0;
    paper.paperHeight = 297.0;
    paper.originX = -12.5;
    paper.originY = 0.1 + 0.2;
    paper.windowMinX = -1e6 / 3;
    paper.windowMinY = 17.75;
    paper.windowMaxX = 1234567.890123;
    paper.windowMaxY = 2e-9;
    paper.customNumerator = 1.0;
    paper.customDenominator = 48.0;
    paper.paperUnits = 0;
    paper.rotation = 3;
    paper.plotType = 4;
    paper.stdScaleType = 27;
    paper.shadePlot = 2;
    paper.stdScale = 0.01;
    paper.setFlags(1 | 2 | 4 | 8 | 16 | 64 | 512); // plot styles and lineweights off
    // Model keeps the flags the other way round, so each bit is seen both set and clear.
    host::PlotSettingsData model = paper;
    model.plotCfgName = L"";
    model.plotType = 1;
    model.rotation = 1;
    model.setFlags(32 | 128);
    const std::pair<const wchar_t*, host::PlotSettingsData*> cases[] = {{L"布局二", &paper},
                                                                        {L"Model", &model}};
    for (const auto& [name, data] : cases) {
        AcDbObjectPointer<AcDbLayout> layout(LayoutNamed(*db, name), AcDb::kForWrite);
        ASSERT_EQ(layout.openStatus(), Acad::eOk);
        layout->setPlotSettingsData(*data);
    }
    const std::string path = dir.file("plot.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*db, path), Acad::eOk) << host::dxf::LastDxfError();
    // An empty device is written as "None".
    model.plotCfgName = L"None";
    auto reloaded = Reload(path);
    for (const auto& [name, data] : cases) {
        AcDbObjectPointer<AcDbLayout> after(LayoutNamed(*reloaded, name));
        ASSERT_EQ(after.openStatus(), Acad::eOk);
        EXPECT_EQ(DescribePlotSettings(after->plotSettingsData(), after->modelType()),
                  DescribePlotSettings(*data, data == &model));
    }
    if (EzdxfAvailable()) {
        bool clean = false;
        const std::string report = EzdxfAudit(path, clean);
        EXPECT_TRUE(clean) << report;
    }
}

// The drawing's text with the value of `code` in every plot settings subclass replaced.
std::string ChangePlotSetting(std::string text, int code, const std::string& value) {
    const std::string marker = "AcDbPlotSettings\n";
    const std::string group = (code < 100 ? " " : "") + std::to_string(code) + "\n";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t groupAt = text.find("\n" + group, at);
        const std::size_t valueAt = groupAt + 1 + group.size();
        text.replace(valueAt, text.find('\n', valueAt) - valueAt, value);
    }
    return text;
}

TEST(DxfRead, BadPlotSettingsKeepDefaultsOrFail) {
    TempDir dir;
    auto db = BuildDrawing();
    const std::string path = dir.file("plot.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*db, path), Acad::eOk);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string changed = dir.file("changed.dxf");
    // A rotation out of range is ignored.
    std::ofstream(changed, std::ios::binary) << ChangePlotSetting(text, 73, "9");
    auto rotated = std::make_unique<AcDbDatabase>(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(*rotated, changed), Acad::eOk) << host::dxf::LastDxfError();
    AcDbObjectPointer<AcDbLayout> layout(LayoutNamed(*rotated, L"布局二"));
    ASSERT_EQ(layout.openStatus(), Acad::eOk);
    EXPECT_EQ(layout->plotRotation(), AcDbPlotSettings::k0degrees);
    // A margin that is not a number fails the read, naming the code.
    std::ofstream(changed, std::ios::binary | std::ios::trunc) << ChangePlotSetting(text, 40, "wide");
    auto broken = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_NE(host::dxf::ReadDxf(*broken, changed), Acad::eOk);
    EXPECT_NE(host::dxf::LastDxfError().find("40"), std::string::npos) << host::dxf::LastDxfError();
}

// "owner:sub" handles of every attribute and vertex of the model space, in order.
std::vector<std::string> SubObjectHandles(AcDbDatabase& db) {
    std::vector<std::string> handles;
    AcDbObjectPointer<AcDbBlockTableRecord> model(db.modelSpaceId());
    std::unique_ptr<AcDbBlockTableRecordIterator> entities;
    {
        AcDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(model->newIterator(it), Acad::eOk);
        entities.reset(it);
    }
    for (; !entities->done(); entities->step()) {
        AcDbEntity* entity = nullptr;
        if (entities->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        std::unique_ptr<AcDbObjectIterator> subs;
        if (const auto* ref = AcDbBlockReference::cast(entity))
            subs.reset(ref->attributeIterator());
        else if (const auto* pline2d = AcDb2dPolyline::cast(entity))
            subs.reset(pline2d->vertexIterator());
        else if (const auto* pline3d = AcDb3dPolyline::cast(entity))
            subs.reset(pline3d->vertexIterator());
        for (; subs && !subs->done(); subs->step())
            handles.push_back(std::to_string(entity->objectId().handle().value()) + ":" +
                              std::to_string(subs->objectId().handle().value()));
        entity->close();
    }
    return handles;
}

TEST(DxfRoundTrip, AttributeAndVertexHandlesSurvive) {
    TempDir dir;
    auto db = BuildDrawing();
    const std::string first = dir.file("first.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*db, first), Acad::eOk);
    const std::vector<std::string> saved = SubObjectHandles(*db);
    // One attribute and five vertices.
    ASSERT_EQ(saved.size(), 6u);
    auto reloaded = Reload(first);
    EXPECT_EQ(SubObjectHandles(*reloaded), saved);
    const std::string second = dir.file("second.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*reloaded, second), Acad::eOk);
    EXPECT_EQ(SubObjectHandles(*Reload(second)), saved);
}

// The handle and class of the "Standard" entry of each style dictionary.
std::vector<std::string> StandardStyles(AcDbDatabase& db) {
    std::vector<std::string> found;
    for (const AcDbObjectId dictionaryId :
         {db.mLStyleDictionaryId(), db.mleaderStyleDictionaryId(), db.tableStyleDictionaryId()}) {
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionaryId);
        AcDbObjectId id;
        if (dictionary.openStatus() != Acad::eOk || dictionary->getAt(L"Standard", id) != Acad::eOk) {
            found.push_back("missing");
            continue;
        }
        const AcDbObject* style = host::ObjectOf(id);
        if (style == nullptr || style->ownerId() != dictionaryId) {
            found.push_back("stray");
            continue;
        }
        found.push_back(std::to_string(id.handle().value()) + " " +
                        Utf16ToUtf8(WideToUtf16(style->isA()->name())));
    }
    return found;
}

TEST(DxfRoundTrip, DefaultStylesSurviveASave) {
    TempDir dir;
    AcDbDatabase db(true, true);
    const std::vector<std::string> styles = StandardStyles(db);
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_NE(styles[0].find("AcDbMlineStyle"), std::string::npos);
    EXPECT_NE(styles[2].find("AcDbTableStyle"), std::string::npos);
    const std::string path = dir.file("default.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(db, path), Acad::eOk);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* type : {"MLINESTYLE", "MLEADERSTYLE", "TABLESTYLE"})
        EXPECT_NE(text.find(std::string("  0\n") + type + "\n"), std::string::npos) << type;
    auto reloaded = Reload(path);
    EXPECT_EQ(StandardStyles(*reloaded), styles);
    const std::string again = dir.file("again.dxf");
    ASSERT_EQ(host::dxf::WriteDxf(*reloaded, again), Acad::eOk);
    EXPECT_EQ(StandardStyles(*Reload(again)), styles);
    if (!EzdxfAvailable())
        return;
    for (const std::string& file : {path, again}) {
        bool clean = false;
        const std::string report = EzdxfAudit(file, clean);
        EXPECT_TRUE(clean) << report;
    }
}
} // namespace
