#include "host/ed/drawn_as_shown.h"

#include "host/db/block_path.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_layout.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_font.h"
#include "host/db/open.h"

#include <memory>
#include <vector>

namespace host {

namespace {

// Block references nested deeper than the plot draws are not drawn.
constexpr int kMaxNesting = 32;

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

void Draw(AcDbEntity& entity, RecordingWorldDraw& recorder, int depth);

void DrawReference(const AcDbBlockReference& reference, RecordingWorldDraw& recorder, int depth) {
    // A reference to a block being drawn already closes a cycle: the cycle is drawn once.
    if (depth < kMaxNesting && !IsOnBlockPath(reference.blockTableRecord())) {
        AcDbVoidPtrArray pieces;
        if (reference.explode(pieces) == Acad::eOk) {
            std::vector<std::unique_ptr<AcDbEntity>> owned;
            for (int i = 0; i < pieces.length(); ++i)
                owned.emplace_back(static_cast<AcDbEntity*>(pieces[i]));
            const BlockPathStep step(reference.blockTableRecord());
            for (const std::unique_ptr<AcDbEntity>& piece : owned) {
                if (recorder.regenAbort())
                    break;
                if (AcDbAttributeDefinition::cast(piece.get()) == nullptr)
                    Draw(*piece, recorder, depth + 1);
            }
        }
    }
    std::unique_ptr<AcDbObjectIterator> it(reference.attributeIterator());
    for (; it != nullptr && !it->done() && !recorder.regenAbort(); it->step()) {
        // A reference that is no database's (a piece of a block) holds its attributes itself.
        if (auto* held = AcDbAttribute::cast(it->entity())) {
            if (!held->isInvisible())
                Draw(*held, recorder, depth);
            continue;
        }
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        if (!attribute->isInvisible())
            Draw(*attribute, recorder, depth);
        attribute->close();
    }
}

void Draw(AcDbEntity& entity, RecordingWorldDraw& recorder, int depth) {
    if (entity.visibility() != AcDb::kVisible)
        return;
    if (const auto* reference = AcDbBlockReference::cast(&entity)) {
        DrawReference(*reference, recorder, depth);
        return;
    }
    if (const auto* mtext = AcDbMText::cast(&entity)) {
        DrawMText(*mtext, recorder);
        return;
    }
    const auto* text = AcDbText::cast(&entity);
    recorder.SetTextFont(text != nullptr ? host::ent::FontSpecOfStyle(text->textStyle()) : nullptr);
    entity.worldDraw(&recorder);
    recorder.SetTextFont(nullptr);
}

} // namespace

void DrawAsShown(AcDbEntity& entity, RecordingWorldDraw& recorder) {
    Draw(entity, recorder, 0);
}

} // namespace host
