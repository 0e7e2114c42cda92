#pragma once
// One walk of what entities draw, shared by the plot, the view, selections and the view's
// highlight, so that they see the same things: a block reference is its block's entities under its
// transform and then its attributes; a block array (MINSERT) is its block's entities under each
// copy's transform; an entity that draws a block placed (a dimension, host/db/entities/placed_block.h)
// is that block's entities under its placement, walked as a reference's. Nothing is copied: the entities of a
// block are handed over in its coordinates and the client keeps, level by level, how they land. When the
// client has a window, only the entities whose boxes (grown by what they draw beyond them,
// host/db/drawn_reach.h) can reach it are visited, and of an array only the copies whose window (turned back
// into the block's coordinates) meets what one of the block's entities draws: a curve or a reference by the
// boxes of the pieces of its drawing (host/db/drawn_strokes.h), anything else by its box; entities without a
// box are measured by what they draw, and those whose reach is still unbounded are visited in every copy. A
// block whose contents lie in one plane is culled through that plane's map even when its transform tilts it.
// A reference or array whose block shows nothing at its level is passed over as a whole; that answer is kept
// per block (host/db/definition_geometry.h), also when the look met a block cycle. The work is spent from the
// client's budget (host/db/work_budget.h): every entity, copy and array row visited, every block entered, the
// boxes and pieces the narrowing of an array's rows looks at, and what the client is handed to draw when it
// draws through DrawCounted. The client is asked whether to stop before every entity, copy and array row, so
// a walk of any size ends when the client has its answer, the user pressed Esc or the budget is spent.

#include "host/db/definition_geometry.h"
#include "host/db/drawn_curves.h"
#include "host/db/drawn_texts.h"
#include "host/db/object_id.h"
#include "host/db/work_budget.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class AcDbAttribute;
class AcDbBlockReference;
class AcDbBlockTableRecord;
class AcDbEntity;
class AcDbMInsertBlock;
class AcDbMText;

namespace host {

// Block references nested deeper than this are not walked into.
inline constexpr int kMaxBlockNesting = 32;

class DrawnWalk {
public:
    virtual ~DrawnWalk() = default;

    // The block's entities in its draw order: those that can reach Window(), or all without one.
    // A block already being walked on this thread closes a cycle and is not walked again.
    void WalkBlock(AcDbObjectId blockId);
    // One entity as it draws at the current level: Shows() decides whether it does; a block
    // reference, or the block an entity draws placed, is walked into, anything else handed to
    // Draw().
    void WalkEntity(AcDbEntity& entity);

    // The budget the walk spends its work from (none by default: the walk is not bounded). A walk
    // whose budget ends (spent, or stopped by Esc) ends as a stop does; ReachedWorkBound() tells
    // that it ended spent, what it did not visit being left out.
    void SetBudget(WorkBudget& budget) { m_budget = &budget; }
    // The entities, copies and array rows visited (the entities a look at whether a block shows
    // anything opens count too).
    std::uint64_t Visited() const { return m_visited; }
    bool ReachedWorkBound() const { return m_budget != nullptr && m_budget->Exhausted(); }

protected:
    // How many references deep the current level is (0: the walk's first level).
    int Depth() const { return m_depth; }
    // Spends work from the budget; false once it has ended.
    bool Spend(std::uint64_t units) { return m_budget == nullptr || m_budget->Spend(units); }
    // Draws the drawable into the client's recorder, spending what it hands over from the budget;
    // the level's window is what the drawing needs (host/db/draw_window.h); a spline or an ellipse
    // drawn again (another copy) hands over the points kept of it (host/db/drawn_curves.h).
    void DrawCounted(AcGiDrawable& drawable, AcGiWorldDraw& into);
    // The spans of a multiline text as it is laid out, laid out once in the walk for all its copies
    // and references (host/db/drawn_texts.h); valid until the next call.
    const std::vector<ent::PlacedSpan>& MTextSpans(const AcDbMText& mtext) { return m_texts.spans(mtext); }

    // Whether the walk ends now (its client has its answer, its page is full, Esc was pressed).
    virtual bool Stopped() = 0;
    // Whether the entity shows at the current level (its visibility, its layer).
    virtual bool Shows(const AcDbEntity& entity) = 0;
    // Draws an entity that is not a block reference, in the current level's coordinates.
    virtual void Draw(AcDbEntity& entity) = 0;
    // Goes into the block of `owner`, a block reference or an entity that draws a block placed: a
    // level whose coordinates are the block's. PlaceCopy then gives where each copy walked lands
    // (the block's coordinates to the level of the owner), and LeaveReference goes back.
    virtual void EnterReference(const AcDbEntity& owner) = 0;
    virtual void PlaceCopy(const AcGeMatrix3d& blockToOuter) = 0;
    virtual void LeaveReference() = 0;
    // A visible attribute of the reference just walked, still inside EnterReference; an attribute
    // stands in the coordinates of the reference's own level.
    virtual void DrawAttribute(AcDbAttribute& attribute, const AcDbBlockReference& owner) = 0;
    // A reference (or an entity that draws a block placed) nested deeper than kMaxBlockNesting:
    // neither its block nor its attributes are walked.
    virtual void TooDeep(const AcDbEntity& owner) = 0;
    // A reference to an external reference that is not loaded (its file not found, unreadable or
    // damaged, a cycle, unloaded; not an overlay nested in another, which is not loaded by rule): it
    // shows nothing of that file. Nothing by default.
    virtual void NotLoaded(const AcDbBlockReference&, const AcDbBlockTableRecord&) {}
    // The window, x and y in the current level's coordinates: only what can reach it is walked.
    // None: everything is.
    virtual std::optional<AcDbExtents> Window() = 0;

    // What decides Shows() at the current level besides the entity, its layer's state and the layer
    // that layer "0" stands for (the reference's layer, down the levels as the clients take it): a
    // variant of the client's rule, and whether answers under it may be kept on the block for later
    // walks (else they are kept for this walk only). By default nothing else decides.
    struct ShowsRule {
        std::uint64_t variant = 0;
        bool kept = true;
    };
    virtual ShowsRule RuleOfShows() { return {}; }

private:
    // Each entity in turn, as WalkEntity, while the walk goes on.
    void WalkEntities(const std::vector<AcDbObjectId>& ids);
    void WalkReference(const AcDbBlockReference& reference);
    // The block an entity draws placed, as a reference's.
    void WalkPlaced(const AcDbEntity& owner, AcDbObjectId blockId, const AcGeMatrix3d& placement);
    // One placed copy of a block at the level entered for it; `window`: the one of the level outside.
    void WalkPlacedCopy(AcDbObjectId blockId, const AcGeMatrix3d& placement,
                        const std::optional<AcDbExtents>& window);
    // `window`: the one of the array's own level.
    void WalkArray(const AcDbMInsertBlock& array, const std::optional<AcDbExtents>& window);
    // One copy of an array: the whole block where its window is `window`, or only `apart` (the
    // block's entities whose reach is unbounded) without one.
    void WalkCopy(AcDbObjectId blockId, const std::optional<AcDbExtents>& window,
                  const std::vector<AcDbObjectId>* apart);
    // The window of the current level: the client's, and the one the walk took down from the
    // level above through the block's plane; none when neither is known.
    std::optional<AcDbExtents> LevelWindow();
    // Goes into and out of the level of a reference (or of an entity that draws a block placed):
    // the client's, and the layer that layer "0" stands for there.
    void Enter(const AcDbEntity& owner);
    void Leave();
    // Whether anything of the block shows at the current level (entered): a reference whose block
    // shows nothing is passed over whatever its size. Each block is looked into once for each
    // thing that decides it; the answers are kept.
    bool ShowsAnything(AcDbObjectId blockId);
    bool LookForShown(AcDbObjectId blockId);
    // Counts one entity, copy or row about to be visited; whether the walk ends instead (its bound
    // reached, or its client stops it).
    bool Step();

    int m_depth = 0;
    // The window of the current level found through the block's plane, when the client has none.
    std::optional<AcDbExtents> m_planeWindow;
    // The layer that layer "0" stands for at the current level (none at the first).
    AcDbObjectId m_standIn;
    std::vector<AcDbObjectId> m_standIns;
    // Ends the look at `place` with its answer: kept, held while a look it met again through a
    // cycle is under way, or dropped; and so the answers held on it (ShowsAnything).
    void SettleLook(const ShowsKey& key, AcDbObjectId blockId, bool shows, std::size_t place, bool cut,
                    std::size_t heldFrom);
    void KeepShows(const ShowsKey& key, AcDbObjectId blockId, bool shows);

    // Answers of ShowsAnything kept for this walk only, and how often a look was cut short (nesting
    // too deep, an entity that could not be opened, the budget's end): an answer that met such a
    // cut is not kept.
    std::unordered_map<ShowsKey, bool, ShowsKeyHash> m_shows;
    std::uint64_t m_cuts = 0;
    // The blocks whose looks are under way, outermost first (the first at place 1), and the lowest
    // place a look under way met again through a block cycle: 0 for a block on the walk's path
    // outside the looks, kNoCycle when none.
    std::vector<AcDbObjectId> m_looking;
    static constexpr std::size_t kNoCycle = std::numeric_limits<std::size_t>::max();
    std::size_t m_cycleLow = kNoCycle;
    // Answers "shows nothing" that hold while the look at the place they name is under way: found
    // again through a cycle, they are what that look sees. Settled when it ends.
    struct Held {
        ShowsKey key;
        AcDbObjectId block;
        std::size_t place;
    };
    std::vector<Held> m_held;
    std::unordered_map<ShowsKey, std::size_t, ShowsKeyHash> m_heldAt;
    std::uint64_t m_visited = 0;
    WorkBudget* m_budget = nullptr;
    DrawnCurves m_curves;
    DrawnTexts m_texts;
};

// The box, x and y in a level's coordinates, of the points that an affine map of the plane takes
// into `target`; the map is given by where it takes (0, 0), (1, 0) and (0, 1). None when the map
// cannot be turned back.
std::optional<AcDbExtents> PreimageBox(const AcDbExtents& target, const AcGePoint2d& origin,
                                       const AcGePoint2d& xUnit, const AcGePoint2d& yUnit);
// The same through a transform, none also when it makes x or y depend on z.
std::optional<AcDbExtents> PreimageBox(const AcDbExtents& target, const AcGeMatrix3d& levelToTarget);
// The same for the points of the plane z = `z` of the level, which the transform maps affinely
// onto the target's x and y even when it makes them depend on z.
std::optional<AcDbExtents> PreimageBox(const AcDbExtents& target, const AcGeMatrix3d& levelToTarget,
                                       double z);

} // namespace host
