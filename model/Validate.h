// The map check: the faults a GIS or CAD drawing would trip over, found before the map
// leaves the office, and the mend of the ones that can be mended without a judgement.
//
// Kinds, in the order one object is looked at:
//   duplicate-vertex   two equal vertices in a row (one problem per run of equal ones);
//   zero-length        an object of no extent: no vertex, or every vertex at one place
//                      (a point object with a vertex has its place and is never one);
//   unclosed-area      an area (kind 3 or 5, not a figure) whose last vertex differs from its
//                      first, or with fewer than three different points;
//   self-intersection  two segments of one line or area, not next to each other, meeting;
//                      at the first place they meet, once for each such pair;
//   outside-bounds     a vertex outside the map's bounds (the first such of the object);
//   dangle             a line end within the tolerance of another line and on none;
//   duplicate-object   same code and same vertices as an object before it in the list.
// Figures (circle, arc, rectangle) are given by their defining points and are looked at
// for duplicate vertices, no extent, the bounds and duplicates only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/ObjectIndex.h"  // GroundBox
#include "model/Workspace.h"

namespace travik {

enum class ProblemKind : std::uint8_t {
    Dangle,
    SelfIntersection,
    UnclosedArea,
    DuplicateVertex,
    ZeroLength,
    OutsideBounds,
    DuplicateObject,
};

// "dangle", "self-intersection", ...: the names the check prints.
const char* ProblemKindName(ProblemKind kind);

struct MapProblem {
    ProblemKind Kind = ProblemKind::Dangle;
    std::int32_t Position = 0;  // in ObjectList when checked
    std::int32_t Object = 0;    // the object's Number
    bool HasAt = true;          // false only for an object without vertices
    TXY At;
    // Which vertex: the first of a run of equal ones, the end of a dangle (0 or the last)
    // or the vertex outside; -1 otherwise.
    std::int32_t Vertex = -1;
    // The line a dangle nearly touches, or the earlier twin of a duplicate; -1 otherwise.
    std::int32_t OtherPosition = -1;
};

struct ValidateOptions {
    // Metres: how near to another line an end must be to count as a dangle.
    double Tolerance = 1.0;
    // The map's bounds; nullopt: outside-bounds is not looked for.
    std::optional<GroundBox> Bounds;
};

// The default tolerance of the command line and the window.
constexpr double kDefaultValidateTolerance = 1.0;

// The bounds of the map's orientation record, when they enclose anything.
std::optional<GroundBox> MapBoundsOf(const ViewState& view);

// The problems of the map, object by object in list order; those of one object in the order
// of the kinds above. Changes nothing.
std::vector<MapProblem> ValidateMap(MapState& map, const ValidateOptions& options);

// Whether the mend knows this kind: duplicate-vertex (the repeats are dropped),
// unclosed-area (the first vertex is repeated at the end, when there are three different
// points) and dangle (the end moves onto the nearest point of the nearest other line;
// an end tied to a node stays).
bool Mendable(ProblemKind kind);

// Mends the problems of the mendable kinds among `problems` (found by ValidateMap on this
// map, its list unchanged since) as one step named "Исправить", so that one undo takes it
// back. Each dangle is looked at again when its turn comes, so two ends that nearly meet
// end at one place. The number of problems mended.
int MendProblems(MapState& map, const std::vector<MapProblem>& problems, double tolerance);

// The problems as the command line prints them: one line each, "KIND OBJECT X Y", or the
// JSON {"Problems": [{"Kind": "dangle", "Object": 12, "At": [X, Y]}, ...]}.
std::string ProblemsText(const std::vector<MapProblem>& problems);
std::string ProblemsJson(const std::vector<MapProblem>& problems);

}  // namespace travik
