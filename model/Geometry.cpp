// Geometric edits of the current object.
#include "model/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/Angles.h"
#include "model/HitTest.h"
#include "model/MapDocument.h"
#include "model/Objects.h"
#include "model/View.h"

namespace travik {

namespace {

// An empty list refuses every index, and the sign is tested before the cast, so a negative i never
// turns into a huge unsigned number.
bool IsIndex(int i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

// Pixel arithmetic that cannot overflow: positions of far-off points are clamped.
int ClampPixel(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An index with no entry is passed over: PointList may be shorter than the vertices it was made
// from.
void ErasePointListEntry(MapState& map, int i) {
    if (IsIndex(i, map.PointList.size())) map.PointList.erase(map.PointList.begin() + i);
}

}  // namespace

bool MoveObject(Workspace& ws, int i, const TGn& P) {
    // The new vertices are built from PointList alone, so the object ends with as many vertices as
    // PointList has entries. PointList itself keeps the old pixels and has to be rebuilt before
    // another edit relies on it.
    MapState& map = ws.map;
    if (map.CurrentObject == nullptr || !IsIndex(i, map.PointList.size())) return false;
    const TXY from = ScreenToWorld(ws, map.PointList[static_cast<size_t>(i)]);
    const TXY to = ScreenToWorld(ws, P);
    // The shift is held as old minus new and subtracted below. With from.X = 100 and to.X = 130,
    // dX is -30, and a vertex whose pixel lies at X = 110 goes to 140.
    const double dX = from.X - to.X, dY = from.Y - to.Y;
    TDn moved;
    moved.reserve(map.PointList.size());
    for (const TGn& p : map.PointList) {
        const TXY w = ScreenToWorld(ws, p);
        moved.push_back({w.X - dX, w.Y - dY});
    }
    // The touch comes once the new vertices are complete and before the old ones are replaced, so
    // an open step still finds the earlier shape.
    TouchObject(map, *map.CurrentObject);
    map.CurrentObject->Vertices = std::move(moved);
    return true;
}

bool ShiftOutline(TNn& points, int i, const TGn& P) {
    if (!IsIndex(i, points.size())) return false;
    const TGn anchor = points[static_cast<size_t>(i)];
    // The difference of two int pixels can exceed int, so it is taken in 64 bits and only the
    // shifted result is clamped. With the anchor at x = 10 and P at 25, dx is 15 and a point at 40
    // goes to 55. Points clamped at the end of the range lose their distance to the others.
    const long long dx = static_cast<long long>(P.x) - anchor.x;
    const long long dy = static_cast<long long>(P.y) - anchor.y;
    for (TGn& p : points) {
        p.x = ClampPixel(p.x + dx);
        p.y = ClampPixel(p.y + dy);
    }
    return true;
}

bool RotatePoints(const ViewState& view, TDn& world, TNn& screen, int p, double theta) {
    if (!IsIndex(p, world.size())) return false;
    // A screen list of another length cannot be matched to the vertices point by point, so it is
    // resized and every pixel worked out again, the pivot's included. With equal lengths the
    // pivot's pixel is left as the caller had it.
    const bool rebuildAll = screen.size() != world.size();
    if (rebuildAll) screen.resize(world.size());
    const TXY pivot = world[static_cast<size_t>(p)];
    for (size_t i = 0; i < world.size(); ++i) {
        if (static_cast<int>(i) == p) continue;
        const Direction d = DirectionAngle(pivot.X, pivot.Y, world[i].X, world[i].Y);
        // A point on the pivot has no direction to turn, so its coordinates stay, though its pixel
        // is still recomputed. For the others the angle runs from X toward Y: about a pivot at (0,
        // 0), a point at (10, 0) has angle 0, and theta = pi/2 takes it to (0, 10). The sum needs
        // no reduction to one turn, since sine and cosine repeat.
        if (d.Angle != kNoDirection) {
            world[i].X = pivot.X + d.Distance * std::cos(d.Angle + theta);
            world[i].Y = pivot.Y + d.Distance * std::sin(d.Angle + theta);
        }
        screen[i] = WorldToScreen(view, world[i]);
    }
    if (rebuildAll) screen[static_cast<size_t>(p)] = WorldToScreen(view, pivot);
    return true;
}

bool SetVertices(MapState& map, const TDn& points) {
    if (map.CurrentObject == nullptr) return false;
    // The shorter list sets the count, so the copy cannot run past the end of points: 7 points
    // with 5 pixels give 5 vertices, and 3 points with 5 pixels give 3. An empty list on either
    // side leaves the object without vertices.
    const size_t n = std::min(points.size(), map.PointList.size());
    TouchObject(map, *map.CurrentObject);
    map.CurrentObject->Vertices.assign(points.begin(), points.begin() + static_cast<long>(n));
    return true;
}

int DeleteVertexAt(Workspace& ws, const TGn& click) {
    MapState& map = ws.map;
    TObj* obj = map.CurrentObject;
    // The only vertex of an object is not taken away: nothing of the object would remain.
    if (obj == nullptr || obj->Vertices.size() < 2) return -1;
    // The pixels and the vertices are paired by index, so only the part both lists have is
    // searched.
    const size_t n = std::min(map.PointList.size(), obj->Vertices.size());
    for (size_t i = 0; i < n; ++i) {
        if (!NearVertex(click, map.PointList[i])) continue;
        TouchObject(map, *obj);
        obj->Vertices.erase(obj->Vertices.begin() + static_cast<long>(i));
        // The pixel goes with its vertex; otherwise every later entry would stand for the vertex
        // before it.
        ErasePointListEntry(map, static_cast<int>(i));
        return static_cast<int>(i);
    }
    return -1;
}

bool DeleteFragment(MapState& map, int a, int b) {
    TObj* obj = map.CurrentObject;
    if (obj == nullptr) return false;
    const int lo = std::min(a, b), hi = std::max(a, b);
    // The limit counts the vertices between the two: 2 and 4 have only vertex 3 between them and
    // are refused, while 2 and 5 lose 3 and 4. Since a and b may come in either order, both tests
    // use the sorted pair.
    if (hi - lo <= 2 || !IsIndex(lo, obj->Vertices.size()) || !IsIndex(hi, obj->Vertices.size()))
        return false;
    TouchObject(map, *obj);
    obj->Vertices.erase(obj->Vertices.begin() + lo + 1, obj->Vertices.begin() + hi);
    // Here hi is the larger index, so testing it covers lo too. A PointList too short to reach hi
    // is left whole.
    if (IsIndex(hi, map.PointList.size()))
        map.PointList.erase(map.PointList.begin() + lo + 1, map.PointList.begin() + hi);
    return true;
}

bool MoveVertex(Workspace& ws, int i, const TGn& P, const TXY* exact) {
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr || !IsIndex(i, obj->Vertices.size())) return false;
    // The ground point of a pixel is only as fine as the pixel grid, so a snapped position is
    // taken from `exact` to keep its full coordinates.
    const TXY w = exact ? *exact : ScreenToWorld(ws, P);
    TouchObject(ws.map, *obj);
    auto& v = obj->Vertices;
    const int last = static_cast<int>(v.size()) - 1;
    v[static_cast<size_t>(i)] = w;
    // The first and last vertices of an area are the same ground point held twice, so moving one
    // alone would open the ring. PointList is not changed here.
    if (obj->Kind == KindArea) {
        if (i == 0) v[static_cast<size_t>(last)] = w;
        if (i == last) v[0] = w;
    }
    return true;
}

bool Reverse(Workspace& ws) {
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr) return false;
    TouchObject(ws.map, *obj);
    std::swap(obj->StartNode, obj->EndNode);
    std::reverse(obj->Vertices.begin(), obj->Vertices.end());
    // The other edits pair PointList[i] with vertex i, so the pixels must follow the reversed
    // order.
    VerticesToScreen(ws.view, obj->Vertices, ws.map.PointList);
    return true;
}

std::optional<SplitRest> SplitFirstStep(MapState& map, int i) {
    TObj* obj = map.CurrentObject;
    if (obj == nullptr || !IsIndex(i, obj->Vertices.size())) return std::nullopt;
    TouchObject(map, *obj);
    SplitRest rest;
    rest.EndNode = obj->EndNode;
    // Vertex i goes to both parts so that they still meet: splitting 5 vertices at 2 leaves 0, 1,
    // 2 here and gives 2, 3, 4 to the rest. The copy has to come before the resize, which drops
    // the tail. A split at either end leaves one of the parts with a single vertex.
    rest.Vertices.assign(obj->Vertices.begin() + i, obj->Vertices.end());
    obj->Vertices.resize(static_cast<size_t>(i) + 1);
    obj->EndNode = -1;
    return rest;
}

// The end node, number and vertices are left for SplitSecondStep to fill in.
std::unique_ptr<TObj> SplitPartLike(const TObj& first) {
    auto part = std::make_unique<TObj>();
    part->StartNode = -1;
    part->SemCode = first.SemCode;
    part->Kind = first.Kind;
    part->Figure = FigureNone;
    part->Layer = first.Layer;
    part->Style() = first.Style();
    return part;
}

TObj& SplitSecondStep(MapState& map, std::unique_ptr<TObj> part, SplitRest rest) {
    part->Vertices = std::move(rest.Vertices);
    part->EndNode = rest.EndNode;
    part->Number = NextObjectNumber(map);
    // The list takes over the part here, so from now on it is reached through the returned
    // reference.
    TObj& added = AppendObject(map, std::move(part));
    map.CurrentObject = &added;
    return added;
}

std::optional<ParallelSource> ParallelFirstStep(const MapState& map) {
    if (map.CurrentObject == nullptr) return std::nullopt;
    // The attributes are a snapshot, so later changes to the object do not reach the copy. The
    // pointer is kept beside them only to find the same object again.
    return ParallelSource{*map.CurrentObject, map.CurrentObject};
}

TObj& ParallelSecondStep(MapState& map, const ParallelSource& source, double dX, double dY) {
    auto copy = std::make_unique<TObj>(source.Attributes);
    copy->StartNode = -1;
    copy->EndNode = -1;
    for (TXY& v : copy->Vertices) {
        v.X += dX;
        v.Y += dY;
    }
    copy->Number = NextObjectNumber(map);
    TObj& added = AppendObject(map, std::move(copy));

    TObj* current = nullptr;
    // The recorded pointer is compared and never followed, because the object may have left the
    // list between the two steps.
    for (const auto& o : map.ObjectList)
        if (o.get() == source.Source) current = o.get();
    // The number is the second way to find the source. When it finds nothing either, the map is
    // left with no current object.
    if (current == nullptr) {
        for (const auto& o : map.ObjectList) {
            if (o->Number == source.Attributes.Number) {
                current = o.get();
                break;
            }
        }
    }
    map.CurrentObject = current;
    return added;
}

bool InsertFragment(Workspace& ws, int a, int b, const TNn& pixels) {
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr || pixels.empty() || !IsIndex(a, obj->Vertices.size()) ||
        !IsIndex(b, obj->Vertices.size()))
        return false;
    TDn fragment;
    fragment.reserve(pixels.size());
    for (const TGn& p : pixels) fragment.push_back(ScreenToWorld(ws, p));
    // The vertices are replaced in rising order, so pixels digitized from the higher index down
    // have to be turned round first.
    if (b < a) std::reverse(fragment.begin(), fragment.end());
    const int lo = std::min(a, b), hi = std::max(a, b);
    TouchObject(ws.map, *obj);
    auto& v = obj->Vertices;
    // The end of an erased range is exclusive, hence hi + 1. With a = 5, b = 2 and three pixels,
    // vertices 2 to 5 go and three new ones stand at 2 to 4. With a equal to b a single vertex is
    // replaced.
    v.erase(v.begin() + lo, v.begin() + hi + 1);
    v.insert(v.begin() + lo, fragment.begin(), fragment.end());
    return true;
}

bool ThinVertices(MapState& map) {
    TObj* obj = map.CurrentObject;
    if (obj == nullptr) return false;
    TouchObject(map, *obj);
    auto& v = obj->Vertices;
    const size_t n = v.size();
    TDn kept;
    // Room for the even indices, the last vertex and the repeated first one: 4 vertices keep 0, 2
    // and 3, which with the repeat makes 4 = 4 / 2 + 2.
    kept.reserve(n / 2 + 2);
    for (size_t i = 0; i < n; ++i)
        if (i % 2 == 0 || i + 1 == n) kept.push_back(v[i]);
    if (obj->Kind == KindArea && !kept.empty()) kept.push_back(kept.front());
    v = std::move(kept);
    return !v.empty();
}

bool CloseObject(MapState& map) {
    TObj* obj = map.CurrentObject;
    if (obj == nullptr || obj->Vertices.empty()) return false;
    TouchObject(map, *obj);
    // Adding a vector's own element is allowed even when the vector has to grow, so front() needs
    // no copy beforehand.
    obj->Vertices.push_back(obj->Vertices.front());
    obj->Kind = KindArea;
    return true;
}

bool OpenObject(MapState& map) {
    TObj* obj = map.CurrentObject;
    // An object keeps at least one vertex: a point or a one-vertex line is left alone.
    if (obj == nullptr || obj->Vertices.size() < 2) return false;
    TouchObject(map, *obj);
    // The last vertex goes without being compared with the first: A B C A becomes the line A B C.
    obj->Vertices.pop_back();
    obj->Kind = KindLine;
    return true;
}

bool MoveObjectToFront(MapState& map, const TObj* obj) {
    const int pos = ObjectPosition(map, obj);
    if (pos < 0) return false;
    auto& list = map.ObjectList;
    // The rotation brings the object to index 0 and moves those before it one place on: in a b c
    // d, position 2 gives c a b d. Only the list's pointers move, so the objects keep their
    // addresses. True is returned even when the object was already first.
    std::rotate(list.begin(), list.begin() + pos, list.begin() + pos + 1);
    return true;
}

bool MoveObjectToBack(MapState& map, const TObj* obj) {
    const int pos = ObjectPosition(map, obj);
    if (pos < 0) return false;
    auto& list = map.ObjectList;
    // The mirror of the move to the front: in a b c d, position 1 gives a c d b.
    std::rotate(list.begin() + pos, list.begin() + pos + 1, list.end());
    return true;
}

}  // namespace travik
