// The display layer commands in the real window: forming a layer, showing the map by
// layers, switching the filter off, and what the status bar says meanwhile.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "app/SloysForms.h"
#include "platform/BinaryIO.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/LayerLists.h"
#include "tests/app/WindowTestSupport.h"

namespace travik {
namespace {

using test::OneLineMapWindow;

class LayersWindow : public OneLineMapWindow {
protected:
    void SetUp() override {
        OneLineMapWindow::SetUp();
        const std::string dir = scratch.ProgramDir();
        WriteTextListFile(dir + "/Sloys.rtf", {"Реки", "Дороги", "Удален"});
        WriteTextListFile(dir + "/Реки.rtf", {"3101"});
        WriteTextListFile(dir + "/Дороги.rtf", {"41"});
    }
    // Opens "Показать", ticks the layers named and presses "Показать"; when that leaves
    // the dialog open, "&Закрыть" too. Returns whether the first press left it open.
    bool ShowBy(std::vector<QString> names) {
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto* f = dynamic_cast<TViewSloysFrm*>(QApplication::activeModalWidget());
            if (!f) return;
            for (int i = 0; i < f->CheckListBox1->count(); ++i) {
                QListWidgetItem* item = f->CheckListBox1->item(i);
                const bool tick = std::find(names.begin(), names.end(), item->text()) != names.end();
                item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
            }
            f->OtborKodov->click();
            stayedOpen = f->isVisible();
            if (stayedOpen) f->CancelBitBtn->click();
        });
        A("ShowCushes")->trigger();
        return stayedOpen;
    }
    int DarkAll() { return Dark(0, 0, 100000, 100000); }
};

TEST_F(LayersWindow, ShowingByLayersFiltersUntilSwitchedOff) {
    ASSERT_GT(DarkAll(), 0);  // the road is drawn
    EXPECT_FALSE(ShowBy({"Реки"}));
    EXPECT_TRUE(ws().display.CodeFilterOn);
    EXPECT_EQ(ws().display.CodeFilter, (TSk{3101}));
    EXPECT_EQ(DarkAll(), 0);  // no river on this sheet
    EXPECT_TRUE(A("SloyOtkl")->isChecked());
    EXPECT_EQ(Panel2(4), "Фильтр слоев включен");
    window->Redraw();  // a later redraw keeps the filter
    EXPECT_EQ(DarkAll(), 0);

    EXPECT_FALSE(ShowBy({"Реки", "Дороги"}));
    EXPECT_EQ(ws().display.CodeFilter, (TSk{3101, 41}));
    EXPECT_GT(DarkAll(), 0);

    A("SloyOtkl")->trigger();  // off: nothing redrawn, the next redraw shows everything
    EXPECT_FALSE(ws().display.CodeFilterOn);
    EXPECT_EQ(Panel2(4), "");
    ShowBy({"Реки"});
    A("SloyOtkl")->trigger();
    window->Redraw();
    EXPECT_GT(DarkAll(), 0);
    A("SloyOtkl")->trigger();  // on again
    EXPECT_TRUE(ws().display.CodeFilterOn);
    EXPECT_EQ(Panel2(4), "Фильтр слоев включен");
    window->Redraw();
    EXPECT_EQ(DarkAll(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LayersWindow, ARefusedChoiceKeepsTheDialogOpenAndCloseSwitchesTheFilterOff) {
    ShowBy({"Дороги"});
    ASSERT_TRUE(ws().display.CodeFilterOn);
    const struct {
        std::vector<QString> ticked;
        std::string message;
    } cases[] = {
        {{}, kNoLayersChosen},
        {{"Дороги", "Удален"}, "Файл " + scratch.ProgramDir() + "/Удален.rtf не существует."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        ShowBy({"Дороги"});
        EXPECT_TRUE(ShowBy(c.ticked));
        EXPECT_EQ(ui.messages, (std::vector<std::string>{c.message}));
        // "&Закрыть" ended it: the filter is off and empty, and the status bar says so.
        EXPECT_FALSE(ws().display.CodeFilterOn);
        EXPECT_TRUE(ws().display.CodeFilter.empty());
        EXPECT_FALSE(A("SloyOtkl")->isChecked());
        EXPECT_EQ(Panel2(4), "");
    }
}

TEST_F(LayersWindow, FormingAddsALayerTheShowDialogOffers) {
    QTimer::singleShot(0, [&] {
        auto* f = dynamic_cast<TSloysForm*>(QApplication::activeModalWidget());
        if (!f) return;
        EXPECT_EQ(f->windowTitle().toStdString(), "Формирование слоев");
        EXPECT_EQ(f->RichEdit1->toPlainText().toStdString(), "Реки\nДороги\nУдален");
        f->Edit1->setText("Вода");
        f->AddButton->click();  // nothing chosen
        f->ListBox2->item(0)->setSelected(true);
        f->ListBox2->item(1)->setSelected(true);
        f->AddButton->click();
        EXPECT_EQ(f->Edit1->text().toStdString(), "Вода");
        f->Edit1->clear();
        f->AddButton->click();  // no name
        f->CancelButton->click();
    });
    A("FormCushes")->trigger();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{kNoLayerCodes, kNoLayerName}));
    EXPECT_EQ(ReadLayerList(scratch.ProgramDir() + "/Sloys.rtf"),
              (std::vector<std::string>{"Реки", "Дороги", "Удален", "Вода"}));
    EXPECT_EQ(ReadLayerCodes(scratch.ProgramDir() + "/Вода.rtf"), (std::vector<std::int32_t>{31, 3101}));
}

// An installed program keeps the user's layers in a folder of the user's own: the layers
// that came with it are still offered, and a layer formed goes to the user's folder.
TEST_F(LayersWindow, AnInstalledProgramOffersItsOwnLayersBesideTheUsers) {
    const std::string user = scratch.Path("user");
    std::filesystem::create_directories(user);
    ws().LayerDir = user;
    const Bytes shipped = ReadWholeFile(scratch.ProgramDir() + "/Sloys.rtf");
    EXPECT_FALSE(ShowBy({"Дороги"}));
    EXPECT_EQ(ws().display.CodeFilter, (TSk{41}));
    QTimer::singleShot(0, [&] {
        auto* f = dynamic_cast<TSloysForm*>(QApplication::activeModalWidget());
        if (!f) return;
        EXPECT_EQ(f->RichEdit1->toPlainText().toStdString(), "Реки\nДороги\nУдален");
        f->Edit1->setText("Постройки");
        f->ListBox2->item(3)->setSelected(true);
        f->AddButton->click();
        f->CancelButton->click();
    });
    A("FormCushes")->trigger();
    EXPECT_EQ(ReadLayerList(user + "/Sloys.rtf"),
              (std::vector<std::string>{"Реки", "Дороги", "Удален", "Постройки"}));
    EXPECT_EQ(ReadWholeFile(scratch.ProgramDir() + "/Sloys.rtf"), shipped);
    EXPECT_FALSE(ShowBy({"Дороги", "Постройки"}));
    EXPECT_EQ(ws().display.CodeFilter, (TSk{41, 51}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LayersWindow, EveryNameTakesTheDefaultFontAsOneUndoableChange) {
    ASSERT_TRUE(ws().map.NameList.empty());
    A("FontChangeMenu")->trigger();  // no names: nothing changes, nothing to save
    EXPECT_FALSE(window->isWindowModified());
    for (const char* text : {"Ивановка", "р. Сосна"}) {
        auto n = std::make_unique<TNazv>();
        n->OldName = text;
        n->FontName = "Arial";
        n->Points = {{6000500, 7400500}};
        ws().map.NameList.push_back(std::move(n));
    }
    ws().font.DefaultFontName = "Times New Roman Cyr Condensed Extra";
    ws().font.DefaultFontSize = 14;
    ASSERT_FALSE(window->isWindowModified());
    A("FontChangeMenu")->trigger();
    for (const auto& n : ws().map.NameList) {
        EXPECT_EQ(n->FontName, "Times New Roman Cyr Conde");
        EXPECT_EQ(n->FontSize, 14);
    }
    EXPECT_TRUE(window->isWindowModified());
}

TEST(LayersWithoutAMap, ShowAndSwitchSayThereIsNoMap) {
    test::Scratch scratch;
    test::ScriptedWindowDialogs ui;
    auto window = test::MakeWindow(ui, scratch.ProgramDir());
    window->Action("ShowCushes")->trigger();
    window->Action("SloyOtkl")->trigger();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Нет карты.", "Нет карты."}));
    EXPECT_FALSE(window->Action("SloyOtkl")->isChecked());
    EXPECT_FALSE(window->ws().display.CodeFilterOn);
}

}  // namespace
}  // namespace travik
