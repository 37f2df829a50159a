// The find with the map's index against the same find walking the whole list: for a set of
// presses, both must find the same object at the same vertex or segment, leave the click and
// PointList alike, and "find next" from any object must agree too. The same for the picket
// find, which is also held to its plain rule.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/HitTest.h"
#include "model/ObjectIndex.h"
#include "model/View.h"
#include "model/Workspace.h"

namespace travik::testing_support {

struct FindOutcome {
    const TObj* Object = nullptr;
    int Number = -1, Index = -1;
    double X = -1, Y = -1;
    bool OnVertex = false;
    TGn Click;
    TNn Points;
    const TObj* Current = nullptr;
    // A vertex that is not a number is found with its own coordinates: NaN matches NaN.
    bool operator==(const FindOutcome& o) const {
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return Object == o.Object && Number == o.Number && Index == o.Index && same(X, o.X) &&
               same(Y, o.Y) && OnVertex == o.OnVertex && Click == o.Click && Points == o.Points &&
               Current == o.Current;
    }
};

// One search at `press` (a "find next" after `after` when `next`); the map's CurrentObject
// and PointList are as they were afterwards.
inline FindOutcome FindOnce(Workspace& ws, TGn press, bool next, const TObj* after) {
    TObj* const current = ws.map.CurrentObject;
    TNn points = ws.map.PointList;
    FindOutcome o;
    o.Click = press;
    const ObjectHit hit = next ? FindNextObjectAt(ws, o.Click, after) : FindObjectAt(ws, o.Click);
    o.Object = hit.Object;
    o.Number = hit.Number;
    o.Index = hit.Index;
    o.X = hit.X;
    o.Y = hit.Y;
    o.OnVertex = hit.OnVertex;
    o.Points = ws.map.PointList;
    o.Current = ws.map.CurrentObject;
    ws.map.CurrentObject = current;
    ws.map.PointList = std::move(points);
    return o;
}

// The same search without the index: it is set aside for the search and put back.
inline FindOutcome FindByWalk(Workspace& ws, TGn press, bool next, const TObj* after) {
    std::unique_ptr<ObjectIndex> index = std::move(ws.map.FindIndex.Index);
    FindOutcome o = FindOnce(ws, press, next, after);
    ws.map.FindIndex.Index = std::move(index);
    return o;
}

// The picket find, as FindOnce: what it found, where the click ended, and the map's
// CurrentObject and PointList after it (which it must leave alone).
inline FindOutcome FindVertexOnce(Workspace& ws, TGn press) {
    FindOutcome o;
    o.Click = press;
    const ObjectHit hit = FindVertexAt(ws, o.Click);
    o.Object = hit.Object;
    o.Number = hit.Number;
    o.Index = hit.Index;
    o.X = hit.X;
    o.Y = hit.Y;
    o.OnVertex = hit.OnVertex;
    o.Points = ws.map.PointList;
    o.Current = ws.map.CurrentObject;
    return o;
}

// The picket find as it was before it asked the index, by its plain rule: every vertex of
// every object in list order, code filter or not, each through WorldToScreen; the first
// within the vertex box wins and the click moves onto its pixel. Nothing else changes.
inline FindOutcome FindVertexByPlainWalk(const Workspace& ws, TGn press) {
    FindOutcome o;
    o.Click = press;
    o.Points = ws.map.PointList;
    o.Current = ws.map.CurrentObject;
    for (const auto& obj : ws.map.ObjectList) {
        for (size_t i = 0; i < obj->Vertices.size(); ++i) {
            const TGn p = WorldToScreen(ws.view, obj->Vertices[i]);
            if (!NearVertex(press, p)) continue;
            o.Object = obj.get();
            o.Number = obj->Number;
            o.Index = static_cast<int>(i);
            o.X = obj->Vertices[i].X;
            o.Y = obj->Vertices[i].Y;
            o.OnVertex = true;
            o.Click = p;
            return o;
        }
    }
    return o;
}

inline std::string Describe(const FindOutcome& o) {
    std::ostringstream s;
    if (!o.Object) return "nothing";
    s << "object " << o.Number << " index " << o.Index << (o.OnVertex ? " vertex" : " segment")
      << " click " << o.Click.x << "," << o.Click.y;
    return s.str();
}

// The first press where the two searches part, described; empty when they agree on all.
// Besides the plain search, at every `nextEvery`-th press "find next" is tried after
// nothing, after the object found and after every object of `afterEach`.
inline std::string FindDisagreement(Workspace& ws, const std::vector<TGn>& presses,
                                    const std::vector<const TObj*>& afterEach = {},
                                    size_t nextEvery = 4) {
    // The picket find first, at every press, so that it brings the index up to date itself:
    // with the index, without it, and by its plain rule.
    for (const TGn& p : presses) {
        const FindOutcome picket = FindVertexOnce(ws, p);
        std::unique_ptr<ObjectIndex> index = std::move(ws.map.FindIndex.Index);
        const FindOutcome picketWalked = FindVertexOnce(ws, p);
        ws.map.FindIndex.Index = std::move(index);
        const FindOutcome picketPlain = FindVertexByPlainWalk(ws, p);
        if (!(picket == picketPlain) || !(picketWalked == picketPlain))
            return "press " + std::to_string(p.x) + "," + std::to_string(p.y) +
                   ": picket: indexed " + Describe(picket) + ", walk " + Describe(picketWalked) +
                   ", plain rule " + Describe(picketPlain);
    }
    for (size_t k = 0; k < presses.size(); ++k) {
        const TGn& p = presses[k];
        std::ostringstream where;
        where << "press " << p.x << "," << p.y << ": ";
        const FindOutcome indexed = FindOnce(ws, p, false, nullptr);
        const FindOutcome walked = FindByWalk(ws, p, false, nullptr);
        if (!(indexed == walked))
            return where.str() + "indexed " + Describe(indexed) + ", walk " + Describe(walked);
        if (k % nextEvery != 0) continue;
        std::vector<const TObj*> afters = afterEach;
        afters.push_back(nullptr);
        afters.push_back(walked.Object);
        for (const TObj* after : afters) {
            const FindOutcome a = FindOnce(ws, p, true, after);
            const FindOutcome b = FindByWalk(ws, p, true, after);
            if (!(a == b))
                return where.str() + "next: indexed " + Describe(a) + ", walk " + Describe(b);
        }
    }
    return {};
}

// v + d, kept inside the int range (a vertex far off the picture has its pixel at the end).
inline int Beside(int v, int d) {
    const long long w = static_cast<long long>(v) + d;
    return w > INT32_MAX ? INT32_MAX : w < INT32_MIN ? INT32_MIN : static_cast<int>(w);
}

// Presses worth trying on a map: on and around every vertex (inside and just outside the
// vertex box) and across every segment's middle, plus `extra`.
inline std::vector<TGn> PressesAround(const Workspace& ws, std::vector<TGn> extra = {},
                                      size_t maxVertices = 400) {
    std::vector<TGn>& out = extra;
    size_t seen = 0;
    for (const auto& o : ws.map.ObjectList) {
        TNn px;
        VerticesToScreen(ws.view, o->Vertices, px);
        for (size_t i = 0; i < px.size() && seen < maxVertices; ++i, ++seen) {
            for (int d : {0, 2, 3, -3, 7}) out.push_back({Beside(px[i].x, d), Beside(px[i].y, -d)});
            if (i + 1 < px.size()) {
                const TGn mid{px[i].x / 2 + px[i + 1].x / 2, px[i].y / 2 + px[i + 1].y / 2};
                for (int d : {0, 4, -5}) out.push_back({Beside(mid.x, d), Beside(mid.y, d)});
                // Along a long segment, some way from its first end.
                const double dx = static_cast<double>(px[i + 1].x) - px[i].x;
                const double dy = static_cast<double>(px[i + 1].y) - px[i].y;
                const double length = std::hypot(dx, dy);
                for (double along : {30.0, 100.0}) {
                    if (length <= 2 * along) continue;
                    const TGn at{Beside(px[i].x, static_cast<int>(dx / length * along)),
                                 Beside(px[i].y, static_cast<int>(dy / length * along))};
                    for (int d : {0, 3}) out.push_back({Beside(at.x, d), at.y});
                }
            }
        }
    }
    return out;
}

}  // namespace travik::testing_support
