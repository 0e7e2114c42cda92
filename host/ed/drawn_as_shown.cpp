/*
 * Draws one entity into a recorder by walking it level by level under a work budget. DrawAsShown
 * chooses the budget and starts a ShownWalk, whose Draw sets the recorder's placement and then
 * records a multiline text span by span, or another entity through DrawCounted. The recorder's
 * placement and font are shared state that outlives the walk, so both are put back to none once
 * used.
 */
#include "host/ed/drawn_as_shown.h"

#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_layout.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_font.h"
#include "host/db/open.h"

#include <functional>
#include <memory>

namespace host {

namespace {

// Each span of the text's layout spends its letters; the spans end with the budget.
void DrawMText(const AcDbMText& mtext, const std::vector<host::ent::PlacedSpan>& spans,
               RecordingWorldDraw& recorder, const std::function<bool(std::uint64_t)>& spend) {
    // Span offsets are measured along these two axes from the text's location: an offset of (3,
    // -5) lands at location + 3x - 5y.
    const AcGeVector3d normal = mtext.normal();
    const AcGeVector3d x = mtext.direction().normal();
    const AcGeVector3d y = normal.crossProduct(x);
    for (const host::ent::PlacedSpan& placed : spans) {
        // Paid before recording, so when the budget refuses, the earlier spans stay and this one
        // is left out.
        if (!spend(LetterWork(placed.span.text.size())))
            return;
        const host::ent::MTextFormat& format = placed.span.format;
        recorder.Span(mtext.location() + x * placed.x + y * placed.y, normal, x, format.height,
                      format.widthFactor, format.oblique, placed.span.text,
                      std::make_shared<const host::text::FontSpec>(format.font));
    }
}

// The view's drawing of one entity, level by level.
class ShownWalk : public ShownLevelsWalk {
public:
    ShownWalk(RecordingWorldDraw& recorder, const std::optional<ShownWindow>& window, AcDbObjectId layerZero)
        : ShownLevelsWalk(window, layerZero), m_recorder(recorder) {}
    // Draw leaves its placement set, so without this reset the next thing drawn into the recorder
    // would land under the last entity's transform.
    ~ShownWalk() override { m_recorder.SetPlacement(std::nullopt); }

protected:
    bool Stopped() override { return m_recorder.regenAbort(); }

    void Draw(AcDbEntity& entity) override {
        // Has to come before any drawing, since the recorder copies the placement into each
        // primitive as it is added.
        m_recorder.SetPlacement(ToWorld());
        if (const auto* mtext = AcDbMText::cast(&entity)) {
            DrawMText(*mtext, MTextSpans(*mtext), m_recorder,
                      [this](std::uint64_t units) { return Spend(units); });
            return;
        }
        // An attribute is a kind of AcDbText, so it gets its style's font here too; other entities
        // draw with a null font, the default one.
        const auto* text = AcDbText::cast(&entity);
        m_recorder.SetTextFont(text != nullptr ? host::ent::FontSpecOfStyle(text->textStyle()) : nullptr);
        DrawCounted(entity, m_recorder);
        m_recorder.SetTextFont(nullptr);
    }

    // Attributes hold coordinates of the space the reference sits in, not of its block, so they
    // are walked at the owner's level. The enter and leave calls must stay paired.
    void DrawAttribute(AcDbAttribute& attribute, const AcDbBlockReference&) override {
        EnterOwnerLevel();
        WalkEntity(attribute);
        LeaveOwnerLevel();
    }

private:
    RecordingWorldDraw& m_recorder;
};

} // namespace

ShownWalkEnd DrawAsShown(AcDbEntity& entity, RecordingWorldDraw& recorder,
                         const std::optional<ShownWindow>& window, WorkBudget* budget) {
    // Declared outside the branch because budget may point into it until the return.
    std::optional<WorkBudget> own;
    if (budget == nullptr)
        budget = &own.emplace(kWorkBound);
    AcDbDatabase* db = entity.database();
    ShownWalk walk(recorder, window, db != nullptr ? db->layerZero() : AcDbObjectId());
    walk.SetBudget(*budget);
    walk.WalkEntity(entity);
    // The two flags are read from the budget, so with a caller's budget they also reflect work
    // spent before this call, while the visited count is this walk's own.
    return ShownWalkEnd{walk.Visited(), budget->Exhausted(), budget->Stopped()};
}

} // namespace host
