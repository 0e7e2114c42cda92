#pragma once
// The main window's drawing view: the current document's current space as its view shows it,
// drawn by the plot renderer (frontend and cairo page drawing) into an image of the widget's size,
// every layer that is on and thawed whether it plots or not, with what the waiting prompt draws
// over it: the jigs' and point monitors' transient graphics (each primitive in its colour, texts as
// texts), a rubber band from the prompt's base point, what the waiting selection holds (a light
// amber halo, dashed along its middle), the window or crossing being dragged open, the pick box.
//
// A person works in it with the mouse: the wheel zooms about the cursor, the middle button pans,
// a double click of the middle button zooms to the drawing's extents. What the waiting prompt can
// take goes to the command line as the lines a script would give: a left click is a point
// ("x,y,z" in the UCS); at "Select objects" a click picks and a drag opens a window (to the right)
// or a crossing (to the left), sent as "W" or "C" and its two corners; every cursor move is a
// "::move x,y,z" (point monitors, jigs).

#include "host/app/paint_work.h"
#include "host/app/view_highlight.h"
#include "host/app/view_schedule.h"
#include "host/base/cstring.h"
#include "host/ed/draw_recorder.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"

#include <QImage>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace host {
class EditorHost;
}
namespace host::plot {
struct DrawNotes;
}

namespace host::app {

// The image of the current view at `width` x `height` pixels: white paper, the view's height
// filling the image's height. White alone when there is no document. The drawing is painted while
// it is walked, in slices (host/app/slice_painter.h), and ends at what a view paints at once
// (`mostWork`; its page takes at most 256 MB). `stopRequested`, asked now and then while the
// drawing is walked and after each slice painted (the view's drawing hands its turn back there),
// ends it early: the image holds what was painted by then. `notes`, when given, gets what the walk left out
// and whether the drawing was stopped; `paint` what the painting did so far, slice by slice.
QImage RenderCurrentView(EditorHost& host, int width, int height,
                         const std::function<bool()>& stopRequested = {},
                         host::plot::DrawNotes* notes = nullptr, PaintCount* paint = nullptr,
                         std::uint64_t mostWork = kMostViewWork);

// The UCS point at the centre of a pixel of a view `width` x `height` pixels showing the current
// view, and the pixel position (fractional) of a world point: what RenderCurrentView draws there.
AcGePoint3d UcsPointAt(EditorHost& host, int width, int height, double x, double y);
QPointF PixelOfWorldPoint(EditorHost& host, int width, int height, const AcGePoint3d& world);
// The same for many points: world points to pixel positions (x and y) of that view.
AcGeMatrix3d WorldToPixel(EditorHost& host, int width, int height);

class DrawingView : public QWidget {
public:
    // Where the lines go: `line` and whether it is a cursor move.
    using Sender = std::function<void(const CString& line, bool move)>;
    // What the drawing under way is doing: nothing under way, drawing the view, highlighting the
    // selection.
    enum class Part { None, Drawing, Highlight };

    DrawingView(EditorHost& host, QWidget* parent);
    ~DrawingView() override;
    void SetSender(Sender sender) { m_send = std::move(sender); }
    // Asks for the view to be brought up to date (before the command line waits, after a command,
    // on a resize, a zoom or a pan) and returns: the drawing is made by the event loop while the
    // command line waits (AllowDrawing) and no modal window is open, on a thread of its own in
    // turns with the window's, a turn of a few milliseconds at a time, the window's events handled
    // between two turns, and never inside an event handler. When it draws again is decided in one
    // place (host/app/view_schedule.h): only when what it shows changed since it was drawn last
    // (the drawing's changes but those its own drawings made, the current drawing and space, the
    // view's centre, height and direction, the widget's size, a regeneration); the highlight of the
    // waiting selection only when the selection or the drawing changed. A newer view asked for ends
    // the drawing under way, whose picture is dropped: the view shows the last drawing finished
    // (placed where the current view puts it, so that what is shown and where a pick lands agree)
    // until the new one is. Esc pressed meanwhile ends the drawing under way and the highlight
    // after it: the view keeps what was painted, the command line says that it was stopped, and
    // the same is not drawn again until something changed. What a drawing or a highlight left out
    // (a drawing's paint at its bound among it) the command line says, once for each; a drawing
    // that failed (out of memory) is told, the view keeps what it showed and goes on. The
    // drawing's work lies inside no command's work budget.
    void Refresh();
    // Brings the view up to date before it returns (acedUpdateDisplay, a command's own wait), under
    // a modal dialog too: the window's events are handled between two turns through the break
    // pump, and a zoom, pan or resize meanwhile starts the drawing over for the new view; Esc or the
    // close box end it.
    void DrawNow();
    // Whether the command line waits for input: the drawing may run from the event loop then, not
    // while a command works. Forbidden, the drawing under way ends, its picture dropped, and is
    // made again once allowed.
    void AllowDrawing(bool allowed);
    // A drawing or a highlight is under way, or asked for and allowed to run: the command line
    // reads its next cursor move once it has ended (a line typed ends it and is read at once).
    bool Busy() const;
    Part Underway() const;
    // Ends the drawing under way, if any, as the close box does: nothing is told and the view is
    // drawn again at the next Refresh.
    void StopDrawing();
    // Forgets what was drawn last, so that the next Refresh draws (a drawing is closed); the
    // drawing under way ends.
    void ForgetShown();
    // The picture of the drawing shown.
    const QImage& Image() const { return m_image; }
    // How many drawings and highlights were started so far, and the highlight shown last.
    unsigned Drawings() const { return m_drawings; }
    unsigned Highlights() const { return m_highlights; }
    const ViewHighlight* LastHighlight() const { return m_highlight ? &m_highlight->drawn : nullptr; }
    // What the painting of the drawing under way, or of the last one, did so far; the slices
    // painted by all the drawings so far.
    const PaintCount& LastPaint() const { return m_lastPaint; }
    std::size_t PaintedSlices() const { return m_slicesBefore + m_lastPaint.slices; }
    // The work a drawing paints at most (kMostViewWork unless a test asks for less).
    void SetPaintBound(std::uint64_t mostWork) { m_mostWork = mostWork; }

    // The current view scaled by `factor` (above 1 closer) about a pixel, which keeps its point.
    void ZoomAbout(const QPointF& pixel, double factor);
    // The current view moved with the cursor by a distance in pixels.
    void PanBy(const QPointF& pixels);
    // The current view holding the drawing's extents (a little margin around them).
    void ZoomExtents();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Job;

    void Send(const CString& line, bool move = false);
    CString PointText(const QPointF& pixel) const;
    void PaintOverlay(QPainter& painter);
    // A transient text, its capitals as tall as its height, along its direction.
    void PaintText(QPainter& painter, const DrawnPrimitive& text, const QColor& colour);
    // What the waiting selection holds: halo and dashes.
    void PaintSelection(QPainter& painter);
    // The view's width and the screen size follow the widget.
    void FollowWidget();
    // One turn of the drawing: what the schedule says, until the drawing under way has had its turn
    // or there is nothing to run; once a drawing ended, what it made is shown.
    void Turn();
    // Starts the turns from the event loop when a drawing is to run.
    void GiveTurns();
    // What the waiting selection holds, null when nothing is selected.
    const std::vector<AcDbObjectId>* Selected() const;
    // Whether the highlight over the drawing shown is not of the waiting selection (forgotten when
    // nothing is selected).
    bool HighlightStale();
    // Starts the drawing the schedule asked for.
    void StartJob();
    // Gives the drawing under way its turn, noting the changes it made; true once it has ended
    // (also by an exception, kept as its failure).
    bool ResumeJob();
    // Ends the drawing under way: one Esc stopped keeps what it painted and tells it, as when it
    // ends at Esc by itself; any other's picture is dropped.
    void EndJob();
    // Shows what the drawing that ended made and tells what it left out, or tells its failure;
    // true when it did not fail.
    bool ShowJob();
    // Where the picture shown lies in the current view: pixels of its view to pixels of this one;
    // none when the picture is of another drawing, space or direction.
    std::optional<QTransform> ShownPlacement() const;
    // Writes the lines on the command line, then the waiting prompt again below them.
    void Tell(const std::vector<CString>& lines);
    // What the view would show now.
    ViewContent Showing() const;

    EditorHost& m_host;
    QImage m_image;
    Sender m_send;
    std::optional<QPointF> m_cursor;    // inside the view
    std::optional<QPointF> m_dragStart; // a selection window being dragged open
    std::optional<QPointF> m_panFrom;   // the middle button is down
    // The drawing under way; when the view draws; DrawNow brings the view up to date.
    std::unique_ptr<Job> m_job;
    ViewSchedule m_schedule;
    bool m_drawingNow = false;
    // Gives the drawing its turns from the event loop while one is under way or asked for.
    QTimer* m_turns = nullptr;
    PaintCount m_lastPaint;
    std::size_t m_slicesBefore = 0;
    std::uint64_t m_mostWork = kMostViewWork;
    // The number of the drawing shown among the drawings.
    unsigned m_shownDrawing = 0;
    unsigned m_drawings = 0;
    unsigned m_highlights = 0;
    // The selection highlighted last: what it held, over which drawing of the view, and its halo
    // and dashes as drawn (an image of the view's size, whatever the selection holds).
    struct Highlight {
        std::vector<AcDbObjectId> ids;
        unsigned drawing = 0;
        ViewHighlight drawn;
    };
    std::optional<Highlight> m_highlight;
};

} // namespace host::app
