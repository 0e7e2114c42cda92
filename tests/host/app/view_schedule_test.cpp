// When the view draws: the schedule's steps for each state and event, as tables of events and the
// steps they lead to.

#include "host/app/view_schedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using host::app::ViewContent;
using host::app::ViewSchedule;
using Step = ViewSchedule::Step;

// Plays the view's part against a ViewSchedule and checks the steps it answers. A World holds what
// the schedule is asked about; its Turn calls Next, carries out the step and reports back through
// Ended or Finished until a step hands the turn back, and returns the names joined by "+". Each
// road is a list of events run on one World, so a row starts from the state the rows before it
// left, and their order matters. Content makes the baseline view, which rows vary by its change
// count or its centre.
ViewContent Content(Adesk::UInt64 changes = 0, double centerX = 0.0) {
    ViewContent content;
    // Made-up addresses that merely have to be non-null and differ from each other; they must
    // never be dereferenced.
    content.database = reinterpret_cast<const void*>(0x1000);
    content.document = reinterpret_cast<const void*>(0x2000);
    content.changes = changes;
    content.center = AcGePoint2d(centerX, 0.0);
    content.height = 100.0;
    content.size = QSize(400, 300);
    return content;
}

const char* Name(Step step) {
    switch (step) {
    case Step::Hold:
        return "Hold";
    case Step::Idle:
        return "Idle";
    case Step::End:
        return "End";
    case Step::Start:
        return "Start";
    case Step::Resume:
        return "Resume";
    }
    // Reached only for a value that is none of the enumerators above; the "?" then matches no
    // expected steps.
    return "?";
}

// The world the schedule decides for: what the view would show now, whether a modal window is
// open and whether the highlight is out of date, and what the view did as the schedule said
// (a drawing under way ends by itself after `turnsToEnd` turns).
struct World {
    ViewSchedule schedule;
    ViewContent now = Content();
    bool modal = false;
    bool highlightStale = false;
    // The Resume in the turn of the Start counts too: with 3, a drawing takes "Start+Resume",
    // "Resume", "Resume".
    int turnsToEnd = 3;
    int turnsLeft = 0;
    // Handed to Ended when an End step comes. Turn does not clear it, so a row that sets it leaves
    // it set for the rows after.
    bool escPressed = false;
    int started = 0;

    // Runs the steps of one turn of the event loop as the view does; the steps taken, "+".
    std::string Turn() {
        std::string steps;
        // End and Start go round again, while Hold, Idle and Resume return; that is how one turn
        // can give "End+Start+Resume".
        for (;;) {
            const Step step = schedule.Next(now, highlightStale, modal);
            steps += std::string(steps.empty() ? "" : "+") + Name(step);
            switch (step) {
            case Step::Hold:
            case Step::Idle:
                return steps;
            case Step::End:
                // Reported before Next is asked again, so that the schedule decides the following
                // step with no drawing under way.
                schedule.Ended(escPressed);
                break;
            case Step::Start:
                ++started;
                // A new drawing gets its full number of turns, whatever the ended one had left.
                turnsLeft = turnsToEnd;
                break;
            case Step::Resume:
                // Finished is called before the return, so Busy, asked after the turn, is already
                // false on the drawing's last one.
                if (--turnsLeft == 0)
                    schedule.Finished();
                return steps;
            }
        }
    }
};

struct Event {
    const char* what;
    std::function<void(World&)> act;
    std::string steps; // the steps of the turn after the event
    bool busy;         // what Busy says after that turn
};

struct Road {
    const char* name;
    std::vector<Event> events;

    // Lets GoogleTest print a road by its name instead of by its bytes.
    friend void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
};

void Ask(World& world) {
    world.schedule.Ask();
}
void Waits(World& world) {
    world.schedule.CommandLineWaits(true);
}
// Both come before the turn, so the drawing starts in that very turn; each road but the first
// begins this way.
void WaitsAndAsks(World& world) {
    world.schedule.CommandLineWaits(true);
    world.schedule.Ask();
}
// For rows that show what one more turn does with no event before it.
void Nothing(World&) {}

class ViewScheduleRoads : public ::testing::TestWithParam<Road> {};

TEST_P(ViewScheduleRoads, EachEventLeadsToItsSteps) {
    // A fresh World for each road, kept through all its events.
    World world;
    for (const Event& event : GetParam().events) {
        event.act(world);
        // A mismatch does not end the road, so later rows may fail only because an earlier one
        // did.
        EXPECT_EQ(world.Turn(), event.steps) << event.what;
        EXPECT_EQ(world.schedule.Busy(world.modal), event.busy) << event.what;
    }
}

// In the first road, the request made while a command works gives "Hold" and is kept: the wait
// alone then gives "Start+Resume". turnsLeft goes 2, 1, 0 over three turns, and asking again for
// equal content gives "Idle".
INSTANTIATE_TEST_SUITE_P(
    Schedule, ViewScheduleRoads,
    ::testing::Values(
        Road{"a_drawing_asked_for_while_a_command_works_waits_for_the_command_line",
             {{"asked while a command works", Ask, "Hold", false},
              {"the command line waits", Waits, "Start+Resume", true},
              {"a turn", Nothing, "Resume", true},
              {"the last turn", Nothing, "Resume", false},
              {"nothing changed since", Nothing, "Idle", false},
              {"asked again for the same view", Ask, "Idle", false}}},
        Road{"a_line_taken_ends_the_drawing_under_way_and_it_is_made_again",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"a line taken: a command works", [](World& w) { w.schedule.CommandLineWaits(false); },
               "End+Hold", false},
              {"the command line waits again", Waits, "Start+Resume", true}}},
        Road{"a_newer_view_ends_the_drawing_under_way_and_starts_its_own",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"a pan",
               [](World& w) {
                   // The centre moves from 0 to 10 with two turns left. The new drawing counts
                   // from 3 again, so it needs the two further rows to finish.
                   w.now = Content(0, 10.0);
                   Ask(w);
               },
               "End+Start+Resume", true},
              {"a turn", Nothing, "Resume", true},
              {"its last turn", Nothing, "Resume", false},
              {"the drawing changed",
               [](World& w) {
                   // The centre stays at 10 and only the change count differs; the last drawing
                   // has finished, so no "End" comes first.
                   w.now = Content(1, 10.0);
                   Ask(w);
               },
               "Start+Resume", true}}},
        Road{"changes_the_drawings_own_draws_made_are_no_reason_to_draw_again",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"its draw set a value and left it",
               [](World& w) {
                   // The count moves to 1 under a drawing started at 0. OwnChanges accounts for
                   // it, so the drawing goes on, and a later request at count 1 finds nothing new.
                   w.now = Content(1);
                   w.schedule.OwnChanges(1);
               },
               "Resume", true},
              {"its last turn", Nothing, "Resume", false},
              {"asked again at the next prompt", Ask, "Idle", false},
              {"then another's change",
               [](World& w) {
                   // The count moves again, this time without OwnChanges, so the view is drawn
                   // anew.
                   w.now = Content(2);
                   Ask(w);
               },
               "Start+Resume", true}}},
        Road{"a_modal_window_holds_the_drawing_and_a_forced_one_draws_under_it",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"a modal dialog opens", [](World& w) { w.modal = true; }, "End+Hold", false},
              {"a command asks for the view up to date", [](World& w) { w.schedule.Forced(true); },
               "Start+Resume", true},
              {"no longer forced", [](World& w) { w.schedule.Forced(false); }, "End+Hold", false},
              {"the dialog closed", [](World& w) { w.modal = false; }, "Start+Resume", true}}},
        Road{"the_close_box_ends_the_drawing_and_none_follows_until_asked",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"the close box", [](World& w) { w.schedule.StopAsked(); }, "End+Idle", false},
              {"a turn", Nothing, "Idle", false},
              {"asked again", Ask, "Start+Resume", true}}},
        Road{"esc_keeps_what_was_drawn_and_the_same_view_is_not_drawn_again",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"Esc, then a line taken",
               [](World& w) {
                   // Set before the turn, because the line taken brings the End that passes it on.
                   // The partial picture then counts as this view's, hence "Idle" once the command
                   // line waits; in the second road, without Esc, the same steps lead to a new
                   // drawing.
                   w.escPressed = true;
                   w.schedule.CommandLineWaits(false);
               },
               "End+Hold", false},
              {"the command line waits again", Waits, "Idle", false},
              {"a zoom",
               [](World& w) {
                   w.escPressed = false;
                   w.now = Content(0, 5.0);
                   Ask(w);
               },
               "Start+Resume", true}}},
        Road{"a_drawing_that_failed_is_not_tried_again_for_the_same_view",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"it failed", [](World& w) { w.schedule.Failed(); }, "Idle", false},
              {"asked again", Ask, "Idle", false},
              {"a zoom",
               [](World& w) {
                   // The failure holds for the view that failed; another centre makes it a
                   // different view, which is tried.
                   w.now = Content(0, 5.0);
                   Ask(w);
               },
               "Start+Resume", true}}},
        Road{"a_selection_over_the_drawing_shown_starts_its_highlight_alone",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"a turn", Nothing, "Resume", true},
              {"its last turn", Nothing, "Resume", false},
              {"a selection made",
               [](World& w) {
                   // The content stays equal to what was shown, so the stale highlight is the sole
                   // reason for this start.
                   w.highlightStale = true;
                   Ask(w);
               },
               "Start+Resume", true}}},
        Road{"what_was_shown_forgotten_draws_again",
             {{"asked", WaitsAndAsks, "Start+Resume", true},
              {"a turn", Nothing, "Resume", true},
              {"its last turn", Nothing, "Resume", false},
              {"the drawing closed",
               [](World& w) {
                   // Without Forget, asking for the same content would give "Idle", as at the end
                   // of the first road.
                   w.schedule.Forget();
                   Ask(w);
               },
               "Start+Resume", true}}}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// After Start, the drawing draws the view only when it shows something else than what was drawn.
TEST(ViewSchedule, ADrawingStartedForTheHighlightAloneDoesNotDrawTheView) {
    World world;
    world.schedule.CommandLineWaits(true);
    world.schedule.Ask();
    world.Turn();
    EXPECT_TRUE(world.schedule.StartDraws());
    // With the turn above, these two make up the three turns the drawing needs to finish.
    world.Turn();
    world.Turn();
    ASSERT_FALSE(world.schedule.Running());
    // Checked with ASSERT since the next line dereferences what Shown returns.
    ASSERT_TRUE(world.schedule.Shown());
    EXPECT_TRUE(*world.schedule.Shown() == world.now);
    world.highlightStale = true;
    world.schedule.Ask();
    EXPECT_EQ(world.Turn(), "Start+Resume");
    // Equal content and a stale highlight: the schedule does start a drawing, but StartDraws now
    // answers no, where it answered yes after the first start.
    EXPECT_FALSE(world.schedule.StartDraws());
}

} // namespace
