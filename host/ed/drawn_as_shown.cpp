#include "host/ed/drawn_as_shown.h"

#include "host/db/database.h"
#include "host/db/drawn_walk.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_layout.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_font.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"

#include <map>
#include <memory>
#include <vector>

namespace host {

namespace {

void DrawMText(const AcDbMText& mtext, RecordingWorldDraw& recorder) {
    const AcGeVector3d normal = mtext.normal();
    const AcGeVector3d x = mtext.direction().normal();
    const AcGeVector3d y = normal.crossProduct(x);
    for (const host::ent::PlacedSpan& placed :
         host::ent::LayOutMText(mtext, host::ent::MTextBaseFormat(mtext))) {
        const host::ent::MTextFormat& format = placed.span.format;
        recorder.Span(mtext.location() + x * placed.x + y * placed.y, normal, x, format.height,
                      format.widthFactor, format.oblique, placed.span.text,
                      std::make_shared<const host::text::FontSpec>(format.font));
    }
}

// The view's drawing of one entity, level by level: where each level's coordinates land in the
// world and the layer that layer "0" stands for there.
class ShownWalk : public DrawnWalk {
public:
    ShownWalk(RecordingWorldDraw& recorder, const std::optional<ShownWindow>& window, AcDbObjectId layerZero)
        : m_recorder(recorder), m_window(window), m_layerZero(layerZero) {
        m_levels.push_back(Level{});
    }
    ~ShownWalk() override { m_recorder.SetPlacement(std::nullopt); }

protected:
    bool Stopped() override { return m_recorder.regenAbort(); }

    bool Shows(const AcDbEntity& entity) override {
        if (entity.visibility() != AcDb::kVisible)
            return false;
        const AcDbObjectId layer = entity.layerId();
        const AcDbObjectId effective =
            !m_levels.back().insertLayer.isNull() && (layer.isNull() || layer == m_layerZero)
                ? m_levels.back().insertLayer
                : layer;
        return LayerShown(effective);
    }

    void Draw(AcDbEntity& entity) override {
        m_recorder.SetPlacement(m_levels.back().toWorld);
        if (const auto* mtext = AcDbMText::cast(&entity)) {
            DrawMText(*mtext, m_recorder);
            return;
        }
        const auto* text = AcDbText::cast(&entity);
        m_recorder.SetTextFont(text != nullptr ? host::ent::FontSpecOfStyle(text->textStyle()) : nullptr);
        entity.worldDraw(&m_recorder);
        m_recorder.SetTextFont(nullptr);
    }

    void EnterReference(const AcDbBlockReference& reference) override {
        Level inner = m_levels.back();
        const AcDbObjectId layer = reference.layerId();
        if (inner.insertLayer.isNull() || !(layer.isNull() || layer == m_layerZero))
            inner.insertLayer = layer;
        m_levels.push_back(inner);
    }

    void PlaceCopy(const AcGeMatrix3d& blockToOuter) override {
        const std::optional<AcGeMatrix3d>& outer = m_levels[m_levels.size() - 2].toWorld;
        m_levels.back().toWorld = outer ? *outer * blockToOuter : blockToOuter;
    }

    void LeaveReference() override { m_levels.pop_back(); }

    void DrawAttribute(AcDbAttribute& attribute, const AcDbBlockReference&) override {
        m_levels.push_back(m_levels[m_levels.size() - 2]);
        WalkEntity(attribute);
        m_levels.pop_back();
    }

    void TooDeep(const AcDbBlockReference&) override {}

    std::optional<AcDbExtents> Window() override {
        if (!m_window)
            return std::nullopt;
        const std::optional<AcGeMatrix3d>& toWorld = m_levels.back().toWorld;
        return PreimageBox(m_window->box,
                           toWorld ? m_window->worldToWindow * *toWorld : m_window->worldToWindow);
    }

private:
    struct Level {
        std::optional<AcGeMatrix3d> toWorld; // none: the world's own coordinates
        AcDbObjectId insertLayer;            // what layer "0" stands for; null at the top
    };

    // A layer that is on and thawed shows, plotting or not, as the view draws it.
    bool LayerShown(AcDbObjectId layer) {
        const auto found = m_layers.find(layer);
        if (found != m_layers.end())
            return found->second;
        bool shown = true;
        AcDbLayerTableRecord* record = nullptr;
        if (!layer.isNull() && acdbOpenObject(record, layer, AcDb::kForRead) == Acad::eOk) {
            shown = !record->isOff() && !record->isFrozen();
            record->close();
        }
        return m_layers.emplace(layer, shown).first->second;
    }

    RecordingWorldDraw& m_recorder;
    const std::optional<ShownWindow>& m_window;
    AcDbObjectId m_layerZero;
    std::vector<Level> m_levels;
    std::map<AcDbObjectId, bool> m_layers;
};

} // namespace

void DrawAsShown(AcDbEntity& entity, RecordingWorldDraw& recorder, const std::optional<ShownWindow>& window) {
    AcDbDatabase* db = entity.database();
    ShownWalk walk(recorder, window, db != nullptr ? db->layerZero() : AcDbObjectId());
    walk.WalkEntity(entity);
}

} // namespace host
