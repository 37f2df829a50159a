#include "app/StatusPanels.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace travik {

StatusPanels::StatusPanels(std::vector<int> widths, QWidget* parent)
    : QWidget(parent), widths_(std::move(widths)), texts_(widths_.size()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize StatusPanels::sizeHint() const {
    int w = 0;
    for (int x : widths_) w += x;
    return {w, fontMetrics().height() + 8};
}

QRect StatusPanels::PanelRect(int i) const {
    int x = 0;
    for (int k = 0; k < i; ++k) x += widths_[k];
    // The last panel takes the rest of the bar, as a status bar's last panel does.
    int w = i + 1 == Count() ? std::max(widths_[i], width() - x) : widths_[i];
    return {x, 0, w, height()};
}

void StatusPanels::SetText(int i, const QString& text) {
    if (texts_.at(i) == text) return;
    texts_[i] = text;
    update(PanelRect(i));
}

void StatusPanels::BeginProgress(int i) {
    progressPanel_ = i;
    percent_ = 0;
    lastPainted_ = 0;
    progressRepaints_ = 0;
    if (isVisible()) repaint(PanelRect(i));
}

void StatusPanels::EndProgress() {
    int panel = progressPanel_;
    progressPanel_ = -1;
    percent_ = 0;
    if (panel >= 0) update(PanelRect(panel));
}

void StatusPanels::SetPercent(int percent) {
    if (progressPanel_ < 0) return;
    percent_ = std::clamp(percent, 0, 100);
    if (percent_ % 10 != 0 || percent_ == lastPainted_) return;
    lastPainted_ = percent_;
    ++progressRepaints_;
    if (isVisible()) repaint(PanelRect(progressPanel_));
}

void StatusPanels::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    for (int i = 0; i < Count(); ++i) {
        QRect r = PanelRect(i).adjusted(0, 1, -2, -1);
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        if (i == progressPanel_) {
            QRect track = r.adjusted(1, 1, -1, -1);
            int filled = track.width() * percent_ / 100;
            p.fillRect(QRect(track.left(), track.top(), filled, track.height()), Qt::blue);
            if (percent_ > 0) {
                p.setPen(Qt::white);
                int x = (track.left() + track.left() + filled) / 2 - 12;
                int y = track.center().y() - 6;
                p.drawText(QRect(x, y, 60, 14), Qt::AlignLeft | Qt::AlignVCenter,
                           QString::number(percent_) + " %");
            }
            continue;
        }
        p.setPen(pal.color(QPalette::WindowText));
        // A narrow panel (the clock) gets a smaller font before its text is cut short.
        const QRect textRect = r.adjusted(3, 0, -2, 0);
        QFont f = font();
        for (int px = QFontInfo(f).pixelSize(); px > 8; --px) {
            f.setPixelSize(px);
            if (QFontMetrics(f).horizontalAdvance(texts_[i]) <= textRect.width()) break;
        }
        p.setFont(f);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(texts_[i], Qt::ElideRight, textRect.width()));
        p.setFont(font());
    }
}

}  // namespace travik
