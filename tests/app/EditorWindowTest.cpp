// Digitizing in the real window, offscreen: real mouse events on the picture make a line
// that is saved and read back field for field; the creation commands and the object type
// dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>

#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/ObjTipeFrm.h"
#include "app/PictureView.h"
#include "app/SloiObjFrm.h"
#include "app/StatusPanels.h"
#include "model/MapFile.h"
#include "model/View.h"
#include "platform/qt/RasterPicture.h"
#include "symbology/Classifier.h"

namespace travik::test {
namespace {

// Pixels where two pictures differ.
int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = MakeWindow(ui, scratch.ProgramDir());
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    Workspace& ws() { return window->ws(); }
    QAction* A(const char* name) { return window->Action(name); }
    void ChooseRoadsOnLayer4() {
        window->ComboBox1->setCurrentIndex(2);  // "Дороги", code 41
        window->SelectSemantics();
        ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
        A("SloyShowButton")->trigger();
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        window->ImageMouseDown(b, x, y);
        window->ImageMouseUp(b, x, y);
    }
    // Pixels of the picture that differ from `before`, a picture of the same size.
    int ChangedPixels(const QImage& before) { return Differing(window->Picture(), before); }
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseMove(window->Image, p);
        QTest::mousePress(window->Image, b, {}, p);
        QTest::mouseRelease(window->Image, b, {}, p);
    }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
};

TEST_F(EditorWindowTest, AMovedNodeLeavesNoRingWhereItWas) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 0, true);
    ui.openNames.push_back(base + ".bim");
    A("OpenFile")->trigger();
    A("CreaUzls")->trigger();
    Click({100, 100});
    Click({100, 100}, Qt::RightButton);
    ASSERT_EQ(ws().map.NodeList.size(), 1u);
    const auto inked = [&](int x0, int y0) {
        int n = 0;
        for (int y = y0 - 4; y <= y0 + 4; ++y)
            for (int x = x0 - 4; x <= x0 + 4; ++x)
                if (window->Picture().pixel(x, y) != qRgb(255, 255, 255)) ++n;
        return n;
    };
    ASSERT_GT(inked(100, 100), 0);
    A("ChangeUzl")->trigger();
    Click({100, 100});
    Click({200, 150});
    EXPECT_EQ(inked(100, 100), 0);
    EXPECT_GT(inked(200, 150), 0);
}

// The measuring tool draws its segments and the rubber line in not-xor. However the outline
// is laid (each press where the mouse last moved to, or a press no move came before, as a
// script or a fast hand gives) and however it ends (the right press where the mouse was or
// elsewhere), the picture is left as the tool found it.
TEST_F(EditorWindowTest, MeasuringLeavesNoLineOnThePicture) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    ui.openNames.push_back(base + ".bim");
    A("OpenFile")->trigger();
    struct Step {
        QPoint moveTo;  // null: no move before the press
        QPoint press;
        Qt::MouseButton button = Qt::LeftButton;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const QPoint a(120, 90), b(420, 90), c(420, 290), none;
    const Qt::MouseButton right = Qt::RightButton;
    const Case cases[] = {
        {"moved to each press, closed on the first point, ended there",
         {{a, a}, {b, b}, {c, c}, {a, a}, {a, a, right}}},
        {"moved to each press, ended beside the first point",
         {{a, a}, {b, b}, {c, c}, {a, a}, {{150, 200}, {150, 200}, right}}},
        {"no move before any press, closed on the first point, ended there",
         {{none, a}, {none, b}, {none, c}, {none, a}, {none, a, right}}},
        {"each press away from where the mouse was",
         {{a, a}, {{300, 60}, b}, {{380, 200}, c}, {{200, 250}, {200, 120}, right}}},
        {"moved after the first point, ended elsewhere", {{a, a}, {{250, 250}, {200, 60}, right}}},
        {"ended on the first point alone", {{a, a}, {none, a, right}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QImage before = window->Picture().copy();
        A("GeocordButton")->trigger();
        ASSERT_TRUE(A("GeocordButton")->isChecked());
        for (const Step& s : k.steps) {
            if (!s.moveTo.isNull()) window->ImageMouseMove(s.moveTo.x(), s.moveTo.y());
            Press(s.press.x(), s.press.y(), s.button);
        }
        EXPECT_FALSE(A("GeocordButton")->isChecked());
        ASSERT_EQ(window->Picture().size(), before.size());
        EXPECT_EQ(ChangedPixels(before), 0);
    }

    // "Точные измерения": presses beside the vertices snap to them, a press that finds none
    // is not counted; the rubber line goes on from where it is shown.
    const QImage before = window->Picture().copy();
    A("Precision")->trigger();
    A("GeocordButton")->trigger();
    const auto& line = ws().map.ObjectList[1]->Vertices;
    ASSERT_GE(line.size(), 2u);
    const TGn v0 = WorldToScreen(ws().view, line[0]), v1 = WorldToScreen(ws().view, line[1]);
    window->ImageMouseMove(v0.x + 1, v0.y);
    Press(v0.x + 1, v0.y);
    window->ImageMouseMove(700, 600);
    Press(720, 610);  // no vertex there, and away from where the mouse was
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Точка не найдена");
    window->ImageMouseMove(v1.x, v1.y + 1);
    Press(v1.x, v1.y + 1);
    EXPECT_EQ(window->editor().Measuring().Pixels()[2], v1);
    window->ImageMouseMove(650, 500);
    Press(650, 500, Qt::RightButton);
    EXPECT_EQ(ChangedPixels(before), 0);
}

// However measuring ends (its button pressed again, the find or zoom button, the picture
// drag, a command that arms another tool), the segments it laid and the rubber line hanging
// from the last point leave the picture, which is left as the tool found it. A redraw while
// measuring takes the lines laid so far with it: what ends the tool then takes off only
// those laid since.
TEST_F(EditorWindowTest, MeasuringEndedAnyWayLeavesNoLineOnThePicture) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    const QPoint a(120, 90), b(420, 90), c(420, 290), d(250, 330);
    struct Case {
        const char* name;
        std::vector<QPoint> points;  // each pressed where the mouse moved to
        bool redrawAfterSecond;      // "Обновить экран" after the second point
        QPoint hangTo;               // the mouse's last place, null: where the last point is
        const char* end;             // the action that ends measuring; null: a right press
    };
    const QPoint atLast;
    const Case cases[] = {
        {"its button, the rubber line hanging", {a, b, c}, false, d, "GeocordButton"},
        {"its button right after a press", {a, b, c}, false, atLast, "GeocordButton"},
        {"its button after one point", {a}, false, d, "GeocordButton"},
        {"its button before any point", {}, false, d, "GeocordButton"},
        {"the find button", {a, b, c}, false, d, "FindButton"},
        {"the zoom button", {a, b, c}, false, d, "KfUv"},
        {"the picture drag", {a, b, c}, false, d, "MoveRastrButton"},
        {"a line begun", {a, b, c}, false, d, "LineButton"},
        {"a name begun", {a, b, c}, false, d, "CreaNazv"},
        {"\"Отмена\" of the editor", {a, b}, false, d, "OtmenaRedk"},
        {"redrawn after the second point, then its button", {a, b, c}, true, d, "GeocordButton"},
        {"redrawn after the second point, then a name begun", {a, b, c}, true, d, "CreaNazv"},
        {"redrawn after the second point, then the right press", {a, b, c}, true, d, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        window = MakeWindow(ui, scratch.ProgramDir());
        window->resize(900, 700);
        window->show();
        ui.openNames.push_back(base + ".bim");
        A("OpenFile")->trigger();
        window->ComboBox1->setCurrentIndex(2);  // a line can be begun: "Дороги" on layer 4
        window->SelectSemantics();
        ws().sel.CurrentLayer = 4;
        QImage before = window->Picture().copy();
        A("GeocordButton")->trigger();
        ASSERT_TRUE(window->editor().Modes().MeasureMode);
        for (size_t i = 0; i < k.points.size(); ++i) {
            window->ImageMouseMove(k.points[i].x(), k.points[i].y());
            Press(k.points[i].x(), k.points[i].y());
            if (i == 1 && k.redrawAfterSecond) {
                A("ShowButton")->trigger();
                before = window->Picture().copy();
            }
        }
        if (!k.hangTo.isNull()) window->ImageMouseMove(k.hangTo.x(), k.hangTo.y());
        if (k.end)
            A(k.end)->trigger();
        else
            Press(k.hangTo.x(), k.hangTo.y(), Qt::RightButton);
        EXPECT_FALSE(window->editor().Modes().MeasureMode);
        ASSERT_EQ(window->Picture().size(), before.size());
        EXPECT_EQ(ChangedPixels(before), 0);
    }
}

// "Уменьшить" while measuring: the point taken before it keeps its ground position, so the
// next distance is the one on the ground from it to the next press; the rubber line and the
// next segment start where the point now is on the picture, and the picture is left as the
// zoom drew it.
TEST_F(EditorWindowTest, MeasuringGoesOnAcrossAZoomOut) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    ui.openNames.push_back(base + ".bim");
    A("OpenFile")->trigger();
    const QPoint a(200, 200), c(600, 500), d(300, 600);
    A("GeocordButton")->trigger();
    window->ImageMouseMove(a.x(), a.y());
    Press(a.x(), a.y());
    const TXY groundA = ScreenToWorld(ws().view, a.x(), a.y());
    A("KfUm")->trigger();
    ASSERT_TRUE(window->editor().Modes().MeasureMode);
    const TGn aNow = WorldToScreen(ws().view, groundA);
    ASSERT_NE(aNow, (TGn{a.x(), a.y()}));
    const QImage zoomed = window->Picture().copy();

    window->ImageMouseMove(c.x(), c.y());
    EXPECT_NE(window->Picture().pixel(aNow.x, aNow.y), zoomed.pixel(aNow.x, aNow.y));
    EXPECT_EQ(window->Picture().pixel(a.x(), a.y()), zoomed.pixel(a.x(), a.y()));
    Press(c.x(), c.y());
    const TXY groundC = ScreenToWorld(ws().view, c.x(), c.y());
    char length[32];
    std::snprintf(length, sizeof length, "L=%10.1f м.",
                  std::hypot(groundC.X - groundA.X, groundC.Y - groundA.Y));
    const std::string prompt = window->StatusBar1->Text(4).toStdString();
    EXPECT_NE(prompt.find(length), std::string::npos) << prompt;

    window->ImageMouseMove(d.x(), d.y());
    Press(d.x(), d.y(), Qt::RightButton);
    EXPECT_FALSE(window->editor().Modes().MeasureMode);
    EXPECT_EQ(ChangedPixels(zoomed), 0);
}

// A name placed across "Уменьшить": the picture drawn anew has none of the name's lines, and
// the name goes on from its last point where the new view shows it. Cancelled at the
// dialog, the name leaves the picture as the zoom drew it.
TEST_F(EditorWindowTest, ANamePlacedAcrossAZoomOutLeavesNoLineOnThePicture) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    ui.openNames.push_back(base + ".bim");
    A("OpenFile")->trigger();
    const QPoint a(200, 200), b(400, 250), c(600, 500), d(300, 600);
    A("CreaNazv")->trigger();
    for (QPoint p : {a, b}) {
        window->ImageMouseMove(p.x(), p.y());
        Press(p.x(), p.y());
    }
    const TXY groundB = ScreenToWorld(ws().view, b.x(), b.y());
    A("KfUm")->trigger();
    ASSERT_TRUE(window->editor().Modes().NameCreateMode);
    const TGn bNow = WorldToScreen(ws().view, groundB);
    ASSERT_NE(bNow, (TGn{b.x(), b.y()}));
    const QImage zoomed = window->Picture().copy();

    window->ImageMouseMove(c.x(), c.y());
    EXPECT_NE(window->Picture().pixel(bNow.x, bNow.y), zoomed.pixel(bNow.x, bNow.y));
    EXPECT_EQ(window->Picture().pixel(b.x(), b.y()), zoomed.pixel(b.x(), b.y()));
    Press(c.x(), c.y());
    window->ImageMouseMove(d.x(), d.y());
    ui.nameAnswers.push_back({false, {}});
    Press(d.x(), d.y(), Qt::RightButton);
    EXPECT_FALSE(window->editor().Modes().NameCreateMode);
    EXPECT_TRUE(ws().map.NameList.empty());
    EXPECT_EQ(ChangedPixels(zoomed), 0);
}

// The modes that run beside measuring (an object moved, a name being placed, a boundary
// line, a fragment put in, a vertex moved, a turn being dragged or armed meanwhile, a node
// moved, a divide armed) share the press and the mouse with it. Whatever they do with the click state in between, measuring takes off exactly the lines it laid: the picture after
// the session is the one the same session gives without measuring.
TEST_F(EditorWindowTest, MeasuringBesideAnotherModeLeavesNoLineOnThePicture) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 0, true);
    MapState map;
    // Pixels (102, 137), (307, 137), (512, 137) at 1024 / 1500 pixels a metre.
    map.ObjectList.push_back(
        Line(0, 41, {{6000800, 7400150}, {6000800, 7400450}, {6000800, 7400750}}));
    WriteMapFile(map, base + ".bim");
    const QPoint a(150, 400), b(450, 420), c(600, 600), d(300, 550), e(700, 300);
    const QPoint first(102, 137), middle(307, 137), last(512, 137), node(900, 600);
    // The mouse moved to p, then pressed there; no event goes through the event loop, so
    // that the blink timer does not tick into one session and not the other.
    const auto at = [&](QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        window->ImageMouseMove(p.x(), p.y());
        Press(p.x(), p.y(), button);
    };
    const auto findTheLine = [&] {
        A("FindButton")->trigger();
        at({200, 137});
        ASSERT_NE(ws().map.CurrentObject, nullptr);
    };
    const auto makeNode = [&] {
        A("CreaUzls")->trigger();
        at(node);
        at(node, Qt::RightButton);
        ASSERT_EQ(ws().map.NodeList.size(), 1u);
    };
    // Pressed where the mouse is not: a node drawn in its sign where the rubber line ends
    // would have that pixel inverted when the line is taken off, whatever the click state.
    const auto moveTheNode = [&] {
        A("ChangeUzl")->trigger();
        Press(node.x(), node.y());
        Press(850, 500);
        ASSERT_EQ(WorldToScreen(ws().view, ws().map.NodeList[0]->X, ws().map.NodeList[0]->Y),
                  (TGn{850, 500}));
    };
    struct Case {
        const char* name;
        std::function<void()> before;  // before measuring is armed
        std::function<void()> during;  // between its second and third point
        std::function<void()> after;   // once it has ended
        bool endByRightPress;
    };
    const auto nothing = [] {};
    const auto turnToE = [&] {
        at(e);
        EXPECT_FALSE(window->editor().Modes().RotateMode);
        EXPECT_NE(ws().map.ObjectList[0]->Vertices[2].X, 6000800);  // turned
    };
    const auto dragTheTurn = [&] {
        findTheLine();
        A("TurnObj")->trigger();
        Press(first.x(), first.y());
        Press(last.x(), last.y());
        ASSERT_EQ(window->editor().State(), RotateDragging);
    };
    const auto divideInTheMiddle = [&] {
        Press(middle.x(), middle.y());
        EXPECT_EQ(ws().map.ObjectList.size(), 2u);
    };
    // A name whose rubber line runs all along: two points before measuring, one after, and
    // the right press that finishes it, the dialog answering with a text.
    const QPoint name1(150, 620), name2(420, 650), name3(650, 520);
    const auto startAName = [&] {
        A("CreaNazv")->trigger();
        at(name1);
        at(name2);
    };
    const auto finishTheName = [&] {
        at(name3);
        ui.nameAnswers.push_back({true, {"", "Дон", 4}});
        at(name3, Qt::RightButton);
        ASSERT_EQ(ws().map.NameList.size(), 1u);
        EXPECT_EQ(ws().map.NameList[0]->Points.size(), 3u);
    };
    const auto startABoundary = [&] {
        A("GranLineButton")->trigger();
        at(name1);
        at(name2);
    };
    const auto finishTheBoundary = [&] {
        at(name3);
        at(name3, Qt::RightButton);
        EXPECT_FALSE(window->editor().Modes().BoundaryLineMode);
    };
    // A fragment put in between the line's ends: one new point before measuring, one after.
    const QPoint newPoint1(250, 300), newPoint2(400, 330);
    const auto startAFragment = [&] {
        findTheLine();
        A("IsertFagmBitton")->trigger();
        Press(first.x(), first.y());
        ASSERT_EQ(window->editor().State(), InsertCollect);
        at(newPoint1);
    };
    const auto finishTheFragment = [&] {
        at(newPoint2);
        Press(last.x(), last.y(), Qt::RightButton);
        EXPECT_FALSE(window->editor().Modes().FragmentInsertMode);
        // The stretch from the start vertex up to the end vertex gives way to the start
        // vertex and the new points.
        const TObj& line = *ws().map.ObjectList[0];
        ASSERT_EQ(line.Vertices.size(), 3u);
        EXPECT_EQ(WorldToScreen(ws().view, line.Vertices[0]), (TGn{102, 137}));
        EXPECT_EQ(WorldToScreen(ws().view, line.Vertices[1]), (TGn{250, 300}));
        EXPECT_EQ(WorldToScreen(ws().view, line.Vertices[2]), (TGn{400, 330}));
    };
    // A vertex picked before measuring follows the mouse all along, and is placed after it.
    const auto pickTheMiddleVertex = [&] {
        findTheLine();
        A("MovPoinButton")->trigger();
        Press(middle.x(), middle.y());
        ASSERT_EQ(window->editor().State(), VertexPicked);
    };
    const auto placeTheVertexAtE = [&] {
        at(e);
        EXPECT_FALSE(window->editor().Modes().VertexMoveMode);
        EXPECT_EQ(WorldToScreen(ws().view, ws().map.ObjectList[0]->Vertices[1]),
                  (TGn{e.x(), e.y()}));
    };
    // The line picked by its middle vertex before measuring is dragged all along, and
    // dropped after it.
    const auto pickTheLineToMove = [&] {
        findTheLine();
        A("ChangeButton")->trigger();
        Press(middle.x(), middle.y());
        ASSERT_TRUE(window->editor().Modes().ObjectMoveMode);
    };
    const auto dropTheLineAtE = [&] {
        at(e);
        EXPECT_FALSE(window->editor().Modes().ObjectMoveMode);
        EXPECT_EQ(WorldToScreen(ws().view, ws().map.ObjectList[0]->Vertices[1]),
                  (TGn{e.x(), e.y()}));
    };
    const Case cases[] = {
        {"an object moved all along, ended by its button", pickTheLineToMove, nothing,
         dropTheLineAtE, false},
        {"an object moved all along, ended by the right press", pickTheLineToMove, nothing,
         dropTheLineAtE, true},
        {"a vertex moved all along, ended by its button", pickTheMiddleVertex, nothing,
         placeTheVertexAtE, false},
        {"a vertex moved all along, ended by the right press", pickTheMiddleVertex, nothing,
         placeTheVertexAtE, true},
        {"a fragment put in meanwhile, ended by its button", startAFragment, nothing,
         finishTheFragment, false},
        {"a fragment put in meanwhile, ended by the right press", startAFragment, nothing,
         finishTheFragment, true},
        {"a name placed all along, ended by its button", startAName, nothing, finishTheName, false},
        {"a boundary line laid all along, ended by its button", startABoundary, nothing,
         finishTheBoundary, false},
        {"a boundary line laid all along, ended by the right press", startABoundary, nothing,
         finishTheBoundary, true},
        {"a name placed all along, ended by the right press", startAName, nothing, finishTheName,
         true},
        {"a turn dragged all along, ended by its button", dragTheTurn, nothing, turnToE, false},
        {"a turn dragged all along, ended by the right press", dragTheTurn, nothing, turnToE, true},
        {"a turn armed meanwhile", findTheLine, [&] { A("TurnObj")->trigger(); },
         [&] {
             Press(first.x(), first.y());
             Press(last.x(), last.y());
             turnToE();
         },
         false},
        {"a node moved meanwhile, ended by its button", makeNode, moveTheNode, nothing, false},
        {"a node moved meanwhile, ended by the right press", makeNode, moveTheNode, nothing, true},
        {"a divide armed meanwhile", findTheLine, [&] { A("DivideButton")->trigger(); },
         divideInTheMiddle, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto session = [&](bool measure) {
            window.reset();
            window = MakeWindow(ui, scratch.ProgramDir());
            window->resize(900, 700);
            window->show();
            ui.openNames.push_back(base + ".bim");
            A("OpenFile")->trigger();
            k.before();
            if (measure) A("GeocordButton")->trigger();
            const auto point = [&](QPoint p) {
                window->ImageMouseMove(p.x(), p.y());
                if (measure) Press(p.x(), p.y());
            };
            point(a);
            point(b);
            k.during();
            point(c);
            window->ImageMouseMove(d.x(), d.y());
            if (measure && k.endByRightPress)
                Press(d.x(), d.y(), Qt::RightButton);
            else if (measure)
                A("GeocordButton")->trigger();
            EXPECT_FALSE(window->editor().Modes().MeasureMode);
            k.after();
            return window->Picture().copy();
        };
        const QImage without = session(false);
        const QImage with = session(true);
        ASSERT_EQ(with.size(), without.size());
        EXPECT_EQ(Differing(with, without), 0);
    }
}

// A turn is dragged beside the tools whose rubber line or rectangle follows the same mouse
// (a name being placed, a boundary line, the zoom rectangle), and each move of the turn
// moves the shared rubber end. The picture after both is the turn's picture with whatever
// the tool alone leaves put over it: the tool's lines are taken off, or left, exactly as
// without the turn.
TEST_F(EditorWindowTest, ATurnBesideARubberLineLeavesTheToolsPictureAsItIs) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 0, true);
    MapState map;
    // Pixels (102, 137) to (512, 137); the turn towards e keeps it above y = 250, and every
    // line of the tools stays below y = 300.
    map.ObjectList.push_back(
        Line(0, 41, {{6000800, 7400150}, {6000800, 7400450}, {6000800, 7400750}}));
    WriteMapFile(map, base + ".bim");
    const QPoint first(102, 137), last(512, 137), e(700, 300);
    const QPoint p1(150, 620), p2(420, 650), p3(650, 520), z(600, 450);
    const std::vector<QPoint> moves = {{150, 400}, {450, 420}, {600, 600}, {300, 550}};
    const auto at = [&](QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        window->ImageMouseMove(p.x(), p.y());
        Press(p.x(), p.y(), button);
    };
    struct Case {
        const char* name;
        bool armedBeforeTheTurn;     // a command that calls ResetModes ends the turn
        std::function<void()> start;
        bool endedBeforeTheTurn;     // the turn's row would take the tool's next press
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a name placed", true,
         [&] {
             A("CreaNazv")->trigger();
             at(p1);
             at(p2);
         },
         false,
         [&] {
             at(p3);
             ui.nameAnswers.push_back({true, {"", "Дон", 4}});
             at(p3, Qt::RightButton);
             ASSERT_EQ(ws().map.NameList.size(), 1u);
             EXPECT_EQ(ws().map.NameList[0]->Points.size(), 3u);
         }},
        {"a boundary line", true,
         [&] {
             A("GranLineButton")->trigger();
             at(p1);
             at(p2);
         },
         false,
         [&] {
             at(p3);
             at(p3, Qt::RightButton);
             EXPECT_FALSE(window->editor().Modes().BoundaryLineMode);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto session = [&](bool turn, bool tool) {
            window.reset();
            window = MakeWindow(ui, scratch.ProgramDir());
            window->resize(900, 700);
            window->show();
            ui.openNames.push_back(base + ".bim");
            A("OpenFile")->trigger();
            // Every move sets the feedback pen, which the turn's marks toggle from: the same
            // pen in every session.
            window->ImageMouseMove(p1.x(), p1.y());
            if (tool && k.armedBeforeTheTurn) k.start();
            if (turn) {
                A("FindButton")->trigger();
                Press(200, 137);
                A("TurnObj")->trigger();
                Press(first.x(), first.y());
                Press(last.x(), last.y());
                EXPECT_EQ(window->editor().State(), RotateDragging);
            }
            if (tool && !k.armedBeforeTheTurn) k.start();
            for (QPoint m : moves) window->ImageMouseMove(m.x(), m.y());
            if (tool && k.endedBeforeTheTurn) k.end();
            if (turn) {
                at(e);
                EXPECT_FALSE(window->editor().Modes().RotateMode);
            }
            if (tool && !k.endedBeforeTheTurn) k.end();
            return window->Picture().copy();
        };
        const QImage blank = session(false, false);
        const QImage turned = session(true, false);
        const QImage toolAlone = session(false, true);
        const QImage both = session(true, true);
        ASSERT_GT(Differing(turned, blank), 0);
        QImage expected = turned;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (toolAlone.pixel(x, y) != blank.pixel(x, y))
                    expected.setPixel(x, y, toolAlone.pixel(x, y));
        EXPECT_EQ(Differing(both, expected), 0);
        if (const char* dump = std::getenv("TRAVIK_DUMP_TURN")) {
            both.save(QString(dump) + "-both.png");
            expected.save(QString(dump) + "-expected.png");
        }
    }
}

// Tracing reads the scan as loaded, whichever compact form the window keeps it in (grey,
// a few colours, many colours, the bands of a colour JPEG), and not the picture drawn over
// it; a redraw puts the scan back exactly as loaded.
TEST_F(EditorWindowTest, TracingFollowsTheLineOfTheLoadedScanInEveryForm) {
    const auto river = [](int u) { return static_cast<int>(std::lround(150 + 50 * std::sin(u / 50.0))); };
    struct Case {
        const char* name;
        QRgb paper, ink;
        bool noisy;
        const char* format = "BMP";
    };
    const Case cases[] = {
        {"grey", qRgb(235, 235, 235), qRgb(40, 40, 40), false},
        {"two colours", qRgb(240, 232, 210), qRgb(24, 70, 160), false},
        {"many colours", qRgb(240, 232, 210), qRgb(24, 70, 160), true},
        {"colour JPEG", qRgb(240, 232, 210), qRgb(24, 70, 160), true, "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = MakeWindow(ui, scratch.ProgramDir());
        ui.messages.clear();
        QImage img(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int n = c.noisy ? (x * 7 + y * 3) % 5 : 0;
                img.setPixel(x, y, qRgb(qRed(c.paper) - n, qGreen(c.paper) - n, qBlue(c.paper)));
            }
        for (double u = 20; u <= 380; u += 0.1) img.setPixel(static_cast<int>(u), river(static_cast<int>(u)), c.ink);
        const std::string path = scratch.Path(std::string("scan.") + c.format);
        ASSERT_TRUE(img.save(QString::fromStdString(path), c.format, 95));
        ui.rasterNames.push_back(path);
        A("OpenRastr")->trigger();
        ASSERT_TRUE(ui.messages.empty());
        const QImage loaded = LoadRasterPicture(path);
        ASSERT_EQ(window->Picture(), loaded);
        {
            Canvas* canvas = window->editor().DrawCanvas();
            canvas->SetPenColor(0x010203);
            canvas->SetPenWidth(40);
            canvas->MoveTo(0, 0);
            canvas->LineTo(399, 299);
            ASSERT_NE(window->Picture(), loaded);
            window->Redraw();
            EXPECT_EQ(window->Picture(), loaded);
        }
        // The river painted over on the picture: the tracer must not see it gone.
        Canvas* canvas = window->editor().DrawCanvas();
        canvas->SetPenColor(0xFFFFFF);
        canvas->SetPenWidth(9);
        canvas->MoveTo(100, river(100));
        for (int u = 100; u <= 250; u += 5) canvas->LineTo(u, river(u));
        ASSERT_EQ(window->Picture().pixel(200, river(200)), qRgb(255, 255, 255));
        ChooseRoadsOnLayer4();
        A("TraceButton")->trigger();
        A("LineButton")->trigger();
        Press(40, river(40));
        Press(300, river(300));
        const int traced = window->editor().Presses().Value();
        EXPECT_GT(traced, 4);
        for (int i = 0; i < traced; ++i) {
            const TGn p = window->editor().Click().ClickPixels[i];
            EXPECT_LE(std::abs(p.y - river(p.x)), 1) << p.x << "," << p.y;
        }
        window->ResetModes();
    }
}

TEST_F(EditorWindowTest, LineDigitizedWithTheMouseIsSavedAndReadBackWhole) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 2, true);
    ui.openNames.push_back(base + ".bim");
    A("OpenFile")->trigger();
    ASSERT_EQ(ws().map.ObjectList.size(), 2u);
    ChooseRoadsOnLayer4();
    ASSERT_EQ(ws().sel.CurrentSemCode, 41);
    ASSERT_EQ(ws().sel.CurrentLayer, 4);

    ASSERT_TRUE(A("LineButton")->isEnabled());
    A("LineButton")->trigger();
    ASSERT_TRUE(window->editor().Modes().CreateMode);
    const std::vector<QPoint> presses = {{40, 30}, {200, 60}, {260, 180}};
    for (QPoint p : presses) Click(p);
    EXPECT_EQ(window->editor().Presses().Value(), 3);
    EXPECT_TRUE(ui.messages.empty());
    Click({300, 300}, Qt::RightButton);

    ASSERT_EQ(ws().map.ObjectList.size(), 3u);
    const TObj made = *ws().map.ObjectList.back();
    EXPECT_EQ(made.Number, 2);
    EXPECT_EQ(made.Kind, KindLine);
    EXPECT_EQ(made.SemCode, 41);
    EXPECT_EQ(made.Layer, 4);
    EXPECT_EQ(made.PenColor, 255u);
    EXPECT_EQ(made.PenWidth, 3);
    ASSERT_EQ(made.Vertices.size(), presses.size());
    for (size_t i = 0; i < presses.size(); ++i)
        EXPECT_EQ(made.Vertices[i], ScreenToWorld(ws().view, presses[i].x(), presses[i].y()));
    EXPECT_FALSE(window->editor().Modes().CreateMode);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->StatusBar1->Text(5).left(6).toStdString(), "Длина=");
    // The line is on the picture in its pen colour (red in the map's colour order).
    const QPoint mid = (presses[0] + presses[1]) / 2;
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy)
        if (window->Picture().pixelColor(mid.x(), mid.y() + dy) == QColor(255, 0, 0)) red = true;
    EXPECT_TRUE(red);

    A("SaveFile")->trigger();
    EXPECT_FALSE(window->IsModified());
    MapState back;
    ReadMapFile(back, base + ".bim");
    ASSERT_EQ(back.ObjectList.size(), 3u);
    EXPECT_EQ(*back.ObjectList.back(), made);
    EXPECT_EQ(back.ObjectCounter, 2);

    // Opening the map again in the window gives the same object.
    ui.openNames.push_back(base + ".bim");
    A("OpenFile")->trigger();
    ASSERT_EQ(ws().map.ObjectList.size(), 3u);
    EXPECT_EQ(*ws().map.ObjectList.back(), made);
}

TEST_F(EditorWindowTest, CreationCommandsRefuseWithoutSemanticsAndLayer) {
    A("AreaButton")->trigger();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Присвойте семантику!"});
    EXPECT_FALSE(window->editor().Modes().CreateMode);
    EXPECT_FALSE(A("NachUzelButton")->isEnabled());
    ChooseRoadsOnLayer4();
    A("PointButton")->trigger();
    EXPECT_TRUE(window->editor().Modes().CreateMode);
    EXPECT_EQ(ws().sel.CurrentKind, KindPoint);
    EXPECT_TRUE(A("NachUzelButton")->isEnabled());
    A("OtmenaCrea")->trigger();
    EXPECT_FALSE(window->editor().Modes().CreateMode);
    A("GranLineButton")->trigger();
    EXPECT_TRUE(window->editor().Modes().BoundaryLineMode);
    A("FindButton")->trigger();
    EXPECT_TRUE(window->editor().Modes().FindMode);
    EXPECT_TRUE(A("FindButton")->isChecked());
}

// A found object blinks with whatever pen the tool bar holds; the command that stops the
// blinking leaves the object in its sign, or nothing where a deleted one was.
TEST_F(EditorWindowTest, CommandsThatStopTheBlinkingLeaveNoBlinkColourBehind) {
    struct Case {
        const char* command;
        bool deletes;
        bool area;
    };
    const Case cases[] = {
        {"CreaNazv", false, false}, {"DeleteButton", true, false}, {"DeleteButton", true, true},
        {"BlickButton", false, false}, {"CreaUzls", false, true},  {"OtmenaRedk", false, false},
        {"FindButton", false, false},  {"FindButton", false, true},
    };
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 0, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.area ? " area" : " line"));
        window.reset();
        ui = ScriptedWindowDialogs{};
        window = MakeWindow(ui, scratch.ProgramDir());
        window->resize(900, 700);
        window->show();
        ui.openNames.push_back(base + ".bim");
        A("OpenFile")->trigger();
        const QImage empty = window->Picture().copy();
        ChooseRoadsOnLayer4();
        A(c.area ? "AreaButton" : "LineButton")->trigger();
        for (QPoint p : {QPoint(100, 100), QPoint(300, 150), QPoint(200, 300), QPoint(100, 100)})
            Click(p);
        Click({100, 100}, Qt::RightButton);
        ASSERT_EQ(ws().map.ObjectList.size(), 1u);
        const QImage sign = window->Picture().copy();
        ASSERT_GT(Differing(sign, empty), 0);

        A("FindButton")->trigger();
        Click({200, 125});  // on the first side
        ASSERT_TRUE(ws().display.BlinkOn);
        window->SpinEdit->setValue(9);
        window->Timer1Timer();
        window->Timer1Timer();
        ASSERT_GT(Differing(window->Picture(), sign), 0);  // a wide blink stroke shows

        A(c.command)->trigger();  // "Искать объект" is raised by it
        EXPECT_FALSE(ws().display.BlinkOn);
        window->Timer1Timer();  // the next ticks paint nothing more
        window->Timer1Timer();
        if (c.deletes) {
            EXPECT_TRUE(ws().map.ObjectList.empty());
            EXPECT_EQ(Differing(window->Picture(), empty), 0);
        } else {
            EXPECT_EQ(Differing(window->Picture(), sign), 0);
        }
    }
}

// A find press answers at once: the object found is painted in the first blink colour by
// the press itself, not at the timer's next tick up to half a second later.
TEST_F(EditorWindowTest, AFindPressShowsTheFirstBlinkAtOnce) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 0, true);
    ui.openNames.push_back(base + ".bim");
    A("OpenFile")->trigger();
    window->ComboBox1->setCurrentIndex(1);  // "...реки", blue: no red on the picture
    window->SelectSemantics();
    ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
    A("SloyShowButton")->trigger();
    A("LineButton")->trigger();
    Click({100, 100});
    Click({300, 150});
    Click({300, 150}, Qt::RightButton);
    ASSERT_EQ(ws().map.ObjectList.size(), 1u);
    const auto red = [this] {
        int n = 0;
        const QImage& pic = window->Picture();
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) n += (pic.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        return n;
    };
    ASSERT_EQ(red(), 0);
    A("FindButton")->trigger();
    Click({200, 125});
    ASSERT_EQ(ws().map.CurrentObject, ws().map.ObjectList[0].get());
    EXPECT_GT(red(), 150) << "the whole line in the blink's red";
    // The ticks go on from it: the next one turns it yellow, then blinking stops cleanly.
    window->Timer1Timer();
    EXPECT_EQ(red(), 0);
    A("BlickButton")->trigger();
    EXPECT_FALSE(ws().display.BlinkOn);
}

TEST(ObjTipeFrmTest, AreaAtStartAndTheChoiceStandsHoweverTheDialogCloses) {
    App();
    TObjTipeFrm dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Тип объекта");
    EXPECT_EQ(dialog.RadioButton1->text().toStdString(), "Площадной");
    EXPECT_EQ(dialog.RadioButton2->text().toStdString(), "Линейный");
    EXPECT_TRUE(dialog.AreaSelected());
    QTimer::singleShot(0, &dialog, [&] {
        dialog.RadioButton2->click();
        dialog.reject();  // closed by its frame or Esc
    });
    dialog.exec();
    EXPECT_FALSE(dialog.AreaSelected());
    QTimer::singleShot(0, &dialog, [&] {
        dialog.RadioButton1->click();
        dialog.Button1->click();
    });
    dialog.exec();
    EXPECT_TRUE(dialog.AreaSelected());
}

}  // namespace
}  // namespace travik::test
