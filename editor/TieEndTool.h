// "Привязать конечную точку к узлу": the command asks for a node, and the press ties the
// last vertex of the found object to the node under it.
#pragma once

#include "editor/Tool.h"

namespace travik {

class TieEndTool : public Tool {
public:
    using Tool::Tool;

    void JointUzelMenuClick();  // "Привязать конечную точку к узлу"
    // The press of the tie command on a node found under it: the last vertex of
    // CurrentObject goes onto the node and the object ends there.
    void TieEndToNode(int nodeNumber, double X, double Y);

    // Row 8: the node under the press takes the object's end.
    bool OnPress(const Press& press) override;
};

}  // namespace travik
