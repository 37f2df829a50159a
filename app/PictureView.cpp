/*
 * Shows a frame composed elsewhere and passes mouse events on through callbacks that may be left
 * unset. A press either starts a pan, which keeps moves and releases inside the widget until the
 * same button goes up, or goes to MouseDown if it falls on the frame. ViewArea keeps the view as
 * large as its viewport and reports bar movements through Scrolled, except while SetBars is
 * setting the bars itself.
 */
#include "app/PictureView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace travik {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // paintEvent covers the whole exposed area itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(0, 0);
}

void PictureView::SetPicture(const QImage* picture) {
    // Only the pointer is kept: the image must stay alive until another or null is set, and what
    // is drawn into it later appears only with the next repaint.
    picture_ = picture;
    update();
}

bool PictureView::InFrame(QPoint p) const {
    return picture_ && !picture_->isNull() && picture_->rect().contains(p);
}

void PictureView::SetSpaceHeld(bool held) {
    spaceHeld_ = held;
    if (!panning_) setCursor(held ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    const QRect frame = picture_ && !picture_->isNull() ? picture_->rect() : QRect();
    // The dark ground of the view beyond the frame, as a scroll box shows beyond its page.
    const QBrush ground = palette().brush(QPalette::Dark);
    const QRegion beyond = QRegion(r) - QRegion(frame);
    for (const QRect& piece : beyond) p.fillRect(piece, ground);
    if (frame.isEmpty()) return;
    const QRect shown = r & frame;
    if (!shown.isEmpty()) p.drawImage(shown.topLeft(), *picture_, shown);
    p.setClipRect(frame);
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
    // The box reaches 6 from the point and half the wider pen adds 2, so 10 covers both; a larger
    // marker needs a larger reach, or traces of it stay behind.
    constexpr int kReach = 10;  // the marker and its pen
    if (marker_ != NoMarker) update(QRect(markerAt_ - QPoint(kReach, kReach), QSize(2 * kReach, 2 * kReach)));
    marker_ = kind;
    markerAt_ = at;
    if (marker_ != NoMarker) update(QRect(markerAt_ - QPoint(kReach, kReach), QSize(2 * kReach, 2 * kReach)));
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool pan = event->button() == Qt::MiddleButton ||
                     (spaceHeld_ && event->button() == Qt::LeftButton);
    if (pan && !panning_) {
        panning_ = true;
        panButton_ = event->button();
        panFrom_ = at;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (panning_ || !InFrame(at)) return;
    if (MouseDown) MouseDown(event->button(), at);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (panning_) {
        // Each step is measured from the last position: x at 100, 103 and 107 reports 3 and then
        // 4.
        const QPoint d = at - panFrom_;
        panFrom_ = at;
        if (Pan && !d.isNull()) Pan(d.x(), d.y());
        return;
    }
    if (MouseMove) MouseMove(at);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (panning_) {
        // Only the button that began the pan ends it, even if Space has been let go meanwhile.
        if (event->button() == panButton_) {
            panning_ = false;
            setCursor(spaceHeld_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
        }
        return;
    }
    // There is no frame test here: a drag begun on the frame may end beyond it, and its release
    // must still be reported.
    if (MouseUp) MouseUp(event->button(), at);
}

void PictureView::wheelEvent(QWheelEvent* event) {
    event->accept();
    wheelAngle_ += event->angleDelta().y();
    // Three turns of 50 add up to 150, which reports one step and leaves 30 for later. The
    // division cuts toward zero, so -150 gives -1 and leaves -30.
    const int steps = wheelAngle_ / 120;
    if (steps == 0) return;
    wheelAngle_ -= steps * 120;
    if (Wheel) Wheel(steps, event->position().toPoint());
}

ViewArea::ViewArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ViewArea::SetView(PictureView* view) {
    view_ = view;
    view_->setParent(viewport());
    view_->setGeometry(viewport()->rect());
}

void ViewArea::SetBars(QSize extent, QSize page, QPoint value) {
    // A change of value makes Qt call scrollContentsBy; the flag keeps that from being reported as
    // the operator's move.
    setting_ = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // An extent of 1000 with a page of 600 gives 0 to 400, and an extent that fits gives 0 to 0,
    // which hides the bar. The range is set before the value because the value is clamped to it.
    h->setRange(0, std::max(0, extent.width() - page.width()));
    h->setPageStep(std::max(1, page.width()));
    h->setSingleStep(8);
    h->setValue(value.x());
    v->setRange(0, std::max(0, extent.height() - page.height()));
    v->setPageStep(std::max(1, page.height()));
    v->setSingleStep(8);
    v->setValue(value.y());
    setting_ = false;
}

void ViewArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (view_) view_->setGeometry(viewport()->rect());
}

void ViewArea::scrollContentsBy(int, int) {
    if (setting_ || !Scrolled) return;
    Scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

bool ViewArea::viewportEvent(QEvent* event) {
    // The wheel zooms (the view takes it); the area must not scroll with it as well.
    if (event->type() == QEvent::Wheel) return false;
    // The viewport changes size with the area and as the scroll bars come and go.
    if (event->type() == QEvent::Resize) {
        if (view_) view_->setGeometry(viewport()->rect());
        if (Resized) Resized();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace travik
