// TRAVIK: the splash window, then the main window, maximized. Files named on the command
// line are opened in order: a map as "Открыть" opens it, a scanned sheet as "Растр" /
// "Открыть" loads it (so "travik sheet.jpg sheet.bim" shows the map over its sheet).
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/Application.h"
#include "app/FirstLoad.h"
#include "app/MainWindow.h"

namespace {

const char kHelp[] =
    "Использование: travik [КАРТА.bim | ЛИСТ.jpg | ЛИСТ.bmp ...]\n"
    "TRAVIK — векторизатор топографических карт.\n"
    "Открывает названные карты и сканированные листы по порядку: карту (.bim) как\n"
    "«Открыть», растр как «Растр» → «Открыть» (travik лист.jpg лист.bim покажет карту\n"
    "поверх листа). Без аргументов открывается пустое окно.\n"
    "\n"
    "  --help     эта справка\n"
    "  --version  версия программы\n"
    "\n"
    "Классификатор и картинки знаков ищутся в текущей папке, затем в папке data рядом\n"
    "с программой, затем в папке данных установленной программы (share/travik).\n"
    "Пакетные команды: travik-cli --help.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the window system is touched, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("travik %s\n", TRAVIK_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    travik::SetUpApplication(app);

    std::unique_ptr<travik::TForm1> window;
    {
        // The splash window goes when this block ends, also when the main window fails.
        travik::TFirstLoad splash;
        splash.ShowFor(1200);
        window = std::make_unique<travik::TForm1>();
    }
    window->RestoreWindowState();  // maximized the first time
    const QStringList args = QApplication::arguments();
    // Opening a map offers its own journal; without one, the newest a crash left.
    if (args.size() < 2) window->OfferRecoveryAtStart();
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
