// The values a map object or name takes into a GIS layer: figures as polylines, outlines,
// colours, elevations, name rotations and the map's coordinate system.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gis/GisFeatures.h"
#include "gis/MapCrs.h"
#include "platform/Error.h"

namespace travik {
namespace {

// Feeds hand-built map objects, names and map states to the GIS conversion functions and compares
// what comes back with values worked out beforehand. Most checks run over a local table of cases
// and print a label or an input value when one fails. The geometry tests make their objects with
// Figure, while the attribute and coordinate system tests fill in just the fields their function
// needs. Throughout, X is the northing and Y the easting, so angles are counted from the Y axis
// towards X.
TObj Figure(std::uint8_t kind, std::uint8_t figure, std::vector<TXY> v) {
    TObj o;
    o.Kind = kind;
    o.Figure = figure;
    o.Vertices = std::move(v);
    return o;
}

double Dist(const TXY& a, const TXY& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Index of the polyline vertex equal to p (to 1e-9 m), or -1.
int IndexOf(const std::vector<TXY>& v, const TXY& p) {
    // The first match wins. Between 2^22 and 2^23 metres, where both test coordinates lie,
    // neighbouring doubles are about 9.3e-10 apart, so the tolerance admits one rounding step in
    // one coordinate and no more.
    for (size_t i = 0; i < v.size(); ++i)
        if (Dist(v[i], p) < 1e-9) return static_cast<int>(i);
    return -1;
}

TEST(GisFigures, CirclesAndArcsPassThroughTheirPointsWithinTheChordError) {
    struct Case {
        const char* what;
        std::uint8_t figure;
        double r;           // metres
        double a0, a1, a2;  // angles of the three points on the circle, degrees
        // Unsigned, so both turning directions compare alike: 0, -170, -300 sweeps 300. A circle
        // sweeps 360 wherever its third point lies.
        double sweep;       // degrees from the first point to the last, the way they turn
    } cases[] = {
        {"small circle, counter-clockwise", FigureCircle, 0.5, 0, 100, 200, 360},
        {"circle, clockwise", FigureCircle, 12, 0, -100, -250, 360},
        {"large circle", FigureCircle, 1500, 10, 20, 300, 360},
        {"arc, counter-clockwise, short", FigureArc, 30, 10, 40, 70, 60},
        {"arc, clockwise", FigureArc, 30, 70, 40, 10, 60},
        {"arc, more than half the circle", FigureArc, 8, 0, 170, 300, 300},
        {"arc, clockwise round the back", FigureArc, 8, 0, -170, -300, 300},
    };
    // Gauss-Krüger values, so that precision lost to their size would show.
    const TXY c{6062500.25, 7498700.75};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Zero degrees points along Y and 90 along X, so growing angles turn counter-clockwise
        // with north up; the clockwise cases use falling angles.
        auto at = [&](double deg) {
            const double a = deg * std::numbers::pi / 180;
            return TXY{c.X + k.r * std::sin(a), c.Y + k.r * std::cos(a)};
        };
        const TXY p0 = at(k.a0), p1 = at(k.a1), p2 = at(k.a2);
        // A fourth vertex is not part of the figure.
        const std::vector<TXY> v = FigurePolyline(Figure(KindLine, k.figure, {p0, p1, p2, {0, 0}}));
        // An assertion rather than an expectation, because front() and back() below need a
        // non-empty vector. Three given points alone would not pass, so points must have been
        // added or the ring closed.
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(v.front(), p0);
        const int i1 = IndexOf(v, p1), i2 = IndexOf(v, p2);
        // The second and third points must appear as vertices, in that order. An arc turned the
        // wrong way round would not meet them so.
        EXPECT_GT(i1, 0);
        EXPECT_GT(i2, i1);
        // A circle returns exactly to its first point. An arc stops at its third, which also shows
        // that the extra vertex {0, 0} was dropped.
        if (k.figure == FigureCircle)
            EXPECT_EQ(v.back(), p0);
        else
            EXPECT_EQ(i2, static_cast<int>(v.size()) - 1);
        double swept = 0, worst = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            // Each vertex, added ones included, must lie on the circle. A centre computed with
            // rounding loss at these large coordinates would shift the distances.
            EXPECT_NEAR(Dist(v[i], c), k.r, 1e-6) << i;
            if (i == 0) continue;
            const double chord = Dist(v[i - 1], v[i]);
            // A chord is 2r sin(half), so half the angle it spans is asin(chord / 2r). The min
            // keeps a ratio rounded just above 1 from giving NaN.
            const double half = std::asin(std::min(1.0, chord / (2 * k.r)));
            swept += 2 * half;
            worst = std::max(worst, k.r * (1 - std::cos(half)));  // the chord's sagitta
        }
        // One centimetre limits the angle per segment. At r = 30 it allows about 2.96 degrees, so
        // the 60 degree arc needs at least 21 segments; at r = 0.5 it allows about 23 degrees.
        EXPECT_LT(worst, 0.01);
        // The steps add up without sign, so a polyline that doubled back or went round twice would
        // exceed the expected sweep.
        EXPECT_NEAR(swept * 180 / std::numbers::pi, k.sweep, 1e-6);
    }
}

TEST(GisFigures, OutlinesOfLinesAreasAndFiguresWithoutACircle) {
    // The three points form a right angle, so their circle is centred on {105, 205}, midway
    // between a and d, with a radius of about 7.07.
    const TXY a{100, 200}, b{110, 200}, d{110, 210};
    struct Case {
        const char* what;
        TObj obj;
        std::vector<TXY> expected;
    } cases[] = {
        {"line as digitized", Figure(KindLine, FigureNone, {a, b, d}), {a, b, d}},
        {"line of one vertex stays a line", Figure(KindLine, FigureNone, {a}), {a, a}},
        {"open area closed", Figure(KindArea, FigureNone, {a, b, d}), {a, b, d, a}},
        {"closed area as it is", Figure(KindArea, FigureNone, {a, b, d, a}), {a, b, d, a}},
        {"composite area closed", Figure(KindComposite, FigureNone, {a, b, d}), {a, b, d, a}},
        {"arc on one line: its three points",
         Figure(KindLine, FigureArc, {a, b, {120, 200}, d}),
         {a, b, {120, 200}}},
        {"circle of two points: as they are", Figure(KindLine, FigureCircle, {a, b}), {a, b}},
        {"circle through a repeated point",
         Figure(KindArea, FigureCircle, {a, a, b}),
         {a, a, b, a}},
        {"rectangle: its vertices", Figure(KindArea, FigureRect, {a, b, d}), {a, b, d, a}},
    };
    // The kind decides whether the outline is closed, the figure which vertices it has. Where no
    // circle exists, as for three points sharing Y = 200, the given points are kept, repeated ones
    // too, and an area is still closed.
    for (const Case& c : cases) EXPECT_EQ(ObjectOutline(c.obj), c.expected) << c.what;

    // An area drawn as a circle is a closed ring round it.
    const std::vector<TXY> ring = ObjectOutline(Figure(KindArea, FigureCircle, {a, b, d}));
    // Well above the four points of the plain closed outline, so a fallback to the bare vertices
    // would fail here.
    EXPECT_GT(ring.size(), 20u);
    EXPECT_EQ(ring.front(), ring.back());
    // The layer follows from the kind alone: a circle drawn as a line stays with the lines, and
    // KindNone goes there too.
    EXPECT_EQ(LayerOfObject(Figure(KindPoint, 0, {a})), GisLayer::Points);
    EXPECT_EQ(LayerOfObject(Figure(KindLine, FigureCircle, {a})), GisLayer::Lines);
    EXPECT_EQ(LayerOfObject(Figure(KindArea, 0, {a})), GisLayer::Areas);
    EXPECT_EQ(LayerOfObject(Figure(KindComposite, 0, {a})), GisLayer::Areas);
    EXPECT_EQ(LayerOfObject(Figure(KindNone, 0, {a})), GisLayer::Lines);
}

TEST(GisAttributes, ColoursElevationsAndCharacteristics) {
    // The low byte of a TColor is red and the third is blue, so 0x2A2AA5 reads as A5, 2A, 2A. The
    // top byte is dropped, as 0xFFFFFFFF shows.
    struct Colour {
        TColor c;
        const char* text;
    } colours[] = {{0x000000, "#000000"}, {0x0000FF, "#FF0000"}, {0x00FF00, "#00FF00"},
                   {0xFF0000, "#0000FF"}, {0x2A2AA5, "#A52A2A"}, {0xFFFFFFFF, "#FFFFFF"}};
    for (const Colour& c : colours) EXPECT_EQ(ColourText(c.c), c.text);

    auto obj = [](int code, double elevation, std::vector<std::string> chars) {
        TObj o;
        o.SemCode = code;
        o.Elevation = elevation;
        for (auto& t : chars) {
            TChars c;
            c.CharKind = 1;
            c.CharText = t;
            o.Chars.push_back(c);
        }
        return o;
    };
    // Codes 2130, 2131 and 2134 take the Elevation field, zero included, even when a text is
    // present. Codes 12 and 70 read the first characteristic up to its semicolon and ignore the
    // field: 99 with "207.4;" gives 207.4. A decimal comma, an empty text or a word gives no
    // value.
    struct Elev {
        TObj o;
        std::optional<double> expected;
    } elevations[] = {
        {obj(2131, 205, {}), 205},
        {obj(2130, 0, {}), 0},
        {obj(2134, -3.5, {"x;"}), -3.5},
        {obj(12, 99, {"207.4;"}), 207.4},
        {obj(70, 0, {" 168.25 ;", "1;"}), 168.25},
        {obj(50, 0, {"отм;"}), std::nullopt},
        {obj(60, 0, {";"}), std::nullopt},
        {obj(60, 0, {"12,5;"}), std::nullopt},
        {obj(12, 0, {}), std::nullopt},
        {obj(2135, 140, {}), std::nullopt},
        {obj(3100, 140, {"5;"}), std::nullopt},
    };
    // Compared as optionals, so an elevation of 0 is distinct from none.
    for (const Elev& e : elevations) EXPECT_EQ(ObjectElevation(e.o), e.expected) << e.o.SemCode;

    EXPECT_EQ(CharsText(obj(1, 0, {})), "");
    EXPECT_EQ(CharsText(obj(1, 0, {"С;20;0.25;4;;"})), "С;20;0.25;4;;");
    // Several texts are joined with " | ", and each keeps its own semicolons.
    EXPECT_EQ(CharsText(obj(1, 0, {"С;20;", "ж;"})), "С;20; | ж;");
}

TEST(GisAttributes, NameRotationFromTheFirstTwoPlacementPoints) {
    struct Case {
        std::vector<TXY> pts;
        double deg;
    } cases[] = {
        {{{0, 0}, {0, 100}}, 0},     // to the east
        {{{0, 0}, {100, 0}}, 90},    // to the north
        {{{0, 0}, {0, -100}}, 180},  // to the west
        {{{0, 0}, {-100, 0}}, 270},  // to the south
        {{{0, 0}, {100, 100}, {0, 0}}, 45},
        {{{0, 0}, {-0.001, 1000}}, 0},  // 359.99999 rounds to 360, which is 0
        {{{0, 0}, {10, 17.32050808}}, 30},
        {{{5, 5}}, 0},
        {{}, 0},
        {{{5, 5}, {5, 5}}, 0},
    };
    // The angle runs counter-clockwise from east and stays below 360. Later points do not count,
    // and fewer than two points or two equal ones give 0. The 30 degree case is off by some 6e-9
    // degrees as typed, so it matches only because the result is rounded.
    for (const Case& c : cases) {
        TNazv n;
        n.Points = c.pts;
        EXPECT_DOUBLE_EQ(NameRotation(n), c.deg) << c.pts.size();
    }
}

TEST(MapCrs, TheSystemFromTheEastingsAndTheOrientation) {
    auto map = [](std::vector<TXY> pts) {
        MapState m;
        auto o = std::make_unique<TObj>();
        o->Kind = KindLine;
        o->Vertices = std::move(pts);
        m.ObjectList.push_back(std::move(o));
        return m;
    };
    // CoordKind 1 takes the zone from the millions of the easting: 7498000 gives 7, hence 28407.
    // CoordKind 2 expects eastings without a prefix and takes the zone from the axial meridian, in
    // radians: (39 + 3) / 6 = 7, hence 28467.
    ViewState rect;
    rect.CoordKind = 1;
    ViewState geo;
    geo.CoordKind = 2;
    geo.AxialMeridian = 39 * std::numbers::pi / 180;
    ViewState geoOdd = geo;
    geoOdd.AxialMeridian = 40 * std::numbers::pi / 180;
    struct Case {
        const char* what;
        MapState m;
        ViewState v;
        int epsg;
    } cases[] = {
        {"zone 7 prefix", map({{6062000, 7498000}, {6064000, 7500000}}), rect, 28407},
        {"zone 12 prefix", map({{4433921, 12243793.6}}), rect, 28412},
        {"zone 4 west edge", map({{5e6, 4000000.5}}), rect, 28404},
        {"two zones", map({{6062000, 7999000}, {6064000, 8001000}}), rect, 0},
        {"no prefix", map({{6062000, 498000}, {6064000, 500000}}), rect, 0},
        {"zone with no code", map({{6062000, 1500000}}), rect, 0},
        {"prefix past zone 60", map({{6062000, 61500000}}), rect, 0},
        {"negative eastings", map({{6062000, -500}}), rect, 0},
        {"geographic, meridian 39", map({{6062000, 498000}, {6064000, 500000}}), geo, 28467},
        {"geographic, prefixed eastings", map({{6062000, 7498000}}), geo, 0},
        {"geographic, meridian of no zone", map({{6062000, 498000}}), geoOdd, 0},
        {"no coordinates at all", MapState{}, rect, 0},
    };
    for (const Case& c : cases) {
        const MapCrs crs = MapCrsOf(c.m, c.v);
        EXPECT_EQ(crs.Epsg, c.epsg) << c.what;
        // The reason is filled exactly when no system is found, so a caller can show why.
        EXPECT_EQ(crs.Reason.empty(), c.epsg != 0) << c.what << ": " << crs.Reason;
    }

    // A map of names alone is told by their points; an empty one by the view bounds.
    MapState names;
    names.NameList.push_back(std::make_unique<TNazv>());
    names.NameList.back()->Points = {{6062000, 9499000}};
    EXPECT_EQ(MapCrsOf(names, rect).Epsg, 28409);
    ViewState bounds = rect;
    // Eastings are the Y bounds; with neither objects nor names they alone give zone 7.
    bounds.YMin = 7498000;
    bounds.YMax = 7500000;
    EXPECT_EQ(MapCrsOf(MapState{}, bounds).Epsg, 28407);
}

TEST(MapCrs, EpsgArgumentsAndPrjTexts) {
    struct Case {
        const char* text;
        int epsg;
    } cases[] = {{"EPSG:28407", 28407}, {"epsg:4284", 4284}, {"28412", 28412}, {"EPSG:", 0},
                 {"EPSG:-5", 0},        {"28407x", 0},       {"", 0},          {"EPSG: 7", 0}};
    // The prefix is optional and its case does not matter, but the rest must be digits to the end.
    // Anything else yields 0.
    for (const Case& c : cases) EXPECT_EQ(ParseEpsgArg(c.text), c.epsg) << c.text;

    // For zone 7 the false easting is 7 * 1000000 + 500000 and the central meridian 7 * 6 - 3 =
    // 39. The text must stay on one line.
    const std::string prj = EsriPrjText(28407);
    EXPECT_EQ(prj.rfind("PROJCS[\"Pulkovo_1942_GK_Zone_7\"", 0), 0u) << prj;
    EXPECT_NE(prj.find("PARAMETER[\"False_Easting\",7500000.0]"), std::string::npos) << prj;
    EXPECT_NE(prj.find("PARAMETER[\"Central_Meridian\",39.0]"), std::string::npos) << prj;
    EXPECT_EQ(prj.find('\n'), std::string::npos);
    // Zone 1 has no known code here, which is why eastings of 1500000 give 0 in the test above.
    EXPECT_THROW(EsriPrjText(28401), TravikError);
    EXPECT_FALSE(EpsgKnown(28401));
    EXPECT_EQ(EpsgName(28407), "Pulkovo 1942 / Gauss-Kruger zone 7");
}

}  // namespace
}  // namespace travik
