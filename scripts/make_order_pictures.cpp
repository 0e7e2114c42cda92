// Draws the sheet-order pictures of res/images: for each of the nine orders a 3 x 3 grid of
// sheets with the walking path through them and a strip of nine tabs along the top edge (the tab
// of the shown order red, the others blue). Order 9 carries the words 按选择顺序 instead of a
// path. Two cursors show which way a click on the picture steps. The "pos" series shows sheets ordered by
// position only; the "prio" series shows sheets ordered by frame priority and drawing number, the reading
// order breaking ties; the "area" series, for the old batch to paper, has its tabs along the bottom edge.
//
// Build and run from the repository root:
//   g++ -std=c++20 -fPIC scripts/make_order_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o /tmp/make_order_pictures && QT_QPA_PLATFORM=offscreen /tmp/make_order_pictures res/images

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Width = 220;
constexpr int Height = 160;
constexpr int Tab_Strip = 10;

// Grid cell (column, row from the top) of the k-th sheet taken in reading order `order` (1..8).
std::array<QPoint, 9> Walk(int order) {
    std::array<QPoint, 9> cells;
    for (int k = 0; k < 9; ++k) {
        const int major = k / 3;
        const int minor = k % 3;
        int column = 0;
        int row = 0;
        switch (order) {
        case 1:
            row = major, column = minor;
            break;
        case 2:
            row = major, column = 2 - minor;
            break;
        case 3:
            row = 2 - major, column = minor;
            break;
        case 4:
            row = 2 - major, column = 2 - minor;
            break;
        case 5:
            column = major, row = 2 - minor;
            break;
        case 6:
            column = 2 - major, row = 2 - minor;
            break;
        case 7:
            column = major, row = minor;
            break;
        default:
            column = 2 - major, row = minor;
            break;
        }
        cells[k] = QPoint(column, row);
    }
    return cells;
}

enum class Series { Position, Priority, Area };

// The tabs lie along the top edge, or along the bottom edge for the area series.
bool g_Tabs_At_Bottom = false;

QRectF Cell_Rect(QPoint cell) {
    const double left = 11, top = g_Tabs_At_Bottom ? 12 : Tab_Strip + 18, cell_w = 58, cell_h = 34,
                 gap_x = 12, gap_y = 6;
    return QRectF(left + cell.x() * (cell_w + gap_x), top + cell.y() * (cell_h + gap_y), cell_w, cell_h);
}

void Draw_Tabs(QPainter& p, int order) {
    const double tab = (Width - 8.0) / 9.0;
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(8);
    p.setFont(font);
    for (int k = 1; k <= 9; ++k) {
        const QRectF r(4 + (k - 1) * tab + 1, g_Tabs_At_Bottom ? Height - Tab_Strip : 0, tab - 2, Tab_Strip);
        p.setPen(Qt::NoPen);
        p.setBrush(k == order ? QColor(220, 0, 0) : QColor(40, 80, 200));
        p.drawRect(r);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QString::number(k));
    }
}

void Draw_Arrow(QPainter& p, QPointF from, QPointF to) {
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double size = 6;
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - QPointF(size * std::cos(angle - 0.45), size * std::sin(angle - 0.45)));
    head.lineTo(to - QPointF(size * std::cos(angle + 0.45), size * std::sin(angle + 0.45)));
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// The picture of `order`; the priority series marks the top row's frames as the higher priority.
QImage Picture(int order, Series series) {
    const bool by_priority = series == Series::Priority;
    g_Tabs_At_Bottom = series == Series::Area;
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Draw_Tabs(p, order);
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(11);
    p.setFont(font);
    const auto walk = Walk(order == 9 ? 1 : order);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRectF r = Cell_Rect(QPoint(column, row));
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(by_priority && row == 0 ? QColor(255, 236, 200) : QColor(255, 255, 255));
            p.drawRect(r);
            // A title block in the lower right corner of each sheet.
            p.drawRect(QRectF(r.right() - 22, r.bottom() - 9, 22, 9));
        }
    if (order == 9) {
        const QPoint selection[9] = {{1, 1}, {0, 2}, {2, 0}, {0, 0}, {2, 2}, {1, 0}, {2, 1}, {0, 1}, {1, 2}};
        p.setPen(QColor(0, 0, 160));
        for (int k = 0; k < 9; ++k)
            p.drawText(Cell_Rect(selection[k]).adjusted(0, 0, 0, -9), Qt::AlignCenter,
                       QString::number(k + 1));
        QFont words("Noto Sans CJK SC");
        words.setPixelSize(16);
        words.setBold(true);
        p.setFont(words);
        const QRectF band(30, Height / 2.0 - 4, Width - 60, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRoundedRect(band, 4, 4);
        p.setPen(QColor(200, 0, 0));
        p.drawText(band, Qt::AlignCenter, QString::fromUtf8("按选择顺序"));
        return image;
    }
    p.setPen(QPen(QColor(200, 0, 0), 2));
    for (int k = 0; k + 1 < 9; ++k) {
        const QPointF a = Cell_Rect(walk[k]).center();
        const QPointF b = Cell_Rect(walk[k + 1]).center();
        const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y()) * 9.0;
        p.drawLine(a + d, b - d);
        Draw_Arrow(p, a + d, b - d);
    }
    p.setFont(font);
    for (int k = 0; k < 9; ++k) {
        const QRectF r = Cell_Rect(walk[k]);
        const QRectF label(r.center().x() - 8, r.center().y() - 8, 16, 16);
        p.setPen(QPen(QColor(0, 0, 160), 1));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(label);
        p.drawText(label, Qt::AlignCenter, QString::number(k + 1));
    }
    if (by_priority) {
        QFont note("Noto Sans CJK SC");
        note.setPixelSize(10);
        p.setFont(note);
        p.setPen(QColor(0, 110, 0));
        p.drawText(QRectF(0, Height - 14, Width, 14), Qt::AlignCenter,
                   QString::fromUtf8("先按图框优先级，再按图号"));
    }
    return image;
}

// The cursor shown over one half of the picture: an arrow pointing left (previous order) or right.
QImage Cursor(bool right) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(2, 16);
    arrow.lineTo(14, 4);
    arrow.lineTo(14, 11);
    arrow.lineTo(29, 11);
    arrow.lineTo(29, 21);
    arrow.lineTo(14, 21);
    arrow.lineTo(14, 28);
    arrow.closeSubpath();
    if (right)
        p.setTransform(QTransform(-1, 0, 0, 1, 32, 0));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0, 0, 200));
    p.drawPath(arrow);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_order_pictures FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int order = 1; order <= 9; ++order) {
        if (!Picture(order, Series::Position).save(folder + QString("/order_pos_%1.png").arg(order)) ||
            !Picture(order, Series::Priority).save(folder + QString("/order_prio_%1.png").arg(order)) ||
            !Picture(order, Series::Area).save(folder + QString("/order_area_%1.png").arg(order)))
            return 1;
    }
    return Cursor(false).save(folder + "/order_previous.png") && Cursor(true).save(folder + "/order_next.png")
               ? 0
               : 1;
}
