// Layers, line types and colours, and the per-command record of frozen and switched-off layers.

#include "host/db/block_table.h"
#include "host/db/entities/line.h"
#include "host/db/linetype_table.h"
#include "shell/layers_styles.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <functional>

namespace {

using LayersTest = ToolkitTest;

// Reads the colour from the record itself, not through the toolkit under test. The record closes
// on return, so the next call can open the layer for writing.
int Layer_Colour(AcDbObjectId layer) {
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForRead);
    return record->color().colorIndex();
}

TEST_F(LayersTest, FindOrCreateMatchesNamesWithoutRegardToCase) {
    Open_Fixture("toolkit_texts.dxf");
    // Starts at a value that is neither 0 nor 1, so a call that leaves it unset is noticed.
    int existed = -1;
    EXPECT_EQ(Toolkit_Layers::Find_Or_Create_Layer(CString("visible"), existed), Layer("VISIBLE"));
    EXPECT_EQ(existed, 1);
    const AcDbObjectId created = Toolkit_Layers::Find_Or_Create_Layer(CString("Temp_PlotLayer"), existed);
    EXPECT_EQ(existed, 0);
    EXPECT_EQ(created, Layer("Temp_PlotLayer"));
    // The third spelling must find the layer just created and report 1. A lookup that minded case
    // would create a second layer and give another id.
    EXPECT_EQ(Toolkit_Layers::Find_Or_Create_Layer(CString("TEMP_PLOTLAYER"), existed), created);
    EXPECT_EQ(existed, 1);
}

TEST_F(LayersTest, ColourIsSetAlsoOnALayerThatExisted) {
    Open_Fixture("toolkit_texts.dxf");
    const AcDbObjectId layer = Toolkit_Layers::Get_Layer_With_Colour(CString("VISIBLE"), 118);
    EXPECT_EQ(layer, Layer("VISIBLE"));
    EXPECT_EQ(Layer_Colour(layer), 118);
    // 300 lies beyond the range of colour indexes and is ignored, so the layer keeps 118.
    Toolkit_Layers::Set_Layer_Colour(layer, 300);
    EXPECT_EQ(Layer_Colour(layer), 118);
}

TEST_F(LayersTest, StatesAreReadAndSetByKind) {
    Open_Fixture("toolkit_texts.dxf");
    struct Case {
        const char* layer;
        bool off, frozen, locked;
    };
    // Three of the layers differ from VISIBLE in exactly one state. A reader that confused two
    // kinds would therefore give a wrong answer for at least one of them.
    const Case cases[] = {{"VISIBLE", false, false, false},
                          {"OFF_LAYER", true, false, false},
                          {"FROZEN_LAYER", false, true, false},
                          {"LOCKED_LAYER", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(Toolkit_Layers::Get_Layer_State(Layer(c.layer), kLayer_Off), c.off);
        EXPECT_EQ(Toolkit_Layers::Get_Layer_State(Layer(c.layer), kLayer_Frozen), c.frozen);
        EXPECT_EQ(Toolkit_Layers::Get_Layer_State_By_Name(CString(c.layer), kLayer_Locked), c.locked);
        // A kind that is not known reads as true, whatever the state of the layer.
        EXPECT_TRUE(Toolkit_Layers::Get_Layer_State(Layer(c.layer), 7));
    }
    // A missing layer likewise reads as true for these kinds. Callers can't take true as proof
    // that the layer exists.
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_TRUE(Toolkit_Layers::Get_Layer_State_By_Name(CString("NO_SUCH_LAYER"), kind));

    const AcDbObjectId visible = Layer("VISIBLE");
    // Setting a state of an unknown kind changes nothing: the layer is still neither off nor
    // locked afterwards.
    Toolkit_Layers::Set_Layer_State(visible, 5, true);
    EXPECT_FALSE(Toolkit_Layers::Get_Layer_State(visible, kLayer_Off));
    EXPECT_FALSE(Toolkit_Layers::Get_Layer_State(visible, kLayer_Locked));
    Toolkit_Layers::Set_Layer_State_By_Name(CString("visible"), kLayer_Locked, true);
    EXPECT_TRUE(Toolkit_Layers::Get_Layer_State(visible, kLayer_Locked));
    Toolkit_Layers::Set_Layer_State(visible, kLayer_Plottable, false);
    AcDbObjectPointer<AcDbLayerTableRecord> record(visible, AcDb::kForRead);
    EXPECT_FALSE(record->isPlottable());
}

TEST_F(LayersTest, TheLayerListsFollowTheDrawingAtEachRecord) {
    Open_Fixture("toolkit_texts.dxf");
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    // The length is checked together with the membership below, so the list holds the frozen layer
    // and no other.
    EXPECT_EQ(Toolkit_Spaces_Entities::Frozen_Layer_Ids.length(), 1);
    EXPECT_TRUE(Toolkit_Spaces_Entities::Frozen_Layer_Ids.contains(Layer("FROZEN_LAYER")));
    EXPECT_EQ(Toolkit_Spaces_Entities::Off_Layer_Ids.length(), 1);
    EXPECT_TRUE(Toolkit_Spaces_Entities::Off_Layer_Ids.contains(Layer("OFF_LAYER")));
    // A change between two commands is seen only at the next record.
    Toolkit_Layers::Set_Layer_State(Layer("VISIBLE"), kLayer_Off, true);
    Toolkit_Layers::Set_Layer_State(Layer("VISIBLE"), kLayer_Frozen, true);
    EXPECT_EQ(Toolkit_Spaces_Entities::Off_Layer_Ids.length(), 1);
    // Each record builds the lists anew. Were the ids appended to the old ones, each list would
    // now hold three entries, its former one and both current ones, where two are expected.
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    EXPECT_EQ(Toolkit_Spaces_Entities::Off_Layer_Ids.length(), 2);
    EXPECT_EQ(Toolkit_Spaces_Entities::Frozen_Layer_Ids.length(), 2);
    EXPECT_TRUE(Toolkit_Spaces_Entities::Frozen_Layer_Ids.contains(Layer("VISIBLE")));
}

TEST_F(LayersTest, LineTypesAreLoadedWhenMissingAndLeftAloneWhenUnknown) {
    New_Drawing();
    const AcDbObjectId layer = Toolkit_Layers::Get_Layer(CString("L"));
    // The new drawing may lack DASHED, so setting it has to load the line type first. The
    // assertion below confirms that it can be found afterwards.
    Toolkit_Layers::Set_Layer_Linetype(layer, CString("DASHED"));
    CString name;
    ASSERT_FALSE(Toolkit_Layers::Linetype_Id(CString("DASHED")).isNull());
    {
        // The record is closed with this scope, before the next call opens the same layer for
        // writing.
        AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForRead);
        EXPECT_TRUE(Toolkit_Layers::Linetype_Name(record->linetypeObjectId(), name));
    }
    EXPECT_EQ(name.ToUtf8(), "DASHED");
    // A line type that can't be loaded leaves the layer as it was, still on DASHED.
    Toolkit_Layers::Set_Layer_Linetype(layer, CString("NO_SUCH_LINETYPE"));
    {
        AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForRead);
        EXPECT_EQ(record->linetypeObjectId(), Toolkit_Layers::Linetype_Id(CString("DASHED")));
    }
    // On failure the name is emptied as well, so "DASHED" from the earlier call does not survive
    // as a seeming answer.
    EXPECT_FALSE(Toolkit_Layers::Linetype_Name(AcDbObjectId::kNull, name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(Toolkit_Layers::Text_Style_Id(CString("standard")).isNull());
    // The lookup ignores case, but the name comes back as the drawing stores it: "standard" goes
    // in and "Standard" comes out.
    EXPECT_TRUE(Toolkit_Layers::Text_Style_Name(Toolkit_Layers::Text_Style_Id(CString("standard")), name));
    EXPECT_EQ(name.ToUtf8(), "Standard");
}

TEST_F(LayersTest, TheCentreLineIsDefinedOnce) {
    New_Drawing();
    const AcDbObjectId first = Toolkit_Layers::Ensure_Center_Linetype();
    ASSERT_FALSE(first.isNull());
    // A second call must find the line type of the first one and return its id, not define it
    // again.
    EXPECT_EQ(Toolkit_Layers::Ensure_Center_Linetype(), first);
    AcDbObjectPointer<AcDbLinetypeTableRecord> record(first, AcDb::kForRead);
    // Positive lengths are dashes and negative ones gaps. The pattern length is the sum without
    // signs: 0.23 + 0.03 + 0.015 + 0.03 = 0.305.
    ASSERT_EQ(record->numDashes(), 4);
    EXPECT_DOUBLE_EQ(record->dashLengthAt(0), 0.23);
    EXPECT_DOUBLE_EQ(record->dashLengthAt(1), -0.03);
    EXPECT_DOUBLE_EQ(record->dashLengthAt(2), 0.015);
    EXPECT_DOUBLE_EQ(record->dashLengthAt(3), -0.03);
    EXPECT_DOUBLE_EQ(record->patternLength(), 0.305);
}

TEST_F(LayersTest, ColourIndexesSplitIntoRedGreenBlue) {
    // None of the three starts at a valid part of a colour, so an output that was not written
    // shows up.
    int red = -1, green = -1, blue = -1;
    Toolkit_Layers::Colour_Index_To_Rgb(1, red, green, blue);
    EXPECT_EQ(red, 255);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(blue, 0);
    Toolkit_Layers::Colour_Index_To_Rgb(5, red, green, blue);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(blue, 255);
}

// A layer goes only when no live entity lies on it, in a space or in a block definition.
TEST_F(LayersTest, ALayerIsErasedOnlyWhenNoEntityLiesOnIt) {
    // Draws a line on the given layer in the given owner, model space or a block definition, and
    // returns its id for the cases that change it further.
    const auto line_on = [](AcDbObjectId layer, AcDbObjectId owner) {
        auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
        return Toolkit_Spaces_Entities::Append_Entity(line, 256, true, layer, owner);
    };
    const auto erase = [](AcDbObjectId id, bool erasing) {
        // The last argument lets the pointer open an entity that is already erased. Without it the
        // call that takes an erasure back could not open the line.
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite, true);
        ASSERT_EQ(entity.openStatus(), Acad::eOk);
        ASSERT_EQ(entity->erase(erasing), Acad::eOk);
    };
    // Makes an empty block and returns its id. The fixed name does not clash, because every case
    // starts with a new drawing and calls this at most once.
    const auto block_definition = [] {
        AcDbBlockTable* table = nullptr;
        AcDbObjectId block;
        EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbBlockTableRecord;
        record->setName(L"FRAME");
        EXPECT_EQ(table->add(block, record), Acad::eOk);
        record->close();
        table->close();
        return block;
    };
    struct Case {
        const char* what;
        // Brings the drawing into the state of the case. It receives the id of the layer that is
        // to be erased afterwards.
        std::function<void(AcDbObjectId layer)> change;
        bool erased;
    };
    const Case cases[] = {
        {"no entity", [](AcDbObjectId) {}, true},
        {"a line in model space", [&](AcDbObjectId layer) { line_on(layer, Db()->modelSpaceId()); }, false},
        {"a line in a block definition only", [&](AcDbObjectId layer) { line_on(layer, block_definition()); },
         false},
        {"a line in a block definition that is erased",
         [&](AcDbObjectId layer) {
             const AcDbObjectId block = block_definition();
             line_on(layer, block);
             AcDbObjectPointer<AcDbBlockTableRecord> record(block, AcDb::kForWrite);
             // Erases the definition and not the line in it. The line no longer counts, since its
             // owner is gone.
             ASSERT_EQ(record->erase(), Acad::eOk);
         },
         true},
        {"the line erased", [&](AcDbObjectId layer) { erase(line_on(layer, Db()->modelSpaceId()), true); },
         true},
        {"the line erased, then unerased as an undo does",
         [&](AcDbObjectId layer) {
             const AcDbObjectId line = line_on(layer, Db()->modelSpaceId());
             erase(line, true);
             // The line comes back under its old id and on its old layer, so it must count again
             // and keep the layer.
             erase(line, false);
         },
         false},
        {"the line moved to another layer",
         [&](AcDbObjectId layer) {
             // The pointer closes when the lambda returns, so the line is no longer open when the
             // layer is tested for use.
             AcDbObjectPointer<AcDbEntity> line(line_on(layer, Db()->modelSpaceId()), AcDb::kForWrite);
             ASSERT_EQ(line->setLayer(Db()->layerZero()), Acad::eOk);
         },
         true},
        {"a line moved onto it from another layer",
         [&](AcDbObjectId layer) {
             // The line starts on layer 0 and reaches the tested layer only through setLayer. A
             // check that looked just at the layer an entity was created on would miss it.
             AcDbObjectPointer<AcDbEntity> line(line_on(Db()->layerZero(), Db()->modelSpaceId()),
                                                AcDb::kForWrite);
             ASSERT_EQ(line->setLayer(layer), Acad::eOk);
         },
         false},
        {"the current layer", [](AcDbObjectId layer) { Db()->setClayer(layer); }, false},
    };
    for (const Case& c : cases) {
        New_Drawing();
        const AcDbObjectId layer = Toolkit_Layers::Get_Layer(CString("Temp_PlotLayer"));
        c.change(layer);
        // The answer and the drawing must agree: true goes with a layer that can no longer be
        // found, false with one still present. The current layer stays although nothing lies on
        // it.
        EXPECT_EQ(Toolkit_Layers::Erase_Layer_If_Unused(CString("Temp_PlotLayer")), c.erased) << c.what;
        EXPECT_EQ(Layer("Temp_PlotLayer").isNull(), c.erased) << c.what;
    }
}

} // namespace
