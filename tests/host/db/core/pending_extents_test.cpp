// updateExt measures when the extents are first read: they are those of the drawing as it stood at
// updateExt, whatever changed between.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include "tests/host/db/dxf/round_trip_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using dxf_test::AddBlock;
using dxf_test::Append;

// The new line belongs to no database yet; in this test it is handed straight to Append.
AcDbLine* Line(double x1, double y1, double x2, double y2) {
    return new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
}

// Every visible entity of the space measured in turn.
AcDbExtents VisibleUnion(AcDbObjectId space) {
    AcDbExtents total;
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, space), Acad::eOk);
    // An entity that does not open for read, such as an erased one, is skipped, and so is one
    // whose extents cannot be measured.
    for (const AcDbObjectId& id : record->entityIds()) {
        AcDbEntity* entity = nullptr;
        AcDbExtents box;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        // Looks at the entity's own visibility and not at the state of its layer.
        if (entity->visibility() == AcDb::kVisible && entity->getGeomExtents(box) == Acad::eOk)
            total.addExt(box);
        entity->close();
    }
    record->close();
    return total;
}

// Opens the object for write, applies the change and closes it again, so no write open is left
// when the extents are read. Erased objects are not opened here; the cases that unerase do their
// own open. A failed ASSERT leaves this function but not the test that called it.
template <class Object> void Change(AcDbObjectId id, const std::function<void(Object&)>& change) {
    Object* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    change(*object);
    object->close();
}

// A drawing of lines, a far circle, a text, a reference with an attribute and a paper-space line;
// each change below is made after updateExt, and the extents read afterwards are those measured
// before the change.
TEST(PendingExtents, AreTheDrawingsAsItStoodAtUpdateExt) {
    // The ids of the drawing built for a case, so that a change can reach its object without
    // searching for it.
    struct Ids {
        AcDbObjectId line, far, text, reference, attribute, hidden, erased, inner, style, layer, paperLine;
    };
    struct Case {
        const char* name;
        std::function<void(AcDbDatabase&, const Ids&)> change;
    };
    const Case cases[] = {
        {"nothing", [](AcDbDatabase&, const Ids&) {}},
        {"the far circle erased",
         [](AcDbDatabase&, const Ids& ids) {
             Change<AcDbEntity>(ids.far, [](AcDbEntity& e) { e.erase(); });
         }},
        {"a line moved out",
         [](AcDbDatabase&, const Ids& ids) {
             Change<AcDbLine>(ids.line, [](AcDbLine& l) { l.setEndPoint(AcGePoint3d(-7000, 9000, 0)); });
         }},
        {"a line moved out, then erased, then unerased",
         [](AcDbDatabase&, const Ids& ids) {
             // Three changes to the same line: the extents to keep are those from before the first
             // of them, not from before the last.
             Change<AcDbLine>(ids.line, [](AcDbLine& l) { l.setEndPoint(AcGePoint3d(-7000, 9000, 0)); });
             Change<AcDbEntity>(ids.line, [](AcDbEntity& e) { e.erase(); });
             AcDbEntity* entity = nullptr;
             // The final true is needed to open an erased entity.
             ASSERT_EQ(acdbOpenObject(entity, ids.line, AcDb::kForWrite, true), Acad::eOk);
             entity->erase(false);
             entity->close();
         }},
        {"a far line appended",
         [](AcDbDatabase& db, const Ids&) { Append(db.modelSpaceId(), Line(90000, 90000, 90001, 90001)); }},
        {"an erased far line unerased",
         [](AcDbDatabase&, const Ids& ids) {
             AcDbEntity* entity = nullptr;
             ASSERT_EQ(acdbOpenObject(entity, ids.erased, AcDb::kForWrite, true), Acad::eOk);
             entity->erase(false);
             entity->close();
         }},
        {"the far circle made invisible",
         [](AcDbDatabase&, const Ids& ids) {
             Change<AcDbEntity>(ids.far, [](AcDbEntity& e) { e.setVisibility(AcDb::kInvisible); });
         }},
        {"an invisible far line made visible",
         [](AcDbDatabase&, const Ids& ids) {
             Change<AcDbEntity>(ids.hidden, [](AcDbEntity& e) { e.setVisibility(AcDb::kVisible); });
         }},
        {"the reference's attribute moved out",
         [](AcDbDatabase&, const Ids& ids) {
             // The attribute is changed on its own, without opening the reference that owns it.
             // Its new y of -8000 lies far below the circle's lowest point.
             Change<AcDbAttribute>(ids.attribute,
                                   [](AcDbAttribute& a) { a.setPosition(AcGePoint3d(0, -8000, 0)); });
         }},
        {"the reference's definition given a far line",
         [](AcDbDatabase&, const Ids& ids) { Append(ids.inner, Line(0, 0, 6000, 6000)); }},
        {"the definition's line moved out",
         [](AcDbDatabase&, const Ids& ids) {
             AcDbBlockTableRecord* block = nullptr;
             ASSERT_EQ(acdbOpenObject(block, ids.inner), Acad::eOk);
             // INNER holds a single line at this point, so the first id is that line. The block is
             // closed before the line is opened for write.
             const AcDbObjectId first = block->entityIds().front();
             block->close();
             // The reference is inserted at x 50, so the new start point lands at x -2950 in model
             // space, left of everything that was measured. Neither the reference nor the block
             // record is written to.
             Change<AcDbLine>(first, [](AcDbLine& l) { l.setStartPoint(AcGePoint3d(-3000, 0, 0)); });
         }},
        {"the text's style widened",
         [](AcDbDatabase&, const Ids& ids) {
             // The text itself is not opened; the change is made to the style record it refers to.
             Change<AcDbTextStyleTableRecord>(ids.style,
                                              [](AcDbTextStyleTableRecord& s) { s.setXScale(40.0); });
         }},
        {"the layer of the far circle turned off",
         [](AcDbDatabase&, const Ids& ids) {
             Change<AcDbLayerTableRecord>(ids.layer, [](AcDbLayerTableRecord& l) { l.setIsOff(true); });
         }},
        {"the paper line moved out",
         [](AcDbDatabase&, const Ids& ids) {
             // Tests the paper extents: the line's measured end was (200, 100), so a late
             // measurement would give a larger pextmax.
             Change<AcDbLine>(ids.paperLine, [](AcDbLine& l) { l.setEndPoint(AcGePoint3d(5000, 5000, 0)); });
         }},
    };
    // Each case builds its own database, so one change cannot affect the next case.
    for (const Case& c : cases) {
        AcDbDatabase db;
        Ids ids;
        const AcDbObjectId model = db.modelSpaceId();
        ids.line = Append(model, Line(0, 0, 100, 50));
        // Centre (2000, -300) and radius 40 span x 1960 to 2040 and y -340 to -260. The circle
        // alone sets the largest x and the smallest y, so losing it would show in both corners.
        auto* circle = new AcDbCircle(AcGePoint3d(2000, -300, 0), AcGeVector3d::kZAxis, 40);
        ids.far = Append(model, circle);
        {
            AcDbLayerTable* table = nullptr;
            ASSERT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
            auto* layer = new AcDbLayerTableRecord();
            layer->setName(L"FAR");
            ASSERT_EQ(table->add(ids.layer, layer), Acad::eOk);
            layer->close();
            table->close();
        }
        // Done after the layer record is added, since setLayer looks the layer up by name. The
        // circle is the one entity put on this layer.
        Change<AcDbEntity>(ids.far, [](AcDbEntity& e) { e.setLayer(L"FAR"); });
        {
            AcDbTextStyleTable* table = nullptr;
            ASSERT_EQ(db.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
            auto* style = new AcDbTextStyleTableRecord();
            style->setName(L"WIDE");
            style->setFileName(L"txt");
            ASSERT_EQ(table->add(ids.style, style), Acad::eOk);
            style->close();
            table->close();
        }
        ids.text = Append(model, new AcDbText(AcGePoint3d(100, 100, 0), L"图名文字", ids.style, 10, 0));
        ids.inner = AddBlock(db, L"INNER");
        Append(ids.inner, Line(0, 0, 10, 10));
        ids.reference = Append(model, new AcDbBlockReference(AcGePoint3d(50, 0, 0), ids.inner));
        // The lambda captures by reference because appendAttribute stores the new id in ids. The
        // attribute is closed by itself, inside the callback, while the reference is still open.
        Change<AcDbBlockReference>(ids.reference, [&](AcDbBlockReference& r) {
            auto* attribute = new AcDbAttribute();
            attribute->setPosition(AcGePoint3d(55, 5, 0));
            attribute->setTextString(L"A1");
            attribute->setHeight(2);
            attribute->setTag(L"NO");
            ASSERT_EQ(r.appendAttribute(ids.attribute, attribute), Acad::eOk);
            attribute->close();
        });
        // Hidden before measuring, this line does not count; if it were measured after being made
        // visible, the smallest x would drop to -9000. The erased line below does the same for the
        // upper corner, with 8010.
        ids.hidden = Append(model, Line(-9000, -9000, -8990, -8990));
        Change<AcDbEntity>(ids.hidden, [](AcDbEntity& e) { e.setVisibility(AcDb::kInvisible); });
        ids.erased = Append(model, Line(8000, 8000, 8010, 8010));
        Change<AcDbEntity>(ids.erased, [](AcDbEntity& e) { e.erase(); });
        ASSERT_FALSE(db.paperSpaceId().isNull());
        ids.paperLine = Append(db.paperSpaceId(), Line(10, 10, 200, 100));

        // The order of the next steps is the test: measure the expected boxes, call updateExt,
        // make the change, and read the extents for the first time after it. Reading them before
        // the change would settle them early and the case would no longer test a pending
        // measurement.
        const AcDbExtents model_before = VisibleUnion(model);
        const AcDbExtents paper_before = VisibleUnion(db.paperSpaceId());
        ASSERT_EQ(db.updateExt(), Acad::eOk);
        c.change(db, ids);
        EXPECT_EQ(db.extmin(), model_before.minPoint()) << c.name;
        EXPECT_EQ(db.extmax(), model_before.maxPoint()) << c.name;
        EXPECT_EQ(db.pextmin(), paper_before.minPoint()) << c.name;
        EXPECT_EQ(db.pextmax(), paper_before.maxPoint()) << c.name;
        // Once read they stay as they are; the next updateExt takes the drawing as it stands then.
        Append(model, Line(-50000, 0, -49999, 1));
        // The line just appended reaches x -50000, yet the value must not move until updateExt is
        // called again.
        EXPECT_EQ(db.extmin(), model_before.minPoint()) << c.name;
        ASSERT_EQ(db.updateExt(), Acad::eOk);
        EXPECT_EQ(db.extmin(), VisibleUnion(model).minPoint()) << c.name;
        // No case puts anything visible further left than the line just added, so the same number
        // holds for all of them. It also guards against both sides of the comparison above missing
        // that line.
        EXPECT_EQ(db.extmin().x, -50000) << c.name;
    }
}

} // namespace
