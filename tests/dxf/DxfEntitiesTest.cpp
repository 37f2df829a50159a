// The exact lines of every entity, with and without the colour group.
#include <gtest/gtest.h>

#include "DxfTestSupport.h"
#include "dxf/DxfEntities.h"

namespace travik {
namespace {

using test::Capture;
using Lines = std::vector<std::string>;

TEST(DxfEntities, LineCarriesColourOnlyWhenColoursAreByObject) {
    // The second argument switches colours to by-layer; when it is false, group 62 appears right
    // after the layer.
    Capture byLayer(2000, true), byObject(2000, false);
    // Coordinates are padded to four characters: -5 becomes "  -5", while 12345 is longer than
    // that and is written whole, not cut.
    WriteLine(byLayer.c, TGn{247, 113}, TGn{-5, 12345});
    WriteLine(byObject.c, TGn{247, 113}, TGn{-5, 12345});
    EXPECT_EQ(byLayer.Lines(), (Lines{"  0", "LINE", "  8", "L", "  6", "CONTINUOUS", " 10", " 247",
                                      " 20", " 113", " 11", "  -5", " 21", "12345"}));
    EXPECT_EQ(byObject.Lines(),
              (Lines{"  0", "LINE", "  8", "L", " 62", "3", "  6", "CONTINUOUS", " 10", " 247",
                     " 20", " 113", " 11", "  -5", " 21", "12345"}));
}

TEST(DxfEntities, PolylineHeadVerticesAndEnd) {
    Capture cap(2000, false);
    const TGn pts[] = {{1, 2}, {30, 40}};
    // The layer name passed last goes to SEQEND alone; the head and the vertices keep the
    // context's layer L. The spaces count too: the first VERTEX follows " 0", the second "  0".
    WritePolyline(cap.c, pts, 3, 3, "Dorogi");
    EXPECT_EQ(cap.Lines(),
              (Lines{"  0", "POLYLINE", "  8", "L", " 62", "3", " 66", "     1", " 40", " 3", " 41",
                     " 3", " 0", "VERTEX", "  8", "L", " 62", "3", " 10", "   1", " 20", "   2",
                     "  0", "VERTEX", "  8", "L", " 62", "3", " 10", "  30", " 20", "  40", "  0",
                     "SEQEND", "  8", "Dorogi"}));
}

TEST(DxfEntities, SignPolylineEndsOnLayerZeroWithRoundedEnds) {
    Capture cap;
    WriteSignPolyline(cap.c, DxfPoint{0.5, 1.5}, DxfPoint{10.5, -2.5}, 10, 0);
    const Lines l = cap.Lines();
    // Guards the iterator arithmetic below, which would step before the start of a shorter list.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(Lines(l.end() - 3, l.end()), (Lines{"SEQEND", "  8", "0"}));
    // Ties to even: 0.5 -> 0, 1.5 -> 2, 10.5 -> 10, -2.5 -> -2.
    const auto es = cap.Entities();
    ASSERT_EQ(test::Types(es), (Lines{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
    // Groups 40 and 41 are the starting and ending width, so the line tapers from 10 to 0; swapped
    // arguments would show here.
    EXPECT_EQ(es[0].Get(40), "10");
    EXPECT_EQ(es[0].Get(41), "0");
    EXPECT_EQ(es[1].Get(10) + "," + es[1].Get(20), "0,2");
    EXPECT_EQ(es[2].Get(10) + "," + es[2].Get(20), "10,-2");
}

TEST(DxfEntities, ShapeCirclesArcAndText) {
    // The lambdas capture nothing, so they convert to plain function pointers. Padding differs by
    // entity and is part of what is checked: the shape writes " 10" where the circles write "10".
    // A sign circle given a width of 10 pads its radius to "       2.0". Computed centres round
    // ties to even: 12.5 gives 12 and 13.5 gives 14, and with one decimal 12.25 gives 12.2. The
    // text's bytes are not valid UTF-8 and must come through unchanged.
    struct Case {
        const char* what;
        void (*write)(DxfContext&);
        Lines want;
    } cases[] = {
        {"shape", [](DxfContext& c) { WriteShape(c, {5, 6}, "K6"); },
         {"  0", "SHAPE", "  8", "L", " 10", "   5", " 20", "   6", " 40", "1", "  2", "K6"}},
        {"figure circle", [](DxfContext& c) { WriteFigureCircle(c, {100, 200}, 25); },
         {"  0", "CIRCLE", "  8", "L", "10", " 100", "20", " 200", "40", " 25.0"}},
        {"figure arc", [](DxfContext& c) { WriteFigureArc(c, {100, 200}, 25, 90, 180); },
         {"  0", "ARC", "  8", "L", "10", " 100", "20", " 200", "40", " 25.0", "50", "90.00", "51",
          "180.00"}},
        {"sign circle on a vertex", [](DxfContext& c) { WriteSignCircle(c, TGn{7, 8}, 2, 10); },
         {"  0", "CIRCLE", "  8", "L", "10", "   7", "20", "   8", "40", "       2.0"}},
        {"computed sign circle",
         [](DxfContext& c) { WriteSignCircle(c, DxfPoint{12.5, 13.5}, 8); },
         {"  0", "CIRCLE", "  8", "L", "10", "  12", "20", "  14", "40", " 8.0"}},
        {"computed sign circle with a decimal",
         [](DxfContext& c) { WriteSignCircle(c, DxfPoint{12.25, 1013.5}, 1, 1); },
         {"  0", "CIRCLE", "  8", "L", "10", "12.2", "20", "1013.5", "40", " 1.0"}},
        {"text", [](DxfContext& c) { WriteText(c, {10, -20}, "\xD0\xE5\xEA\xE0", 90); },
         {"  0", "TEXT", "  8", "L", " 10", "  10", " 20", " -20", " 40", "010", "  1",
          "\xD0\xE5\xEA\xE0", " 50", "90.0"}},
    };
    for (const Case& k : cases) {
        // A fresh capture for each case, so lines from the previous entity cannot run into the
        // next.
        Capture cap;
        k.write(cap.c);
        EXPECT_EQ(cap.Lines(), k.want) << k.what;
    }
}

TEST(DxfEntities, TextWithoutColourKeepsOnlyItsLayer) {
    Capture cap(2000, false);
    // The last argument turns the colour off for this text, even though the context writes colours
    // by object.
    WriteText(cap.c, {0, 0}, "A", 0, false);
    EXPECT_EQ(cap.Lines(), (Lines{"  0", "TEXT", "  8", "L", " 10", "   0", " 20", "   0", " 40",
                                  "010", "  1", "A", " 50", "0.0"}));
}

TEST(DxfEntities, ShapeLookupTakesTheNameAfterTheSecondComma) {
    // A header starts with an asterisk in the first column. The name is everything after the
    // second comma, so "*4,2,A,B" gives "A,B"; the trailing spaces and carriage return after K1
    // are dropped. "*bad line" has no commas and must be passed over without harm to the headers
    // after it.
    const ShapeNames shapes(
        ";; signs\r\n*1,6,1101\r\n2,8,(-1,-1),0\r\n*2,4,K1  \r\n*bad line\r\n 3,4,NOTHEADER\n*4,2,A,B\n");
    // K3 is the answer for an unknown name even though this source defines no K3: the fallback is
    // fixed, not looked up. NOTHEADER falls back because its line lacks the asterisk.
    struct Case {
        const char* wanted;
        const char* got;
    } cases[] = {{"1101", "1101"}, {"K1", "K1"}, {"A,B", "A,B"}, {"NOTHEADER", "K3"},
                 {"3301", "K3"},   {"", "K3"}};
    for (const Case& c : cases) EXPECT_EQ(shapes.Lookup(c.wanted), c.got) << c.wanted;
}

}  // namespace
}  // namespace travik
