#include "app/PictureView.h"

#include <QMouseEvent>
#include <QPainter>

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
