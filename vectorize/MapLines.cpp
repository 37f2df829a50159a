/*
 * Turns vectorized scan lines into line objects of the map and, apart from that, works out and
 * stores the elevations of the contours a segment crosses. AddVectorLines carries the points
 * through the orientation and hands the finished objects to the map. ContourElevations only reads
 * the map and returns pointers to its objects; ApplyContourElevations writes through them, so the
 * contours have to stay alive between the two calls.
 */
#include "vectorize/MapLines.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geodesy/RasterTransform.h"
#include "model/MapDocument.h"
#include "model/Objects.h"

namespace travik {

std::vector<TObj*> AddVectorLines(Workspace& ws, const std::vector<VectorLine>& lines,
                                  const VectorLineObjects& as) {
    std::vector<TObj*> added;
    const OrientationRecord& orn = ws.view.Orientation;
    // Checked before the edit step is opened, so a view without orientation leaves no step behind.
    if (!orn.IsOriented()) return added;
    MapState& map = ws.map;
    EditStepScope step(map, "Векторизовать слой");
    for (const VectorLine& line : lines) {
        if (line.size() < 2) continue;
        if (map.ObjectList.empty()) map.ObjectCounter = -1;
        auto obj = std::make_unique<TObj>();
        obj->Number = NextObjectNumber(map);
        obj->Kind = KindLine;
        obj->SemCode = as.Code;
        obj->Layer = as.Layer;
        obj->Style() = as.Style;
        if (obj->PenWidth == 0) obj->PenWidth = 1;
        obj->Vertices.reserve(line.size());
        for (const LinePoint& p : line) {
            const GroundPoint g = RasterToGroundAt(orn, p.u, p.v);
            obj->Vertices.push_back({g.X, g.Y});
        }
        added.push_back(&AppendObject(map, std::move(obj)));
    }
    return added;
}

namespace {

// Where the segment a-b meets the segment c-d: the share of a-b before the meeting, or -1.
double Meet(TXY a, TXY b, TXY c, TXY d) {
    // For a = (0, 0), b = (10, 0), c = (4, -1), d = (4, 1): den = 20, t = 8 / 20 = 0.4 and u = 10
    // / 20 = 0.5, so they meet at 0.4 of a-b.
    const double rx = b.X - a.X, ry = b.Y - a.Y, sx = d.X - c.X, sy = d.Y - c.Y;
    const double den = rx * sy - ry * sx;
    // Zero for parallel segments and for one of no length; overlapping segments therefore count as
    // not meeting.
    if (den == 0) return -1;
    const double qx = c.X - a.X, qy = c.Y - a.Y;
    const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return -1;
    return t;
}

}  // namespace

std::vector<ContourCrossing> ContourElevations(const MapState& map, TXY from, TXY to, double first,
                                               double interval,
                                               const std::function<bool(std::int32_t)>& isContour) {
    std::vector<std::pair<double, TObj*>> met;
    for (const auto& o : map.ObjectList) {
        if (o->Kind != KindLine || !isContour(o->SemCode)) continue;
        // 2 is above any share Meet returns, so it stands for a contour not met.
        double nearest = 2;
        for (size_t i = 0; i + 1 < o->Vertices.size(); ++i) {
            const double t = Meet(from, to, o->Vertices[i], o->Vertices[i + 1]);
            if (t >= 0) nearest = std::min(nearest, t);
        }
        if (nearest <= 1) met.push_back({nearest, o.get()});
    }
    // Stable, so contours met at the same share keep their order in the object list.
    std::stable_sort(met.begin(), met.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ContourCrossing> out;
    for (size_t k = 0; k < met.size(); ++k)
        out.push_back({met[k].second, first + interval * static_cast<double>(k)});
    return out;
}

int ApplyContourElevations(MapState& map, const std::vector<ContourCrossing>& crossings) {
    EditStepScope step(map, "Отметки горизонталей");
    int n = 0;
    for (const ContourCrossing& c : crossings) {
        if (!c.Contour) continue;
        TouchObject(map, *c.Contour);
        c.Contour->Elevation = c.Elevation;
        ++n;
    }
    return n;
}

}  // namespace travik
