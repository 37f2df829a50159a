// The line patterns of the paper drawing: dashes, ticks and marks laid along a whole
// polyline by distance, so that a pattern runs on across vertices with its own lengths,
// and the per-segment tick lines and end signs sized in printer pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/Obj.h"
#include "platform/Canvas.h"
#include "symbology/SignGeometry.h"

namespace travik {

// The drawn part of a polyline walked by distance: the segments that are neither skipped
// (a negative x at an end) nor of zero length, one after the other. A skipped segment
// leaves a break in the path without using up any of its length.
class PrintPath {
public:
    struct Segment {
        TGn a, b;
        Direction d;
        double start = 0;     // distance along the path at a
        bool joined = false;  // continues the previous segment without a break
        int index = 0;        // segment i joins vertex i-1 to vertex i
    };

    explicit PrintPath(std::span<const TGn> v);

    double Length() const { return length_; }
    const std::vector<Segment>& Segments() const { return segs_; }

    // The segment holding distance s, start <= s < start + length (the last one also
    // takes s = Length()), looked for from `hint` onward: walks over increasing distances
    // cost nothing more than one pass. Segments().size() when s is beyond the path.
    std::size_t SegmentAt(double s, std::size_t hint = 0) const;
    // The exact (unrounded) point at distance s on segment k.
    void PointAt(std::size_t k, double s, double& x, double& y) const;

    // Draws the path between distances from and to as polylines through the vertices in
    // between, one polyline per unbroken run. Returns the segment where `to` lies, a hint
    // for the next call.
    std::size_t DrawPart(Canvas& canvas, double from, double to, std::size_t hint = 0) const;

private:
    std::vector<Segment> segs_;
    double length_ = 0;
};

// One mark of a pattern: where it stands and on which segment.
struct PatternMark {
    double x = 0, y = 0;  // exact position
    double along = 0;     // distance from the start of the path
    const PrintPath::Segment* seg = nullptr;
    std::int64_t number = 0;       // 1, 2, 3, ... along the whole path
    std::int64_t numberInSeg = 0;  // 1, 2, 3, ... afresh on each segment
    bool lastInSeg = false;        // no further mark falls on the same segment
};

// Marks at first, first + step, first + 2 step, ... while short of the path's end, only
// those standing within `reach` of the canvas's written area (the page): the others could
// not show, and a vertex far off the page would make hundreds of millions of them. Their
// numbers are the ones they have on the whole path.
std::vector<PatternMark> PatternMarks(const PrintPath& path, double first, double step,
                                      const PixelArea& area = {}, double reach = 0);
// Dashes of length dash and gaps of length gap from the first vertex, which starts a dash;
// a dash that crosses a vertex bends with the line as one polyline. Sets the pen solid.
void DrawDashPattern(Canvas& canvas, std::span<const TGn> v, double dash, double gap);

// Every drawn segment, with ticks on its right every 0.5 unit from the first vertex,
// alternately 0.75 and 1.5 unit long, the first tick on every segment the short one.
void DrawTickPattern(Canvas& canvas, std::span<const TGn> v, double unit);

// The rows of circles and dots of 3861, 3862, 3970, 3971 and 4740 to 4743, marks every s
// from s onward (s by code, in `unit`, the printer pixels of a millimetre). S is the size
// the point signs call S. Sets the brush solid black.
bool CodeMarkPatternDraws(int code);
void DrawCodeMarkPattern(Canvas& canvas, std::span<const TGn> v, int code, double unit, int S);

// The marks of 2541, 2800 to 2802, 4721, 4730, 4763, 4770 and 4771: one every
// spacing x factor, each in the middle of its interval. The line itself is not drawn.
void DrawMarkPattern(Canvas& canvas, std::span<const TGn> v, int code, double factor,
                     double spacing);

// A line broken at marks every spacing x factor (the first half a spacing in): each mark a
// small cross, the line left open from 2H before a mark to 3H after it (H = [4 factor]).
void DrawBrokenMarkLine(Canvas& canvas, std::span<const TGn> v, double factor, double spacing);

// Per segment, as on the screen but sized in printer pixels: cross ticks of half-length
// half every step from each segment start while more than `rest` pixels of the segment are
// left; side ticks of `length` on the right at (k + 1/2) step while more than `rest`
// pixels are left after the step. Both draw the segments too.
void DrawPrintCrossTicks(Canvas& canvas, std::span<const TGn> v, double step, double half,
                         double rest);
void DrawPrintSideTicks(Canvas& canvas, std::span<const TGn> v, double step, double length,
                        double rest);

// The first segment with `heads` open arrowheads of barbs `barb` at 30 degrees: the first
// at vertex 1, the next `barb` further back.
void DrawPrintArrow(Canvas& canvas, std::span<const TGn> v, double barb, int heads);

}  // namespace travik
