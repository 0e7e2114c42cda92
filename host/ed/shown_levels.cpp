/*
 * Decides which entities show by keeping a stack of levels in step with the walk through block
 * references. EnterReference pushes a level, PlaceCopy sets its matrix and LeaveReference pops it.
 * Shows and Window read the top level.
 */
#include "host/ed/shown_levels.h"

#include "host/db/entities/block_reference.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"

namespace host {

ShownLevelsWalk::ShownLevelsWalk(const std::optional<ShownWindow>& window, AcDbObjectId layerZero)
    : m_window(window), m_layerZero(layerZero) {
    m_levels.push_back(Level{});
}

bool ShownLevelsWalk::Shows(const AcDbEntity& entity) {
    if (entity.visibility() != AcDb::kVisible)
        return false;
    const AcDbObjectId layer = entity.layerId();
    const AcDbObjectId effective =
        !m_levels.back().insertLayer.isNull() && (layer.isNull() || layer == m_layerZero)
            ? m_levels.back().insertLayer
            : layer;
    return LayerShown(effective);
}

void ShownLevelsWalk::EnterReference(const AcDbEntity& owner) {
    Level inner = m_levels.back();
    const AcDbObjectId layer = owner.layerId();
    // A reference on layer "0" inside one on layer A keeps A in force; one on layer B puts B in
    // its place.
    if (inner.insertLayer.isNull() || !(layer.isNull() || layer == m_layerZero))
        inner.insertLayer = layer;
    m_levels.push_back(inner);
}

void ShownLevelsWalk::PlaceCopy(const AcGeMatrix3d& blockToOuter) {
    // The matrix is built from the enclosing level, so placing another copy replaces the previous
    // copy's matrix instead of adding to it.
    const std::optional<AcGeMatrix3d>& outer = m_levels[m_levels.size() - 2].toWorld;
    m_levels.back().toWorld = outer ? *outer * blockToOuter : blockToOuter;
}

void ShownLevelsWalk::LeaveReference() {
    m_levels.pop_back();
}

std::optional<AcDbExtents> ShownLevelsWalk::Window() {
    if (!m_window)
        return std::nullopt;
    const std::optional<AcGeMatrix3d>& toWorld = m_levels.back().toWorld;
    return PreimageBox(m_window->box, toWorld ? m_window->worldToWindow * *toWorld : m_window->worldToWindow);
}

bool ShownLevelsWalk::LayerShown(AcDbObjectId layer) {
    const auto found = m_layers.find(layer);
    if (found != m_layers.end())
        return found->second;
    // A null layer, or one that cannot be opened, counts as shown. The answer is then kept in
    // m_layers, so this walk does not notice later layer changes.
    bool shown = true;
    AcDbLayerTableRecord* record = nullptr;
    if (!layer.isNull() && acdbOpenObject(record, layer, AcDb::kForRead) == Acad::eOk) {
        shown = !record->isOff() && !record->isFrozen();
        record->close();
    }
    return m_layers.emplace(layer, shown).first->second;
}

} // namespace host
