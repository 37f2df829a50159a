// The real message boxes and file dialogs of the program, offscreen: the sign a message
// carries, and the folder a file dialog opens in and keeps for the next run.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "WindowTestSupport.h"
#include "app/QtDialogs.h"
#include "platform/qt/QtCanvas.h"

namespace travik::test {
namespace {

// Runs `show` and hands the modal window it opens to `answer` once it is up.
template <class Window>
void WhenShown(const std::function<void(Window*)>& answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* w = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(w);
        }
    });
    timer->start();
}

TEST(QtDialogsTest, FailuresCarryTheWarningSignAndInformationItsOwn) {
    App();
    QTemporaryDir dir;
    QtDialogs dialogs(nullptr, dir.filePath("settings.ini"));
    struct Case {
        const char* name;
        std::function<void()> show;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {"message", [&] { dialogs.ShowMessage("Нет карты."); }, QMessageBox::Warning},
        {"information", [&] { dialogs.ShowInformation("Заполните паспорт"); },
         QMessageBox::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            icon = box->icon();
            text = box->text();
            box->accept();
        });
        c.show();
        EXPECT_EQ(icon, c.icon);
        EXPECT_FALSE(text.isEmpty());
    }
}

// The colour dialog opens on the colour as it stands, with no transparency to choose, and
// gives the colour picked.
TEST(QtDialogsTest, ColourDialogIsSolidAndPresetToTheColour) {
    App();
    QTemporaryDir dir;
    QtDialogs dialogs(nullptr, dir.filePath("settings.ini"));
    for (bool pick : {true, false}) {
        TColor color = 0x004080;
        QColor opened;
        bool alpha = true;
        WhenShown<QColorDialog>([&](QColorDialog* d) {
            opened = d->currentColor();
            alpha = d->testOption(QColorDialog::ShowAlphaChannel);
            d->setCurrentColor(QColor(10, 200, 30));
            if (pick) d->accept(); else d->reject();
        });
        EXPECT_EQ(dialogs.ChooseColor(color), pick);
        EXPECT_EQ(opened, QColor(0x80, 0x40, 0x00));
        EXPECT_FALSE(alpha);
        EXPECT_EQ(color, pick ? 0x1EC80Au : 0x004080u);
    }
}

TEST(QtDialogsTest, FileDialogsOpenInTheMapsFolderElseTheLastOneUsed) {
    App();
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.ini");
    ASSERT_TRUE(QDir(dir.path()).mkpath("maps"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("scans"));
    const std::string maps = dir.filePath("maps").toStdString();
    const std::string scans = dir.filePath("scans").toStdString();
    WriteBytes(scans + "/sheet.jpg", "");
    std::string map;  // the open map's file

    // Shows one dialog of `dialogs` and gives back the folder it opened in; `choose` is
    // picked in it when not empty, else it is cancelled.
    auto shownIn = [&](QtDialogs& dialogs, const std::function<std::string()>& show,
                       const std::string& choose, std::string* chosen) {
        std::string opened;
        WhenShown<QFileDialog>([&](QFileDialog* d) {
            opened = d->directory().absolutePath().toStdString();
            if (choose.empty()) {
                d->reject();
            } else {
                d->selectFile(QString::fromStdString(choose));
                QMetaObject::invokeMethod(d, "accept");
            }
        });
        const std::string got = show();
        if (chosen) *chosen = got;
        return opened;
    };
    {
        QtDialogs dialogs(nullptr, settings);
        dialogs.SetMapFileName([&] { return map; });
        auto raster = [&] { return dialogs.OpenRasterFileName("JPEG (*.jpg)"); };
        // The first run, no map: the home folder, not the program's.
        EXPECT_EQ(shownIn(dialogs, raster, "", nullptr), QDir::homePath().toStdString());
        std::string chosen;
        shownIn(dialogs, raster, scans + "/sheet.jpg", &chosen);
        EXPECT_EQ(chosen, scans + "/sheet.jpg");
        // Cancelled: the folder last used stays.
        EXPECT_EQ(shownIn(dialogs, raster, "", nullptr), scans);
        // A map open: its folder, for every file dialog.
        map = maps + "/demo.bim";
        EXPECT_EQ(shownIn(dialogs, [&] { return dialogs.OpenMapFileName("*.bim"); }, "", nullptr),
                  maps);
        EXPECT_EQ(shownIn(dialogs, [&] { return dialogs.SaveMapFileName("*.bim"); }, "", nullptr),
                  maps);
        EXPECT_EQ(shownIn(dialogs, raster, "", nullptr), maps);
    }
    // The next run, no map open yet: the folder last used is kept.
    map.clear();
    QtDialogs next(nullptr, settings);
    next.SetMapFileName([&] { return map; });
    EXPECT_EQ(shownIn(next, [&] { return next.OpenMapFileName("*.bim"); }, "", nullptr), scans);
}

// The dialogs of a file with a place of its own (the classifier edited) open in its folder
// with its name, shown from its start however long; without a place, where the others do.
TEST(QtDialogsTest, TheDialogsOfAPlacedFileOpenOnItAndShowTheStartOfItsName) {
    App();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("classifiers"));
    const std::string folder = dir.filePath("classifiers").toStdString();
    const std::string name = "классификатор_топографических_карт_масштабов_1_10000_и_1_25000.smn";
    WriteBytes(folder + "/" + name, "");
    QtDialogs dialogs(nullptr, dir.filePath("settings.ini"));
    std::string map = dir.filePath("demo.bim").toStdString();
    dialogs.SetMapFileName([&] { return map; });
    for (bool save : {false, true}) {
        for (const std::string& suggested : {folder + "/" + name, std::string()}) {
            SCOPED_TRACE(std::string(save ? "save " : "open ") + suggested);
            std::string opened, shownName;
            int cursor = -1;
            WhenShown<QFileDialog>([&](QFileDialog* d) {
                QApplication::processEvents();
                opened = d->directory().absolutePath().toStdString();
                if (auto* box = d->findChild<QLineEdit*>("fileNameEdit")) {
                    shownName = box->text().toStdString();
                    cursor = box->cursorPosition();
                }
                d->reject();
            });
            const std::string got = save ? dialogs.SaveFileNameAt("*.smn", suggested)
                                         : dialogs.OpenFileNameAt("*.smn", suggested);
            EXPECT_EQ(got, "");
            if (suggested.empty()) {
                EXPECT_EQ(opened, dir.path().toStdString());
                EXPECT_EQ(shownName, "");
            } else {
                EXPECT_EQ(opened, folder);
                EXPECT_EQ(shownName, name);
                EXPECT_EQ(cursor, 0);
            }
        }
    }
}

TEST(QtDialogsTest, TheStartFolderPassesOverFoldersThatAreGone) {
    App();
    QTemporaryDir dir;
    const std::string here = dir.path().toStdString();
    const std::string gone = here + "/gone";
    const std::string home = QDir::homePath().toStdString();
    struct Case {
        std::string map, last, want;
    };
    const Case cases[] = {
        {here + "/demo.bim", gone, here},  {gone + "/demo.bim", here, here},
        {"", here, here},                  {"", gone, home},
        {"", "", home},                    {gone + "/demo.bim", "", home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + c.map + ", last " + c.last);
        EXPECT_EQ(DialogFolder(c.map, c.last), c.want);
    }
}

}  // namespace
}  // namespace travik::test
