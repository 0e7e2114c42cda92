#pragma once
// Qt widgets that need a hook Win32 has and Qt lacks. Private to host/gui.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace host::gui::detail {

// A combo box that reports its list opening (before it opens) and closing.
class NotifyingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    std::function<void()> onCloseUp;
    void showPopup() override;
    void hidePopup() override;
};

// The top-level widget of a dialog: paints its background, then lets the dialog's WM_PAINT
// handler draw through CPaintDC.
class DialogWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button that asks its owner to draw it (DrawItem) while its style has BS_OWNERDRAW, which
// a subclass may add after creation.
class OwnerDrawButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A static that asks its owner to draw it while its style is SS_OWNERDRAW.
class OwnerDrawLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes a list box owner-drawn (LBS_OWNERDRAWFIXED): each line is drawn by the owner with
// ODA_DRAWENTIRE, then ODA_FOCUS on the line that has the focus.
void MakeOwnerDrawn(QListWidget* list);

} // namespace host::gui::detail
