#pragma once
// When the drawing view draws: the one place that decides it. It knows what the last finished
// drawing showed, what the drawing under way draws, whether a drawing was asked for, and whether
// one may run now; the view tells it what happened (the events below) and asks it, turn after turn,
// what to do next (Next). The drawing itself runs on a thread of its own (host/app/turn_thread.h);
// the view runs it as told.
//
// A drawing runs from the event loop only while the command line waits for input and no modal
// window is open, or when a command asks for the view up to date before it goes on (Forced:
// acedUpdateDisplay). A line taken (a command works) or a modal window shown ends the drawing under
// way, its picture dropped, and it is made again once it may run. A view asked for that differs
// from the one under way ends it the same way. A view that shows what the last finished drawing
// showed (or the one that failed last) is not drawn again: the same drawing, space, direction,
// centre, height, size and regeneration, and the drawing's change count less the changes the
// view's own drawings made, so that the view never drops its own drawing for what its own draw did.

#include "host/db/object_id.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"

#include <QSize>

#include <map>
#include <optional>

namespace host::app {

// What a drawing of the view shows.
struct ViewContent {
    const void* document = nullptr;
    const void* database = nullptr;
    Adesk::UInt64 changes = 0; // the drawing's change count
    unsigned regenerations = 0;
    bool model = true;
    AcDbObjectId paperSpace;
    AcGePoint2d center;
    double height = 0.0;
    AcGeMatrix3d dcsToWorld;
    QSize size;

    // Every value the same, exactly.
    bool operator==(const ViewContent& other) const;
    // The same drawing, space and direction: a picture of one is placed in the other by a scale and
    // a shift.
    bool SamePlane(const ViewContent& other) const;
};

class ViewSchedule {
public:
    enum class Step {
        Hold,   // no drawing may run now: the turns stop until one may
        Idle,   // nothing to draw: the turns stop until a drawing is asked for
        End,    // end the drawing under way (then Ended), and ask again
        Start,  // start a drawing (then Next again): of the view when StartDraws(), else of the
                // highlight alone
        Resume, // give the drawing under way its turn (then Finished or Failed once it has ended)
    };

    // A drawing is asked for: the view, its size, the drawing or the selection may have changed.
    void Ask() { m_wanted = true; }
    // The command line waits for input (true), or took a line and works (false).
    void CommandLineWaits(bool waits) { m_waits = waits; }
    // A command wants the view up to date before it goes on (true), and has it (false).
    void Forced(bool forced) { m_forced = forced; }
    // The close box: the drawing under way ends, and none follows until asked for.
    void StopAsked() { m_stopAsked = m_running.has_value(); }
    // What was shown is gone (its drawing closed): the next drawing draws whatever it shows.
    void Forget();
    // Changes of the drawing made while the drawing under way had its turn: its own.
    void OwnChanges(Adesk::UInt64 count);

    // What to do now, given what the view would show now, whether the highlight over the drawing
    // shown is out of date (the selection changed), and whether a modal window is open.
    Step Next(const ViewContent& now, bool highlightStale, bool modal);
    // After Start: whether the drawing draws the view, not the highlight alone.
    bool StartDraws() const { return m_draws; }

    // The drawing under way was ended (End, or a change to the drawing made meanwhile): `kept`
    // when what it made is shown (Esc stopped it), else it is dropped and made again.
    void Ended(bool kept);
    // The drawing under way ended by itself: what it drew is shown.
    void Finished();
    // The drawing under way failed: the view keeps what it showed, and the same view is not tried
    // again until something changes.
    void Failed();

    // A drawing is under way, or asked for and allowed to run: the command line reads its next
    // cursor move once it has ended.
    bool Busy(bool modal) const { return m_running.has_value() || (m_wanted && MayRun(modal)); }
    bool Running() const { return m_running.has_value(); }
    // What the last finished drawing showed; none before the first, and after Forget.
    const std::optional<ViewContent>& Shown() const { return m_shown; }

private:
    bool MayRun(bool modal) const { return m_forced || (m_waits && !modal); }
    // The content less the changes the view's own drawings made to its drawing.
    ViewContent Others(const ViewContent& content) const;

    bool m_wanted = false;
    bool m_waits = false;
    bool m_forced = false;
    bool m_stopAsked = false;
    bool m_draws = false;
    std::optional<ViewContent> m_running;
    std::optional<ViewContent> m_shown;
    std::optional<ViewContent> m_failed;
    // The changes each drawing's database had from the view's own drawings.
    std::map<const void*, Adesk::UInt64> m_own;
};

} // namespace host::app
