// The two DXF dialogs of the window, driven through their widgets: the export with its
// scale, layers and colours, and the DXF layer set-up.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <filesystem>

#include "WindowTestSupport.h"
#include "tests/MemoryLimit.h"
#include "app/AcadForms.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "dxf/DxfWriter.h"

namespace travik {
namespace {

using test::App;
using test::ScriptedWindowDialogs;

// Binary mode keeps the file's \r\n pairs, which the DXF searches below spell out. A file that
// cannot be opened reads as an empty string, so a check that some text is absent means something
// only next to one that finds text.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test changes the files or the map first and then calls Form(), because the dialog reads the
// layer list while it is being built. The map and the layers are matched by code: object 0 has
// 3101 and falls in "Реки", object 1 has 41 and falls in "Дороги".
class AcadExportForm : public ::testing::Test {
protected:
    test::Scratch scratch;
    ScriptedWindowDialogs ui;
    Workspace ws;
    int begun = 0, ended = 0;
    std::vector<int> shown;

    void SetUp() override {
        // Qt allows no widget before the application object exists, so this comes before any form
        // is made.
        App();
        ui.strict = false;
        ws.ProgramDir = scratch.ProgramDir();
        // The name offered in the save dialog is derived from this one: sheet.bim gives sheet.dxf
        // in the same folder.
        ws.map.MapFileName = scratch.Path("sheet.bim");
        ws.map.ObjectList.push_back(test::Line(0, 3101, {{10, 10}, {20, 30}}));
        ws.map.ObjectList.push_back(test::Line(1, 41, {{0, 0}, {5, 5}}));
        WriteTextListFile(scratch.Path("AcadSloys.rtf"), {"Реки", "Дороги"});
        // A layer file holds the colour on its first line and the object codes after it. These two
        // lie beside the list, while the set-up dialog tested further down writes its files into
        // the AcadSloys folder.
        WriteTextListFile(scratch.Path("Реки.rtf"), {"clBlue", "3101"});
        WriteTextListFile(scratch.Path("Дороги.rtf"), {"clRed", "41"});
        // The drawing in sheet coordinates cannot be exported without this shape source; the
        // ground drawing can.
        test::WriteBytes(scratch.Path("Znak5.shp"), "*1,2,K3\r\n");
    }

    // The callbacks capture the fixture, so the form must not outlive it. A local variable in the
    // test body is destroyed in time.
    std::unique_ptr<TACadForm> Form() {
        DxfProgressPanel p;
        p.Begin = [this] { ++begun; };
        p.Set = [this](int percent) { shown.push_back(percent); };
        p.End = [this] { ++ended; };
        return std::make_unique<TACadForm>(ws, ui, std::move(p));
    }
};

TEST_F(AcadExportForm, OpensWithEveryLayerTickedNoScaleAndColoursByLayer) {
    auto f = Form();
    ASSERT_EQ(f->CheckListBox1->count(), 2);
    EXPECT_EQ(f->CheckListBox1->item(0)->text().toStdString(), "Реки");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(f->CheckListBox1->item(i)->checkState(), Qt::Checked);
    // QButtonGroup gives -1 when no button is checked, so the user has to choose a scale.
    EXPECT_EQ(f->RadioGroup1->checkedId(), -1);
    EXPECT_TRUE(f->ColorCheck->isChecked());
    EXPECT_EQ(f->ScaleButtons[4]->text().toStdString(), "1:10 000");
    EXPECT_EQ(f->OkBitBtn->text().toStdString(), "Выполнить");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AcadExportForm, WithoutALayerListItSaysSoAndOpensEmpty) {
    std::filesystem::remove(scratch.Path("AcadSloys.rtf"));
    auto f = Form();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Слои не созданы"});
    EXPECT_EQ(f->CheckListBox1->count(), 0);
}

TEST_F(AcadExportForm, WithoutAScaleNothingIsAskedOrWritten) {
    auto f = Form();
    f->OkBitBtn->click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Масштаб не указан"});
    // The default name is recorded whenever the save dialog is asked for, so an empty list shows
    // that the refusal came before the dialog.
    EXPECT_TRUE(ui.dxfSaveDefaults.empty());
    EXPECT_EQ(begun, 0);
}

TEST_F(AcadExportForm, ExportsTheTickedLayersWhereTheUserSaysAndStaysOpen) {
    auto f = Form();
    f->ScaleButtons[2]->click();  // 1:2000
    f->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    f->ColorCheck->setChecked(false);
    const std::string out = scratch.Path("chosen.dxf");
    // Each queued name answers one save dialog. Only one is queued here, which is what makes the
    // second press below a cancelled one.
    ui.dxfSaveNames.push_back(out);
    f->OkBitBtn->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_EQ(ui.dxfSaveDefaults, std::vector<std::string>{scratch.Path("sheet.dxf")});
    EXPECT_EQ(f->ExportScale(), 2000);
    ASSERT_EQ(f->DxfLayerList().size(), 1u);
    const std::string dxf = Slurp(out);
    // The name is in Windows-1251, one byte a letter: D0 E5 EA E8. Group 8 is an object's layer
    // and group 62 its colour; with "colours by layer" unticked, the colour follows the layer on
    // the object itself.
    EXPECT_NE(dxf.find("  8\r\n\xD0\xE5\xEA\xE8\r\n 62\r\n"), std::string::npos);  // Реки, coloured
    EXPECT_EQ(dxf.find("\xC4\xEE\xF0\xEE\xE3\xE8"), std::string::npos);             // no Дороги
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    // The map has two objects, so k = 1 gives 1 / 1, or 100 percent. The zero of the first object
    // is not reported.
    EXPECT_EQ(shown, (std::vector<int>{100}));  // before object k of n: k / (n - 1)

    // Cancelled save dialog: nothing more is written.
    std::filesystem::remove(out);
    // The progress count stays at 1 after this press, so the progress begins only once a file name
    // is known.
    f->OkBitBtn->click();
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(begun, 1);

    f->CancelBitBtn->click();
    // Cancel takes back what the accepted export left in the form: the scale goes from 2000 to 0
    // and the layer list from one entry to none.
    EXPECT_EQ(f->ExportScale(), 0);
    EXPECT_TRUE(f->DxfLayerList().empty());
}

TEST_F(AcadExportForm, GroundCoordinatesWriteMetresAndTheMapsSystemBeside) {
    auto f = Form();
    EXPECT_TRUE(f->SheetCoordsButton->isChecked()) << "the classic drawing unless chosen";
    f->GroundCoordsButton->click();
    f->ScaleButtons[2]->click();
    // No shape source is needed: the ground drawing's signs are blocks of its own.
    std::filesystem::remove(scratch.Path("Znak5.shp"));
    struct Case {
        double east;        // added to every easting
        bool system;        // a system the map's eastings tell
    } cases[] = {{7500000, true}, {0, false}};
    // One form serves both cases, so the chosen scale and coordinates carry over while the map
    // changes beneath it; the export has to read the map at the press. In Gauss-Kruger eastings
    // the millions give the zone: 7500010 tells zone 7, while a plain 10 tells none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.east);
        ui.messages.clear();
        ui.informations.clear();
        ws.map.ObjectList.clear();
        // Map points are northing first, DXF points easting first. The second vertex {6062020,
        // 7500030} must therefore come out as group 10 = 7500030.0 and group 20 = 6062020.0.
        ws.map.ObjectList.push_back(test::Line(0, 3101, {{6062010, c.east + 10}, {6062020, c.east + 30}}));
        const std::string out = scratch.Path(c.system ? "ground.dxf" : "local.dxf");
        ui.dxfSaveNames.push_back(out);
        f->OkBitBtn->click();
        const std::string dxf = Slurp(out);
        EXPECT_NE(dxf.find("$ACADVER\r\n  1\r\nAC1018\r\n"), std::string::npos);
        // The second vertex in metres: CAD x the easting.
        EXPECT_NE(dxf.find(" 10\r\n" + FormatReal(c.east + 30, 1, 0) + "\r\n 20\r\n6062020.0\r\n"),
                  std::string::npos);
        // The coordinate system goes into a file with the drawing's name and the extension .prj.
        // With no system found the drawing is still written, but this file is not.
        const std::string prj = scratch.Path(c.system ? "ground.prj" : "local.prj");
        EXPECT_EQ(std::filesystem::exists(prj), c.system);
        if (c.system) {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
            EXPECT_NE(Slurp(prj).find("Pulkovo_1942_GK_Zone_7"), std::string::npos);
        } else {
            ASSERT_EQ(ui.informations.size(), 1u);
            // rfind with position 0 matches only at the start of the text, so the reason given in
            // the brackets is left open.
            EXPECT_EQ(ui.informations[0].rfind("Система координат карты не определена (", 0), 0u)
                << ui.informations[0];
        }
    }
}

TEST_F(AcadExportForm, AFailedExportIsShownAndEndsTheProgress) {
    // The missing file comes to light only after the save dialog, when the progress has already
    // begun. The failure path must still call End, or the panel would stay up.
    std::filesystem::remove(scratch.Path("Znak5.shp"));
    auto f = Form();
    f->ScaleButtons[0]->click();
    ui.dxfSaveNames.push_back(scratch.Path("out.dxf"));
    f->OkBitBtn->click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Нет файла " + scratch.Path("Znak5.shp")});
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("out.dxf")));
}

// The export copies each object's points once more: a line of 16 M points with little
// memory left beyond the map runs it out of memory. The dialog's button is not behind the
// window's guard of its commands: the export must say so itself, and leave the earlier
// drawing of that name as it was.
TEST_F(AcadExportForm, AnExportBeyondTheMemoryLeftSaysSoAndLeavesTheEarlierFile) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no memory limit under the sanitizers";
    // 16 << 20 is 16,777,216 points. At two doubles, or 16 bytes, each, a copy takes 256 MiB, well
    // over the 150 MiB allowed beyond what is in use. Less of a gap could let the copy fit and the
    // test would no longer reach the failure.
    std::vector<TXY> points(16u << 20);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<double>(i % 1000), static_cast<double>(i / 1000)};
    ws.map.ObjectList.push_back(test::Line(2, 3101, std::move(points)));
    const std::string out = scratch.Path("out.dxf");
    test::WriteBytes(out, "the earlier drawing");
    // The form is built and the scale set before the limit applies, so that only the export itself
    // runs short.
    auto f = Form();
    f->ScaleButtons[0]->click();
    const std::string result = test::RunWithMemoryLimit(test::AddressSpaceInUse() + (150u << 20), [&] {
        ui.dxfSaveNames.push_back(out);
        f->OkBitBtn->click();
        // The dialog reports its failure as a message and throws nothing. Throwing the text again
        // carries it out as the result, with "error: " in front.
        if (!ui.messages.empty()) throw TravikError(ui.messages.front());
    });
    EXPECT_EQ(result, "error: Недостаточно памяти для экспорта в DXF. Файл не записан.");
    EXPECT_EQ(Slurp(out), "the earlier drawing");
    std::size_t files = 0;
    // Counts every name that begins with out.dxf, so a partly written file left beside the drawing
    // under a longer name would make it two.
    for (const auto& e : std::filesystem::directory_iterator(scratch.Path("")))
        files += e.path().filename().string().rfind("out.dxf", 0) == 0;
    EXPECT_EQ(files, 1u);
}

TEST_F(AcadExportForm, ALayerFileWithABadCodeStopsBeforeTheSaveDialog) {
    WriteTextListFile(scratch.Path("Дороги.rtf"), {"clRed", "4x1"});
    auto f = Form();
    f->ScaleButtons[1]->click();
    f->OkBitBtn->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message must quote the faulty code, so that the user can find it in the layer file.
    EXPECT_NE(ui.messages[0].find("4x1"), std::string::npos);
    EXPECT_TRUE(ui.dxfSaveDefaults.empty());
}

TEST(AcadMenus, ExportWithoutAMapSaysOpenAFile) {
    test::Scratch scratch;
    ScriptedWindowDialogs ui;
    auto w = test::MakeWindow(ui, scratch.ProgramDir());
    QAction* exportItem = w->Action("AutoCadMenu");
    ASSERT_NE(exportItem, nullptr);
    // The command stays enabled with no map open; the refusal comes when it is triggered.
    EXPECT_TRUE(exportItem->isEnabled());
    EXPECT_TRUE(w->Action("AcadNastrSloyMenu")->isEnabled());
    exportItem->trigger();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Откройте файл."});
}

// --- the layer set-up ---

class AcadLayerSetup : public ::testing::Test {
protected:
    test::Scratch scratch;
    ScriptedWindowDialogs ui;
    Classifier classifier = ClassifierFromLines(test::SmallClassifier5());
    // Declared last, so it is destroyed first, while the classifier and the dialogs handed to it
    // still exist.
    std::unique_ptr<TAcadSloiFrm> f;

    void SetUp() override {
        App();
        ui.strict = false;
        f = std::make_unique<TAcadSloiFrm>(scratch.ProgramDir(), classifier, ui);
    }
    // Adds to the selection and never clears it. A row is a place in the classifier list, not a
    // code: rows 0 and 1 stand for codes 31 and 3101.
    void Select(std::vector<int> rows) {
        for (int r : rows) f->ListBox2->item(r)->setSelected(true);
    }
    // Selects the line of the layer list holding `name`.
    void SelectListed(const QString& name) {
        const QString text = f->RichEdit1->toPlainText();
        QTextCursor c(f->RichEdit1->document());
        // The name must be in the list, and its first occurrence is taken. Setting the start and
        // then moving with KeepAnchor selects exactly the name, which the form copies into its
        // name box.
        c.setPosition(static_cast<int>(text.indexOf(name)));
        c.setPosition(static_cast<int>(text.indexOf(name) + name.size()), QTextCursor::KeepAnchor);
        f->RichEdit1->setTextCursor(c);
    }
};

TEST_F(AcadLayerSetup, ListsTheClassifierAndTheGridColours) {
    EXPECT_EQ(f->windowTitle().toStdString(), "AcadSloiFrm");
    ASSERT_EQ(f->ListBox2->count(), 4);
    EXPECT_EQ(f->ListBox2->item(1)->text().toStdString(), "...реки");
    EXPECT_TRUE(f->RichEdit1->toPlainText().isEmpty());
    f->ColorCells[12]->click();
    EXPECT_EQ(f->Edit2->text().toStdString(), "clBlue");
}

TEST_F(AcadLayerSetup, SaveRefusesWhatIsMissingInOrder) {
    struct Case {
        const char* name;
        const char* colour;
        std::vector<int> rows;
        std::string message;
    } cases[] = {
        {"", "clRed", {1}, "Не указано название слоя!"},
        {"Реки", "", {1}, "Не указан цвет"},
        {"Реки", "clRed", {}, "Не отобраны элементы слоя!"},
        {"../Реки", "clRed", {1}, "Недопустимое название слоя: ../Реки"},
        {"AcadSloys", "clRed", {1}, "Недопустимое название слоя: AcadSloys"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        // Without this the case with no rows would inherit row 1 from the case before it and never
        // reach its message.
        f->ListBox2->clearSelection();
        f->Edit1->setText(QString::fromStdString(c.name));
        f->Edit2->setText(c.colour);
        Select(c.rows);
        f->SaveButton->click();
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.name;
        // A refused save must leave no trace, so the list file does not exist after any of the
        // cases.
        EXPECT_FALSE(FileExists(scratch.Path("AcadSloys.rtf"))) << c.name;
    }
}

TEST_F(AcadLayerSetup, SaveWritesTheListAndTheLayerFile) {
    f->Edit1->setText("Вода");
    f->ColorCells[14]->click();  // clAqua
    Select({0, 1});
    f->SaveButton->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ReadTextListFile(scratch.Path("AcadSloys.rtf")), std::vector<std::string>{"Вода"});
    EXPECT_EQ(ReadTextListFile(scratch.Path("AcadSloys/Вода.rtf")),
              (std::vector<std::string>{"clAqua", "31", "3101"}));
    EXPECT_FALSE(FileExists(scratch.Path("Вода.rtf")));  // a display layer's place
    EXPECT_EQ(f->RichEdit1->toPlainText().toStdString(), "Вода");
    EXPECT_TRUE(f->Edit1->text().isEmpty());
    EXPECT_TRUE(f->ListBox2->selectedItems().isEmpty());
}

TEST_F(AcadLayerSetup, ColourChangeAndDeleteWorkOnTheSelectedLayer) {
    f->Edit1->setText("Вода");
    f->Edit2->setText("clBlue");
    Select({1});
    f->SaveButton->click();
    // A save empties the name box and the row selection but keeps the colour, so this layer is
    // saved in clBlue too.
    f->Edit1->setText("Дороги");
    Select({2});
    f->SaveButton->click();

    // A layer without a file is refused, the boxes stay.
    f->Edit1->setText("Нет");
    f->Edit2->setText("clRed");
    f->ChangeColButton->click();
    // Being the only message so far, it also shows that both saves above went through.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Нет файла " + scratch.Path("AcadSloys/Нет.rtf")});
    EXPECT_FALSE(FileExists(scratch.Path("AcadSloys/Нет.rtf")));
    EXPECT_EQ(f->Edit2->text().toStdString(), "clRed");

    SelectListed("Вода");
    EXPECT_EQ(f->Edit1->text().toStdString(), "Вода");  // the selection names the layer
    f->ColorCells[0]->click();                          // clBlack
    f->ChangeColButton->click();
    // Only the first line changes; the codes after it are kept.
    EXPECT_EQ(ReadTextListFile(scratch.Path("AcadSloys/Вода.rtf")),
              (std::vector<std::string>{"clBlack", "3101"}));
    EXPECT_TRUE(f->Edit1->text().isEmpty());
    EXPECT_TRUE(f->Edit2->text().isEmpty());

    // The colour change emptied the name box, so the layer has to be selected again before it can
    // be deleted.
    SelectListed("Вода");
    f->DeleteButton->click();
    EXPECT_FALSE(FileExists(scratch.Path("AcadSloys/Вода.rtf")));
    // Deleting removes both the layer's file and its line in the list, and leaves the other layer
    // in place.
    EXPECT_EQ(ReadTextListFile(scratch.Path("AcadSloys.rtf")), std::vector<std::string>{"Дороги"});
    EXPECT_EQ(f->RichEdit1->toPlainText().toStdString(), "Дороги");
}

}  // namespace
}  // namespace travik
