// TRAVIK: the splash window, then the main window, maximized. Files named on the command
// line are opened in order: a map as "Открыть" opens it, a scanned sheet as "Растр" /
// "Открыть" loads it (so "travik sheet.jpg sheet.bim" shows the map over its sheet).
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "app/FirstLoad.h"
#include "app/MainWindow.h"
#include "platform/NumberLocale.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    travik::KeepNumbersInCLocale();  // the application object has just set the locale
    QApplication::setApplicationName("TRAVIK");
    // Every text of the program is Russian; the standard dialogs (file dialogs, the buttons
    // of message boxes) speak Russian too when Qt's translation is installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    std::unique_ptr<travik::TForm1> window;
    {
        // The splash window goes when this block ends, also when the main window fails.
        travik::TFirstLoad splash;
        splash.ShowFor(1200);
        window = std::make_unique<travik::TForm1>();
    }
    window->showMaximized();
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString suffix = QFileInfo(args.at(i)).suffix().toLower();
        if (QImageReader::supportedImageFormats().contains(suffix.toLatin1()) || suffix == "jpg" ||
            suffix == "jpeg")
            window->LoadRaster(args.at(i).toStdString());
        else
            window->OpenMapCommand(args.at(i).toStdString());
    }
    return app.exec();
}
