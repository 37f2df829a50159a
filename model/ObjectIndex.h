// A uniform grid over the segments of the objects, so that a find press tests only the
// objects with a segment passing near the press instead of walking every vertex of the map;
// the picket find asks it the same way for the objects with a vertex near the press.
// Each segment is written into the cells it crosses rather than those of its box: on a dense
// map a long diagonal segment's box (a line ending on a node across the sheet) covers
// thousands of other objects' ground, and a whole winding line's box even more.
//
// The index follows the list it was built from without being told of changes to the list
// itself: each time it is brought up to date it compares its copy of the objects' addresses
// with the list (a pass over the addresses only) and takes again the stretch that differs,
// so additions, removals and reorderings made anywhere are seen. What it cannot see is a
// change to the vertices of an object that stays in place: TouchObject, every model removal
// (an address may be given to a new object) and undo and redo tell it (NoteObjectChange).
// The cells only choose which objects to look at: the question itself is answered from the
// objects' real vertices, so a vertex list that shrinks untold (the redraw cuts figures to
// three vertices) costs a look and never a miss.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Obj.h"

namespace travik {

struct MapState;

// A rectangle on the ground, metres, its bounds included.
struct GroundBox {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

class ObjectIndex {
public:
    explicit ObjectIndex(const ObjectListT& list);

    // obj's vertices change, have changed, or obj is about to be destroyed: it is taken
    // again the next time the index is brought up to date.
    void Changed(const TObj* obj);

    // Brings the index up to `list`.
    void Update(const ObjectListT& list);

    // A box holding every finite vertex of every object taken since the grid was laid out
    // (it never shrinks); null when there was none.
    const GroundBox* Extent() const { return hasExtent_ ? &extent_ : nullptr; }

    // After Update(list): the positions from `from` on, ascending, of every object with a
    // segment that meets `window` (a segment of no length, or the vertex of a one-vertex
    // object, meets it when the point lies in it, bounds included) and of every object with a
    // vertex that is not finite (its pixels may be anywhere). Objects without vertices are
    // never given. Null when the window covers so much of the map that walking the list is
    // quicker, or has a NaN bound. The positions stay valid until the next call.
    const std::vector<std::int32_t>* Near(const ObjectListT& list, const GroundBox& window,
                                          size_t from);

    // After Update(list): the positions, ascending, of every object with a vertex in `window`
    // (bounds included) and of every object with a vertex that is not finite; null as for
    // Near. The positions stay valid until the next call.
    const std::vector<std::int32_t>* NearVertices(const ObjectListT& list, const GroundBox& window);

    // The objects held, the cells of the grid and the entries in them, for the tests and
    // benchmarks.
    size_t ObjectCount() const { return objects_.size(); }
    size_t CellCount() const { return cells_.size(); }
    size_t CellEntries() const;
    // Questions answered with positions: by Near, and by NearVertices.
    size_t Answered() const { return answered_; }
    size_t AnsweredVertices() const { return answeredVertices_; }
    size_t MemoryBytes() const;  // what its own vectors hold

private:
    enum class Lies : std::uint8_t { Nowhere, InCells, Wide, Anywhere };
    // The cells an object was written into lie within the cells of its box, which is what
    // taking it out again looks through.
    struct Entry {
        int C0 = 0, C1 = -1, R0 = 0, R1 = -1;
        Lies Where = Lies::Nowhere;
    };

    void Build(const ObjectListT& list);
    bool Gather(const ObjectListT& list, const GroundBox& window, size_t from);
    void Splice(const ObjectListT& list, size_t start, size_t oldEnd, size_t newEnd);
    void Refresh(const ObjectListT& list, size_t pos);
    void Measure(const TObj& obj, Entry& e);
    void SegmentCells(const TXY& a, const TXY& b, int ca, int ra, int cb, int rb,
                      std::vector<std::int32_t>& out) const;
    int CellX(double x) const;
    int CellY(double y) const;
    std::int32_t CellNumber(int cx, int cy) const { return cy * nx_ + cx; }
    void Put(std::int32_t pos);  // after Measure of the same entry: its cells are in scratch_
    void Take(std::int32_t pos);

    std::vector<const TObj*> objects_;  // the list as last seen
    std::vector<Entry> entries_;        // by position
    // The grid: a cell holds the positions, ascending, of the objects with a segment crossing
    // it. Coordinates beyond the grid fall into its edge cells.
    double x0_ = 0, y0_ = 0, scaleX_ = 0, scaleY_ = 0;
    int nx_ = 1, ny_ = 1;
    std::vector<std::vector<std::int32_t>> cells_;
    // Ascending positions of the objects looked at for every question: those crossing too
    // many cells and those with a vertex that is not finite.
    std::vector<std::int32_t> wide_;
    std::vector<const TObj*> changed_;
    bool rebuild_ = false;
    size_t builtFor_ = 0;  // objects when the grid was laid out
    GroundBox extent_;
    bool hasExtent_ = false;
    std::vector<std::int32_t> out_, scratch_;
    size_t answered_ = 0, answeredVertices_ = 0;
};

// Builds the index of the map's objects now, replacing any it had.
void BuildObjectIndex(MapState& map);
// Drops any index the map had and asks for one to be built by the first search that wants
// it; opening a map does this.
void WantObjectIndex(MapState& map);
// The map's index, brought up to date by its next question; built here first when the map
// wants one and has none. Null when it has none (or there is no memory left to build it:
// the searches then walk the list, with the same answers). Not to be asked while an edit
// step is open, when an object may lie between its touch and its change.
ObjectIndex* ObjectIndexOf(MapState& map);
// Tells the map's index, when it has one, that obj's vertices change or that obj goes.
void NoteObjectChange(MapState& map, const TObj* obj);

}  // namespace travik
