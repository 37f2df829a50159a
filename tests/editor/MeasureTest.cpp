// The coordinates and distances tool in both coordinate kinds, its area, precision picking,
// and the found object's information in the status bars.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"
#include "symbology/Classifier.h"
#include "tests/editor/CharsScenario.h"

namespace travik::test {
namespace {

using Measuring = CharsScenario;

// Pixel of a ground point in the fixture's view (X = 1000 - y, Y = x).
TGn Pixel(double X, double Y) { return {int(Y), int(1000 - X)}; }

TEST_F(Measuring, RectangularCoordinatesDistancesAndSum) {
    ws.view.CoordKind = 1;
    editor.Measuring().GeocordButtonClick();
    EXPECT_TRUE(editor.Modes().MeasureMode);
    EXPECT_TRUE(ui.IsButtonDown(UiButton::GeocordButton));
    const TGn p1 = Pixel(0, 0), p2 = Pixel(0, 300), p3 = Pixel(400, 300);
    click(p1.x, p1.y);
    EXPECT_EQ(ui.prompts.back(), "X=    0.00 Y=     0.00");
    click(p2.x, p2.y);
    EXPECT_EQ(ui.prompts.back(), "X=    0.00 Y=   300.00  L=     300.0 м. Сумма=     300.0 м.");
    // The rubber line runs from the last point as the mouse moves.
    canvas.Clear();
    move(350, 700);
    const auto lines = canvas.Calls(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Points[0], (CanvasPoint{p2.x, p2.y}));
    EXPECT_EQ(lines[1].Points[1], (CanvasPoint{350, 700}));
    click(p3.x, p3.y);
    EXPECT_EQ(ui.prompts.back(), "X=  400.00 Y=   300.00  L=     400.0 м. Сумма=     700.0 м.");
    EXPECT_DOUBLE_EQ(editor.Measuring().Sum(), 700);

    // A second click of the button ends the tool and starts the next sum from nothing.
    editor.Measuring().GeocordButtonClick();
    EXPECT_FALSE(editor.Modes().MeasureMode);
    EXPECT_FALSE(ui.IsButtonDown(UiButton::GeocordButton));
    EXPECT_EQ(editor.Measuring().Sum(), 0);
    EXPECT_EQ(ui.prompts.back(), "");
    click(10, 10);
    EXPECT_EQ(ui.prompts.back(), "");
}

TEST_F(Measuring, RightPressClosesTheOutlineAndShowsItsArea) {
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        ws.view.CoordKind = kind;
        ws.view.AxialMeridian = DmsToRadians(27, 0, 0);
        canvas.Clear();
        ui.status1[5] = "old";
        editor.Measuring().GeocordButtonClick();
        for (TGn p : {Pixel(0, 0), Pixel(0, 100), Pixel(100, 100), Pixel(100, 0)}) click(p.x, p.y);
        click(37, 951);  // the fifth press: replaced by the first point
        click(500, 500, MouseButton::Right);
        EXPECT_EQ(ui.prompts.back(), "Площадь=      0.01 кв.км  =      1.00 га");
        EXPECT_EQ(ui.status1[5], "");
        EXPECT_FALSE(editor.Modes().MeasureMode);
        EXPECT_FALSE(ui.IsButtonDown(UiButton::GeocordButton));
        EXPECT_TRUE(editor.Measuring().Pixels().empty());
        EXPECT_EQ(editor.Presses().Value(), 0);
        // The measured lines leave the picture: the last rubber line and the outline are
        // drawn once more in not-xor.
        const auto polylines = canvas.Calls(CanvasOp::Polyline);
        ASSERT_EQ(polylines.size(), 1u);
        EXPECT_EQ(polylines[0].Pen.Mode, PenMode::NotXor);
        EXPECT_EQ(
            polylines[0].Points,
            (std::vector<CanvasPoint>{{0, 1000}, {100, 1000}, {100, 900}, {0, 900}, {37, 951}}));
        EXPECT_EQ(canvas.Pen().Mode, PenMode::Copy);
    }
}

TEST_F(Measuring, GeographicCoordinatesFromTheAxialMeridian) {
    ws.view.CoordKind = 2;
    ws.view.AxialMeridian = DmsToRadians(39, 0, 0);  // zone 7
    const GaussXY a =
        GeodeticToGauss(DmsToRadians(55, 45, 30), DmsToRadians(37, 37, 10), ws.view.AxialMeridian);
    const double X = a.x, Y = a.y + 500000;
    // The view put so that pixel (500, 500) is the point exactly.
    ws.view.XMax = X + 500;
    ws.view.XMin = X - 500;
    ws.view.YMin = Y - 500;
    ws.view.YMax = Y + 500;
    editor.Measuring().GeocordButtonClick();
    click(500, 500);
    EXPECT_EQ(ui.prompts.back(), "B=55 45 30.0  L=37 37 10.0");
    EXPECT_DOUBLE_EQ(editor.Measuring().Points()[1].Y, 7000000 + Y);
    click(530, 460);  // 40 m north, 30 m east
    const std::string& t = ui.prompts.back();
    EXPECT_NE(t.find("  L=      50.0 м. Сумма=      50.0 м."), std::string::npos) << t;
    EXPECT_EQ(t.rfind("B=55 45 ", 0), 0u) << t;
}

TEST_F(Measuring, PrecisionSnapsToVerticesAndMissesAreNotCounted) {
    ws.view.CoordKind = 1;
    addObject({{900, 100}, {900, 300}});  // pixels (100, 100) and (300, 100)
    editor.Measuring().PrecisionClick();
    EXPECT_TRUE(editor.Measuring().Precision());
    editor.Measuring().GeocordButtonClick();
    click(105, 100);  // five pixels from every vertex
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    EXPECT_EQ(editor.Presses().Value(), 0);
    click(102, 98);
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_EQ(ui.prompts.back(), "X=  900.00 Y=   100.00");
    EXPECT_EQ(editor.Measuring().Pixels()[1], (TGn{100, 100}));
    click(299, 101);
    EXPECT_EQ(ui.prompts.back(), "X=  900.00 Y=   300.00  L=     200.0 м. Сумма=     200.0 м.");
    // The segment left on the picture ends on the vertex, not on the press beside it.
    canvas.Clear();
    move(320, 120);
    const auto lines = canvas.Calls(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points[0], (CanvasPoint{300, 100}));
    EXPECT_EQ(lines[0].Points[1], (CanvasPoint{300, 100}));
    editor.Measuring().PrecisionClick();
    EXPECT_FALSE(editor.Measuring().Precision());
}

TEST_F(Measuring, NoMapShownPressesDoNothing) {
    ws.view.ViewScale = 0;
    EditorTestAccess::Modes(editor).FindMode = true;
    editor.Measuring().GeocordButtonClick();
    click(10, 10);
    EXPECT_EQ(editor.Presses().Value(), 0);
    EXPECT_EQ(ui.prompts.back(), "");
    EXPECT_TRUE(ui.messages.empty());  // nor does the find tool below take the press
}

// --- the found object's information ------------------------------------------------------

class ObjectInfo : public CharsScenario {
protected:
    ObjectInfo() {
        classifier = ClassifierFromLines({
            "Реки;3101;16711680;2;1;8;0;",
            "Постройки;5101;0;1;1;1;8421504;",
            "Горизонтали;2132;0;1;1;8;0;",
        });
        editor.SetClassifier(&classifier);
    }
    // The find tool pressed on the object's first vertex.
    void find(const TObj& obj) {
        editor.Find().FindButtonClick();
        const TGn p = Pixel(obj.Vertices[0].X, obj.Vertices[0].Y);
        click(p.x, p.y);
        ASSERT_EQ(ws.map.CurrentObject, &obj);
    }
    Classifier classifier;
};

TEST_F(ObjectInfo, LineAreaContourAndCharacteristics) {
    TObj& line = addObject({{500, 100}, {500, 350.04}});
    line.Text = "р. Ока";
    line.Chars.resize(2);
    line.Chars[0].CharText = "12;";
    line.Chars[1].CharText = "ель;0.4;";
    find(line);
    EXPECT_EQ(ui.status1[4], "Реки  3101");
    EXPECT_EQ(ui.status1[5], "Длина= 250.0 м.");
    EXPECT_EQ(ui.status1[3], "р. Ока");
    EXPECT_EQ(ui.status2[1], "12; | ель;0.4; | ");
    EXPECT_EQ(ui.status2[2], "Слой=3");
    EXPECT_EQ(ui.status2[3], "ID=" + std::to_string(line.Number));

    ws.map.ObjectList.clear();
    TObj& square =
        addObject({{600, 600}, {700, 600}, {700, 700}, {600, 700}, {600, 600}}, KindArea, 5101);
    find(square);
    EXPECT_EQ(ui.status1[4], "Постройки  5101");
    EXPECT_EQ(ui.status1[5], "Площадь=      1.00 га. Периметр=400.0 м.");
    EXPECT_EQ(ui.status1[3], "");  // no text
    EXPECT_EQ(ui.status2[1], "");  // no characteristics

    ws.map.ObjectList.clear();
    TObj& contour = addObject({{200, 200}, {200, 260}}, KindLine, 2132);
    contour.Text = "горизонталь";
    contour.Elevation = 125;
    find(contour);
    EXPECT_EQ(ui.status1[3], "Отметка: 125.0");
}

TEST_F(ObjectInfo, CodeOutsideTheClassifierShowsNothingMore) {
    TObj& known = addObject({{500, 100}, {500, 200}});
    find(known);
    TObj& unknown = addObject({{100, 800}, {100, 900}}, KindLine, 9999);
    find(unknown);
    EXPECT_EQ(ui.status1[4], "");
    EXPECT_EQ(ui.status1[5], "");
    EXPECT_EQ(ui.status2[3], "ID=" + std::to_string(known.Number));  // kept
}

}  // namespace
}  // namespace travik::test
