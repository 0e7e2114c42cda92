// Layers, line types, text styles and colours of the working drawing.

#include "shell/layers_styles.h"

#include "host/base/win_types.h"
#include "host/db/color_palette.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/layer_usage.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include <memory>

namespace {

AcDbDatabase* Working_Database() {
    return acdbHostApplicationServices()->workingDatabase();
}

// Looks a name up in the working drawing's table of the given type. A missing drawing, table or
// name gives the null id, so callers need only one test.
template <class Table> AcDbObjectId Record_Id(const CString& name) {
    AcDbDatabase* db = Working_Database();
    Table* table = nullptr;
    if (db == nullptr || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    if (table->getAt(name, id) != Acad::eOk)
        id.setNull();
    // Closed on the failed lookup too: a table left open would make later opening for write fail.
    table->close();
    return id;
}

template <class Record> bool Record_Name(AcDbObjectId id, CString& name) {
    // Emptied first, so a record that cannot be opened does not leave the caller with an older
    // name.
    name.Empty();
    AcDbObjectPointer<Record> record(id, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk)
        return false;
    return record->getName(name) == Acad::eOk && !name.IsEmpty();
}

} // namespace

// `existed` becomes 0 only when this call added the layer. It stays 1 on failure as well, so the
// returned id has to be tested for null before the flag means anything.
AcDbObjectId Toolkit_Layers::Find_Or_Create_Layer(const CString& name, int& existed) {
    existed = 1;
    AcDbObjectId result;
    AcDbDatabase* db = Working_Database();
    AcDbLayerTable* table = nullptr;
    // Opened for write from the start because a missing layer is added through the same open
    // table.
    if (db == nullptr || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
        return result;
    AcDbLayerTableIterator* raw = nullptr;
    table->newIterator(raw);
    // The iterator belongs to the caller, and the smart pointer deletes it when the method ends.
    const std::unique_ptr<AcDbLayerTableIterator> walk(raw);
    for (walk->start(); !walk->done() && result.isNull(); walk->step()) {
        AcDbLayerTableRecord* record = nullptr;
        if (walk->getRecord(record, AcDb::kForRead) != Acad::eOk)
            continue;
        CString record_name;
        record->getName(record_name);
        // A match ends the loop through the result id, yet the record is still closed below before
        // the loop tests it.
        if (record_name.CompareNoCase(name) == 0)
            walk->getRecordId(result);
        record->close();
    }
    if (result.isNull()) {
        auto record = std::make_unique<AcDbLayerTableRecord>();
        if (record->setName(name) == Acad::eOk && table->add(result, record.get()) == Acad::eOk) {
            // Once added, the record belongs to the drawing and must be closed, not deleted, hence
            // the release. If naming or adding fails, the smart pointer still owns the record and
            // deletes it.
            record.release()->close();
            existed = 0;
        } else {
            result.setNull();
        }
    }
    table->close();
    return result;
}

// Creates the layer when it is missing; a caller that must not change the drawing should use a
// lookup by name instead.
AcDbObjectId Toolkit_Layers::Get_Layer(const CString& name) {
    int existed = 0;
    return Find_Or_Create_Layer(name, existed);
}

bool Toolkit_Layers::Erase_Layer_If_Unused(const CString& name) {
    AcDbDatabase* db = Working_Database();
    const AcDbObjectId layer = Record_Id<AcDbLayerTable>(name);
    // The current layer is refused even when it is empty, since the drawing always needs one.
    if (db == nullptr || layer.isNull() || db->clayer() == layer)
        return false;
    if (host::LayerHasEntities(layer))
        return false;
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForWrite);
    // The host can still refuse the erasing, and that gives false as well.
    return record.openStatus() == Acad::eOk && record->erase() == Acad::eOk;
}

// A layer that was already there is recoloured too. If none could be found or made, the null id
// fails to open in Set_Layer_Colour and nothing happens.
AcDbObjectId Toolkit_Layers::Get_Layer_With_Colour(const CString& name, int colour) {
    const AcDbObjectId layer = Get_Layer(name);
    Set_Layer_Colour(layer, colour);
    return layer;
}

void Toolkit_Layers::Set_Layer_Colour(AcDbObjectId layer, int colour) {
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForWrite);
    AcCmColor value;
    // Negative values are stopped before the cast, which would turn -1 into 65535.
    if (record.openStatus() == Acad::eOk && colour >= 0 &&
        value.setColorIndex(static_cast<Adesk::UInt16>(colour)) == Acad::eOk)
        record->setColor(value);
}

void Toolkit_Layers::Set_Layer_Linetype(AcDbObjectId layer, const CString& linetype) {
    AcDbDatabase* db = Working_Database();
    // Files are read only when the drawing lacks the line type. Both loads are tried without
    // looking at their results, because the lookup below decides whether either one brought it in.
    if (db != nullptr && Linetype_Id(linetype).isNull()) {
        db->loadLineTypeFile(linetype, L"acad.lin");
        db->loadLineTypeFile(linetype, L"acadiso.lin");
    }
    const AcDbObjectId id = Linetype_Id(linetype);
    // A line type found nowhere leaves the layer with the one it has.
    if (!id.isNull())
        Set_Layer_Linetype_Id(layer, id);
}

void Toolkit_Layers::Set_Layer_Linetype_Id(AcDbObjectId layer, AcDbObjectId linetype) {
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForWrite);
    if (record.openStatus() == Acad::eOk)
        record->setLinetypeObjectId(linetype);
}

void Toolkit_Layers::Set_Layer_Lineweight(AcDbObjectId layer, AcDb::LineWeight weight) {
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForWrite);
    if (record.openStatus() == Acad::eOk)
        record->setLineWeight(weight);
}

// A layer that cannot be opened answers false, while a kind other than off, frozen and locked
// answers true without a look at the record.
bool Toolkit_Layers::Get_Layer_State(AcDbObjectId layer, int kind) {
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk)
        return false;
    switch (kind) {
    case kLayer_Off:
        return record->isOff();
    case kLayer_Frozen:
        return record->isFrozen();
    case kLayer_Locked:
        return record->isLocked();
    default:
        return true;
    }
}

// Collects the ids of the layers that are off, frozen or locked, as asked; another kind gives an
// empty list. Records that cannot be opened are passed over.
AcDbObjectIdArray Toolkit_Layers::Layers_In_State(int kind) {
    AcDbObjectIdArray layers;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return layers;
    AcDbLayerTableIterator* raw = nullptr;
    table->newIterator(raw);
    const std::unique_ptr<AcDbLayerTableIterator> walk(raw);
    for (walk->start(); !walk->done(); walk->step()) {
        AcDbLayerTableRecord* record = nullptr;
        if (walk->getRecord(record, AcDb::kForRead) != Acad::eOk)
            continue;
        const bool in_state = (kind == kLayer_Off && record->isOff()) ||
                              (kind == kLayer_Frozen && record->isFrozen()) ||
                              (kind == kLayer_Locked && record->isLocked());
        if (in_state)
            layers.append(record->objectId());
        // Each record is opened by the walk and has to be closed before the next step, whether it
        // was collected or not.
        record->close();
    }
    table->close();
    return layers;
}

// A name with no layer answers true, unlike the form by id, where a layer that cannot be opened
// answers false.
bool Toolkit_Layers::Get_Layer_State_By_Name(const CString& name, int kind) {
    const AcDbObjectId layer = Record_Id<AcDbLayerTable>(name);
    return layer.isNull() || Get_Layer_State(layer, kind);
}

// Takes plottable in addition to the three kinds that Get_Layer_State reads; an unknown kind
// changes nothing.
void Toolkit_Layers::Set_Layer_State(AcDbObjectId layer, int kind, bool value) {
    AcDbObjectPointer<AcDbLayerTableRecord> record(layer, AcDb::kForWrite);
    if (record.openStatus() != Acad::eOk)
        return;
    switch (kind) {
    case kLayer_Off:
        record->setIsOff(value);
        break;
    case kLayer_Frozen:
        record->setIsFrozen(value);
        break;
    case kLayer_Locked:
        record->setIsLocked(value);
        break;
    case kLayer_Plottable:
        record->setIsPlottable(value);
        break;
    default:
        break;
    }
}

// A missing layer is not created here, so the call then has no effect.
void Toolkit_Layers::Set_Layer_State_By_Name(const CString& name, int kind, bool value) {
    const AcDbObjectId layer = Record_Id<AcDbLayerTable>(name);
    if (!layer.isNull())
        Set_Layer_State(layer, kind, value);
}

AcDbObjectId Toolkit_Layers::Linetype_Id(const CString& name) {
    return Record_Id<AcDbLinetypeTable>(name);
}

bool Toolkit_Layers::Linetype_Name(AcDbObjectId linetype, CString& name) {
    return Record_Name<AcDbLinetypeTableRecord>(linetype, name);
}

AcDbObjectId Toolkit_Layers::Text_Style_Id(const CString& name) {
    return Record_Id<AcDbTextStyleTable>(name);
}

bool Toolkit_Layers::Text_Style_Name(AcDbObjectId style, CString& name) {
    return Record_Name<AcDbTextStyleTableRecord>(style, name);
}

AcDbObjectId Toolkit_Layers::Ensure_Center_Linetype() {
    static const wchar_t* const kName = L"VX_CenterLine";
    // Positive values are strokes and negative ones gaps: a long dash, a gap, a short dash, a gap.
    // Their lengths without sign add up to the pattern length set below: 0.23 + 0.03 + 0.015 +
    // 0.03 = 0.305.
    static const double kDashes[] = {0.23, -0.03, 0.015, -0.03};
    AcDbDatabase* db = Working_Database();
    AcDbLinetypeTable* table = nullptr;
    // Read access is enough when the line type is already there; it is raised to write only for
    // adding.
    if (db == nullptr || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    // An existing line type of this name is returned as it is, without comparing its pattern.
    if (table->getAt(kName, id) != Acad::eOk) {
        id.setNull();
        auto record = std::make_unique<AcDbLinetypeTableRecord>();
        record->setName(kName);
        record->setNumDashes(4);
        for (int i = 0; i < 4; ++i)
            record->setDashLengthAt(i, kDashes[i]);
        record->setPatternLength(0.305);
        record->setIsScaledToFit(false);
        // If write access is refused, the id stays null and the record is deleted with its smart
        // pointer.
        if (table->upgradeOpen() == Acad::eOk) {
            if (table->add(id, record.get()) == Acad::eOk)
                record.release()->close();
            else
                id.setNull();
            table->downgradeOpen();
        }
    }
    table->close();
    return id;
}

void Toolkit_Layers::Colour_Index_To_Rgb(int colour, int& red, int& green, int& blue) {
    const DWORD value = acedGetRGB(colour);
    // Red is in the lowest byte, then green, then blue: 0x00408020 gives red 32, green 128 and
    // blue 64.
    red = static_cast<int>(value & 0xFF);
    green = static_cast<int>((value >> 8) & 0xFF);
    blue = static_cast<int>((value >> 16) & 0xFF);
}
