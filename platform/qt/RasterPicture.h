// Loading a scanned sheet (the raster backdrop) into the picture the map is drawn on.
#pragma once

#include <QImage>
#include <string>

#include "platform/qt/SheetRaster.h"

namespace travik {

// Loads a raster picture as a QImage in Format_RGB32, the format QPainter draws into
// fastest. JPEG files (recognised by their contents, whatever the name) are decoded by
// libjpeg directly into the image's own pixels, allocated once; every other format goes
// through QImageReader. Transparent pixels are laid over white. Throws TravikError with the
// path and the reason when the file is missing, not a picture, damaged beyond reading, or
// too large for memory.
// A picture the file could give only in part (a JPEG that ends early) still loads, the
// missing rows grey; `report`, when given, says how many rows came from the file, and how
// many faults the decoder got over on the way (damaged data inside the file among them),
// with the first in the decoder's words.
struct RasterReadReport {
    int RowsRead = 0;
    int Height = 0;
    int Warnings = 0;
    std::string Warning;
    bool Whole() const { return RowsRead >= Height; }
    bool Clean() const { return Whole() && Warnings == 0; }
};
QImage LoadRasterPicture(const std::string& path, RasterReadReport* report = nullptr);

// Loads a scanned sheet straight into its compact form (SheetRaster), never holding it
// whole in 32 bits: a JPEG is decoded a few rows at a time, each batch kept compact while
// the next is decoded; other formats are read by Qt in their own form (one byte a pixel for
// grey and palette files) and made compact a batch of rows at a time. Sheets up to
// kMaxSheetPixels and kMaxSheetSide load; a larger one is refused with its size and the
// limits. Faults as LoadRasterPicture's, the report the same.
SheetRaster LoadRasterSheet(const std::string& path, RasterReadReport* report = nullptr);

// The name filter of every picture format that LoadRasterPicture reads, for an open dialog
// ("Рисунки (*.bmp *.jpg ...)" style entries, BMP and JPEG first).
QString RasterPictureFilter();

}  // namespace travik
