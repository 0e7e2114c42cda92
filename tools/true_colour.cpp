/*
 * Turns the colours of entities, layers and inline text codes into index colours.
 * Convert_Colours_Pick collects ids for Convert_Objects, which converts the entities, then the
 * block definitions they refer to, and last the layers noted on the way. m_Noted_Layers and
 * m_Converted_Blocks are not cleared, so one object handles a layer or definition once, however
 * many picks it serves. Entities on locked layers cannot be opened for write, so
 * Unlock_Locked_Layers must be called before a conversion.
 */
#include "tools/true_colour.h"

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "ranges/field_texts.h"
#include "shell/layers_styles.h"
#include "shell/selection.h"

#include <memory>
#include <vector>

namespace {

constexpr Adesk::UInt16 kBy_Layer = 256;

bool Is_Digit(wchar_t ch) {
    return ch >= L'0' && ch <= L'9';
}

} // namespace

// Takes a backslash and the character after it as one pair, so an escaped backslash cannot start a
// code. In "a\c255;b" the code starts at i = 1, end runs from 3 to the semicolon at 6, copying
// resumes at 7, and the result is "ab".
bool Strip_True_Colour_Codes(CString& contents) {
    CString result;
    bool removed = false;
    const int length = contents.GetLength();
    int i = 0;
    while (i < length) {
        const wchar_t ch = contents.GetAt(i);
        // A lone backslash at the very end counts as plain text, which also keeps the read at i +
        // 1 inside the string.
        if (ch != L'\\' || i + 1 >= length) {
            result += ch;
            ++i;
            continue;
        }
        const wchar_t code = contents.GetAt(i + 1);
        if (code == L'c') {
            int end = i + 2;
            while (end < length && Is_Digit(contents.GetAt(end)))
                ++end;
            // Without a digit or the closing semicolon the pair is copied below and scanning goes
            // on right after it.
            if (end > i + 2 && end < length && contents.GetAt(end) == L';') {
                removed = true;
                i = end + 1;
                continue;
            }
        }
        // Another code, or an escaped backslash: both characters stay as they are.
        result += ch;
        result += code;
        i += 2;
    }
    if (removed)
        contents = result;
    return removed;
}

void Strip_True_Colour_Codes(AcDbMText* mtext) {
    CString contents = Get_MText_Contents(mtext).value_or(CString());
    if (Strip_True_Colour_Codes(contents))
        mtext->setContents(contents);
}

Colour_Conversion::~Colour_Conversion() {
    Relock_Layers();
}

void Colour_Conversion::Unlock_Locked_Layers() {
    // The list is replaced, so a second call before Relock_Layers would lose the layers the first
    // one unlocked.
    m_Locked_Layers = Toolkit_Layers::Layers_In_State(kLayer_Locked);
    for (const AcDbObjectId& layer : m_Locked_Layers)
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, false);
}

void Colour_Conversion::Relock_Layers() {
    for (const AcDbObjectId& layer : m_Locked_Layers)
        Toolkit_Layers::Set_Layer_State(layer, kLayer_Locked, true);
    // With the list emptied, the destructor has nothing left to do after an explicit relock.
    m_Locked_Layers.removeAll();
}

int Colour_Conversion::Convert_Colours_Pick(int n) {
    AcDbObjectIdArray ids;
    int result = 0;
    if (n == 0)
        result = Toolkit_Selection::Select_Or_All(CString(L"\n选择图形：< 回车全选 >"), ids);
    else
        result = Toolkit_Selection::Select_Entities(CString(L"\n选择图形："), ids, false, false) ? 1 : 0;
    if (result != 0)
        Convert_Objects(ids);
    return result;
}

void Colour_Conversion::Convert_Objects(const AcDbObjectIdArray& ids) {
    Block_List definitions;
    for (const AcDbObjectId& id : ids) {
        AcDbEntityPointer entity(id, AcDb::kForWrite);
        if (entity.openStatus() == Acad::eOk)
            Convert_Entity(entity.object(), definitions);
    }
    for (const AcDbObjectId& definition : definitions.Ids)
        Convert_Block_Colours(definition);
    // Comes last because entities inside the block definitions note layers too.
    Convert_Layers();
}

void Colour_Conversion::Convert_Block_Colours(AcDbObjectId definition) {
    // A work list instead of recursion: nesting of any depth ends, and so do cycles.
    std::vector<AcDbObjectId> pending{definition};
    while (!pending.empty()) {
        const AcDbObjectId current = pending.back();
        pending.pop_back();
        // A definition can be queued twice: if A holds B and D, and B holds D, then D is pushed
        // for both before it is converted. The second insert fails and skips it.
        if (!m_Converted_Blocks.insert(current).second)
            continue;
        Block_List nested;
        AcDbObjectPointer<AcDbBlockTableRecord> block(current, AcDb::kForRead);
        AcDbBlockTableRecordIterator* raw = nullptr;
        if (block.openStatus() != Acad::eOk || block->newIterator(raw) != Acad::eOk || raw == nullptr)
            continue;
        // The iterator from newIterator belongs to the caller, so the unique_ptr deletes it.
        const std::unique_ptr<AcDbBlockTableRecordIterator> walk(raw);
        for (walk->start(); !walk->done(); walk->step()) {
            AcDbObjectId id;
            if (walk->getEntityId(id) != Acad::eOk)
                continue;
            AcDbEntityPointer entity(id, AcDb::kForWrite);
            if (entity.openStatus() == Acad::eOk)
                Convert_Entity(entity.object(), nested);
        }
        // Pushed in reverse, so pop_back takes the first nested definition next.
        pending.insert(pending.end(), nested.Ids.rbegin(), nested.Ids.rend());
    }
}

void Colour_Conversion::Convert_Entity(AcDbEntity* entity, Block_List& definitions) {
    const Adesk::UInt16 colour = entity->colorIndex();
    // Writing the index back replaces a true colour; a ByLayer entity gets 256 again and stays
    // ByLayer.
    entity->setColorIndex(colour);
    if (auto* mtext = AcDbMText::cast(entity))
        Strip_True_Colour_Codes(mtext);
    if (colour == kBy_Layer && m_Noted_Layers.insert(entity->layerId()).second)
        m_Layers.append(entity->layerId());
    if (const auto* reference = AcDbBlockReference::cast(entity)) {
        const AcDbObjectId definition = reference->blockTableRecord();
        // Noted keeps repeats out of this list, m_Converted_Blocks keeps out definitions finished
        // earlier.
        if (!m_Converted_Blocks.contains(definition) && definitions.Noted.insert(definition).second)
            definitions.Ids.push_back(definition);
    }
}

void Colour_Conversion::Convert_Layers() {
    for (const AcDbObjectId& id : m_Layers) {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id, AcDb::kForWrite);
        if (layer.openStatus() != Acad::eOk)
            continue;
        // A fresh colour that holds only the index, so nothing of the layer's true colour is
        // carried over.
        AcCmColor colour;
        colour.setColorIndex(layer->color().colorIndex());
        layer->setColor(colour);
    }
    m_Layers.removeAll();
}
