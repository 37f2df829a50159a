// Nodes as data: adding, finding under a click, rebuilding from the objects' ties and
// moving a node together with the line ends tied to it. Drawing is the caller's.
#pragma once

#include <functional>

#include "model/Workspace.h"

namespace travik {

// A new node numbered with the count of NodeList before it, at (X, Y), LinkCount -1,
// appended to NodeList; NodeCount becomes the new count.
TUzel& AddNode(MapState& map, double X, double Y);

struct NodeHit {
    int Number = -1;  // -1: no node under the click
    double X = -1;
    double Y = -1;
};

// The first node of NodeList whose pixel position is within the vertex tolerance of the
// click (|dx| < 3 and |dy| < 3); the click is moved onto the node's pixel.
NodeHit FindNodeAt(const Workspace& ws, TGn& click);

// Rebuilds NodeList from the ties of the objects: in ObjectList order, a node for each
// StartNode (at the first vertex) and then each EndNode (at the last vertex) that is 0 or
// more and not made yet. NodeCount becomes the number of nodes made.
void RestoreNodes(MapState& map);

// Sets the node's position and drags the tied ends: the first vertex of every object
// starting on the node and the last vertex of every object ending on it. `moved` is called
// once for each object that changed, so that the editor can draw it.
void MoveNode(MapState& map, TUzel& node, double X, double Y,
              const std::function<void(TObj&)>& moved = {});

}  // namespace travik
