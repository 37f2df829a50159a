// The paper drawing of one object and of the whole map: the line and area rules by
// semantic code; the point signs are in PrintPointSigns.cpp, the patterns in
// PrintPatterns.cpp.
#include "symbology/PrintDraw.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "geodesy/Rounding.h"
#include "model/Workspace.h"
#include "platform/Canvas.h"
#include "symbology/CharsDraw.h"
#include "symbology/Names.h"
#include "symbology/PrintPatterns.h"
#include "symbology/Signs.h"

namespace travik {

namespace {

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int Rnd(double v) { return RoundHalfEven(v); }

bool In(int code, int lo, int hi) { return code >= lo && code <= hi; }
bool OneOf(int code, std::initializer_list<int> set) {
    for (int v : set)
        if (v == code) return true;
    return false;
}

// A dashed sign: dash and gap in millimetres of paper, and the pen changes it makes first.
struct DashRule {
    double dash = 0, gap = 0;
    double penMm = 0;  // pen width in millimetres; 0 keeps the width
};

// Both the line and the area drawing ask this first, so a code listed here does not reach their
// later branches. An empty result sends the caller on to its other signs.
std::optional<DashRule> DashRuleFor(int code, double denominator, bool area) {
    if (OneOf(code, {210,  220,  230,  331,  440,  450,  460,  461,  465,  470,  480,  490, 491,
                     492,  493,  500,  645,  1952, 2020, 2140, 2390, 2680, 2681, 3294}))
        return DashRule{2, 1};
    if (code == 240 || code == 420) return DashRule{1.5, 1};
    if (code == 430 || code == 2121) return DashRule{4, 1};
    if (code == 1892 || code == 1893) return DashRule{area ? 2.0 : 1.5, 1.5};
    // The limit itself counts as the larger scale: a denominator of exactly 1000 gives dashes of 7
    // mm, 1001 gives 5 mm.
    if (code == 2510) return DashRule{denominator > 1000 ? 5.0 : 7.0, 1};
    if (code == 3293) return DashRule{5, 1};
    if (code == 3660) return DashRule{0.2, 1, 0.15};
    // The rules below are for lines only. An area with one of those codes gets no dashes and goes
    // on to be filled or outlined.
    if (area) return std::nullopt;
    if (code == 1330) return DashRule{8, 2};
    if (OneOf(code, {1190, 1191, 1193, 1196, 1197, 1225, 1226, 1228, 1229, 1752}))
        return DashRule{8, 2, 0.25};
    return std::nullopt;
}

bool TickPatternCode(int code) {
    return OneOf(code, {840, 841, 850, 860, 861, 1670, 1671, 1672, 1680, 4753, 4754});
}

bool SideTickCode(int code) { return OneOf(code, {2000, 3320, 3321, 3330, 3350}); }

void DrawDashed(Canvas& c, std::span<const TGn> v, const DashRule& rule, const PrintUnits& u) {
    if (rule.penMm > 0) c.SetPenWidth(Rnd(rule.penMm * u.mm));
    DrawDashPattern(c, v, rule.dash * u.mm, rule.gap * u.mm);
}

// The outline with a cross of arms [1 mm] at the mean of every vertex but the last.
void DrawCentreCross(Canvas& c, std::span<const TGn> v, const PrintUnits& u) {
    DrawSkippingPolyline(c, v);
    // In a closed outline the last vertex repeats the first and would be counted twice. The square
    // (0,0) (10,0) (10,10) (0,10) (0,0) has its mean at (5,5) over four vertices, but at (4,4)
    // over five. A single vertex gives m = 1; v must not be empty.
    const std::size_t m = v.size() >= 2 ? v.size() - 1 : 1;
    // Summed in double because print coordinates reach 2^30, and two of those already overflow an
    // int.
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < m; ++i) sx += v[i].x, sy += v[i].y;
    const int mx = Rnd(sx / m), my = Rnd(sy / m), a = Rnd(u.mm);
    Stroke(c, {mx + a, my}, {mx - a, my});
    Stroke(c, {mx, my - a}, {mx, my + a});
}

// A line without a sign of its own (or after its marks): the code's pen changes, then
// dashes of 8 and 2 mm when the object's pen is dashed, else every segment.
void DrawPlainLine(Canvas& c, std::span<const TGn> v, int code, const PrintUnits& u) {
    // The triangle marks drawn before this line leave their own pen width on the canvas, so the
    // line has to set its width again here.
    if (In(code, 2800, 2802)) c.SetPenWidth(Rnd(0.5 * u.mm));
    if (code == 3292) c.SetPenStyle(PenStyle::Solid);
    if (code == 4721 || code == 4730) c.SetPenWidth(Rnd((u.denominator > 1000 ? 0.4 : 0.1) * u.mm));
    // The pattern makes the pen solid and measures the dashes itself, so they keep their size on
    // paper. Other pen styles go to the plain polyline unchanged.
    if (c.Pen().Style == PenStyle::Dash)
        DrawDashPattern(c, v, 8 * u.mm, 2 * u.mm);
    else
        DrawPlainPolyline(c, v);
}

// The first matching branch wins. Signs sized by u.mm keep their size in paper millimetres; those
// sized by f are fixed in printer pixels, so at the factor 1.5 a size of 10 is 15 pixels on any
// printer.
void DrawPrintLine(Canvas& c, std::span<const TGn> v, int code, const PrintUnits& u,
                   const CanvasBrush& objBrush) {
    const double f = u.factor;
    if (const auto rule = DashRuleFor(code, u.denominator, false)) {
        if (code == 2510) c.SetPenStyle(PenStyle::Solid);
        DrawDashed(c, v, *rule, u);
    } else if (code == 710) {
        DrawCentreCross(c, v, u);
    } else if (TickPatternCode(code)) {
        DrawTickPattern(c, v, u.mm);
    } else if (OneOf(code, {930, 940, 2270, 2300})) {
        // The last argument is in pixels and not scaled: a tick needs more than 10 pixels of
        // segment left. At factor 1.5 a segment of 40 pixels, wholly on the page, gets ticks at 0
        // and 15; at 30 just 10 remain, so none is drawn.
        DrawPrintCrossTicks(c, v, 10 * f, 2.5 * f, 10);
    } else if (SideTickCode(code)) {
        DrawPrintSideTicks(c, v, 6 * f, 3 * f, 6);
    } else if (In(code, 4750, 4752)) {
        DrawPrintSideTicks(c, v, 30 * f, 6 * f, 30);
    } else if (code == 1152) {
        // Only the first two vertices are drawn. The second head sits one barb length behind the
        // first.
        DrawPrintArrow(c, v, 5 * f, 2);
    } else if (code == 1154) {
        DrawPrintArrow(c, v, 5 * f, 1);
        // The arrow covers the first segment alone; this draws the line through the remaining
        // vertices.
        DrawPlainLine(c, v, code, u);
    } else if (code == 1161) {
        if (v.size() < 2) return;
        Stroke(c, v[0], v[1]);
        const Direction d = SegmentDirection(v[0], v[1]);
        // Without a direction the end bar cannot be placed, and the stroke already drawn is the
        // whole sign.
        if (!d.defined) return;
        const double h = 4 * f;
        Stroke(c, Round(v[1].x + h * d.rx, v[1].y + h * d.ry),
               Round(v[1].x - h * d.rx, v[1].y - h * d.ry));
    } else if (code == 1371) {
        if (v.size() < 2) return;
        Stroke(c, v[0], v[1]);
        const int r = Rnd(2.5 * f);
        c.SetBrush(objBrush);
        c.Ellipse(v[1].x - r, v[1].y - r, v[1].x + r, v[1].y + r);
    } else if (code == 2541) {
        DrawMarkPattern(c, v, code, f, 10);
        DrawPlainLine(c, v, code, u);
    } else if (In(code, 2800, 2802)) {
        // Marks come before the line because they change the pen width, which the plain line then
        // sets for itself.
        DrawMarkPattern(c, v, code, f, 40);
        DrawPlainLine(c, v, code, u);
    } else if (code == 4721 || code == 4730) {
        if (u.denominator > 1000) DrawMarkPattern(c, v, code, f, 30);
        DrawPlainLine(c, v, code, u);
    } else if (code == 4761) {
        // No plain line follows, as it would close the breaks. At factor 1.5 the first mark is
        // 37.5 pixels along and the line is broken from 25.5 to 55.5.
        DrawBrokenMarkLine(c, v, f, 50);
    } else if (OneOf(code, {4763, 4770, 4771})) {
        DrawMarkPattern(c, v, code, f, 50);
        DrawPlainLine(c, v, code, u);
    } else if (CodeMarkPatternDraws(code)) {
        DrawCodeMarkPattern(c, v, code, u.mm, u.S());
    } else {
        // Codes outside this list keep the 0.2 mm width set before the sign is drawn.
        if (OneOf(code, {1590, 1931, 1932, 1933, 1940, 3291, 3492, 4017}))
            c.SetPenWidth(Rnd(0.25 * u.mm));
        DrawPlainLine(c, v, code, u);
    }
}

void DrawPrintArea(Canvas& c, const Workspace& ws, std::span<const TGn> v, int code,
                   const PrintUnits& u) {
    if (const auto rule = DashRuleFor(code, u.denominator, true)) {
        if (code == 2510) c.SetPenStyle(PenStyle::Solid);
        DrawDashed(c, v, *rule, u);
    } else if (TickPatternCode(code)) {
        DrawTickPattern(c, v, u.mm);
    } else if (SideTickCode(code)) {
        DrawPrintSideTicks(c, v, 6 * u.factor, 3 * u.factor, 6);
    } else if (code == 710) {
        // An area of this code is outlined and crossed but not filled.
        DrawCentreCross(c, v, u);
    } else if (ws.display.NoAreaFill || !FillClosedArea(c, v)) {
        // Reached when filling is switched off, in which case no fill is tried, or when the fill
        // reports that it did not draw.
        DrawSkippingPolyline(c, v);
    }
}

// A stored pen width of 0 prints as 1; the object keeps its 0.
void SetObjectPenAndBrush(Canvas& c, const TObj& obj) {
    c.SetPenColor(obj.PenColor);
    c.SetPenStyle(static_cast<PenStyle>(obj.PenStyle));
    c.SetPenWidth(obj.PenWidth == 0 ? 1 : obj.PenWidth);
    c.SetBrushColor(obj.BrushColor);
    c.SetBrushStyle(static_cast<BrushStyle>(obj.BrushStyle));
}

}  // namespace

PrintUnits MakePrintUnits(const Workspace& ws, double factor, double pxPerMetre) {
    PrintUnits u;
    u.denominator = ws.view.ScaleDenominator;
    // pxPerMetre counts pixels per metre of ground. At 1:500 a millimetre of paper is half a metre
    // of ground, so 23.6 pixels per metre make 11.8 pixels per millimetre.
    u.mm = pxPerMetre * u.denominator / 1000;
    u.factor = factor;
    return u;
}

TGn PrintPoint(const Workspace& ws, const TXY& v, double p) {
    // Clamped before rounding, since a double beyond the range of int has no valid conversion.
    const auto clamp = [](double d) { return std::clamp(d, -kPrintPixelReach, kPrintPixelReach); };
    return {Rnd(clamp((v.Y - ws.view.YMin) * p)), Rnd(clamp((ws.view.XMax - v.X) * p))};
}

void DrawObjectSignForPrint(Canvas& c, const Workspace& ws, const TObj& obj, double factor,
                            double pxPerMetre) {
    if (obj.Vertices.empty()) return;
    std::vector<TGn> pts;
    pts.reserve(obj.Vertices.size());
    for (const TXY& p : obj.Vertices) pts.push_back(PrintPoint(ws, p, pxPerMetre));

    const PrintUnits u = MakePrintUnits(ws, factor, pxPerMetre);
    SetObjectPenAndBrush(c, obj);
    // Replaces the object's stored width for the sign; the characteristics are drawn with the
    // stored one.
    c.SetPenWidth(Rnd(0.2 * u.mm));
    // A copy taken before any sign changes the canvas brush, so a sign can still fill with the
    // object's own.
    const CanvasBrush objBrush = c.Brush();

    // The figure is tested before the kind, so the semantic code plays no part for circles and
    // arcs.
    if (obj.Figure == FigureCircle || obj.Figure == FigureArc) {
        // Only the first three vertices make the figure; the object keeps all it has.
        if (pts.size() < 3) return;
        const std::span<const TGn> v(pts.data(), 3);
        if (obj.Figure == FigureCircle)
            DrawCircleFigure(c, v);
        else
            DrawArcFigure(c, v);
        return;
    }
    const std::span<const TGn> v(pts);
    switch (obj.Kind) {
        case KindPoint:
            DrawPrintPointSign(c, obj.SemCode, v[0].x, v[0].y, u, objBrush);
            break;
        case KindLine:
            DrawPrintLine(c, v, obj.SemCode, u, objBrush);
            break;
        // A composite area prints as the area it is on the screen rather than vanishing
        // from the paper.
        case KindArea:
        case KindComposite:
            DrawPrintArea(c, ws, v, obj.SemCode, u);
            break;
        default:
            break;
    }
}

void DrawObjectCharsForPrint(Canvas& c, const Workspace& ws, const TObj& obj, double factor,
                             double pxPerMetre) {
    if (obj.Vertices.empty() || obj.Chars.empty()) return;
    // Set afresh because the canvas still holds the pen and brush of whatever was drawn last, in a
    // map print often another object's.
    SetObjectPenAndBrush(c, obj);
    for (const TChars& chars : obj.Chars) DrawCharsScaled(c, ws, chars, factor, pxPerMetre);
}

void DrawObjectForPrint(Canvas& c, const Workspace& ws, const TObj& obj, double factor,
                        double pxPerMetre) {
    DrawObjectSignForPrint(c, ws, obj, factor, pxPerMetre);
    DrawObjectCharsForPrint(c, ws, obj, factor, pxPerMetre);
}

namespace {

bool WithNames(const Workspace& ws, bool names) { return names && !ws.map.NamesFileName.empty(); }

}  // namespace

std::size_t PrintMapItemCount(const Workspace& ws, bool names) {
    // With 3 objects and 2 names there are 8 items: signs 0 to 2, characteristics 3 to 5, names 6
    // and 7.
    return 2 * ws.map.ObjectList.size() + (WithNames(ws, names) ? ws.map.NameList.size() : 0);
}

void PrintMapItems(Canvas& c, const Workspace& ws, double pxPerMetre, bool names,
                   std::size_t from, std::size_t to, const std::function<void()>& drawn) {
    c.SetPenMode(PenMode::Copy);
    const std::size_t objects = ws.map.ObjectList.size();
    // A `to` past the end is cut to the count. With names off the count stops at twice the
    // objects, which leaves the name loop empty.
    to = std::min(to, PrintMapItemCount(ws, names));
    // The current object and name are left alone: the drawing takes each item as an
    // argument, and a print must not change what the operator has picked.
    for (std::size_t k = from; k < std::min(to, objects); ++k) {
        DrawObjectSignForPrint(c, ws, *ws.map.ObjectList[k], kPrintFactor, pxPerMetre);
        // Told here and after each name but not after characteristics, so an object counts once.
        if (drawn) drawn();
    }
    // The characteristics over every sign: an area filled later in the list would cover
    // the characteristics of what lies under it.
    for (std::size_t k = std::max(from, objects); k < std::min(to, 2 * objects); ++k)
        DrawObjectCharsForPrint(c, ws, *ws.map.ObjectList[k - objects], kPrintFactor, pxPerMetre);
    for (std::size_t k = std::max(from, 2 * objects); k < to; ++k) {
        DrawNameScaled(c, ws, *ws.map.NameList[k - 2 * objects], pxPerMetre);
        if (drawn) drawn();
    }
}

void PrintMap(Canvas& c, Workspace& ws, double pxPerMetre, bool names,
              const std::function<void(double)>& progress) {
    // Must match the number of times `drawn` is called, so that the last share is 1. For 3 objects
    // and 2 names the steps are 0.2 each. An empty map gives 0, but then no step runs and nothing
    // is divided.
    const double total = static_cast<double>(ws.map.ObjectList.size()) +
                         (WithNames(ws, names) ? static_cast<double>(ws.map.NameList.size()) : 0.0);
    double done = 0;
    std::function<void()> step;
    // Captures locals by reference, which holds because the drawing ends before this function
    // returns. Without `progress` the step stays empty and is not called.
    if (progress) step = [&] { progress(++done / total); };
    PrintMapItems(c, ws, pxPerMetre, names, 0, PrintMapItemCount(ws, names), step);
}

}  // namespace travik
