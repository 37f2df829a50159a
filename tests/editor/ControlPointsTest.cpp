// Control points through the editor: entering them with the coordinate dialog, Esc and the
// right press, the computation with the results dialog, the files written beside the map,
// the stored residuals, saving the record and the raster's world file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "geodesy/Angles.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/Trapezium.h"
#include "geodesy/RasterTransform.h"
#include "geodesy/WorldFile.h"
#include "model/OrientationFile.h"
#include "platform/BinaryIO.h"
#include "tests/editor/ScenarioUi.h"
#include "tests/NumberText.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

// Writes the pair as the user would type it, X in Edit[1] and Y in Edit[2], with three decimals:
// 5999900.0 becomes "5999900.000". Ok is left at its default, which stands for a confirmed dialog;
// a cancelled answer has to set it to false.
PointAnswer Rect(double X, double Y) {
    PointAnswer a;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", X);
    a.Edit[1] = buf;
    std::snprintf(buf, sizeof buf, "%.3f", Y);
    a.Edit[2] = buf;
    return a;
}

// Fills the degree, minute and second boxes for B (Edit[3] to Edit[5]) and L (Edit[6] to Edit[8]),
// leaving X and Y as they are by default. std::to_string prints the seconds with six decimals, so
// 0 is typed as "0.000000".
PointAnswer Geo(int bd, int bm, double bs, int ld, int lm, double ls) {
    PointAnswer a;
    a.Edit[3] = std::to_string(bd);
    a.Edit[4] = std::to_string(bm);
    a.Edit[5] = std::to_string(bs);
    a.Edit[6] = std::to_string(ld);
    a.Edit[7] = std::to_string(lm);
    a.Edit[8] = std::to_string(ls);
    return a;
}

// The sheet: 2 m a pixel, north up, the top-left pixel at X 6 000 000, Y 7 400 000.
TXY Ground(int u, int v) { return {6000000.0 - 2.0 * v, 7400000.0 + 2.0 * u}; }

// Binary mode keeps the bytes as they are on disk, which the size and byte comparisons rely on. A
// file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison, not as an exception.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An editor over a raster sheet "sheet.bmp" in a scratch folder, talking to the scripted window.
class ControlPoints : public ::testing::Test {
protected:
    ControlPoints() : editor(ws, oui, oui) {
        // mkdtemp replaces the six X characters in place, so the template must be a writable array
        // and not a pointer to a literal. Each test gets a folder of its own, and files written by
        // one test cannot satisfy the checks of another.
        char tmpl[] = "/tmp/travik-orn-XXXXXX";
        dir = mkdtemp(tmpl);
        // No test creates the bitmap; its name is enough, because the files checked here (.orm,
        // .dor, .bpw, .prj) take their folder and stem from it.
        map = dir + "/sheet.bmp";
        ws.map.MapFileName = map;
        ws.view.RasterMode = true;
        editor.SetCanvas(&canvas);
    }
    ~ControlPoints() override { fs::remove_all(dir); }

    void press(int x, int y, MouseButton b = Left) { editor.ImageMouseDown(b, x, y); }
    // Sends a move to the pixel before the press, as a real pointer would arrive there first;
    // press() alone leaves the move out.
    void click(int x, int y, MouseButton b = Left) {
        editor.ImageMouseMove(x, y);
        press(x, y, b);
    }
    void key(EditKey k) { editor.FormKeyDown(k); }
    // A left press at (u, v) answered with the given coordinates.
    void enter(int u, int v, const PointAnswer& a) {
        // The answer is queued before the click because the dialog is asked for during the press.
        // If the press opens no dialog, the answer stays in the queue and would be given to the
        // next one, so such a test must clear oui.points itself.
        oui.points.push_back(a);
        click(u, v);
    }
    void enterExact(int u, int v) {
        // X is the northing and falls as v grows down the raster; Y is the easting and grows with
        // u. Pixel (100, 50) gives X = 6000000 - 100 = 5999900 and Y = 7400000 + 200 = 7400200.
        const TXY g = Ground(u, v);
        enter(u, v, Rect(g.X, g.Y));
    }
    // Swaps the extension on a copy of the path, so ".orm" asks for sheet.orm beside sheet.bmp;
    // ext includes the dot.
    bool exists(const char* ext) const { return fs::exists(fs::path(map).replace_extension(ext)); }

    Workspace ws;
    ScenarioUi oui;
    RecordingCanvas canvas;
    // Declared after ws, oui and canvas because it is constructed with the first two and is handed
    // a pointer to the third. Members are destroyed in reverse order, so these three outlive the
    // editor.
    Editor editor;
    std::string dir, map;
};

TEST_F(ControlPoints, EntryStartsOnlyWithAFileOpen) {
    ws.map.MapFileName.clear();
    editor.ControlPoints().OrnPointsCreaClick();
    EXPECT_FALSE(editor.Modes().ControlPointMode);
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0], "Нет растра.");

    ws.map.MapFileName = map;
    EditorTestAccess::Arm(editor, ArmedTool::Create);  // an armed creation would take the presses first
    editor.ControlPoints().OrnPointsCreaClick();
    EXPECT_TRUE(editor.Modes().ControlPointMode);
    EXPECT_FALSE(editor.Modes().CreateMode);
    EXPECT_TRUE(editor.ControlPoints().Table().empty());
}

TEST_F(ControlPoints, LeftPressMarksThePointAndAsksForItsCoordinates) {
    editor.ControlPoints().OrnPointsCreaClick();
    enterExact(100, 50);
    ASSERT_EQ(oui.pointDialogs.size(), 1u);
    EXPECT_EQ(oui.pointDialogs[0].PointNumber, 1);
    // The yellow square around the press.
    const std::vector<CanvasCall> marks = canvas.Calls(CanvasOp::Rectangle);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Pen.Color, 0x0000FFFFu);
    EXPECT_EQ(marks[0].Brush.Style, BrushStyle::Clear);
    ASSERT_EQ(marks[0].Points.size(), 2u);
    EXPECT_EQ(marks[0].Points[0].x, 103);
    EXPECT_EQ(marks[0].Points[0].y, 53);
    EXPECT_EQ(marks[0].Points[1].x, 97);
    EXPECT_EQ(marks[0].Points[1].y, 47);
    ASSERT_EQ(editor.ControlPoints().Table().size(), 1u);
    const ControlPoint& p = editor.ControlPoints().Table()[0];
    EXPECT_EQ(p.u, 100);
    EXPECT_EQ(p.v, 50);
    EXPECT_EQ(p.Kind, kCoordRectangular);
    EXPECT_DOUBLE_EQ(p.X, 5999900.0);
    EXPECT_DOUBLE_EQ(p.Y, 7400200.0);
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_EQ(ws.view.CoordKind, 1);
    EXPECT_EQ(ws.view.Orientation.OrnState, 2);

    // The second dialog opens with what was typed for the first and the next number.
    enterExact(700, 60);
    ASSERT_EQ(oui.pointDialogs.size(), 2u);
    EXPECT_EQ(oui.pointDialogs[1].PointNumber, 2);
    EXPECT_EQ(oui.pointDialogs[1].Edit[1], "5999900.000");
    EXPECT_EQ(editor.Presses().Value(), 2);

    // The middle button does nothing.
    press(300, 300, Middle);
    EXPECT_EQ(oui.pointDialogs.size(), 2u);
}

TEST_F(ControlPoints, PointsThatAddNothing) {
    struct Case {
        const char* name;
        PointAnswer answer;
        const char* message;  // nullptr: none
    };
    PointAnswer cancelled = Rect(1, 2);
    cancelled.Ok = false;
    PointAnswer malformed = Rect(1, 2);
    malformed.Edit[2] = "12a";
    PointAnswer comma = Geo(55, 10, 0, 37, 0, 0);
    comma.Edit[5] = "1,5";
    const Case cases[] = {
        {"cancelled", cancelled, nullptr},
        {"malformed X/Y", malformed,
         "Неверное число \"12a\" в координатах точки. Дробную часть отделяйте точкой. Точка "
         "не введена."},
        {"malformed seconds", comma,
         "Неверное число \"1,5\" в координатах точки. Дробную часть отделяйте точкой. Точка "
         "не введена."},
        {"nothing typed", PointAnswer{},
         "Введите координаты точки: X и Y или B и L. Точка не введена."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.ControlPoints().OrnPointsCreaClick();
        oui.messages.clear();
        enter(10, 10, c.answer);
        EXPECT_TRUE(editor.ControlPoints().Table().empty());
        EXPECT_EQ(editor.Presses().Value(), 0);
        if (c.message) {
            ASSERT_EQ(oui.messages.size(), 1u);
            EXPECT_EQ(oui.messages[0], c.message);
        } else {
            EXPECT_TRUE(oui.messages.empty());
        }
    }
}

TEST_F(ControlPoints, TypingChoosesTheKindEvenWhenCancelled) {
    editor.ControlPoints().OrnPointsCreaClick();
    PointAnswer a;
    a.Ok = false;
    a.TypedKind = 2;
    enter(10, 10, a);
    EXPECT_EQ(ws.view.CoordKind, 2);
    a.TypedKind = 1;
    enter(10, 10, a);
    EXPECT_EQ(ws.view.CoordKind, 1);
}

TEST_F(ControlPoints, TheTableHoldsTenPoints) {
    editor.ControlPoints().OrnPointsCreaClick();
    for (int i = 0; i < 10; ++i) enterExact(50 + 40 * i, 30 + 17 * i * i % 300);
    ASSERT_EQ(editor.ControlPoints().Table().size(), 10u);
    oui.messages.clear();
    click(600, 600);  // no dialog is asked for
    EXPECT_EQ(oui.pointDialogs.size(), 10u);
    EXPECT_EQ(editor.ControlPoints().Table().size(), 10u);
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0],
              "Введено 10 ориентирных точек: больше точек не бывает. Выполните ориентирование "
              "или удалите последнюю точку клавишей Esc.");
    // Esc makes room again.
    key(EditKey::Escape);
    enterExact(600, 600);
    EXPECT_EQ(editor.ControlPoints().Table().size(), 10u);
    EXPECT_EQ(editor.ControlPoints().Table().back().u, 600);
}

TEST_F(ControlPoints, EscapeWithdrawsTheLastPointBeforeComputing) {
    editor.ControlPoints().OrnPointsCreaClick();
    key(EditKey::Escape);
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0], "Все ориентирные точки удалены");
    EXPECT_TRUE(editor.Modes().ControlPointMode);

    enterExact(100, 100);
    enterExact(900, 150);
    enterExact(400, 700);
    key(EditKey::Escape);
    EXPECT_EQ(oui.messages.back(), "Последняя ориентирная точка удалена");
    EXPECT_EQ(editor.ControlPoints().Table().size(), 2u);
    EXPECT_EQ(editor.Presses().Value(), 2);

    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    ASSERT_EQ(oui.results.size(), 1u);
    EXPECT_EQ(oui.results[0].Rows.size(), 2u);
    const std::vector<Residual> dor = ReadResidualsFile(dir + "/sheet.dor");
    EXPECT_EQ(dor.size(), 2u);
    EXPECT_EQ(fs::file_size(dir + "/sheet.dor"), 4u + 16u * 2u);

    // Esc outside the entry does nothing.
    const size_t seen = oui.messages.size();
    key(EditKey::Escape);
    EXPECT_EQ(oui.messages.size(), seen);
}

TEST_F(ControlPoints, RightPressEndsTheEntryAndComputingUsesEveryPoint) {
    editor.ControlPoints().OrnPointsCreaClick();
    enterExact(100, 100);
    enterExact(900, 150);
    enterExact(400, 700);
    click(300, 300, Right);
    EXPECT_FALSE(editor.Modes().ControlPointMode);
    EXPECT_EQ(editor.Presses().Value(), 0);
    EXPECT_EQ(editor.ControlPoints().Table().size(), 3u);
    // Presses after the entry ended ask for nothing.
    click(400, 400);
    EXPECT_EQ(oui.pointDialogs.size(), 3u);

    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    ASSERT_EQ(oui.results.size(), 1u);
    EXPECT_EQ(oui.results[0].Rows.size(), 3u);
    EXPECT_EQ(ReadResidualsFile(dir + "/sheet.dor").size(), 3u);
    // An exact similarity: no residuals and no stretch.
    for (const OrnResultRow& r : oui.results[0].Rows) {
        for (const std::string* t : {&r.Dx1, &r.Dy1, &r.Dx2, &r.Dy2})
            EXPECT_TRUE(*t == "0.00" || *t == "-0.00") << *t;
    }
    EXPECT_EQ(oui.results[0].Rows[2].Number, " 3");
    // Nothing for a stretch to take up: the similarity alone is offered.
    EXPECT_TRUE(oui.results[0].AcceptFirst);
    EXPECT_EQ(oui.results[0].Rms1, "0.00 м");
    EXPECT_EQ(oui.results[0].Rms2, "0.00 м");
    const OrientationRecord& rec = ws.view.Orientation;
    EXPECT_NEAR(rec.StretchX, 1.0, 1e-9);
    EXPECT_NEAR(rec.StretchY, 1.0, 1e-9);
    EXPECT_NEAR(rec.PixelSize, 2.0, 1e-9);
    // Picks over the raster land on the ground the points were given in.
    const GroundPoint g = RasterToGround(rec, 250, 400);
    EXPECT_NEAR(g.X, Ground(250, 400).X, 1e-6);
    EXPECT_NEAR(g.Y, Ground(250, 400).Y, 1e-6);
    // The view bounds are those of the points.
    EXPECT_DOUBLE_EQ(ws.view.XMax, Ground(0, 100).X);
    EXPECT_DOUBLE_EQ(ws.view.XMin, Ground(0, 700).X);
    EXPECT_DOUBLE_EQ(ws.view.YMin, Ground(100, 0).Y);
    EXPECT_DOUBLE_EQ(ws.view.YMax, Ground(900, 0).Y);
}

// The corners of a rectangle whose ground is stretched 2 % more along X than along Y.
class Stretched : public ControlPoints {
protected:
    void enterCorners() {
        editor.ControlPoints().OrnPointsCreaClick();
        for (auto [u, v] : {std::pair{100, 100}, {900, 100}, {900, 700}, {100, 700}}) {
            const double X = 6000000.0 - 2.04 * (v - 400), Y = 7400000.0 + 2.0 * (u - 500);
            enter(u, v, Rect(X, Y));
        }
    }
};

TEST_F(Stretched, AcceptingTheFirstApproximationStoresNoStretch) {
    enterCorners();
    oui.acceptFirst = true;
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    ASSERT_EQ(oui.results.size(), 1u);
    const OrnResultsData& shown = oui.results[0];
    // "Второе" is offered: it takes up the stretch the first leaves in metres.
    EXPECT_FALSE(shown.AcceptFirst);
    EXPECT_NE(shown.Rms1, "0.00 м");
    EXPECT_EQ(shown.Rms2, "0.00 м");
    ASSERT_EQ(shown.Rows.size(), 4u);
    const OrientationRecord& rec = ws.view.Orientation;
    EXPECT_EQ(rec.StretchX, 1.0);
    EXPECT_EQ(rec.StretchY, 1.0);

    // The ".dor" file keeps the first approximation's residuals, which RasterToGround
    // with the stored record reproduces, and the dialog showed them in its first columns.
    const std::vector<Residual> dor = ReadResidualsFile(dir + "/sheet.dor");
    ASSERT_EQ(dor.size(), 4u);
    int k = 0;
    for (auto [u, v] : {std::pair{100, 100}, {900, 100}, {900, 700}, {100, 700}}) {
        const double X = 6000000.0 - 2.04 * (v - 400), Y = 7400000.0 + 2.0 * (u - 500);
        const GroundPoint c = RasterToGround(rec, u, v);
        EXPECT_NEAR(dor[k].dx, X - c.X, 1e-9);
        EXPECT_NEAR(dor[k].dy, Y - c.Y, 1e-9);
        EXPECT_EQ(shown.Rows[k].Dx1, FormatResidual(dor[k].dx));
        EXPECT_EQ(shown.Rows[k].Dy1, FormatResidual(dor[k].dy));
        EXPECT_GT(std::fabs(dor[k].dx), 1.0);  // the stretch is left in the residuals
        ++k;
    }
    // Equal residuals of opposite signs at the corners.
    EXPECT_NEAR(dor[0].dx, -dor[2].dx, 1e-6);

    // The results window lists the same residuals.
    editor.ControlPoints().OrnPresizMenuClick();
    ASSERT_EQ(oui.residualLists.size(), 1u);
    ASSERT_EQ(oui.residualLists[0].size(), 4u);
    EXPECT_EQ(oui.residualLists[0][0], FormatResidualLine(1, dor[0].dx, dor[0].dy));
}

TEST_F(Stretched, TheSecondApproximationTakesUpTheStretch) {
    enterCorners();
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    const OrientationRecord& rec = ws.view.Orientation;
    EXPECT_GT(rec.StretchX, 1.0);
    EXPECT_LT(rec.StretchY, 1.0);
    for (const Residual& r : ReadResidualsFile(dir + "/sheet.dor")) {
        EXPECT_NEAR(r.dx, 0, 0.005);
        EXPECT_NEAR(r.dy, 0, 0.005);
    }
    for (const OrnResultRow& r : oui.results.at(0).Rows) EXPECT_NE(r.Dx1, r.Dx2);
}

TEST_F(ControlPoints, TheOrmFileIsTheRecordInMemory) {
    enterExact(100, 100);  // not in entry: nothing happens
    EXPECT_TRUE(oui.pointDialogs.empty());
    oui.points.clear();
    editor.ControlPoints().OrnPointsCreaClick();
    enterExact(100, 100);
    enterExact(900, 150);
    enterExact(400, 700);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    const std::string orm = ReadAll(dir + "/sheet.orm");
    const Bytes expect = EncodeOrientationRecord(ws.view.Orientation);
    ASSERT_EQ(orm.size(), 132u);
    EXPECT_EQ(orm, std::string(expect.begin(), expect.end()));
    // Rectangular points: no axial meridian, CoordKind 1, OrnState 2.
    double axial = 1;
    std::memcpy(&axial, orm.data() + 48, 8);
    EXPECT_EQ(axial, 0.0);
    EXPECT_EQ(orm[96], 1);
    EXPECT_EQ(orm[97], 2);
}

TEST_F(ControlPoints, GeographicPointsChooseTheZoneOfTheirMeanLongitude) {
    editor.ControlPoints().OrnPointsCreaClick();
    enter(100, 100, Geo(55, 40, 0, 69, 50, 0));
    enter(900, 100, Geo(55, 40, 0, 70, 10, 0));
    enter(900, 700, Geo(55, 30, 0, 70, 10, 0));
    enter(100, 700, Geo(55, 30, 0, 69, 50, 0));
    EXPECT_EQ(ws.view.CoordKind, 2);
    EXPECT_EQ(ws.view.Orientation.OrnState, 1);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    EXPECT_NEAR(ws.view.AxialMeridian, DmsToRadians(69, 0, 0), 1e-12);
    EXPECT_EQ(ws.view.Orientation.AxialMeridian, ws.view.AxialMeridian);
    EXPECT_EQ(ws.view.Orientation.CoordKind, 2);
    // Eastings without a zone prefix: around 500 km, a few tens of km east of 69°.
    EXPECT_GT(ws.view.YMin, 500000.0);
    EXPECT_LT(ws.view.YMax, 600000.0);
}

TEST_F(ControlPoints, RefusedPointSetsWriteNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pixels;
        const char* message;
    };
    const Case cases[] = {
        {"no points", {}, "Не указаны ориентирные точки."},
        {"one place",
         {{100, 100}, {100, 100}},
         "Ориентирные точки должны быть хотя бы в двух разных местах растра."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.ControlPoints().OrnPointsCreaClick();
        for (auto [u, v] : c.pixels) enterExact(u, v);
        oui.messages.clear();
        const OrientationRecord before = ws.view.Orientation;
        EXPECT_FALSE(editor.ControlPoints().OrnExecuteClick());
        ASSERT_EQ(oui.messages.size(), 1u);
        EXPECT_EQ(oui.messages[0], c.message);
        EXPECT_FALSE(exists(".orm"));
        EXPECT_FALSE(exists(".dor"));
        EXPECT_TRUE(oui.results.empty());
        EXPECT_EQ(EncodeOrientationRecord(ws.view.Orientation), EncodeOrientationRecord(before));
    }
}

TEST_F(ControlPoints, ASecondComputationNeedsNewPoints) {
    editor.ControlPoints().OrnPointsCreaClick();
    enterExact(100, 100);
    enterExact(900, 150);
    enterExact(400, 700);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    EXPECT_TRUE(editor.ControlPoints().Table().empty());
    const OrientationRecord first = ws.view.Orientation;
    oui.messages.clear();
    EXPECT_FALSE(editor.ControlPoints().OrnExecuteClick());
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0], "Не указаны ориентирные точки.");
    EXPECT_EQ(EncodeOrientationRecord(ws.view.Orientation), EncodeOrientationRecord(first));
    // Starting the entry again keeps the old orientation in force.
    editor.ControlPoints().OrnPointsCreaClick();
    EXPECT_TRUE(ws.view.Orientation.IsOriented());
    // The coordinate dialog starts empty again.
    enterExact(10, 10);
    EXPECT_EQ(oui.pointDialogs.back().Edit[1], "");
}

TEST_F(ControlPoints, ResultsWithoutAResidualsFileOrAMapSaySo) {
    editor.ControlPoints().OrnPresizMenuClick();
    EXPECT_TRUE(oui.residualLists.empty());
    EXPECT_EQ(oui.messages, std::vector<std::string>{
                                "Результаты ориентирования не записаны: выполните ориентирование."});
    ws.map.MapFileName.clear();
    editor.ControlPoints().OrnPresizMenuClick();
    EXPECT_TRUE(oui.residualLists.empty());
    ASSERT_EQ(oui.messages.size(), 2u);
    EXPECT_EQ(oui.messages[1], "Нет карты.");
}

TEST_F(ControlPoints, SavingTheOrientationTakesTheViewBounds) {
    ws.map.MapFileName.clear();
    editor.ControlPoints().OrnSaveClick();
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0], "Нет карты.");

    ws.map.MapFileName = map;
    editor.ControlPoints().OrnPointsCreaClick();
    enterExact(100, 100);
    enterExact(900, 150);
    enterExact(400, 700);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    OrientationRecord expect = ws.view.Orientation;
    ws.view.XMax += 500;  // zoomed out
    ws.view.YMin -= 700;
    editor.ControlPoints().OrnSaveClick();
    expect.XMax += 500;
    expect.YMin -= 700;
    const OrientationRecord saved = ReadOrientationFile(dir + "/sheet.orm");
    EXPECT_EQ(EncodeOrientationRecord(saved), EncodeOrientationRecord(expect));
    // The command says where it wrote, and says nothing more.
    EXPECT_EQ(oui.status1[4], "Ориентировка записана: " + dir + "/sheet.orm");
    EXPECT_EQ(oui.messages.size(), 1u);
}

TEST_F(ControlPoints, WorldFileBesideTheRaster) {
    editor.ControlPoints().OrnWorldFileClick(map);
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0], "Ориентирование не выполнено.");
    EXPECT_FALSE(exists(".bpw"));

    editor.ControlPoints().OrnPointsCreaClick();
    enterExact(100, 100);
    enterExact(900, 150);
    enterExact(400, 700);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    editor.ControlPoints().OrnWorldFileClick(map);
    const std::string text = ReadAll(dir + "/sheet.bpw");
    EXPECT_EQ(text, WorldFileText(ws.view.Orientation));
    // Pixel sizes of 2 m; the centre of the top-left pixel at (0, 0) of the sheet.
    const std::vector<double> w = ReadNumbers(text);
    ASSERT_EQ(w.size(), 6u);
    const double a = w[0], d = w[1], b = w[2], e = w[3], c = w[4], f = w[5];
    EXPECT_NEAR(a, 2.0, 1e-9);
    EXPECT_NEAR(e, -2.0, 1e-9);
    EXPECT_NEAR(b, 0.0, 1e-9);
    EXPECT_NEAR(d, 0.0, 1e-9);
    EXPECT_NEAR(c, 7400000.0, 1e-6);
    EXPECT_NEAR(f, 6000000.0, 1e-6);
    EXPECT_EQ(oui.status1[4], "Привязка растра записана: " + dir + "/sheet.bpw");
    EXPECT_FALSE(exists(".prj"));  // no coordinate system given, none written

    // With the map's coordinate system the ".prj" goes beside the world file.
    editor.ControlPoints().OrnWorldFileClick(map, {.PrjText = "PROJCS[\"Pulkovo_1942_GK_Zone_7\"]"});
    EXPECT_EQ(ReadAll(dir + "/sheet.prj"), "PROJCS[\"Pulkovo_1942_GK_Zone_7\"]");
    EXPECT_EQ(ReadAll(dir + "/sheet.bpw"), text);
    EXPECT_EQ(oui.status1[4],
              "Привязка растра записана: " + dir + "/sheet.bpw, " + dir + "/sheet.prj");
    EXPECT_FALSE(exists(".bmp.aux.xml"));

    // GDAL's side file goes too when given; the raster the points were taken on is quiet.
    oui.messages.clear();
    editor.ControlPoints().OrnWorldFileClick(map, {.PrjText = "PROJCS[\"Pulkovo_1942_GK_Zone_7\"]",
                                   .AuxXmlText = "<PAMDataset/>",
                                   .RasterWidth = 1000,
                                   .RasterHeight = 800});
    EXPECT_EQ(ReadAll(map + ".aux.xml"), "<PAMDataset/>");
    EXPECT_EQ(oui.status1[4], "Привязка растра записана: " + dir + "/sheet.bpw, " + dir +
                                  "/sheet.prj, " + map + ".aux.xml");
    EXPECT_TRUE(oui.messages.empty());
    // A raster smaller than the one the points were taken on: written, with a warning.
    editor.ControlPoints().OrnWorldFileClick(map, {.RasterWidth = 640, .RasterHeight = 480});
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0], ControlPointsOffRasterMessage(map, 640, 480));
    EXPECT_EQ(ReadAll(dir + "/sheet.bpw"), text);
}

// A 1:10 000 sheet scanned at a metre a pixel, north up: raster (u, v) shows ground
// (X0 - v, Y0 + u), Y with the zone prefix.
struct SheetScan {
    Trapezium t;
    double X0 = 0, Y0 = 0;
    SheetScan() {
        // EXPECT is used because a fatal ASSERT cannot be used in a constructor.
        const NomenclatureResult nom = ParseNomenclature1942(10000, "N-37-42-Г-г-4");
        EXPECT_TRUE(nom.Ok);
        t = ComputeTrapezium(nom.Sheet, 10000);
        // Corner[1] is the north-western one. Adding 200 to its X and taking 200 from its Y leaves
        // a margin at a metre a pixel, so that corner lands on raster (200, 200).
        X0 = t.Corner[1].X + 200;
        Y0 = t.SheetZone * 1e6 + t.Corner[1].Y - 200;
    }
    // The inverse of the scan formula, rounded to the nearest pixel, which puts a point up to half
    // a metre off along each axis. The Y passed in must carry the zone prefix, because Y0 does.
    TGn Raster(double X, double prefixedY) const {
        return {static_cast<int>(std::lround(prefixedY - Y0)), static_cast<int>(std::lround(X0 - X))};
    }
    TGn Corner(int i) const { return Raster(t.Corner[i].X, t.SheetZone * 1e6 + t.Corner[i].Y); }
};

TEST_F(ControlPoints, FrameCornersOfANamedSheetInTheOrderThePromptNames) {
    const SheetScan scan;
    const SheetChoice sheet{1942, 10000, "N-37-42-Г-г-4"};
    // Refusals: no raster, a cancelled dialog, a scale the system does not offer, a name the
    // sheet system does not know.
    ws.map.MapFileName.clear();
    editor.ControlPoints().OrnCornersClick(sheet);
    ws.map.MapFileName = map;
    oui.sheets.push_back(std::nullopt);
    editor.ControlPoints().OrnCornersClick(sheet);
    oui.sheets.push_back(SheetChoice{1963, 1000000, "25-41"});
    editor.ControlPoints().OrnCornersClick(sheet);
    oui.sheets.push_back(SheetChoice{1942, 10000, "N-37-42-Д-г-4"});
    editor.ControlPoints().OrnCornersClick(sheet);
    EXPECT_FALSE(editor.Modes().ControlPointMode);
    ASSERT_EQ(oui.messages.size(), 3u);
    EXPECT_EQ(oui.messages[0], "Нет растра.");
    EXPECT_EQ(oui.messages[1], "Выберите масштаб листа.");
    EXPECT_EQ(oui.sheetsOffered.back().Nomenclature, "N-37-42-Г-г-4");

    oui.messages.clear();
    oui.sheets.push_back(sheet);
    editor.ControlPoints().OrnCornersClick(sheet);
    ASSERT_TRUE(editor.Modes().ControlPointMode);
    EXPECT_EQ(oui.prompts.back(), "Укажите угол 1 (юго-западный)");
    click(scan.Corner(0).x, scan.Corner(0).y);
    click(scan.Corner(1).x, scan.Corner(1).y);
    EXPECT_EQ(oui.prompts.back(), "Укажите угол 3 (северо-восточный)");
    click(500, 500);  // a wrong press, withdrawn
    key(EditKey::Escape);
    EXPECT_EQ(oui.prompts.back(), "Укажите угол 3 (северо-восточный)");
    click(scan.Corner(2).x, scan.Corner(2).y);
    click(scan.Corner(3).x, scan.Corner(3).y);
    EXPECT_FALSE(editor.Modes().ControlPointMode);
    ASSERT_EQ(editor.ControlPoints().Table().size(), 4u);
    EXPECT_TRUE(oui.pointDialogs.empty());  // nothing typed
    EXPECT_EQ(oui.prompts.back(), "Углы рамки указаны. Выполните ориентирование.");

    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    EXPECT_EQ(oui.prompts.back(), "") << "done: the prompt goes";
    ASSERT_EQ(oui.results.size(), 1u);
    EXPECT_TRUE(oui.results[0].OnPaper);
    EXPECT_NE(oui.results[0].Rows[0].PaperMm.find(" мм"), std::string::npos);
    // The orientation puts each corner where the sheet has it, in the sheet's zone.
    for (int i = 0; i < 4; ++i) {
        const GroundPoint g = RasterToGround(ws.view.Orientation, scan.Corner(i).x, scan.Corner(i).y);
        EXPECT_NEAR(g.X, scan.t.Corner[i].X, 1.0) << i;
        EXPECT_NEAR(g.Y, scan.t.Corner[i].Y, 1.0) << i;
    }
}

// Another tool taken in the middle of the corners ends their entry, and its prompt with it.
TEST_F(ControlPoints, AnotherToolTakenEndsThePromptOfThePoints) {
    const SheetScan scan;
    oui.sheets.push_back(SheetChoice{1942, 10000, "N-37-42-Г-г-4"});
    editor.ControlPoints().OrnCornersClick({});
    click(scan.Corner(0).x, scan.Corner(0).y);
    EXPECT_EQ(oui.prompts.back(), "Укажите угол 2 (северо-западный)");
    editor.BoundaryLine().GranLineButtonClick();
    EXPECT_FALSE(editor.Modes().ControlPointMode);
    EXPECT_EQ(oui.prompts.back(), "");
}

TEST_F(ControlPoints, GridCrossesWithoutTypingAndTheWrongClickNamed) {
    const SheetScan scan;
    oui.sheets.push_back(SheetChoice{1942, 10000, "N-37-42-Г-г-4"});
    // Before any orientation the grid has nothing to snap to.
    editor.ControlPoints().OrnGridPointsClick(10000);
    EXPECT_EQ(oui.messages.back(), "Ориентирование не выполнено.");
    editor.ControlPoints().OrnCornersClick({});
    for (int i = 0; i < 4; ++i) click(scan.Corner(i).x, scan.Corner(i).y);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());

    oui.messages.clear();
    editor.ControlPoints().OrnGridPointsClick(0);
    ASSERT_TRUE(editor.Modes().ControlPointMode);
    EXPECT_EQ(editor.ControlPoints().Table().size(), 4u);  // the corners stay in the fit
    const double km = 1000;
    int crosses = 0;
    for (double X = std::ceil(scan.t.Corner[0].X / km) * km; X < scan.t.Corner[1].X; X += km)
        for (double Y = std::ceil((scan.t.SheetZone * 1e6 + scan.t.Corner[1].Y) / km) * km;
             Y < scan.t.SheetZone * 1e6 + scan.t.Corner[2].Y; Y += km) {
            const TGn p = scan.Raster(X, Y);
            // The ninth cross is clicked 8 pixels off, 0.8 mm of paper.
            click(p.x + (crosses == 8 ? 8 : 1), p.y - 1);
            ++crosses;
        }
    ASSERT_EQ(crosses, 16);
    ASSERT_EQ(editor.ControlPoints().Table().size(), 20u);
    EXPECT_NE(oui.prompts.back().find(": X="), std::string::npos) << oui.prompts.back();
    EXPECT_TRUE(oui.messages.empty());
    // Between the crosses: refused, nothing added.
    const TGn mid = scan.Raster(std::ceil(scan.t.Corner[0].X / km) * km + 500,
                                std::ceil((scan.t.SheetZone * 1e6 + scan.t.Corner[1].Y) / km) * km + 500);
    click(mid.x, mid.y);
    ASSERT_EQ(oui.messages.size(), 1u);
    EXPECT_EQ(oui.messages[0].rfind("Здесь нет перекрестия сетки", 0), 0u) << oui.messages[0];
    EXPECT_EQ(editor.ControlPoints().Table().size(), 20u);

    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    ASSERT_EQ(oui.results.size(), 2u);
    const OrnResultsData& r = oui.results[1];
    ASSERT_EQ(r.Rows.size(), 20u);
    EXPECT_EQ(r.Suspect, "Вероятно, ошибочна точка 13");
    EXPECT_TRUE(r.Rows[12].Marked);
    // The residuals window says it in millimetres too.
    editor.ControlPoints().OrnPresizMenuClick();
    ASSERT_EQ(oui.residualLists.size(), 1u);
    ASSERT_EQ(oui.residualLists[0].size(), 20u);
    EXPECT_NE(oui.residualLists[0][12].find(" мм !"), std::string::npos) << oui.residualLists[0][12];
}

// The corners and the sixteen crosses of a sheet whose scan is a similarity, clicked to the
// pixel: no point is left off by either approximation, the similarity alone is offered, and
// the operator who just presses OK keeps it.
TEST_F(ControlPoints, CornersAndCrossesOfAnUnstretchedSheetKeepTheSimilarity) {
    const SheetScan scan;
    oui.sheets.push_back(SheetChoice{1942, 10000, "N-37-42-Г-г-4"});
    editor.ControlPoints().OrnCornersClick({});
    for (int i = 0; i < 4; ++i) click(scan.Corner(i).x, scan.Corner(i).y);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    editor.ControlPoints().OrnGridPointsClick(0);
    const double km = 1000;
    for (double X = std::ceil(scan.t.Corner[0].X / km) * km; X < scan.t.Corner[1].X; X += km)
        for (double Y = std::ceil((scan.t.SheetZone * 1e6 + scan.t.Corner[1].Y) / km) * km;
             Y < scan.t.SheetZone * 1e6 + scan.t.Corner[2].Y; Y += km) {
            const TGn p = scan.Raster(X, Y);
            click(p.x, p.y);
        }
    ASSERT_EQ(editor.ControlPoints().Table().size(), 20u);
    ASSERT_TRUE(editor.ControlPoints().OrnExecuteClick());
    ASSERT_EQ(oui.results.size(), 2u);
    const OrnResultsData& r = oui.results[1];
    ASSERT_EQ(r.Rows.size(), 20u);
    // A pixel is a metre of ground here: half a pixel of rounding, and nothing more.
    for (const OrnResultRow& row : r.Rows) {
        for (const std::string* t : {&row.Dx1, &row.Dy1, &row.Dx2, &row.Dy2})
            EXPECT_LT(std::fabs(std::stod(*t)), 0.75) << row.Number << ": " << *t;
        EXPECT_FALSE(row.Marked) << row.Number;
    }
    EXPECT_TRUE(r.Suspect.empty()) << r.Suspect;
    EXPECT_TRUE(r.AcceptFirst);
    EXPECT_EQ(r.Rms1, r.Rms2);
    EXPECT_NE(r.Rms1.find(" мм"), std::string::npos) << r.Rms1;
    EXPECT_EQ(ws.view.Orientation.StretchX, 1.0);
    EXPECT_EQ(ws.view.Orientation.StretchY, 1.0);
}

}  // namespace
}  // namespace travik::test
