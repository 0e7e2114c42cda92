// Draws the pictures of the settings dialogs into res/images: the two ways crossing lines are
// drawn in a PDF (the upper bar covering the lower ones, or mixed where they cross), the four
// sheet turnings (clockwise or counter-clockwise, to landscape or to portrait), the about box's
// logo and the "clear" button's icons (hover and rest).
//
// Build and run from the repository root:
//   g++ -std=c++20 -fPIC scripts/make_settings_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o /tmp/make_settings_pictures && QT_QPA_PLATFORM=offscreen /tmp/make_settings_pictures res/images

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

const QColor Paper(250, 250, 245);

// Three bars crossing: with `mixed` the crossings blend the colours, else the last bar covers.
QImage Crossing(bool mixed) {
    QImage image(44, 44, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter p(&image);
    const QColor colours[3] = {QColor(220, 0, 0), QColor(0, 160, 0), QColor(0, 60, 220)};
    const QRect bars[3] = {QRect(6, 8, 32, 8), QRect(18, 4, 8, 36), QRect(6, 28, 32, 8)};
    for (int k = 0; k < 3; ++k) {
        QColor c = colours[k];
        if (mixed)
            c.setAlpha(140);
        p.fillRect(bars[k], c);
    }
    return image;
}

void Sheet(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.drawRect(QRectF(r.right() - r.width() / 3, r.bottom() - r.height() / 5, r.width() / 3, r.height() / 5));
}

// A sheet before and after a quarter turn, with a curved arrow showing the direction.
QImage Turning(bool clockwise, bool to_landscape) {
    QImage image(46, 42, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF before = to_landscape ? QRectF(4, 6, 14, 20) : QRectF(2, 10, 20, 14);
    const QRectF after = to_landscape ? QRectF(24, 12, 20, 14) : QRectF(28, 8, 14, 20);
    Sheet(p, before);
    Sheet(p, after);
    QPainterPath arc;
    const QRectF circle(12, 26, 22, 14);
    arc.arcMoveTo(circle, clockwise ? 160 : 20);
    arc.arcTo(circle, clockwise ? 160 : 20, clockwise ? -140 : 140);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    const QPointF tip = arc.currentPosition();
    const double dx = clockwise ? -4 : 4;
    QPainterPath head;
    head.moveTo(tip + QPointF(dx, -4));
    head.lineTo(tip + QPointF(dx * 0.2, 3));
    head.lineTo(tip + QPointF(-dx, -1));
    p.setBrush(QColor(200, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawPath(head);
    return image;
}

// The about box's logo: a stack of sheets and a printer roll in the product's green.
QImage Logo() {
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(QColor(170, 210, 150));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 2; k >= 0; --k) {
        const QRectF r(22 + k * 8, 18 + k * 8, 56, 72);
        p.setPen(QPen(QColor(40, 90, 40), 2));
        p.setBrush(Qt::white);
        p.drawRect(r);
    }
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(QPointF(30, 36), QPointF(70, 36));
    p.drawLine(QPointF(30, 46), QPointF(70, 46));
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 70, 20));
    p.drawText(QRectF(22, 54, 56, 30), Qt::AlignCenter, QString::fromUtf8("Z"));
    return image;
}

// The clear button's icon: a broom stroke over a sheet; the rest icon is paler.
QImage Clear_Icon(bool hover) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = hover ? QColor(200, 30, 30) : QColor(225, 140, 140);
    p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(50, 50));
    p.drawLine(QPointF(50, 14), QPointF(14, 50));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_settings_pictures FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/";
    const bool ok = Crossing(false).save(folder + "pdf_lines_cover.png") &&
                    Crossing(true).save(folder + "pdf_lines_merge.png") &&
                    Turning(true, true).save(folder + "turn_cw_to_landscape.png") &&
                    Turning(false, true).save(folder + "turn_ccw_to_landscape.png") &&
                    Turning(true, false).save(folder + "turn_cw_to_portrait.png") &&
                    Turning(false, false).save(folder + "turn_ccw_to_portrait.png") &&
                    Logo().save(folder + "about_logo.png") &&
                    Clear_Icon(true).save(folder + "clear_hover.png") &&
                    Clear_Icon(false).save(folder + "clear.png");
    return ok ? 0 : 1;
}
