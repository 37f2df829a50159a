// Names, characteristics, nodes and the full redraw, asserted on the recorded strokes.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"
#include "symbology/CharsDraw.h"
#include "symbology/Names.h"
#include "symbology/Nodes.h"
#include "symbology/Redraw.h"
#include "tests/model/ObjTestSupport.h"

namespace travik {
namespace {

using testing_support::Ground;
using testing_support::PixelWorkspace;

// Keeps the text strokes in the order they were drawn, so an index into the result is the n-th
// piece of text written, whatever other strokes lie between.
std::vector<CanvasCall> Texts(const RecordingCanvas& c) { return c.Calls(CanvasOp::Text); }

// Screen y grows downwards, so (0, 100) points down and gives 90. The expected values are atan(dy
// / dx), with 180 added when dx is negative: (-10, -10) gives 45 + 180 = 225. The level leftward
// line is the exception, with 0 in place of 180, so a name digitised right to left still reads
// normally.
TEST(TextAngle, ClockwiseScreenDegreesNeverUpsideDownWhenLevel) {
    struct Case {
        double dx, dy;
        int angle;
    } cases[] = {
        {100, 0, 0},    {-100, 0, 0},    {0, 100, 90},   {0, -100, -90}, {10, 10, 45},
        {-10, 10, 135}, {-10, -10, 225}, {10, -10, -45}, {3, 1, 18},  // atan(1/3) = 18.43
    };
    for (const Case& t : cases) EXPECT_EQ(TextAngle(t.dx, t.dy), t.angle) << t.dx << "," << t.dy;
}

// The font size is the smaller of the canvas size and the line length divided by the letters plus
// one. "абв" counts as three letters, not six UTF-8 bytes, hence the divisor 4 in the table.
// Escapement is in tenths of a degree and counter-clockwise, the opposite sense to TextAngle, so a
// line going down is -900.
TEST(Names, TwoPointsWriteTheWholeTextOnceTurnedToTheLine) {
    struct Case {
        TGn to;
        int escapement;
        int size;  // the font after shrinking
    } cases[] = {
        {{100, 0}, 0, 8},     // t = 100 / 4 = 25: the size stays
        {{-100, 0}, 0, 8},    // right to left: still level
        {{0, 100}, -900, 8},  // straight down: turned 90 degrees clockwise
        {{10, 0}, 0, 2},      // t = 2.5 rounds to the even 2
        {{14, 0}, 0, 4},      // t = 3.5 rounds to 4
    };
    for (const Case& t : cases) {
        RecordingCanvas c;
        c.SetFontSize(8);
        const std::vector<TGn> pts = {{0, 0}, t.to};
        DrawTextAlong(c, pts, "абв");
        const auto texts = Texts(c);
        // ASSERT and not EXPECT, because the checks below index texts[0] and would read outside an
        // empty vector.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, "абв");
        // The text is anchored at the first point for each direction, so the right-to-left case
        // also starts at (0, 0) and not at its left end (-100, 0).
        EXPECT_EQ(texts[0].Points[0], (CanvasPoint{0, 0}));
        EXPECT_EQ(texts[0].Font.Escapement, t.escapement);
        EXPECT_EQ(texts[0].Font.Size, t.size);
        EXPECT_EQ(texts[0].Brush.Style, BrushStyle::Clear);
        EXPECT_EQ(c.Font().Escapement, 0);  // the font is restored
    }
}

// The length of 100 is shared by three letters plus one, a step of 25, so a, b and c start at x =
// 0, 25 and 50 and the last quarter stays free for the body of the final letter.
TEST(Names, ManyPointsPlaceEachLetterAlongTheCurve) {
    RecordingCanvas c;
    c.SetFontSize(8);
    // Straight and level: letters 1/(n + 1) of the length apart, all level.
    const std::vector<TGn> pts = {{0, 50}, {50, 50}, {100, 50}};
    DrawTextAlong(c, pts, "abc");
    const auto texts = Texts(c);
    ASSERT_GE(texts.size(), 2u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].Text, std::string(1, "abc"[i]));
        EXPECT_EQ(texts[i].Points[0].y, 50);
        EXPECT_EQ(texts[i].Font.Escapement, 0);
        EXPECT_EQ(texts[i].Points[0].x, int(25 * i));
    }
    // A single point has no room: nothing is written.
    RecordingCanvas one;
    one.SetFontSize(8);
    const std::vector<TGn> single = {{5, 5}};
    DrawTextAlong(one, single, "abc");
    EXPECT_TRUE(Texts(one).empty());
}

// Each letter is a text stroke of its own and spaces count as letters: "ур. Сухой Бор" is 11
// visible characters and 2 spaces, so 13 strokes are expected.
TEST(Names, EveryLetterIsWrittenWhenTheCurveRunsOutOfPositions) {
    struct Case {
        std::vector<TGn> pts;
        std::string text;
        // Characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, so text.size() would
        // give a larger number.
        std::size_t letters;
    } cases[] = {
        // The demo sheet's "ур. Сухой Бор": the curve gives 13 positions for 13 letters
        // and none beyond the last to turn it by.
        {{{240, 1440}, {432, 1421}, {624, 1459}}, "ур. Сухой Бор", 13},
        {{{0, 50}, {50, 50}, {100, 50}}, "abc", 3},
        {{{0, 0}, {40, 40}, {80, 0}, {120, 40}, {160, 0}}, "зигзагом", 8},
    };
    for (const Case& t : cases) {
        RecordingCanvas c;
        c.SetFontSize(8);
        DrawTextAlong(c, t.pts, t.text);
        const auto texts = Texts(c);
        ASSERT_EQ(texts.size(), t.letters) << t.text;
        // The letters keep their places along the curve: each a step or so from the last.
        const double step = [&] {
            // Measures the straight pieces between the given points, not the curve itself. For the
            // demo name they are 192.9 and 195.7 long, 388.7 in all.
            double total = 0;
            for (std::size_t i = 1; i < t.pts.size(); ++i)
                total += std::hypot(t.pts[i].x - t.pts[i - 1].x, t.pts[i].y - t.pts[i - 1].y);
            // One more interval than letters, as in the placement itself: 388.7 / 14 = 27.8 pixels
            // for the demo name, 100 / 4 = 25 for "abc".
            return total / (t.letters + 1);
        }();
        for (std::size_t i = 1; i < texts.size(); ++i) {
            const CanvasPoint a = texts[i - 1].Points[0], b = texts[i].Points[0];
            // Letter positions are whole pixels. Rounding moves each of the two by at most 0.71,
            // so their distance can be off by 1.41 from rounding alone, which 1.5 just admits.
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), step, 1.5) << t.text << " " << i;
        }
    }
    // The demo name: the last letter at the last curve position, turned about as the one
    // before it.
    RecordingCanvas c;
    const std::vector<TGn> pts = {{240, 1440}, {432, 1421}, {624, 1459}};
    DrawTextAlong(c, pts, "ур. Сухой Бор");
    const auto texts = Texts(c);
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts.back().Text, "р");
    // Twelve steps of 27.76 are 333 along the line. Measured on the straight pieces that would be
    // about (569.5, 1448); the curve bends a little away from them and puts the letter at (571,
    // 1449).
    EXPECT_EQ(texts.back().Points[0], (CanvasPoint{571, 1449}));
    // The tolerance of 30 is three degrees, since escapement is in tenths. An unturned or wildly
    // turned last letter falls outside it.
    EXPECT_NEAR(texts.back().Font.Escapement, texts[11].Font.Escapement, 30);
}

// The path runs 60 down and then 60 to the right, so the steps have to bend round the corner.
// Distances are measured straight between neighbouring points, again with room for rounding to
// pixels.
TEST(Names, SplineStepsStartAtTheFirstPointAndKeepTheStep) {
    const std::vector<TGn> pts = {{0, 0}, {0, 60}, {60, 60}};
    const auto q = SplineSteps(pts, 10);
    // Stops the test on too short a result, since q[0] and q.back() below need at least one point.
    ASSERT_GE(q.size(), 5u);
    EXPECT_EQ(q[0], (TGn{0, 0}));
    for (std::size_t i = 1; i < q.size(); ++i) {
        const double d = std::hypot(q[i].x - q[i - 1].x, q[i].y - q[i - 1].y);
        EXPECT_NEAR(d, 10, 1.5) << i;
    }
    // Turning towards the third point: the last letters run right.
    EXPECT_GT(q.back().x, 10);
}

// One name is drawn three times on one canvas: with the old name alone, with a new name set, and
// with names hidden. Hiding does not skip the drawing; the text is still written, in white, so
// three strokes are expected.
TEST(Names, DrawNameShowsNewNameOrOldAndWhiteWhenHidden) {
    Workspace ws = PixelWorkspace();
    TNazv n;
    n.OldName = "Старое";
    // The line is 290 long, and 290 / 7 = 41 for the six letters of the old name, well above the
    // font size of 10, so the size checked at the end is the stored one.
    n.Points = {Ground(10, 10), Ground(300, 10)};
    n.FontName = "Arial";
    n.FontSize = 10;
    n.FontColor = 0x0000FF;
    RecordingCanvas c;
    DrawName(c, ws, n);
    n.NewName = "Новое";
    DrawName(c, ws, n);
    ws.display.NamesHidden = true;
    DrawName(c, ws, n);
    const auto t = Texts(c);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].Text, "Старое");
    EXPECT_EQ(t[1].Text, "Новое");
    EXPECT_EQ(t[0].Points[0], (CanvasPoint{10, 10}));
    EXPECT_EQ(t[1].Font.Color, 0x0000FFu);
    EXPECT_EQ(t[2].Font.Color, 0xFFFFFFu);
    EXPECT_EQ(t[0].Font.Size, 10);
}

// Builds a characteristic from pixel positions: a is the anchor, e the end whose distance limits
// the letter size. The text holds its values each closed by a semicolon. Placement 1 is the
// standard level layout, 2 the one turned along the line.
TChars Chars(int kind, std::string text, TGn a, TGn e, int placement = 1) {
    TChars ch;
    ch.CharKind = kind;
    ch.CharText = std::move(text);
    ch.Placement = placement;
    const TXY wa = Ground(a.x, a.y), we = Ground(e.x, e.y);
    ch.X1 = wa.X, ch.Y1 = wa.Y, ch.X2 = we.X, ch.Y2 = we.Y;
    ch.FontName = "Arial";
    ch.FontSize = 8;
    ch.FontColor = 0x00FF00;
    return ch;
}

struct Written {
    std::string text;
    CanvasPoint at;
    int escapement;
};
// Reduces the text strokes to what a layout is judged by, in drawing order, so the tables below
// must list their values in that order too.
std::vector<Written> Layout(const RecordingCanvas& c) {
    std::vector<Written> out;
    for (const auto& t : c.Calls(CanvasOp::Text))
        out.push_back({t.Text, t.Points[0], t.Font.Escapement});
    return out;
}

// Offsets are multiples of the letter size s = 8. Kind 1 starts at (100 + s, 100 - s) = (108, 92).
// A value left of the anchor is moved out by its length: "abcde" starts at 100 - 5 * 8 = 60.
// Paired values sit at 100 - 1.5 s = 88 and at 100.
TEST(Chars, StandardLayoutsOfTheSixKinds) {
    // Anchor (100, 100), end far to the right so size 8 stays: s = 8.
    const TGn a{100, 100}, e{400, 100};
    struct Case {
        int kind;
        std::string text;
        std::vector<Written> expected;
    } cases[] = {
        {1, "12;", {{"12", {108, 92}, 0}}},
        {2, "abcde;12;", {{"abcde", {60, 92}, 0}, {"12", {108, 92}, 0}}},
        {3, "777;", {{"777", {104, 92}, 0}}},
        {4, "up;dn;", {{"up", {108, 88}, 0}, {"dn", {108, 100}, 0}}},
        // x5 = 100 + 8 (2 + 1) = 124; m = 3: the last value at 124 + 16 = 140.
        {5,
         "a;bb;num;de;z;",
         {{"a", {92, 92}, 0},
          {"bb", {108, 92}, 0},
          {"num", {124, 88}, 0},
          {"de", {124, 100}, 0},
          {"z", {140, 92}, 0}}},
        // x3 = 100 - 16 = 84; m = max(2, 1) = 2: x4 = 68; t6 at 68 - 8 = 60.
        {6,
         "r1;r2;t3;4;5;6;",
         {{"r1", {108, 88}, 0},
          {"r2", {108, 100}, 0},
          {"t3", {84, 92}, 0},
          {"4", {68, 88}, 0},
          {"5", {68, 100}, 0},
          {"6", {60, 92}, 0}}},
    };
    for (const Case& t : cases) {
        Workspace ws = PixelWorkspace();
        RecordingCanvas c;
        DrawChars(c, ws, Chars(t.kind, t.text, a, e), false);
        const auto got = Layout(c);
        ASSERT_EQ(got.size(), t.expected.size()) << "kind " << t.kind;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, t.expected[i].text) << "kind " << t.kind;
            EXPECT_EQ(got[i].at, t.expected[i].at) << "kind " << t.kind << " " << got[i].text;
            EXPECT_EQ(got[i].escapement, t.expected[i].escapement)
                << "kind " << t.kind << " " << got[i].text;
        }
        // Kind 3 is framed. With s = 8 the box runs from 100 - s = 92 to 100 + 2.5 s = 120 across
        // and s above and below the anchor, 92 to 108.
        if (t.kind == 3) {
            const auto r = c.Calls(CanvasOp::Rectangle);
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(r[0].Points[0], (CanvasPoint{92, 92}));
            EXPECT_EQ(r[0].Points[1], (CanvasPoint{100 + 16 + 4, 108}));
        }
        if (t.kind == 5 || t.kind == 6) {
            const auto l = c.Calls(CanvasOp::Line);
            ASSERT_EQ(l.size(), 1u) << "kind " << t.kind;  // the fraction line
            EXPECT_EQ(l[0].Pen.Color, 0x00FF00u);
        }
    }
}

// The size is the smaller of 8 and the reach divided by the number of characters, separators
// included: 15 / 3 = 5, 6 / 3 = 2.
TEST(Chars, FontShrinksToTheReachAndWithTheView) {
    Workspace ws = PixelWorkspace();
    // "12;" is three characters: an end 24 pixels away keeps size 8, 12 pixels gives 4.
    for (auto [reach, size] :
         {std::pair{24, 8}, std::pair{12, 4}, std::pair{15, 5}, std::pair{6, 2}}) {
        RecordingCanvas c;
        DrawChars(c, ws, Chars(1, "12;", {100, 100}, {100 + reach, 100}), false);
        const auto t = c.Calls(CanvasOp::Text);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].Font.Size, size) << reach;
        // The offsets follow the shrunken size, not the stored 8: a reach of 12 gives size 4 and
        // the text at (104, 96).
        EXPECT_EQ(t[0].Points[0], (CanvasPoint{100 + size, 100 - size})) << reach;
    }
}

// On paper a characteristic far off the sheet, or with letters scaled beyond what any page
// holds, is not drawn: its pixels would not fit an int. One on the page draws as before.
TEST(Chars, OnPaperABlockBeyondThePixelReachIsNotDrawn) {
    Workspace ws = PixelWorkspace();
    // Kind 5 with a denominator draws both text and a fraction line, so one block shows that
    // neither kind of stroke is left behind when it is refused.
    const TChars near = Chars(5, "a;bb;num;de;z;", {100, 100}, {400, 100});
    TChars far = near;
    far.X2 = -1e200;  // the end far south of the sheet
    // Copied from the good block and not from the previous one, so that each case has a single bad
    // coordinate and tests its own end of the line.
    TChars farAnchor = near;
    farAnchor.Y1 = 1e300;
    struct Case {
        const char* name;
        const TChars* chars;
        double factor;
        bool drawn;
    };
    for (const Case& t : {Case{"on the page", &near, 1.0, true}, Case{"end far off", &far, 1.0, false},
                          Case{"anchor far off", &farAnchor, 1.0, false},
                          Case{"letters beyond any page", &near, 1e7, false}}) {
        RecordingCanvas c;
        DrawCharsScaled(c, ws, *t.chars, t.factor, 1.0);
        EXPECT_EQ(c.Calls(CanvasOp::Text).empty(), !t.drawn) << t.name;
        EXPECT_EQ(c.Calls(CanvasOp::Line).empty(), !t.drawn) << t.name;
    }
}

// The fourth value of kind 5 is the denominator; here it is empty between two semicolons. The last
// argument of DrawChars asks for erasing, which writes the same text in white over what was there.
TEST(Chars, EmptyDenominatorDrawsNoFractionAndEraseIsWhite) {
    Workspace ws = PixelWorkspace();
    RecordingCanvas c;
    DrawChars(c, ws, Chars(5, "a;b;n;;z;", {100, 100}, {400, 100}), true);
    EXPECT_TRUE(c.Calls(CanvasOp::Line).empty());
    for (const auto& t : c.Calls(CanvasOp::Text)) EXPECT_EQ(t.Font.Color, 0xFFFFFFu);
    EXPECT_EQ(c.Font().Color, 0x00FF00u);  // left in the characteristic's colour
}

TEST(Chars, ArbitraryPlacementTurnsTheBlockAlongTheLine) {
    Workspace ws = PixelWorkspace();
    struct Case {
        TGn end;
        int escapement;
        CanvasPoint first;  // where the single value of kind 1 starts
    } cases[] = {
        // Level: the block lifted 0.75 s = 6 up, the value one unit right.
        {{400, 100}, 0, {108, 94}},
        // Straight down: turned 90 clockwise, lifted "up" the line means to its right,
        // 0.75 s to the right of the line.
        {{100, 400}, -900, {106, 108}},
    };
    for (const Case& t : cases) {
        RecordingCanvas c;
        // The reach of 300 keeps s = 8. On the line going down, the value moves 8 along it, to y =
        // 108, and the lift of 0.75 * 8 = 6 becomes a shift to the right, to x = 106.
        DrawChars(c, ws, Chars(1, "12;", {100, 100}, t.end, 2), false);
        const auto got = Layout(c);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].escapement, t.escapement);
        EXPECT_EQ(got[0].at, t.first);
    }
    // Kind 6 in arbitrary placement keeps its values in order, each written once.
    RecordingCanvas c;
    DrawChars(c, ws, Chars(6, "a;b;c;d;e;f;", {200, 200}, {200, 500}, 2), false);
    const auto got = Layout(c);
    ASSERT_EQ(got.size(), 6u);
    for (const auto& w : got) EXPECT_EQ(w.escapement, -900) << w.text;
}

// A press picks a characteristic near its anchor or near the line from anchor to end: (112, 102)
// is 2 pixels off the first line, (302, 330) 2 pixels off the second. The call returns the index
// in the current object and also sets CurrentChars to that entry.
TEST(Chars, FindCharsAtAnchorOrAlongTheLine) {
    Workspace ws = PixelWorkspace();
    TObj obj;
    obj.Chars.push_back(Chars(1, "1;", {100, 100}, {124, 100}));
    obj.Chars.push_back(Chars(1, "2;", {300, 300}, {300, 360}));
    // The workspace holds a plain pointer to this local object, and CurrentChars will point into
    // its vector. Both characteristics are therefore added before this line; a later push_back
    // could move them.
    ws.map.CurrentObject = &obj;
    struct Case {
        TGn press;
        int index;
    } cases[] = {{{103, 97}, 0},  {{104, 100}, 0},  {{112, 102}, 0},
                 {{302, 330}, 1}, {{200, 200}, -1}, {{104, 96}, 0}};
    for (const Case& t : cases) {
        // Cleared before each press, so a pointer left by the previous case cannot pass for a
        // fresh hit.
        ws.map.CurrentChars = nullptr;
        EXPECT_EQ(FindCharsAt(ws, t.press), t.index) << t.press.x << "," << t.press.y;
        EXPECT_EQ(ws.map.CurrentChars, t.index < 0 ? nullptr : &obj.Chars[t.index]);
    }
    // Without a current object there is nothing to search, even though this press lies on the
    // anchor found above.
    ws.map.CurrentObject = nullptr;
    EXPECT_EQ(FindCharsAt(ws, {100, 100}), -1);
}

// The ellipse is recorded by the corners of its bounding box: node (50, 60) with radius 3 spans 47
// to 53 and 57 to 63.
TEST(NodesDraw, CircleOfTheRadiusAroundTheNodePixel) {
    Workspace ws = PixelWorkspace();
    auto node = std::make_unique<TUzel>();
    const TXY p = Ground(50, 60);
    node->X = p.X, node->Y = p.Y;
    ws.map.NodeList.push_back(std::move(node));
    RecordingCanvas c;
    DrawNodes(c, ws, 3);
    const auto e = c.Calls(CanvasOp::Ellipse);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Points[0], (CanvasPoint{47, 57}));
    EXPECT_EQ(e[0].Points[1], (CanvasPoint{53, 63}));
    // A radius of 1 is raised to 2, while 4 passes unchanged.
    EXPECT_EQ(ShownNodeRadius(1), 2);
    EXPECT_EQ(ShownNodeRadius(4), 4);
}

// A level line at row y. The tests give each code its own row, so the y of a recorded polyline
// tells which object was drawn.
std::unique_ptr<TObj> Line(int code, int y) {
    auto o = std::make_unique<TObj>();
    o->Kind = KindLine;
    o->SemCode = code;
    o->Vertices = {Ground(10, y), Ground(200, y)};
    return o;
}

TEST(RedrawOrder, BackdropObjectsNamesThenNodesUnderTheCodeFilter) {
    Workspace ws = PixelWorkspace();
    ws.ScaleRange = 10;
    ws.map.ObjectList.push_back(Line(100, 10));
    ws.map.ObjectList.push_back(Line(200, 20));
    ws.map.ObjectList.push_back(Line(300, 30));
    auto name = std::make_unique<TNazv>();
    name->OldName = "N";
    name->FontSize = 8;
    // Two points make the name a single text stroke, which the check on the last but one call
    // relies on.
    name->Points = {Ground(10, 50), Ground(100, 50)};
    ws.map.NameList.push_back(std::move(name));
    auto node = std::make_unique<TUzel>();
    ws.map.NodeList.push_back(std::move(node));

    RedrawOptions opt;
    opt.PictureWidth = 640, opt.PictureHeight = 480;
    opt.ShowNodes = true;
    std::vector<int> progress;
    opt.Progress = [&](int p) { progress.push_back(p); };
    {
        RecordingCanvas c;
        Redraw(c, ws, opt);
        const auto& calls = c.Calls();
        // Six is the least the full picture needs: the white rectangle, three lines, the name and
        // the node. It also keeps calls.size() - 2 from wrapping round.
        ASSERT_GE(calls.size(), 6u);
        EXPECT_EQ(calls[0].Op, CanvasOp::Rectangle);  // white over the whole picture
        EXPECT_EQ(calls[0].Points[1], (CanvasPoint{640, 480}));
        EXPECT_EQ(calls[0].Brush.Color, 0xFFFFFFu);
        std::vector<int> rows;
        for (const auto& k : calls)
            if (k.Op == CanvasOp::Polyline) rows.push_back(k.Points[0].y);
        EXPECT_EQ(rows, (std::vector<int>{10, 20, 30}));
        EXPECT_EQ(calls[calls.size() - 2].Op, CanvasOp::Text);
        EXPECT_EQ(calls.back().Op, CanvasOp::Ellipse);
        // For three objects the progress callback comes once, with 100.
        EXPECT_EQ(progress, (std::vector<int>{100}));
    }
    // The filter draws only its codes, once per occurrence; no names, no nodes.
    ws.display.CodeFilterOn = true;
    // Objects keep their order in the map, and each is drawn as often as its code stands in the
    // filter. Code 100 comes first and once, 300 twice, 200 not at all: rows 10, 30, 30, not the
    // filter's own order 30, 10, 30.
    ws.display.CodeFilter = {300, 100, 300};
    opt.ShowNames = false;
    opt.ShowNodes = false;
    {
        RecordingCanvas c;
        Redraw(c, ws, opt);
        std::vector<int> rows;
        for (const auto& k : c.Calls())
            if (k.Op == CanvasOp::Polyline) rows.push_back(k.Points[0].y);
        EXPECT_EQ(rows, (std::vector<int>{10, 30, 30}));
        EXPECT_TRUE(c.Calls(CanvasOp::Text).empty());
        EXPECT_TRUE(c.Calls(CanvasOp::Ellipse).empty());
    }
}

TEST(RedrawOrder, RasterModePutsTheRasterBackInsteadOfWhite) {
    Workspace ws = PixelWorkspace();
    ws.view.RasterMode = true;
    RedrawOptions opt;
    opt.PictureWidth = 100, opt.PictureHeight = 100;
    int putBack = 0;
    // Counts the calls and draws nothing, so a rectangle on the canvas could come only from Redraw
    // itself.
    opt.PutBackRaster = [&](Canvas&) { ++putBack; };
    // The point list and the blink flag are set beforehand because a redraw also resets both: what
    // they stood for on the screen has been painted over.
    ws.map.PointList.push_back({1, 1});
    ws.display.BlinkOn = true;
    RecordingCanvas c;
    Redraw(c, ws, opt);
    EXPECT_EQ(putBack, 1);
    EXPECT_TRUE(c.Calls(CanvasOp::Rectangle).empty());
    EXPECT_TRUE(ws.map.PointList.empty());
    EXPECT_FALSE(ws.display.BlinkOn);
}

}  // namespace
}  // namespace travik
