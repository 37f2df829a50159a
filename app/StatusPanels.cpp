#include "app/StatusPanels.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <QStyle>
#include <QStyleOption>

namespace travik {

StatusPanels::StatusPanels(std::vector<int> widths, QWidget* parent)
    : QWidget(parent), widths_(std::move(widths)), texts_(widths_.size()), tips_(widths_.size()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    InstallStatusPanelsAccessibility();
}

QString StatusPanels::PanelName(int i) const {
    if (i >= 0 && i < static_cast<int>(names_.size()) && !names_[i].isEmpty()) return names_[i];
    return QString("Панель %1").arg(i + 1);
}

QString StatusPanels::AccessibleText(int i) const {
    if (i == progressPanel_) return QString::number(percent_) + " %";
    return texts_.at(i);
}

QSize StatusPanels::sizeHint() const {
    int w = 0;
    for (int x : widths_) w += x;
    return {w, fontMetrics().height() + 8};
}

namespace {

// The frame and the margins around a panel's text (see paintEvent).
constexpr int kTextFrame = 7;

}  // namespace

int StatusPanels::NeededWidth(const QString& text) const {
    // The exact advance, rounded up, and a pixel to spare: eliding measures in fractions of a
    // pixel and cuts a text that its rounded width says would just fit.
    if (text.isEmpty()) return 0;
    const double advance = QFontMetricsF(font()).horizontalAdvance(text);
    return static_cast<int>(std::ceil(advance)) + kTextFrame + 1;
}

std::vector<int> StatusPanels::ShownWidths() const {
    std::vector<int> shown = widths_;
    int room = width();
    for (int w : widths_) room -= w;
    if (room <= 0) return shown;
    // Panels whose text is longer than they are share the room, in proportion to what
    // each lacks; the last panel takes whatever is left, as a status bar's last panel does.
    std::vector<int> lack(widths_.size(), 0);
    long total = 0;
    for (int i = 0; i < Count(); ++i) {
        if (i == progressPanel_) continue;
        lack[i] = std::max(0, NeededWidth(texts_[i]) - widths_[i]);
        total += lack[i];
    }
    int given = 0;
    for (int i = 0; i + 1 < Count(); ++i) {
        const int add = total <= room ? lack[i] : static_cast<int>(lack[i] * room / total);
        shown[i] += add;
        given += add;
    }
    shown.back() = std::max(widths_.back(), widths_.back() + room - given);
    return shown;
}

QRect StatusPanels::PanelRect(int i) const {
    const std::vector<int> shown = ShownWidths();
    int x = 0;
    for (int k = 0; k < i; ++k) x += shown[k];
    return {x, 0, shown.at(i), height()};
}

// The text of panel i as it is drawn, and the font it is drawn in: a narrow panel (the
// clock) gets a smaller font before its text is cut short.
QString StatusPanels::FittedText(int i, QFont& f) const {
    const int width = PanelRect(i).width() - kTextFrame;
    f = font();
    for (int px = QFontInfo(f).pixelSize(); px > 8; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).elidedText(texts_[i], Qt::ElideRight, width) == texts_[i]) break;
    }
    return QFontMetrics(f).elidedText(texts_[i], Qt::ElideRight, width);
}

bool StatusPanels::ShowsWhole(int i) const {
    QFont f;
    return FittedText(i, f) == texts_.at(i);
}

int StatusPanels::PanelAt(QPoint p) const {
    for (int i = 0; i < Count(); ++i)
        if (PanelRect(i).contains(p)) return i;
    return -1;
}

void StatusPanels::SetText(int i, const QString& text) {
    if (texts_.at(i) == text) return;
    texts_[i] = text;
    // The panels after it may move when its width changes.
    update();
    AnnouncePanelText(this, i);
}

bool StatusPanels::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int i = PanelAt(help->pos());
        const QString tip = i >= 0 && !tips_[i].isEmpty() ? tips_[i] : i >= 0 ? texts_[i] : QString();
        if (i >= 0 && i != progressPanel_ && !tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this, PanelRect(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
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
        const QRect textRect = r.adjusted(3, 0, -2, 0);
        static_assert(kTextFrame == 2 + 3 + 2, "the frame and margins drawn around a text");
        QFont f;
        const QString shown = FittedText(i, f);
        p.setFont(f);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
        p.setFont(font());
    }
}

}  // namespace travik
