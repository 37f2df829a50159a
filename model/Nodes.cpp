// Node operations on the map's data.
#include "model/Nodes.h"

#include <algorithm>

#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

namespace {

// The node's pixel, exactly where the line ends tied to it are drawn.
TGn NodePixel(const Workspace& ws, const TUzel& u) { return WorldToScreen(ws.view, u.X, u.Y); }

}  // namespace

// A new node is numbered by the count of nodes, passed over while that number is taken by
// a node or by a line end tied to a node: a map whose node file is not loaded (or whose
// restored nodes have gaps) keeps its ties, and moving the new node drags no ends that
// were never tied to it.
TUzel& AddNode(MapState& map, double X, double Y) {
    auto taken = [&](std::int32_t n) {
        for (const auto& u : map.NodeList)
            if (u->Number == n) return true;
        for (const auto& o : map.ObjectList)
            if (o->StartNode == n || o->EndNode == n) return true;
        return false;
    };
    std::int32_t number = static_cast<std::int32_t>(map.NodeList.size());
    while (taken(number)) ++number;
    auto u = std::make_unique<TUzel>();
    u->Number = number;
    u->X = X;
    u->Y = Y;
    u->LinkCount = -1;
    map.NodeList.push_back(std::move(u));
    map.NodeCount = static_cast<std::int32_t>(map.NodeList.size());
    return *map.NodeList.back();
}

NodeHit FindNodeAt(const Workspace& ws, TGn& click) {
    for (const auto& u : ws.map.NodeList) {
        TGn p = NodePixel(ws, *u);
        if (std::abs(static_cast<long long>(click.x) - p.x) < 3 &&
            std::abs(static_cast<long long>(click.y) - p.y) < 3) {
            click = p;
            return {u->Number, u->X, u->Y};
        }
    }
    return {};
}

void RestoreNodes(MapState& map) {
    for (auto& u : map.NodeList) ParkRemoved(map, std::move(u));
    map.NodeList.clear();
    map.CurrentNode = nullptr;
    map.NodeCount = 0;
    auto make = [&map](std::int32_t number, const TXY& at) {
        if (number < 0) return;
        bool exists = std::any_of(map.NodeList.begin(), map.NodeList.end(),
                                  [number](const auto& u) { return u->Number == number; });
        if (exists) return;
        auto u = std::make_unique<TUzel>();
        u->Number = number;
        u->X = at.X;
        u->Y = at.Y;
        u->LinkCount = -1;
        map.NodeList.push_back(std::move(u));
        ++map.NodeCount;
    };
    for (const auto& o : map.ObjectList) {
        // An object without vertices has no end to put a node at.
        if (o->Vertices.empty()) continue;
        make(o->StartNode, o->Vertices.front());
        make(o->EndNode, o->Vertices.back());
    }
}

void MoveNode(MapState& map, TUzel& node, double X, double Y,
              const std::function<void(TObj&)>& moved) {
    TouchNode(map, node);
    node.X = X;
    node.Y = Y;
    const TXY at{X, Y};
    for (const auto& o : map.ObjectList) {
        if (o->Vertices.empty()) continue;
        if (o->StartNode == node.Number || o->EndNode == node.Number) TouchObject(map, *o);
        bool changed = false;
        if (o->StartNode == node.Number) {
            o->Vertices.front() = at;
            changed = true;
        }
        // Every end tied to the node follows it, a line looping back onto its own start
        // node included: leaving that end behind would keep the tie in EndNode while the
        // vertex no longer lies on the node.
        if (o->EndNode == node.Number) {
            o->Vertices.back() = at;
            changed = true;
        }
        if (changed && moved) moved(*o);
    }
}

}  // namespace travik
