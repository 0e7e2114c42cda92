#pragma once
// A walk of a drawing that runs on a thread of its own, in turns with the thread that owns the
// drawing (the windowed view's drawing, host/app/turn_thread.h), holds objects open for read while
// it waits for its next turn, and what it keeps for later (a block's measured boxes) is put in
// place whole, never half made, so that a reader meanwhile finds it sound. Whatever changes a
// drawing (an object opened for write or upgraded to it, an object added, a header value set, a
// change taken back, a drawing destroyed) first ends such a walk, which closes what it holds: the
// change finds its objects free, and the walk never sees it half made.

#include <functional>

namespace host {

// Installs what ends the paused walk (empty: none). It is called on the drawing's thread, never
// on the walk's, and returns once the walk has let go of everything.
void SetPausedWalkEnd(std::function<void()> end);
// Ends the paused walk, if there is one, before a change.
void EndPausedWalk();

} // namespace host
