#include "host/app/drawing_view.h"

#include "host/ed/editor_host.h"
#include "host/plot/backends/cairo_page.h"
#include "host/plot/frontend/frontend.h"

#include <QPainter>

namespace host::app {

namespace {

constexpr host::plot::PageRgb kPaper = 0xFFFFFF;

// Page millimetres are image pixels: the page is the image.
host::plot::Page ViewPage(EditorHost& host, AcDbDatabase& db, int width, int height) {
    host::plot::Page page;
    page.widthMm = width;
    page.heightMm = height;
    page.background = kPaper;
    const ViewState& view = host.views().Current();
    const double halfHeight = view.height / 2.0;
    const double halfWidth = halfHeight * width / height;
    host::plot::PlacementRequest request;
    request.window = {view.center.x - halfWidth, view.center.y - halfHeight, view.center.x + halfWidth,
                      view.center.y + halfHeight};
    request.printable = {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    host::plot::FrontendOptions options;
    options.mapping = host::plot::PageMapping::Place(request);
    if (!options.mapping.valid())
        return page;
    options.worldToPlot = host.views().DcsToWorld().inverse();
    host::plot::ClipRegion clip;
    clip.polygon = {{0.0, 0.0}, {page.widthMm, 0.0}, {page.widthMm, page.heightMm}, {0.0, page.heightMm}};
    options.windowClip.push_back(std::move(clip));
    const bool model = db.tilemode();
    host::plot::DrawSpace(db, model ? db.modelSpaceId() : db.paperSpaceId(), !model, options, page);
    return page;
}

} // namespace

QImage RenderCurrentView(EditorHost& host, int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    AcApDocument* doc = host.documents().curDocument();
    if (doc == nullptr || doc->database() == nullptr)
        return image;
    const host::plot::Page page = ViewPage(host, *doc->database(), image.width(), image.height());
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                                            static_cast<int>(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    host::plot::CairoPageSetup setup;
    setup.deviceHeight = image.height();
    setup.thinnestLineMm = 1.0; // one pixel
    setup.paintBackground = true;
    host::plot::DrawPage(cr, page, setup);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return image;
}

DrawingView::DrawingView(EditorHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    setMinimumSize(320, 200);
}

void DrawingView::Refresh() {
    m_image = RenderCurrentView(m_host, width(), height());
    update();
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, m_image);
}

void DrawingView::resizeEvent(QResizeEvent*) {
    Refresh();
}

} // namespace host::app
