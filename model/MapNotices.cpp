// The notice of one step: the items it added, removed and changed, and the ground they lie on.
#include "model/MapNotices.h"

#include <algorithm>
#include <unordered_set>

#include "model/EditHistory.h"

namespace travik {

void GroundExtent::Add(double x, double y) {
    if (Empty) {
        Empty = false;
        XMin = XMax = x;
        YMin = YMax = y;
        return;
    }
    XMin = std::min(XMin, x);
    XMax = std::max(XMax, x);
    YMin = std::min(YMin, y);
    YMax = std::max(YMax, y);
}

void GroundExtent::Add(const GroundExtent& other) {
    if (other.Empty) return;
    Add(other.XMin, other.YMin);
    Add(other.XMax, other.YMax);
}

namespace {

void AddGround(GroundExtent& e, const TObj& o) {
    for (const TXY& v : o.Vertices) e.Add(v.X, v.Y);
    // A characteristic is drawn from its anchor to its end, which may lie off the object.
    for (const TChars& c : o.Chars) {
        e.Add(c.X1, c.Y1);
        e.Add(c.X2, c.Y2);
    }
}
void AddGround(GroundExtent& e, const TNazv& n) {
    for (const TXY& p : n.Points) e.Add(p.X, p.Y);
}
void AddGround(GroundExtent& e, const TUzel& u) { e.Add(u.X, u.Y); }

// One list's part of the notice. `forward`: the list stands as after the step.
template <class T>
void Describe(const ListEdit<T>& edit, bool forward, ItemChanges<T>& out, GroundExtent& extent) {
    const std::vector<T*>& was = forward ? edit.Before : edit.After;
    const std::vector<T*>& now = forward ? edit.After : edit.Before;
    std::unordered_set<const T*> contents;
    for (const auto& c : edit.Contents) {
        out.Changed.push_back(c.Item);
        contents.insert(c.Item);
        AddGround(extent, *c.Item);
        AddGround(extent, c.Other);  // the other state of the item
    }
    const std::unordered_set<const T*> wasSet(was.begin(), was.end());
    const std::unordered_set<const T*> nowSet(now.begin(), now.end());
    for (const T* item : now) {
        if (wasSet.count(item) == 0)
            out.Added.push_back(item);
        else if (contents.count(item) == 0)
            out.Moved.push_back(item);  // its place in the list moved with the run
        AddGround(extent, *item);
    }
    for (const T* item : was)
        if (nowSet.count(item) == 0) {
            out.Removed.push_back(item);  // parked in the step, as it was on the map
            AddGround(extent, *item);
        }
}

}  // namespace

MapChange DescribeStep(const EditStep& step, MapChangeCause cause) {
    MapChange c;
    c.Cause = cause;
    c.StepName = step.Name;
    c.Parts = step.Parts;
    c.Step = &step;
    const bool forward = cause != MapChangeCause::Undo;
    Describe(step.Objects, forward, c.Objects, c.Extent);
    Describe(step.Names, forward, c.Names, c.Extent);
    Describe(step.Nodes, forward, c.Nodes, c.Extent);
    return c;
}

}  // namespace travik
