#include "canvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One application for the whole run, on the offscreen platform unless the environment names one.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "host_gui_dc_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

COLORREF ToColorRef(QRgb c) {
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

} // namespace

Canvas::Canvas(int width, int height, QColor fill)
    : image(width, height, QImage::Format_ARGB32_Premultiplied) {
    image.fill(fill);
    dc.AttachToImage(&image);
}

COLORREF Canvas::At(int x, int y) const {
    return ToColorRef(image.pixel(x, y));
}

QRect Canvas::Ink(COLORREF colour, QRect area) const {
    if (area.isNull())
        area = image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (At(x, y) != colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int Canvas::CountOther(COLORREF colour, QRect area) const {
    if (area.isNull())
        area = image.rect();
    return area.width() * area.height() - Count(colour, area);
}

int Canvas::Count(COLORREF colour, QRect area) const {
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += At(x, y) == colour ? 1 : 0;
    }
    return n;
}
