// The characteristic scenarios: the dialog as the operator leaves it and the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/CharsForm.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {

// The dialog as the operator leaves it: a kind, the values typed into its boxes in the
// order they are stored, and the orientation.
inline CharsDialogData Typed(int kind, std::vector<std::string> values, bool arbitrary = false) {
    CharsDialogData d;
    d.Kind = kind;
    d.Arbitrary = arbitrary;
    const auto edits = CharsKindEdits(kind);
    for (std::size_t i = 0; i < values.size() && i < edits.size(); ++i)
        d.Edit[edits[i]] = values[i];
    return d;
}

// The editor scenario with objects of a code and layer of their own, and the texts drawn.
class CharsScenario : public EditorScenario {
protected:
    TObj& addObject(std::vector<TXY> vertices, std::uint8_t kind = KindLine, int code = 3101) {
        TObj& obj = EditorScenario::addObject(std::move(vertices), kind);
        obj.SemCode = code;
        obj.Layer = 3;
        return obj;
    }

    // The texts written on the canvas, in order.
    std::vector<CanvasCall> texts() const { return canvas.Calls(CanvasOp::Text); }
};

}  // namespace travik::test
