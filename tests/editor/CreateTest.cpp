// Digitizing scenarios: the start commands, lines, areas, figures, point objects with their
// elevation, contours, the right press without points, pickets, nodes, composing and the
// removal of the last point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "model/MapFile.h"
#include "model/Nodes.h"
#include "symbology/Classifier.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

using Cmd = void (CreateTool::*)();

// One row per start command. The command is held as a pointer to a member of Editor, so a single
// loop can run them all on the fixture's editor and compare the kind and figure each one leaves in
// the selection.
struct StartCase {
    const char* name;
    Cmd command;
    std::uint8_t kind, figure;
};

const StartCase kStarts[] = {
    {"Линейный", &CreateTool::LineButtonClick, KindLine, FigureNone},
    {"Площадной", &CreateTool::AreaButtonClick, KindArea, FigureNone},
    {"Точечный", &CreateTool::PointButtonClick, KindPoint, FigureNone},
    {"Прямоугольник", &CreateTool::RectMenuClick, KindArea, FigureRect},
    {"Круг", &CreateTool::CircleMenuClick, KindLine, FigureCircle},
    {"Дуга", &CreateTool::ArcMenuClick, KindLine, FigureArc},
};

TEST_F(EditorScenario, EachCreationCommandArmsItsKindAndFigureOrRefusesWithoutCodeOrLayer) {
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.name);
        // Neither code nor layer: refused for the code, but kind and figure are taken.
        ws.sel.CurrentSemCode = -1;
        ws.sel.CurrentLayer = -1;
        ws.sel.CurrentKind = 9;
        ui.messages.clear();
        (editor.Creation().*c.command)();
        EXPECT_FALSE(editor.Modes().CreateMode);
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Присвойте семантику!"});
        EXPECT_EQ(ws.sel.CurrentKind, c.kind);
        EXPECT_EQ(ws.sel.CurrentFigure, c.figure);

        ws.sel.CurrentSemCode = 100;
        ui.messages.clear();
        (editor.Creation().*c.command)();
        EXPECT_FALSE(editor.Modes().CreateMode);
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Укажите слой!"});

        // Both chosen: armed, and the find tool and blinking are put away.
        ws.sel.CurrentLayer = 2;
        EditorTestAccess::Modes(editor).FindMode = true;
        ws.display.BlinkOn = true;
        ws.map.PointList = {{1, 1}};
        EditorTestAccess::Presses(editor).Set(4);
        ui.messages.clear();
        (editor.Creation().*c.command)();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(editor.Modes().CreateMode);
        EXPECT_FALSE(editor.Modes().FindMode);
        EXPECT_FALSE(ws.display.BlinkOn);
        EXPECT_TRUE(ws.map.PointList.empty());
        EXPECT_EQ(editor.Presses().Value(), 0);
        EXPECT_EQ(ws.sel.CurrentStartNode, -1);
        EXPECT_EQ(ws.sel.CurrentEndNode, -1);
        EXPECT_TRUE(ui.enabled[UiButton::NachUzelButton]);
        EXPECT_FALSE(ui.down[UiButton::FindButton]);
    }
}

TEST_F(EditorScenario, LineTakesEveryPressAndTheSelectionAndIsDrawnWhenFinished) {
    choose(200, 7);
    ws.map.ObjectCounter = 41;  // an empty map numbers from 0 whatever the counter held
    editor.Creation().LineButtonClick();
    click(100, 900);
    click(100, 700);
    click(400, 700);
    canvas.Clear();
    EXPECT_EQ(ui.mapChanges, 0);
    click(420, 650, Right);
    EXPECT_EQ(ui.mapChanges, 1);

    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    const TObj& o = last();
    EXPECT_EQ(o.Number, 0);
    EXPECT_EQ(ws.map.ObjectCounter, 0);
    EXPECT_EQ(o.Kind, KindLine);
    EXPECT_EQ(o.Figure, FigureNone);
    EXPECT_EQ(o.SemCode, 200);
    EXPECT_EQ(o.Layer, 7);
    EXPECT_EQ(o.PenColor, 0x00123456u);
    EXPECT_EQ(o.PenWidth, 2);
    EXPECT_EQ(o.PenStyle, 1);
    EXPECT_EQ(o.BrushStyle, 4);
    EXPECT_EQ(o.BrushColor, 0x00654321u);
    EXPECT_EQ(o.StartNode, -1);
    EXPECT_EQ(o.EndNode, -1);
    // The right press only finishes; it is not a vertex.
    EXPECT_EQ(o.Vertices, (std::vector<TXY>{At(100, 900), At(100, 700), At(400, 700)}));
    EXPECT_FALSE(editor.Modes().CreateMode);
    EXPECT_EQ(editor.Presses().Value(), 0);
    EXPECT_TRUE(editor.Click().ClickWorld.empty());
    EXPECT_EQ(ui.status1[5], "Длина= 500.0 м.");
    EXPECT_EQ(ui.status1[4], "");
    EXPECT_FALSE(ui.enabled[UiButton::NachUzelButton]);
    // Drawn in its sign, in copy mode, through the vertices' pixels.
    bool drawn = false;
    for (const CanvasCall& c : canvas.Calls())
        if (c.Pen.Mode == PenMode::Copy && c.Pen.Color == 0x00123456u) drawn = true;
    EXPECT_TRUE(drawn);
}

// Every not-XOR line drawn an odd number of times is still on the picture.
std::vector<std::pair<CanvasPoint, CanvasPoint>> XorLinesLeft(const RecordingCanvas& canvas) {
    // Works by toggling: the first draw of a segment adds it, the second removes it, the third
    // adds it again, just as not-xor drawing does to the pixels.
    std::vector<std::pair<CanvasPoint, CanvasPoint>> left;
    for (const CanvasCall& c : canvas.Calls(CanvasOp::Line)) {
        // Zero-length lines are skipped because the first move after a press erases a rubber line
        // from the press to itself, which has no partner to cancel it.
        if (c.Pen.Mode != PenMode::NotXor || c.Points[0] == c.Points[1]) continue;
        // The ends are compared in order, so a segment drawn from A to B and erased from B to A
        // counts as two lines left. Code that erases must repeat the direction of the drawing.
        const std::pair<CanvasPoint, CanvasPoint> seg{c.Points[0], c.Points[1]};
        const auto at = std::find(left.begin(), left.end(), seg);
        if (at != left.end())
            left.erase(at);
        else
            left.push_back(seg);
    }
    return left;
}

TEST_F(EditorScenario, FinishingTakesTheRubberLinesOffThePicture) {
    // A line finished away from its last point, and an area closed near its first: the
    // segments left while digitizing, and the last rubber line, go when the object is drawn.
    choose(200, 7);
    editor.Creation().LineButtonClick();
    click(100, 900);
    move(150, 850);
    click(100, 700);
    click(400, 700);
    click(520, 650, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_TRUE(XorLinesLeft(canvas).empty());

    canvas.Clear();
    editor.Creation().AreaButtonClick();
    click(100, 900);
    click(100, 800);
    click(200, 800);
    click(102, 897);
    click(103, 898, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    EXPECT_TRUE(XorLinesLeft(canvas).empty());
}

TEST_F(EditorScenario, AreaKeepsEveryPressAndIsClosedOnItsFirstPoint) {
    // Presses A (100, 900), B (100, 800), C (200, 800), then a fourth press. A fourth press
    // away from A is a vertex of its own; one on or near A is the press that closes the
    // ring and stands for A exactly. Where the right press lands changes nothing.
    const struct {
        const char* what;
        TGn fourth, right;
        std::vector<TXY> vertices;
        const char* measured;
    } cases[] = {
        {"square: D is a corner", {200, 900}, {0, 0},
         {At(100, 900), At(100, 800), At(200, 800), At(200, 900), At(100, 900)},
         "Площадь=      1.00 га. Периметр=400.0 м."},
        {"square, right press on A", {200, 900}, {100, 900},
         {At(100, 900), At(100, 800), At(200, 800), At(200, 900), At(100, 900)},
         "Площадь=      1.00 га. Периметр=400.0 м."},
        {"D just off the square corner", {201, 899}, {700, 300},
         {At(100, 900), At(100, 800), At(200, 800), At(201, 899), At(100, 900)},
         "Площадь=      1.00 га. Периметр=400.0 м."},
        {"D near A closes the ring", {103, 906}, {0, 0},
         {At(100, 900), At(100, 800), At(200, 800), At(100, 900)},
         "Площадь=      0.50 га. Периметр=341.4 м."},
        {"D a little too far from A to close it", {110, 900}, {0, 0},
         {At(100, 900), At(100, 800), At(200, 800), At(110, 900), At(100, 900)},
         "Площадь=      0.55 га. Периметр=344.5 м."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws.map.ObjectList.clear();
        choose(300);
        editor.Creation().AreaButtonClick();
        click(100, 900);
        click(100, 800);
        click(200, 800);
        click(c.fourth.x, c.fourth.y);
        click(c.right.x, c.right.y, Right);
        ASSERT_EQ(ws.map.ObjectList.size(), 1u);
        EXPECT_EQ(last().Kind, KindArea);
        EXPECT_EQ(last().Vertices, c.vertices);
        EXPECT_EQ(ui.status1[5], c.measured);
    }
}

TEST(CloseAreaRing, FewPointsAndPixelsThatDoNotCover) {
    // One press: the ring is that point twice. A last point whose pixel is unknown is kept.
    TDn one{{5, 5}};
    CloseAreaRing(one, {{10, 10}});
    EXPECT_EQ(one, (TDn{{5, 5}, {5, 5}}));
    TDn two{{5, 5}, {6, 6}};
    CloseAreaRing(two, {{10, 10}});
    EXPECT_EQ(two, (TDn{{5, 5}, {6, 6}, {5, 5}}));
    TDn none;
    CloseAreaRing(none, {});
    EXPECT_TRUE(none.empty());
}

// The first two presses are the same in each case, (0, 0) and (0, 10), which makes the first side
// 10 long. The row gives the third press and the closed ring of five corners expected from it.
struct RectCase {
    const char* name;
    TXY third;
    std::vector<TXY> corners;
};

TEST_F(EditorScenario, RectangleFromThreePresses) {
    const double r10 = std::sqrt(10.0);
    const RectCase cases[] = {
        {"square corner", {3, 10}, {{0, 0}, {0, 10}, {3, 10}, {3, 0}, {0, 0}}},
        {"third press off the square: width is the full distance",
         {3, 9},
         {{0, 0}, {0, 10}, {r10, 10}, {r10, 0}, {0, 0}}},
        {"third press farther than the first side: parallelogram",
         {20, 15},
         {{0, 0}, {0, 10}, {20, 15}, {20, 5}, {0, 0}}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        choose(300);
        editor.Creation().RectMenuClick();
        // Ground (X, Y) is the pixel (Y, 1000 - X).
        for (TXY p : {TXY{0, 0}, TXY{0, 10}, c.third})
            click(static_cast<int>(p.Y), static_cast<int>(1000 - p.X));
        click(500, 500, Right);
        const TObj& o = last();
        EXPECT_EQ(o.Kind, KindArea);
        EXPECT_EQ(o.Figure, FigureRect);
        ASSERT_EQ(o.Vertices.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(o.Vertices[i].X, c.corners[i].X, 1e-9) << i;
            EXPECT_NEAR(o.Vertices[i].Y, c.corners[i].Y, 1e-9) << i;
        }
        EXPECT_EQ(o.Vertices[4], o.Vertices[0]);
    }
}

TEST(CompleteRectangle, MissingPointsReadAsOrigin) {
    // Just one of the three presses is given. If the other two read as (0, 0), the second and
    // third coincide and the width is zero, a case where careless division would give NaN; hence
    // the check that every coordinate is finite.
    TDn pts{{0, 10}};
    CompleteRectangle(pts);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[1], (TXY{0, 0}));
    EXPECT_EQ(pts[4], pts[0]);
    for (const TXY& p : pts) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

TEST_F(EditorScenario, RightPressBeforeAnyPointEndsCreationWithoutAnObject) {
    for (Cmd c : {&CreateTool::LineButtonClick, &CreateTool::AreaButtonClick, &CreateTool::RectMenuClick,
                  &CreateTool::CircleMenuClick, &CreateTool::PointButtonClick}) {
        choose(300);
        (editor.Creation().*c)();
        ASSERT_TRUE(editor.Modes().CreateMode);
        click(50, 50, Right);
        EXPECT_FALSE(editor.Modes().CreateMode);
        EXPECT_TRUE(ws.map.ObjectList.empty());
        EXPECT_EQ(editor.Presses().Value(), 0);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditorScenario, CircleAndArcKeepTheirPressesAsTheyAre) {
    choose(400);
    editor.Creation().ArcMenuClick();
    click(10, 990);
    click(20, 980);
    click(30, 990);
    click(30, 990, Right);
    EXPECT_EQ(last().Kind, KindLine);
    EXPECT_EQ(last().Figure, FigureArc);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(10, 990), At(20, 980), At(30, 990)}));
}

TEST_F(EditorScenario, ElevationPointAsksUntilGivenAndCarriesItsMark) {
    choose(50);
    ws.font.DefaultFontSize = 8;
    editor.Creation().PointButtonClick();
    // An empty answer, one that is not a number, then the mark.
    ui.inputs = {std::string(""), std::string("12a"), std::string("123.4")};
    press(100, 500);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Введите отметку", "Введите отметку"}));
    EXPECT_EQ(ui.inputCaptions(), (std::vector<std::string>(3, "Отметка")));
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    const TObj& o = last();
    EXPECT_EQ(o.Kind, KindPoint);
    EXPECT_EQ(o.Vertices, std::vector<TXY>{At(100, 500)});
    ASSERT_EQ(o.Chars.size(), 1u);
    const TChars& c = o.Chars[0];
    EXPECT_EQ(c.CharKind, 1);
    EXPECT_EQ(c.Placement, 1);
    EXPECT_EQ(c.CharText, "123.4;");
    EXPECT_EQ(c.FontName, ws.font.DefaultFontName);
    EXPECT_EQ(c.FontItalic, ws.font.DefaultFontItalic);
    EXPECT_EQ(c.FontSize, 8);
    EXPECT_EQ((TXY{c.X1, c.Y1}), At(100, 500));
    // The end lies one font size per character (6 of them with the ";") to the right.
    EXPECT_EQ((TXY{c.X2, c.Y2}), At(100 + 8 * 6, 500));
    // Point creation stays armed: the next press makes the next point.
    EXPECT_TRUE(editor.Modes().CreateMode);
    ui.inputs = {std::string("7")};
    press(300, 500);
    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    EXPECT_EQ(last().Chars.at(0).CharText, "7;");
    EXPECT_EQ(last().Number, o.Number + 1);
    press(1, 1, Right);
    EXPECT_FALSE(editor.Modes().CreateMode);
    EXPECT_EQ(ws.map.ObjectList.size(), 2u);
}

// The elevation box is left by a number or by Cancel; Cancel gives up the point and ends
// point creation as a right press does, leaving no mark of the press on the picture.
TEST_F(EditorScenario, ElevationBoxIsAskedAgainUntilANumberOrCancel) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        int refusals;           // "Введите отметку" shown
        const char* stored;     // the characteristic's text; null: no object
    };
    const Case cases[] = {
        {"number at once", {"250"}, 0, "250;"},
        {"empty, comma, letters, then a number", {"", "12,5", "abc", "-3.25"}, 3, "-3.25;"},
        {"cancel at once", {std::nullopt}, 0, nullptr},
        {"not a number, then cancel", {"x", std::nullopt}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.map.ObjectList.clear();
        choose(60);
        editor.Creation().PointButtonClick();
        ui.messages.clear();
        ui.inputs.assign(c.answers.begin(), c.answers.end());
        canvas.Clear();
        press(100, 500);
        EXPECT_TRUE(ui.inputs.empty());
        EXPECT_EQ(ui.messages, std::vector<std::string>(c.refusals, "Введите отметку"));
        if (c.stored) {
            ASSERT_EQ(ws.map.ObjectList.size(), 1u);
            EXPECT_EQ(last().Chars.at(0).CharText, c.stored);
            EXPECT_EQ(canvas.Calls(CanvasOp::Ellipse).size(), 1u);  // the mark of the press
            EXPECT_TRUE(editor.Modes().CreateMode);  // the next press makes the next point
            press(1, 1, Right);
            continue;
        }
        EXPECT_TRUE(ws.map.ObjectList.empty());
        EXPECT_FALSE(editor.Modes().CreateMode);
        EXPECT_EQ(editor.Presses().Value(), 0);
        EXPECT_TRUE(editor.Click().ClickWorld.empty());
        EXPECT_TRUE(canvas.Calls(CanvasOp::Ellipse).empty());
        // Creation has ended: a press asks nothing and makes nothing.
        press(200, 500);
        EXPECT_TRUE(ws.map.ObjectList.empty());
    }
}

// The font dialog offers every family of the system. One the map files cannot name is
// refused where it is chosen; a long one is cut to the 25 characters a mark keeps, so the
// map stays one that can be saved.
TEST_F(EditorScenario, TheMarksFontIsOneTheMapFilesCanHold) {
    const std::string before = ws.font.DefaultFontName;
    ui.fontAnswers.push_back(FontDialogData{"Noto Sans \u65E5\u672C", 12, false, false, false, false, 0});
    editor.Chars().FontButtonClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ws.font.DefaultFontName, before);

    const std::string longFamily = "Noto Sans Canadian Aboriginal";  // 29 characters
    ui.fontAnswers.push_back(FontDialogData{longFamily, 12, false, false, false, false, 0});
    editor.Chars().FontButtonClick();
    EXPECT_EQ(ws.font.DefaultFontName, longFamily);
    choose(50);
    editor.Creation().PointButtonClick();
    ui.inputs = {std::string("123.4")};
    press(100, 500);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Chars.at(0).FontName, longFamily.substr(0, 25));
    EXPECT_NO_THROW(EncodeMapFile(ws.map));
}

TEST_F(EditorScenario, ElevationTextTheMapFilesCannotHoldIsRefused) {
    choose(12);
    editor.Creation().PointButtonClick();
    ui.inputs = {std::string("12\u2603"), std::string("12")};  // a snowman has no cp1251 form
    press(100, 500);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0], "Введите отметку");
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Chars.at(0).CharText, "12;");
}

TEST_F(EditorScenario, PointsOfOtherCodesAreNotAskedAndMiddlePressesAddSigns) {
    choose(100);
    editor.Creation().PointButtonClick();
    press(10, 10, Middle);  // a vertex, no object yet
    EXPECT_TRUE(ws.map.ObjectList.empty());
    press(20, 10);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(10, 10), At(20, 10)}));
    EXPECT_TRUE(last().Chars.empty());
    EXPECT_TRUE(ui.inputCaptions().empty());
}

TEST_F(EditorScenario, ContourElevationRefusesAnythingButADecimalPointNumber) {
    choose(2131);
    editor.Creation().LineButtonClick();
    click(10, 10);
    click(50, 10);
    ui.inputs = {std::string("12,5"), std::string(""), std::string("abc"), std::string(" 12.5 ")};
    click(50, 10, Right);
    EXPECT_EQ(ui.messages, (std::vector<std::string>(3, "Ошибка в отметке-не допустимый символ.")));
    EXPECT_EQ(ui.inputCaptions(), (std::vector<std::string>(4, "Отметка горизонтали")));
    EXPECT_DOUBLE_EQ(last().Elevation, 12.5);
}

// "Отмена" (or Esc) of the contour's elevation box gives the contour up and ends the tool,
// after a refused answer too, whether the contour was digitized or composed.
TEST_F(EditorScenario, ContourElevationCancelledGivesTheContourUp) {
    addObject({{900, 100}, {900, 200}});
    for (bool composed : {false, true}) {
        SCOPED_TRACE(composed);
        ui.messages.clear();
        ui.inputCalls.clear();
        choose(2131);
        const size_t before = ws.map.ObjectList.size();
        if (composed) {
            editor.Pickets().SostObjMenuClick();
            click(101, 99);
            click(200, 100);
            ui.objectTypes = {false};
        } else {
            editor.Creation().LineButtonClick();
            click(10, 10);
            click(50, 10);
        }
        ui.inputs = {std::string("abc"), std::nullopt};
        click(50, 10, Right);
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Ошибка в отметке-не допустимый символ."});
        EXPECT_EQ(ui.inputCaptions(), (std::vector<std::string>(2, "Отметка горизонтали")));
        EXPECT_EQ(ws.map.ObjectList.size(), before);
        EXPECT_EQ(editor.Armed(), ArmedTool::None);
        EXPECT_EQ(editor.Presses().Value(), 0);
        EXPECT_EQ(ui.status1[4], "");
        // The next press makes nothing and asks nothing.
        click(80, 10, Right);
        EXPECT_EQ(ui.inputCalls.size(), 2u);
        EXPECT_EQ(ws.map.ObjectList.size(), before);
    }
}

TEST(ParseReal, AcceptsPlainDecimalsOnly) {
    // A sign, a missing digit on one side of the point, an exponent and outer spaces are accepted.
    // A comma, trailing letters, hexadecimal, inf and nan are refused, and so is 1e999, which
    // overflows a double. The accepted values are exact in binary, so they can be compared without
    // a tolerance.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"125", 125.0}, {"-3.25", -3.25}, {"+4", 4.0},   {".5", 0.5},   {"5.", 5.0},
        {"1e2", 100.0}, {" 7 ", 7.0},     {"12,5", {}},  {"", {}},      {" ", {}},
        {"inf", {}},    {"nan", {}},      {"0x10", {}},  {"1e", {}},    {".", {}},
        {"12.5m", {}},  {"--1", {}},      {"1.2.3", {}}, {"1e999", {}},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(ParseReal(text), expected) << text;
}

TEST_F(EditorScenario, PicketSnapTakesTheExistingVertexExactly) {
    addObject({{600.3, 200.7}, {590.1, 260.2}});
    choose(300);
    editor.Creation().LineButtonClick();
    ui.down[UiButton::PiketButton1] = true;
    // (200.7, 399.7) rounds to pixel (201, 400); a press 2 pixels off takes it.
    click(203, 398);
    EXPECT_EQ(editor.Click().ClickX, 201);
    EXPECT_EQ(editor.Click().ClickY, 400);
    click(260, 407);  // (260.2, 409.9) -> pixel (260, 410): 3 pixels off in y, not taken
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Пикет не найден"});
    click(261, 409);
    click(0, 0, Right);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{{600.3, 200.7}, {590.1, 260.2}}));
    EXPECT_FALSE(ui.down[UiButton::PiketButton1]);
}

TEST_F(EditorScenario, PicketSegmentsEndOnThePicketsSoTakingBackLeavesNoTrace) {
    addObject({{800, 100}, {800, 200}, {700, 200}});  // pixels (100, 200), (200, 200), (200, 300)
    choose(300);
    editor.Creation().LineButtonClick();
    ui.down[UiButton::PiketButton1] = true;
    canvas.Clear();
    using Lines = std::vector<std::pair<CanvasPoint, CanvasPoint>>;
    click(102, 198);
    move(150, 250);
    click(198, 202);
    // The segment on the picture runs between the two pickets, not to the press.
    EXPECT_EQ(XorLinesLeft(canvas), (Lines{{{100, 200}, {200, 200}}}));
    move(170, 260);
    click(201, 302);
    move(260, 260);
    editor.Creation().DelLastPiketClick();
    EXPECT_EQ(XorLinesLeft(canvas), (Lines{{{100, 200}, {200, 200}}}));
    press(300, 300, Right);
    EXPECT_TRUE(XorLinesLeft(canvas).empty());
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{{800, 100}, {800, 200}}));
}

class NodeScenario : public EditorScenario {
protected:
    NodeScenario() {
        AddNode(ws.map, 900, 100);  // node 0 at pixel (100, 100)
        AddNode(ws.map, 500, 500);  // node 1 at pixel (500, 500)
    }
    void startAtNode() {
        ui.down[UiButton::NachUzelButton] = true;
        editor.Creation().NachUzelButtonClick();
    }
    void endAtNode() {
        ui.down[UiButton::EndUzelButton] = true;
        editor.Creation().EndUzelButtonClick();
    }
};

TEST_F(NodeScenario, LineStartsAndEndsOnNodes) {
    choose(300);
    editor.Creation().LineButtonClick();
    startAtNode();
    click(300, 300);  // no node here
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Узел не найден"});
    EXPECT_EQ(editor.Presses().Value(), 0);
    click(101, 102);
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_FALSE(editor.Modes().StartAtNode);
    EXPECT_FALSE(ui.down[UiButton::NachUzelButton]);
    EXPECT_FALSE(ui.enabled[UiButton::NachUzelButton]);
    click(300, 100);
    endAtNode();
    click(10, 10, Right);  // no node: creation goes on
    EXPECT_TRUE(editor.Modes().CreateMode);
    EXPECT_TRUE(ws.map.ObjectList.empty());
    click(498, 501, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{{900, 100}, At(300, 100), {500, 500}}));
    EXPECT_EQ(last().StartNode, 0);
    EXPECT_EQ(last().EndNode, 1);
    EXPECT_FALSE(editor.Modes().EndAtNode);
}

TEST_F(NodeScenario, LineEndingOnANodeAloneKeepsNoStartNode) {
    choose(300);
    editor.Creation().LineButtonClick();
    click(300, 100);
    endAtNode();
    click(500, 500, Right);
    EXPECT_EQ(last().StartNode, -1);
    EXPECT_EQ(last().EndNode, 1);
    EXPECT_EQ(last().Vertices.back(), (TXY{500, 500}));
}

TEST_F(NodeScenario, PointOnANodeIsMadeAtOnceWithoutElevationAndEndsPointCreation) {
    choose(50);
    editor.Creation().PointButtonClick();
    startAtNode();
    click(100, 100);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{{900, 100}}));
    EXPECT_EQ(last().StartNode, 0);
    EXPECT_TRUE(last().Chars.empty());
    EXPECT_TRUE(ui.inputCaptions().empty());
    EXPECT_FALSE(editor.Modes().CreateMode);
}

TEST_F(EditorScenario, DelLastPiketTakesBackPointsAndTheirSegments) {
    choose(300);
    editor.Creation().LineButtonClick();
    click(10, 10);
    click(50, 10);
    click(50, 60);
    move(80, 80);
    canvas.Clear();
    editor.Creation().DelLastPiketClick();
    EXPECT_EQ(editor.Presses().Value(), 2);
    EXPECT_EQ(editor.Click().ClickWorld.size(), 2u);
    EXPECT_EQ(editor.Click().ClickX, 50);
    EXPECT_EQ(editor.Click().ClickY, 10);
    // The rubber line from the last point and the last segment, both erased in not-xor.
    const auto lines = canvas.Calls(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, (std::vector<CanvasPoint>{{50, 60}, {80, 80}}));
    EXPECT_EQ(lines[1].Points, (std::vector<CanvasPoint>{{50, 10}, {50, 60}}));
    for (const CanvasCall& c : lines) EXPECT_EQ(c.Pen.Mode, PenMode::NotXor);
    // The rubber line now follows from the point before.
    canvas.Clear();
    move(90, 90);
    const auto rubber = canvas.Calls(CanvasOp::Line);
    ASSERT_EQ(rubber.size(), 2u);
    EXPECT_EQ(rubber[1].Points, (std::vector<CanvasPoint>{{50, 10}, {90, 90}}));

    click(90, 90);
    click(0, 0, Right);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(10, 10), At(50, 10), At(90, 90)}));
}

TEST_F(EditorScenario, DelLastPiketOfTheOnlyPointEndsCreation) {
    choose(300);
    editor.Creation().LineButtonClick();
    click(10, 10);
    editor.Creation().DelLastPiketClick();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Удалены все точки."});
    EXPECT_EQ(ui.informations, ui.messages);  // what was asked for, not a failure
    EXPECT_FALSE(editor.Modes().CreateMode);
    EXPECT_EQ(editor.Presses().Value(), 0);
    // Outside creation the button has nothing to take back.
    ui.messages.clear();
    EditorTestAccess::Presses(editor).Set(2);
    editor.Creation().DelLastPiketClick();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(editor.Presses().Value(), 2);
}

TEST_F(EditorScenario, ComposeFromPicketsAsAreaOrLine) {
    addObject({{900, 100}, {900, 200}});
    addObject({{800, 200}, {800, 100}});
    for (bool area : {true, false}) {
        SCOPED_TRACE(area);
        choose(300);
        editor.Pickets().SostObjMenuClick();
        EXPECT_TRUE(editor.Modes().ComposeMode);
        EXPECT_EQ(ui.status1[4], "Укажите пикет.");
        ui.messages.clear();
        click(300, 300);
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
        click(101, 99);
        click(200, 100);
        click(200, 200);
        click(99, 201);
        ui.objectTypes = {area};
        const size_t before = ws.map.ObjectList.size();
        click(0, 0, Right);
        ASSERT_EQ(ws.map.ObjectList.size(), before + 1);
        const TObj& o = last();
        if (area) {
            EXPECT_EQ(o.Kind, KindArea);
            // Four distinct pickets make four corners; the ring closes on the first.
            EXPECT_EQ(o.Vertices, (std::vector<TXY>{
                                      {900, 100}, {900, 200}, {800, 200}, {800, 100}, {900, 100}}));
        } else {
            EXPECT_EQ(o.Kind, KindLine);
            EXPECT_EQ(o.Vertices,
                      (std::vector<TXY>{{900, 100}, {900, 200}, {800, 200}, {800, 100}}));
        }
        EXPECT_FALSE(editor.Modes().ComposeMode);
        EXPECT_EQ(ui.objectCommands.back(), false);
        EXPECT_EQ(ui.status1[4], "");
    }
    EXPECT_EQ(ui.objectTypeAsked, 2);
}

TEST_F(EditorScenario, ComposeAndBoundaryLineNeedTheirCommand) {
    ws.sel.CurrentSemCode = -1;
    editor.Pickets().SostObjMenuClick();
    EXPECT_FALSE(editor.Modes().ComposeMode);
    ws.sel.CurrentSemCode = 5;
    editor.Pickets().SostObjMenuClick();
    EXPECT_FALSE(editor.Modes().ComposeMode);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Присвойте семантику!", "Укажите слой!"}));
}

TEST_F(EditorScenario, BoundaryLineLeavesOnlyItsRubberSegments) {
    editor.BoundaryLine().GranLineButtonClick();
    click(10, 10);
    click(40, 10);
    canvas.Clear();
    move(40, 50);
    const auto lines = canvas.Calls(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, (std::vector<CanvasPoint>{{40, 10}, {40, 10}}));
    EXPECT_EQ(lines[1].Points, (std::vector<CanvasPoint>{{40, 10}, {40, 50}}));
    click(40, 50, Right);
    EXPECT_FALSE(editor.Modes().BoundaryLineMode);
    EXPECT_TRUE(editor.Click().ClickPixels.empty());
    EXPECT_TRUE(ws.map.ObjectList.empty());
}

TEST_F(EditorScenario, ShowAllPicketsMarksEveryVertexInRed) {
    addObject({{900, 100}, {900, 200}});
    addObject({{500, 500}}, KindPoint);
    canvas.SetPenMode(PenMode::NotXor);
    editor.Pickets().PiketButtonClick();
    const auto circles = canvas.Calls(CanvasOp::Ellipse);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[2].Points, (std::vector<CanvasPoint>{{498, 498}, {502, 502}}));
    for (const CanvasCall& c : circles) {
        EXPECT_EQ(c.Pen.Color, 0x000000FFu);
        EXPECT_EQ(c.Pen.Mode, PenMode::Copy);
        EXPECT_EQ(c.Pen.Width, 1);
    }
    EXPECT_EQ(ui.cursors, (std::vector<UiCursor>{UiCursor::HourGlass, UiCursor::Default}));
}


// Each digitizing tool says what it waits for, from its command to its end, and its prompt
// goes when it ends; another tool taken ends it with its prompt.
TEST_F(EditorScenario, DigitizingToolsPromptEachStepAndTheirPromptGoesWithThem) {
    const struct {
        const char* what;
        void (CreateTool::*command)();
        std::vector<std::string> prompts;  // after the command, then after each left press
    } cases[] = {
        {"line", &CreateTool::LineButtonClick,
         {"Укажите первую точку линии.", "Укажите следующую точку линии. Правая кнопка – конец.",
          "Укажите следующую точку линии. Правая кнопка – конец."}},
        {"area", &CreateTool::AreaButtonClick,
         {"Укажите первую точку контура.",
          "Укажите следующую точку контура. Правая кнопка – конец.",
          "Укажите следующую точку контура. Правая кнопка – конец."}},
        {"rectangle", &CreateTool::RectMenuClick,
         {"Укажите первый угол прямоугольника.", "Укажите второй угол прямоугольника.",
          "Укажите ширину прямоугольника.", "Правая кнопка – построить прямоугольник."}},
        {"circle", &CreateTool::CircleMenuClick,
         {"Укажите точку окружности (1 из 3).", "Укажите точку окружности (2 из 3).",
          "Укажите точку окружности (3 из 3).", "Правая кнопка – построить круг."}},
        {"arc", &CreateTool::ArcMenuClick,
         {"Укажите начало дуги.", "Укажите точку на дуге.", "Укажите конец дуги.",
          "Правая кнопка – построить дугу."}},
        {"point", &CreateTool::PointButtonClick,
         {"Укажите местоположение объекта. Правая кнопка – конец.",
          "Укажите местоположение объекта. Правая кнопка – конец."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose(100);
        (editor.Creation().*c.command)();
        EXPECT_EQ(ui.status1[4], c.prompts[0]);
        for (size_t i = 1; i < c.prompts.size(); ++i) {
            click(10 + 40 * static_cast<int>(i), 10 + 17 * static_cast<int>(i));
            EXPECT_EQ(ui.status1[4], c.prompts[i]) << i;
        }
        click(200, 200, Right);
        EXPECT_EQ(ui.status1[4], "");
    }
    // Taking a point back says again what comes next.
    choose(100);
    editor.Creation().LineButtonClick();
    click(10, 10);
    click(50, 10);
    editor.Creation().DelLastPiketClick();
    EXPECT_EQ(ui.status1[4], "Укажите следующую точку линии. Правая кнопка – конец.");
    // Another tool taken: the prompt of the line goes, and the new one shows its own.
    editor.BoundaryLine().GranLineButtonClick();
    EXPECT_EQ(ui.status1[4], "");
    editor.Pickets().SostObjMenuClick();
    EXPECT_EQ(ui.status1[4], "Укажите пикет.");
    editor.Creation().OtmenaCreaClick();
    EXPECT_EQ(ui.status1[4], "");
}

// What the prompt panel says of a found object is no prompt: a tool taken leaves it.
TEST_F(EditorScenario, ATakenToolLeavesTheFoundObjectsNameAndMeasuringClearsTheOldLength) {
    Classifier classifier = ClassifierFromLines({"Дороги;41;255;3;2;8;0;"});
    editor.SetClassifier(&classifier);
    TObj& road = addObject({At(10, 10), At(200, 10)});
    road.SemCode = 41;
    editor.Find().FindButtonClick();
    click(100, 10);
    ASSERT_EQ(ws.map.CurrentObject, &road);
    const std::string found = ui.status1[4];
    ASSERT_FALSE(found.empty());
    ASSERT_FALSE(ui.status1[5].empty());  // its length
    editor.BoundaryLine().GranLineButtonClick();
    EXPECT_EQ(ui.status1[4], found);
    editor.Measuring().GeocordButtonClick();
    EXPECT_EQ(ui.status1[5], "") << "the length of the object is not what is measured";
}

}  // namespace
}  // namespace travik::test
