#include "host/ed/reference_contents.h"

#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/ed/shown_levels.h"

namespace host {

namespace {

AcDbObjectId LayerZeroOf(const AcDbEntity& entity) {
    const AcDbDatabase* db = entity.database();
    return db != nullptr ? db->layerZero() : AcDbObjectId();
}

// Hands over the wanted entities that show within the window, level by level down to the query's.
class ContentsWalk : public ShownLevelsWalk {
public:
    ContentsWalk(const ContentsQuery& query, const std::function<void(const PlacedEntity&)>& visit,
                 AcDbObjectId layerZero)
        : ShownLevelsWalk(ShownWindow{AcGeMatrix3d::kIdentity, query.worldWindow}, layerZero), m_query(query),
          m_visit(visit) {}

protected:
    bool Stopped() override { return m_query.enough && m_query.enough(); }

    // The reference asked about is walked whatever its own layer; inside it, what shows and is
    // wanted, and the references of the levels walked into.
    bool Shows(const AcDbEntity& entity) override {
        if (Depth() == 0)
            return true;
        if (!ShownLevelsWalk::Shows(entity))
            return false;
        return m_query.wanted(entity) ||
               (AcDbBlockReference::cast(&entity) != nullptr && Depth() < m_query.levels);
    }

    // What shows depends on what the query wants and, for references, on the level: the walk's
    // answers on whether a block shows anything are kept for this walk and this level only.
    ShowsRule RuleOfShows() override { return {static_cast<std::uint64_t>(Depth()), false}; }

    void Draw(AcDbEntity& entity) override { Hand(entity); }

    void DrawAttribute(AcDbAttribute& attribute, const AcDbBlockReference&) override {
        EnterOwnerLevel();
        if (ShownLevelsWalk::Shows(attribute) && m_query.wanted(attribute))
            Hand(attribute);
        LeaveOwnerLevel();
    }

private:
    void Hand(const AcDbEntity& entity) {
        const std::optional<AcGeMatrix3d>& toWorld = ToWorld();
        m_visit(PlacedEntity{entity, toWorld ? *toWorld : AcGeMatrix3d::kIdentity});
    }

    const ContentsQuery& m_query;
    const std::function<void(const PlacedEntity&)>& m_visit;
};

} // namespace

ContentsEnd VisitReferenceContents(AcDbBlockReference& reference, const ContentsQuery& query,
                                   const std::function<void(const PlacedEntity&)>& visit) {
    if (!query.wanted || !query.worldWindow.isValid())
        return ContentsEnd::kWalked;
    WorkBudget budget(query.workBound);
    ContentsWalk walk(query, visit, LayerZeroOf(reference));
    walk.SetBudget(budget);
    walk.WalkEntity(reference);
    if (budget.Stopped())
        return ContentsEnd::kUserBreak;
    return budget.Exhausted() ? ContentsEnd::kWorkBound : ContentsEnd::kWalked;
}

} // namespace host
