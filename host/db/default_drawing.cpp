/*
 * Gives a database the tables, records, styles and layouts a drawing needs, adding what is missing
 * and keeping what is there, so it suits a new database and one filled from a file.
 * CompleteDatabase runs the whole course: named objects dictionary, tables with their standard
 * records, model and paper space blocks, styles, layouts, and last the header's current ids. The
 * order matters, because layer "0" needs the linetype's id, layouts need their blocks, and the
 * header takes its defaults from the ids gathered in DefaultRecords. EnsureDefaultRecords runs
 * only the step for tables and records.
 */
#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/linetype_table.h"
#include "host/db/named_styles.h"
#include "host/db/text_style_table.h"
#include "host/db/view_tables.h"

namespace host {

namespace {

// Runs `change` on an object as if it were open for write (the host's own changes while callers may
// hold it open for read).
template <class F> auto AsWriter(AcDbObject* object, F change) {
    // The earlier flag is put back instead of being cleared, so an object that already had a
    // writer still has one afterwards. The change must return a value, which is passed on to the
    // caller.
    const bool wasWriter = object->slot()->writer;
    object->slot()->writer = true;
    auto result = change();
    object->slot()->writer = wasWriter;
    return result;
}

// The root object, made with `handle` (or the next free one) when missing; while a file is read,
// with a handle the file does not use (BeginFileHandles).
template <class T> T* EnsureRoot(AcDbDatabase& db, RootObject which, Adesk::UInt64 handle) {
    // A root id that leads to no object of type T counts as missing, and the new object takes its
    // place.
    if (auto* existing = T::cast(ObjectOf(RootObjectId(db, which))))
        return existing;
    auto* object = new T();
    AcDbObjectId id;
    const DatabaseImpl& impl = db.impl();
    // In a new database the block table gets handle 0x1. If a file is being read, or 0x1 is
    // already in use, 0 is passed instead and the database chooses the handle.
    const bool free = !impl.readingFile && !impl.byHandle.contains(handle);
    if (db.impl().add(object, AcDbHandle(free ? handle : 0), AcDbObjectId(), true, id) != Acad::eOk) {
        delete object;
        return nullptr;
    }
    SetRootObject(db, which, id);
    return object;
}

// The named record, made by `make` when missing.
template <class Record, class Make>
AcDbObjectId EnsureRecord(AcDbSymbolTable* table, const ACHAR* name, Make make) {
    AcDbObjectId id;
    // A missing table gives a null id. A record already there is returned as it stands, and `make`
    // does not run on it.
    if (table == nullptr || table->getAt(name, id) == Acad::eOk)
        return id;
    auto* record = new Record();
    record->setName(name);
    // The record is filled before it joins the table, so a failed add leaves nothing behind but
    // the object deleted below.
    make(*record);
    if (AsWriter(table, [&] { return table->add(id, record); }) != Acad::eOk) {
        delete record;
        return AcDbObjectId();
    }
    record->close();
    return id;
}

// Takes ownership of `style` in every case: it is deleted when there is no dictionary, when
// "Standard" already exists or when adding fails, and otherwise belongs to the dictionary and is
// closed. Callers can therefore pass a new object without checking first.
void EnsureStyle([[maybe_unused]] AcDbDatabase& db, AcDbObjectId dictId, AcDbObject* style) {
    auto* dict = AcDbDictionary::cast(ObjectOf(dictId));
    AcDbObjectId id;
    if (dict == nullptr || dict->getAt(L"Standard", id) == Acad::eOk ||
        AsWriter(dict, [&] { return dict->setAt(L"Standard", style, id); }) != Acad::eOk) {
        delete style;
        return;
    }
    style->close();
}

AcDbObjectId EnsureLayout(AcDbDatabase& db, AcDbObjectId blockId, const ACHAR* name, int tabOrder) {
    auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
    if (block == nullptr)
        return AcDbObjectId();
    // A block may name a layout that leads to no layout object; it is then treated as having none
    // and gets a new one.
    if (!block->getLayoutId().isNull() && AcDbLayout::cast(ObjectOf(block->getLayoutId())) != nullptr)
        return block->getLayoutId();
    auto* layout = new AcDbLayout();
    // The number is appended directly to the wanted name: if "Layout1" is taken, "Layout12" is
    // tried next, then "Layout13".
    std::wstring unique = name;
    for (int n = 2; !acdbLayoutManager()->findLayoutNamed(unique.c_str(), &db).isNull(); ++n)
        unique = std::wstring(name) + std::to_wstring(n);
    layout->setLayoutName(unique.c_str());
    layout->setTabOrder(tabOrder);
    // Tab 0 belongs to model space, so the tab order also decides the layout's type.
    layout->setModelType(tabOrder == 0);
    if (layout->addToLayoutDict(&db, blockId) != Acad::eOk) {
        delete layout;
        return AcDbObjectId();
    }
    layout->close();
    return layout->objectId();
}

// Both tests are needed: an erased id can still lead to an object, and a live id may lead to an
// object of another type.
template <class T> bool IsLive(AcDbObjectId id) {
    return !id.isErased() && T::cast(ObjectOf(id)) != nullptr;
}

// The block table and the records CompleteDatabase sets the header's defaults to.
struct DefaultRecords {
    // An id below stays null when its table or record could not be made.
    AcDbBlockTable* blocks = nullptr;
    AcDbObjectId layerZero, byLayer, standard, dimStandard;
};

// The symbol tables and the records every drawing has in them, made where missing.
Acad::ErrorStatus MakeDefaultRecords(AcDbDatabase& db, DefaultRecords& made) {
    // The numbers are the handles wanted for the tables, which EnsureRoot gives only where they
    // are free. Of all these tables only a missing block table is an error; for the others
    // EnsureRecord accepts null and returns a null id.
    made.blocks = EnsureRoot<AcDbBlockTable>(db, RootObject::kBlockTable, 0x1);
    auto* layers = EnsureRoot<AcDbLayerTable>(db, RootObject::kLayerTable, 0x2);
    auto* styles = EnsureRoot<AcDbTextStyleTable>(db, RootObject::kTextStyleTable, 0x3);
    auto* linetypes = EnsureRoot<AcDbLinetypeTable>(db, RootObject::kLinetypeTable, 0x5);
    EnsureRoot<AcDbViewTable>(db, RootObject::kViewTable, 0x6);
    EnsureRoot<AcDbUCSTable>(db, RootObject::kUcsTable, 0x7);
    auto* viewports = EnsureRoot<AcDbViewportTable>(db, RootObject::kViewportTable, 0x8);
    auto* apps = EnsureRoot<AcDbRegAppTable>(db, RootObject::kRegAppTable, 0x9);
    auto* dimstyles = EnsureRoot<AcDbDimStyleTable>(db, RootObject::kDimStyleTable, 0xA);
    if (made.blocks == nullptr)
        return Acad::eOutOfMemory;

    EnsureRecord<AcDbLinetypeTableRecord>(linetypes, L"ByBlock", [](auto&) {});
    made.byLayer = EnsureRecord<AcDbLinetypeTableRecord>(linetypes, L"ByLayer", [](auto&) {});
    // This must come before layer "0", whose setup below stores the id.
    const AcDbObjectId continuous = EnsureRecord<AcDbLinetypeTableRecord>(
        linetypes, L"Continuous", [](AcDbLinetypeTableRecord& r) { r.setComments(L"Solid line"); });
    made.layerZero = EnsureRecord<AcDbLayerTableRecord>(
        layers, L"0", [&](AcDbLayerTableRecord& r) { r.setLinetypeObjectId(continuous); });
    made.standard = EnsureRecord<AcDbTextStyleTableRecord>(
        styles, L"Standard", [](AcDbTextStyleTableRecord& r) { r.setFileName(L"txt"); });
    made.dimStandard = EnsureRecord<AcDbDimStyleTableRecord>(dimstyles, L"Standard", [](auto&) {});
    EnsureRecord<AcDbRegAppTableRecord>(apps, L"ACAD", [](auto&) {});
    EnsureRecord<AcDbViewportTableRecord>(viewports, L"*ACTIVE", [](AcDbViewportTableRecord& r) {
        // Centre (210, 148.5) with width 420 and height 297 makes the view run from 0 to 420
        // across and from 0 to 297 up, with its lower left corner at the origin.
        r.setCenterPoint(AcGePoint2d(210.0, 148.5));
        r.setHeight(297.0);
        r.setWidth(420.0);
    });
    return Acad::eOk;
}

} // namespace

// The gathered ids are dropped: the header's current layer, styles and linetype are not touched
// here, and no layouts are made.
Acad::ErrorStatus EnsureDefaultRecords(AcDbDatabase& db) {
    DefaultRecords made;
    return MakeDefaultRecords(db, made);
}

// Fails only when the named objects dictionary or the block table cannot be made. Another record,
// style or layout that cannot be made is passed over, and the result is still eOk.
Acad::ErrorStatus CompleteDatabase(AcDbDatabase& db) {
    DatabaseImpl& impl = db.impl();
    // The dictionary before the tables' records, so that a new drawing's handles stay as they were.
    if (EnsureRoot<AcDbDictionary>(db, RootObject::kNamedObjectsDictionary, 0xC) == nullptr)
        return Acad::eOutOfMemory;
    DefaultRecords made;
    if (const Acad::ErrorStatus es = MakeDefaultRecords(db, made); es != Acad::eOk)
        return es;
    AcDbBlockTable* blocks = made.blocks;

    const AcDbObjectId model = EnsureRecord<AcDbBlockTableRecord>(blocks, ACDB_MODEL_SPACE, [](auto&) {});
    // Any live layout block other than model space counts as paper space, whatever its name, so a
    // drawing that has one gets no second one.
    bool hasPaper = false;
    for (const AcDbObjectId& id : blocks->recordIds()) {
        const auto* block = AcDbBlockTableRecord::cast(ObjectOf(id));
        if (block != nullptr && !id.isErased() && block->isLayout() && id != model)
            hasPaper = true;
    }
    const AcDbObjectId paper =
        hasPaper ? db.paperSpaceId()
                 : EnsureRecord<AcDbBlockTableRecord>(blocks, ACDB_PAPER_SPACE, [](auto&) {});

    db.groupDictionaryId();
    EnsureStyle(db, db.mLStyleDictionaryId(), new AcDbMlineStyle());
    EnsureStyle(db, db.mleaderStyleDictionaryId(), new AcDbMLeaderStyle());
    EnsureStyle(db, db.tableStyleDictionaryId(), new AcDbTableStyle());
    EnsureLayout(db, model, L"Model", 0);
    // With no paper space id there is no block to attach a layout to, so the current paper layout
    // is left as it is.
    if (!paper.isNull()) {
        const AcDbObjectId layout = EnsureLayout(db, paper, L"Layout1", 1);
        if (!IsLive<AcDbLayout>(impl.currentPaperLayout))
            impl.currentPaperLayout = layout;
    }
    RenamePaperSpaceBlocks(db);

    // Each current id that still leads to a live record of the right type is kept, so settings
    // read from a file survive. Null, erased or mistyped ids fall back to the defaults made above.
    if (!IsLive<AcDbLayerTableRecord>(impl.clayer))
        impl.clayer = made.layerZero;
    if (!IsLive<AcDbLinetypeTableRecord>(impl.celtype))
        impl.celtype = made.byLayer;
    if (!IsLive<AcDbTextStyleTableRecord>(impl.textstyle))
        impl.textstyle = made.standard;
    if (!IsLive<AcDbDimStyleTableRecord>(impl.dimstyle))
        impl.dimstyle = made.dimStandard;
    return Acad::eOk;
}

void BuildDefaultDrawing(AcDbDatabase& db) {
    CompleteDatabase(db);
    // Set here and not in CompleteDatabase, so that completing a database read from a file does
    // not change which space it was saved in.
    db.impl().tilemode = true;
}

} // namespace host
