// Hit tests on the picture. A find or picket press on a large map without an index walks
// every vertex of every object, so the walk allocates nothing and works on unrounded pixel
// positions first: an object with no vertex or segment anywhere near the click is passed
// over without rounding a single pixel, and only an object that might be hit is tested
// exactly (which rebuilds PointList for it, reusing its capacity). The result is the same as
// testing every object exactly, since the first test only throws away what the exact rules
// can never hit. With the map's index both searches look only at the objects it gives.
#include "model/HitTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "geodesy/Angles.h"
#include "model/MapDocument.h"
#include "model/ObjectIndex.h"
#include "model/View.h"

namespace travik {

namespace {

// A click farther than this from a segment's bounding box cannot pass the segment test:
// a hit lies under 4.5 pixels off the line and at most 1.25 pixels past an end.
constexpr long long kSegmentReach = 6;

bool NearSegmentBox(const TGn& c, const TGn& a, const TGn& b) {
    const long long cx = c.x, cy = c.y;
    return cx >= static_cast<long long>(std::min(a.x, b.x)) - kSegmentReach &&
           cx <= static_cast<long long>(std::max(a.x, b.x)) + kSegmentReach &&
           cy >= static_cast<long long>(std::min(a.y, b.y)) - kSegmentReach &&
           cy <= static_cast<long long>(std::max(a.y, b.y)) + kSegmentReach;
}

// The vertex and segment tests over pixels already computed.
ObjectHit TestPixels(TObj& obj, const TNn& px, TGn& click) {
    ObjectHit hit;
    const size_t n = px.size();
    for (size_t i = 0; i < n; ++i) {
        if (NearVertex(click, px[i])) {
            hit.Object = &obj;
            hit.Number = obj.Number;
            hit.Index = static_cast<int>(i);
            hit.X = obj.Vertices[i].X;
            hit.Y = obj.Vertices[i].Y;
            hit.OnVertex = true;
            click = px[i];
            return hit;
        }
        if (i + 1 < n && NearSegmentBox(click, px[i], px[i + 1]) &&
            OnSegment(click, px[i], px[i + 1])) {
            hit.Object = &obj;
            hit.Number = obj.Number;
            hit.Index = static_cast<int>(i);
            return hit;
        }
    }
    return hit;
}

// The ground rectangle around a click outside which nothing can be hit: the click's pixel
// window, `reach` pixels each way, taken back to the ground (over an oriented raster,
// through the inverse of the affine map that GroundToRaster rounds, taking the bounding
// box of the window's four corners). An object whose vertices all lie beyond one side of
// it has no vertex and no segment under the click, so it is passed over after a min/max
// walk over its vertices, without working out a single pixel. Without a usable scale or
// orientation there is no window and every object is tested exactly.
class GroundWindow {
public:
    GroundWindow(const ViewState& view, const TGn& click, double reach) {
        const double left = click.x - reach, right = click.x + reach;
        const double top = click.y - reach, bottom = click.y + reach;
        if (view.RasterMode) {
            // The window's corners on the scan; the zoom keeps them in the same order.
            const ScanPosition a = WindowToRaster(view, left, top);
            const ScanPosition b = WindowToRaster(view, right, bottom);
            FromOrientation(view.Orientation, a.Column, b.Column, a.Row, b.Row);
            return;
        }
        const double s = static_cast<double>(view.ViewScale);
        valid_ = s > 0 && std::isfinite(s);
        if (!valid_) return;
        const double ox = view.OriginX, oy = view.OriginY;
        yLo_ = view.YMin + (left + ox) / s;
        yHi_ = view.YMin + (right + ox) / s;
        xLo_ = view.XMax - (bottom + oy) / s;
        xHi_ = view.XMax - (top + oy) / s;
    }

    bool Valid() const { return valid_; }
    GroundBox Box() const { return {xLo_, xHi_, yLo_, yHi_}; }

    bool MayTouch(const TObj& obj) const {
        if (!valid_) return true;
        const auto& v = obj.Vertices;
        if (v.empty()) return false;
        double xMin = v[0].X, xMax = v[0].X, yMin = v[0].Y, yMax = v[0].Y;
        // A vertex at NaN or infinity gets a clamped or zero pixel: the exact test decides.
        bool odd = false;
        for (const TXY& p : v) {
            xMin = std::min(xMin, p.X);
            xMax = std::max(xMax, p.X);
            yMin = std::min(yMin, p.Y);
            yMax = std::max(yMax, p.Y);
            odd |= !std::isfinite(p.X + p.Y);
        }
        return odd || !(xMax < xLo_ || xMin > xHi_ || yMax < yLo_ || yMin > yHi_);
    }

    bool MayTouch(const TXY& p) const {
        if (!valid_) return true;
        if (!std::isfinite(p.X + p.Y)) return true;
        return !(p.X < xLo_ || p.X > xHi_ || p.Y < yLo_ || p.Y > yHi_);
    }

private:
    // GroundToRaster before rounding: with u = MeanX - X and w = MeanY - Y,
    // column - MeanU = m00 u + m01 w and row + MeanV = m10 u + m11 w.
    void FromOrientation(const OrientationRecord& o, double left, double right, double top,
                         double bottom) {
        if (o.StretchX == 0 || o.StretchY == 0 || o.PixelSize == 0) return;
        const double sx = o.StretchX * o.PixelSize, sy = o.StretchY * o.PixelSize;
        const double m00 = -o.CorrB / sx, m01 = -(1 - o.CorrA) / sy;
        const double m10 = (1 - o.CorrA) / sx, m11 = -o.CorrB / sy;
        const double det = m00 * m11 - m01 * m10;
        if (det == 0 || !std::isfinite(det)) return;
        xLo_ = yLo_ = std::numeric_limits<double>::infinity();
        xHi_ = yHi_ = -std::numeric_limits<double>::infinity();
        for (double col : {left, right}) {
            for (double row : {top, bottom}) {
                const double dc = col - o.MeanU, dr = row + o.MeanV;
                const double u = (m11 * dc - m01 * dr) / det;
                const double w = (m00 * dr - m10 * dc) / det;
                const double x = o.MeanX - u, y = o.MeanY - w;
                xLo_ = std::min(xLo_, x);
                xHi_ = std::max(xHi_, x);
                yLo_ = std::min(yLo_, y);
                yHi_ = std::max(yHi_, y);
            }
        }
        valid_ = std::isfinite(xLo_) && std::isfinite(xHi_) && std::isfinite(yLo_) &&
                 std::isfinite(yHi_);
    }

    bool valid_ = false;
    double xLo_ = 0, xHi_ = 0, yLo_ = 0, yHi_ = 0;
};

// Half a pixel of rounding and a pixel and a half of slack beyond each exact reach.
constexpr double kSegmentWindow = kSegmentReach + 2;
constexpr double kVertexWindow = kVertexTolerance + 1;

bool InCodeFilter(const DisplaySwitches& d, int code) {
    return std::find(d.CodeFilter.begin(), d.CodeFilter.end(), code) != d.CodeFilter.end();
}

// Whether every finite vertex of the map gets its pixel well inside the int range in this
// view. A pixel clamped at the end of the range would put a segment where its ground does
// not go; the map of ground to pixels is affine, so the corners of the vertices' box tell.
bool PixelsInRange(const ViewState& view, const GroundBox& extent) {
    constexpr long long kFar = 1LL << 30;
    const ScreenMapper toScreen(view);
    for (double x : {extent.XMin, extent.XMax}) {
        for (double y : {extent.YMin, extent.YMax}) {
            const TGn p = toScreen(x, y);
            if (std::llabs(p.x) >= kFar || std::llabs(p.y) >= kFar) return false;
        }
    }
    return true;
}

// With the map's index, only the objects with a segment in the window are looked at, in
// list order, and each still goes through the same tests. A hit lies under 5 pixels from the
// segment's pixels (a vertex hit under 3 from the vertex), which lie within a pixel of where
// the ground segment runs: inside the window, 8 pixels each way. So the index gives every
// object the tests could find, and the object found is the one the walk over the whole list
// finds. While a step is open an object may be between its touch and its change: the list
// is walked.
const std::vector<std::int32_t>* IndexedCandidates(MapState& map, const ViewState& view,
                                                   const GroundWindow& near, size_t from) {
    if (!near.Valid() || StepOpen(map)) return nullptr;
    ObjectIndex* index = ObjectIndexOf(map);
    if (index == nullptr) return nullptr;
    index->Update(map.ObjectList);
    const GroundBox* extent = index->Extent();
    if (extent != nullptr && !PixelsInRange(view, *extent)) return nullptr;
    return index->Near(map.ObjectList, near.Box(), from);
}

// The vertex find asks the index for the objects with a vertex in its window and tests
// them, in list order, exactly as the walk tests every object: the walk passes over each
// vertex outside the same window before working out its pixel, so an object the index leaves
// out is one in which the walk would find nothing. No pixel outside the window is looked at,
// so a clamped pixel far off changes nothing here. As for the segments, the list is walked
// while a step is open.
const std::vector<std::int32_t>* IndexedVertexCandidates(MapState& map, const GroundWindow& near) {
    if (!near.Valid() || StepOpen(map)) return nullptr;
    ObjectIndex* index = ObjectIndexOf(map);
    if (index == nullptr) return nullptr;
    index->Update(map.ObjectList);
    return index->NearVertices(map.ObjectList, near.Box());
}

ObjectHit Search(Workspace& ws, TGn& click, size_t from, bool filtered) {
    MapState& map = ws.map;
    const bool filter = filtered && ws.display.CodeFilterOn;
    const GroundWindow near(ws.view, click, kSegmentWindow);
    ObjectHit hit;
    auto hits = [&](TObj& obj) {
        if (filter && !InCodeFilter(ws.display, obj.SemCode)) return false;
        if (!near.MayTouch(obj)) return false;
        hit = TestObject(ws, obj, click);
        if (!hit) return false;
        map.CurrentObject = &obj;
        return true;
    };
    if (const auto* candidates = IndexedCandidates(map, ws.view, near, from)) {
        for (std::int32_t k : *candidates)
            if (hits(*map.ObjectList[static_cast<size_t>(k)])) return hit;
    } else {
        for (size_t k = from; k < map.ObjectList.size(); ++k)
            if (hits(*map.ObjectList[k])) return hit;
    }
    map.PointList.clear();
    return {};
}

}  // namespace

bool NearVertex(const TGn& click, const TGn& vertex) {
    return std::llabs(static_cast<long long>(click.x) - vertex.x) < kVertexTolerance &&
           std::llabs(static_cast<long long>(click.y) - vertex.y) < kVertexTolerance;
}

bool OnSegment(const TGn& click, const TGn& p1, const TGn& p2) {
    return PointOnSegment(p1.x, p1.y, p2.x, p2.y, click.x, click.y);
}

ObjectHit TestObject(Workspace& ws, TObj& obj, TGn& click) {
    VerticesToScreen(ws.view, obj.Vertices, ws.map.PointList);
    return TestPixels(obj, ws.map.PointList, click);
}

ObjectHit FindObjectAt(Workspace& ws, TGn& click) { return Search(ws, click, 0, true); }

ObjectHit FindNextObjectAt(Workspace& ws, TGn& click, const TObj* after) {
    const int pos = ObjectPosition(ws.map, after);
    return Search(ws, click, static_cast<size_t>(pos + 1), false);
}

ObjectHit FindVertexAt(Workspace& ws, TGn& click) {
    const ScreenMapper toScreen(ws.view);
    const GroundWindow near(ws.view, click, kVertexWindow);
    ObjectHit hit;
    auto hits = [&](TObj& obj) {
        for (size_t i = 0; i < obj.Vertices.size(); ++i) {
            if (!near.MayTouch(obj.Vertices[i])) continue;
            const TGn p = toScreen(obj.Vertices[i]);
            if (!NearVertex(click, p)) continue;
            hit.Object = &obj;
            hit.Number = obj.Number;
            hit.Index = static_cast<int>(i);
            hit.X = obj.Vertices[i].X;
            hit.Y = obj.Vertices[i].Y;
            hit.OnVertex = true;
            click = p;
            return true;
        }
        return false;
    };
    const ObjectListT& list = ws.map.ObjectList;
    if (const auto* candidates = IndexedVertexCandidates(ws.map, near)) {
        for (std::int32_t k : *candidates)
            if (hits(*list[static_cast<size_t>(k)])) return hit;
    } else {
        for (const auto& o : list)
            if (hits(*o)) return hit;
    }
    return {};
}

int ObjectPosition(const MapState& map, const TObj* obj) {
    if (obj == nullptr) return -1;
    for (size_t k = 0; k < map.ObjectList.size(); ++k)
        if (map.ObjectList[k].get() == obj) return static_cast<int>(k);
    return -1;
}

}  // namespace travik
