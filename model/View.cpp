// The view transform and the view's scale.
#include "model/View.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/RasterTransform.h"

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

}  // namespace

TGn ScreenMapper::Exact(double X, double Y) const {
    if (view_.RasterMode) {
        const RasterPixel p = GroundToRaster(view_.Orientation, X, Y);
        return {p.Column, p.Row};
    }
    const long double s = view_.ViewScale;
    return {RoundPixel((static_cast<long double>(Y) - view_.YMin) * s),
            RoundPixel((static_cast<long double>(view_.XMax) - X) * s)};
}

TGn WorldToScreen(const ViewState& view, double X, double Y) { return ScreenMapper(view)(X, Y); }

TXY ScreenToWorld(const ViewState& view, int x, int y) {
    if (view.RasterMode) {
        const GroundPoint g = RasterToGround(view.Orientation, x, y);
        return {g.X, g.Y};
    }
    const long double s = view.ViewScale;
    if (s == 0) return {view.XMax, view.YMin};
    return {static_cast<double>(view.XMax - y / s), static_cast<double>(x / s + view.YMin)};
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
    const int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
    const int y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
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
