/*
 * Implements layouts, the tabs that are each tied to a block table record, and the manager that
 * finds, switches, creates, renames and deletes them. The layout dictionary answers lookups by
 * name and supplies the tab order, while the database's tilemode and currentPaperLayout say which
 * layout is active. Creating, deleting or switching to a paper layout goes through
 * RenamePaperSpaceBlocks, which works out the block names afresh. Edits to the dictionary and the
 * block table raise the slot's writer flag around the call and then put back its former value.
 */
#include "host/db/layout.h"

#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/dictionary.h"
#include "host/db/entities/viewport.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/view_tables.h"

#include <algorithm>
#include <optional>
#include <vector>

ACRX_HOST_DEFINE_MEMBERS(AcDbPlotSettings, AcDbObject, L"PLOTSETTINGS")
ACRX_HOST_DEFINE_MEMBERS(AcDbLayout, AcDbPlotSettings, L"LAYOUT")

void AcDbPlotSettings::setModelType(bool modelType) {
    assertWriteEnabled();
    mModelType = modelType;
}

Acad::ErrorStatus AcDbLayout::getLayoutName(const ACHAR*& name) const {
    name = mName.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::getLayoutName(CString& name) const {
    name = CString(mName.c_str());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setLayoutName(const ACHAR* name) {
    if (name == nullptr || *name == 0)
        return Acad::eInvalidInput;
    // A layout that has no name yet or is not in a dictionary only stores the name; createLayout
    // relies on this before it calls addToLayoutDict. A lookup that finds this same layout is no
    // clash, so setting the present name again is accepted.
    if (auto* dict = AcDbDictionary::cast(host::ObjectOf(ownerId())); dict != nullptr && !mName.empty()) {
        AcDbObjectId other;
        if (dict->getAt(name, other) == Acad::eOk && other != objectId())
            return Acad::eDuplicateKey;
        // The layout dictionary may be open for read by the caller: rename its entry directly.
        host::ObjectSlot* slot = dict->slot();
        // The old value is put back, not false, because the caller may already hold the dictionary
        // open for write.
        const bool wasWriter = slot->writer;
        slot->writer = true;
        dict->setName(mName.c_str(), name);
        slot->writer = wasWriter;
    }
    assertWriteEnabled();
    mName = name;
    return Acad::eOk;
}

void AcDbLayout::setTabOrder(int order) {
    assertWriteEnabled();
    mTabOrder = order;
}

void AcDbLayout::setTabSelected(bool selected) {
    assertWriteEnabled();
    mTabSelected = selected;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId blockId) {
    assertWriteEnabled();
    mBlock = blockId;
    return Acad::eOk;
}

// The layout must have its name first, since that becomes the dictionary key.
Acad::ErrorStatus AcDbLayout::addToLayoutDict(AcDbDatabase* db, AcDbObjectId blockId) {
    if (db == nullptr || mName.empty())
        return Acad::eInvalidInput;
    auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
    auto* dict = AcDbDictionary::cast(host::ObjectOf(db->layoutDictionaryId()));
    if (block == nullptr || dict == nullptr)
        return Acad::eInvalidInput;
    host::ObjectSlot* slot = dict->slot();
    const bool wasWriter = slot->writer;
    slot->writer = true;
    AcDbObjectId id;
    const Acad::ErrorStatus es = dict->setAt(mName.c_str(), this, id);
    slot->writer = wasWriter;
    if (es != Acad::eOk)
        return es;
    // The two links are set only after the dictionary has accepted the layout, so a refusal leaves
    // the layout and the block unlinked.
    mBlock = blockId;
    const bool blockWriter = block->slot()->writer;
    block->slot()->writer = true;
    block->setLayoutId(id);
    block->slot()->writer = blockWriter;
    return Acad::eOk;
}

namespace {

// The layout's viewports in drawing order, and which of them is the layout's own (its overall
// view of the paper): the one numbered 1; when none carries a number (all made in this session,
// or read from a file that gives none), the first. A layout whose viewports are numbered but none
// 1 was written without its own: all of them are floating viewports.
struct LayoutViewports {
    std::vector<AcDbObjectId> ids;
    std::optional<std::size_t> overall;
};

LayoutViewports ViewportsOf(AcDbObjectId blockId) {
    LayoutViewports viewports;
    const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
    if (block == nullptr)
        return viewports;
    bool numbered = false;
    for (const AcDbObjectId& id : block->entityIds()) {
        const auto* viewport = AcDbViewport::cast(host::ObjectOf(id));
        if (viewport == nullptr || id.isErased())
            continue;
        // The index is taken before the push below, so it is the place this viewport is about to
        // get. With numbers 2, 1, 3 overall becomes 1, and getViewportArray gives them as 1, 2, 3.
        // Should two carry the number 1, the first keeps the role.
        if (viewport->number() == 1 && !viewports.overall)
            viewports.overall = viewports.ids.size();
        numbered = numbered || viewport->number() > 0;
        viewports.ids.push_back(id);
    }
    if (!numbered && !viewports.ids.empty())
        viewports.overall = 0;
    return viewports;
}

} // namespace

AcDbObjectIdArray AcDbLayout::getViewportArray() const {
    const LayoutViewports viewports = ViewportsOf(mBlock);
    AcDbObjectIdArray ids;
    if (viewports.overall)
        ids.append(viewports.ids[*viewports.overall]);
    // An empty overall compares unequal to any index, so a layout without its own viewport gets
    // all of them in drawing order.
    for (std::size_t i = 0; i < viewports.ids.size(); ++i)
        if (i != viewports.overall)
            ids.append(viewports.ids[i]);
    return ids;
}

namespace host {

AcDbObjectId OverallViewport(const AcDbLayout& layout) {
    const LayoutViewports viewports = ViewportsOf(layout.getBlockTableRecordId());
    return viewports.overall ? viewports.ids[*viewports.overall] : AcDbObjectId();
}

std::vector<AcDbObjectId> LayoutsInTabOrder(AcDbDatabase& db) {
    std::vector<std::pair<int, AcDbObjectId>> layouts;
    const auto* dict = AcDbDictionary::cast(ObjectOf(db.layoutDictionaryId()));
    if (dict == nullptr)
        return {};
    std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
    for (; !it->done(); it->next())
        if (const auto* layout = AcDbLayout::cast(ObjectOf(it->objectId())))
            layouts.emplace_back(layout->getTabOrder(), it->objectId());
    // Only the tab orders are compared; comparing whole pairs would bring the ids into it and lose
    // the dictionary order among equals.
    std::stable_sort(layouts.begin(), layouts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AcDbObjectId> ids;
    for (const auto& [order, id] : layouts)
        ids.push_back(id);
    return ids;
}

// Names the paper-space blocks by tab order, leaving the current one without a number. With tabs
// A, B, C and B current, A gets "*Paper_Space0", B "*Paper_Space" and C "*Paper_Space1". Layouts
// whose block is missing, erased or the model space are passed over and use up no number.
void RenamePaperSpaceBlocks(AcDbDatabase& db) {
    DatabaseImpl& impl = db.impl();
    const AcDbObjectId model = db.modelSpaceId();
    std::vector<AcDbBlockTableRecord*> blocks;
    std::vector<AcDbObjectId> layouts;
    for (const AcDbObjectId& id : LayoutsInTabOrder(db)) {
        // Needs no null test: LayoutsInTabOrder returns only ids that cast to a layout.
        const auto* layout = AcDbLayout::cast(ObjectOf(id));
        auto* block = AcDbBlockTableRecord::cast(ObjectOf(layout->getBlockTableRecordId()));
        if (block == nullptr || block->objectId() == model || block->isErased())
            continue;
        blocks.push_back(block);
        layouts.push_back(id);
    }
    if (blocks.empty())
        return;
    // A current layout that is null, or no longer among those collected, is replaced by the first
    // paper tab. deleteLayout counts on this to switch away from the layout it removes.
    if (std::find(layouts.begin(), layouts.end(), impl.currentPaperLayout) == layouts.end())
        impl.currentPaperLayout = layouts.front();
    int next = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::wstring name = L"*Paper_Space";
        if (layouts[i] != impl.currentPaperLayout)
            name += std::to_wstring(next++);
        // Two blocks can share a name for a moment. When the current layout moves from the first
        // tab to the second, the first takes "*Paper_Space0" while the second still bears it,
        // until its own turn comes.
        ForceRecordName(*blocks[i], name);
    }
}

} // namespace host

namespace {
// The working database can be null as well, so callers test the result. The cast lets the lookups
// that take a const database share this path.
AcDbDatabase* Target(const AcDbDatabase* db) {
    return const_cast<AcDbDatabase*>(db ? db : acdbHostApplicationServices()->workingDatabase());
}
} // namespace

Acad::ErrorStatus AcDbLayoutManager::setCurrentLayout(const ACHAR* name, AcDbDatabase* db) {
    const AcDbObjectId id = findLayoutNamed(name, db);
    return id.isNull() ? Acad::eKeyNotFound : setCurrentLayoutId(id);
}

Acad::ErrorStatus AcDbLayoutManager::setCurrentLayoutId(AcDbObjectId layoutId) {
    const auto* layout = AcDbLayout::cast(host::ObjectOf(layoutId));
    AcDbDatabase* db = layoutId.database();
    if (layout == nullptr || db == nullptr || layoutId.isErased())
        return Acad::eInvalidInput;
    const AcDbObjectId block = layout->getBlockTableRecordId();
    if (block.isNull())
        return Acad::eInvalidLayout;
    host::DatabaseImpl& impl = db->impl();
    // Going to the model leaves currentPaperLayout and the block names alone, so the last paper
    // layout is still known when TILEMODE goes back to 0.
    if (block == db->modelSpaceId()) {
        impl.tilemode = true;
        return Acad::eOk;
    }
    // Must be set before the renaming, which reads it to decide which block gets the plain name.
    impl.currentPaperLayout = layoutId;
    host::RenamePaperSpaceBlocks(*db);
    impl.tilemode = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayoutManager::getActiveLayoutName(CString& name, bool allowModel,
                                                         const AcDbDatabase* db) {
    const AcDbObjectId id = getActiveLayoutId(allowModel, db);
    const auto* layout = AcDbLayout::cast(host::ObjectOf(id));
    if (layout == nullptr)
        return Acad::eKeyNotFound;
    return layout->getLayoutName(name);
}

AcDbObjectId AcDbLayoutManager::getActiveLayoutId(bool allowModel, const AcDbDatabase* db) {
    AcDbDatabase* target = Target(db);
    if (target == nullptr)
        return AcDbObjectId();
    // The model layout is reached through the layout id kept in the model-space block, not by the
    // name "Model".
    if (allowModel && target->tilemode()) {
        const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(target->modelSpaceId()));
        return model ? model->getLayoutId() : AcDbObjectId();
    }
    return target->impl().currentPaperLayout;
}

AcDbObjectId AcDbLayoutManager::getActiveLayoutBTRId(const AcDbDatabase* db) {
    AcDbDatabase* target = Target(db);
    return target ? target->currentSpaceId() : AcDbObjectId();
}

// Gives a null id for a missing database, a null name, an unknown name and an entry that is not a
// layout alike, so callers need a single test.
AcDbObjectId AcDbLayoutManager::findLayoutNamed(const ACHAR* name, const AcDbDatabase* db) {
    AcDbDatabase* target = Target(db);
    if (target == nullptr || name == nullptr)
        return AcDbObjectId();
    const auto* dict = AcDbDictionary::cast(host::ObjectOf(target->layoutDictionaryId()));
    AcDbObjectId id;
    if (dict == nullptr || dict->getAt(name, id) != Acad::eOk ||
        AcDbLayout::cast(host::ObjectOf(id)) == nullptr)
        return AcDbObjectId();
    return id;
}

Acad::ErrorStatus AcDbLayoutManager::createLayout(const ACHAR* name, AcDbObjectId& layoutId,
                                                  AcDbObjectId& blockId, AcDbDatabase* db) {
    // Cleared before the checks, so that a rejected call does not leave the caller with ids from
    // an earlier one.
    layoutId.setNull();
    blockId.setNull();
    AcDbDatabase* target = Target(db);
    if (target == nullptr)
        return Acad::eNoDatabase;
    if (name == nullptr || *name == 0)
        return Acad::eInvalidInput;
    if (!findLayoutNamed(name, target).isNull())
        return Acad::eDuplicateKey;
    auto* table = AcDbBlockTable::cast(host::ObjectOf(target->blockTableId()));
    if (table == nullptr)
        return Acad::eMissingSymbolTable;
    // Starting from 0 gives the first paper layout at least 1. With tab orders 0, 1 and 4 in use
    // the new one gets 5; gaps are not filled.
    int order = 0;
    for (const AcDbObjectId& id : host::LayoutsInTabOrder(*target))
        order = std::max(order, AcDbLayout::cast(host::ObjectOf(id))->getTabOrder());

    auto* block = new AcDbBlockTableRecord();
    std::wstring blockName;
    // The empty name makes the loop run at least once. If "*Paper_Space0" and "*Paper_Space1" are
    // taken, it stops at "*Paper_Space2". The name only has to be free for the add; the renaming
    // at the end may change it.
    for (int n = 0; blockName.empty() || table->has(blockName.c_str()); ++n)
        blockName = L"*Paper_Space" + std::to_wstring(n);
    block->setName(blockName.c_str());
    host::ObjectSlot* tableSlot = table->slot();
    const bool wasWriter = tableSlot->writer;
    tableSlot->writer = true;
    const Acad::ErrorStatus es = table->add(blockId, block);
    tableSlot->writer = wasWriter;
    // A record the table has refused still belongs to this function, so it is deleted here.
    if (es != Acad::eOk) {
        delete block;
        return es;
    }
    block->close();

    auto* layout = new AcDbLayout();
    // The name goes in before addToLayoutDict, which turns away a layout without one.
    layout->setLayoutName(name);
    layout->setTabOrder(order + 1);
    if (const Acad::ErrorStatus added = layout->addToLayoutDict(target, blockId); added != Acad::eOk) {
        delete layout;
        return added;
    }
    layout->close();
    layoutId = layout->objectId();
    host::RenamePaperSpaceBlocks(*target);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayoutManager::renameLayout(const ACHAR* oldName, const ACHAR* newName,
                                                  AcDbDatabase* db) {
    // Names are folded before comparing, so "model" and "MODEL" are refused as well.
    if (newName == nullptr || *newName == 0 || host::FoldName(newName) == L"MODEL")
        return Acad::eInvalidInput;
    const AcDbObjectId id = findLayoutNamed(oldName, db);
    auto* layout = AcDbLayout::cast(host::ObjectOf(id));
    if (layout == nullptr)
        return Acad::eKeyNotFound;
    // Stands after the lookup on purpose: a null oldName finds no layout and has already returned,
    // so FoldName does not see it.
    if (host::FoldName(oldName) == L"MODEL")
        return Acad::eInvalidInput;
    return layout->setLayoutName(newName);
}

Acad::ErrorStatus AcDbLayoutManager::deleteLayout(const ACHAR* name, AcDbDatabase* db) {
    AcDbDatabase* target = Target(db);
    const AcDbObjectId id = findLayoutNamed(name, target);
    auto* layout = AcDbLayout::cast(host::ObjectOf(id));
    // This covers a null target too, since the lookup then finds nothing; target can be used
    // freely below.
    if (layout == nullptr)
        return Acad::eKeyNotFound;
    const AcDbObjectId block = layout->getBlockTableRecordId();
    // The count includes the model layout. At 2 there is one paper layout left, which has to stay;
    // at 3 one may go.
    if (block == target->modelSpaceId() || countLayouts(target) <= 2)
        return Acad::eInvalidInput;
    host::DatabaseImpl& impl = target->impl();
    // Clearing it makes the renaming at the end choose the first remaining paper tab.
    impl.currentPaperLayout = impl.currentPaperLayout == id ? AcDbObjectId() : impl.currentPaperLayout;
    if (auto* record = AcDbBlockTableRecord::cast(host::ObjectOf(block))) {
        // The flag is set before CountErasedChange, which reads it to tell an erase from an
        // unerase. Set later, the block's entities would be added to their layers' counts instead
        // of taken off.
        record->slot()->erased = true;
        host::CountErasedChange(record);
        impl.notifyErased(record, true);
        ++impl.nameGeneration;
    }
    layout->slot()->erased = true;
    impl.notifyErased(layout, true);
    // LayoutsInTabOrder does not look at erased flags, so the entry has to leave the dictionary
    // for the layout to drop out of the tab order and of countLayouts.
    if (auto* dict = AcDbDictionary::cast(host::ObjectOf(layout->ownerId()))) {
        const bool wasWriter = dict->slot()->writer;
        dict->slot()->writer = true;
        dict->remove(id);
        dict->slot()->writer = wasWriter;
    }
    host::RenamePaperSpaceBlocks(*target);
    return Acad::eOk;
}

int AcDbLayoutManager::countLayouts(AcDbDatabase* db) {
    AcDbDatabase* target = Target(db);
    return target ? static_cast<int>(host::LayoutsInTabOrder(*target).size()) : 0;
}

Acad::ErrorStatus AcDbDatabase::getViewportArray(AcDbObjectIdArray& ids, bool paperSpace) const {
    ids.removeAll();
    if (paperSpace) {
        // Without a current paper layout the answer is an empty array and still eOk.
        const auto* layout = AcDbLayout::cast(host::ObjectOf(mImpl->currentPaperLayout));
        if (layout != nullptr)
            ids = layout->getViewportArray();
        return Acad::eOk;
    }
    const auto* table = AcDbViewportTable::cast(host::ObjectOf(viewportTableId()));
    if (table == nullptr)
        return Acad::eMissingSymbolTable;
    // Several records can bear the name "*ACTIVE", one for each tile of the model tab, so the walk
    // goes through the whole table instead of stopping at the first match.
    for (const AcDbObjectId& id : table->recordIds()) {
        const auto* record = AcDbViewportTableRecord::cast(host::ObjectOf(id));
        if (record != nullptr && !id.isErased() && host::FoldName(record->nameText().c_str()) == L"*ACTIVE")
            ids.append(id);
    }
    return Acad::eOk;
}
