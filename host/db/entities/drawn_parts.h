#pragma once
// The drawing of the pieces an entity is made of (the placed copies of a block's entities, the copies
// of an array, a table's lines and texts, a leader's arrowhead, a proxy's graphics) into an
// AcGiWorldDraw. Each piece is counted in the work budget open on the thread (host/db/work_budget.h)
// before it is drawn, also when it draws nothing, so that a draw of any size sees Esc and its bound.

#include "host/db/entity.h"
#include "host/db/forwarding_draw.h"

#include <memory>
#include <vector>

namespace host::ent {

// Whether the drawing goes on to its next piece (or copy): the context does not ask to stop and the
// budget open on the thread took the visit of it.
bool NextPiece(const AcGiWorldDraw& wd);

// Takes the entities an explode appended to `pieces`.
std::vector<std::unique_ptr<AcDbEntity>> TakePieces(AcDbVoidPtrArray& pieces);

// Draws each piece in turn while NextPiece lets it; false when a piece did not draw whole or the
// drawing stopped before the last.
bool DrawPieces(const std::vector<std::unique_ptr<AcDbEntity>>& pieces, AcGiWorldDraw* wd);

// An AcGiWorldDraw that hands everything to `inner` and notes whether anything was handed over:
// copies of pieces that hand over nothing hand over nothing either.
class NotingDraw : public ForwardingDraw {
public:
    explicit NotingDraw(AcGiWorldDraw& inner) : ForwardingDraw(inner) {}

    bool drew() const { return m_drew; }

    // Draws the drawable through itself: what it hands over is what counts.
    Adesk::Boolean draw(AcGiDrawable* pDrawable) override;

protected:
    bool Handing(const Handed&) override {
        m_drew = true;
        return true;
    }

private:
    bool m_drew = false;
};

} // namespace host::ent
