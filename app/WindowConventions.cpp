// What a desktop program is expected to do with its window: the maps opened last in
// "Файл", menu mnemonics, the window's size and place kept between runs, maps and scans
// dropped on it opened.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QToolBar>
#include <QUrl>
#include <set>

#include "app/MainWindow.h"

namespace travik {

namespace {

QSettings Settings() { return QSettings("TRAVIK", "travik"); }

constexpr const char* kRecentKey = "recentFiles";

bool IsMapFile(const QString& path) { return QFileInfo(path).suffix().toLower() == "bim"; }

bool IsPicture(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && (QImageReader::supportedImageFormats().contains(suffix) ||
                                 suffix == "jpg" || suffix == "jpeg");
}

// Gives every item of the menu (and of its submenus) a mnemonic of its own: the first
// letter of its caption that no item before it in that menu took.
void Mnemonics(const QList<QAction*>& actions) {
    std::set<QChar> taken;
    for (QAction* a : actions) {
        if (a->isSeparator() || a->text().contains('&')) continue;
        const QString text = a->text();
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i).toLower();
            if (!c.isLetterOrNumber() || taken.count(c)) continue;
            taken.insert(c);
            a->setText(text.left(i) + '&' + text.mid(i));
            break;
        }
        if (a->menu()) Mnemonics(a->menu()->actions());
    }
}

}  // namespace

std::vector<std::string> TForm1::RecentFiles() const {
    std::vector<std::string> out;
    for (const QString& p : Settings().value(kRecentKey).toStringList()) out.push_back(p.toStdString());
    return out;
}

void TForm1::AddRecentFile(const std::string& path) {
    const QString full = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    QStringList list = Settings().value(kRecentKey).toStringList();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > kRecentFiles) list.removeLast();
    Settings().setValue(kRecentKey, list);
    RebuildRecentMenu();
}

void TForm1::RebuildRecentMenu() {
    QMenu* menu = findChild<QMenu*>("RecentMenu");
    if (!menu) return;
    menu->clear();
    const std::vector<std::string> files = RecentFiles();
    int n = 0;
    for (const std::string& f : files) {
        ++n;
        // "&1 /path/map.bim": the number is the item's mnemonic.
        QAction* a = menu->addAction("&" + QString::number(n % 10) + " " + QString::fromStdString(f));
        a->setObjectName("RecentFile" + QString::number(n));
        connect(a, &QAction::triggered, this, [this, f] { OpenMapCommand(f); });
    }
    menu->menuAction()->setEnabled(!files.empty());
}

void TForm1::AssignMnemonics() {
    Mnemonics(menuBar()->actions());
    RebuildRecentMenu();
}

void TForm1::RestoreWindowState() {
    QSettings s = Settings();
    const QByteArray geometry = s.value("window/geometry").toByteArray();
    restoreState(s.value("window/state").toByteArray());
    if (!geometry.isEmpty() && restoreGeometry(geometry))
        show();
    else
        showMaximized();
    keepWindowState_ = true;
}

bool TForm1::Droppable(const std::string& path) {
    const QString p = QString::fromStdString(path);
    return IsMapFile(p) || IsPicture(p);
}

void TForm1::OpenDropped(const std::vector<std::string>& paths) {
    // Scans first, so that a map dropped with its scan opens over it.
    for (const std::string& p : paths)
        if (IsPicture(QString::fromStdString(p))) LoadRaster(p);
    for (const std::string& p : paths)
        if (IsMapFile(QString::fromStdString(p))) {
            OpenMapCommand(p);
            break;  // one map at a time
        }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && Droppable(url.toLocalFile().toStdString())) {
            event->acceptProposedAction();
            return;
        }
    event->ignore();
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && Droppable(url.toLocalFile().toStdString()))
            paths.push_back(url.toLocalFile().toStdString());
    if (paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OpenDropped(paths);
}

}  // namespace travik
