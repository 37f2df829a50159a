// Dialogs wide enough for their caption: a small dialog (a scale choice, an input box) would
// otherwise show its title bar as "Выбо... таба".
#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace travik {

// The width a window needs for the title bar to show `caption` whole: the caption in the
// bold face title bars use, with room for the window icon and its buttons.
int CaptionWidth(const QString& caption);

// Widens the window when it is narrower than CaptionWidth of its title; nothing else of it
// changes.
void FitCaption(QWidget& window);

// Every dialog the application shows is fitted as it is shown.
void KeepDialogCaptionsWhole(QApplication& app);

}  // namespace travik
