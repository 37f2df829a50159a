// Synthetic maps: random walks over one sheet, with a fixed mix of object kinds.
#include "tools/SyntheticMap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace travik {

// Fills a workspace with a map derived from one seed. A single generator state is passed by
// reference through the helpers, so the order and number of draws are part of the result: one
// extra draw changes what is drawn after it. The work runs in two passes, first choosing kinds and
// figures and sharing the vertex budget among them, then building the objects with walks and rings
// of those sizes. Junctions are drawn between the passes because line ends refer to them by index,
// and the node list is later filled in the same order. Names, view bounds and the orientation
// record come last.
std::uint64_t SeededRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double's significand holds, and scales by 2^-53. The
// conversion is exact and the largest result stays just under 1.
double SeededRandom::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double SeededRandom::uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// Takes the remainder of one draw. n must be positive: zero would divide by zero, and a negative n
// would turn into a huge unsigned divisor.
int SeededRandom::below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

namespace {

// Codes from the classifier ranges that the drawing rules know, so that a synthetic map
// exercises the conventional signs and not only plain polylines.
constexpr int kPointCodes[] = {12, 50, 60, 70, 3861, 3862, 3970, 3971, 4740, 4741, 4743};
// 741 and 3681 also stand in the area table, so a code alone does not tell a line from an area;
// Kind does.
constexpr int kLineCodes[] = {741,  780,  840,  850,  930,  1160, 1490, 1581, 1583, 1650,
                              1891, 2131, 2132, 2133, 2134, 2221, 2270, 2410, 2560, 3150,
                              3320, 3420, 3681, 4010, 4720, 902,  1161, 1371, 2541, 4750};
constexpr int kAreaCodes[] = {2222, 2370, 3680, 3681, 3689, 3710, 3719, 1152, 1154, 741};

template <size_t N>
int Pick(SeededRandom& r, const int (&codes)[N]) {
    // N is deduced from the array, so a table can grow or shrink without any change here.
    return codes[r.below(static_cast<int>(N))];
}

TColor RandomColor(SeededRandom& r) { return static_cast<TColor>(r.next() & 0x00FFFFFFu); }

// A random walk of n vertices starting at p, reflected at the sheet's edges.
void Walk(SeededRandom& r, const SyntheticMapOptions& o, TXY p, int n, std::vector<TXY>& out) {
    double heading = r.uniform(0, 2 * std::numbers::pi);
    for (int i = 0; i < n; ++i) {
        // Stored before the step is taken, so the first vertex is exactly p, which keeps a line
        // that starts at a junction on it. The step computed in the last round is dropped.
        out.push_back(p);
        heading += r.uniform(-0.6, 0.6);
        double step = r.uniform(3, 40);
        p.X += step * std::cos(heading);
        p.Y += step * std::sin(heading);
        if (p.X < o.XMin || p.X > o.XMax) {
            p.X = std::clamp(p.X, o.XMin, o.XMax);
            // Pi minus the heading flips the cosine and keeps the sine, so the walk turns back in
            // X and carries on in Y. The Y case below negates the sine instead.
            heading = std::numbers::pi - heading;
        }
        if (p.Y < o.YMin || p.Y > o.YMax) {
            p.Y = std::clamp(p.Y, o.YMin, o.YMax);
            heading = -heading;
        }
    }
}

// A closed ring of n vertices (the last repeats the first) around centre c.
void Ring(SeededRandom& r, TXY c, int n, std::vector<TXY>& out) {
    double radius = r.uniform(20, 300);
    // The closing vertex is part of n: n = 4 gives three distinct vertices at 0, 120 and 240
    // degrees, then the first again.
    int distinct = n - 1;
    for (int i = 0; i < distinct; ++i) {
        double a = 2 * std::numbers::pi * i / distinct;
        // Only the radius varies while the angle keeps growing, so the outline is uneven but does
        // not cross itself. Nothing clamps it, so a ring centred near an edge can reach past the
        // sheet.
        double rr = radius * r.uniform(0.7, 1.0);
        out.push_back({c.X + rr * std::cos(a), c.Y + rr * std::sin(a)});
    }
    // Counts back from the end to this ring's own first vertex, and so also works when out already
    // held points.
    out.push_back(out[out.size() - static_cast<size_t>(distinct)]);
}

TXY RandomPoint(SeededRandom& r, const SyntheticMapOptions& o) {
    // Braced initialisation evaluates left to right, so X takes the earlier draw and Y the later
    // one.
    return {r.uniform(o.XMin, o.XMax), r.uniform(o.YMin, o.YMax)};
}

TChars RandomChars(SeededRandom& r, const TXY& at) {
    static const char* const kTexts[] = {
        "12;", "5;3;", "Д;", "2;0.4;", "сосна;20;0.25;4;", "120;3;б;10;2;к;"};
    TChars c;
    c.CharKind = static_cast<std::uint8_t>(1 + r.below(6));
    // The text follows from the kind just drawn, so kTexts needs one entry for each kind from 1 to
    // 6.
    c.CharText = kTexts[c.CharKind - 1];
    c.Placement = static_cast<std::uint8_t>(1 + r.below(2));
    c.X1 = at.X;
    c.Y1 = at.Y;
    c.X2 = at.X + r.uniform(-30, 30);
    c.Y2 = at.Y + r.uniform(10, 60);
    c.FontName = "Arial";
    c.FontBold = r.chance(0.2);
    c.FontItalic = r.chance(0.5);
    c.FontColor = RandomColor(r);
    c.FontSize = static_cast<std::uint8_t>(6 + r.below(8));
    return c;
}

}  // namespace

void GenerateSyntheticMap(Workspace& ws, const SyntheticMapOptions& o) {
    SeededRandom r(o.Seed);
    MapState& m = ws.map;
    m.ObjectList.clear();
    m.NameList.clear();
    m.NodeList.clear();
    m.PointList.clear();
    m.GroupList.clear();
    m.CurrentObject = nullptr;
    m.CurrentChars = nullptr;
    m.CurrentName = nullptr;
    m.CurrentNode = nullptr;

    // A negative count is treated as zero, giving no objects and an ObjectCounter of -1.
    const int n = std::max(0, o.Objects);
    // Kinds first, so that the vertex budget can be shared out exactly.
    std::vector<std::uint8_t> kinds(static_cast<size_t>(n)), figures(static_cast<size_t>(n));
    std::vector<long long> counts(static_cast<size_t>(n));
    long long minimum = 0;
    int flexible = 0;
    for (int i = 0; i < n; ++i) {
        // The thresholds are cumulative: 20% points, 50% lines, 25% areas and 5% composites.
        double k = r.uniform();
        std::uint8_t kind = k < 0.2    ? KindPoint
                            : k < 0.7  ? KindLine
                            : k < 0.95 ? KindArea
                                       : KindComposite;
        std::uint8_t figure = FigureNone;
        if (kind == KindLine && r.chance(0.02)) figure = r.chance(0.5) ? FigureCircle : FigureArc;
        if (kind == KindArea && r.chance(0.03)) figure = FigureRect;
        kinds[size_t(i)] = kind;
        figures[size_t(i)] = figure;
        // The fewest vertices each shape can have. Plain areas and composites need 4, a triangle
        // plus its closing vertex.
        long long need = kind == KindPoint                               ? 1
                         : figure == FigureCircle || figure == FigureArc ? 3
                         : figure == FigureRect                          ? 5
                         : kind == KindLine                              ? 2
                                                                         : 4;
        counts[size_t(i)] = need;
        minimum += need;
        bool fixed = kind == KindPoint || figure != FigureNone;
        if (!fixed) ++flexible;
    }
    // The rest of the budget goes to the plain lines and areas, unevenly but exactly.
    long long extra = std::max(0LL, o.Vertices - minimum);
    if (flexible > 0) {
        long long each = extra / flexible, rest = extra % flexible;
        int seen = 0;
        std::vector<int> flex;
        flex.reserve(static_cast<size_t>(flexible));
        for (int i = 0; i < n; ++i) {
            if (kinds[size_t(i)] == KindPoint || figures[size_t(i)] != FigureNone) continue;
            // The first `rest` plain objects take one more each: extra 10 over 4 objects gives 3,
            // 3, 2, 2.
            counts[size_t(i)] += each + (seen < rest ? 1 : 0);
            ++seen;
            flex.push_back(i);
        }
        // Move vertices between random pairs so that lengths vary; totals stay the same.
        for (size_t j = 0; j + 1 < flex.size(); j += 2) {
            long long& a = counts[size_t(flex[j])];
            long long& b = counts[size_t(flex[j + 1])];
            long long floorB = kinds[size_t(flex[j + 1])] == KindLine ? 2 : 4;
            long long movable = b - floorB;
            if (movable > 0) {
                // At most 80% of what b can spare moves to a. For a line with 20 vertices 18 are
                // movable, and a draw of 0.5 moves 7, leaving 13.
                long long t =
                    static_cast<long long>(r.uniform() * static_cast<double>(movable) * 0.8);
                a += t;
                b -= t;
            }
        }
    }

    // Nodes: a pool of junctions that some line ends are tied to.
    std::vector<TXY> junctions;
    if (o.Nodes) {
        // One junction per 50 objects, and at least one for small maps: 1000 objects give 20.
        int pool = std::max(1, n / 50);
        for (int i = 0; i < pool; ++i) junctions.push_back(RandomPoint(r, o));
    }

    m.ObjectList.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto obj = std::make_unique<TObj>();
        TObj& t = *obj;
        t.Number = i;
        t.Kind = kinds[size_t(i)];
        t.Figure = figures[size_t(i)];
        t.Layer = r.below(12);
        t.PenColor = RandomColor(r);
        t.PenStyle = static_cast<std::uint8_t>(r.below(5));
        t.PenWidth = 1 + r.below(3);
        t.BrushStyle = static_cast<std::uint8_t>(r.below(8));
        t.BrushColor = RandomColor(r);
        const int cnt = static_cast<int>(counts[size_t(i)]);
        t.Vertices.reserve(static_cast<size_t>(cnt));
        TXY start = RandomPoint(r, o);
        switch (t.Kind) {
            case KindPoint:
                t.SemCode = Pick(r, kPointCodes);
                t.Vertices.push_back(start);
                if (t.SemCode == 12 || t.SemCode == 50 || t.SemCode == 60 || t.SemCode == 70)
                    t.Elevation = std::round(r.uniform(120, 260) * 10) / 10;
                break;
            case KindLine:
                t.SemCode = Pick(r, kLineCodes);
                if (t.Figure != FigureNone) {
                    // The same three vertices that were counted for a circle or arc in the budget.
                    Walk(r, o, start, 3, t.Vertices);
                    break;
                }
                if (!junctions.empty() && r.chance(0.3)) {
                    int j = r.below(static_cast<int>(junctions.size()));
                    start = junctions[size_t(j)];
                    // The index doubles as the node's Number, because NodeList is filled from
                    // junctions in the same order.
                    t.StartNode = j;
                }
                Walk(r, o, start, cnt, t.Vertices);
                if (!junctions.empty() && r.chance(0.2)) {
                    int j = r.below(static_cast<int>(junctions.size()));
                    // Replaces the last vertex instead of adding one, so the vertex budget still
                    // holds.
                    t.Vertices.back() = junctions[size_t(j)];
                    t.EndNode = j;
                }
                // Heights from 100 to 247.5 in steps of 2.5.
                if (t.SemCode >= 2131 && t.SemCode <= 2134) t.Elevation = 100 + 2.5 * r.below(60);
                break;
            default:
                t.SemCode = Pick(r, kAreaCodes);
                // Plain objects draw styles 0 to 4, so 5 occurs only on composites.
                if (t.Kind == KindComposite) t.PenStyle = 5;
                if (t.Figure == FigureRect) {
                    double h = r.uniform(10, 80), w = r.uniform(10, 80);
                    t.Vertices = {start,
                                  {start.X + h, start.Y},
                                  {start.X + h, start.Y + w},
                                  {start.X, start.Y + w},
                                  start};
                } else {
                    Ring(r, start, cnt, t.Vertices);
                }
                break;
        }
        if (r.chance(0.05)) t.Text = "объект " + std::to_string(i);
        if (r.chance(0.02)) t.ExtraText = "доп.";
        if (r.chance(0.03)) t.Width = std::round(r.uniform(1, 30) * 10) / 10;
        // Every branch above leaves at least one vertex, which front() relies on.
        if (r.chance(0.05)) t.Chars.push_back(RandomChars(r, t.Vertices.front()));
        m.ObjectList.push_back(std::move(obj));
    }
    m.ObjectCounter = n - 1;

    for (size_t j = 0; j < junctions.size(); ++j) {
        auto u = std::make_unique<TUzel>();
        u->Number = static_cast<std::int32_t>(j);
        u->X = junctions[j].X;
        u->Y = junctions[j].Y;
        m.NodeList.push_back(std::move(u));
    }
    m.NodeCount = o.Nodes ? static_cast<std::int32_t>(junctions.size()) : -1;

    static const char* const kNames[] = {"Березовка",    "р. Сосновка", "Каменный Лог",
                                         "оз. Глубокое", "Заречье",     "ур. Сухой Бор"};
    for (int i = 0; i < o.Names; ++i) {
        auto nz = std::make_unique<TNazv>();
        nz->OldName = kNames[r.below(6)];
        if (r.chance(0.3)) nz->NewName = kNames[r.below(6)];
        Walk(r, o, RandomPoint(r, o), 2 + r.below(4), nz->Points);
        nz->FontName = "Times New Roman";
        nz->FontItalic = static_cast<std::uint8_t>(r.below(2));
        nz->FontSize = static_cast<std::uint8_t>(8 + r.below(6));
        nz->NameLayer = r.below(8);
        m.NameList.push_back(std::move(nz));
    }

    ViewState& v = ws.view;
    v.XMax = o.XMax;
    v.XMin = o.XMin;
    v.YMax = o.YMax;
    v.YMin = o.YMin;
    OrientationRecord& rec = v.Orientation;
    // Resets the record first, so fields not set below, such as AxialMeridian, hold their defaults
    // and nothing from an earlier map.
    rec = OrientationRecord{};
    rec.XMax = o.XMax;
    rec.XMin = o.XMin;
    rec.YMax = o.YMax;
    rec.YMin = o.YMin;
    // A scan at 2 m per pixel with the sheet's corner at the raster's origin.
    rec.PixelSize = 2.0;
    rec.MeanX = (o.XMax + o.XMin) / 2;
    rec.MeanY = (o.YMax + o.YMin) / 2;
    // The sheet's centre in pixels, U growing with Y and V negative downwards from the top edge at
    // XMax. The default sheet gives U = 1900 / 2 = 950 and V = -2300 / 2 = -1150.
    rec.MeanU = (rec.MeanY - o.YMin) / rec.PixelSize;
    rec.MeanV = -(o.XMax - rec.MeanX) / rec.PixelSize;
    rec.CorrA = 0.0;  // no turn: the scan is north-up
    rec.CorrB = 0.0;
    rec.CoordKind = 1;
    rec.OrnState = 2;
    rec.StretchX = 1.0;
    rec.StretchY = 1.0;
    v.CoordKind = rec.CoordKind;
    v.AxialMeridian = rec.AxialMeridian;
}

}  // namespace travik
