// The program's pictures, drawn at start-up: tool-bar and menu glyphs, the program icon,
// the splash picture and the cross cursor.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace travik {

// The glyph of a tool button or menu item, by the command's name (e.g. "KfUv"); a null
// icon for names without one.
QIcon CommandIcon(const QString& name);

QPixmap ProgramIcon(int size);
QPixmap SplashPicture();  // 398 by 228
QCursor CrossCursor();  // the "Курсор - крест" cursor: a thin cross with a hollow centre

}  // namespace travik
