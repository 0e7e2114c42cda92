#include "host/app/drawing_view.h"

#include "host/app/slice_painter.h"
#include "host/app/turn_thread.h"
#include "host/app/view_notes.h"
#include "host/db/color_palette.h"
#include "host/db/entity.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/paused_walk.h"
#include "host/db/undo_record.h"
#include "host/db/work_budget.h"
#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/plot/backends/cairo_page.h"
#include "host/plot/frontend/frontend.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <utility>

namespace host::app {

namespace {

constexpr host::plot::PageRgb kPaper = 0xFFFFFF;
// A press and release closer than this (pixels) is a click, not a drag.
constexpr double kDragPixels = 4.0;
// The wheel's zoom per notch.
constexpr double kWheelZoom = 1.25;
// How long the view's drawing works in one turn before the window's events are handled again.
constexpr std::chrono::milliseconds kTurn{5};
// The memory the view's page may take, not a plot page's 2 GB: a million and a half lines too short
// to see, about what a drawing of them at its paint's bound (kMostViewWork) holds.
constexpr std::size_t kMostViewPageBytes = std::size_t{256} << 20;

// A modal window (a dialog's DoModal, a message box) is open: the view does not draw from the event
// loop under it.
bool ModalWindowOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

// The options of the walk of the current view onto `page`, its millimetres the image's pixels;
// false when the view cannot be mapped onto it.
bool ViewOptions(EditorHost& host, host::plot::Page& page, host::plot::FrontendOptions& options) {
    const ViewState& view = host.views().Current();
    const double halfHeight = view.height / 2.0;
    const double halfWidth = halfHeight * page.widthMm / page.heightMm;
    host::plot::PlacementRequest request;
    request.window = {view.center.x - halfWidth, view.center.y - halfHeight, view.center.x + halfWidth,
                      view.center.y + halfHeight};
    request.printable = {0.0, 0.0, page.widthMm, page.heightMm};
    options.mapping = host::plot::PageMapping::Place(request);
    if (!options.mapping.valid())
        return false;
    options.worldToPlot = host.views().DcsToWorld().inverse();
    // The view shows what is on and thawed, plotting or not (the batch dialogs' numbered markers).
    options.drawNonPlottingLayers = true;
    options.output = host::plot::PageOutput::Raster;
    options.maxPageBytes = kMostViewPageBytes;
    host::plot::ClipRegion clip;
    clip.polygon = {{0.0, 0.0}, {page.widthMm, 0.0}, {page.widthMm, page.heightMm}, {0.0, page.heightMm}};
    options.windowClip.push_back(std::move(clip));
    return true;
}

// Pixels per drawing unit of a view `height` pixels high.
double Scale(const ViewState& view, int height) {
    return height / std::max(view.height, 1e-300);
}

// The display-coordinate point at a (fractional) pixel position: the image's centre is the view's
// centre, y grows downwards on the screen.
AcGePoint2d DcsAt(const ViewState& view, int width, int height, double x, double y) {
    const double scale = Scale(view, height);
    return AcGePoint2d(view.center.x + (x - width / 2.0) / scale, view.center.y - (y - height / 2.0) / scale);
}

// The colour a transient primitive shows in: its own, its layer's when it has none (ByLayer,
// ByBlock), black for the drawing's white (ACI 7) on the white paper.
QColor ColourOf(const DrawnPrimitive& primitive) {
    AcCmEntityColor colour = primitive.trueColor;
    if (colour.isByLayer() || colour.isByBlock() || colour.isNone() || colour.isForeground()) {
        AcDbLayerTableRecord* layer = nullptr;
        colour = AcCmEntityColor();
        colour.setColorIndex(7);
        if (!primitive.layerId.isNull() &&
            acdbOpenObject(layer, primitive.layerId, AcDb::kForRead) == Acad::eOk) {
            colour = layer->color().entityColor();
            layer->close();
        }
    }
    QColor shown = Qt::black;
    if (colour.isByColor())
        shown = QColor(colour.red(), colour.green(), colour.blue());
    else if (const int rgb = host::AciToRgb(colour.colorIndex()); colour.isByACI() && rgb >= 0)
        shown = QColor::fromRgb(static_cast<QRgb>(rgb));
    return shown == QColor(Qt::white) ? QColor(Qt::black) : shown;
}

} // namespace

QImage RenderCurrentView(EditorHost& host, int width, int height, const std::function<bool()>& stopRequested,
                         host::plot::DrawNotes* notes, PaintCount* paint, std::uint64_t mostWork) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (paint != nullptr)
        *paint = PaintCount{};
    AcApDocument* doc = host.documents().curDocument();
    if (doc == nullptr || doc->database() == nullptr)
        return image;
    host::plot::Page page;
    page.widthMm = image.width();
    page.heightMm = image.height();
    page.background = kPaper;
    host::plot::FrontendOptions options;
    if (!ViewOptions(host, page, options))
        return image;
    {
        // What cairo holds is let go of also when the walk throws (out of memory); the image is
        // whole once it has.
        const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
            cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                image.height(), static_cast<int>(image.bytesPerLine())),
            [](cairo_surface_t* made) {
                cairo_surface_finish(made);
                cairo_surface_destroy(made);
            });
        const std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()),
                                                                   cairo_destroy);
        cairo_t* cr = context.get();
        // Texts are placed by their glyphs' exact advances, as the plot's PDFs place them and as they
        // are measured (extents, selection, highlight), not by advances rounded to whole pixels.
        cairo_font_options_t* exact = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(exact, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, exact);
        cairo_font_options_destroy(exact);
        host::plot::CairoPageSetup setup;
        setup.deviceHeight = image.height();
        setup.thinnestLineMm = 1.0; // one pixel
        {
            // The page is painted while the walk makes it, a slice at a time, the events handled and
            // the stop looked at between two slices.
            SlicePainter painter(
                cr, page, setup, page.widthMm, page.heightMm,
                [&painter, &stopRequested, paint] {
                    if (paint != nullptr)
                        *paint = painter.Count();
                    return stopRequested && stopRequested();
                },
                mostWork);
            options.stopRequested = [&painter] { return painter.Paint(false); };
            const bool model = doc->database()->tilemode();
            host::plot::DrawNotes drawn = host::plot::DrawSpace(
                *doc->database(), model ? doc->database()->modelSpaceId() : doc->database()->paperSpaceId(),
                !model, options, page);
            painter.Paint(true);
            drawn.stopped = painter.Count().stopped;
            if (notes != nullptr)
                *notes = std::move(drawn);
            if (paint != nullptr)
                *paint = painter.Count();
        }
    }
    return image;
}

AcGePoint3d UcsPointAt(EditorHost& host, int width, int height, double x, double y) {
    const AcGePoint2d dcs = DcsAt(host.views().Current(), width, height, x + 0.5, y + 0.5);
    const AcGePoint3d world = host.views().DcsToWorld() * AcGePoint3d(dcs.x, dcs.y, 0.0);
    return host.views().UcsToWorld().inverse() * world;
}

AcGeMatrix3d WorldToPixel(EditorHost& host, int width, int height) {
    const ViewState& view = host.views().Current();
    const double scale = Scale(view, height);
    AcGeMatrix3d dcsToPixel = AcGeMatrix3d::scaling(scale);
    dcsToPixel(1, 1) = -scale;
    dcsToPixel(0, 3) = width / 2.0 - view.center.x * scale - 0.5;
    dcsToPixel(1, 3) = height / 2.0 + view.center.y * scale - 0.5;
    return dcsToPixel * host.views().DcsToWorld().inverse();
}

QPointF PixelOfWorldPoint(EditorHost& host, int width, int height, const AcGePoint3d& world) {
    const AcGePoint3d pixel = WorldToPixel(host, width, height) * world;
    return QPointF(pixel.x, pixel.y);
}

// A drawing of the view (its picture, then the highlight of the waiting selection), made on a thread
// of its own in turns with the window's. What the window's thread sets, the drawing reads after a
// turn began; what the drawing sets, the window's thread reads after it paused or ended.
struct DrawingView::Job {
    QSize size;
    bool draw = false;
    // The selection to highlight, none when it is not to be.
    std::optional<std::vector<AcDbObjectId>> highlight;
    // The number of the drawing shown under the highlight, and the Esc presses before it started.
    unsigned drawing = 0;
    unsigned presses = 0;
    std::uint64_t mostWork = kMostViewWork;
    // The drawing is to end, what it made dropped (a newer view asked for, the close box).
    bool ending = false;
    Part part = Part::None;
    std::chrono::steady_clock::time_point turnStarted;
    QImage image;
    host::plot::DrawNotes notes;
    std::optional<ViewHighlight> drawn;
    // What ended the drawing instead of its end, told on the command line ("内存不足").
    std::optional<CString> failure;
    // Last: it ends first, while what the drawing reads is still there.
    std::unique_ptr<TurnThread> thread;
};

DrawingView::DrawingView(EditorHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    setMinimumSize(320, 200);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    m_turns = new QTimer(this);
    m_turns->setInterval(0);
    connect(m_turns, &QTimer::timeout, this, [this] { Turn(); });
    // A change to the drawing made while the drawing of the view waits for its turn ends it first;
    // the view is drawn again after.
    host::SetPausedWalkEnd([this] {
        if (m_job != nullptr && !m_job->thread->OnWorkThread())
            EndJob();
    });
}

DrawingView::~DrawingView() {
    host::SetPausedWalkEnd(nullptr);
    EndJob();
}

ViewContent DrawingView::Showing() const {
    ViewContent shown;
    AcApDocument* doc = m_host.documents().curDocument();
    AcDbDatabase* db = doc != nullptr ? doc->database() : nullptr;
    shown.document = doc;
    shown.database = db;
    if (db != nullptr) {
        shown.changes = host::ChangeCount(*db);
        shown.model = db->tilemode();
        shown.paperSpace = db->paperSpaceId();
    }
    shown.regenerations = m_host.Regenerations();
    const ViewState& view = m_host.views().Current();
    shown.center = view.center;
    shown.height = view.height;
    shown.dcsToWorld = m_host.views().DcsToWorld();
    shown.size = size();
    return shown;
}

void DrawingView::FollowWidget() {
    // The view's width and the screen size follow the window, so that picks, windows and what the
    // view shows agree with what the person sees.
    ViewState& view = m_host.views().Current();
    view.width = view.height * std::max(width(), 1) / std::max(height(), 1);
    m_host.sysVars().SetInternal(CString("SCREENSIZE"), AcGePoint3d(width(), height(), 0.0));
}

void DrawingView::Refresh() {
    FollowWidget();
    // What is shown follows at once: the last picture where the view now puts it, what the waiting
    // prompt draws over it.
    update();
    m_schedule.Ask();
    GiveTurns();
}

void DrawingView::GiveTurns() {
    if (m_schedule.Busy(ModalWindowOpen()) && !m_turns->isActive())
        m_turns->start();
}

bool DrawingView::Busy() const {
    return m_schedule.Busy(ModalWindowOpen());
}

void DrawingView::DrawNow() {
    if (m_drawingNow)
        return;
    m_drawingNow = true;
    m_schedule.Forced(true);
    Refresh();
    while (m_schedule.Busy(false)) {
        Turn();
        // The window's events, through the break pump (at most every 50 ms): Esc, a zoom, the
        // close box.
        if (m_schedule.Busy(false))
            host::EscPresses();
    }
    m_schedule.Forced(false);
    m_drawingNow = false;
    repaint();
}

void DrawingView::AllowDrawing(bool allowed) {
    m_schedule.CommandLineWaits(allowed);
    if (allowed)
        GiveTurns();
    else if (m_job != nullptr)
        Turn();
}

DrawingView::Part DrawingView::Underway() const {
    return m_job != nullptr ? m_job->part : Part::None;
}

void DrawingView::StopDrawing() {
    m_schedule.StopAsked();
}

void DrawingView::ForgetShown() {
    EndJob();
    m_schedule.Forget();
}

void DrawingView::Turn() {
    using Step = ViewSchedule::Step;
    for (;;) {
        switch (m_schedule.Next(Showing(), HighlightStale(), ModalWindowOpen())) {
        case Step::Hold:
        case Step::Idle:
            m_turns->stop();
            return;
        case Step::End:
            EndJob();
            break;
        case Step::Start:
            StartJob();
            break;
        case Step::Resume:
            if (ResumeJob()) {
                if (ShowJob())
                    m_schedule.Finished();
                else
                    m_schedule.Failed();
            }
            return;
        }
    }
}

const std::vector<AcDbObjectId>* DrawingView::Selected() const {
    const InputRequest request = m_host.processor().Request();
    return request.kind == InputRequest::Kind::Selection && request.selected != nullptr &&
                   !request.selected->empty()
               ? request.selected
               : nullptr;
}

bool DrawingView::HighlightStale() {
    const std::vector<AcDbObjectId>* selected = Selected();
    if (selected == nullptr) {
        m_highlight.reset();
        return false;
    }
    return !(m_highlight && m_highlight->ids == *selected && m_highlight->drawing == m_shownDrawing);
}

void DrawingView::StartJob() {
    const bool draw = m_schedule.StartDraws();
    auto job = std::make_unique<Job>();
    job->size = size();
    job->draw = draw;
    // A new drawing needs the highlight of the selection; the drawing shown needs it when the one
    // over it is of another selection.
    if (const std::vector<AcDbObjectId>* selected = Selected();
        selected != nullptr && (draw || HighlightStale()))
        job->highlight = *selected;
    job->drawing = draw ? m_drawings + 1 : m_shownDrawing;
    // Esc pressed meanwhile is left for the command that may be running: it stops too.
    job->presses = m_host.keys().EscPresses();
    job->mostWork = m_mostWork;
    if (draw) {
        ++m_drawings;
        m_slicesBefore += m_lastPaint.slices;
        m_lastPaint = PaintCount{};
    }
    Job* made = job.get();
    job->thread = std::make_unique<TurnThread>([this, made] {
        const std::function<bool()> stopped = [this, made] {
            return made->ending || m_host.keys().EscPresses() != made->presses;
        };
        // The budgets opened inside the drawing look at its stop, not at the command's Esc.
        const host::ThreadStopLook look(stopped);
        made->turnStarted = std::chrono::steady_clock::now();
        const std::function<bool()> turn = [made, &stopped] {
            if (std::chrono::steady_clock::now() - made->turnStarted >= kTurn) {
                made->thread->Pause();
                made->turnStarted = std::chrono::steady_clock::now();
            }
            return stopped();
        };
        if (made->draw) {
            made->part = Part::Drawing;
            made->image = RenderCurrentView(m_host, made->size.width(), made->size.height(), turn,
                                            &made->notes, &m_lastPaint, made->mostWork);
        }
        // Esc stopped the drawing: the highlight after it is not drawn.
        if (made->highlight && !made->notes.stopped) {
            made->part = Part::Highlight;
            made->drawn = DrawViewHighlight(m_host, made->size, *made->highlight, turn);
        }
    });
    m_job = std::move(job);
}

bool DrawingView::ResumeJob() {
    AcApDocument* doc = m_host.documents().curDocument();
    AcDbDatabase* db = doc != nullptr ? doc->database() : nullptr;
    const Adesk::UInt64 before = db != nullptr ? host::ChangeCount(*db) : 0;
    bool ended = true;
    try {
        ended = m_job->thread->Resume();
    } catch (const std::bad_alloc&) {
        m_job->failure = CString("内存不足");
    } catch (const std::exception& error) {
        m_job->failure = CString::FromUtf8(error.what());
    }
    // What the drawing's own draws changed (a value an entity's draw set and left) is no reason to
    // draw it again.
    if (db != nullptr)
        m_schedule.OwnChanges(host::ChangeCount(*db) - before);
    return ended;
}

void DrawingView::EndJob() {
    if (m_job == nullptr || m_job->thread->OnWorkThread())
        return;
    m_job->ending = true;
    while (!ResumeJob()) {
    }
    const bool kept = !m_job->failure && m_host.keys().EscPresses() != m_job->presses;
    if (kept || m_job->failure)
        ShowJob();
    m_job.reset();
    m_schedule.Ended(kept);
}

bool DrawingView::ShowJob() {
    const std::unique_ptr<Job> job = std::move(m_job);
    std::vector<CString> told;
    if (job->failure) {
        // What the view showed stays; the host goes on.
        told.push_back(CString("视图：绘制失败（") + *job->failure + CString("），视图未能更新"));
        Tell(told);
        return false;
    }
    if (job->draw) {
        m_image = std::move(job->image);
        m_shownDrawing = job->drawing;
        told = ViewDrawingNotes(job->notes, m_lastPaint);
    }
    if (job->highlight && job->drawn) {
        ++m_highlights;
        if (job->drawn->stopped)
            told.push_back(CString("已按 Esc 键中断选择集的亮显，只亮显了一部分。"));
        if (job->drawn->bounded) {
            CString line;
            line.Format(CString("视图：选择集的亮显已达上限（每遍 %d 段），其余部分未亮显"),
                        static_cast<int>(kMostHighlightSegments));
            told.push_back(line);
        }
        m_highlight = Highlight{*job->highlight, job->drawing, std::move(*job->drawn)};
    } else if (job->highlight) {
        m_highlight = Highlight{*job->highlight, job->drawing, ViewHighlight{}};
    }
    Tell(told);
    update();
    return true;
}

void DrawingView::Tell(const std::vector<CString>& lines) {
    if (lines.empty())
        return;
    for (const CString& line : lines)
        m_host.commandLine().Write(CString("\n") + line);
    // The prompt that waits is the last line again: the answer is typed after it.
    const CommandProcessor& processor = m_host.processor();
    if (processor.PromptWaiting())
        m_host.commandLine().WritePrompt(processor.WaitingPrompt());
}

void DrawingView::ZoomAbout(const QPointF& pixel, double factor) {
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    ViewState& view = m_host.views().Current();
    const AcGePoint2d kept = DcsAt(view, width(), height(), pixel.x() + 0.5, pixel.y() + 0.5);
    const double height = view.height / factor;
    if (!(height > 1e-9) || !(height < 1e15))
        return;
    view.center =
        AcGePoint2d(kept.x - (kept.x - view.center.x) / factor, kept.y - (kept.y - view.center.y) / factor);
    view.height = height;
    Refresh();
}

void DrawingView::PanBy(const QPointF& pixels) {
    ViewState& view = m_host.views().Current();
    const double scale = Scale(view, height());
    view.center = AcGePoint2d(view.center.x - pixels.x() / scale, view.center.y + pixels.y() / scale);
    Refresh();
}

void DrawingView::ZoomExtents() {
    AcApDocument* doc = m_host.documents().curDocument();
    AcDbDatabase* db = doc != nullptr ? doc->database() : nullptr;
    if (db == nullptr)
        return;
    // The drawing under way is of the view this one replaces, and measuring the extents reads what
    // it may hold: it ends first.
    EndJob();
    db->updateExt(true);
    const bool model = db->tilemode();
    const AcGePoint3d low = model ? db->extmin() : db->pextmin();
    const AcGePoint3d high = model ? db->extmax() : db->pextmax();
    if (!(low.x <= high.x) || !(low.y <= high.y))
        return;
    // The box of the extents' corners in display coordinates.
    const AcGeMatrix3d toDcs = m_host.views().DcsToWorld().inverse();
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const double x : {low.x, high.x})
        for (const double y : {low.y, high.y})
            for (const double z : {low.z, high.z}) {
                const AcGePoint3d p = toDcs * AcGePoint3d(x, y, z);
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
    ViewState& view = m_host.views().Current();
    const double aspect = static_cast<double>(std::max(width(), 1)) / std::max(height(), 1);
    view.center = AcGePoint2d((minX + maxX) / 2, (minY + maxY) / 2);
    view.height = std::max({maxY - minY, (maxX - minX) / aspect, 1e-6}) * 1.05;
    Refresh();
}

void DrawingView::Send(const CString& line, bool move) {
    if (m_send)
        m_send(line, move);
}

CString DrawingView::PointText(const QPointF& pixel) const {
    const AcGePoint3d p = UcsPointAt(m_host, width(), height(), pixel.x(), pixel.y());
    CString text;
    text.Format(CString("%.17g,%.17g,%.17g"), p.x, p.y, p.z);
    return text;
}

std::optional<QTransform> DrawingView::ShownPlacement() const {
    const std::optional<ViewContent>& shown = m_schedule.Shown();
    if (!shown || m_image.isNull())
        return std::nullopt;
    // A point d of the display plane is at u = W / 2 + (d - c) s on a picture W wide whose view
    // has centre c and s pixels a unit (y the other way): the shown picture's u to this view's is
    // a scale and a shift.
    const ViewContent now = Showing();
    if (!shown->SamePlane(now))
        return std::nullopt;
    const double was = shown->size.height() / std::max(shown->height, 1e-300);
    const double is = now.size.height() / std::max(now.height, 1e-300);
    const double k = is / was;
    const double dx = width() / 2.0 - k * shown->size.width() / 2.0 + (shown->center.x - now.center.x) * is;
    const double dy = height() / 2.0 - k * shown->size.height() / 2.0 - (shown->center.y - now.center.y) * is;
    return QTransform(k, 0.0, 0.0, k, dx, dy);
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The last drawing finished, where the current view puts it; the highlight over it, once, where
    // the objects it shows are; what the prompt draws over them.
    if (const std::optional<QTransform> placed = ShownPlacement()) {
        painter.save();
        painter.setTransform(*placed);
        painter.drawImage(0, 0, m_image);
        PaintSelection(painter);
        painter.restore();
    }
    PaintOverlay(painter);
}

void DrawingView::PaintOverlay(QPainter& painter) {
    const auto pixel = [this](const AcGePoint3d& world) {
        return PixelOfWorldPoint(m_host, width(), height(), world) + QPointF(0.5, 0.5);
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    // What jigs and point monitors draw for the cursor, each primitive in its colour, texts as texts.
    for (const DrawnPrimitive& primitive : m_host.transientGraphics().Primitives()) {
        const QColor colour = ColourOf(primitive);
        if (primitive.kind == DrawnPrimitive::Kind::Text) {
            PaintText(painter, primitive, colour);
            continue;
        }
        painter.setPen(QPen(colour, 1));
        for (const Segment& segment : PrimitiveSegments(primitive))
            painter.drawLine(pixel(segment.first), pixel(segment.second));
    }
    if (!m_cursor)
        return;
    const InputRequest request = m_host.processor().Request();
    const QPointF at = *m_cursor + QPointF(0.5, 0.5);
    if (request.base &&
        (request.kind == InputRequest::Kind::Point || request.kind == InputRequest::Kind::Corner)) {
        const QPointF base = pixel(m_host.views().UcsToWorld() * *request.base);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        if (request.kind == InputRequest::Kind::Point)
            painter.drawLine(base, at);
        else
            painter.drawRect(QRectF(base, at).normalized());
    }
    if (request.kind == InputRequest::Kind::Selection) {
        if (m_dragStart) {
            // A window (dragged to the right) is solid and blue, a crossing dashed and green.
            const bool window = at.x() >= m_dragStart->x();
            const QColor colour = window ? QColor(0, 90, 255) : QColor(0, 160, 60);
            painter.setPen(QPen(colour, 1, window ? Qt::SolidLine : Qt::DashLine));
            QColor fill = colour;
            fill.setAlpha(40);
            painter.setBrush(fill);
            painter.drawRect(QRectF(*m_dragStart + QPointF(0.5, 0.5), at).normalized());
            painter.setBrush(Qt::NoBrush);
        } else {
            const std::optional<SysVarValue> box = m_host.sysVars().Get(CString("PICKBOX"));
            const double half = box ? std::get<int>(*box) : 3;
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(QRectF(at - QPointF(half, half), at + QPointF(half, half)));
        }
    }
}

void DrawingView::PaintText(QPainter& painter, const DrawnPrimitive& text, const QColor& colour) {
    if (text.text.IsEmpty())
        return;
    const QPointF at = PixelOfWorldPoint(m_host, width(), height(), text.center) + QPointF(0.5, 0.5);
    const AcGeVector3d direction =
        text.startVector.isZeroLength() ? AcGeVector3d(1.0, 0.0, 0.0) : text.startVector.normal();
    const QPointF ahead =
        PixelOfWorldPoint(m_host, width(), height(), text.center + direction) + QPointF(0.5, 0.5);
    const double capPixels = text.height * Scale(m_host.views().Current(), height());
    if (!(capPixels >= 1.0) || capPixels > 4.0 * height())
        return;
    // The text's height is the height of its capitals: the font is sized so that they are that tall.
    QFont font = this->font();
    font.setPixelSize(100);
    const double cap = QFontMetricsF(font).capHeight();
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(100.0 * capPixels / (cap > 0.0 ? cap : 70.0)))));
    painter.save();
    painter.translate(at);
    painter.rotate(std::atan2(ahead.y() - at.y(), ahead.x() - at.x()) * 180.0 / std::numbers::pi);
    painter.scale(text.widthFactor > 0.0 ? text.widthFactor : 1.0, 1.0);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(0.0, 0.0), QString::fromUtf16(text.text.Utf16().data(),
                                                           static_cast<qsizetype>(text.text.Utf16().size())));
    painter.restore();
}

void DrawingView::PaintSelection(QPainter& painter) {
    if (!m_highlight || m_highlight->drawing != m_shownDrawing || m_highlight->drawn.image.isNull())
        return;
    if (const std::vector<AcDbObjectId>* selected = Selected();
        selected != nullptr && *selected == m_highlight->ids)
        painter.drawImage(0, 0, m_highlight->drawn.image);
}

void DrawingView::resizeEvent(QResizeEvent*) {
    Refresh();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (event->button() == Qt::MiddleButton) {
        m_panFrom = at;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    switch (m_host.processor().Request().kind) {
    case InputRequest::Kind::Point:
    case InputRequest::Kind::Corner:
    case InputRequest::Kind::Drag:
        Send(PointText(at));
        break;
    case InputRequest::Kind::Selection:
        m_dragStart = at;
        break;
    default:
        break;
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    m_cursor = at;
    if (m_panFrom) {
        PanBy(at - *m_panFrom);
        m_panFrom = at;
    }
    Send(CString("::move ") + PointText(at), true);
    update();
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (event->button() == Qt::MiddleButton) {
        m_panFrom.reset();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_dragStart)
        return;
    const QPointF start = *m_dragStart;
    m_dragStart.reset();
    update();
    if (m_host.processor().Request().kind != InputRequest::Kind::Selection)
        return;
    const QPointF moved = at - start;
    if (std::hypot(moved.x(), moved.y()) < kDragPixels) {
        Send(PointText(start));
        return;
    }
    Send(CString(at.x() >= start.x() ? "W" : "C"));
    Send(PointText(start));
    Send(PointText(at));
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton)
        ZoomExtents();
    else
        mousePressEvent(event);
}

void DrawingView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0)
        ZoomAbout(event->position(), std::pow(kWheelZoom, notches));
    event->accept();
}

void DrawingView::leaveEvent(QEvent*) {
    m_cursor.reset();
    update();
}

} // namespace host::app
