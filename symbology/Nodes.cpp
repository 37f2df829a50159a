/*
 * Converts node positions to pixels and draws each circle as an ellipse in a box reaching r pixels
 * to every side of that pixel.
 */
#include "symbology/Nodes.h"

#include "model/View.h"
#include "model/Workspace.h"
#include "platform/Canvas.h"

namespace travik {

void DrawNode(Canvas& canvas, const Workspace& ws, const TUzel& node, int r) {
    const TGn p = WorldToScreen(ws.view, node.X, node.Y);
    canvas.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
}

void DrawNodes(Canvas& canvas, const Workspace& ws, int r) {
    for (const auto& node : ws.map.NodeList) DrawNode(canvas, ws, *node, r);
}

}  // namespace travik
