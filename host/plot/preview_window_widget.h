#pragma once
// The preview window's widget (see preview_window.h), for the window code and its tests.

#include "host/plot/plot_preview.h"

#include <QDialog>
#include <QImage>

#include <map>

class QPushButton;

namespace host::plot {

class PreviewWindow : public QDialog {
public:
    PreviewWindow(const QImage& page, PreviewButtons buttons, QWidget* parent = nullptr);

    // The button that answers the status; null when it is not offered.
    QPushButton* button(int status) const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::map<int, QPushButton*> m_buttons;
};

} // namespace host::plot
