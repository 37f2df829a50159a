#include "symbology/CharsDraw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geodesy/Angles.h"
#include "geodesy/Rounding.h"
#include "model/View.h"
#include "model/Workspace.h"
#include "platform/Canvas.h"
#include "platform/Codec.h"
#include "symbology/Names.h"

namespace travik {

namespace {

constexpr TColor kWhite = 0x00FFFFFF;
constexpr int kLevelReach = 20;  // a level text is turned toward a point this far right

// The values of CharText: each one ends at its ";" (a last value without one counts too).
std::vector<std::string> Values(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == ';') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

struct Block {
    Canvas& canvas;
    std::vector<std::string> t;  // t[1] .. t[6]; t[0] unused
    int L = 0;                   // characters of CharText, separators included
    int unit = 0;                // s on the screen, [2 s factor] on paper
    TGn A, E;
    double ux = 1, uy = 0;   // along the line
    double wx = 0, wy = -1;  // across it, upward for a line to the right

    const std::string& V(int k) const {
        static const std::string none;
        return k < static_cast<int>(t.size()) ? t[k] : none;
    }
    int N(int k) const { return charCount(V(k)); }

    void Text(TGn origin, TGn target, int k) {
        if (V(k).empty()) return;
        DrawTurnedText(canvas, origin.x, origin.y,
                       TextAngle(target.x - origin.x, target.y - origin.y), V(k));
    }
    void Level(TGn origin, int k) { Text(origin, {origin.x + kLevelReach, origin.y}, k); }
    void Line(TGn from, TGn to) {
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
    }

    // p moved by (right, up) layout units along the line, rounded to whole pixels.
    TGn Off(TGn p, double right, double up) const {
        return {RoundHalfEven(p.x + right * unit * ux + up * unit * wx),
                RoundHalfEven(p.y + right * unit * uy + up * unit * wy)};
    }

    void Standard(int kind);
    void Arbitrary(int kind);
};

void Block::Standard(int kind) {
    const int s = unit, x = A.x, y = A.y;
    const int s15 = RoundHalfEven(1.5 * s);
    if (kind == 5 || kind == 6)
        E = {RoundHalfEven(x + double(s) * L * ux), RoundHalfEven(y + double(s) * L * uy)};
    // Texts beside the anchor are turned toward the end point on their own row, so a block
    // laid on the screen axes stays level.
    const TGn toE{E.x, E.y - s};
    switch (kind) {
        case 1:
            Text({x + s, y - s}, toE, 1);
            break;
        case 2:
            Text({x - s * N(1), y - s}, toE, 1);
            Text({x + s, y - s}, {E.x + s, E.y - s}, 2);
            break;
        case 3:
            canvas.Rectangle(x - s, y - s, x + s * (N(1) - 1) + s / 2, y + s);
            Text({x + s / 2, y - s}, toE, 1);
            break;
        case 4:
            Level({x + s, y - s15}, 1);
            Level({x + s, y}, 2);
            break;
        case 5: {
            Text({x - s * N(1), y - s}, toE, 1);
            Text({x + s, y - s}, toE, 2);
            const int x5 = x + s * (N(2) + 1);
            const int m = std::max(N(3), N(4));
            Level({x5, y - s15}, 3);
            Level({x5, y}, 4);
            if (!V(4).empty()) Line({x5, y}, {x5 + s * (m - 1), y});
            Text({x5 + s * (m - 1), y - s}, toE, 5);
            break;
        }
        case 6: {
            Level({x + s, y - s15}, 1);
            Level({x + s, y}, 2);
            const int x3 = V(3).empty() ? x : x - s * N(3);
            Text({x3, y - s}, toE, 3);
            const int m = std::max(N(3), N(4));
            const int x4 = V(4).empty() ? x3 : x3 - s * m;
            Level({x4, y - s15}, 4);
            Level({x4, y}, 5);
            const int m2 = std::max(m, N(5));
            Line({x4, y}, {x4 + s * (m2 - 1), y});
            Text({x4 - s * N(6), y - s}, toE, 6);
            break;
        }
        default:
            break;
    }
}

void Block::Arbitrary(int kind) {
    // Every target is its origin's counterpart from E, so each text runs along A -> E.
    const auto text = [&](TGn a, double right, double up, int k) {
        const TGn o = Off(a, right, up);
        Text(o, {o.x + (E.x - A.x), o.y + (E.y - A.y)}, k);
    };
    switch (kind) {
        case 1:
            text(A, 1, 0, 1);
            break;
        case 2:
            text(A, -N(1), 0, 1);
            text(A, 1, 0, 2);
            break;
        case 3: {
            const std::vector<TGn> frame = {A, Off(A, 0, -1.75), Off(A, N(1) + 1, -1.75),
                                            Off(A, N(1) + 1, 0), A};
            canvas.Polygon(frame);
            text(A, 1, 0, 1);
            break;
        }
        case 4: {
            const TGn a = Off(A, 1, -0.75);
            text(a, 0, 1.5, 1);
            text(a, 0, 0, 2);
            break;
        }
        case 5: {
            text(A, -N(1), 0, 1);
            text(A, 1, 0, 2);
            const TGn a = Off(A, N(2) + 1, 0);
            const int m = std::max(N(3), N(4));
            text(a, 0, 0.75, 3);
            if (!V(4).empty()) Line(Off(a, 0, -0.6), Off(a, m - 1, -0.6));
            text(a, 0, -0.75, 4);
            text(Off(a, m - 1, 0), 1, 0, 5);
            break;
        }
        case 6: {
            const TGn a = Off(A, 1, 0);
            text(a, 0, 1.5, 1);
            text(a, 0, -0.25, 2);
            // The left half: the third value one unit higher on the screen, then the
            // fraction and the last value continuing the row to its left.
            const double r3 = V(3).empty() ? 0 : -N(3);
            const int m = std::max(N(3), N(4));
            const double r4 = V(4).empty() ? r3 : r3 - m;
            const auto high = [&](TGn p) { return TGn{p.x, p.y - unit}; };
            const TGn o3 = high(Off(a, r3, 0));
            if (!V(3).empty()) Text(o3, {o3.x + (E.x - A.x), o3.y + (E.y - A.y)}, 3);
            text(a, r4, 0.75, 4);
            text(a, r4, -0.75, 5);
            const int m2 = std::max(m, N(5));
            Line(Off(a, r4, -0.6), Off(a, r4 + m2 - 1, -0.6));
            const TGn o6 = high(Off(a, r4 - N(6), 0));
            if (!V(6).empty()) Text(o6, {o6.x + (E.x - A.x), o6.y + (E.y - A.y)}, 6);
            break;
        }
        default:
            break;
    }
}

// Both drawings after the anchor and end pixels are known. unitOf turns the font size
// used into the layout unit.
template <class UnitOf>
void DrawBlock(Canvas& canvas, const TChars& ch, TGn a, TGn e, bool erase, UnitOf unitOf) {
    const TColor colour = erase ? kWhite : ch.FontColor;
    canvas.SetFontName(ch.FontName);
    canvas.SetFontBold(ch.FontBold);
    canvas.SetFontItalic(ch.FontItalic);
    canvas.SetFontSize(ch.FontSize);
    canvas.SetFontColor(colour);
    // The frame and fraction lines take the texts' colour.
    canvas.SetPenColor(colour);

    Block b{canvas, {}, charCount(ch.CharText), 0, a, e};
    b.t = Values(ch.CharText);
    b.t.insert(b.t.begin(), std::string());
    const double reach = std::hypot(double(e.x) - a.x, double(e.y) - a.y);
    if (b.L > 0 && ch.FontSize > reach / b.L) canvas.SetFontSize(RoundHalfEven(reach / b.L));
    const int s = canvas.Font().Size;
    b.unit = unitOf(s);

    // Direction from A to E; a block whose end is its anchor runs to the right.
    const Direction d = DirectionAngle(a.x, a.y, e.x, e.y);
    const double angle = d.Angle == kNoDirection ? 0.0 : d.Angle;
    b.ux = std::cos(angle), b.uy = std::sin(angle);
    b.wx = std::cos(angle - kPi / 2), b.wy = std::sin(angle - kPi / 2);

    if (ch.Placement == 2) {
        const int dx = RoundHalfEven(0.75 * b.unit * b.wx),
                  dy = RoundHalfEven(0.75 * b.unit * b.wy);
        b.A = {a.x + dx, a.y + dy};
        b.E = {e.x + dx, e.y + dy};
    }
    canvas.SetPenWidth(1);
    // The layout is worked in int pixels from the anchor, its offsets a few letters' widths
    // times the text's length: a block whose letters are so large that these would leave the
    // pixel reach cannot show on any picture or page and is not laid out.
    const bool fits = std::abs(double(b.unit)) * (2.0 * b.L + 16) <= double(kScreenPixelReach / 4);
    if (fits && ch.Placement == 2)
        b.Arbitrary(ch.CharKind);
    else if (fits)
        b.Standard(ch.CharKind);
    canvas.SetFontColor(ch.FontColor);
    canvas.SetPenColor(ch.FontColor);
}

}  // namespace

void DrawChars(Canvas& canvas, const Workspace& ws, const TChars& chars, bool erase) {
    const TGn a = WorldToScreen(ws.view, chars.X1, chars.Y1);
    const TGn e = WorldToScreen(ws.view, chars.X2, chars.Y2);
    DrawBlock(canvas, chars, a, e, erase, [](int s) { return s; });
}

void DrawCharsScaled(Canvas& canvas, const Workspace& ws, const TChars& chars, double factor,
                     double p) {
    // A block anchored or ending beyond the pixel reach of the page (a box far off the
    // sheet) cannot show on it, and its pixels would not fit an int: it is not drawn.
    const auto within = [](double v) {
        return v > -double(kScreenPixelReach) && v < double(kScreenPixelReach);
    };
    const double ax = p * (chars.Y1 - ws.view.YMin), ay = p * (ws.view.XMax - chars.X1);
    const double ex = p * (chars.Y2 - ws.view.YMin), ey = p * (ws.view.XMax - chars.X2);
    if (!within(ax) || !within(ay) || !within(ex) || !within(ey)) return;
    const auto px = [&](double X, double Y) {
        return TGn{RoundHalfEven(p * (Y - ws.view.YMin)), RoundHalfEven(p * (ws.view.XMax - X))};
    };
    DrawBlock(canvas, chars, px(chars.X1, chars.Y1), px(chars.X2, chars.Y2), false,
              [factor](int s) { return RoundHalfEven(2.0 * s * factor); });
}

int FindCharsAt(Workspace& ws, TGn c) {
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr) return -1;
    for (std::size_t i = 0; i < obj->Chars.size(); ++i) {
        TChars& ch = obj->Chars[i];
        const TGn a = WorldToScreen(ws.view, ch.X1, ch.Y1);
        const TGn e = WorldToScreen(ws.view, ch.X2, ch.Y2);
        const bool nearAnchor = std::abs(c.x - a.x) < 4 && std::abs(c.y - a.y) < 4;
        if (nearAnchor || PointOnSegment(a.x, a.y, e.x, e.y, c.x, c.y)) {
            ws.map.CurrentChars = &ch;
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace travik
