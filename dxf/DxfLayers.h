// The DXF layer set taking part in one export (TSloy, DxfLayerList), the lookup of a code's
// layer, and the colours: AutoCAD's colour index as Windows colours, and the layer colour
// number of a colour name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Obj.h"
#include "symbology/LayerLists.h"

namespace travik {

struct TSloy {
    std::string LayerName;
    std::string ColorName;
    int CodeCount = 0;
    std::vector<std::int32_t> Codes;
};

using DxfLayerListT = std::vector<TSloy>;

// The ticked layers, in the order given, that have a file in the layer folders: each with
// line 1 of its file as the colour and the further lines as codes. A code line that is not
// an integer throws TravikError naming the file and the line.
DxfLayerListT BuildDxfLayerList(const LayerFolders& folders,
                                const std::vector<std::string>& tickedNames);

// The first layer whose codes hold `code`; nullptr when none does (the object is left out).
const TSloy* ALayer(const DxfLayerListT& layers, std::int32_t code);

// 256 Windows colours (0x00BBGGRR) by AutoCAD colour number.
const std::array<TColor, 256>& AciPalette();

// The first colour number whose palette colour equals `pen` exactly; 0 when none does.
int AciColorNumber(TColor pen);

// The colour number 1 to 255 whose palette colour lies nearest `colour` (7 for black): for
// readers that do not take true colours.
int NearestAciColor(TColor colour);

// The colour number the LAYER table gives a colour name of the colour grid. Never 0 ("by
// block"): black, silver and unknown names are written as 7.
int LayerColorNumber(const std::string& colorName);

// The colour names of the colour grid, in its order, with their colours.
struct GridColor {
    const char* Name;
    TColor Color;
};
const std::array<GridColor, 16>& ColorGridColors();

}  // namespace travik
