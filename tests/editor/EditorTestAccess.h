// The editor's armed tool, side modes, click state and edit state as the tests set them up:
// the dispatch tests arm combinations no command makes, to pin the order of the rows.
#pragma once

#include <cstdint>

#include "editor/Editor.h"

namespace travik {

struct EditorTestAccess {
    static SideModes& Modes(Editor& e) { return e.modes; }
    static void Arm(Editor& e, ArmedTool t) { e.armed_ = t; }
    static ClickState& Click(Editor& e) { return e.click; }
    static PressCount& Presses(Editor& e) { return e.presses_; }
    static std::uint8_t& State(Editor& e) { return e.EditState; }
};

}  // namespace travik
