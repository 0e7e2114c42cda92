#include "host/db/entities/drawn_parts.h"

#include "host/db/work_budget.h"

namespace host::ent {

bool NextPiece(const AcGiWorldDraw& wd) {
    return !wd.regenAbort() && host::SpendCurrentWork(host::kVisitWork);
}

std::vector<std::unique_ptr<AcDbEntity>> TakePieces(AcDbVoidPtrArray& pieces) {
    std::vector<std::unique_ptr<AcDbEntity>> taken;
    taken.reserve(static_cast<std::size_t>(pieces.length()));
    for (int i = 0; i < pieces.length(); ++i)
        taken.emplace_back(static_cast<AcDbEntity*>(pieces[i]));
    pieces.setLogicalLength(0);
    return taken;
}

bool DrawPieces(const std::vector<std::unique_ptr<AcDbEntity>>& pieces, AcGiWorldDraw* wd) {
    bool ok = true;
    for (const auto& piece : pieces) {
        if (!NextPiece(*wd))
            return false;
        ok = piece->worldDraw(wd) && ok;
    }
    return ok;
}

Adesk::Boolean NotingDraw::draw(AcGiDrawable* pDrawable) {
    // What the drawable hands over comes through here.
    return pDrawable != nullptr && pDrawable->worldDraw(this);
}

} // namespace host::ent
