// Nodes on the screen: a circle around each node's pixel.
#pragma once

#include "model/Uzel.h"

namespace travik {

class Canvas;
struct Workspace;

// A circle of radius r pixels around the node's pixel (WorldToScreen, the raster transform
// in RasterMode), with the canvas's pen and brush.
void DrawNode(Canvas& canvas, const Workspace& ws, const TUzel& node, int r);

// Every node of NodeList with radius r.
void DrawNodes(Canvas& canvas, const Workspace& ws, int r);

// The radius "show nodes" uses for a line-thickness box value: the value, but 2 for 1.
inline int ShownNodeRadius(int lineThickness) { return lineThickness == 1 ? 2 : lineThickness; }

}  // namespace travik
