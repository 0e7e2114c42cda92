#pragma once
// The main window's drawing view: the current document's current space as its view shows it,
// drawn by the plot renderer (frontend and cairo page drawing) into an image of the widget's size.

#include <QImage>
#include <QWidget>

namespace host {
class EditorHost;
}

namespace host::app {

// The image of the current view at `width` x `height` pixels: white paper, the view's height
// filling the image's height. White alone when there is no document.
QImage RenderCurrentView(EditorHost& host, int width, int height);

class DrawingView : public QWidget {
public:
    DrawingView(EditorHost& host, QWidget* parent);
    // Draws the image again (after a command, on a resize).
    void Refresh();
    const QImage& Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    EditorHost& m_host;
    QImage m_image;
};

} // namespace host::app
