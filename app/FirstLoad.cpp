/*
 * Centres a fixed-size window on the primary screen, if there is one, and holds the caller in a
 * short event loop while it is painted.
 */
#include "app/FirstLoad.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "app/Icons.h"

namespace travik {

namespace {
constexpr int kMargin = 12;
}

TFirstLoad::TFirstLoad()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(398 + 2 * kMargin, 228 + 2 * kMargin);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
}

void TFirstLoad::ShowFor(int ms) {
    show();
    repaint();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        // User input is held back, so nothing can be clicked during the wait; the sleep below
        // keeps the loop from using a full processor core.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}

void TFirstLoad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 255));
    static const QPixmap picture = SplashPicture();
    p.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

}  // namespace travik
