#include "symbology/Names.h"

#include <cmath>

#include "geodesy/Rounding.h"
#include "model/View.h"
#include "model/Workspace.h"
#include "platform/Canvas.h"
#include "platform/Codec.h"

namespace travik {

namespace {

constexpr TColor kWhite = 0x00FFFFFF;
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// The characters of a UTF-8 text, each as its own byte range.
std::vector<std::string_view> Characters(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80           ? 1
                        : (b >> 5) == 0x6  ? 2
                        : (b >> 4) == 0xE  ? 3
                        : (b >> 3) == 0x1E ? 4
                                           : 1;
        if (i + n > s.size()) n = 1;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

double Length(TGn a, TGn b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// A font no larger than the step: the letters of a short line shrink with the view.
void LimitFontSize(Canvas& canvas, double step) {
    if (canvas.Font().Size > step) canvas.SetFontSize(RoundHalfEven(step));
}

struct Vec {
    double x = 0, y = 0;
};

Vec SplinePoint(const Vec c[4], double u) {
    Vec p;
    for (int axis = 0; axis < 2; ++axis) {
        const auto v = [&](int k) { return axis == 0 ? c[k].x : c[k].y; };
        const double a3 = (-v(0) + 3 * v(1) - 3 * v(2) + v(3)) / 6;
        const double a2 = (v(0) - 2 * v(1) + v(2)) / 2;
        const double a1 = (v(2) - v(0)) / 2;
        const double a0 = (v(0) + 4 * v(1) + v(2)) / 6;
        (axis == 0 ? p.x : p.y) = ((a3 * u + a2) * u + a1) * u + a0;
    }
    return p;
}

void DrawAlongPixels(Canvas& canvas, const Workspace& ws, const TNazv& name,
                     std::span<const TGn> pts) {
    canvas.SetFontName(name.FontName);
    canvas.SetFontBold(name.FontBold != 0);
    canvas.SetFontItalic(name.FontItalic != 0);
    canvas.SetFontSize(name.FontSize);
    canvas.SetFontColor(ws.display.NamesHidden ? kWhite : name.FontColor);
    canvas.SetBrushStyle(BrushStyle::Clear);
    DrawTextAlong(canvas, pts, name.ShownText());
}

// The smoothed curve ends a sixth of a segment short of each end point and cuts the corners,
// while the step shares out the whole polyline, so the curve can run out of positions before
// the last letters (the last of a long name was left out). The missing positions continue
// from the last one in steps of t, in the direction of the last step (from the first
// position towards the last point when there is only one): letters that have their place
// on the curve keep it.
void ExtendSteps(std::vector<TGn>& q, TGn last, double t, std::size_t wanted) {
    if (q.empty() || q.size() >= wanted) return;
    const TGn from = q.size() >= 2 ? q[q.size() - 2] : q.back();
    const TGn to = q.size() >= 2 ? q.back() : last;
    if (from == to) return;
    const double alpha = std::atan2(double(to.y) - from.y, double(to.x) - from.x);
    const TGn base = q.back();
    for (std::size_t j = 1; q.size() < wanted; ++j)
        q.push_back({RoundHalfEven(base.x + double(j) * t * std::cos(alpha)),
                     RoundHalfEven(base.y + double(j) * t * std::sin(alpha))});
}

}  // namespace

int TextAngle(double dx, double dy) {
    if (dy == 0) return 0;
    const double e = std::atan(std::fabs(dx) / std::fabs(dy)) * kDegrees;
    double a;
    if (dx >= 0 && dy < 0)
        a = e - 90;
    else if (dx < 0 && dy > 0)
        a = e + 90;
    else if (dx < 0 && dy < 0)
        a = 270 - e;
    else
        a = 90 - e;
    return RoundHalfEven(a);
}

void DrawTurnedText(Canvas& canvas, int x, int y, int angleDegrees, std::string_view text) {
    const int saved = canvas.Font().Escapement;
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.SetFontEscapement(-10 * angleDegrees);
    canvas.TextOut(x, y, text);
    canvas.SetFontEscapement(saved);
}

std::vector<TGn> SplineSteps(std::span<const TGn> points, double step) {
    std::vector<TGn> out;
    if (points.empty()) return out;
    const std::size_t k = points.size();
    std::vector<Vec> c;
    c.reserve(k + 2);
    c.push_back({double(points[0].x), double(points[0].y)});
    for (const TGn& p : points) c.push_back({double(p.x), double(p.y)});
    c.push_back({double(points[k - 1].x), double(points[k - 1].y)});

    out.push_back(points[0]);
    Vec a = c[0];
    for (std::size_t i = 1; i < k; ++i) {
        // The span between points i-1 and i uses the control points C[i-1] .. C[i+2],
        // which are c[i-1] .. c[i+2] here too, the first point being doubled.
        const Vec ctrl[4] = {c[i - 1], c[i], c[i + 1], c[i + 2]};
        double s = 0;
        for (int j = 0; j <= 9; ++j) {
            const Vec p = SplinePoint(ctrl, j / 9.0);
            s += std::hypot(p.x - a.x, p.y - a.y);
            if (s >= step) {
                const double alpha = std::atan2(p.y - a.y, p.x - a.x);
                a = {a.x + step * std::cos(alpha), a.y + step * std::sin(alpha)};
                out.push_back({RoundHalfEven(a.x), RoundHalfEven(a.y)});
                s = 0;
            }
        }
    }
    return out;
}

void DrawTextAlong(Canvas& canvas, std::span<const TGn> pts, std::string_view text) {
    if (pts.empty()) return;
    const int n = charCount(text);
    if (pts.size() == 2) {
        const double t = Length(pts[0], pts[1]) / (n + 1);
        LimitFontSize(canvas, t);
        DrawTurnedText(canvas, pts[0].x, pts[0].y,
                       TextAngle(pts[1].x - pts[0].x, pts[1].y - pts[0].y), text);
        return;
    }
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += Length(pts[i - 1], pts[i]);
    const double t = total / (n + 1);
    LimitFontSize(canvas, t);
    // A line of no length has no room for a single letter (and no direction to give one).
    if (t <= 0) return;
    std::vector<TGn> q = SplineSteps(pts, t);
    const std::vector<std::string_view> letters = Characters(text);
    ExtendSteps(q, pts.back(), t, letters.size() + 1);
    for (std::size_t r = 1; r <= letters.size() && r < q.size(); ++r) {
        const TGn from = q[r - 1], to = q[r];
        const double alpha = std::atan2(double(to.y) - from.y, double(to.x) - from.x);
        const int tx = RoundHalfEven(from.x + t * std::cos(alpha));
        const int ty = RoundHalfEven(from.y + t * std::sin(alpha));
        DrawTurnedText(canvas, from.x, from.y, TextAngle(tx - from.x, ty - from.y), letters[r - 1]);
    }
}

void DrawName(Canvas& canvas, const Workspace& ws, const TNazv& name) {
    TNn pts;
    VerticesToScreen(ws.view, name.Points, pts);
    DrawAlongPixels(canvas, ws, name, pts);
}

void DrawNameScaled(Canvas& canvas, const Workspace& ws, const TNazv& name, double factor) {
    TNn pts;
    pts.reserve(name.Points.size());
    for (const TXY& p : name.Points)
        pts.push_back({RoundHalfEven((p.Y - ws.view.YMin) * factor),
                       RoundHalfEven((ws.view.XMax - p.X) * factor)});
    DrawAlongPixels(canvas, ws, name, pts);
}

void DrawNames(Canvas& canvas, const Workspace& ws, bool show) {
    if (!show) return;
    for (const auto& name : ws.map.NameList) DrawName(canvas, ws, *name);
}

}  // namespace travik
