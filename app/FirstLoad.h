// The splash window shown while the program starts: borderless, on top, centred, blue,
// with the splash picture in its middle.
#pragma once

#include <QWidget>

namespace travik {

class TFirstLoad : public QWidget {
public:
    TFirstLoad();

    // Shows the window, paints it at once and keeps the event loop alive for `ms`
    // milliseconds so that the window manager can map and draw it.
    void ShowFor(int ms);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace travik
