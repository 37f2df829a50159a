// The view transform and the view's scale.
#include "model/View.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/RasterTransform.h"
#include "geodesy/Rounding.h"

namespace travik {

namespace {

// Nearest integer, halves to even (the default rounding mode), in the extended precision
// that ViewScale is kept in; out-of-range values are clamped and NaN gives 0 so that a
// far-off point still gets a defined pixel. llrint, unlike nearbyint on long double, is a
// single instruction here, and a find press rounds two values per vertex of the map.
int RoundPixel(long double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<long double>(kScreenPixelReach)) return kScreenPixelReach;
    if (v <= static_cast<long double>(-kScreenPixelReach)) return -kScreenPixelReach;
    return static_cast<int>(std::llrint(v));
}

// A window pixel over a scan: the rounded position less the origin, within the int range
// (a scan pixel is never clamped to the picture's reach, as it never was).
int ScanToWindow(double v, int origin) {
    const long long r = static_cast<long long>(RoundHalfEven(v)) - origin;
    return static_cast<int>(std::clamp<long long>(r, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// The zoom a scan is shown at; anything but a positive finite number is one to one.
double ZoomOf(const ViewState& view) {
    const double z = view.RasterZoom;
    return z > 0 && std::isfinite(z) ? z : 1.0;
}

}  // namespace

TGn RasterToWindow(const ViewState& view, double column, double row) {
    const double z = ZoomOf(view);
    // Scan pixel c covers window pixels [c * z, (c + 1) * z); its centre goes to the
    // middle of them, which at zoom 1 is c itself.
    if (z == 1.0) return {ScanToWindow(column, view.OriginX), ScanToWindow(row, view.OriginY)};
    return {ScanToWindow((column + 0.5) * z - 0.5, view.OriginX),
            ScanToWindow((row + 0.5) * z - 0.5, view.OriginY)};
}

ScanPosition WindowToRaster(const ViewState& view, double x, double y) {
    const double z = ZoomOf(view);
    const double wx = x + view.OriginX;
    const double wy = y + view.OriginY;
    if (z == 1.0) return {wx, wy};
    return {(wx + 0.5) / z - 0.5, (wy + 0.5) / z - 0.5};
}

TGn ScanPixelAt(const ViewState& view, int x, int y) {
    const double z = ZoomOf(view);
    const double wx = static_cast<double>(x) + view.OriginX;
    const double wy = static_cast<double>(y) + view.OriginY;
    const auto whole = [](double v) {
        return static_cast<int>(std::clamp(std::floor(v), double(std::numeric_limits<int>::min()),
                                           double(std::numeric_limits<int>::max())));
    };
    return {whole((wx + 0.5) / z), whole((wy + 0.5) / z)};
}

TGn ScreenMapper::Exact(double X, double Y) const {
    if (view_.RasterMode) {
        const RasterPosition p = GroundToRasterAt(view_.Orientation, X, Y);
        return RasterToWindow(view_, p.Column, p.Row);
    }
    const long double s = view_.ViewScale;
    return {ShiftToWindow(RoundPixel((static_cast<long double>(Y) - view_.YMin) * s), view_.OriginX),
            ShiftToWindow(RoundPixel((static_cast<long double>(view_.XMax) - X) * s), view_.OriginY)};
}

TGn WorldToScreen(const ViewState& view, double X, double Y) { return ScreenMapper(view)(X, Y); }

TXY ScreenToWorld(const ViewState& view, int x, int y) {
    if (view.RasterMode) {
        const ScanPosition p = WindowToRaster(view, x, y);
        const GroundPoint g = RasterToGroundAt(view.Orientation, p.Column, p.Row);
        return {g.X, g.Y};
    }
    const long double s = view.ViewScale;
    if (s == 0) return {view.XMax, view.YMin};
    const long double wx = static_cast<long double>(x) + view.OriginX;
    const long double wy = static_cast<long double>(y) + view.OriginY;
    return {static_cast<double>(view.XMax - wy / s), static_cast<double>(wx / s + view.YMin)};
}

void VerticesToScreen(const ViewState& view, const std::vector<TXY>& vertices, TNn& out) {
    // Sized first and written through a pointer: a push_back per vertex kept the loop from
    // being a plain pass over the vertices.
    out.resize(vertices.size());
    const ScreenMapper toScreen(view);
    TGn* dst = out.data();
    for (const TXY& v : vertices) *dst++ = toScreen(v);
}

void FitViewScale(ViewState& view, int screenWidthPixels) {
    const double extent = view.YMax - view.YMin;
    if (extent != 0) view.ViewScale = static_cast<long double>(screenWidthPixels) / extent;
}

PictureSize ViewPictureSize(const ViewState& view) {
    const long double s = view.ViewScale;
    return {RoundPixel((static_cast<long double>(view.YMax) - view.YMin) * s),
            RoundPixel((static_cast<long double>(view.XMax) - view.XMin) * s)};
}

double ScaleDenominator(const ViewState& view, int imageHeight) {
    if (imageHeight == 0) return 0;
    return (view.XMax - view.XMin) / (imageHeight / kScreenPixelsPerMillimetre) * 1000;
}

bool ZoomToRectangle(ViewState& view, const TGn& a, const TGn& b, int screenWidthPixels) {
    const long double s = view.ViewScale;
    if (!(s > 0) || a.x == b.x || a.y == b.y) return false;
    // The corners in pixels of the view's whole picture.
    const long double x1 = static_cast<long double>(std::min(a.x, b.x)) + view.OriginX;
    const long double x2 = static_cast<long double>(std::max(a.x, b.x)) + view.OriginX;
    const long double y1 = static_cast<long double>(std::min(a.y, b.y)) + view.OriginY;
    const long double y2 = static_cast<long double>(std::max(a.y, b.y)) + view.OriginY;
    const double north = static_cast<double>(view.XMax - y1 / s);
    const double south = static_cast<double>(view.XMax - y2 / s);
    const double west = static_cast<double>(view.YMin + x1 / s);
    const double east = static_cast<double>(view.YMin + x2 / s);
    view.XMax = north;
    view.XMin = south;
    view.YMin = west;
    view.YMax = east;
    FitViewScale(view, screenWidthPixels);
    view.ViewScale *= kZoomInFactor;
    return true;
}

void ZoomOutView(ViewState& view) {
    view.ViewScale /= 2;
    const double cx = (view.XMax + view.XMin) / 2, dx = view.XMax - view.XMin;
    const double cy = (view.YMax + view.YMin) / 2, dy = view.YMax - view.YMin;
    view.XMax = cx + dx;
    view.XMin = cx - dx;
    view.YMax = cy + dy;
    view.YMin = cy - dy;
}

}  // namespace travik
