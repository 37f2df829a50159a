#include "app/PictureView.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace travik {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(0, 0);
}

void PictureView::SetPicture(const QImage* picture) {
    picture_ = picture;
    QSize size = picture_ && !picture_->isNull() ? picture_->size() : QSize(0, 0);
    setFixedSize(size);
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (!picture_ || picture_->isNull()) return;
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r.topLeft(), *picture_, r);
    if (Overlay) Overlay(p);
    if (marker_ == NoMarker) return;
    constexpr int kR = 6;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4}, {QColor(230, 0, 200), 2}}) {
        p.setPen(QPen(colour, width));
        const QRect box(markerAt_ - QPoint(kR, kR), QSize(2 * kR, 2 * kR));
        if (marker_ == VertexMarker) {
            p.drawRect(box);
        } else if (marker_ == NodeMarker) {
            p.drawEllipse(box);
        } else {
            p.drawLine(box.topLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomLeft());
        }
    }
}

void PictureView::SetMarker(MarkerKind kind, QPoint at) {
    if (kind == marker_ && at == markerAt_) return;
    constexpr int kReach = 10;  // the marker and its pen
    if (marker_ != NoMarker) update(QRect(markerAt_ - QPoint(kReach, kReach), QSize(2 * kReach, 2 * kReach)));
    marker_ = kind;
    markerAt_ = at;
    if (marker_ != NoMarker) update(QRect(markerAt_ - QPoint(kReach, kReach), QSize(2 * kReach, 2 * kReach)));
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (MouseDown) MouseDown(event->button(), event->position().toPoint());
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMove) MouseMove(event->position().toPoint());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseUp) MouseUp(event->button(), event->position().toPoint());
}

}  // namespace travik
