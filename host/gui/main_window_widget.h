#pragma once
// Makes a Qt widget the host's main window (the windowed host's window); nullptr goes back to the
// console's hidden one. Includes Qt: for the host program only.

class QWidget;

namespace host::gui {

void SetMainWindowWidget(QWidget* widget);

} // namespace host::gui
