// "Классификатор" in the real window: a new entry with a drawn picture reaches the map, the
// window's pictures file and the pictures it draws change together, what a code box that is
// no integer, unsaved lines and a full pictures file give, and stepping through pictures.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <set>

#include "app/ClassifierForm.h"
#include "model/View.h"
#include "platform/BinaryIO.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/ClassifierEditor.h"
#include "symbology/Pictures.h"
#include "tests/app/WindowTestSupport.h"

namespace travik {
namespace {

using test::Scratch;
using test::ScriptedWindowDialogs;

constexpr TColor kBlue = 0x00FF0000;  // no other object of the map is drawn in it
const TXY kWell{6000500, 7400750};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (const QString& l : QString::fromStdString(text).split('\n')) lines.push_back(l.toStdString());
    return lines;
}

PictureRecord OnePixel(std::int32_t code) {
    PictureRecord r;
    r.Code = code;
    r.Count = 1;
    r.X[0] = 3;
    r.Y[0] = 3;
    return r;
}

void WritePictures(const std::string& path, const std::vector<PictureRecord>& records) {
    const Bytes b = WritePictureRecords(records);
    test::WriteBytes(path, std::string(b.begin(), b.end()));
}

class ClassifierEditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = test::MakeWindow(ui, scratch.ProgramDir());
        // A sheet with a road and a well (code 5301) that the classifier has no entry for.
        const std::string base = scratch.Path("sheet");
        test::WriteMap(base, 1, /*passport=*/true);
        MapState map;
        map.ObjectList.push_back(test::Line(0, 41, {{6000100, 7400100}, {6000200, 7400300}}));
        auto well = std::make_unique<TObj>();
        well->Number = 1;
        well->Kind = KindPoint;
        well->SemCode = 5301;
        well->Layer = 3;
        well->PenColor = 0x00008000;
        well->Vertices = {kWell};
        map.ObjectList.push_back(std::move(well));
        map.ObjectCounter = 1;
        WriteMapFile(map, base + ".bim");
        ui.openNames.push_back(base + ".bim");
        window->OpenFileClick();
        ASSERT_EQ(ws().map.ObjectList.size(), 2u);
    }

    // Opens the editor and runs `steps` in it; then leaves it by "Выход" unless the steps
    // closed it (a question answered Cancel there would keep it open: it is closed as is).
    void InEditor(const std::function<void(TForm2&)>& steps) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* f = dynamic_cast<TForm2*>(QApplication::activeModalWidget());
            if (!f) return;
            steps(*f);
            ran = true;
            if (f->isVisible()) f->ExitButton->click();
            if (f->isVisible()) f->done(QDialog::Rejected);
        });
        window->Action("Klsfktr")->trigger();
        EXPECT_TRUE(ran);
    }
    static void Draw(TForm2& f, const std::vector<GridCell>& cells) {
        for (GridCell c : cells) {
            const TGn p = CellFillPoint(c);
            f.Image1MouseDown(Qt::LeftButton, p.x, p.y);
        }
    }
    // The map picture's pixels in `color`, relative to the well's point.
    std::set<std::pair<int, int>> PixelsAroundWell(TColor color) {
        const TGn at = WorldToScreen(ws().view, kWell);
        const QImage& pic = window->Picture();
        std::set<std::pair<int, int>> found;
        const QRgb rgb = ToQColor(color).rgb();
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                if ((pic.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                    found.insert({x - at.x, y - at.y});
        return found;
    }
    Workspace& ws() { return window->ws(); }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
    const std::vector<GridCell> cross = {{8, 8}, {7, 8}, {9, 8}, {8, 6}, {8, 10}};
};

TEST_F(ClassifierEditorWindow, AnEntryWithADrawnPictureIsOnTheMapAfterTheReload) {
    window->ComboBox1->setCurrentIndex(2);
    window->SelectSemantics();
    ASSERT_EQ(ws().sel.CurrentSemCode, 41);
    EXPECT_TRUE(PixelsAroundWell(kBlue).empty());

    InEditor([&](TForm2& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Классификатор");
        EXPECT_EQ(ws().sel.CurrentSemCode, -1);
        EXPECT_EQ(f.Label4->text().toStdString(), scratch.Path("sem5n.ris"));
        ui.openNames.push_back(scratch.Path("sem5n.smn"));
        f.LoadButton->click();
        EXPECT_EQ(Lines(f.RichEdit2->toPlainText().toStdString()), test::SmallClassifier5());
        EXPECT_EQ(f.Label3->text().toStdString(), scratch.Path("sem5n.smn"));

        f.Edit3->setText("Колодец");
        f.Edit4->setText("5301");
        ui.colors.push_back(kBlue);
        f.PenColButton->click();
        f.PenStyleButtons[2]->click();  // dot
        f.SpinEdit2->setValue(2);
        f.AddRich2Button->click();
        EXPECT_EQ(f.Lines().back(), "Колодец;5301;16711680;2;3;8;16777215;");

        Draw(f, cross);
        EXPECT_FALSE(f.AddRisButton->isEnabled());
        f.Image1MouseDown(Qt::RightButton, 5, 5);
        EXPECT_TRUE(f.AddRisButton->isEnabled());
        f.AddRisButton->click();
        EXPECT_FALSE(f.AddRisButton->isEnabled());

        ui.saveNames.push_back(scratch.Path("sem5n"));
        ui.yesNo.push_back(true);
        f.SaveButton->click();
    });
    EXPECT_EQ(ui.questions, (std::vector<std::string>{kApplyNow}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_EQ(ui.saveFilters.back(), ui.openFilters.back());

    // The window took the saved classifier and the picture; no semantics is chosen.
    ASSERT_EQ(window->classifier().Names.size(), 5u);
    EXPECT_EQ(window->classifier().Names[4], "Колодец");
    ASSERT_EQ(window->ComboBox1->count(), 5);
    EXPECT_EQ(window->ComboBox1->itemText(4).toStdString(), "Колодец");
    EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(ws().sel.CurrentSemCode, -1);
    EXPECT_EQ(ws().PicturesFileName, scratch.Path("sem5n.ris"));
    EXPECT_EQ(window->pictures().Path(), ws().PicturesFileName);
    // The well is drawn as the cross, its middle on the well's point.
    EXPECT_EQ(PixelsAroundWell(kBlue),
              (std::set<std::pair<int, int>>{{0, 0}, {-1, 0}, {1, 0}, {0, -2}, {0, 2}}));
    // And so after the window starts again on the same folder.
    window.reset();
    window = test::MakeWindow(ui, scratch.ProgramDir());
    ASSERT_NE(window->pictures().Find(5301), nullptr);
    EXPECT_EQ(window->classifier().Names.back(), "Колодец");
}

// "Загрузить" and "Сохранить" open on the classifier in hand: the one beside the pictures in
// use until another is loaded or saved, then that one.
TEST_F(ClassifierEditorWindow, LoadAndSaveOpenOnTheClassifierInHand) {
    QDir(QString::fromStdString(scratch.ProgramDir())).mkpath("other");
    const std::string other = scratch.Path("other/roads.smn");
    test::WriteClassifier(other, test::SmallClassifier5());
    InEditor([&](TForm2& f) {
        ui.openNames.push_back(other);
        f.LoadButton->click();
        ui.saveNames.push_back("");  // cancelled
        f.SaveButton->click();
        ui.openNames.push_back("");
        f.LoadButton->click();
    });
    EXPECT_EQ(ui.openSuggested, (std::vector<std::string>{scratch.Path("sem5n.smn"), other}));
    EXPECT_EQ(ui.saveSuggested, std::vector<std::string>{other});
}

TEST_F(ClassifierEditorWindow, ThePicturesDrawnChangeOnlyWithThePicturesFileName) {
    WriteTextListFile(scratch.Path("other.smn"), {"Колодец;5301;0;1;1;8;0;"});
    PictureRecord blueDot = OnePixel(5301);
    blueDot.Color = kBlue;
    WritePictures(scratch.Path("other.ris"), {blueDot});
    const std::string inUse = scratch.Path("sem5n.ris");

    // Loading another classifier, making a new one or saving one without the reload is the
    // editor's own business.
    for (const std::string button : {"load", "new", "save"}) {
        InEditor([&](TForm2& f) {
            ui.openNames.push_back(scratch.Path("other.smn"));
            f.LoadButton->click();
            if (button == "new") f.NewKlsfButton->click();
            if (button == "save") {
                ui.saveNames.push_back(scratch.Path("third"));
                ui.yesNo.push_back(false);
                f.SaveButton->click();
                EXPECT_EQ(f.Label4->text().toStdString(), scratch.Path("third.ris"));
            }
        });
        EXPECT_EQ(ws().PicturesFileName, inUse);
        EXPECT_EQ(window->pictures().Path(), inUse);
        EXPECT_EQ(window->pictures().Find(5301), nullptr);
    }
    // A picture stored in the other classifier's file makes it the window's, both at once.
    InEditor([&](TForm2& f) {
        ui.openNames.push_back(scratch.Path("other.smn"));
        f.LoadButton->click();
        f.Edit4->setText("77");
        Draw(f, {{1, 1}});
        f.Image1MouseDown(Qt::RightButton, 0, 0);
        f.AddRisButton->click();
    });
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ws().PicturesFileName, scratch.Path("other.ris"));
    EXPECT_EQ(window->pictures().Path(), scratch.Path("other.ris"));
    ASSERT_NE(window->pictures().Find(77), nullptr);
    // The map was drawn again from it: the well is the other file's blue dot.
    EXPECT_EQ(PixelsAroundWell(kBlue), (std::set<std::pair<int, int>>{{0, 0}}));
    // The classifier stays the window's own until the reload is asked for.
    EXPECT_EQ(window->classifier().Lines, test::SmallClassifier5());
}

TEST_F(ClassifierEditorWindow, ACodeBoxThatIsNoIntegerIsRefusedWithAMessage) {
    const struct {
        const char* what;
        std::function<void(TForm2&)> act;
    } cases[] = {
        {"the right press", [](TForm2& f) {
             f.Edit4->setText("53а1");
             f.Image1MouseDown(Qt::RightButton, 5, 5);
         }},
        {"the right press, empty", [](TForm2& f) {
             f.Edit4->clear();
             f.Image1MouseDown(Qt::RightButton, 5, 5);
         }},
        {"Показать рисунок", [](TForm2& f) {
             f.Edit4->setText("1.5");
             f.ShowKorrButton->click();
         }},
        {"Поиск", [](TForm2& f) {
             f.Edit5->setText("сорок");
             f.Button2->click();
         }},
        {"Добавить", [](TForm2& f) {
             f.Edit3->setText("Колодец");
             f.Edit4->setText("53 01");
             f.AddRich2Button->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        InEditor([&](TForm2& f) {
            c.act(f);
            EXPECT_FALSE(f.AddRisButton->isEnabled());
            EXPECT_TRUE(f.RichEdit2->toPlainText().isEmpty());
        });
        EXPECT_EQ(ui.messages, (std::vector<std::string>{kCodeNotInteger}));
    }
    // An empty code box makes "Показать рисунок" do nothing at all.
    ui.messages.clear();
    InEditor([](TForm2& f) { f.ShowKorrButton->click(); });
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClassifierEditorWindow, LeavingWithUnsavedLinesAsksFirst) {
    const std::string line = "Колодец;5301;0;1;1;8;0;";
    const struct {
        const char* what;
        std::optional<SaveAnswer> answer;  // none: the lines were saved, nothing is asked
        std::string saveName;              // the save dialog's answer after Yes
        bool closes;
    } cases[] = {
        {"Cancel keeps the window", SaveAnswer::Cancel, "", false},
        {"No leaves the lines", SaveAnswer::No, "", true},
        {"Yes saves, then leaves", SaveAnswer::Yes, "kept", true},
        {"Yes, save cancelled: stays", SaveAnswer::Yes, "", false},
        {"saved lines: nothing asked", std::nullopt, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InEditor([&](TForm2& f) {
            f.RichEdit2->insertPlainText(QString::fromStdString(line));  // typed
            if (!c.answer) {
                ui.saveNames.push_back(scratch.Path("first"));
                ui.yesNo.push_back(false);
                f.SaveButton->click();
            } else {
                ui.saveAnswers.push_back(*c.answer);
            }
            if (!c.saveName.empty()) {
                ui.saveNames.push_back(scratch.Path(c.saveName));
                ui.yesNo.push_back(false);
            }
            ui.questions.clear();
            f.ExitButton->click();
            EXPECT_EQ(f.isVisible(), !c.closes);
            // The question, and after Yes the one of the save.
            EXPECT_EQ(ui.questions.size(), (c.answer ? 1u : 0u) + (c.saveName.empty() ? 0u : 1u));
        });
        if (!c.saveName.empty()) {
            EXPECT_EQ(LoadClassifier(scratch.Path(c.saveName + ".smn")).Lines,
                      (std::vector<std::string>{line}));
        }
    }
    // "Новый" and "Загрузить" would drop the lines too: they ask the same.
    ui.questions.clear();
    InEditor([&](TForm2& f) {
        f.RichEdit2->insertPlainText(QString::fromStdString(line));
        ui.saveAnswers.push_back(SaveAnswer::Cancel);
        f.NewKlsfButton->click();
        EXPECT_EQ(f.Lines(), (std::vector<std::string>{line}));
        ui.saveAnswers.push_back(SaveAnswer::No);
        ui.openNames.push_back(scratch.Path("sem5n.smn"));
        f.LoadButton->click();
        EXPECT_EQ(f.Lines(), test::SmallClassifier5());
    });
    EXPECT_EQ(ui.questions.size(), 2u);
}

// A picture added while the classifier has no pictures file yet waits in the editor's list
// for "Сохранить": leaving, "Новый" or "Загрузить" would drop it, so they ask as for lines.
TEST_F(ClassifierEditorWindow, APictureThatNoFileHoldsYetIsNotLeftWithoutAsking) {
    WriteTextListFile(scratch.Path("bare.smn"), {"Колодец;5301;0;1;1;8;0;"});
    const struct {
        const char* what;
        SaveAnswer answer;
        bool written;
    } cases[] = {
        {"No leaves it", SaveAnswer::No, false},
        {"Yes saves it with the classifier", SaveAnswer::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string saved = scratch.Path(std::string("drawn-") + (c.written ? "yes" : "no"));
        ui.questions.clear();
        InEditor([&](TForm2& f) {
            ui.openNames.push_back(scratch.Path("bare.smn"));
            f.LoadButton->click();
            f.Edit4->setText("5301");
            Draw(f, cross);
            f.Image1MouseDown(Qt::RightButton, 5, 5);
            f.AddRisButton->click();
            ASSERT_FALSE(FileExists(scratch.Path("bare.ris")));
            ui.saveAnswers.push_back(c.answer);
            if (c.answer == SaveAnswer::Yes) {
                ui.saveNames.push_back(saved);
                ui.yesNo.push_back(false);
            }
            f.ExitButton->click();
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(ui.questions.size(), c.written ? 2u : 1u);
        EXPECT_EQ(FileExists(saved + ".ris"), c.written);
        if (c.written) {
            ASSERT_TRUE(FileExists(saved + ".ris"));
            const std::vector<PictureRecord> stored = ReadPictureRecords(ReadWholeFile(saved + ".ris"), saved);
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].Code, 5301);
            EXPECT_EQ(stored[0].Count, 5);
        }
    }
    // A picture that went into the pictures file has nothing to wait for.
    WritePictures(scratch.Path("bare.ris"), {OnePixel(41)});
    ui.questions.clear();
    InEditor([&](TForm2& f) {
        ui.openNames.push_back(scratch.Path("bare.smn"));
        f.LoadButton->click();
        f.Edit4->setText("5301");
        Draw(f, cross);
        f.Image1MouseDown(Qt::RightButton, 5, 5);
        f.AddRisButton->click();
        f.ExitButton->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(ClassifierEditorWindow, AFullPicturesFileIsLeftAloneWithAMessage) {
    std::vector<PictureRecord> full;
    for (int i = 0; i < 900; ++i) full.push_back(OnePixel(1000 + i));
    WritePictures(scratch.Path("sem5n.ris"), full);
    const Bytes before = ReadWholeFile(scratch.Path("sem5n.ris"));
    InEditor([&](TForm2& f) {
        f.Edit4->setText("5301");
        Draw(f, cross);
        f.Image1MouseDown(Qt::RightButton, 5, 5);
        f.AddRisButton->click();
        EXPECT_EQ(f.Model().ZnakList.size(), 1u);  // kept while the editor is open
    });
    EXPECT_EQ(ui.messages, (std::vector<std::string>{PicturesFileFullText(scratch.Path("sem5n.ris"))}));
    EXPECT_EQ(ReadWholeFile(scratch.Path("sem5n.ris")), before);
    EXPECT_EQ(window->pictures().Find(5301), nullptr);
}

TEST_F(ClassifierEditorWindow, ReplacingAStoredPictureAsksAndSteppingShowsEachPicture) {
    PictureRecord old = OnePixel(5301);
    WritePictures(scratch.Path("sem5n.ris"), {OnePixel(41), old});
    WriteTextListFile(scratch.Path("sem5n.smn"), {"Дороги;41;255;3;2;8;0;", "Колодец;5301;0;1;1;8;0;"});
    InEditor([&](TForm2& f) {
        ui.openNames.push_back(scratch.Path("sem5n.smn"));
        f.LoadButton->click();
        ASSERT_EQ(f.Model().ZnakList.size(), 2u);
        f.Edit4->setText("5301");
        Draw(f, cross);
        f.Image1MouseDown(Qt::RightButton, 5, 5);
        ui.yesNo.push_back(false);  // not over the file's picture
        f.AddRisButton->click();
        EXPECT_TRUE(f.AddRisButton->isEnabled());
        EXPECT_EQ(window->pictures().Find(5301), nullptr);  // the window did not read it again
        ui.yesNo.push_back(true);
        f.AddRisButton->click();
        EXPECT_FALSE(f.AddRisButton->isEnabled());
        EXPECT_EQ(window->pictures().Find(5301)->Count, 5);
        EXPECT_EQ(f.Model().Current, 1);  // the record replaced

        // Each press replaced the loaded picture of 5301 in the list.
        EXPECT_EQ(ui.messages, (std::vector<std::string>{kReplacedInList, kReplacedInList}));
        // Stepping: the list holds 41, then the new 5301 moved to its end.
        ui.messages.clear();
        f.NachButton->click();
        EXPECT_EQ(f.Model().Grid.Count(), 0);
        f.NextButton->click();
        EXPECT_EQ(f.Label2->text().toStdString(), "1");
        EXPECT_EQ(f.Label1->text().toStdString(), "Колодец");
        EXPECT_EQ(f.Model().Grid.Count(), 0);  // the grid is not changed by stepping
        f.NextButton->click();
        f.PredButton->click();
        EXPECT_EQ(f.Label2->text().toStdString(), "1");
        f.PredButton->click();
        EXPECT_EQ(f.Label1->text().toStdString(), "Дороги");
        f.PredButton->click();
        EXPECT_EQ(ui.messages, (std::vector<std::string>{kLastPicture, kFirstPicture}));
        // "Показать рисунок" puts the picture in the grid and the preview, in its colour.
        f.Edit3->setText("Колодец");
        f.ShowKorrButton->click();
        EXPECT_EQ(f.Model().Grid, PictureGrid::FromRecord(f.Model().ZnakList[1]));
        EXPECT_EQ(f.Label2->text().toStdString(), "1");
        const int v = f.SpinEdit1->value();
        EXPECT_EQ(f.PreviewImage().pixel(41, 41), qRgb(0, 0, 0));
        EXPECT_EQ(f.PreviewImage().pixel(41 - v, 41), qRgb(0, 0, 0));
        EXPECT_EQ(f.PreviewImage().pixel(41, 41 - v), qRgb(255, 255, 255));
        // A code the lines do not name is said so, by its number.
        f.RichEdit2->setPlainText("Дороги;41;255;3;2;8;0;");
        ui.messages.clear();
        f.NextButton->click();  // 41
        EXPECT_TRUE(ui.messages.empty());
        f.NextButton->click();
        EXPECT_EQ(ui.messages, (std::vector<std::string>{std::string(kCodeNotFound) + "5301"}));
        EXPECT_EQ(f.Label1->text().toStdString(), "Дороги");  // left as it was
        ui.saveAnswers.push_back(SaveAnswer::No);
    });
    EXPECT_EQ(ui.questions.front(), kAskReplacePicture);
}

TEST_F(ClassifierEditorWindow, SearchLinesAndTheSamplesOfPenAndBrush) {
    InEditor([&](TForm2& f) {
        ui.openNames.push_back(scratch.Path("sem5n.smn"));
        f.LoadButton->click();
        // The line under the cursor fills the name and code boxes.
        QTextCursor cursor(f.RichEdit2->document()->findBlockByNumber(1));
        f.RichEdit2->setTextCursor(cursor);
        EXPECT_EQ(f.Edit3->text().toStdString(), "...реки");
        EXPECT_EQ(f.Edit4->text().toStdString(), "3101");
        f.Edit5->setText(" 41 ");
        f.Button2->click();
        ASSERT_EQ(f.ListBox1->count(), 1);
        EXPECT_EQ(f.ListBox1->item(0)->text().toStdString(), "Дороги;41;255;3;2;8;0;");

        // The pen sample: the line at mid height in the pen's colour; white for the clear pen.
        ui.colors.push_back(0x000000FF);
        f.PenColButton->click();
        EXPECT_EQ(ws().sel.CurrentPenColor, 0x000000FFu);
        const QImage& pen = f.PenSample();
        EXPECT_EQ(pen.pixel(10, pen.height() / 2), qRgb(255, 0, 0));
        f.PenStyleButtons[5]->click();
        EXPECT_EQ(f.PenSample().pixel(10, pen.height() / 2), qRgb(255, 255, 255));
        EXPECT_EQ(ws().sel.CurrentPenStyle, 5);
        // The brush sample fills the image in the brush's colour; white for the clear brush.
        ui.colors.push_back(0x0000FF00);
        f.BrshColButton->click();
        EXPECT_EQ(f.BrushSample().pixel(20, 15), qRgb(255, 255, 255));  // still the clear brush
        f.BrushStyleButtons[0]->click();
        EXPECT_EQ(ws().sel.CurrentBrushStyle, 0);
        EXPECT_EQ(f.BrushSample().pixel(20, 15), qRgb(0, 255, 0));
        ui.colors.push_back(std::nullopt);  // cancelled: the colour stays
        f.BrshColButton->click();
        EXPECT_EQ(f.BrushColor(), 0x0000FF00u);
        ui.saveAnswers.push_back(SaveAnswer::No);
    });
    EXPECT_EQ(ui.colorOpened, (std::vector<std::uint32_t>{0, 0x00FFFFFF, 0x0000FF00}));
}

}  // namespace
}  // namespace travik
