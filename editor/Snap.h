// Snapping while digitizing, moving a vertex or inserting a fragment: the point goes onto
// what is already on the map near the pointer, so that a road digitized up to another
// ends on it instead of a little short. Within a tolerance in pixels of the pointer, a
// vertex of another object is taken first, then a node, then the nearest point of a
// segment of another object; the nearest of the first kind found wins. The objects near
// the pointer come from the find's index (model/ObjectIndex.h) when the map has one.
#pragma once

#include <cstdint>

#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

enum class SnapKind : std::uint8_t { None, Vertex, Node, Segment };

struct SnapTarget {
    SnapKind Kind = SnapKind::None;
    TXY Ground;                    // where the point goes
    TGn Pixel;                     // and its pixel
    const TObj* Object = nullptr;  // the object of a vertex or a segment
    int Index = -1;                // the vertex, the segment's first vertex, or the node's number
    explicit operator bool() const { return Kind != SnapKind::None; }
};

constexpr int kDefaultSnapTolerance = 8;  // pixels

// The target within `tolerance` pixels of `mouse` (Euclidean), `skip`'s vertices and
// segments left out. Changes nothing but the index's own state.
SnapTarget FindSnapTarget(Workspace& ws, TGn mouse, int tolerance, const TObj* skip);

// The editor's snapping: switched on and off, its tolerance, the target shown for the
// pointer's last place.
struct Snapping {
    bool On = false;
    int Tolerance = kDefaultSnapTolerance;
    bool Suspended = false;  // Shift held
    SnapTarget Shown;

    // The target for the pointer at `mouse`, when snapping applies there (`applies`);
    // it becomes the one shown.
    const SnapTarget& Track(Workspace& ws, TGn mouse, bool applies, const TObj* skip);
    // The ground point of a press at `pixel`: the shown target's when the press is on its
    // pixel (the press was moved there), else the pixel's own.
    TXY GroundOf(const Workspace& ws, TGn pixel) const;
    const TXY* ExactGround(TGn pixel) const;
    void Forget() { Shown = {}; }
};

}  // namespace travik
