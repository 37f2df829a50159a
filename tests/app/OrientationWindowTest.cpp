// Orientation in the real window, offscreen: a generated scan of a known grid is loaded,
// four control points are entered with the mouse and the coordinate dialog, the orientation
// is computed and accepted, and a line digitized over the raster lands on the ground the
// grid stands for; the files written, the world file and the orientation dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/OrnDlg.h"
#include "app/PictureView.h"
#include "app/QtDialogs.h"
#include "app/SloiObjFrm.h"
#include "geodesy/WorldFile.h"
#include "model/Passport.h"
#include "model/View.h"
#include "tests/NumberText.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

// The scan: 800 x 600 pixels, a black line every 100 pixels; 2.5 m a pixel, north up, the
// top-left pixel at X 6 070 000, Y 7 450 000.
constexpr double kPixel = 2.5;
constexpr double kTopX = 6070000, kLeftY = 7450000;
double GroundX(int row) { return kTopX - kPixel * row; }
double GroundY(int column) { return kLeftY + kPixel * column; }

void WriteGridScan(const std::string& path) {
    QImage scan(800, 600, QImage::Format_RGB32);
    scan.fill(Qt::white);
    QPainter p(&scan);
    p.setPen(Qt::black);
    for (int x = 0; x < 800; x += 100) p.drawLine(x, 0, x, 599);
    for (int y = 0; y < 600; y += 100) p.drawLine(0, y, 799, y);
    p.end();
    ASSERT_TRUE(scan.save(QString::fromStdString(path), "BMP"));
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
double DoubleAt(const std::string& bytes, size_t offset) {
    double v = 0;
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

// The scripted dialogs, with a message box that takes the focus as a real one does.
class OrnWindowUi : public ScriptedWindowDialogs {
public:
    // A message box takes the focus and, closing, leaves no control of the window with it.
    bool boxTakesFocus = false;
    void ShowInformation(const std::string& text) override {
        ScriptedWindowDialogs::ShowInformation(text);
        if (boxTakesFocus && QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
    }
};

PointAnswer Rect(double X, double Y) {
    PointAnswer d;
    d.Edit[1] = QString::number(X, 'f', 2).toStdString();
    d.Edit[2] = QString::number(Y, 'f', 2).toStdString();
    return d;
}

class OrientationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = MakeWindow(ui, scratch.ProgramDir());
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
        scan = scratch.Path("scan.bmp");
        WriteGridScan(scan);
    }
    void TearDown() override { window.reset(); }

    Workspace& ws() { return window->ws(); }
    QAction* A(const char* name) { return window->Action(name); }
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseMove(window->Image, p);
        QTest::mousePress(window->Image, b, {}, p);
        QTest::mouseRelease(window->Image, b, {}, p);
    }
    void LoadScan() {
        ui.rasterNames.push_back(scan);
        A("OpenRastr")->trigger();
    }
    // The grid crossings used as control points, with the ground they stand for.
    void EnterFourCorners() {
        A("OrnPointsCrea")->trigger();
        for (QPoint p : corners) {
            ui.points.push_back(Rect(GroundX(p.y()), GroundY(p.x())));
            Click(p);
        }
    }

    const std::vector<QPoint> corners = {{100, 100}, {700, 100}, {700, 500}, {100, 500}};
    Scratch scratch;
    OrnWindowUi ui;
    std::unique_ptr<TForm1> window;
    std::string scan;
};

// Esc pressed in a control that does not use it (the number box of the tool bar) goes on to
// the window; the box that says the point was removed must not make it remove a second one.
TEST_F(OrientationWindowTest, OneEscRemovesOneControlPoint) {
    LoadScan();
    EnterFourCorners();
    auto* layer = window->findChild<QSpinBox*>();
    ASSERT_NE(layer, nullptr);
    QApplication::setActiveWindow(window.get());
    layer->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), layer);
    ui.boxTakesFocus = true;
    QTest::keyClick(layer, Qt::Key_Escape);
    EXPECT_EQ(window->editor().ControlPoints().Table().size(), 3u);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Последняя ориентирная точка удалена"});
}

TEST_F(OrientationWindowTest, OrientedScanIsDigitizedInGroundCoordinates) {
    LoadScan();
    ASSERT_TRUE(A("OrntMenu")->isVisible());
    EXPECT_FALSE(A("OrnPresizMenu")->isVisible());
    ASSERT_TRUE(A("OrnPointsCrea")->isEnabled());

    EnterFourCorners();
    // A fifth point given by mistake, withdrawn with Esc from the keyboard.
    ui.points.push_back(Rect(1, 1));
    Click({400, 300});
    ASSERT_EQ(window->editor().ControlPoints().Table().size(), 5u);
    // Keys reach the window through whichever control has the focus.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
    ASSERT_EQ(window->editor().ControlPoints().Table().size(), 4u);
    EXPECT_EQ(ui.messages.back(), "Последняя ориентирная точка удалена");
    ASSERT_EQ(ui.pointDialogs.size(), 5u);
    EXPECT_EQ(ui.pointDialogs[3].PointNumber, 4);
    // Each point is marked in yellow on the scan.
    EXPECT_EQ(window->Picture().pixelColor(97, 98), QColor(255, 255, 0));

    ui.acceptFirst = true;
    A("OrnExecute")->trigger();
    ASSERT_EQ(ui.results.size(), 1u);
    ASSERT_EQ(ui.results[0].Rows.size(), 4u);
    EXPECT_EQ(ui.results[0].Rows[3].Number, " 4");
    EXPECT_TRUE(A("OrnPresizMenu")->isVisible());
    EXPECT_TRUE(A("UzelsMenu1")->isEnabled());
    EXPECT_TRUE(window->editor().ControlPoints().Table().empty());

    // The ".orm" file, field by field at its offsets.
    const std::string orm = ReadAll(scratch.Path("scan.orm"));
    ASSERT_EQ(orm.size(), 132u);
    struct Field {
        size_t offset;
        double value;
    };
    const Field fields[] = {
        {0, GroundX(100)}, {8, GroundX(500)}, {16, GroundY(700)}, {24, GroundY(100)}, {32, -300.0},
        {40, 400.0},       {48, 0.0},         {56, GroundX(300)}, {64, GroundY(400)}, {72, 0.0},
        {80, 0.0},         {88, kPixel},      {100, 1.0},         {108, 1.0},
    };
    for (const Field& f : fields) EXPECT_NEAR(DoubleAt(orm, f.offset), f.value, 1e-6) << f.offset;
    EXPECT_EQ(DoubleAt(orm, 100), 1.0);  // "Первое": no stretch at all
    EXPECT_EQ(DoubleAt(orm, 108), 1.0);
    EXPECT_EQ(orm[96], 1);  // rectangular points
    EXPECT_EQ(orm[97], 2);  // computed
    EXPECT_EQ(orm.substr(98, 2), std::string(2, '\0'));
    EXPECT_EQ(orm.substr(116), std::string(16, '\0'));
    EXPECT_EQ(orm, [&] {
        const Bytes b = EncodeOrientationRecord(ws().view.Orientation);
        return std::string(b.begin(), b.end());
    }());

    // The ".dor" file: four points, residuals of an exact grid nil.
    const std::string dor = ReadAll(scratch.Path("scan.dor"));
    ASSERT_EQ(dor.size(), 4u + 16u * 4u);
    std::int32_t n = 0;
    std::memcpy(&n, dor.data(), 4);
    EXPECT_EQ(n, 4);
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(DoubleAt(dor, 4 + 8 * i), 0.0, 1e-6);

    A("OrnPresizMenu")->trigger();
    ASSERT_EQ(ui.residualLists.size(), 1u);
    ASSERT_EQ(ui.residualLists[0].size(), 4u);
    EXPECT_EQ(ui.residualLists[0][0].substr(0, 7), "1  dx= ");

    // A line digitized over the scan: its vertices are where the grid says.
    window->ComboBox1->setCurrentIndex(2);  // "Дороги", code 41
    window->SelectSemantics();
    ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
    A("SloyShowButton")->trigger();
    A("LineButton")->trigger();
    ASSERT_TRUE(window->editor().Modes().CreateMode);
    const std::vector<QPoint> presses = {{200, 200}, {600, 400}, {650, 150}};
    for (QPoint p : presses) Click(p);
    Click({300, 300}, Qt::RightButton);
    ASSERT_EQ(ws().map.ObjectList.size(), 1u);
    const TObj& line = *ws().map.ObjectList.back();
    ASSERT_EQ(line.Vertices.size(), presses.size());
    for (size_t i = 0; i < presses.size(); ++i) {
        EXPECT_NEAR(line.Vertices[i].X, GroundX(presses[i].y()), 1e-6);
        EXPECT_NEAR(line.Vertices[i].Y, GroundY(presses[i].x()), 1e-6);
    }
    // Redrawn over the scan, the line lies on the pixels it was digitized at, in yellow.
    A("ShowButton")->trigger();
    const QPoint mid = (presses[0] + presses[1]) / 2;
    bool yellow = false;
    for (int dy = -1; dy <= 1; ++dy)
        yellow |= window->Picture().pixelColor(mid.x(), mid.y() + dy) == QColor(255, 255, 0);
    EXPECT_TRUE(yellow);
    // And the scan is still under it.
    EXPECT_EQ(window->Picture().pixelColor(300, 50), QColor(Qt::black));

    // The world file beside the scan places its pixels on the same ground.
    A("OrnWorldFile")->trigger();
    const std::string world = ReadAll(scratch.Path("scan.bpw"));
    const std::vector<double> w = ReadNumbers(world);
    ASSERT_EQ(w.size(), 6u);
    const double a = w[0], d = w[1], b = w[2], e = w[3], c = w[4], f = w[5];
    EXPECT_NEAR(a, kPixel, 1e-9);
    EXPECT_NEAR(e, -kPixel, 1e-9);
    EXPECT_NEAR(c + 650 * a + 150 * b, GroundY(650), 1e-6);
    EXPECT_NEAR(f + 650 * d + 150 * e, GroundX(150), 1e-6);
    // Its eastings carry zone 7: the ".prj" beside it names the zone's system.
    EXPECT_EQ(ReadAll(scratch.Path("scan.prj")).rfind("PROJCS[\"Pulkovo_1942_GK_Zone_7\"", 0), 0u);
    // And GDAL's side file, which QGIS reads the scan's system from, names it too.
    const std::string aux = ReadAll(scratch.Path("scan.bmp.aux.xml"));
    EXPECT_EQ(aux.rfind("<PAMDataset>\n  <SRS dataAxisToSRSAxisMapping=\"2,1\">PROJCS[\"Pulkovo "
                        "1942 / Gauss-Kruger zone 7\"",
                        0),
              0u)
        << aux;
    for (const std::string& m : ui.messages)  // the points lie on the scan
        EXPECT_EQ(m.find("вне растра"), std::string::npos) << m;
}

TEST_F(OrientationWindowTest, RefusalsInTheWindow) {
    // No raster: the entry does not start.
    A("OrnPointsCrea")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Нет растра.");
    EXPECT_FALSE(window->editor().Modes().ControlPointMode);

    LoadScan();
    A("OrnPointsCrea")->trigger();
    ui.points.push_back(Rect(GroundX(100), GroundY(100)));
    Click({100, 100});
    ui.points.push_back(Rect(GroundX(100), GroundY(100)));
    Click({100, 100});
    A("OrnExecute")->trigger();
    EXPECT_EQ(ui.messages.back(),
              "Ориентирные точки должны быть хотя бы в двух разных местах растра.");
    EXPECT_TRUE(ui.results.empty());
    EXPECT_FALSE(fs::exists(scratch.Path("scan.orm")));
    EXPECT_FALSE(fs::exists(scratch.Path("scan.dor")));
    EXPECT_FALSE(A("OrnPresizMenu")->isVisible());

    // Nodes cannot be loaded over a raster without an orientation.
    WriteBytes(scratch.Path("scan.uzl"), std::string(24, '\0'));
    ui.openNames.push_back(scan);
    A("LoadUzls1")->trigger();
    EXPECT_EQ(ui.messages.back(), "Ориентирование не выполнено.");
    EXPECT_TRUE(ws().map.NodeList.empty());
}

TEST_F(OrientationWindowTest, SavedOrientationReopensWithTheMap) {
    LoadScan();
    EnterFourCorners();
    A("OrnExecute")->trigger();
    ASSERT_TRUE(ws().view.Orientation.IsOriented());
    const Bytes computed = EncodeOrientationRecord(ws().view.Orientation);
    A("OrnSave")->trigger();
    EXPECT_EQ(EncodeOrientationRecord(ReadOrientationFile(scratch.Path("scan.orm"))), computed);

    // Another window opens the map over the same scan and registers it the same way.
    window.reset();
    window = MakeWindow(ui, scratch.ProgramDir());
    LoadScan();
    ui.openNames.push_back(scratch.Path("scan.bim"));
    A("OpenFile")->trigger();
    EXPECT_EQ(EncodeOrientationRecord(ws().view.Orientation), computed);
    EXPECT_TRUE(A("OrnPresizMenu")->isVisible());
    const TGn px = WorldToScreen(ws().view, GroundX(250), GroundY(350));
    EXPECT_EQ(px.x, 350);
    EXPECT_EQ(px.y, 250);
}

// A scan oriented and closed registers again when it is opened in a new session: its
// ".orm" is read, the residuals are at hand, and a line drawn on it has its length.
TEST_F(OrientationWindowTest, AScanOpenedAgainTakesTheOrientationBesideIt) {
    LoadScan();
    EnterFourCorners();
    A("OrnExecute")->trigger();
    ASSERT_TRUE(ws().view.Orientation.IsOriented());
    A("OrnSave")->trigger();
    EXPECT_EQ(window->StatusBar1->Text(4).toStdString(),
              "Ориентировка записана: " + scratch.Path("scan.orm"));
    const Bytes saved = EncodeOrientationRecord(ReadOrientationFile(scratch.Path("scan.orm")));

    window.reset();
    window = MakeWindow(ui, scratch.ProgramDir());
    ASSERT_FALSE(ws().view.Orientation.IsOriented());
    LoadScan();
    EXPECT_EQ(EncodeOrientationRecord(ws().view.Orientation), saved);
    EXPECT_TRUE(A("OrnPresizMenu")->isVisible());
    EXPECT_TRUE(A("UzelsMenu1")->isEnabled());
    const TGn px = WorldToScreen(ws().view, GroundX(250), GroundY(350));
    EXPECT_EQ(px.x, 350);
    EXPECT_EQ(px.y, 250);
    const size_t lists = ui.residualLists.size();
    A("OrnPresizMenu")->trigger();
    ASSERT_EQ(ui.residualLists.size(), lists + 1);
    EXPECT_EQ(ui.residualLists.back().size(), 4u);

    // A record that cannot be read is said, and the scan stays as it was without one.
    WriteBytes(scratch.Path("scan.orm"), std::string(40, '\0'));
    window.reset();
    window = MakeWindow(ui, scratch.ProgramDir());
    const size_t messages = ui.messages.size();
    LoadScan();
    EXPECT_FALSE(ws().view.Orientation.IsOriented());
    EXPECT_GT(ui.messages.size(), messages);
    EXPECT_EQ(window->Picture().width(), 800);
}

// The pointer panel over a scan: its pixel until the scan is oriented, then the ground
// under the pointer, the pixel moving to the panel's tool tip.
TEST_F(OrientationWindowTest, ThePointerPanelGivesTheGroundOfAnOrientedScan) {
    LoadScan();
    window->ImageMouseMove(350, 250);
    EXPECT_EQ(window->StatusBar1->Text(2).toStdString(), "350,250");
    EXPECT_EQ(window->StatusBar1->Tip(2).toStdString(), "");
    EnterFourCorners();
    A("OrnExecute")->trigger();
    ASSERT_TRUE(ws().view.Orientation.IsOriented());
    struct Case {
        int x, y;
    } cases[] = {{350, 250}, {0, 0}, {798, 598}};  // whole metres of ground
    for (const Case& c : cases) {
        window->ImageMouseMove(c.x, c.y);
        const std::string want = "X=" + std::to_string(static_cast<long long>(GroundX(c.y))) +
                                 " Y=" + std::to_string(static_cast<long long>(GroundY(c.x)));
        EXPECT_EQ(window->StatusBar1->Text(2).toStdString(), want);
        EXPECT_EQ(window->StatusBar1->Tip(2).toStdString(),
                  "Пиксель " + std::to_string(c.x) + "," + std::to_string(c.y));
    }
    // The tool tip is what the pointer over the panel shows.
    const QPoint inside = window->StatusBar1->PanelRect(2).center();
    QHelpEvent help(QEvent::ToolTip, inside, window->StatusBar1->mapToGlobal(inside));
    QApplication::sendEvent(window->StatusBar1, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "Пиксель 798,598");
}

// An orientation by the frame corners of a named sheet fills the passport's nomenclature
// and scale when the passport leaves them empty; what the operator wrote there stays, and
// typed points or another scan's own orientation name no sheet.
TEST_F(OrientationWindowTest, ThePassportTakesTheSheetTheOrientationUsed) {
    LoadScan();
    auto orientByCorners = [&] {
        ui.sheets.push_back(SheetChoice{1942, 25000, "N-37-42-Г-г"});
        A("OrnCorners")->trigger();
        for (QPoint p : corners) Click(p);
        A("OrnExecute")->trigger();
        ASSERT_TRUE(ws().view.Orientation.IsOriented());
    };
    auto passportShown = [&] {
        ui.passports.push_back(std::nullopt);  // "Выход"
        A("Psprt")->trigger();
        return ui.passportOpened.back();
    };
    orientByCorners();
    TPassport shown = passportShown();
    EXPECT_EQ(shown.Entries[0], "N-37-42-Г-г");
    EXPECT_EQ(shown.Entries[10], "1:25000");
    EXPECT_EQ(shown.Entries[1], DefaultPassport().Entries[1]);
    EXPECT_FALSE(fs::exists(scratch.Path("scan.psp")));  // "Выход" writes nothing

    // A passport of its own keeps its entries; an empty scale is filled.
    TPassport own = DefaultPassport();
    own.Entries[0] = "N-37-42-Г-в";
    own.Entries[10] = "";
    WritePassportFile(scratch.Path("scan.psp"), own);
    shown = passportShown();
    EXPECT_EQ(shown.Entries[0], "N-37-42-Г-в");
    EXPECT_EQ(shown.Entries[10], "1:25000");
    fs::remove(scratch.Path("scan.psp"));

    // Typed points name no sheet.
    EnterFourCorners();
    A("OrnExecute")->trigger();
    EXPECT_EQ(passportShown().Entries[0], "");

    // Nor does the orientation a scan brings when it is opened again.
    orientByCorners();
    A("OrnSave")->trigger();
    LoadScan();
    ASSERT_TRUE(ws().view.Orientation.IsOriented());
    EXPECT_EQ(passportShown().Entries[0], "");
}

TEST(OrnDialogs, CoordinateDialogKeepsItsFieldsAndTellsTheTypedKind) {
    App();
    OrnDialogData data;
    data.Edit[1] = "6070000";
    data.PointNumber = 3;
    TOrnDlg* shown = nullptr;
    QTimer::singleShot(0, [&] {
        shown = dynamic_cast<TOrnDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle().toStdString(), "Геодезические координаты");
        EXPECT_EQ(shown->NumberLabel->text().toStdString(), "3");
        EXPECT_EQ(shown->focusWidget(), shown->Edit[3]);
        QTest::keyClicks(shown->Edit[3], "55");
        shown->CancelButton->click();
    });
    EXPECT_FALSE(RunOrnDlg(nullptr, data));
    EXPECT_EQ(data.TypedKind, 2);
    EXPECT_EQ(data.Edit[3], "55");  // kept for the next point
    EXPECT_EQ(data.Edit[1], "6070000");

    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TOrnDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Edit[3]->text().toStdString(), "55");
        QTest::keyClicks(dlg->Edit[1], "5");
        EXPECT_TRUE(dlg->AcceptButton->isDefault());
        EXPECT_EQ(dlg->AcceptButton->text().toStdString(), "Принять");
        dlg->AcceptButton->click();
    });
    EXPECT_TRUE(RunOrnDlg(nullptr, data));
    EXPECT_EQ(data.TypedKind, 1);
}

TEST(OrnDialogs, ResultsDialogShowsItsRowsAndTheChoiceCountsHoweverClosed) {
    App();
    OrnResultsData data;
    data.Rows = {{" 1", "0.12", "-0.05", "0.00", "0.01"}, {" 2", "-0.12", "0.05", "0.00", "0.00"}};
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TRezOrnDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Результаты ориентирования");
        EXPECT_TRUE(dlg->SecondButton->isChecked());
        EXPECT_EQ(dlg->Cells[1][1]->text().toStdString(), "-0.12");
        EXPECT_TRUE(dlg->Cells[1][0]->isVisible());
        EXPECT_EQ(dlg->Cells.size(), 2u);  // a row a point, no more
        // Without the sheet's scale there are no millimetre columns and no suspect.
        EXPECT_FALSE(dlg->Cells[0][5]->isVisible());
        EXPECT_FALSE(dlg->SuspectLabel->isVisible());
        dlg->FirstButton->click();
        dlg->reject();  // its close box
    });
    RunRezOrnDlg(nullptr, data);
    EXPECT_TRUE(data.AcceptFirst);
}

TEST(OrnDialogs, ResultsOnPaperMarkTheResidualsOverTheLimitAndNameTheSuspect) {
    App();
    OrnResultsData data;
    data.OnPaper = true;
    data.Suspect = "Вероятно, ошибочна точка 2";
    for (int i = 1; i <= 12; ++i) {
        OrnResultRow row{FormatPointNumber(i), "0.10", "0.10", "0.10", "0.10"};
        row.PaperMm = i == 2 ? "0.68 мм" : "0.01 мм";
        row.LeaveOneOutMm = "0.02 мм";
        row.Marked = i == 2;
        data.Rows.push_back(row);
    }
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TRezOrnDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->Cells.size(), 12u);  // more than the ten typed points
        EXPECT_EQ(dlg->Cells[1][5]->text().toStdString(), "0.68 мм !");
        EXPECT_EQ(dlg->Cells[0][5]->text().toStdString(), "0.01 мм");
        EXPECT_EQ(dlg->Cells[11][6]->text().toStdString(), "0.02 мм");
        EXPECT_TRUE(dlg->Cells[11][6]->isVisible());
        EXPECT_EQ(dlg->SuspectLabel->text().toStdString(), "Вероятно, ошибочна точка 2");
        EXPECT_TRUE(dlg->SuspectLabel->isVisible());
        dlg->accept();
    });
    RunRezOrnDlg(nullptr, data);
}

// The results window opens with the approximation offered already chosen and the focus on
// "OK", both approximations' residuals under heads of the same unit and each one's root mean
// square beneath them.
TEST(OrnDialogs, ResultsDialogStartsOnOkWithTheOfferedChoice) {
    App();
    OrnResultsData data;
    data.Rows = {{" 1", "0.42", "-0.05", "0.40", "0.01"}, {" 2", "-0.42", "0.05", "-0.40", "0.00"}};
    data.Rms1 = "0.04 мм";
    data.Rms2 = "0.03 мм";
    for (bool first : {true, false}) {
        data.AcceptFirst = first;
        QTimer::singleShot(0, [&] {
            auto* dlg = dynamic_cast<TRezOrnDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->FirstButton->isChecked(), first);
            EXPECT_EQ(dlg->SecondButton->isChecked(), !first);
            EXPECT_EQ(dlg->focusWidget(), dlg->OkButton);
            auto head = [&](int c) {
                return dlg->findChild<QLabel*>(QString("Head%1").arg(c))->text().toStdString();
            };
            EXPECT_EQ(head(1), "dx (m)");
            EXPECT_EQ(head(2), "dy (m)");
            EXPECT_EQ(head(3), head(1));
            EXPECT_EQ(head(4), head(2));
            EXPECT_EQ(dlg->RmsHead->text().toStdString(), "СКО");
            EXPECT_EQ(dlg->Rms1->text().toStdString(), "0.04 мм");
            EXPECT_EQ(dlg->Rms2->text().toStdString(), "0.03 мм");
            EXPECT_TRUE(dlg->Rms2->isVisible());
            // Enter is "OK": the choice offered is the one kept.
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        });
        RunRezOrnDlg(nullptr, data);
        EXPECT_EQ(data.AcceptFirst, first);
    }
}

// The frame corners dialog starts in the nomenclature box, its text selected for typing over.
TEST(OrnDialogs, SheetDialogStartsInTheNomenclature) {
    App();
    QtDialogs dialogs(nullptr);
    SheetChoice sheet{1942, 10000, "N-37-42-Г-г-4"};
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TSheetDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->focusWidget(), dlg->NomenclatureEdit);
        EXPECT_EQ(dlg->NomenclatureEdit->selectedText().toStdString(), "N-37-42-Г-г-4");
        // Typed text takes the selection's place (QTest types ASCII only).
        dlg->NomenclatureEdit->insert("N-37-42-Г-г-3");
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    });
    ASSERT_TRUE(dialogs.AskSheet(sheet));
    EXPECT_EQ(sheet.Nomenclature, "N-37-42-Г-г-3");
    EXPECT_EQ(sheet.Scale, 10000);
}

TEST(OrnDialogs, ResidualListHasOneLineAPoint) {
    App();
    QTimer::singleShot(0, [&] {
        auto* frm = dynamic_cast<TOrnPresizFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(frm, nullptr);
        EXPECT_EQ(frm->Memo1->toPlainText().toStdString(),
                  "1  dx= 0.12  dy= -0.05\n2  dx= -0.12  dy= 0.05");
        frm->reject();
    });
    RunOrnPresizFrm(nullptr, {"1  dx= 0.12  dy= -0.05", "2  dx= -0.12  dy= 0.05"});
}

}  // namespace
}  // namespace travik::test
