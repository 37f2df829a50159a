// The window behaves as desktop programs do: the maps opened last in "Файл", Ctrl+Q beside
// F10, a mnemonic on every menu item, the window's size and place kept, maps and scans
// dropped on it opened, and the map dialogs' filters written as Qt writes them.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/app/WindowTestSupport.h"

namespace travik {
namespace {

using test::MakeWindow;
using test::Scratch;
using test::ScriptedWindowDialogs;

class WindowConventions : public ::testing::Test {
protected:
    void SetUp() override {
        test::App();  // the settings of this test program's own first
        QSettings("TRAVIK", "travik").remove("recentFiles");
        window = MakeWindow(ui, scratch.ProgramDir());
    }
    void TearDown() override {
        window.reset();
        QSettings("TRAVIK", "travik").remove("recentFiles");
    }
    ScriptedWindowDialogs ui;
    Scratch scratch;
    std::unique_ptr<TForm1> window;
};

// Each menu's items, submenus included, with mnemonics each of its own; an item goes without
// only when every letter of it is another item's before it.
void ExpectMnemonics(const QList<QAction*>& actions, const std::string& where) {
    std::set<QChar> seen;
    for (const QAction* a : actions) {
        if (a->isSeparator() || a->objectName().startsWith("RecentFile")) continue;
        const QString text = a->text();
        const int at = text.indexOf('&');
        if (at < 0) {
            for (const QChar c : text)
                if (c.isLetterOrNumber())
                    EXPECT_TRUE(seen.count(c.toLower())) << where << ": " << text.toStdString();
            continue;
        }
        ASSERT_LT(at + 1, text.size());
        const QChar key = text.at(at + 1).toLower();
        EXPECT_TRUE(seen.insert(key).second)
            << where << ": " << text.toStdString() << " repeats " << QString(key).toStdString();
        if (a->menu()) ExpectMnemonics(a->menu()->actions(), text.toStdString());
    }
}

TEST_F(WindowConventions, EveryMenuItemHasAMnemonicAndExitAnswersCtrlQ) {
    ExpectMnemonics(window->menuBar()->actions(), "menu bar");
    EXPECT_EQ(window->Action("N1")->text(), "&Файл");
    const QList<QKeySequence> keys = window->Action("N6")->shortcuts();
    EXPECT_TRUE(keys.contains(QKeySequence("F10")));
    EXPECT_TRUE(keys.contains(QKeySequence("Ctrl+Q")));
}

TEST_F(WindowConventions, TheMapsOpenedLastAreOfferedInFileNewestFirst) {
    QMenu* recent = window->findChild<QMenu*>("RecentMenu");
    ASSERT_TRUE(recent);
    EXPECT_FALSE(recent->menuAction()->isEnabled());  // none yet
    std::vector<std::string> maps;
    for (int i = 0; i < 10; ++i) {
        const std::string base = scratch.Path("map" + std::to_string(i));
        test::WriteMap(base, 1, true);
        maps.push_back(base + ".bim");
        ui.openNames.push_back(maps.back());
        window->OpenFileClick();
    }
    const std::vector<std::string> kept = window->RecentFiles();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(TForm1::kRecentFiles));
    for (int i = 0; i < TForm1::kRecentFiles; ++i) EXPECT_EQ(kept[i], maps[9 - i]);
    ASSERT_EQ(recent->actions().size(), TForm1::kRecentFiles);
    EXPECT_EQ(recent->actions()[1]->text().toStdString(), "&2 " + maps[8]);
    // Opening one again brings it to the top; the item opens its map.
    recent->actions()[3]->trigger();
    EXPECT_EQ(window->ws().map.MapFileName, maps[6]);
    EXPECT_EQ(window->RecentFiles().front(), maps[6]);
    // Kept for the next run.
    window.reset();
    window = MakeWindow(ui, scratch.ProgramDir());
    QMenu* again = window->findChild<QMenu*>("RecentMenu");
    ASSERT_TRUE(again);
    ASSERT_EQ(again->actions().size(), TForm1::kRecentFiles);
    EXPECT_EQ(again->actions()[0]->text().toStdString(), "&1 " + maps[6]);
}

TEST_F(WindowConventions, MapsAndScansDroppedOnTheWindowOpen) {
    const std::string base = scratch.Path("sheet");
    test::WriteMap(base, 2, true);
    QImage scan(200, 150, QImage::Format_RGB32);
    scan.fill(Qt::white);
    ASSERT_TRUE(scan.save(QString::fromStdString(scratch.Path("scan.png"))));
    {
        std::ofstream(scratch.Path("notes.txt")) << "x";
    }
    EXPECT_TRUE(TForm1::Droppable(base + ".bim"));
    EXPECT_TRUE(TForm1::Droppable(scratch.Path("scan.png")));
    EXPECT_FALSE(TForm1::Droppable(scratch.Path("notes.txt")));

    // What a file manager sends: a drag that enters, then the drop of its URLs.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(scratch.Path("notes.txt"))),
                  QUrl::fromLocalFile(QString::fromStdString(base + ".bim")),
                  QUrl::fromLocalFile(QString::fromStdString(scratch.Path("scan.png")))});
    EXPECT_TRUE(window->acceptDrops());
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(window->ws().map.MapFileName, base + ".bim");
    EXPECT_EQ(window->ws().map.ObjectList.size(), 2u);
    EXPECT_EQ(window->RasterFileName(), scratch.Path("scan.png"));

    // Nothing the window opens: refused.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(QString::fromStdString(scratch.Path("notes.txt")))});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(WindowConventions, SizePlaceAndToolBarAreKeptBetweenRuns) {
    QSettings("TRAVIK", "travik").remove("window");
    window->RestoreWindowState();  // the first run: nothing kept yet
    window->showNormal();
    window->setGeometry(120, 90, 800, 600);
    window->ToolBar2->hide();
    QApplication::processEvents();
    const QRect placed = window->geometry();
    window->close();
    window.reset();

    window = MakeWindow(ui, scratch.ProgramDir());
    window->RestoreWindowState();
    QApplication::processEvents();
    EXPECT_EQ(window->geometry().size(), placed.size());
    EXPECT_EQ(window->geometry().topLeft(), placed.topLeft());
    EXPECT_FALSE(window->ToolBar2->isVisible());
    window->ToolBar2->show();
    window->close();
    QSettings("TRAVIK", "travik").remove("window");
}

TEST_F(WindowConventions, TheMapFiltersReadAsQtWritesThem) {
    window->OpenFileClick();
    window->SaveAs1Click();
    ASSERT_EQ(ui.openFilters.size(), 1u);
    ASSERT_EQ(ui.saveFilters.size(), 1u);
    EXPECT_EQ(ui.openFilters[0], "Карты (*.bim);;Все файлы (*)");
    EXPECT_EQ(ui.saveFilters[0], "Карты (*.bim)");
}

}  // namespace
}  // namespace travik
