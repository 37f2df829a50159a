// The drawing surface: the window's frame (a window-sized QImage the main window composes
// and the tools draw into) shown at the top-left of the view area, the mouse handed to the
// window, the wheel and the middle button (or Space held) kept for zooming and panning.
// The view area around it holds the scroll bars, which follow the view.
#pragma once

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

namespace travik {

class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The frame to show at the view's top-left corner; null shows nothing. Beyond the
    // frame the view shows its dark background and takes no press.
    void SetPicture(const QImage* picture);

    std::function<void(Qt::MouseButton, QPoint)> MouseDown;
    std::function<void(QPoint)> MouseMove;
    std::function<void(Qt::MouseButton, QPoint)> MouseUp;
    // A wheel turned by `steps` notches (positive away from the user) over `at`.
    std::function<void(int steps, QPoint at)> Wheel;
    // A pan drag moved by (dx, dy) window pixels: the picture follows the hand.
    std::function<void(int dx, int dy)> Pan;
    // Painted over the picture, never into it (lines waiting to be accepted).
    std::function<void(QPainter&)> Overlay;

    // Space held: a left drag pans instead of reaching the tools.
    void SetSpaceHeld(bool held);
    bool Panning() const { return panning_; }

    // The snapping marker drawn over the picture (not into it): a square on a vertex, a
    // circle on a node, a cross on a segment; kind 0 shows none.
    enum MarkerKind { NoMarker = 0, VertexMarker, NodeMarker, SegmentMarker };
    void SetMarker(MarkerKind kind, QPoint at);
    MarkerKind Marker() const { return marker_; }
    QPoint MarkerAt() const { return markerAt_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool InFrame(QPoint p) const;

    const QImage* picture_ = nullptr;
    MarkerKind marker_ = NoMarker;
    QPoint markerAt_;
    bool spaceHeld_ = false;
    bool panning_ = false;
    Qt::MouseButton panButton_ = Qt::NoButton;
    QPoint panFrom_;
    int wheelAngle_ = 0;  // eighths of a degree not yet a whole notch (fine-grained wheels)
};

// The scroll area of the view: its viewport holds the PictureView, always as large as the
// viewport; its scroll bars are set by the window from the view and report the operator's
// moves of them, and never move the picture themselves.
class ViewArea : public QAbstractScrollArea {
public:
    explicit ViewArea(QWidget* parent = nullptr);
    void SetView(PictureView* view);

    std::function<void()> Resized;
    std::function<void(int x, int y)> Scrolled;  // the bars' values, moved by the operator

    // Sets both bars without reporting it: the range [0, extent - page], the page and the
    // value.
    void SetBars(QSize extent, QSize page, QPoint value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    PictureView* view_ = nullptr;
    bool setting_ = false;
};

}  // namespace travik
