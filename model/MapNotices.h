// What the map document tells those who follow it: each change of its lists (a step made,
// undone, redone, or the steps of a journal replayed) with the items it added, removed and
// changed and the ground they lie on, the map opened or closed, and the parts that are not
// saved. The find index and the recovery journal follow every map; the window subscribes its
// panels and its picture.
#pragma once

#include <string>
#include <vector>

#include "model/Nazv.h"
#include "model/Obj.h"
#include "model/Uzel.h"

namespace travik {

struct MapState;
struct EditStep;

enum class MapChangeCause {
    Step,    // a step made
    Undo,    // a step undone
    Redo,    // a step done again
    Replay,  // the steps of a recovery journal gone through: anything may have changed
};

// The items of one list a change concerns, by their addresses (an item's identity while a
// step holds it). A removed item is parked in its step and can be read while the notice is
// handled. Changed: the contents changed (in place or moved as well); Moved: only the place
// in the list, which is the drawing order for objects.
template <class T>
struct ItemChanges {
    std::vector<const T*> Added, Removed, Changed, Moved;
    bool Empty() const {
        return Added.empty() && Removed.empty() && Changed.empty() && Moved.empty();
    }
};

// A rectangle on the ground, metres, bounds included; Empty until a point is added.
struct GroundExtent {
    bool Empty = true;
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    void Add(double x, double y);
    void Add(const GroundExtent& other);
    bool operator==(const GroundExtent&) const = default;
};

struct MapChange {
    MapChangeCause Cause = MapChangeCause::Step;
    std::string StepName;  // the step's name; empty for a replay
    unsigned Parts = 0;    // MapPart bits of what changed
    ItemChanges<TObj> Objects;
    ItemChanges<TNazv> Names;
    ItemChanges<TUzel> Nodes;
    // The ground the change touched, in both states of every item: an object's vertices and
    // its characteristics' points, a name's points, a node's place. Whole: not known (a
    // replay), everything is to be taken as touched.
    GroundExtent Extent;
    bool Whole = false;
    // The step itself; null for a replay. The map's own followers (the index, the journal)
    // are handed the step alone, with Cause and Parts: they read what they need from it, and
    // the items and the ground above are worked out only for subscribers.
    const EditStep* Step = nullptr;
};

// Every notice comes with the map it is about. A listener must not open a step nor add or
// remove itself while it is being told.
class MapListener {
public:
    virtual ~MapListener() = default;
    // A map was read (or the program starts with an empty one read from nothing).
    virtual void MapOpened(MapState& /*map*/) {}
    // The map was emptied: its items are gone.
    virtual void MapClosed(MapState& /*map*/) {}
    virtual void MapChanged(MapState& /*map*/, const MapChange& /*change*/) {}
    // The parts not in the state they were last read or written in are now `parts`.
    virtual void ModifiedChanged(MapState& /*map*/, unsigned /*parts*/) {}
};

// The subscribers of one map, told in the order they subscribed, after the map's own
// followers (the find index, then the journal while it runs). While Held, the subscribers
// are told nothing (a replay tells them once at its end).
// They subscribed to the place a map is kept in, not to its contents: a map assigned over
// it keeps them, and a map made as a copy of it starts with none.
struct MapListeners {
    std::vector<MapListener*> Subscribers;
    int Held = 0;
    unsigned LastModified = 0;  // the parts last told as modified

    MapListeners() = default;
    MapListeners(const MapListeners&) {}
    MapListeners(MapListeners&&) noexcept {}
    MapListeners& operator=(const MapListeners&) { return *this; }
    MapListeners& operator=(MapListeners&&) noexcept { return *this; }
};

// The notice of `step` as the map now stands: made or redone (forward) or undone.
MapChange DescribeStep(const EditStep& step, MapChangeCause cause);

}  // namespace travik
