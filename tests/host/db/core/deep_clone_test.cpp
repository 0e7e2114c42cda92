// wblock and insert carry every reference of the copied entities into the destination.

#include "tests/host/db/dxf/ezdxf_audit.h"
#include "tests/host/db/dxf/round_trip_support.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/entities/text.h"
#include "host/db/entities/viewport.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/text_style_table.h"
#include "host/db/xrecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder comes from a macro that the build has to define.
const fs::path kFixtures = QUORLIN_FIXTURES;

using dxf_test::AddBlock;
using dxf_test::Append;

// Takes a UTF-8 path and widens it for the read call. A failed read is recorded without stopping
// the test, so the caller gets a database either way and its later checks run on whatever was
// read.
std::unique_ptr<AcDbDatabase> Load(const std::string& path) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    const std::wstring wide = Utf16ToWide(Utf8ToUtf16(path));
    EXPECT_EQ(db->readDwgFile(wide.c_str()), Acad::eOk) << path;
    return db;
}

// Filters a block's entities by class, in draw order and not in append order. The cast accepts
// derived classes too, so asking for AcDbEntity returns every kind. The pointers are borrowed from
// the database: they must not be deleted, closed or used after it is gone.
template <class T> std::vector<const T*> EntitiesOf(AcDbObjectId blockId) {
    std::vector<const T*> found;
    for (const AcDbObjectId& id : host::EntitiesInDrawOrder(blockId))
        if (const auto* entity = T::cast(host::ObjectOf(id)))
            found.push_back(entity);
    return found;
}

CString NameOf(AcDbObjectId recordId) {
    const auto* record = AcDbSymbolTableRecord::cast(host::ObjectOf(recordId));
    return record == nullptr ? CString(L"<none>") : CString(record->nameText().c_str());
}

// Drops the status of the lookup: a name that is not found shows as a null id, which callers test
// with isNull. The table id must belong to a symbol table, since the cast is used unchecked.
AcDbObjectId RecordNamed(AcDbObjectId tableId, const wchar_t* name) {
    AcDbObjectId id;
    AcDbSymbolTable::cast(host::ObjectOf(tableId))->getAt(name, id);
    return id;
}

// The value of the first group `code` after the subclass marker `subclass` in raw groups.
std::string RawValue(const host::DxfTagList& tags, const char* subclass, int code) {
    // Each group 100 sets this flag anew, so a code counts only inside the wanted subclass. A
    // group 2 that stands under another marker is passed over when the caller asks for the 2 of
    // AcDbDimension. If nothing matches, the result is an empty string.
    bool in = false;
    for (const host::DxfTag& tag : tags) {
        if (tag.code == 100)
            in = tag.value == subclass;
        else if (in && tag.code == code)
            return tag.value;
    }
    return {};
}

std::vector<const AcDbAttribute*> Attributes(const AcDbBlockReference& reference) {
    std::vector<const AcDbAttribute*> attributes;
    // The reference hands out a new iterator that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<AcDbObjectIterator> it(reference.attributeIterator());
    for (; !it->done(); it->step())
        attributes.push_back(AcDbAttribute::cast(host::ObjectOf(it->objectId())));
    return attributes;
}

// Every id an object holds, as far as this host keeps them.
std::vector<AcDbObjectId> ReferencesOf(AcDbDatabase& db, const AcDbObject& object) {
    // Either of these may be null, as may several ids added below. They are kept here because the
    // caller skips null ids.
    std::vector<AcDbObjectId> ids{object.ownerId(), object.extensionDictionary()};
    if (const auto* entity = AcDbEntity::cast(&object)) {
        ids.push_back(entity->layerId());
        ids.push_back(entity->linetypeId());
    }
    if (const auto* text = AcDbText::cast(&object))
        ids.push_back(text->textStyle());
    // Attributes are owned by the reference and are not in the block's own list, so they are
    // gathered here next to the block it draws.
    if (const auto* reference = AcDbBlockReference::cast(&object)) {
        ids.push_back(reference->blockTableRecord());
        std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
        for (; !it->done(); it->step())
            ids.push_back(it->objectId());
    }
    if (const auto* image = AcDbRasterImage::cast(&object))
        ids.push_back(image->imageDefId());
    if (const auto* viewport = AcDbViewport::cast(&object)) {
        ids.push_back(viewport->nonRectClipEntityId());
        AcDbObjectIdArray frozen;
        viewport->getFrozenLayerList(frozen);
        ids.insert(ids.end(), frozen.begin(), frozen.end());
    }
    // An xrecord keeps its references as plain integers under codes 330 and 340. They are turned
    // back into ids here, so an integer copied over without translation shows up as an id of the
    // wrong database.
    if (const auto* xrecord = AcDbXrecord::cast(&object))
        for (const AcDbXrecord::Item& item : xrecord->items())
            if (item.code == 330 || item.code == 340)
                ids.push_back(AcDbObjectId().setFromOldId(static_cast<Adesk::IntPtr>(item.integer)));
    if (const auto* proxy = AcDbProxyEntity::cast(&object)) {
        // Turns true at the first subclass marker other than AcDbEntity and then stays true.
        // Handles in the common entity part are thereby left out, and those in the entity's own
        // data are collected.
        bool own = false;
        for (const host::DxfTag& tag : proxy->rawTags()) {
            own = own || (tag.code == 100 && tag.value != "AcDbEntity");
            // A handle of 0 stands for no reference, so it is left out before the lookup, which is
            // expected to succeed for each handle it gets.
            if (own && host::dxf::KindOfCode(tag.code) == host::dxf::ValueKind::Handle && tag.value != "0") {
                AcDbObjectId id;
                EXPECT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(tag.value.c_str())), Acad::eOk)
                    << tag.value;
                ids.push_back(id);
            }
        }
    }
    return ids;
}

// Every reference of every live object resolves to a live object of the same database.
void ExpectAllReferencesResolve(AcDbDatabase& db) {
    // Goes through the whole database instead of one block, so table records, dictionaries and
    // their contents are checked along with the entities.
    for (const AcDbObjectId& id : host::ObjectsInHandleOrder(db)) {
        const AcDbObject* object = host::ObjectOf(id);
        if (object == nullptr || id.isErased())
            continue;
        for (const AcDbObjectId& ref : ReferencesOf(db, *object)) {
            if (ref.isNull())
                continue;
            // An id left pointing into the source is itself valid and not erased, so the check
            // below would pass it. Comparing the database catches that case.
            EXPECT_EQ(ref.database(), &db) << object->isA()->name() << " " << id.handle().hexText();
            EXPECT_TRUE(ref.isValid() && !ref.isErased())
                << object->isA()->name() << " " << id.handle().hexText() << " -> " << ref.handle().hexText();
        }
    }
}

// The source drawing: the fixture, plus a clip and an xrecord in the attributed reference's
// extension dictionary.
std::unique_ptr<AcDbDatabase> Sources() {
    // The first attributed reference of the fixture is the one extended here. The first clone case
    // picks it again by the same position, index 0 in draw order, so the two places must stay in
    // step.
    std::unique_ptr<AcDbDatabase> db = Load((kFixtures / "clone_sources.dxf").string());
    const AcDbBlockReference* reference = EntitiesOf<AcDbBlockReference>(db->modelSpaceId()).at(0);
    // The lookup above gives a const view, so the reference is opened again by id to be changed.
    // Both object pointers close what they hold when the function returns, before the caller
    // copies anything.
    AcDbObjectPointer<AcDbBlockReference> opened(reference->objectId(), AcDb::kForWrite);
    EXPECT_EQ(opened->createExtensionDictionary(), Acad::eOk);
    AcDbObjectPointer<AcDbDictionary> xdict(opened->extensionDictionary(), AcDb::kForWrite);
    auto* filters = new AcDbDictionary();
    AcDbObjectId filtersId, filterId, xrecordId;
    // Once setAt succeeds the dictionary owns the new object, which stays open until it is closed
    // below. The same holds for the filter and the xrecord.
    EXPECT_EQ(xdict->setAt(L"ACAD_FILTER", filters, filtersId), Acad::eOk);
    auto* filter = new AcDbSpatialFilter();
    AcGePoint2dArray corners;
    corners.append(AcGePoint2d(0, 0));
    // Two points describe a rectangle by opposite corners. The check on the copy expects a
    // boundary of 4 points, the corners (0,0) and (8,12) having been expanded.
    corners.append(AcGePoint2d(8, 12));
    EXPECT_EQ(filter->setDefinition(corners, AcGeVector3d::kZAxis, 0.0, 0.0, 0.0, true), Acad::eOk);
    EXPECT_EQ(filters->setAt(L"SPATIAL", filter, filterId), Acad::eOk);
    filter->close();
    filters->close();
    auto* xrecord = new AcDbXrecord();
    AcDbXrecord::Item layer;
    layer.code = 330;
    // The layer is held as a number, not as a typed id. A clone that copied item values as they
    // are would keep the source's id here, so this item tests that xrecord contents are
    // translated.
    layer.integer = static_cast<Adesk::Int64>(RecordNamed(db->layerTableId(), L"Frames").asOldId());
    AcDbXrecord::Item text;
    text.code = 1;
    text.text = L"frame 图框";
    xrecord->setItems({layer, text});
    EXPECT_EQ(xdict->setAt(L"ZK_DATA", xrecord, xrecordId), Acad::eOk);
    xrecord->close();
    return db;
}

// One kind of entity with what must come across with it. The check runs three times for each case:
// on the model space of the wblock result, on the block inserted into the target, and on that
// block after save and reload. It must therefore find records through the database and block it is
// given, and not through ids remembered from an earlier run.
struct CloneCase {
    const char* name;
    // The source entities to copy.
    std::function<std::vector<AcDbObjectId>(AcDbDatabase& source)> pick;
    // Checks the copies in a block of the destination.
    std::function<void(AcDbDatabase& dest, AcDbObjectId blockId)> check;
};

// Accepts any range of entity pointers and keeps its order, so the ids follow draw order when the
// list comes from EntitiesOf.
std::vector<AcDbObjectId> IdsOf(const auto& entities) {
    std::vector<AcDbObjectId> ids;
    for (const auto* entity : entities)
        ids.push_back(entity->objectId());
    return ids;
}

// Built once and then shared. The order of the cases matters: all of them are inserted into the
// same target, so a later case meets the records an earlier one brought, and the reload step pairs
// case i with block name i.
const std::vector<CloneCase>& Cases() {
    static const std::vector<CloneCase> cases = {
        {"attributed reference with nested blocks and a clip",
         [](AcDbDatabase& source) {
             // Takes the first reference alone; the next case copies both.
             return IdsOf(std::vector{EntitiesOf<AcDbBlockReference>(source.modelSpaceId())[0]});
         },
         [](AcDbDatabase& dest, AcDbObjectId blockId) {
             const auto references = EntitiesOf<AcDbBlockReference>(blockId);
             ASSERT_EQ(references.size(), 1u);
             const AcDbBlockReference& reference = *references[0];
             EXPECT_EQ(NameOf(reference.blockTableRecord()), CString(L"Outer"));
             const auto attributes = Attributes(reference);
             ASSERT_EQ(attributes.size(), 2u);
             EXPECT_EQ(CString(attributes[0]->tagConst()), CString(L"NAME"));
             EXPECT_EQ(CString(attributes[0]->textStringConst()), CString(L"图名"));
             EXPECT_EQ(CString(attributes[1]->tagConst()), CString(L"DATE"));
             EXPECT_EQ(CString(attributes[1]->textStringConst()), CString(L"2026"));
             for (const AcDbAttribute* attribute : attributes) {
                 // The attributes must belong to the copied reference. An owner still set to the
                 // source's reference would leave the name and text checks passing.
                 EXPECT_EQ(attribute->ownerId(), reference.objectId());
                 EXPECT_EQ(attribute->layer(), CString(L"Attr"));
                 EXPECT_EQ(NameOf(attribute->textStyle()), CString(L"Hz"));
             }
             const auto nested = EntitiesOf<AcDbBlockReference>(reference.blockTableRecord());
             ASSERT_EQ(nested.size(), 1u);
             // The nested reference is compared with the block found by name in the destination,
             // which proves both that Inner was copied and that the reference inside Outer was
             // pointed at it.
             EXPECT_EQ(nested[0]->blockTableRecord(), RecordNamed(dest.blockTableId(), L"Inner"));
             AcDbObjectId filters, xrecordId;
             const auto* xdict = AcDbDictionary::cast(host::ObjectOf(reference.extensionDictionary()));
             ASSERT_NE(xdict, nullptr);
             ASSERT_EQ(xdict->getAt(L"ACAD_FILTER", filters), Acad::eOk);
             AcDbObjectId filterId;
             ASSERT_EQ(AcDbDictionary::cast(host::ObjectOf(filters))->getAt(L"SPATIAL", filterId), Acad::eOk);
             // The filter hangs two dictionaries below the reference, so reaching it shows that
             // the clone followed the whole ownership chain and not just the first level.
             EXPECT_EQ(AcDbSpatialFilter::cast(host::ObjectOf(filterId))->boundary().length(), 4);
             ASSERT_EQ(xdict->getAt(L"ZK_DATA", xrecordId), Acad::eOk);
             const auto& items = AcDbXrecord::cast(host::ObjectOf(xrecordId))->items();
             ASSERT_EQ(items.size(), 2u);
             // The stored integer has to have been rewritten to the destination's own Frames
             // layer. The plain text item after it must come through unchanged.
             EXPECT_EQ(AcDbObjectId().setFromOldId(static_cast<Adesk::IntPtr>(items[0].integer)),
                       RecordNamed(dest.layerTableId(), L"Frames"));
             EXPECT_EQ(items[1].text, L"frame 图框");
         }},
        {"two references share one copy of their block",
         [](AcDbDatabase& source) { return IdsOf(EntitiesOf<AcDbBlockReference>(source.modelSpaceId())); },
         [](AcDbDatabase& dest, AcDbObjectId blockId) {
             const auto references = EntitiesOf<AcDbBlockReference>(blockId);
             ASSERT_EQ(references.size(), 2u);
             // Equal ids mean that the block was copied once and reused for the second reference,
             // not copied for each.
             EXPECT_EQ(references[0]->blockTableRecord(), references[1]->blockTableRecord());
             const AcDbObjectId inner = RecordNamed(dest.blockTableId(), L"Inner");
             // Follows the chain one step further: reference, Outer, Inner, then the line in it
             // with its layer and linetype. The two dashes show that the linetype's pattern was
             // copied and not just its name.
             const auto lines = EntitiesOf<AcDbLine>(inner);
             ASSERT_EQ(lines.size(), 1u);
             EXPECT_EQ(lines[0]->layer(), CString(L"Frames"));
             EXPECT_EQ(lines[0]->linetype(), CString(L"DASH2"));
             const auto* dash = AcDbLinetypeTableRecord::cast(host::ObjectOf(lines[0]->linetypeId()));
             EXPECT_EQ(dash->numDashes(), 2);
         }},
        {"images share one copy of their definition",
         [](AcDbDatabase& source) { return IdsOf(EntitiesOf<AcDbRasterImage>(source.modelSpaceId())); },
         [](AcDbDatabase& dest, AcDbObjectId blockId) {
             const auto images = EntitiesOf<AcDbRasterImage>(blockId);
             ASSERT_EQ(images.size(), 2u);
             EXPECT_EQ(images[0]->imageDefId(), images[1]->imageDefId());
             // Sharing alone is not enough: the definition must also be filed under its name in
             // the destination's image dictionary and be owned by it, or it could not be found by
             // name again.
             const AcDbObjectId dictionaryId = AcDbRasterImageDef::imageDictionary(&dest);
             const auto* dictionary = AcDbDictionary::cast(host::ObjectOf(dictionaryId));
             ASSERT_NE(dictionary, nullptr);
             AcDbObjectId definitionId;
             ASSERT_EQ(dictionary->getAt(L"stamp", definitionId), Acad::eOk);
             EXPECT_EQ(images[0]->imageDefId(), definitionId);
             const auto* definition = AcDbRasterImageDef::cast(host::ObjectOf(definitionId));
             EXPECT_EQ(definition->ownerId(), dictionaryId);
             EXPECT_EQ(CString(definition->sourceFileName()), CString(L"stamp.png"));
         }},
        {"hatch with its boundary",
         [](AcDbDatabase& source) {
             std::vector<AcDbObjectId> ids = IdsOf(EntitiesOf<AcDbHatch>(source.modelSpaceId()));
             // The outline is picked together with the hatch. The check then expects exactly one
             // polyline, so the copy of the hatch may not bring a second outline of its own.
             ids.push_back(EntitiesOf<AcDbPolyline>(source.modelSpaceId()).at(0)->objectId());
             return ids;
         },
         [](AcDbDatabase&, AcDbObjectId blockId) {
             const auto hatches = EntitiesOf<AcDbHatch>(blockId);
             ASSERT_EQ(hatches.size(), 1u);
             EXPECT_EQ(hatches[0]->numLoops(), 1);
             EXPECT_EQ(EntitiesOf<AcDbPolyline>(blockId).size(), 1u);
         }},
        {"dimension with its block and style",
         [](AcDbDatabase& source) {
             std::vector<AcDbObjectId> ids;
             // The dimension in the loaded fixture is held as a proxy, so it is found by its
             // original DXF name, and its block and style are read from raw groups. The count of 1
             // guards against the fixture changing.
             for (const auto* proxy : EntitiesOf<AcDbProxyEntity>(source.modelSpaceId()))
                 if (std::wstring(proxy->originalDxfName()) == L"DIMENSION")
                     ids.push_back(proxy->objectId());
             EXPECT_EQ(ids.size(), 1u);
             return ids;
         },
         [](AcDbDatabase& dest, AcDbObjectId blockId) {
             const auto proxies = EntitiesOf<AcDbProxyEntity>(blockId);
             ASSERT_EQ(proxies.size(), 1u);
             // Raw groups refer to the block by name, not by id. If the block was renamed on the
             // way in, this text has to have been changed with it, so the name is read from the
             // copy and not written into the test.
             const std::string blockName = RawValue(proxies[0]->rawTags(), "AcDbDimension", 2);
             const AcDbObjectId dimBlock =
                 RecordNamed(dest.blockTableId(), Utf16ToWide(Utf8ToUtf16(blockName)).c_str());
             ASSERT_FALSE(dimBlock.isNull()) << blockName;
             // The copy draws the block its group 2 names in the destination.
             EXPECT_EQ(proxies[0]->dimBlockId(), dimBlock);
             EXPECT_TRUE(AcDbBlockTableRecord::cast(host::ObjectOf(dimBlock))->isAnonymous());
             EXPECT_FALSE(EntitiesOf<AcDbEntity>(dimBlock).empty());
             EXPECT_EQ(RawValue(proxies[0]->rawTags(), "AcDbDimension", 3), "DS1");
             const auto* style =
                 AcDbDimStyleTableRecord::cast(host::ObjectOf(RecordNamed(dest.dimStyleTableId(), L"DS1")));
             ASSERT_NE(style, nullptr);
             AcDbObjectId textStyle;
             // The style keeps its text style as a handle in text form under code 340. Handles are
             // valid within one database, so it must have been translated to the destination's Hz
             // for this lookup to give the right record.
             ASSERT_EQ(dest.getAcDbObjectId(textStyle, false, AcDbHandle(style->variable(340).c_str())),
                       Acad::eOk);
             EXPECT_EQ(textStyle, RecordNamed(dest.textStyleTableId(), L"Hz"));
         }},
        {"viewport with its clip boundary and frozen layer",
         [](AcDbDatabase& source) {
             std::vector<AcDbObjectId> ids;
             for (const auto* viewport : EntitiesOf<AcDbViewport>(source.paperSpaceId()))
                 if (!viewport->nonRectClipEntityId().isNull()) {
                     // The viewport and its outline go in as a pair, so the count of 2 below means
                     // that exactly one viewport has a clip entity.
                     ids.push_back(viewport->objectId());
                     ids.push_back(viewport->nonRectClipEntityId());
                 }
             EXPECT_EQ(ids.size(), 2u);
             return ids;
         },
         [](AcDbDatabase& dest, AcDbObjectId blockId) {
             const auto viewports = EntitiesOf<AcDbViewport>(blockId);
             const auto outlines = EntitiesOf<AcDbPolyline>(blockId);
             ASSERT_EQ(viewports.size(), 1u);
             ASSERT_EQ(outlines.size(), 1u);
             // With one outline in the block, the clip must refer to that very copy. The frozen
             // layer is looked up by name in the destination for the same reason: its id differs
             // from the source's.
             EXPECT_EQ(viewports[0]->nonRectClipEntityId(), outlines[0]->objectId());
             EXPECT_TRUE(viewports[0]->isNonRectClipOn());
             EXPECT_TRUE(viewports[0]->isLayerFrozenInViewport(RecordNamed(dest.layerTableId(), L"Frozen1")));
         }},
        {"old-style polyline with its vertices",
         [](AcDbDatabase& source) { return IdsOf(EntitiesOf<AcDb2dPolyline>(source.modelSpaceId())); },
         [](AcDbDatabase&, AcDbObjectId blockId) {
             const auto polylines = EntitiesOf<AcDb2dPolyline>(blockId);
             ASSERT_EQ(polylines.size(), 1u);
             EXPECT_EQ(polylines[0]->layer(), CString(L"Frames"));
             std::unique_ptr<AcDbObjectIterator> it(polylines[0]->vertexIterator());
             int count = 0;
             for (; !it->done(); it->step(), ++count) {
                 const auto* vertex = AcDb2dVertex::cast(host::ObjectOf(it->objectId()));
                 // Vertices are objects of their own, reached through the polyline. Each must be a
                 // real vertex owned by the copy, and the count shows that the loop did run over
                 // all three.
                 ASSERT_NE(vertex, nullptr);
                 EXPECT_EQ(vertex->ownerId(), polylines[0]->objectId());
             }
             EXPECT_EQ(count, 3);
         }},
    };
    return cases;
}

// Each case through wblock, then insert as a block of one target drawing, whose save and reload
// must hold the same.
TEST(DeepClone, EntityKindsComeAcrossWithEverythingTheyReferTo) {
    std::unique_ptr<AcDbDatabase> source = Sources();
    // Taken after the source is complete and compared after the last case, so copying may neither
    // add objects to the source nor use up its handles.
    const Adesk::Int32 sourceObjects = source->approxNumObjects();
    const AcDbHandle sourceSeed = source->handseed();
    // One target serves all cases, which makes each insert after the first merge into a drawing
    // that already has contents.
    AcDbDatabase target;
    std::vector<CString> blockNames;
    for (const CloneCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<AcDbObjectId> ids = c.pick(*source);
        ASSERT_FALSE(ids.empty());
        AcDbObjectIdArray picked;
        for (const AcDbObjectId& id : ids)
            picked.append(id);
        AcDbDatabase* out = nullptr;
        ASSERT_EQ(source->wblock(out, picked, AcGePoint3d(50, 50, 0)), Acad::eOk);
        // Takes ownership at once, so a failing assertion further down does not leak the database.
        // It is destroyed at the end of each round, and the target has to stand on its own by the
        // time it is checked after the loop.
        std::unique_ptr<AcDbDatabase> side(out);
        // An ASSERT that fails inside the check leaves just that function, so the insert below
        // still runs and later cases are still tried.
        c.check(*side, side->modelSpaceId());
        ExpectAllReferencesResolve(*side);

        CString name;
        // Numbered by the names collected so far, giving _0 for the first case and _1 for the
        // second, so no two inserts share a block name.
        name.Format(L"Zenkor_TempViewPort_%d", static_cast<int>(blockNames.size()));
        blockNames.push_back(name);
        AcDbObjectId blockId;
        ASSERT_EQ(target.insert(blockId, name.GetString(), side.get(), true), Acad::eOk);
        c.check(target, blockId);
    }
    ExpectAllReferencesResolve(target);
    EXPECT_EQ(source->approxNumObjects(), sourceObjects);
    EXPECT_EQ(source->handseed(), sourceSeed);

    dxf_test::TempDir dir("clone_test_");
    const std::string path = dir.file("copies.dxf");
    ASSERT_EQ(target.saveAs(Utf16ToWide(Utf8ToUtf16(path)).c_str()), Acad::eOk);
    std::unique_ptr<AcDbDatabase> reloaded = Load(path);
    ExpectAllReferencesResolve(*reloaded);
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        SCOPED_TRACE(Cases()[i].name);
        // Ids do not carry over to the reloaded drawing, so each block is found by the name
        // recorded when it was inserted.
        const AcDbObjectId blockId = RecordNamed(reloaded->blockTableId(), blockNames[i].GetString());
        ASSERT_FALSE(blockId.isNull());
        Cases()[i].check(*reloaded, blockId);
    }
    // Depends on an external tool. Where it is not available, this part is passed over and the
    // test rests on the checks above.
    if (EzdxfAvailable()) {
        bool clean = false;
        const std::string report = EzdxfAudit(path, clean);
        EXPECT_TRUE(clean) << report;
    }
}

// Copies with the origin as base point, so coordinates in the result can be compared with the
// source directly. A failed call is recorded without stopping the test. The caller owns the
// returned database.
std::unique_ptr<AcDbDatabase> Wblock(AcDbDatabase& source, const std::vector<AcDbObjectId>& ids) {
    AcDbObjectIdArray picked;
    for (const AcDbObjectId& id : ids)
        picked.append(id);
    AcDbDatabase* out = nullptr;
    EXPECT_EQ(source.wblock(out, picked, AcGePoint3d::kOrigin), Acad::eOk);
    return std::unique_ptr<AcDbDatabase>(out);
}

// The start x of the lines of a block in draw order.
std::vector<double> DrawnLines(AcDbObjectId blockId) {
    std::vector<double> xs;
    for (const AcDbLine* line : EntitiesOf<AcDbLine>(blockId))
        xs.push_back(line->startPoint().x);
    return xs;
}

// Each line starts at a different x, which serves as its label: the lists below read as the order
// in which the lines are drawn.
TEST(DeepClone, CopiesKeepTheirDrawOrder) {
    AcDbDatabase source;
    std::vector<AcDbObjectId> ids;
    for (double x : {1.0, 2.0, 3.0})
        ids.push_back(
            Append(source.modelSpaceId(), new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x, 1, 0))));
    AcDbSortentsTable* order = nullptr;
    ASSERT_EQ(host::OpenSortentsTable(source.modelSpaceId(), order, AcDb::kForWrite, true), Acad::eOk);
    AcDbObjectIdArray first;
    first.append(ids[0]);
    ASSERT_EQ(order->moveToTop(first), Acad::eOk);
    order->close();
    ASSERT_EQ(DrawnLines(source.modelSpaceId()), (std::vector<double>{2, 3, 1}));

    // The ids are passed as 3, 1, 2. That differs from both the append order and the draw order,
    // so a copy that simply followed the list would give 3, 1, 2 and fail.
    std::unique_ptr<AcDbDatabase> side = Wblock(source, {ids[2], ids[0], ids[1]});
    EXPECT_EQ(DrawnLines(side->modelSpaceId()), (std::vector<double>{2, 3, 1}));
    AcDbDatabase target;
    AcDbObjectId blockId;
    ASSERT_EQ(target.insert(blockId, L"BK1", side.get()), Acad::eOk);
    // The order has to survive a second copy as well, this time from a model space into a named
    // block.
    EXPECT_EQ(DrawnLines(blockId), (std::vector<double>{2, 3, 1}));
}

// Named records already in the destination are used as they are; an anonymous block whose name is
// taken is copied under a free name, leaving the destination's own block alone.
TEST(DeepClone, InsertUsesNamedRecordsOfTheDestinationAndRenamesAnonymousBlocks) {
    std::unique_ptr<AcDbDatabase> source = Sources();
    // Collects references, images and the dimension proxy, so that one insert meets a layer, a
    // block, an image name and an anonymous block that the target already has.
    std::vector<AcDbObjectId> ids = IdsOf(EntitiesOf<AcDbBlockReference>(source->modelSpaceId()));
    for (const auto* image : EntitiesOf<AcDbRasterImage>(source->modelSpaceId()))
        ids.push_back(image->objectId());
    for (const auto* proxy : EntitiesOf<AcDbProxyEntity>(source->modelSpaceId()))
        ids.push_back(proxy->objectId());
    std::unique_ptr<AcDbDatabase> side = Wblock(*source, ids);

    AcDbDatabase target;
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(target.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* frames = new AcDbLayerTableRecord();
    frames->setName(L"Frames");
    AcCmColor white;
    // The colour marks this record as the target's own. If the insert replaced the layer's
    // properties with those of the source, index 7 would be lost.
    white.setColorIndex(7);
    frames->setColor(white);
    ASSERT_EQ(layers->add(frames), Acad::eOk);
    frames->close();
    layers->close();
    const AcDbObjectId inner = AddBlock(target, L"Inner");
    // A single line at x 0 marks the target's own Inner. Had the source's contents been added to
    // it, the list of start points checked later would be longer.
    Append(inner, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    const AcDbObjectId ownDimBlock = AddBlock(target, L"*D1");
    // The line at x 5 marks the target's own *D1 in the same way.
    Append(ownDimBlock, new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 0)));

    AcDbObjectId imagesId, otherStampId;
    ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(&target, imagesId), Acad::eOk);
    {
        // The inner scope closes the image dictionary before the insert, which has to add an entry
        // to it.
        AcDbObjectPointer<AcDbDictionary> images(imagesId, AcDb::kForWrite);
        auto* otherStamp = new AcDbRasterImageDef();
        // Same entry name as in the source but another picture file, so the existing definition
        // cannot stand in for the copied one.
        otherStamp->setSourceFileName(L"other.png");
        ASSERT_EQ(images->setAt(L"stamp", otherStamp, otherStampId), Acad::eOk);
        otherStamp->close();
    }

    AcDbObjectId blockId;
    ASSERT_EQ(target.insert(blockId, L"BK1", side.get()), Acad::eOk);
    const auto images = EntitiesOf<AcDbRasterImage>(blockId);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NE(images[0]->imageDefId(), otherStampId);
    CString imageName;
    EXPECT_EQ(AcDbDictionary::cast(host::ObjectOf(imagesId))->nameAt(images[0]->imageDefId(), imageName),
              Acad::eOk);
    // The copied definition is filed under a free name, here stamp with _2 added, while stamp
    // keeps pointing to other.png.
    EXPECT_EQ(imageName, CString(L"stamp_2"));
    const auto* layer =
        AcDbLayerTableRecord::cast(host::ObjectOf(RecordNamed(target.layerTableId(), L"Frames")));
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_EQ(DrawnLines(inner), (std::vector<double>{0}));
    EXPECT_EQ(DrawnLines(ownDimBlock), (std::vector<double>{5}));
    const auto proxies = EntitiesOf<AcDbProxyEntity>(blockId);
    ASSERT_EQ(proxies.size(), 1u);
    const std::string dimBlockName = RawValue(proxies[0]->rawTags(), "AcDbDimension", 2);
    // Raw group 2 must hold the new name. If it still said *D1, the copied dimension would draw
    // the target's unrelated block.
    EXPECT_NE(dimBlockName, "*D1");
    const AcDbObjectId dimBlock =
        RecordNamed(target.blockTableId(), Utf16ToWide(Utf8ToUtf16(dimBlockName)).c_str());
    ASSERT_FALSE(dimBlock.isNull());
    EXPECT_FALSE(EntitiesOf<AcDbEntity>(dimBlock).empty());
    ExpectAllReferencesResolve(target);
}

// Mapping blocks by name must not make the new block contain itself, directly or through a block
// of the destination; the destination is left as it was.
TEST(DeepClone, InsertRefusesABlockThatWouldContainItself) {
    std::unique_ptr<AcDbDatabase> source = Sources();
    // The picked reference draws Outer, which in turn contains a reference to Inner. Both blocks
    // come along with it.
    std::unique_ptr<AcDbDatabase> side =
        Wblock(*source, {EntitiesOf<AcDbBlockReference>(source->modelSpaceId()).at(0)->objectId()});

    AcDbDatabase direct;
    AcDbObjectId blockId;
    // Names are matched without regard to case, so the new block outer would hold a reference to
    // Outer, which is itself.
    EXPECT_EQ(direct.insert(blockId, L"outer", side.get()), Acad::eSelfReference);
    EXPECT_TRUE(blockId.isNull());
    // No block of that name may be left, so the refusal has to come before anything is added or be
    // undone completely.
    EXPECT_TRUE(RecordNamed(direct.blockTableId(), L"Outer").isNull());

    AcDbDatabase through;
    const AcDbObjectId host = AddBlock(through, L"Host");
    const AcDbObjectId inner = AddBlock(through, L"Inner");
    // Builds the longer loop. The target's own Inner is used in place of the source's, so the
    // insert would give Host, then Outer, then Inner, then Host again. No block in the incoming
    // drawing shows this loop by itself.
    Append(inner, new AcDbBlockReference(AcGePoint3d::kOrigin, host));
    EXPECT_EQ(through.insert(blockId, L"Host", side.get()), Acad::eSelfReference);
    // Host existed before the call, so it has to remain as an empty block, and Outer must not have
    // been brought in.
    EXPECT_TRUE(EntitiesOf<AcDbEntity>(host).empty());
    EXPECT_TRUE(RecordNamed(through.blockTableId(), L"Outer").isNull());
}

TEST(DeepClone, AViewportCopiedWithoutItsClipEntityLosesTheClip) {
    std::unique_ptr<AcDbDatabase> source = Sources();
    std::vector<AcDbObjectId> ids;
    // Picks the viewport but leaves its outline out, the opposite of the viewport case in the
    // table.
    for (const auto* viewport : EntitiesOf<AcDbViewport>(source->paperSpaceId()))
        if (viewport->isNonRectClipOn())
            ids.push_back(viewport->objectId());
    ASSERT_EQ(ids.size(), 1u);
    std::unique_ptr<AcDbDatabase> side = Wblock(*source, ids);
    const auto viewports = EntitiesOf<AcDbViewport>(side->modelSpaceId());
    ASSERT_EQ(viewports.size(), 1u);
    // The reference must become null instead of keeping the source's id, and the clip switch has
    // to go off with it, since there is no outline left to clip by. The outline is not pulled in
    // either, because it was not picked.
    EXPECT_TRUE(viewports[0]->nonRectClipEntityId().isNull());
    EXPECT_FALSE(viewports[0]->isNonRectClipOn());
    EXPECT_TRUE(EntitiesOf<AcDbPolyline>(side->modelSpaceId()).empty());
}

// A dimension made in memory keeps its block's placement through the copy.
TEST(DeepClone, DimensionTakesItsBlockAlongInPlace) {
    AcDbDatabase source;
    const AcDbObjectId dimBlock = AddBlock(source, L"*D4");
    Append(dimBlock, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(30, 0, 0)));
    auto* dimension = new AcDbDimension();
    dimension->setDimBlockId(dimBlock);
    dimension->setDimensionStyle(source.dimstyle());
    // The move is applied to the dimension, not to its block, whose line stays at (0,0) to (30,0).
    // A copy that took the block but lost the placement would differ by (10,20) in its extents.
    ASSERT_EQ(dimension->transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 20, 0))), Acad::eOk);
    const AcDbObjectId dimId = Append(source.modelSpaceId(), dimension);
    AcDbExtents before;
    ASSERT_EQ(AcDbDimension::cast(host::ObjectOf(dimId))->getGeomExtents(before), Acad::eOk);

    std::unique_ptr<AcDbDatabase> side = Wblock(source, {dimId});
    const auto copies = EntitiesOf<AcDbDimension>(side->modelSpaceId());
    ASSERT_EQ(copies.size(), 1u);
    // Checks the database as well as the name below, because the source's block is also called *D4
    // and would pass a comparison by name.
    EXPECT_EQ(copies[0]->dimBlockId().database(), side.get());
    EXPECT_EQ(NameOf(copies[0]->dimBlockId()), CString(L"*D4"));
    EXPECT_EQ(copies[0]->dimensionStyle(), side->dimstyle());
    AcDbExtents after;
    ASSERT_EQ(copies[0]->getGeomExtents(after), Acad::eOk);
    // The extents can be compared directly because the copy was made with the origin as base
    // point.
    EXPECT_EQ(after, before);
    ExpectAllReferencesResolve(*side);
}

TEST(DeepClone, MultilineAttributeTextTakesItsStyleAlong) {
    AcDbDatabase source;
    AcDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(source.getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    auto* style = new AcDbTextStyleTableRecord();
    style->setName(L"Hz2");
    AcDbObjectId styleId;
    ASSERT_EQ(styles->add(styleId, style), Acad::eOk);
    style->close();
    styles->close();
    const AcDbObjectId blockId = AddBlock(source, L"B");
    const AcDbObjectId referenceId =
        Append(source.modelSpaceId(), new AcDbBlockReference(AcGePoint3d::kOrigin, blockId));
    {
        // The scope closes the reference before the copy is made; the attribute in it is closed by
        // hand.
        AcDbObjectPointer<AcDbBlockReference> reference(referenceId, AcDb::kForWrite);
        auto* attribute = new AcDbAttribute(AcGePoint3d::kOrigin, L"第一行", L"NOTE", styleId);
        ASSERT_EQ(reference->appendAttribute(attribute), Acad::eOk);
        // From here the attribute holds multiline text with a text style of its own, which the
        // clone has to translate along with the rest.
        ASSERT_EQ(attribute->convertIntoMTextAttribute(), Acad::eOk);
        attribute->close();
    }

    std::unique_ptr<AcDbDatabase> side = Wblock(source, {referenceId});
    const auto references = EntitiesOf<AcDbBlockReference>(side->modelSpaceId());
    ASSERT_EQ(references.size(), 1u);
    const auto attributes = Attributes(*references[0]);
    ASSERT_EQ(attributes.size(), 1u);
    ASSERT_TRUE(attributes[0]->isMTextAttribute());
    // The call returns a new object that the caller must delete.
    const std::unique_ptr<AcDbMText> mtext(attributes[0]->getMTextAttribute());
    // Compared with the style found by name in the new drawing, so a style id left from the source
    // fails here.
    EXPECT_EQ(mtext->textStyle(), RecordNamed(side->textStyleTableId(), L"Hz2"));
    EXPECT_EQ(CString(attributes[0]->textStringConst()), CString(L"第一行"));
}

TEST(DeepClone, VerticesTakeTheirLayerAlongWithItsProperties) {
    AcDbDatabase source;
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(source.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    // The vertices are put on this layer and the polyline is not. The layer therefore reaches the
    // copy only if the clone follows the references of the vertices themselves.
    layer->setName(L"Points");
    layer->setDescription(L"测点");
    ASSERT_EQ(layer->setTransparency(AcCmTransparency(Adesk::UInt8(128))), Acad::eOk);
    AcDbObjectId layerId;
    ASSERT_EQ(layers->add(layerId, layer), Acad::eOk);
    layer->close();
    layers->close();
    // The polyline is added to the database first and its vertices afterwards, while it is open
    // for write.
    const AcDbObjectId polylineId = Append(source.modelSpaceId(), new AcDb2dPolyline());
    {
        AcDbObjectPointer<AcDb2dPolyline> polyline(polylineId, AcDb::kForWrite);
        for (double x : {0.0, 5.0}) {
            auto* vertex = new AcDb2dVertex(AcGePoint3d(x, 0, 0));
            // The layer is set before the vertex is appended, so it is given as an id and not by
            // name.
            ASSERT_EQ(vertex->setLayer(layerId), Acad::eOk);
            ASSERT_EQ(polyline->appendVertex(vertex), Acad::eOk);
            vertex->close();
        }
    }

    std::unique_ptr<AcDbDatabase> side = Wblock(source, {polylineId});
    const auto polylines = EntitiesOf<AcDb2dPolyline>(side->modelSpaceId());
    ASSERT_EQ(polylines.size(), 1u);
    std::unique_ptr<AcDbObjectIterator> it(polylines[0]->vertexIterator());
    int count = 0;
    for (; !it->done(); it->step(), ++count)
        EXPECT_EQ(AcDb2dVertex::cast(host::ObjectOf(it->objectId()))->layerId(),
                  RecordNamed(side->layerTableId(), L"Points"));
    // Without the count, a polyline copied with no vertices would pass, as the loop would have
    // checked nothing.
    EXPECT_EQ(count, 2);
    const auto* copied =
        AcDbLayerTableRecord::cast(host::ObjectOf(RecordNamed(side->layerTableId(), L"Points")));
    ASSERT_NE(copied, nullptr);
    // Description and transparency are settings beside the name, so they show that the whole
    // record was copied and not just a new layer called Points.
    EXPECT_EQ(copied->description(), CString(L"测点"));
    EXPECT_EQ(copied->transparency().alpha(), 128);
    ExpectAllReferencesResolve(*side);
}

} // namespace
