// The drawing surface: shows the map picture (a QImage the window owns and draws into) and
// hands the mouse to the window. Its paint event only shows the bitmap.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

namespace travik {

class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The picture to show; the view sizes itself to it. Null shows nothing.
    void SetPicture(const QImage* picture);

    std::function<void(Qt::MouseButton, QPoint)> MouseDown;
    std::function<void(QPoint)> MouseMove;
    std::function<void(Qt::MouseButton, QPoint)> MouseUp;
    // Painted over the picture, never into it (lines waiting to be accepted).
    std::function<void(QPainter&)> Overlay;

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

private:
    const QImage* picture_ = nullptr;
    MarkerKind marker_ = NoMarker;
    QPoint markerAt_;
};

}  // namespace travik
