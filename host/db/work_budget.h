#pragma once
// The one policy that bounds the work of every walk of what entities draw (the plot's and the
// view's pages, selections and fences, the highlight, looks into references) and of measuring
// block definitions: the work is counted in units, each kind weighted by what it costs (an entity,
// copy or array row visited; a block entered; a vertex, a letter or a curve handed to a client or
// tested; a box the narrowing of an array looks at), a budget has a size, and it asks its stop look
// (Esc pressed during the running command, unless its owner gives another) every
// kWorkBetweenLooks units. A budget opened while another is open on the thread lies inside it: it
// spends from both and ends with either's size, so that a discovery's many fences, or a measuring
// inside a plot, share one bound (one opened apart shares only their stops); Esc ends both, a stop
// its owner gave it ends it alone (a newer view asked for ends that view's drawing, not the command
// it may run beside). Budgets lie inside those of their own thread only: work done on a thread of
// its own (the windowed view's drawing) lies inside no command's budget. Whoever opened a budget
// tells what its end left out. Work done inside one step of a walk (an entity's own draw before it
// hands anything over, a page's handling of what it was handed) spends from the innermost budget
// where it is done (SpendCurrentWork).

#include "host/db/forwarding_draw.h"

#include <cstdint>
#include <functional>

namespace host {

// What each kind of work costs, in units of about the same time each (work_budget.cpp gives the
// weights as measured):
extern const std::uint64_t kVisitWork;       // an entity, an array copy or an array row visited
extern const std::uint64_t kBlockWork;       // a block's contents entered (its index asked)
extern const std::uint64_t kPointWork;       // a vertex handed to a client (placed, clipped, tested)
extern const std::uint64_t kLetterWork;      // a letter of a text laid out or measured
extern const std::uint64_t kBoxWork;         // a box or a piece the narrowing looks at or halves
extern const std::uint64_t kSplinePointWork; // a point of a cubic spline evaluated
extern const std::uint64_t kArcPointWork;    // a point of a polyline's arc computed
extern const std::uint64_t kKnotWork;        // a knot of a spline looked at
extern const std::uint64_t kDashWork;        // a step of a line type's pattern along a line
extern const std::uint64_t kClipEdgeWork;    // an edge of a clip region a line is tested against
extern const std::uint64_t kCopyWork;        // an entity copied into a piece of an exploded block or array
// A hatch's:
extern const std::uint64_t kEdgeWork;        // an edge of its loops tested against a line or a point
extern const std::uint64_t kEdgePlaceWork;   // an edge made (an arc's chord) or placed in a sweep or index
extern const std::uint64_t kCrossingWork;    // a crossing of a pattern line found, sorted and paired
extern const std::uint64_t kPatternLineWork; // a pattern line or an island's point begun
extern const std::uint64_t kPatternDashWork; // a dash of a pattern line stepped over

// The work of about a minute on a laptop-class machine: what a plot's page, a pick or any other
// selection, a frame search or a measuring may do in all before it ends and says so.
extern const std::uint64_t kWorkBound;
// Units of work between two looks at the stop.
inline constexpr std::uint64_t kWorkBetweenLooks = 4096;

class WorkBudget {
public:
    // A budget of `size` units (at most the process's limit, SetWorkLimit) that looks at the
    // process's stop look (SetWorkStopLook).
    explicit WorkBudget(std::uint64_t size);
    // The same looking at `stop` instead, which ends this budget and those inside it, not those it
    // lies inside; an empty one names no stop of its own and looks at the process's stop look, as
    // the first form does: a user waits for every budget, and Esc ends it.
    WorkBudget(std::uint64_t size, std::function<bool()> stop);
    // Names a budget that lies inside the budgets open for their stops only.
    struct Apart {};
    // A budget of `size` looking at `stop` (an empty one: the process's) that lies inside the
    // budgets open for their stops only: a stop one of them saw ends it, and a stop it sees ends
    // them, but it neither spends from them nor ends with their sizes. For work that is still to be
    // done once their sizes are reached, bounded by its own.
    WorkBudget(std::uint64_t size, std::function<bool()> stop, Apart);
    ~WorkBudget();
    WorkBudget(const WorkBudget&) = delete;
    WorkBudget& operator=(const WorkBudget&) = delete;

    // Spends `units` here and in every budget this one lies inside; false once one of them has
    // ended (reached its size, or its stop look answered yes), when the work is to end.
    bool Spend(std::uint64_t units);
    bool Ended() const;
    // It ended at a size, its own or that of a budget it lies inside (up to one that lies apart).
    bool Exhausted() const;
    // A stop look answered yes (the user pressed Esc, or the owner's stop of this budget or of one
    // it lies inside).
    bool Stopped() const;
    // It ended at its own size, or by a stop it saw itself, not by a budget it lies inside.
    bool EndedHere() const { return m_exhausted || m_stoppedHere; }

    std::uint64_t Size() const { return m_size; }
    std::uint64_t Spent() const { return m_spent; }
    // What may still be spent: the least left of this and the budgets it lies inside (up to one
    // that lies apart).
    std::uint64_t Left() const;
    // The budget whose size ended the work (this or one it lies inside); null when none did.
    const WorkBudget* ExhaustedAt() const;
    // The budget this one lies inside, or null.
    const WorkBudget* Outer() const { return m_outer; }

    // The innermost budget open on this thread, or null.
    static WorkBudget* Current();

private:
    bool Charge(std::uint64_t units);
    void MarkStopped();
    // The budget whose size also bounds this one's work: the one it lies inside, unless it lies apart.
    WorkBudget* SizedOuter() const { return m_apart ? nullptr : m_outer; }

    std::uint64_t m_size;
    std::uint64_t m_spent = 0;
    // Looks come every kWorkBetweenLooks units from the work's start, as the walks looked before:
    // work smaller than that never looks (nor pumps the messages a look pumps).
    std::uint64_t m_sinceLook = 0;
    // m_stop is the owner's, not the process's stop look: its yes ends this budget alone.
    bool m_ownStop;
    std::function<bool()> m_stop;
    WorkBudget* m_outer;
    bool m_apart = false;
    bool m_exhausted = false;
    bool m_stopped = false;
    bool m_stoppedHere = false;
};

// Spends `units` of work done where no budget was handed down (inside an entity's draw, a page's
// handling of a primitive) from the innermost budget open on this thread: false once it has ended,
// when the work is to end. With no budget open nothing bounds the work: true.
bool SpendCurrentWork(std::uint64_t units);

// The stop look of every budget: the editor installs one that answers
// whether Esc was pressed during the running command. None: nothing stops them.
void SetWorkStopLook(std::function<bool()> look);
// While it lives, the budgets opened on its thread that name no stop of their own look at `look`
// instead of the process's stop look, which takes the command's Esc and handles the window's
// events: work on a thread of its own (the windowed view's drawing) must do neither.
class ThreadStopLook {
public:
    explicit ThreadStopLook(std::function<bool()> look);
    ~ThreadStopLook();
    ThreadStopLook(const ThreadStopLook&) = delete;
    ThreadStopLook& operator=(const ThreadStopLook&) = delete;

private:
    std::function<bool()> m_look;
    const std::function<bool()>* m_outer;
};
// Caps the size of every budget opened from now on (0: no cap), for tests that show a bound on a
// small drawing; the host program takes it from QUORLIN_WORK_LIMIT.
void SetWorkLimit(std::uint64_t units);
std::uint64_t WorkLimit();
// The units spent on this thread so far, by every budget: what tests count a command's work by.
std::uint64_t WorkSpent();

// An AcGiWorldDraw that hands what an entity draws to `inner` and spends its cost from the budget:
// a vertex for each point of a line or area, for each chord of a circle or arc, a letter for each
// character of a text, a visit for each drawable it draws. Once the budget has ended it hands
// nothing more, and regenAbort() answers true, so that an entity that draws much stops early.
class CountedDraw : public ForwardingDraw {
public:
    CountedDraw(AcGiWorldDraw& inner, WorkBudget& budget) : ForwardingDraw(inner), m_budget(budget) {}

    Adesk::Boolean regenAbort() const override { return m_budget.Ended() || ForwardingDraw::regenAbort(); }
    // Draws the drawable through itself, so that what it hands over is counted too.
    Adesk::Boolean draw(AcGiDrawable* pDrawable) override;

protected:
    bool Handing(const Handed& handed) override;

private:
    WorkBudget& m_budget;
};

// The work of laying out a text of `letters` characters.
inline std::uint64_t LetterWork(std::size_t letters) {
    return kVisitWork + kLetterWork * letters;
}
// The work of a circle's or an arc's `sweep` (radians) of `radius`: a vertex for each chord a
// client draws it in within `deviation` (its AcGiWorldDraw's), 8 to 1,024 of them; 64 when the
// client names no deviation.
std::uint64_t CurveWork(double radius, double sweep, double deviation);

} // namespace host
