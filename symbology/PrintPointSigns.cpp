// The point signs on paper, one case per row of the sign table. Offsets are printer pixels
// from the object's first vertex, y downward; each sign first works out its unit (a size
// in millimetres of paper, or a multiple of the fixed factor) in whole pixels.
#include <initializer_list>
#include <vector>

#include "geodesy/Rounding.h"
#include "platform/Canvas.h"
#include "symbology/PrintDraw.h"

namespace travik {

namespace {

constexpr TColor kBlack = 0x000000;

// Rounds a computed size to whole pixels. Where a case below rounds one unit and then multiplies
// it by whole numbers, the sign keeps its proportions and its strokes meet on exactly the same
// pixel, at the price of a size that moves in steps.
int Rnd(double v) { return RoundHalfEven(v); }

// The drawing primitives of the table, placed at the sign's point.
struct Sign {
    // Held by reference, as is objBrush, so a Sign must not outlive the canvas and brush it was
    // built from; DrawPrintPointSign keeps it for one call.
    Canvas& c;
    int x, y;
    const CanvasBrush& objBrush;

    // Moves offsets to canvas coordinates. With close set, the first point is repeated at the end
    // so that a polyline returns to its start; the polygon helpers pass false, as a polygon needs
    // no repeated corner. The empty test keeps front() from being called on an empty list.
    std::vector<CanvasPoint> At(std::initializer_list<CanvasPoint> offs, bool close) const {
        std::vector<CanvasPoint> pts;
        pts.reserve(offs.size() + 1);
        for (const CanvasPoint& o : offs) pts.push_back({x + o.x, y + o.y});
        if (close && !pts.empty()) pts.push_back(pts.front());
        return pts;
    }
    void Line(int x1, int y1, int x2, int y2) const {
        c.MoveTo(x + x1, y + y1);
        c.LineTo(x + x2, y + y2);
    }
    void Poly(std::initializer_list<CanvasPoint> offs) const { c.Polyline(At(offs, false)); }
    void Closed(std::initializer_list<CanvasPoint> offs) const { c.Polyline(At(offs, true)); }
    // Start and end of the arc are given as the same point, the lower right corner of the bounding
    // box, which asks for the full turn. No brush is set here, unlike in BlackDisc and SolidDisc.
    void Circle(int r, int dx = 0, int dy = 0) const {
        const int cx = x + dx, cy = y + dy;
        c.Arc(cx - r, cy - r, cx + r, cy + r, cx + r, cy + r, cx + r, cy + r);
    }
    // Uses the brush that is current on the canvas, so a case that needs a certain fill must set
    // it first or go through BlackDisc or SolidDisc.
    void Disc(int r, int dx = 0, int dy = 0) const {
        c.Ellipse(x + dx - r, y + dy - r, x + dx + r, y + dy + r);
    }
    void Black() const {
        c.SetBrushColor(kBlack);
        c.SetBrushStyle(BrushStyle::Solid);
    }
    void ObjectBrush() const { c.SetBrush(objBrush); }
    // Takes only the colour of the object's brush and forces a solid fill, whereas ObjectBrush
    // takes the brush whole, with its own style.
    void SolidObjectBrush() const {
        c.SetBrushColor(objBrush.Color);
        c.SetBrushStyle(BrushStyle::Solid);
    }
    void BlackDisc(int r, int dx = 0, int dy = 0) const {
        Black();
        Disc(r, dx, dy);
    }
    void SolidDisc(int r, int dx = 0, int dy = 0) const {
        SolidObjectBrush();
        Disc(r, dx, dy);
    }
    void BlackPolygon(std::initializer_list<CanvasPoint> offs) const {
        Black();
        c.Polygon(At(offs, false));
    }
    void BrushPolygon(std::initializer_list<CanvasPoint> offs) const {
        ObjectBrush();
        c.Polygon(At(offs, false));
    }
    // Clears the brush style first so that the rectangle is drawn as an outline. The style stays
    // clear afterwards, so a filled shape that follows has to set its brush again.
    void RectOutline(int x1, int y1, int x2, int y2) const {
        c.SetBrushStyle(BrushStyle::Clear);
        c.Rectangle(x + x1, y + y1, x + x2, y + y2);
    }
};

bool In(int code, int lo, int hi) { return code >= lo && code <= hi; }
bool OneOf(int code, std::initializer_list<int> set) {
    for (int v : set)
        if (v == code) return true;
    return false;
}

}  // namespace

// A denominator of exactly 1000 still gets the full size. With mm = 23.6, S is 24 pixels at 1:1000
// and 18 at 1:2000 (0.75 x 23.6 = 17.7).
int PrintUnits::S() const { return Rnd((denominator > 1000 ? 0.75 : 1.0) * mm); }

// Picks the sign by a chain of tests in which the first match wins, then draws it in the order of
// the calls, later shapes over earlier ones. Units built on f follow the fixed factor, those built
// on mm follow the paper size. Lines use the pen the caller has set, and the brush a case sets is
// still on the canvas on return.
void DrawPrintPointSign(Canvas& canvas, int code, int x, int y, const PrintUnits& u,
                        const CanvasBrush& objBrush) {
    const Sign s{canvas, x, y, objBrush};
    const double f = u.factor, mm = u.mm;
    if (code == 10) {
        // With f = 2, c is 7: the base runs from -21 to 21 at y = 14 and the tip is at y = -14,
        // above the point because y grows downward.
        const int c = Rnd(3.5 * f);
        s.Closed({{-3 * c, 2 * c}, {3 * c, 2 * c}, {0, -2 * c}});
        s.BlackDisc(Rnd(f));
    } else if (code == 30) {
        // Rounding comes before doubling, so the half side is an even number of pixels: f = 1.3
        // gives 2 x 5 = 10, where rounding 9.1 would give 9.
        const int c = 2 * Rnd(3.5 * f);
        s.Closed({{-c, -c}, {c, -c}, {c, c}, {-c, c}});
        s.BlackDisc(Rnd(f));
    } else if (In(code, 50, 52)) {
        const int d = Rnd(5 * f);
        s.Circle(d);
        s.BlackDisc(Rnd(f));
        // Four strokes start on the circle at distance d and end at 2d, leaving the inside free
        // for the dot.
        if (code == 51) {
            s.Line(-d, 0, -2 * d, 0);
            s.Line(d, 0, 2 * d, 0);
            s.Line(0, -d, 0, -2 * d);
            s.Line(0, d, 0, 2 * d);
        }
    } else if (OneOf(code, {53, 3710, 3711, 3732, 3733})) {
        s.Circle(Rnd(0.4 * mm));
    } else if (code == 70) {
        s.Circle(Rnd(0.75 * mm));
        s.SolidDisc(Rnd(0.1 * mm));
    } else if (code == 80 || code == 4791) {
        // The triangle of code 10 turned over, tip downward, on a slightly smaller unit.
        const int c = Rnd(3 * f);
        s.Closed({{-3 * c, -2 * c}, {3 * c, -2 * c}, {0, 2 * c}});
        s.BlackDisc(Rnd(f));
    } else if (In(code, 110, 119) && code != 117) {
        // Two black triangles meet at the point, one opening left and one right. Their outer
        // corners reach just past the circle: with f = 2, d is 14 and e is 11, which puts a corner
        // about 15.6 pixels from the centre.
        const int d = Rnd(7 * f), e = Rnd(5.5 * f);
        s.Circle(d);
        s.BlackPolygon({{0, 0}, {-e, -e}, {-e, e}});
        s.BlackPolygon({{0, 0}, {e, -e}, {e, e}});
        // These two codes also get a pair of small black triangles above the centre, each with its
        // own rounded unit.
        if (code == 113 || code == 115) {
            const int g6 = Rnd(6 * f), g5 = Rnd(5 * f);
            s.BlackPolygon({{-g6, -g6}, {-g6, -2 * g6}, {0, -g6}});
            s.BlackPolygon({{0, -g5}, {0, -2 * g5}, {g5, -g5}});
        }
    } else if (code == 117) {
        // Code 117 is kept out of the range test above so that it gets here. The cross arms end at
        // 0.75 c on both axes, a little outside the circle: c = 24 gives k = 18, about 25.5 pixels
        // from the centre.
        const int c = Rnd(mm), k = Rnd(0.75 * c);
        s.Circle(c);
        s.Line(k, k, -k, -k);
        s.Line(k, -k, -k, k);
    } else if (In(code, 290, 292)) {
        const int c = Rnd(3 * f);
        // The stroke that follows starts at -2c, the top edge of this disc, so both must use the
        // same c.
        s.BlackDisc(2 * c);
        s.Line(0, -2 * c, 0, -6 * c);
        s.Poly({{-3 * c, -6 * c}, {-c, -5 * c}, {c, -6 * c}, {3 * c, -8 * c}});
    } else if (OneOf(code, {660, 661, 670, 671, 680})) {
        const int d = Rnd(1.5 * f);
        // Same five corners in both branches: 670 and 671 are filled black, the others are
        // outlined by a closed polyline.
        if (code == 670 || code == 671)
            s.BlackPolygon({{-2 * d, 0}, {-2 * d, -8 * d}, {0, -9 * d}, {2 * d, -8 * d}, {3 * d, 0}});
        else
            s.Closed({{-2 * d, 0}, {-2 * d, -8 * d}, {0, -9 * d}, {2 * d, -8 * d}, {3 * d, 0}});
        s.Line(5 * d, 0, -2 * d, 0);
    } else if (code == 690 || code == 691) {
        // The triangle of code 10 again, with a mast rising from its tip at -2c and a crossbar one
        // unit below the top of the mast.
        const int c = Rnd(3.5 * f);
        s.Closed({{-3 * c, 2 * c}, {3 * c, 2 * c}, {0, -2 * c}});
        s.Line(0, -2 * c, 0, -6 * c);
        s.Line(-2 * c, -5 * c, 2 * c, -5 * c);
    } else if (code == 692) {
        const int c = Rnd(3.5 * f);
        // One stroke draws a foot to the right and the upright from the object's point. Several
        // later signs begin with the same foot.
        s.Poly({{2 * c, 0}, {0, 0}, {0, -6 * c}});
        s.Line(2 * c, -4 * c, -2 * c, -4 * c);
    } else if (code == 710) {
        const int a = Rnd(mm);
        s.Line(a, 0, -a, 0);
        s.Line(0, -a, 0, a);
    } else if (In(code, 890, 893)) {
        const int c = Rnd(mm);
        // The width must be set before the circle to apply to its outline; with c = 24 it is 4
        // pixels. It is not put back here, so the pen keeps this width on return.
        canvas.SetPenWidth(Rnd(0.15 * c));
        s.Circle(c);
        s.SolidDisc(Rnd(0.15 * c));
    } else if (OneOf(code, {1060, 1080, 1081, 4781})) {
        const int c = Rnd(0.5 * mm);
        s.Circle(c);
        // Integer division drops the remainder: c = 12 gives a radius of 2, and c below 5 gives 0.
        s.BlackDisc(c / 5);
    } else if (OneOf(code, {1061, 1065, 1066, 1067})) {
        s.Circle(Rnd(0.5 * mm));
    } else if (OneOf(code, {1071, 1077, 1227, 3010})) {
        s.BlackDisc(Rnd(0.5 * mm));
    } else if (code == 1090) {
        const int c = Rnd(2 * f);
        s.Poly({{0, -c}, {0, -7 * c}, {-3 * c, -4 * c}, {-3 * c, -9 * c}});
        s.Poly({{-2 * c, -2 * c}, {0, -c}, {2 * c, -2 * c}});
    } else if (OneOf(code, {1101, 1103, 1104})) {
        const int c = Rnd(2 * f);
        // The mast starts one unit above the point, which leaves the point itself free.
        s.Line(0, -c, 0, -12 * c);
        // For 1103 the crossbar reaches 5c to both sides and a second hanging shape is added on
        // the left; for 1101 and 1104 it goes to the right only.
        s.Line(code == 1103 ? -5 * c : 0, -10 * c, 5 * c, -10 * c);
        s.Poly({{4 * c, -10 * c}, {4 * c, -6 * c}, {3 * c, -5 * c}, {2 * c, -6 * c}, {2 * c, -10 * c}});
        if (code == 1103)
            s.Poly({{-4 * c, -10 * c}, {-4 * c, -6 * c}, {-3 * c, -5 * c}, {-2 * c, -6 * c},
                    {-2 * c, -10 * c}});
    } else if (In(code, 1110, 1112)) {
        const int c = Rnd(2 * f);
        s.Line(0, -c, 0, -10 * c);
        // The outline begins and ends at (2c, -7c), so it closes on itself after the short stroke
        // from the mast.
        s.Poly({{0, -7 * c},
                {2 * c, -7 * c},
                {3 * c, -9 * c},
                {4 * c, -10 * c},
                {5 * c, -10 * c},
                {5 * c, -4 * c},
                {4 * c, -4 * c},
                {3 * c, -5 * c},
                {2 * c, -7 * c}});
    } else if (code == 1122) {
        const int c = Rnd(3 * f);
        s.Poly({{0, -8 * c}, {-c, -3 * c}, {2 * c, -5 * c}, {0, 2 * c}});
        s.Poly({{-c, 0}, {0, 2 * c}, {2 * c, 0}});
    } else if (code == 1130 || code == 5121) {
        const int c = Rnd(3 * f);
        s.BlackDisc(2 * c);
        s.Poly({{0, -2 * c}, {0, -4 * c}, {2 * c, -3 * c}, {2 * c, -7 * c}});
        s.Poly({{0, -5 * c}, {2 * c, -7 * c}, {4 * c, -5 * c}});
    } else if (In(code, 1170, 1172)) {
        // Follows the scale through S. A single diagonal from upper left to lower right crosses
        // the circle, unlike the full cross of code 117.
        const int S = u.S(), k = Rnd(0.75 * S);
        s.Circle(S);
        s.Line(-k, -k, k, k);
    } else if (code == 1280 || code == 1281) {
        const int b = Rnd(2 * f);
        // The box is 6b wide, and the two uprights at -b and b divide it into three equal parts of
        // 2b.
        s.RectOutline(-3 * b, -2 * b, 3 * b, 2 * b);
        s.Line(-b, -2 * b, -b, 2 * b);
        s.Line(b, -2 * b, b, 2 * b);
    } else if (code == 1401) {
        const int c = Rnd(2.5 * f);
        // Has to come before the rectangle, which is filled with whatever brush is current.
        s.Black();
        canvas.Rectangle(x - 3 * c, y - 2 * c, x + 3 * c, y + 2 * c);
        s.Line(0, -2 * c, 0, -4 * c);
        s.Poly({{-3 * c, -3 * c}, {0, -4 * c}, {3 * c, -3 * c}});
    } else if (code == 1402) {
        const int c = Rnd(2.5 * f), d = Rnd(f);
        s.RectOutline(-3 * c, -2 * c, 3 * c, 2 * c);
        // RectOutline has left the brush clear, so black must be set again for the two ellipses to
        // be filled.
        s.Black();
        canvas.Ellipse(x - 2 * d, y - d, x - d, y + d);
        canvas.Ellipse(x + 2 * d, y - d, x + 3 * d, y + d);
    } else if (code == 1810 || code == 1811) {
        const int c = Rnd(2 * f);
        s.Line(-c, 0, c, 0);
        // One path draws both stem and outline: it goes up the stem to -5c, round the shape and
        // back to the top of the stem, and the closing segment runs down the stem again.
        s.Closed({{0, 0},
                  {0, -5 * c},
                  {c, -6 * c},
                  {2 * c, -7 * c},
                  {2 * c, -12 * c},
                  {c, -13 * c},
                  {0, -14 * c},
                  {-c, -13 * c},
                  {-2 * c, -12 * c},
                  {-2 * c, -7 * c},
                  {-c, -6 * c},
                  {0, -5 * c}});
        // With f = 2, c is 4 and the dots, of radius 2, stand 28, 36 and 44 pixels above the
        // point.
        for (int k : {7, 9, 11}) s.BlackDisc(Rnd(f), 0, -k * c);
    } else if (code == 2061 || code == 2062) {
        const int c = Rnd(3.5 * f);
        // The path passes through the top of the upright twice, at (0, -4c), so the box above it
        // is closed without lifting the pen.
        s.Poly({{2 * c, 0}, {0, 0}, {0, -4 * c}, {-3 * c, -4 * c}, {-3 * c, -6 * c},
                {3 * c, -6 * c}, {3 * c, -4 * c}, {0, -4 * c}});
    } else if (code == 2065) {
        const int c = Rnd(3.5 * f);
        s.Poly({{2 * c, 0}, {0, 0}, {0, -2 * c}, {-c, -2 * c}, {-c, -6 * c}, {c, -6 * c},
                {c, -2 * c}, {0, -2 * c}});
    } else if (code == 2069) {
        const int c = Rnd(3.5 * f);
        s.Poly({{2 * c, 0}, {0, 0}, {0, -6 * c}});
        s.Poly({{2 * c, -8 * c}, {0, -6 * c}, {2 * c, -4 * c}});
    } else if (code == 2250 || code == 3340) {
        const int c = Rnd(5 * f);
        // Filled with the object's own brush, style included, not with a solid colour.
        s.BrushPolygon({{-2 * c, 0}, {-c, -3 * c}, {c, 0}});
        s.BrushPolygon({{c, 0}, {2 * c, -3 * c}, {3 * c, 0}});
    } else if (code == 2920) {
        const int c = Rnd(3 * f);
        s.Poly({{0, -4 * c}, {-3 * c, -6 * c}, {3 * c, -6 * c}, {0, -4 * c}, {0, 0}});
        s.BlackDisc(c);
    } else if (code == 2950 || code == 2951) {
        s.Circle(Rnd(0.6 * mm));
        s.SolidDisc(Rnd(0.1 * mm));
    } else if (code == 3041) {
        // The small unit makes the rounding count: with mm = 23.6, c is 2 and the height of 30c is
        // 60 pixels, not the 71 of an exact three millimetres.
        const int c = Rnd(0.1 * mm);
        s.Line(5 * c, 0, 0, 0);
        s.BlackPolygon({{-3 * c, 0}, {-3 * c, -30 * c}, {3 * c, -30 * c}, {3 * c, -24 * c},
                        {7 * c, -24 * c}, {9 * c, -19 * c}, {6 * c, -19 * c}, {4 * c, -21 * c},
                        {3 * c, -21 * c}, {3 * c, 0}});
    } else if (code == 3042) {
        const int c = Rnd(0.1 * mm);
        s.Line(5 * c, 0, 0, 0);
        s.BlackPolygon({{-3 * c, 0}, {-2 * c, -23 * c}, {-c, -25 * c}, {c, -23 * c},
                        {2 * c, -23 * c}, {2 * c, -18 * c}, {6 * c, -18 * c}, {7 * c, -14 * c},
                        {5 * c, -14 * c}, {4 * c, -16 * c}, {2 * c, -16 * c}, {3 * c, 0}});
        s.Line(3 * c, -21 * c, -3 * c, -21 * c);
    } else if (code == 3070) {
        const int c = Rnd(2 * f);
        canvas.SetBrushStyle(BrushStyle::Clear);
        s.Circle(2 * c);
        s.Line(0, -c, 0, -10 * c);
        s.Poly({{0, -10 * c}, {2 * c, -11 * c}, {3 * c, -10 * c}});
        s.Poly({{0, -10 * c}, {-2 * c, -11 * c}, {-3 * c, -10 * c}});
        s.Line(-2 * c, -8 * c, 2 * c, -8 * c);
    } else if (In(code, 3300, 3302)) {
        s.BlackDisc(Rnd(0.25 * mm));
    } else if (code == 3481 || code == 4591) {
        const int c = Rnd(2.5 * f);
        // Three separate triangles, two pointing up beside the point and one pointing down below
        // it.
        s.BrushPolygon({{-2 * c, 0}, {-3 * c, -2 * c}, {-4 * c, 0}});
        s.BrushPolygon({{2 * c, 0}, {3 * c, -2 * c}, {4 * c, 0}});
        s.BrushPolygon({{-c, c}, {0, 3 * c}, {c, c}});
    } else if (OneOf(code, {3680, 3681, 3700})) {
        s.Circle(u.S());
    } else if (code == 3690) {
        s.Circle(Rnd(0.6 * mm));
    } else if (OneOf(code, {3790, 3791, 3810})) {
        // Only 3810 has a size independent of the scale; the other two take S. The line then runs
        // right from the lowest point of the circle for twice its radius.
        const int r = code == 3810 ? Rnd(0.4 * mm) : u.S();
        s.Circle(r);
        s.Line(0, r, 2 * r, r);
    } else if (code == 3900 || code == 3901) {
        const int c = Rnd(3.5 * f);
        s.Poly({{2 * c, 0}, {0, 0}, {0, -2 * c}, {-2 * c, -2 * c}, {-2 * c, -4 * c},
                {-c, -5 * c}, {-2 * c, -6 * c}, {-c, -7 * c}, {0, -8 * c}, {c, -7 * c},
                {2 * c, -6 * c}, {c, -5 * c}, {2 * c, -4 * c}, {2 * c, -2 * c}, {0, -2 * c}});
    } else if (code == 3902) {
        const int c = Rnd(3.5 * f);
        s.Poly({{2 * c, 0}, {0, 0}, {0, -2 * c}, {-c, -3 * c}, {-2 * c, -7 * c},
                {2 * c, -7 * c}, {2 * c, -4 * c}, {c, -3 * c}, {0, -2 * c}});
    } else if (code == 3903) {
        const int c = Rnd(3.5 * f);
        s.Poly({{2 * c, 0}, {0, 0}, {0, -2 * c}, {-2 * c, -2 * c}, {-2 * c, -5 * c},
                {-c, -7 * c}, {0, -8 * c}, {c, -7 * c}, {2 * c, -5 * c}, {2 * c, -2 * c},
                {0, -2 * c}});
    } else if (code == 3905) {
        const int c = Rnd(3.5 * f);
        s.Poly({{2 * c, 0}, {0, 0}, {0, -7 * c}});
        s.Poly({{-c, -5 * c}, {0, -7 * c}, {c, -5 * c}});
        s.Poly({{-2 * c, -3 * c}, {0, -5 * c}, {2 * c, -3 * c}});
        s.Poly({{-3 * c, -c}, {0, -3 * c}, {3 * c, -c}});
    } else if (code == 3908) {
        const int c = Rnd(3.5 * f);
        s.Poly({{2 * c, 0}, {0, 0}, {0, -2 * c}, {-2 * c, -2 * c}, {0, -7 * c}, {2 * c, -2 * c},
                {0, -2 * c}});
    } else if (OneOf(code, {3940, 3941, 3951})) {
        // R is the ring at the point; r is the radius of the three black dots, placed at k to the
        // upper left, upper right and straight below.
        const int R = Rnd(0.4 * mm), r = Rnd(0.3 * mm), k = Rnd(1.2 * mm);
        canvas.SetBrushStyle(BrushStyle::Clear);
        s.Circle(R);
        s.BlackDisc(r, -k, -k);
        s.BlackDisc(r, k, -k);
        s.BlackDisc(r, 0, k);
    } else if (code == 3980) {
        const int c = Rnd(2.5 * f);
        s.Poly({{-3 * c, 0}, {-2 * c, -c}, {c, -c}, {3 * c, c}, {3 * c, 2 * c}, {c, -c}});
        s.Line(-2 * c, -c, -2 * c, -2 * c);
        s.Line(0, -c, 0, -3 * c);
    } else if (OneOf(code, {3990, 3991, 4060})) {
        const int k = Rnd(0.75 * mm), r = Rnd(0.15 * mm);
        s.SolidDisc(r, -k, 0);
        s.SolidDisc(r, 0, 0);
        // The first two dots stand at -k and 0; only 4060 adds a third at k, which makes the row
        // symmetrical about the point.
        if (code == 4060) s.SolidDisc(r, k, 0);
    } else if (OneOf(code, {4011, 4350, 4351, 4360, 4370, 4380, 4390, 4400, 4420, 4430, 4440})) {
        const int c = 2 * Rnd(1.5 * f);
        s.Line(-c, -c, -c, c);
        s.Line(c, -c, c, c);
    } else if (code == 4040) {
        const int c = Rnd(1.5 * f);
        s.Line(0, -Rnd(8 * f), 0, 0);
        s.Line(3 * c, -4 * c, 2 * c, 0);
        s.Line(-3 * c, -4 * c, -2 * c, 0);
    } else if (code == 4090) {
        // Has its own pair of scale factors, not those of S: with mm = 23.6 the radius is 18
        // pixels up to 1:1000 and 12 beyond.
        s.Circle(Rnd((u.denominator > 1000 ? 0.5 : 0.75) * mm));
    } else if (code == 4110) {
        // k is taken from the rounded c, so c = 24 gives k = 2; the curve then reaches 16 pixels
        // up and down, inside the 24 of the upright.
        const int c = Rnd(mm), k = Rnd(0.1 * c);
        s.Line(0, -c, 0, c);
        s.Poly({{7 * k, -8 * k}, {-5 * k, -6 * k}, {-7 * k, -4 * k}, {-7 * k, -3 * k},
                {-5 * k, -k}, {5 * k, k}, {7 * k, 3 * k}, {7 * k, 4 * k}, {5 * k, 6 * k},
                {-7 * k, 8 * k}});
    } else if (code == 4120) {
        s.BlackDisc(Rnd(0.2 * mm));
    } else if (code == 4150) {
        s.Disc(Rnd(0.15 * mm));
        s.Line(0, 0, 0, Rnd(2 * mm));
    } else if (code == 4160 || code == 4162) {
        // Rounded twice, the half millimetre first: mm = 23.6 gives 12, then 0.3 x 12 = 3.6 gives
        // c = 4.
        const int c = Rnd(0.3 * Rnd(0.5 * mm));
        s.Poly({{-3 * c, -2 * c}, {0, 2 * c}, {3 * c, -2 * c}});
        canvas.Ellipse(x - 4 * c, y + c, x - 3 * c, y + 2 * c);
        canvas.Ellipse(x + 3 * c, y + c, x + 4 * c, y + 2 * c);
    } else if (code == 4180) {
        const int c = Rnd(2 * f);
        s.Line(0, -4 * c, 0, 3 * c);
        s.Line(-2 * c, 0, 0, 3 * c);
        s.Line(2 * c, 0, 0, 3 * c);
    } else if (OneOf(code, {4190, 4220, 4250})) {
        const int c = Rnd(2 * f);
        s.Poly({{2 * c, 0}, {2 * c, -5 * c}, {-2 * c, -5 * c}, {-2 * c, 0}});
        s.Line(-3 * c, 3 * c, 3 * c, 3 * c);
        s.Line(-2 * c, 5 * c, 2 * c, 5 * c);
    } else if (OneOf(code, {4260, 4261, 4270, 4280, 4290, 4300, 4322, 4340})) {
        const int c = Rnd(mm);
        // The tip of the open angle is on the object's point and its arms rise to both sides.
        s.Poly({{-c, -c}, {0, 0}, {c, -c}});
    } else if (code == 4562) {
        const int c = Rnd(2.5 * f);
        s.BrushPolygon({{-2 * c, 0}, {-c, -c}, {c, -c}, {2 * c, 0}, {2 * c, c}, {c, c}, {0, 0},
                        {-c, c}});
    } else if (code == 4590) {
        const int c = Rnd(2.5 * f);
        s.BrushPolygon({{-c, 0}, {0, 2 * c}, {c, 0}});
    } else if (code == 6001) {
        // The arm is five millimetres of paper, so the cross spans ten.
        const int c = Rnd(5 * mm);
        s.Line(0, -c, 0, c);
        s.Line(-c, 0, c, 0);
    } else {
        // A code with no case of its own still leaves a visible circle of half a millimetre
        // radius.
        s.Circle(Rnd(0.5 * mm));
    }
}

}  // namespace travik
