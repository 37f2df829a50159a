// Hit tests on the picture. A find press on a large map walks every vertex, so the loops
// here allocate nothing per object (PointList keeps its capacity) and reject a segment by
// its bounding box before the exact test.
#include "model/HitTest.h"

#include <algorithm>
#include <cstdlib>

#include "geodesy/Angles.h"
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

bool InCodeFilter(const DisplaySwitches& d, int code) {
    return std::find(d.CodeFilter.begin(), d.CodeFilter.end(), code) != d.CodeFilter.end();
}

ObjectHit Search(Workspace& ws, TGn& click, size_t from, bool filtered) {
    MapState& map = ws.map;
    const bool filter = filtered && ws.display.CodeFilterOn;
    for (size_t k = from; k < map.ObjectList.size(); ++k) {
        TObj& obj = *map.ObjectList[k];
        if (filter && !InCodeFilter(ws.display, obj.SemCode)) continue;
        ObjectHit hit = TestObject(ws, obj, click);
        if (hit) {
            map.CurrentObject = &obj;
            return hit;
        }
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

ObjectHit FindVertexAt(const Workspace& ws, TGn& click) {
    for (const auto& o : ws.map.ObjectList) {
        const TObj& obj = *o;
        for (size_t i = 0; i < obj.Vertices.size(); ++i) {
            const TGn p = WorldToScreen(ws.view, obj.Vertices[i]);
            if (!NearVertex(click, p)) continue;
            ObjectHit hit;
            hit.Object = o.get();
            hit.Number = obj.Number;
            hit.Index = static_cast<int>(i);
            hit.X = obj.Vertices[i].X;
            hit.Y = obj.Vertices[i].Y;
            hit.OnVertex = true;
            click = p;
            return hit;
        }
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
