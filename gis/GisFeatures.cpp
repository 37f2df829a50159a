/*
 * Turns one map object or name into the values a GIS feature needs: its layer, a point sequence in
 * ground coordinates, and texts or numbers for attributes. ObjectOutline asks FigurePolyline for a
 * curve first and falls back to the stored vertices when it returns nothing. FigurePolyline finds
 * the circle through three vertices and has AppendArc add one stretch after another. X is the
 * northing and Y the easting, while angles run counter-clockwise from east. No function changes
 * its input or depends on an earlier call.
 */
#include "gis/GisFeatures.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "symbology/SemCodes.h"

namespace travik {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Angle (radians) of (east, north) from the east axis, counter-clockwise.
double AngleOf(double east, double north) { return std::atan2(north, east); }

// Appends the arc of the circle about (cx, cy) (east, north, relative to `origin`) from
// angle a to angle b, turning the way `dir` says (+1 counter-clockwise), without its start
// point and ending exactly on `end`.
void AppendArc(std::vector<TXY>& out, const TXY& origin, double cx, double cy, double r, double a,
               double b, int dir, const TXY& end, int maxSegments) {
    // Both angles come from atan2, so their difference can have the wrong sign: from 170 to -170
    // degrees counter-clockwise gives -340, which becomes 20.
    double span = dir > 0 ? b - a : a - b;
    while (span <= 0) span += kTwoPi;
    while (span > kTwoPi) span -= kTwoPi;
    // A chord spanning angle s strays r * (1 - cos(s / 2)) from the arc; solving for s gives the
    // step. With r = 100 m it is about 0.02 rad, 315 chords for a full turn.
    const double step =
        r > kFigureChordError ? 2 * std::acos(1 - kFigureChordError / r) : std::numbers::pi / 2;
    int n = static_cast<int>(std::ceil(span / step));
    // At the cap the chords grow longer, and may then stray further than kFigureChordError.
    n = std::max(1, std::min(n, maxSegments));
    for (int k = 1; k < n; ++k) {
        const double t = a + dir * span * k / n;
        out.push_back({origin.X + cy + r * std::sin(t), origin.Y + cx + r * std::cos(t)});
    }
    // The given vertex is stored, not a computed one, so stretches join exactly and a circle
    // closes on a point equal to its first, which ObjectOutline tests for.
    out.push_back(end);
}

}  // namespace

GisLayer LayerOfObject(const TObj& obj) {
    if (obj.Kind == KindPoint) return GisLayer::Points;
    if (obj.IsArea()) return GisLayer::Areas;
    return GisLayer::Lines;
}

std::vector<TXY> FigurePolyline(const TObj& obj) {
    if ((obj.Figure != FigureCircle && obj.Figure != FigureArc) || obj.Vertices.size() < 3)
        return {};
    const TXY& p0 = obj.Vertices[0];
    const TXY& p1 = obj.Vertices[1];
    const TXY& p2 = obj.Vertices[2];
    // East and north relative to vertex 0: large Gauss-Krüger values would eat the digits.
    const double bx = p1.Y - p0.Y, by = p1.X - p0.X;
    const double cx = p2.Y - p0.Y, cy = p2.X - p0.X;
    // Twice the signed area of the triangle: zero for points on one line, positive when they turn
    // counter-clockwise.
    const double cross = bx * cy - by * cx;
    if (cross == 0 || !std::isfinite(cross)) return {};
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    // The centre relative to vertex 0. Vertices at east/north (0,0), (2,0) and (0,2) give cross 4,
    // centre (1,1) and radius 1.414.
    const double ux = (cy * b2 - by * c2) / (2 * cross);
    const double uy = (bx * c2 - cx * b2) / (2 * cross);
    const double r = std::hypot(ux, uy);
    if (!std::isfinite(r) || r == 0) return {};
    // Going round the circle the way the three points turn meets them in their order.
    const int dir = cross > 0 ? 1 : -1;
    const double a0 = AngleOf(-ux, -uy);
    const double a1 = AngleOf(bx - ux, by - uy);
    const double a2 = AngleOf(cx - ux, cy - uy);
    const int pieces = obj.Figure == FigureCircle ? 3 : 2;
    const int maxSegments = kFigureMaxPoints / pieces;
    std::vector<TXY> out{p0};
    AppendArc(out, p0, ux, uy, r, a0, a1, dir, p1, maxSegments);
    AppendArc(out, p0, ux, uy, r, a1, a2, dir, p2, maxSegments);
    if (obj.Figure == FigureCircle) AppendArc(out, p0, ux, uy, r, a2, a0, dir, p0, maxSegments);
    return out;
}

std::vector<TXY> ObjectOutline(const TObj& obj) {
    std::vector<TXY> v = FigurePolyline(obj);
    if (v.empty()) {
        v = obj.Vertices;
        if ((obj.Figure == FigureCircle || obj.Figure == FigureArc) && v.size() > 3) v.resize(3);
    }
    if (v.empty()) return v;
    if (obj.IsArea()) {
        // A lone vertex equals itself, so it needs its own test to be repeated.
        if (!(v.front() == v.back()) || v.size() == 1) v.push_back(v.front());
    } else if (v.size() == 1) {
        v.push_back(v.front());
    }
    return v;
}

std::string ColourText(TColor colour) {
    static const char kHex[] = "0123456789ABCDEF";
    // Red is the lowest byte: 0x00FF8000 gives "#0080FF".
    const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    std::string s = "#";
    for (unsigned c : {r, g, b}) {
        s += kHex[c >> 4];
        s += kHex[c & 15];
    }
    return s;
}

std::optional<double> ObjectElevation(const TObj& obj) {
    if (IsContourCode(obj.SemCode)) return obj.Elevation;
    if (!IsElevationPointCode(obj.SemCode)) return std::nullopt;
    if (obj.Chars.empty()) return std::nullopt;
    const std::string& text = obj.Chars.front().CharText;
    std::string_view value(text);
    // Only the first characteristic counts, up to its first semicolon; without one, the whole text
    // is kept.
    value = value.substr(0, value.find(';'));
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    double v = 0;
    const auto res = std::from_chars(value.data(), value.data() + value.size(), v);
    // The number must fill the whole text, so "12,5" gives none, as does "inf", which from_chars
    // accepts.
    if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size() ||
        !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string CharsText(const TObj& obj) {
    std::string s;
    for (const TChars& c : obj.Chars) {
        if (!s.empty()) s += " | ";
        s += c.CharText;
    }
    return s;
}

double NameRotation(const TNazv& name) {
    if (name.Points.size() < 2) return 0;
    const double de = name.Points[1].Y - name.Points[0].Y;
    const double dn = name.Points[1].X - name.Points[0].X;
    if (de == 0 && dn == 0) return 0;
    double deg = std::atan2(dn, de) * 180 / std::numbers::pi;
    if (deg < 0) deg += 360;
    deg = std::round(deg * 10) / 10;
    // Rounding can lift 359.97 to 360, which is the same direction as 0.
    return deg >= 360 ? 0 : deg;
}

double NameLetterSize(const TNazv& name) {
    if (name.Points.size() < 2) return 0;
    double length = 0;
    for (std::size_t i = 1; i < name.Points.size(); ++i)
        length += std::hypot(name.Points[i].X - name.Points[i - 1].X,
                             name.Points[i].Y - name.Points[i - 1].Y);
    std::size_t letters = 0;
    // Counts UTF-8 characters by skipping continuation bytes. Four letters on a 100 m line give 20
    // m.
    for (unsigned char c : name.ShownText()) letters += (c & 0xC0) != 0x80;
    return length / static_cast<double>(letters + 1);
}

}  // namespace travik
