/*
 * Tests how symbol tables keep their names: lookup without case, refusal of duplicates, renaming
 * and erasing, walking the records, loading a line type from a file and the unnamed styles of
 * shape files. Each test starts from a new database and reads its changes back through the table.
 * A record belongs to the database once add succeeds, and the caller then only closes it; after a
 * refused add the caller still owns it and must delete it.
 */
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A null id tells the caller that the table refused the name, so refusals can be tested without a
// status.
AcDbObjectId AddLayer(AcDbDatabase& db, const ACHAR* name) {
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    AcDbObjectId id;
    if (layers->add(id, layer) == Acad::eOk)
        layer->close();
    else
        delete layer;
    layers->close();
    return id;
}

TEST(SymbolTable, LooksUpWithoutCaseAndRefusesDuplicates) {
    AcDbDatabase db;
    const AcDbObjectId id = AddLayer(db, L"Frame_Border");
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(AddLayer(db, L"FRAME_border").isNull());

    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers), Acad::eOk);
    for (const ACHAR* name : {L"frame_border", L"FRAME_BORDER", L"Frame_Border"}) {
        AcDbObjectId found;
        EXPECT_EQ(layers->getAt(name, found), Acad::eOk);
        EXPECT_EQ(found, id);
    }
    // A lookup needs the whole name; the start of one is not enough.
    EXPECT_FALSE(layers->has(L"Frame"));
    AcDbLayerTableRecord* record = nullptr;
    EXPECT_EQ(layers->getAt(L"missing", record, AcDb::kForRead), Acad::eKeyNotFound);
    layers->close();
}

TEST(SymbolTable, RenameAndEraseUpdateLookups) {
    AcDbDatabase db;
    const AcDbObjectId a = AddLayer(db, L"A");
    const AcDbObjectId b = AddLayer(db, L"B");
    AcDbLayerTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, a, AcDb::kForWrite), Acad::eOk);
    // The refused rename leaves the record open and usable, so the next call can give it a free
    // name.
    EXPECT_EQ(record->setName(L"b"), Acad::eDuplicateRecordName);
    EXPECT_EQ(record->setName(L"Renamed"), Acad::eOk);
    record->close();
    ASSERT_EQ(acdbOpenObject(record, b, AcDb::kForWrite), Acad::eOk);
    record->erase();
    record->close();

    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers), Acad::eOk);
    AcDbObjectId found;
    EXPECT_EQ(layers->getAt(L"RENAMED", found), Acad::eOk);
    EXPECT_EQ(found, a);
    EXPECT_EQ(layers->getAt(L"A", found), Acad::eKeyNotFound);
    EXPECT_EQ(layers->getAt(L"B", found), Acad::eKeyNotFound);
    // The last argument lets the lookup return erased records, so B is found again under its old
    // id.
    EXPECT_EQ(layers->getAt(L"B", found, true), Acad::eOk);
    EXPECT_EQ(found, b);

    // The walk keeps table order and skips erased records.
    std::vector<std::wstring> names;
    AcDbLayerTableIterator* it = nullptr;
    layers->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(it->getRecord(layer), Acad::eOk);
        names.push_back(layer->nameText());
        layer->close();
    }
    delete it;
    layers->close();
    // A new database already holds layer 0, so it comes first.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"0", L"Renamed"}));
}

TEST(SymbolTable, LinetypeFileLoadsFromTheDataFolder) {
    AcDbDatabase db;
    // Case matters neither for the type nor for the file name. The second load is refused because
    // the type is already in the table, and a missing type and a missing file answer with
    // different statuses.
    EXPECT_EQ(db.loadLineTypeFile(L"center", L"ACAD.LIN"), Acad::eOk);
    EXPECT_EQ(db.loadLineTypeFile(L"CENTER", L"acad.lin"), Acad::eDuplicateRecordName);
    EXPECT_EQ(db.loadLineTypeFile(L"NO_SUCH_TYPE", L"acad.lin"), Acad::eKeyNotFound);
    EXPECT_EQ(db.loadLineTypeFile(L"CENTER", L"/nonexistent/x.lin"), Acad::eFileNotFound);

    AcDbLinetypeTable* linetypes = nullptr;
    ASSERT_EQ(db.getLinetypeTable(linetypes), Acad::eOk);
    AcDbLinetypeTableRecord* center = nullptr;
    ASSERT_EQ(linetypes->getAt(L"Center", center, AcDb::kForRead), Acad::eOk);
    linetypes->close();
    ASSERT_EQ(center->numDashes(), 4);
    EXPECT_EQ(center->dashLengthAt(0), 1.25);
    EXPECT_EQ(center->dashLengthAt(1), -0.25);
    // The pattern length adds dashes and gaps by absolute value: 1.25 + 0.25 from the first two,
    // so the other two make up the remaining 0.5.
    EXPECT_DOUBLE_EQ(center->patternLength(), 2.0);
    // An index past the last dash answers 0 instead of failing.
    EXPECT_EQ(center->dashLengthAt(9), 0.0);
    center->close();
}

// Line types name the text style of a shape file by handle: such a style may be unnamed, as others
// may not, several of them, and no lookup by name finds one.
TEST(SymbolTable, OnlyTheStyleOfAShapeFileIsUnnamedAndNoLookupFindsIt) {
    AcDbDatabase db;
    EXPECT_TRUE(AddLayer(db, L"").isNull());
    AcDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db.getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    std::vector<AcDbObjectId> added;
    // None of the three styles gets a name. The ordinary one is refused, while both shape file
    // styles are accepted, so an empty name does not count as a duplicate.
    for (const bool shapeFile : {false, true, true}) {
        auto* style = new AcDbTextStyleTableRecord();
        style->setIsShapeFile(shapeFile);
        AcDbObjectId id;
        EXPECT_EQ(styles->add(id, style), shapeFile ? Acad::eOk : Acad::eInvalidInput);
        if (id.isNull()) {
            delete style;
            continue;
        }
        style->close();
        added.push_back(id);
    }
    ASSERT_EQ(added.size(), 2u);
    AcDbObjectId found;
    EXPECT_EQ(styles->getAt(L"", found), Acad::eKeyNotFound);
    EXPECT_EQ(styles->getAt(L"", found, true), Acad::eKeyNotFound);
    EXPECT_EQ(styles->getAt(L"Standard", found), Acad::eOk);
    // The unnamed styles are still among the table's records, reachable by id.
    for (const AcDbObjectId id : added)
        EXPECT_NE(std::find(styles->recordIds().begin(), styles->recordIds().end(), id),
                  styles->recordIds().end());
    styles->close();
}

} // namespace
