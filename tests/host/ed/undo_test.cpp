// U and UNDO take back what the last command changed, whatever the command: what it appended,
// erased and modified, in one step, together with what the commands it queued changed and what its
// modeless dialog changed under the document's lock after it ended; markers whose undo recording
// is off stay; a change that cannot be taken back is said and named; with nothing to take back U
// says so.
#include "drawing_fixture.h"

#include "host/db/dictionary.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/text_style_table.h"
#include "host/db/xrecord.h"
#include "host/ed/aced.h"

#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr const wchar_t* kRecords = L"T_RECORDS";

AcDbDatabase* Working() {
    return acdbHostApplicationServices()->workingDatabase();
}

AcDbObjectId BlockNamed(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (Working()->getBlockTable(table) == Acad::eOk) {
        table->getAt(name, id);
        table->close();
    }
    return id;
}

AcDbObjectId ModelEntityAt(double x) {
    AcDbBlockTableRecord* model = nullptr;
    AcDbObjectId found;
    EXPECT_EQ(acdbOpenObject(model, Working()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : model->entityIds()) {
        AcDbEntity* entity = nullptr;
        if (id.isErased() || acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents box;
        if (entity->getGeomExtents(box) == Acad::eOk && box.minPoint().x <= x && x <= box.maxPoint().x &&
            AcDbLine::cast(entity) == nullptr)
            found = id;
        entity->close();
    }
    model->close();
    return found;
}

// A record "REC" in the dictionary T_RECORDS of the named objects, with one text.
void PutRecord(const wchar_t* text) {
    const AcDbObjectId dictionaryId = host::NamedDictionary(*Working(), kRecords);
    AcDbDictionary* dictionary = nullptr;
    ASSERT_EQ(acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbXrecord();
    resbuf* items = acutBuildList(1, text, RTNONE);
    record->setFromRbChain(*items);
    acutRelRb(items);
    AcDbObjectId id;
    ASSERT_EQ(dictionary->setAt(L"REC", record, id), Acad::eOk);
    record->close();
    dictionary->close();
}

// What a plug-in command may do in one go: a title block inserted with its attribute, a circle
// recoloured and resized, a line erased, an attribute's text changed, a record replaced, a layer
// switched off, and a marker whose undo recording it switches off.
void PluginCommand() {
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, Working()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return;
    auto* frame = new AcDbBlockReference(AcGePoint3d(100, 0, 0), BlockNamed(L"TITLE"));
    AcDbObjectId frameId;
    if (model->appendAcDbEntity(frameId, frame) == Acad::eOk) {
        auto* attribute = new AcDbAttribute(AcGePoint3d(100, 0, 0), L"inserted", L"NAME");
        if (frame->appendAttribute(attribute) == Acad::eOk)
            attribute->close();
        frame->close();
    }
    auto* marker = new AcDbCircle(AcGePoint3d(-50, 0, 0), AcGeVector3d::kZAxis, 1);
    AcDbObjectId markerId;
    if (model->appendAcDbEntity(markerId, marker) == Acad::eOk) {
        marker->disableUndoRecording(true);
        marker->close();
    }
    model->close();
    AcDbCircle* circle = nullptr;
    if (acdbOpenObject(circle, ModelEntityAt(30), AcDb::kForWrite) == Acad::eOk) {
        circle->setColorIndex(1);
        circle->setRadius(7);
        circle->close();
    }
    ads_name all;
    if (acedSSGet(L"X", nullptr, nullptr, nullptr, all) == RTNORM) {
        Adesk::Int32 length = 0;
        acedSSLength(all, &length);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name name;
            AcDbObjectId id;
            acedSSName(all, i, name);
            acdbGetObjectId(id, name);
            AcDbEntity* entity = nullptr;
            if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk)
                continue;
            if (AcDbLine::cast(entity) != nullptr)
                entity->erase();
            if (auto* reference = AcDbBlockReference::cast(entity); reference != nullptr && id != frameId) {
                std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
                AcDbAttribute* attribute = nullptr;
                if (!it->done() && acdbOpenObject(attribute, it->objectId(), AcDb::kForWrite) == Acad::eOk) {
                    attribute->setTextString(L"changed");
                    attribute->close();
                }
            }
            entity->close();
        }
        acedSSFree(all);
    }
    PutRecord(L"replaced");
    AcDbLayerTable* layers = nullptr;
    AcDbLayerTableRecord* layer = nullptr;
    if (Working()->getLayerTable(layers) == Acad::eOk) {
        if (layers->getAt(L"T", layer, AcDb::kForWrite) == Acad::eOk) {
            layer->setIsOff(true);
            layer->close();
        }
        layers->close();
    }
}

// Changes the standard text style, whose records keep no copy for undo.
void StyleCommand() {
    AcDbTextStyleTable* table = nullptr;
    AcDbTextStyleTableRecord* style = nullptr;
    if (Working()->getTextStyleTable(table) != Acad::eOk)
        return;
    if (table->getAt(L"Standard", style, AcDb::kForWrite) == Acad::eOk) {
        style->setTextSize(5);
        style->close();
    }
    table->close();
}

// A batch as the plug-in runs one: the command the person enters puts a record in place and queues
// its internal command, as its dialog does on OK (two cancels, then the name); the internal command
// draws, sets the model layout's device for its plots and queues the next internal command, which
// draws again.
void Queue(const wchar_t* text) {
    acDocManager->sendStringToExecute(acDocManager->curDocument(), text, true, false, false);
}

void AddCircleAt(double x) {
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, Working()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return;
    auto* circle = new AcDbCircle(AcGePoint3d(x, 50, 0), AcGeVector3d::kZAxis, 2);
    if (model->appendAcDbEntity(circle) == Acad::eOk)
        circle->close();
    model->close();
}

void BatchCommand() {
    PutRecord(L"batch");
    Queue(L"\x03\x03");
    Queue(L"INTERNAL\n");
}

void InternalCommand() {
    AddCircleAt(200);
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, acdbLayoutManager()->findLayoutNamed(L"Model", Working()), AcDb::kForWrite) ==
        Acad::eOk) {
        host::PlotSettingsData data = layout->plotSettingsData();
        data.plotCfgName = L"Batch.pc3";
        layout->setPlotSettingsData(data);
        layout->close();
    }
    Queue(L"\x03\x03");
    Queue(L"INTERNAL2\n");
}

void SecondInternalCommand() {
    AddCircleAt(300);
}

std::string ModelDevice() {
    AcDbLayout* layout = nullptr;
    std::string device = "?";
    if (acdbOpenObject(layout, acdbLayoutManager()->findLayoutNamed(L"Model", Working()), AcDb::kForRead) ==
        Acad::eOk) {
        device = CString(layout->plotSettingsData().plotCfgName.c_str()).ToUtf8();
        layout->close();
    }
    return device;
}

class UndoTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        acedRegCmds->addCommand(L"T", L"PLUGIN", L"PLUGIN", ACRX_CMD_MODAL, PluginCommand);
        acedRegCmds->addCommand(L"T", L"STYLE", L"STYLE", ACRX_CMD_MODAL, StyleCommand);
        acedRegCmds->addCommand(L"T", L"BATCH", L"BATCH", ACRX_CMD_MODAL, BatchCommand);
        acedRegCmds->addCommand(L"T", L"INTERNAL", L"INTERNAL", ACRX_CMD_MODAL, InternalCommand);
        acedRegCmds->addCommand(L"T", L"INTERNAL2", L"INTERNAL2", ACRX_CMD_MODAL, SecondInternalCommand);
        AddLayer("T", false, false);
        Line("a", 0, 0, 10, 0);
        Add("circle", new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d::kZAxis, 5));
        AcAxDocLock lock(db);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        block->setName(L"TITLE");
        AcDbObjectId blockId;
        ASSERT_EQ(table->add(blockId, block), Acad::eOk);
        table->close();
        auto* definition = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"?", L"NAME", L"?");
        ASSERT_EQ(block->appendAcDbEntity(definition), Acad::eOk);
        definition->close();
        block->close();
        const AcDbObjectId refId = Add("title", new AcDbBlockReference(AcGePoint3d(60, 0, 0), blockId));
        AcDbBlockReference* ref = nullptr;
        ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForWrite), Acad::eOk);
        auto* attribute = new AcDbAttribute(AcGePoint3d(60, 0, 0), L"original", L"NAME");
        ASSERT_EQ(ref->appendAttribute(attribute), Acad::eOk);
        attribute->close();
        ref->close();
        PutRecord(L"original");
    }

    // The drawing as a person and a plug-in see it: model space entities with their fields, the
    // attributes of references, the record and the layer's state.
    std::string Dump() {
        std::ostringstream out;
        AcDbBlockTableRecord* model = nullptr;
        EXPECT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        for (AcDbObjectId id : model->entityIds()) {
            AcDbEntity* entity = nullptr;
            if (id.isErased() || id == marker || acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            out << CString(entity->isA()->name()).ToUtf8() << " colour " << entity->colorIndex() << " layer "
                << entity->layer().ToUtf8();
            if (const auto* line = AcDbLine::cast(entity))
                out << " " << line->startPoint().x << "," << line->endPoint().x;
            if (const auto* circle = AcDbCircle::cast(entity))
                out << " r " << circle->radius();
            if (const auto* reference = AcDbBlockReference::cast(entity)) {
                std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
                for (; !it->done(); it->step()) {
                    AcDbAttribute* attribute = nullptr;
                    if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk)
                        continue;
                    out << " [" << CString(attribute->textStringConst()).ToUtf8() << "]";
                    attribute->close();
                }
            }
            out << "\n";
            entity->close();
        }
        model->close();
        AcDbDictionary* dictionary = nullptr;
        AcDbObject* object = nullptr;
        if (acdbOpenObject(dictionary, host::NamedDictionary(*db, kRecords), AcDb::kForRead) == Acad::eOk) {
            if (dictionary->getAt(L"REC", object) == Acad::eOk) {
                resbuf* items = nullptr;
                if (const auto* record = AcDbXrecord::cast(object))
                    record->rbChain(&items);
                out << "record " << (items != nullptr ? CString(items->resval.rstring).ToUtf8() : "?")
                    << "\n";
                acutRelRb(items);
                object->close();
            }
            dictionary->close();
        }
        AcDbLayerTable* layers = nullptr;
        AcDbLayerTableRecord* layer = nullptr;
        if (db->getLayerTable(layers) == Acad::eOk) {
            if (layers->getAt(L"T", layer, AcDb::kForRead) == Acad::eOk) {
                out << "layer T " << (layer->isOff() ? "off" : "on") << "\n";
                layer->close();
            }
            layers->close();
        }
        return out.str();
    }

    AcDbObjectId marker;
};

TEST_F(UndoTest, UTakesBackEverythingTheLastCommandChangedAndSaysWhatItTookBack) {
    struct Case {
        const char* script;
        const char* command;
    };
    const Case cases[] = {
        // Two segments; ZOOM changes nothing, so U takes back the LINE before it.
        {"LINE\n0,5\n10,5\n20,5\n\nZOOM\n\n", "LINE"},
        {"ERASE\nW -1,-1 11,1\n\n", "ERASE"},
        {"PLUGIN", "PLUGIN"},
    };
    for (const Case& c : cases) {
        const std::string before = Dump();
        Run(c.script);
        ASSERT_NE(Dump(), before) << c.script;
        if (std::string(c.command) == "PLUGIN")
            marker = ModelEntityAt(-50);
        const std::string said = Run("U");
        EXPECT_EQ(said, "\n已放弃 " + std::string(c.command) + "。") << c.script;
        EXPECT_EQ(Dump(), before) << c.script;
    }
    // The marker stays, as its maker decided.
    ASSERT_FALSE(marker.isNull());
    EXPECT_FALSE(marker.isErased());
    // Nothing left to take back: said plainly, and nothing changes.
    const std::string before = Dump();
    EXPECT_EQ(Run("U"), "\n没有可以放弃的操作。");
    EXPECT_EQ(Dump(), before);
}

TEST_F(UndoTest, UndoTakesBackSeveralCommandsLastFirst) {
    const std::string before = Dump();
    Run("LINE\n0,5\n10,5\n\nERASE\nW -1,-1 11,1\n\nLINE\n0,9\n10,9\n\n");
    EXPECT_EQ(Run("UNDO\n3"), "\n输入要放弃的操作数目 <1>: \n已放弃 LINE。\n已放弃 ERASE。\n已放弃 LINE。");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Run("UNDO\n1"), "\n输入要放弃的操作数目 <1>: \n没有可以放弃的操作。");
}

TEST_F(UndoTest, AChangeThatCannotBeTakenBackIsSaidAndNamed) {
    Run("STYLE");
    EXPECT_EQ(Run("U"), "\n已放弃 STYLE，但有 1 个对象的改动无法放弃：文字样式 Standard。");
}

TEST_F(UndoTest, CommandsQueuedByACommandAreTakenBackWithItAsOneStepNamedByIt) {
    const std::string before = Dump();
    const std::string device = ModelDevice();
    Run("BATCH");
    ASSERT_NE(Dump(), before);
    ASSERT_EQ(ModelDevice(), "Batch.pc3");
    EXPECT_EQ(Run("U"), "\n已放弃 BATCH。");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(ModelDevice(), device);
    EXPECT_EQ(Run("U"), "\n没有可以放弃的操作。");
}

TEST_F(UndoTest, ACommandQueuedOutsideAnyCommandJoinsTheStepOfTheCommandEnteredLast) {
    // BATCH's dialog queues work after the command has ended; the person's next command is a step
    // of its own, and so is what code queues after U.
    const std::string before = Dump();
    Run("LINE\n0,5\n10,5\n\nPLUGIN");
    marker = ModelEntityAt(-50);
    const std::string afterPlugin = Dump();
    Queue(L"INTERNAL2\n");
    Run("");
    ASSERT_NE(Dump(), afterPlugin);
    EXPECT_EQ(Run("U"), "\n已放弃 PLUGIN。");
    Queue(L"INTERNAL2\n");
    Run("");
    EXPECT_EQ(Run("U"), "\n已放弃 INTERNAL2。");
    EXPECT_EQ(Run("U"), "\n已放弃 LINE。");
    EXPECT_EQ(Dump(), before);
}

TEST_F(UndoTest, WorkUnderALockOutsideAnyCommandJoinsTheStepOfTheCommandEnteredLast) {
    // PLUGIN's modeless dialog replaces its record and draws after the command has ended, under the
    // document's lock (nested, as helpers lock again): U takes that back with the command. Once U
    // took the step back, the dialog's next change is a step named by the same command. What was
    // done under a lock before any command was entered (this test's drawing) is no step.
    const std::string before = Dump();
    Run("PLUGIN");
    marker = ModelEntityAt(-50);
    {
        AcAxDocLock lock(db);
        PutRecord(L"dialog");
        AcAxDocLock nested(db);
        AddCircleAt(400);
    }
    ASSERT_NE(Dump(), before);
    EXPECT_EQ(Run("U"), "\n已放弃 PLUGIN。");
    EXPECT_EQ(Dump(), before);
    {
        AcAxDocLock lock(db);
        PutRecord(L"again");
    }
    ASSERT_NE(Dump(), before);
    EXPECT_EQ(Run("U"), "\n已放弃 PLUGIN。");
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Run("U"), "\n没有可以放弃的操作。");
}

} // namespace
