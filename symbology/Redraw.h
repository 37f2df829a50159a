// The full redraw of the map picture: the backdrop (white, or the raster put back), every
// object in list order through the code filter, then the names, then the nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace travik {

class Canvas;
class PictureFile;
struct Workspace;

struct RedrawOptions {
    int PictureWidth = 0;  // the picture the canvas draws on, pixels
    int PictureHeight = 0;
    bool ShowNames = true;                  // "Названия карты" ticked
    bool ShowNodes = false;                 // "Показывать узлы" ticked
    int NodeRadius = 2;                     // ShownNodeRadius of the line-thickness box
    const PictureFile* Pictures = nullptr;  // sign pictures; null draws the fallback circle
    // With RasterMode on, puts the raster sheet back over the whole picture, so that moved
    // or deleted objects leave nothing behind. Without it the old picture stays under the
    // new drawing.
    std::function<void(Canvas&)> PutBackRaster;
    // Called with the percentage of objects drawn each time it reaches a multiple of 10.
    std::function<void(int)> Progress;
    // On one canvas: only the objects at these positions of the list (ascending), the
    // others known to leave the picture as it is; null draws every object.
    const std::vector<std::int32_t>* OnlyObjects = nullptr;
};

// Draws the whole map into the picture. Objects may change as their drawing requires (a
// figure cut to three vertices, a pen width of 0 raised to 1 in range 10). Turns blinking
// off and empties PointList, as any redraw does.
void Redraw(Canvas& canvas, Workspace& ws, const RedrawOptions& options);

// The same drawing on canvases that each write their own rows of one picture (the bands of
// QtCanvasBands): the backdrop on `whole`, then everything else on all the bands at once,
// each band on a thread of its own (kept from one redraw to the next, with the fonts it has
// made) and the first on the calling thread, which alone reports progress. The bands start from the pen, brush and font `whole` has after the backdrop,
// and `whole` takes the state they end with. No bands: all on `whole`, as above.
void Redraw(Canvas& whole, std::span<Canvas* const> bands, Workspace& ws,
            const RedrawOptions& options);

}  // namespace travik
