#pragma once
// Drawing changes nothing: while an entity draws itself (AcGiDrawable::worldDraw, on any thread:
// the view's, a plot's), a header value its draw sets is counted as a change of the drawing only
// when, once the outermost draw has ended, the header differs from what it was before the draw
// first set it. A draw that sets a value and sets it back leaves the change count, and so the
// drawing's modified mark and the view's drawing, as they were.

namespace host {

struct DatabaseImpl;

// Open while a drawable draws itself; draws nest.
class DrawScope {
public:
    DrawScope();
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
};

// For a header change about to be made: false outside any draw on this thread (the change counts
// as usual); inside one, notes the header as it is before the draw's first change of it and returns
// true (the outermost draw's end counts it).
bool HeaderChangeInDraw(DatabaseImpl& db);
// A database that goes away while a draw notes its header.
void ForgetHeaderInDraw(const DatabaseImpl& db);

} // namespace host
