// The view transform and the view's scale.
#include "model/View.h"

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
    if (v >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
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
    out.clear();
    out.reserve(vertices.size());
    const ScreenMapper toScreen(view);
    for (const TXY& v : vertices) out.push_back(toScreen(v));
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

}  // namespace travik
