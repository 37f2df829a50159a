// TRAVIK: the splash window, then the main window, maximized; a map named on the command
// line is opened as "Открыть" would open it.
#include <QApplication>
#include <memory>

#include "app/FirstLoad.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TRAVIK");
    QApplication::setApplicationDisplayName("TRAVIK");

    std::unique_ptr<travik::TForm1> window;
    {
        // The splash window goes when this block ends, also when the main window fails.
        travik::TFirstLoad splash;
        splash.ShowFor(1200);
        window = std::make_unique<travik::TForm1>();
    }
    window->showMaximized();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window->OpenMapCommand(args.at(1).toStdString());
    return app.exec();
}
