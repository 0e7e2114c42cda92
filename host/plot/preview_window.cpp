#include "host/plot/preview_window.h"

#include "host/plot/preview_keys.h"
#include "host/plot/preview_window_widget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

namespace host::plot {

namespace {

// The page is shown whole, at most this share of the screen.
constexpr double kScreenShare = 0.8;
constexpr QSize kFallbackArea(1200, 800);

std::optional<UINT> VirtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    default:
        return std::nullopt;
    }
}

QSize ShownArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return kFallbackArea;
    const QSize available = screen->availableSize();
    return {static_cast<int>(available.width() * kScreenShare),
            static_cast<int>(available.height() * kScreenShare)};
}

} // namespace

bool PreviewWindowAvailable() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int RunPreviewWindow(const std::string& pngPath, PreviewButtons buttons) {
    const QImage page(QString::fromStdString(pngPath));
    if (page.isNull())
        return kPreviewCancel;
    PreviewWindow window(page, buttons, QApplication::activeWindow());
    return window.exec();
}

PreviewWindow::PreviewWindow(const QImage& page, PreviewButtons buttons, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("打印预览"));
    setModal(true);
    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap::fromImage(
        page.scaled(ShownArea().boundedTo(page.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picture->setStyleSheet(QStringLiteral("background: #808080; padding: 8px;"));

    auto* row = new QHBoxLayout;
    row->addStretch();
    const auto add = [&](int status, const char* text) {
        auto* pushed = new QPushButton(QString::fromUtf8(text), this);
        pushed->setAutoDefault(false);
        connect(pushed, &QPushButton::clicked, this, [this, status] { done(status); });
        row->addWidget(pushed);
        m_buttons[status] = pushed;
    };
    if (buttons.previous)
        add(kPreviewPrevious, "上一张(&B)");
    if (buttons.next)
        add(kPreviewNext, "下一张(&N)");
    add(kPreviewPlot, "打印(&P)");
    add(kPreviewClose, "关闭(&C)");
    m_buttons[kPreviewClose]->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(picture, 1);
    column->addLayout(row);
}

QPushButton* PreviewWindow::button(int status) const {
    const auto it = m_buttons.find(status);
    return it == m_buttons.end() ? nullptr : it->second;
}

void PreviewWindow::reject() {
    done(kPreviewCancel);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    const std::optional<UINT> key = VirtualKey(event->key());
    if (!key) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (PressPreviewKey(*key))
        done(kPreviewCancel);
}

} // namespace host::plot
