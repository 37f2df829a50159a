// travik-guide-shots: the pictures of the operator's guide (docs/guide/*.png), taken from the
// real main window and its real dialogs. It opens the demo sheet, goes through the steps the
// guide describes and grabs the whole screen at each, dialogs included; run it under an X
// server with a window manager (scripts/guide-shots does), so the pictures can be made again
// whenever the window changes.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "symbology/ProgramDir.h"

namespace travik {
namespace {

QString outDir;
int failures = 0;
bool dialogExpected = false;  // a step has said which dialog comes next

// Lets the window system draw what was asked of it.
void Settle(int ms = 250) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    while (t.isActive()) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Shot(const QString& name) {
    Settle();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = outDir + "/" + name + ".png";
    if (screen.isNull() || !screen.save(path)) {
        std::fprintf(stderr, "travik-guide-shots: could not write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// The next modal dialog the window opens is filled by `fill`, photographed as `name` and then
// accepted (or closed when `accept` is false). Call before the command that opens it.
void OnNextDialog(const QString& name, std::function<void(QDialog&)> fill, bool accept) {
    dialogExpected = true;
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, name, fill, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        if (fill) fill(*dialog);
        Shot(name);
        dialogExpected = false;
        if (!accept) {
            dialog->reject();
            return;
        }
        // The dialog's own OK button, so that its handler takes the values as a press would.
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            const QString t = b->text().remove('&');
            if (b->isEnabled() &&
                (t == "OK" || t == "Ok" || t == "Принять" || t == "Да" || t == "Открыть")) {
                b->click();
                return;
            }
        }
        dialog->accept();
    });
    timer->start();
}

void SetEdits(QDialog& dialog, const QStringList& texts) {
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    for (int i = 0; i < edits.size() && i < texts.size(); ++i) edits[i]->setText(texts[i]);
}

// A scan of the demo sheet as a scanner gives it: the map on paper tone with a little noise.
QString MakeScan(TForm1& window, const QString& folder) {
    QImage scan = window.Picture().convertToFormat(QImage::Format_RGB32);
    QRandomGenerator rnd(7);
    for (int y = 0; y < scan.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < scan.width(); ++x) {
            const int n = static_cast<int>(rnd.bounded(17)) - 8;
            auto tone = [n](int v, int paper) { return std::clamp(v * paper / 255 + n, 0, 255); };
            row[x] = qRgb(tone(qRed(row[x]), 244), tone(qGreen(row[x]), 236), tone(qBlue(row[x]), 212));
        }
    }
    const QString path = folder + "/scan.jpg";
    scan.save(path, "JPEG", 90);
    return path;
}

// Presses go to the picture as the mouse gives them, at picture positions.
void Click(TForm1& w, TGn p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseMove(w.Image, QPoint(p.x, p.y));
    QTest::mousePress(w.Image, b, {}, QPoint(p.x, p.y));
    QTest::mouseRelease(w.Image, b, {}, QPoint(p.x, p.y));
    Settle(60);
}

void Move(TForm1& w, TGn p) {
    QTest::mouseMove(w.Image, QPoint(p.x, p.y));
    Settle(60);
}

void Trigger(TForm1& w, const char* action) {
    if (QAction* a = w.Action(action)) {
        a->trigger();
    } else {
        std::fprintf(stderr, "travik-guide-shots: no command %s\n", action);
        ++failures;
    }
    Settle(60);
}

void ShowMenu(TForm1& w, const char* menuAction, const QString& name) {
    QAction* a = w.Action(menuAction);
    QMenu* menu = a ? a->menu() : nullptr;
    if (!menu) {
        std::fprintf(stderr, "travik-guide-shots: no menu %s\n", menuAction);
        ++failures;
        return;
    }
    w.menuBar()->setActiveAction(a);
    Settle();
    Shot(name);
    menu->hide();
    w.menuBar()->setActiveAction(nullptr);
}

// A message box or dialog no step asked for would wait for a press that never comes: it is
// photographed, closed and counted as a failure, so the pictures are never made of a window
// in a state the guide does not describe.
void WatchForUnexpectedDialogs() {
    auto* watchdog = new QTimer(qApp);
    watchdog->setInterval(1500);
    QObject::connect(watchdog, &QTimer::timeout, [] {
        static int unexpected = 0;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || dialogExpected) return;
        std::fprintf(stderr, "travik-guide-shots: unexpected dialog \"%s\"\n",
                     qPrintable(w->windowTitle()));
        Shot(QString("unexpected-%1").arg(++unexpected));
        ++failures;
        w->close();
    });
    watchdog->start();
}

int Run(const QString& demoMap) {
    WatchForUnexpectedDialogs();
    TForm1 window;
    window.showMaximized();
    Settle(600);
    window.OpenMapCommand(demoMap.toStdString());
    Shot("01-demo-sheet");

    // Presses in the middle of what the screen shows of the picture.
    const TGn c{640, 360};

    // A semantic and a layer, then a line digitized by three presses with its rubber line.
    const int roads = window.ComboBox1->findText("Дороги", Qt::MatchContains);
    window.ComboBox1->setCurrentIndex(roads >= 0 ? roads : 0);
    window.SelectSemantics();
    OnNextDialog("02-layer", [](QDialog& d) {
        if (auto* list = d.findChild<QListWidget*>()) {
            const QList<QListWidgetItem*> roads = list->findItems("Дорож", Qt::MatchContains);
            list->setCurrentItem(roads.isEmpty() ? list->item(0) : roads.front());
        }
    }, true);
    Trigger(window, "SloyShowButton");
    Trigger(window, "LineButton");
    Click(window, {c.x - 220, c.y + 120});
    Click(window, {c.x - 120, c.y + 40});
    Click(window, {c.x - 20, c.y + 90});
    Move(window, {c.x + 60, c.y + 20});
    Shot("03-digitizing");
    Click(window, {c.x + 60, c.y + 20}, Qt::RightButton);

    // Measuring: coordinates, lengths and the sum in the status bar.
    Trigger(window, "GeocordButton");
    Click(window, {c.x - 200, c.y - 150});
    Click(window, {c.x + 100, c.y - 150});
    Click(window, {c.x + 100, c.y + 50});
    Shot("04-measuring");
    Click(window, {c.x - 200, c.y - 150});
    Click(window, {c.x - 200, c.y - 150}, Qt::RightButton);

    // A map name: two presses lay its line, the dialog takes its text.
    Trigger(window, "CreaNazv");
    OnNextDialog("05-name", [](QDialog& d) { SetEdits(d, {"Сосновка"}); }, true);
    Click(window, {c.x + 40, c.y - 60});
    Click(window, {c.x + 200, c.y - 90});
    Click(window, {c.x + 200, c.y - 90}, Qt::RightButton);
    Settle();

    // Nodes of the sheet shown on the picture.
    OnNextDialog("06-open-nodes", [demoMap](QDialog& d) {
        if (auto* name = d.findChild<QLineEdit*>("fileNameEdit"))
            name->setText(QFileInfo(demoMap).absolutePath() + "/demo.uzl");
    }, true);
    Trigger(window, "LoadUzls1");
    Trigger(window, "UzlsShow");
    Shot("07-nodes");

    // The file and export menus.
    ShowMenu(window, "N1", "08-file-menu");

    // A scan under the map, and the first control point of its orientation.
    const QString scan = MakeScan(window, QFileInfo(demoMap).absolutePath());
    window.LoadRaster(scan.toStdString());
    Settle();
    Shot("09-scan");
    Trigger(window, "OrnPointsCrea");
    OnNextDialog("10-control-point", [](QDialog& d) {
        SetEdits(d, {"6063000", "7499000"});
    }, false);
    Click(window, {c.x, c.y});
    Settle();
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace travik

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    travik::SetUpApplication(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: travik-guide-shots OUTDIR\n");
        return 2;
    }
    travik::outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(travik::outDir);
    const std::string dataDir = travik::ProgramDataDir();
    // The demo sheet is copied first, so that nothing the steps do reaches the bundled one.
    const QString work = QDir::tempPath() + "/travik-guide-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(work);
    for (const char* ext : {"bim", "orm", "nzm", "uzl", "psp"})
        QFile::copy(QString::fromStdString(dataDir) + "/demo/demo." + ext, work + "/demo." + ext);
    const int rc = travik::Run(work + "/demo.bim");
    QDir(work).removeRecursively();
    return rc;
}
