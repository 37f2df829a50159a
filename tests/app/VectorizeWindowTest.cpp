// "Векторизовать слой" and "Отметки горизонталей" in the real window, offscreen: the ink
// picked on the scan, the lines shown over the scan and not in the picture until accepted,
// then one step of line objects; the elevations of the contours a drawn line crosses.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/PictureView.h"
#include "app/VectorizeForm.h"
#include "geodesy/RasterTransform.h"
#include "tests/app/WindowTestSupport.h"

namespace travik::test {
namespace {

// Runs the real window without a user: answers for its dialogs are queued in ui before the action
// that asks for them, and the messages it gives are read back from there. SetUp writes the
// classifier and then makes the window on the scratch directory. The tests that vectorize load a
// drawn scan, put the orientation straight into the view and open the form, then feed mouse calls
// to the window and clicks to the form. Results are checked in the form, the map's object list and
// the pixels.
class VectorizeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> lines = SmallClassifier5();
        lines.push_back("Рельеф...;21;0;1;1;8;0;");
        lines.push_back("...горизонтали основные;2130;2775706;1;1;8;0;");
        lines.push_back("...горизонтали утолщенные;2131;2775706;2;1;8;0;");
        WriteClassifier(scratch.Path("sem5n.smn"), lines);
        window = MakeWindow(ui, scratch.ProgramDir());
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override { window.reset(); }
    Workspace& ws() { return window->ws(); }
    QAction* A(const char* name) { return window->Action(name); }
    // Calls the window's handlers directly, the move first, as a real pointer arrives before its
    // button goes down. Press and release share one point, so a drag has to be written out.
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        window->ImageMouseMove(x, y);
        window->ImageMouseDown(b, x, y);
        window->ImageMouseUp(b, x, y);
    }
    // 400 x 300 paper with brown contours at rows 60, 120 and 180 and a black road down
    // column 200.
    void LoadScan() {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(qRgb(242, 236, 218));
        for (int row : {60, 120, 180})
            for (int x = 20; x < 380; ++x) {
                img.setPixel(x, row, qRgb(154, 90, 42));
                img.setPixel(x, row + 1, qRgb(154, 90, 42));
            }
        // Painted after the contours, so the road cuts each into two pieces, columns 20 to 196 and
        // 203 to 379.
        for (int y = 0; y < 300; ++y)
            for (int x = 197; x < 203; ++x) img.setPixel(x, y, qRgb(30, 30, 30));
        const std::string path = scratch.Path("scan.bmp");
        ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP"));
        ui.rasterNames.push_back(path);
        A("OpenRastr")->trigger();
    }
    // Serves both as the view's orientation and for turning vertices back into scan rows, so the
    // two conversions agree.
    static OrientationRecord Oriented() {
        OrientationRecord r;
        r.PixelSize = 0.5;
        r.StretchX = r.StretchY = 1;
        r.MeanX = 6000100;
        r.MeanY = 7400000;
        r.CoordKind = 1;
        return r;
    }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    // Declared after scratch and ui, which it is made from; TearDown drops it while both still
    // exist.
    std::unique_ptr<TForm1> window;
};

// Counts the pixels near magenta. The scan adds none: the paper fails on green (236), the contours
// (154) and the road (30) on red.
int Magenta(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 100 && c.blue() > 150;
        }
    return n;
}

TEST_F(VectorizeWindowTest, WithoutAScanOrAnOrientationItSaysWhatIsMissing) {
    A("VectorizeMenu")->trigger();
    ASSERT_EQ(ui.messages, std::vector<std::string>{"Растр не загружен."});
    LoadScan();
    ui.messages.clear();
    A("VectorizeMenu")->trigger();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Ориентирование не выполнено."});
    EXPECT_EQ(window->VectorizeForm(), nullptr);
}

TEST_F(VectorizeWindowTest, LinesShownOverTheScanThenAcceptedAsOneStep) {
    LoadScan();
    ws().view.Orientation = Oriented();
    // Without a layer AcceptClick would stop at "Укажите слой!"; the accepted lines must carry
    // this one.
    ws().sel.CurrentLayer = 4;
    const QImage before = window->Picture();
    A("VectorizeMenu")->trigger();
    TVectorizeForm* form = window->VectorizeForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->CodeBox->currentText().startsWith("2130 "));
    // The ink from a press beside a contour.
    form->findChild<QPushButton*>("PickInkButton")->click();
    EXPECT_EQ(window->StatusBar1->Text(4).toStdString(), "Укажите линию на растре.");
    // Row 59 is still paper and the contour fills rows 60 and 61, so the ink has to come from a
    // neighbouring pixel: 154, 90, 42, in hex 9A5A2A.
    Press(100, 59);
    EXPECT_EQ(form->ColourEdit->text().toStdString(), "9A5A2A");
    EXPECT_TRUE(ws().map.ObjectList.empty());  // the press went to the dialog, not the editor
    form->Find();
    // One line a contour, although the road splits each in two: the gap of six columns has to be
    // bridged.
    ASSERT_EQ(form->Lines().size(), 3u);
    EXPECT_TRUE(form->AcceptButton->isEnabled());
    // Over the scan, not in it, and nothing in the map yet.
    EXPECT_EQ(window->Picture(), before);
    EXPECT_GT(Magenta(window->Image->grab().toImage()), 500);
    EXPECT_TRUE(ws().map.ObjectList.empty());
    form->AcceptClick();
    QApplication::processEvents();
    EXPECT_EQ(window->VectorizeForm(), nullptr);
    ASSERT_EQ(ws().map.ObjectList.size(), 3u);
    for (const auto& o : ws().map.ObjectList) {
        EXPECT_EQ(o->Kind, KindLine);
        EXPECT_EQ(o->SemCode, 2130);
        EXPECT_EQ(o->Layer, 4);
        // The colour from the classifier's row for 2130. With red in the low byte it is the scan's
        // ink: 154 + 90 * 256 + 42 * 65536 = 2775706.
        EXPECT_EQ(o->PenColor, 2775706u);
    }
    EXPECT_EQ(Magenta(window->Image->grab().toImage()), 0);
    EXPECT_EQ(window->document().UndoName(), "Векторизовать слой");
    window->UndoClick();
    EXPECT_TRUE(ws().map.ObjectList.empty());
    window->RedoClick();
    EXPECT_EQ(ws().map.ObjectList.size(), 3u);

    // One line across them from the north: 150 m and 2.5 m down the slope each time.
    A("ContourMarksMenu")->trigger();
    // Taken in order: 150 for the first contour, "x" refused with the one message expected below,
    // then -2,5 as the step.
    ui.inputs = {std::string("150"), std::string("x"), std::string("-2,5")};
    Press(100, 20);
    EXPECT_EQ(window->StatusBar1->Text(4).toStdString(), "Укажите конец линии.");
    Press(110, 280);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Ошибка в отметке-не допустимый символ."});
    std::vector<double> byRow;
    // Going by rows makes the order of the elevations independent of the object list's. One pixel
    // of slack allows for contours two pixels thick.
    for (int row : {60, 120, 180})
        for (const auto& o : ws().map.ObjectList)
            if (std::abs(GroundToRaster(Oriented(), o->Vertices[0].X, o->Vertices[0].Y).Row -
                         row) <= 1)
                byRow.push_back(o->Elevation);
    // 150, 150 - 2.5, 147.5 - 2.5: all exact in binary, so comparing doubles for equality holds.
    EXPECT_EQ(byRow, (std::vector<double>{150, 147.5, 145}));
    EXPECT_EQ(window->document().UndoName(), "Отметки горизонталей");
    EXPECT_EQ(window->StatusBar1->Text(4).toStdString(), "Отметки даны горизонталям: 3");
}

TEST_F(VectorizeWindowTest, AnAreaDraggedOnTheScanKeepsTheSearchInside) {
    LoadScan();
    ws().view.Orientation = Oriented();
    A("VectorizeMenu")->trigger();
    TVectorizeForm* form = window->VectorizeForm();
    ASSERT_NE(form, nullptr);
    form->ColourEdit->setText("9A5A2A");
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->text() == "Указать на растре") b->click();
    // The area leaves out the contour at row 60 and ends at column 150, short of the road.
    window->ImageMouseDown(Qt::LeftButton, 10, 100);
    window->ImageMouseMove(150, 200);
    window->ImageMouseUp(Qt::LeftButton, 150, 200);
    EXPECT_EQ(form->AreaLabel->text().toStdString(), "10,100 - 150,200");
    form->Find();
    ASSERT_EQ(form->Lines().size(), 2u);  // rows 120 and 180, left of the road
    // The contours run on to column 196, so a search that ignored the area would fail here.
    for (const VectorLine& l : form->Lines())
        for (const LinePoint& p : l) EXPECT_LT(p.u, 150);
    // No layer chosen: accepting says so and keeps the lines.
    form->AcceptClick();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Укажите слой!"});
    EXPECT_EQ(form->Lines().size(), 2u);
    EXPECT_TRUE(ws().map.ObjectList.empty());
}

TEST(ParseElevationText, TakesAPointOrACommaAndNothingElse) {
    EXPECT_EQ(ParseElevationText("150"), 150.0);
    EXPECT_EQ(ParseElevationText(" -2,5 "), -2.5);
    EXPECT_EQ(ParseElevationText("2.5"), 2.5);
    EXPECT_FALSE(ParseElevationText(""));
    EXPECT_FALSE(ParseElevationText("12 м"));
    // Beyond the range of a double (about 1.8e308), so it must give no value, not infinity.
    EXPECT_FALSE(ParseElevationText("1e999"));
}

}  // namespace
}  // namespace travik::test
