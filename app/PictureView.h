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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage* picture_ = nullptr;
};

}  // namespace travik
