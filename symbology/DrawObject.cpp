// The object drawing dispatch of both classifier ranges.
#include "symbology/DrawObject.h"

#include <algorithm>
#include <cstdlib>

#include "model/View.h"
#include "model/Workspace.h"
#include "platform/Canvas.h"
#include "symbology/CharsDraw.h"
#include "symbology/PictureSign.h"
#include "symbology/Pictures.h"
#include "symbology/Signs.h"

namespace travik {

namespace {

// TColor holds red in its lowest byte, then green, then blue, so 0x0000FFFF is red plus green.
constexpr TColor kYellow = 0x0000FFFF;
constexpr TColor kRed = 0x000000FF;
constexpr TColor kGreen = 0x00008000;

// Integer division drops the last digit, so a group covers ten codes: 840 to 849 give 84.
int Tens(int code) { return code / 10; }

bool OneOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Matches whole codes, where Range5Line mostly matches groups of ten: 841 is a plain polyline here
// but has side ticks in range 5. The lists share no code, so the order of the tests does not
// matter as long as that holds.
SignRoutine Range10Line(int code) {
    if (code == 741) return SignRoutine::CentreCross;
    if (OneOf(code, {780, 790})) return SignRoutine::VertexCircles;
    if (OneOf(code,
              {840,  850,  860,  870,  880,  1160, 1650, 1660, 1670, 1680, 1690, 1700, 2221, 2222,
               2290, 2310, 2370, 2800, 3150, 3320, 3330, 3420, 3430, 4010, 4720, 4730, 4750}))
        return SignRoutine::SideTicks;
    if (OneOf(code, {930, 940, 2270, 2300})) return SignRoutine::CrossTicks;
    if (code == 1891) return SignRoutine::Arrow;
    if (OneOf(code, {2410, 2560})) return SignRoutine::CircleChain;
    return SignRoutine::PlainPolyline;
}

SignRoutine Range10Area(int code) {
    // These two codes keep their side ticks as areas; the other side-tick codes of Range10Line,
    // such as 840, are drawn as plain areas here.
    if (OneOf(code, {2222, 2370})) return SignRoutine::SideTicks;
    if (code == 741) return SignRoutine::CentreCross;
    return SignRoutine::Area;
}

// Codes whose marked line has no marks of its own: drawn as lines so they stay visible.
bool UnmarkedMarkedLine(int code) {
    return (code >= 3680 && code <= 3689) || (code >= 3710 && code <= 3719);
}

SignRoutine Range5Line(int code) {
    if (OneOf(code, {1581, 1582, 2541})) return SignRoutine::CrossTicks;
    if (code == 1583) return SignRoutine::FirstSegment;
    if (code == 1161) return SignRoutine::EndBar;
    if (code == 1371) return SignRoutine::Arrow;
    const int t = Tens(code);
    if (OneOf(t, {84, 85, 86, 87, 166, 167, 280, 332, 333, 342, 343, 472, 473, 475}))
        return SignRoutine::SideTicks;
    // Within groups 114 and 115 two codes break away: 1152 and 1154 become arrows, while 1153
    // stays with the vertex circles.
    if (OneOf(t, {114, 115}))
        return OneOf(code, {1152, 1154}) ? SignRoutine::Arrow : SignRoutine::VertexCircles;
    // Groups 368 and 371 are taken out again by UnmarkedMarkedLine, so 3685 gives the skipping
    // polyline and 3860 is code-marked.
    if (OneOf(t, {368, 371, 386, 397, 474}))
        return UnmarkedMarkedLine(code) ? SignRoutine::SkippingPolyline : SignRoutine::CodeMarked;
    return SignRoutine::SkippingPolyline;
}

}  // namespace

// DrawSign and ObjectPixelReach both choose through this function, so the box is sized for the
// same sign that gets drawn.
SignRoutine ChooseSign(int scaleRange, int kind, int code) {
    if (scaleRange == 10) {
        switch (kind) {
            case KindPoint:
                return SignRoutine::Picture;
            case KindLine:
                return Range10Line(code);
            case KindArea:
            case KindComposite:
                return Range10Area(code);
            default:
                return SignRoutine::None;
        }
    }
    if (scaleRange == 5) {
        switch (kind) {
            case KindPoint:
                return SignRoutine::Picture;
            case KindLine:
                return Range5Line(code);
            // Composite areas are areas here too: without this they would vanish whenever
            // the large-scale classifier is loaded.
            case KindArea:
            case KindComposite:
                return SignRoutine::Area;
            default:
                return SignRoutine::None;
        }
    }
    return SignRoutine::None;
}

namespace {

void DrawPoints(Canvas& canvas, const TObj& obj, std::span<const TGn> v,
                const PictureFile* pictures) {
    for (const TGn& p : v) {
        // A null picture file counts as nothing found, and a result of 0 leads to the fallback
        // circle at this vertex.
        const int found =
            pictures ? DrawPictureSign(canvas, *pictures, p.x, p.y, 1.0, obj.SemCode) : 0;
        if (found == 0) DrawSmallCircle(canvas, p.x, p.y);
    }
}

// An area that is not filled shows its outline; in range 5 the two marked-outline codes
// have no marks of their own and keep the plain outline too.
void DrawArea(Canvas& canvas, const Workspace& ws, std::span<const TGn> v) {
    // Range 5 tries the fill whatever the display settings say; in range 10 either NoAreaFill or
    // RasterMode is enough to suppress it. A successful fill returns at once, so the skipping
    // outline is drawn only when the fill was not tried or gave false.
    const bool tryFill = ws.ScaleRange == 5 || !(ws.display.NoAreaFill || ws.view.RasterMode);
    if (tryFill && FillClosedArea(canvas, v)) return;
    DrawSkippingPolyline(canvas, v);
}

// The lines of range 10 whose codes take a pen of their own.
void SetLinePen(Canvas& canvas, const Workspace& ws, const TObj& obj) {
    // Runs after DrawObject has set the object's own pen and overrides it on the canvas alone,
    // leaving obj unchanged. The colours for 2131 and 1490 therefore also replace the yellow of
    // RasterMode, while 902 changes just the width. A wider pen added here must also fit the
    // minimum width of 2 that ObjectPixelReach counts on.
    if (ws.ScaleRange != 10 || obj.Kind != KindLine) return;
    if (obj.SemCode == 902) canvas.SetPenWidth(2);
    if (obj.SemCode == 2131) {
        canvas.SetPenWidth(2);
        canvas.SetPenColor(kRed);
    }
    if (obj.SemCode == 1490) canvas.SetPenColor(kGreen);
}

void DrawSign(Canvas& canvas, const Workspace& ws, const TObj& obj, std::span<const TGn> v,
              const PictureFile* pictures) {
    // Figures are settled before ChooseSign, so neither kind nor code affects their shape.
    if (obj.Figure == FigureCircle || obj.Figure == FigureArc) {
        if (obj.Figure == FigureCircle)
            DrawCircleFigure(canvas, v);
        else
            DrawArcFigure(canvas, v);
    } else {
        switch (ChooseSign(ws.ScaleRange, obj.Kind, obj.SemCode)) {
            case SignRoutine::None:
                break;
            case SignRoutine::Picture:
                DrawPoints(canvas, obj, v, pictures);
                break;
            case SignRoutine::PlainPolyline:
                DrawPlainPolyline(canvas, v);
                break;
            case SignRoutine::SkippingPolyline:
                DrawSkippingPolyline(canvas, v);
                break;
            case SignRoutine::Area:
                DrawArea(canvas, ws, v);
                break;
            case SignRoutine::CrossTicks:
                DrawCrossTickLine(canvas, v);
                break;
            case SignRoutine::SideTicks:
                DrawSideTickLine(canvas, v);
                break;
            case SignRoutine::VertexCircles:
                DrawVertexCircleLine(canvas, v, obj.SemCode);
                break;
            case SignRoutine::CircleChain:
                DrawCircleChain(canvas, v, obj.SemCode);
                break;
            case SignRoutine::CodeMarked:
                DrawCodeMarkedLine(canvas, v, obj.SemCode);
                break;
            case SignRoutine::FirstSegment:
                DrawFirstSegment(canvas, v);
                break;
            case SignRoutine::EndBar:
                DrawEndBarSegment(canvas, v);
                break;
            case SignRoutine::Arrow:
                DrawArrowSegment(canvas, v);
                break;
            case SignRoutine::CentreCross:
                DrawLineWithCentreCross(canvas, v);
                break;
        }
    }
}

}  // namespace

// Running this twice changes nothing more: the vertices are already cut and the width is already
// 1. That lets a caller prepare objects beforehand and DrawObject still call it without altering
// them again.
void PrepareObjectForDrawing(const Workspace& ws, TObj& obj) {
    if (ws.ScaleRange != 5 && ws.ScaleRange != 10) return;
    // A circle or an arc is defined by its first three points; the rest are dropped for good.
    const bool figure = obj.Figure == FigureCircle || obj.Figure == FigureArc;
    if (figure && obj.Vertices.size() > 3) obj.Vertices.resize(3);
    if (ws.ScaleRange == 10 && obj.PenWidth == 0) obj.PenWidth = 1;
}

void DrawObject(Canvas& canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures,
                DrawScratch& scratch, bool sign) {
    // ObjectPixelReach answers Nothing on the strength of these two returns, so its own test must
    // change together with them.
    if (ws.ScaleRange != 5 && ws.ScaleRange != 10) return;
    if (obj.Vertices.empty()) return;
    // Must come before the transform and the pen setup: the screen points are made from the
    // shortened vertex list, and SetPenWidth takes the raised width.
    PrepareObjectForDrawing(ws, obj);

    const bool figure = obj.Figure == FigureCircle || obj.Figure == FigureArc;
    TNn& pts = scratch.Points;
    // The buffer is shared between objects, so without a sign it is emptied rather than left
    // holding the previous object's points. The span is taken after this step because filling the
    // buffer may move its storage.
    if (sign) VerticesToScreen(ws.view, obj.Vertices, pts);  // the raster transform in RasterMode
    else pts.clear();
    const std::span<const TGn> v(pts);
    canvas.SetPenColor(ws.view.RasterMode ? kYellow : obj.PenColor);
    canvas.SetPenStyle(static_cast<PenStyle>(obj.PenStyle));
    canvas.SetPenWidth(obj.PenWidth);
    canvas.SetBrushColor(obj.BrushColor);
    canvas.SetBrushStyle(static_cast<BrushStyle>(obj.BrushStyle));

    // A circle or arc keeps its own pen even if it is a range 10 line with code 2131.
    if (!figure) SetLinePen(canvas, ws, obj);
    if (sign) DrawSign(canvas, ws, obj, v, pictures);

    // Drawn after the sign and whether or not the sign was left out, with the pen and brush as the
    // steps above left them.
    if (ws.display.CharsVisible)
        for (const TChars& chars : obj.Chars) DrawChars(canvas, ws, chars, false);
}

namespace {

// The farthest any mark of the line signs lies from the segment it marks (vertex stubs 10,
// arrow barbs 6, end bars 4, cross ticks 3, circles and dots 2), with room to spare.
constexpr std::int64_t kMarkReach = 16;

// How far from its point a point object's sign can write: its picture's farthest pixel
// (pixels of their own), or the fallback circle drawn with the object's pen.
std::int64_t PictureReach(const PictureFile* pictures, std::int32_t code, std::int64_t penWidth) {
    // Looks up the same code as DrawPoints; with no picture, the reach is that of the small
    // circle. A pen counted as 2 gives 2 + 2 + 1 = 5.
    const PictureRecord* picture = pictures ? pictures->Find(code) : nullptr;
    if (!picture) return 2 + penWidth + 1;
    std::int64_t reach = 0;
    // The limit holds the loop to kPictureMaxPixels entries even if Count is larger.
    const int count = std::min<int>(picture->Count, kPictureMaxPixels);
    for (int k = 0; k < count; ++k) {
        // Takes the larger of the two axis distances from the anchor, as one reach serves all four
        // sides of the box. With an anchor at 3, a lone pixel at X = 9, Y = 1 gives 6, returned as
        // 7.
        reach = std::max<std::int64_t>(
            reach, std::abs(static_cast<std::int64_t>(picture->X[k]) - kPictureAnchor));
        reach = std::max<std::int64_t>(
            reach, std::abs(static_cast<std::int64_t>(picture->Y[k]) - kPictureAnchor));
    }
    return reach + 1;
}

}  // namespace

PixelReach ObjectPixelReach(const Workspace& ws, const TObj& obj, std::span<const TGn> screen,
                            const PictureFile* pictures) {
    if ((ws.ScaleRange != 5 && ws.ScaleRange != 10) || obj.Vertices.empty() || screen.empty())
        return {PixelReach::Nothing};  // DrawObject returns before touching the canvas
    PixelReach r;
    // r still has its default What, Unbounded. Chars has not been worked out yet, so its false
    // here does not mean that no characteristics are shown.
    if (obj.Figure == FigureCircle || obj.Figure == FigureArc) return r;
    const SignRoutine sign = ChooseSign(ws.ScaleRange, obj.Kind, obj.SemCode);
    r.Chars = ws.display.CharsVisible && !obj.Chars.empty();
    if (r.Chars && sign == SignRoutine::CodeMarked) return r;
    r.What = PixelReach::Box;
    // Starting from the first point rather than from zero keeps the origin out of the box; screen
    // is known not to be empty here.
    r.Left = r.Right = screen.front().x;
    r.Top = r.Bottom = screen.front().y;
    for (const TGn& p : screen) {
        r.Left = std::min<std::int64_t>(r.Left, p.x);
        r.Right = std::max<std::int64_t>(r.Right, p.x);
        r.Top = std::min<std::int64_t>(r.Top, p.y);
        r.Bottom = std::max<std::int64_t>(r.Bottom, p.y);
    }
    // A wide pen's dot, or the widest pen a sign takes (2).
    const std::int64_t pen =
        std::max<std::int64_t>(std::abs(static_cast<std::int64_t>(obj.PenWidth)), 2);
    // For a line with PenWidth 1 the margin is 2 + 16 = 18, so points spanning x from 100 to 140
    // give a box from 82 to 158. With PenWidth 5 it is 21. Any new mark longer than kMarkReach
    // needs that constant raised, or the box would miss pixels.
    const std::int64_t margin =
        sign == SignRoutine::Picture ? PictureReach(pictures, obj.SemCode, pen) : pen + kMarkReach;
    r.Left -= margin;
    r.Top -= margin;
    r.Right += margin;
    r.Bottom += margin;
    return r;
}

// Leaves sign at its default of true and makes a new point buffer on each call, which is why loops
// over many objects should pass their own DrawScratch.
void DrawObject(Canvas& canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures) {
    DrawScratch scratch;
    DrawObject(canvas, ws, obj, pictures, scratch);
}

}  // namespace travik
