// Changing how many objects or names look at once, each change one edit step, so that it
// can be undone and marks the map unsaved.
#pragma once

#include "model/Workspace.h"

namespace travik {

// Gives `style` to `target`, or with `allOfItsCode` to every object of target's code (the
// classifier entry is not changed, so objects made later still take its style). Returns the
// number of objects changed.
int SetObjectStyle(MapState& map, TObj& target, const ObjectStyle& style, bool allOfItsCode);

// Every name takes the default font, its font name cut to the 25 characters a name keeps.
// Returns the number of names changed.
int SetFontOfAllNames(MapState& map, const DefaultFont& font);

// Every characteristic of every object takes the default font, likewise. Returns the number
// of objects changed.
int SetFontOfAllChars(MapState& map, const DefaultFont& font);

}  // namespace travik
