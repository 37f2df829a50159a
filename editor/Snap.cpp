#include "editor/Snap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/MapDocument.h"
#include "model/ObjectIndex.h"
#include "model/View.h"

namespace travik {

namespace {

struct RealPixel {
    double x = 0, y = 0;
};

// A ground point's pixel in real numbers, so that the nearest point of a segment is found
// where it is and not on the rounded pixels; over a raster the orientation's pixel.
class PixelMapper {
public:
    explicit PixelMapper(const ViewState& view)
        : view_(view), scale_(static_cast<double>(view.ViewScale)), rounded_(view) {}
    RealPixel operator()(const TXY& p) const {
        if (view_.RasterMode) {
            const TGn q = rounded_(p);
            return {static_cast<double>(q.x), static_cast<double>(q.y)};
        }
        return {(p.Y - view_.YMin) * scale_ - view_.OriginX, (view_.XMax - p.X) * scale_ - view_.OriginY};
    }

private:
    const ViewState& view_;
    double scale_;
    ScreenMapper rounded_;
};

// The ground box holding every pixel within `reach` of `mouse`.
GroundBox GroundWindowOf(const Workspace& ws, TGn mouse, int reach) {
    GroundBox box{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // The corners a pixel further out, so that the rounding of pixels never leaves a
    // vertex out.
    for (int dx : {-reach - 1, reach + 1})
        for (int dy : {-reach - 1, reach + 1}) {
            const TXY p = ScreenToWorld(ws, TGn{mouse.x + dx, mouse.y + dy});
            box.XMin = std::min(box.XMin, p.X), box.XMax = std::max(box.XMax, p.X);
            box.YMin = std::min(box.YMin, p.Y), box.YMax = std::max(box.YMax, p.Y);
        }
    return box;
}

bool Finite(const TXY& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

}  // namespace

SnapTarget FindSnapTarget(Workspace& ws, TGn mouse, int tolerance, const TObj* skip) {
    const PixelMapper toPixel(ws.view);
    const double mx = mouse.x, my = mouse.y;
    const double tol2 = static_cast<double>(tolerance) * tolerance;
    auto dist2 = [&](const RealPixel& p) { return (p.x - mx) * (p.x - mx) + (p.y - my) * (p.y - my); };

    SnapTarget vertex, segment;
    double vertexD2 = tol2, segmentD2 = tol2;
    auto look = [&](const TObj& o) {
        if (&o == skip) return;
        const auto& v = o.Vertices;
        RealPixel prev{};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!Finite(v[i])) continue;
            const RealPixel p = toPixel(v[i]);
            const double d2 = dist2(p);
            if (d2 <= vertexD2 && !(vertex && d2 == vertexD2)) {
                vertexD2 = d2;
                vertex = {SnapKind::Vertex, v[i], {}, &o, static_cast<int>(i)};
            }
            // Point objects are signs at their vertices: no segments between them.
            if (i > 0 && o.Kind != KindPoint && Finite(v[i - 1])) {
                const double ex = p.x - prev.x, ey = p.y - prev.y;
                const double len2 = ex * ex + ey * ey;
                if (len2 > 0) {
                    double t = ((mx - prev.x) * ex + (my - prev.y) * ey) / len2;
                    t = std::clamp(t, 0.0, 1.0);
                    const RealPixel q{prev.x + t * ex, prev.y + t * ey};
                    const double s2 = dist2(q);
                    if (s2 <= segmentD2 && !(segment && s2 == segmentD2)) {
                        segmentD2 = s2;
                        const TXY& a = v[i - 1];
                        segment = {SnapKind::Segment,
                                   {a.X + t * (v[i].X - a.X), a.Y + t * (v[i].Y - a.Y)},
                                   {},
                                   &o,
                                   static_cast<int>(i - 1)};
                    }
                }
            }
            prev = p;
        }
    };

    MapState& map = ws.map;
    const GroundBox window = GroundWindowOf(ws, mouse, tolerance);
    const std::vector<std::int32_t>* near = nullptr;
    // While a step is open an object may be between its touch and its change: the list is
    // walked, as the find does then.
    if (!StepOpen(map)) {
        if (ObjectIndex* index = ObjectIndexOf(map)) {  // built by the first question
            index->Update(map.ObjectList);
            near = index->Near(map.ObjectList, window, 0);
        }
    }
    if (near != nullptr) {
        for (std::int32_t k : *near) look(*map.ObjectList[static_cast<size_t>(k)]);
    } else {
        for (const auto& o : map.ObjectList) {
            // Objects whose box lies beside the window are passed over without their
            // pixels.
            bool meets = false, any = false;
            GroundBox b{};
            for (const TXY& p : o->Vertices) {
                if (!Finite(p)) {
                    meets = true;  // pixels anywhere: looked at
                    break;
                }
                if (!any) b = {p.X, p.X, p.Y, p.Y}, any = true;
                b.XMin = std::min(b.XMin, p.X), b.XMax = std::max(b.XMax, p.X);
                b.YMin = std::min(b.YMin, p.Y), b.YMax = std::max(b.YMax, p.Y);
            }
            if (any && !(b.XMax < window.XMin || b.XMin > window.XMax || b.YMax < window.YMin ||
                         b.YMin > window.YMax))
                meets = true;
            if (meets) look(*o);
        }
    }

    SnapTarget out;
    if (vertex) {
        out = vertex;
    } else {
        double nodeD2 = tol2;
        for (const auto& u : map.NodeList) {
            const TXY p{u->X, u->Y};
            if (!Finite(p)) continue;
            const double d2 = dist2(toPixel(p));
            if (d2 <= nodeD2 && !(out && d2 == nodeD2)) {
                nodeD2 = d2;
                out = {SnapKind::Node, p, {}, nullptr, u->Number};
            }
        }
        if (!out && segment) out = segment;
    }
    if (out) out.Pixel = WorldToScreen(ws.view, out.Ground);
    return out;
}

const SnapTarget& Snapping::Track(Workspace& ws, TGn mouse, bool applies, const TObj* skip) {
    Shown = applies && On && !Suspended ? FindSnapTarget(ws, mouse, Tolerance, skip) : SnapTarget{};
    return Shown;
}

const TXY* Snapping::ExactGround(TGn pixel) const {
    return Shown && Shown.Pixel == pixel ? &Shown.Ground : nullptr;
}

TXY Snapping::GroundOf(const Workspace& ws, TGn pixel) const {
    if (const TXY* g = ExactGround(pixel)) return *g;
    return ScreenToWorld(ws, pixel);
}

}  // namespace travik
