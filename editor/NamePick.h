// Map names as the editor handles them: making one, giving it the default font, adding and
// removing it, and finding the name under a click.
#pragma once

#include "model/Workspace.h"

namespace travik {

class Canvas;

// A new name with FontSize 8, Reserved -1 and both texts empty.
std::unique_ptr<TNazv> CreateName();

// The default font (its name cut to 25 characters) into the name and onto the canvas.
void ApplyDefaultFont(const Workspace& ws, TNazv& name, Canvas* canvas);

// Moves the name into NameList (at its end); it becomes CurrentName.
void AddName(MapState& map, std::unique_ptr<TNazv> name);

// Takes CurrentName out of NameList and destroys it; CurrentName becomes null.
void RemoveName(MapState& map);

struct NameHit {
    bool Found = false;
    int Index = -1;  // the point hit, or the first point of the segment hit
    TGn Pixel;       // the point's pixel for a point hit, the click for a segment hit
};

// The first name of NameList with a placement point within the vertex box of the click, or
// a segment between two points under it, point by point (the point, then the segment to
// the next one). A hit makes the name CurrentName; a miss leaves CurrentName as it was.
// PointList is emptied either way.
NameHit FindNameAt(Workspace& ws, TGn click);

}  // namespace travik
