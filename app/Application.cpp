#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/DialogCaption.h"
#include "platform/NumberLocale.h"

namespace travik {

void SetUpApplication(QApplication& app) {
    KeepNumbersInCLocale();  // the application object has just set the locale
    QApplication::setApplicationName("TRAVIK");
    // Every text of the program is Russian; the standard dialogs (file dialogs, the buttons
    // of message boxes) speak Russian too when Qt's translation is installed.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Russian), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    KeepDialogCaptionsWhole(app);
}

}  // namespace travik
