// The view transform between ground metres and picture pixels, the fitting of the scale to
// the screen and the scale shown to the user. Over an oriented raster the orientation's
// transform takes the place of the view bounds.
#pragma once

#include <cmath>

#include "model/Obj.h"
#include "model/Workspace.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace travik {

// Ground (X north, Y east) to the window pixel. The view's whole picture puts a point at
// x = (Y - YMin) * ViewScale and y = (XMax - X) * ViewScale, each rounded to the nearest
// integer, halves to even; the window shows that picture from (OriginX, OriginY), which is
// taken off the rounded pixel, so that moving the window by whole pixels moves every point
// by exactly as many. With RasterMode on the scan position of the orientation instead
// (GroundToRasterAt), taken to the window at RasterZoom (RasterToWindow).
TGn WorldToScreen(const ViewState& view, double X, double Y);
inline TGn WorldToScreen(const ViewState& view, const TXY& p) {
    return WorldToScreen(view, p.X, p.Y);
}
inline TGn WorldToScreen(const Workspace& ws, const TXY& p) {
    return WorldToScreen(ws.view, p.X, p.Y);
}

// How far from the picture's corner a pixel may lie: a point farther off is held there, so
// that the sizes a sign or a characteristic adds to its pixel stay within the int range.
// No picture is a thousandth of it.
inline constexpr int kScreenPixelReach = 1 << 30;

// A pixel of the view's whole picture seen from the window's corner, held within the reach.
inline int ShiftToWindow(int pixel, int origin) {
    const long long v = static_cast<long long>(pixel) - origin;
    if (v > kScreenPixelReach) return kScreenPixelReach;
    if (v < -kScreenPixelReach) return -kScreenPixelReach;
    return static_cast<int>(v);
}

// Over a scan: a scan position (column, row in real numbers, pixel centres at whole
// numbers) to its window pixel, and a window pixel back to the scan position at its centre.
// At RasterZoom 1 and the origin at the scan's corner both are the identity on whole pixels.
TGn RasterToWindow(const ViewState& view, double column, double row);
struct ScanPosition {
    double Column = 0;
    double Row = 0;
};
ScanPosition WindowToRaster(const ViewState& view, double x, double y);
// The scan pixel a window pixel shows (the one whose square holds the window pixel's
// centre).
TGn ScanPixelAt(const ViewState& view, int x, int y);

// WorldToScreen prepared once for many points (a whole object, a whole map). ViewScale is
// an extended real; the products are formed in double, which agrees with the extended
// result except within a hair of a half, and only there is the pixel worked out again in
// extended precision. So every pixel is the extended one, at the speed of double.
class ScreenMapper {
public:
    explicit ScreenMapper(const ViewState& view)
        : view_(view), scale_(static_cast<double>(view.ViewScale)) {}

    TGn operator()(double X, double Y) const {
        TGn p;
        if (view_.RasterMode || !Round((Y - view_.YMin) * scale_, p.x) ||
            !Round((view_.XMax - X) * scale_, p.y))
            return Exact(X, Y);
        return {ShiftToWindow(p.x, view_.OriginX), ShiftToWindow(p.y, view_.OriginY)};
    }
    TGn operator()(const TXY& v) const { return (*this)(v.X, v.Y); }

private:
    // Nearest integer in the default rounding mode (halves to even); false when the value
    // is out of range, NaN, or so close to a half that double cannot decide it.
    static bool Round(double v, int& out) {
        if (!(v > -kScreenPixelReach + 1.0 && v < kScreenPixelReach - 1.0)) return false;
#if defined(__SSE2__)
        const int i = _mm_cvtsd_si32(_mm_set_sd(v));
#else
        const int i = static_cast<int>(std::lrint(v));
#endif
        if (std::fabs(std::fabs(v - i) - 0.5) < 1e-6) return false;
        out = i;
        return true;
    }
    TGn Exact(double X, double Y) const;

    const ViewState& view_;
    double scale_;
};

// Window pixel to ground, not rounded: X = XMax - (y + OriginY) / ViewScale and
// Y = (x + OriginX) / ViewScale + YMin, or over a scan RasterToGroundAt of WindowToRaster.
// A view without a scale yet (ViewScale 0) maps every pixel to its top-left corner
// (XMax, YMin) rather than to infinities.
TXY ScreenToWorld(const ViewState& view, int x, int y);
inline TXY ScreenToWorld(const ViewState& view, const TGn& p) {
    return ScreenToWorld(view, p.x, p.y);
}
inline TXY ScreenToWorld(const Workspace& ws, const TGn& p) {
    return ScreenToWorld(ws.view, p.x, p.y);
}

// The pixel positions of the given vertices, into `out` (its capacity is reused).
void VerticesToScreen(const ViewState& view, const std::vector<TXY>& vertices, TNn& out);

// ViewScale := screen width in pixels / (YMax - YMin); left as it is when the view has no
// east-west extent.
void FitViewScale(ViewState& view, int screenWidthPixels);

// The size of the picture that shows the whole view at ViewScale: width (YMax - YMin) and
// height (XMax - XMin) times ViewScale, rounded halves to even.
struct PictureSize {
    int Width = 0;
    int Height = 0;
};
PictureSize ViewPictureSize(const ViewState& view);

// The scale 1 : N shown in the status bar for a picture `imageHeight` pixels high showing
// the view's north-south extent, taking 3.25 screen pixels per millimetre:
// N = (XMax - XMin) / (H / 3.25) * 1000. A picture without height has no scale: 0.
inline constexpr double kScreenPixelsPerMillimetre = 3.25;
double ScaleDenominator(const ViewState& view, int imageHeight);

// Zooming in on a rectangle dragged on the window between corners a and b, in either
// order (taken to the view's whole picture through the origin): the rectangle's ground extent becomes the view, fitted to the screen and then
// magnified 1.447 times. A rectangle without width or height, or a view without a scale,
// is refused (false) and leaves the view as it was.
inline constexpr long double kZoomInFactor = 1.447L;
bool ZoomToRectangle(ViewState& view, const TGn& a, const TGn& b, int screenWidthPixels);

// Zooming out: ViewScale halved and both extents doubled about the view's centre, so the
// picture keeps its size and shows four times the ground.
void ZoomOutView(ViewState& view);

}  // namespace travik
