// Sign pictures on the screen, drawn from the pictures held in memory: a redraw of many
// point objects reads no file.
#include "symbology/PictureSign.h"

#include "geodesy/Rounding.h"
#include "platform/Canvas.h"
#include "symbology/Pictures.h"
#include "symbology/Signs.h"

namespace travik {

void PlotPicture(Canvas& canvas, const PictureRecord& picture, int x, int y, double scale) {
    const int count = std::min<int>(picture.Count, kPictureMaxPixels);
    for (int k = 0; k < count; ++k) {
        const int px = x + RoundHalfEven(scale * (picture.X[k] - kPictureAnchor));
        const int py = y + RoundHalfEven(scale * (picture.Y[k] - kPictureAnchor));
        // Honours not-xor, so that erasing a point object removes its picture too.
        PlotPixel(canvas, px, py, picture.Color);
    }
}

int DrawPictureSign(Canvas& canvas, const PictureFile& pictures, int x, int y, double scale,
                    std::int32_t code) {
    const PictureRecord* picture = pictures.Find(code);
    if (!picture) return 0;
    PlotPicture(canvas, *picture, x, y, scale);
    return 2;
}

}  // namespace travik
