#include "app/DialogCaption.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace travik {

namespace {

// Title bars hold the window icon and up to three buttons besides the caption; each about
// as wide as the bar is high.
constexpr int kTitleBarItems = 4;
constexpr int kTitleBarPadding = 24;

class CaptionFitter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow()) FitCaption(*dialog);
        }
        return false;
    }
};

}  // namespace

int CaptionWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + kTitleBarItems * button + kTitleBarPadding;
}

void FitCaption(QWidget& window) {
    const int need = CaptionWidth(window.windowTitle());
    if (window.width() >= need) return;
    QLayout* layout = window.layout();
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (box && box->sizeConstraint() == QLayout::SetFixedSize &&
        (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        // A layout that fixes the window's size widens it by a strut of its own.
        const QMargins m = box->contentsMargins();
        box->addStrut(need - m.left() - m.right());
        box->activate();
        return;
    }
    window.setMinimumWidth(need);
    window.setMaximumWidth(std::max(window.maximumWidth(), need));
    window.resize(need, window.height());
}

void KeepDialogCaptionsWhole(QApplication& app) {
    app.installEventFilter(new CaptionFitter(&app));
}

}  // namespace travik
