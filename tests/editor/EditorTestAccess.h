// The editor's mode flags, click state and edit state as the tests set them up: the
// dispatch tests arm combinations no command makes, to pin the order of the rows.
#pragma once

#include <cstdint>

#include "editor/Editor.h"

namespace travik {

struct EditorTestAccess {
    static EditModes& Modes(Editor& e) { return e.modes; }
    static ClickState& Click(Editor& e) { return e.click; }
    static std::uint8_t& State(Editor& e) { return e.EditState; }
};

}  // namespace travik
