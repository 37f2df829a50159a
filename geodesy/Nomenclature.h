// Map sheet nomenclature of the 1942 and 1963 sheet systems: the parse of a sheet name
// into the sheet's corners, the axial meridian and the zone of its 6-degree zone.
#pragma once

#include <string>
#include <string_view>

namespace travik {

// Corners are numbered 1 south-west, 2 north-west, 3 north-east, 4 south-east
// (index 0 to 3 here). B1 = B4, B2 = B3, L1 = L2, L3 = L4 always hold.
struct SheetCorner {
    double B = 0;  // radians
    double L = 0;  // radians
};

struct SheetCorners {
    SheetCorner Corner[4];
    double SheetAxialMeridian = 0;  // radians
    double SheetZone = 0;
};

// Either the sheet or exactly one of the parse's messages (then Ok is false and the
// sheet fields are not meaningful).
struct NomenclatureResult {
    bool Ok = false;
    SheetCorners Sheet;
    std::string Message;
};

// The scales offered for the sheet systems (the 1963 system starts at 1:100 000).
bool IsSheetScale1942(int scale);
bool IsSheetScale1963(int scale);

// `text` is UTF-8, e.g. "K-42-144-А-а-1". Any scale not offered for the system is taken
// as 1:100 000, as a scale dialog confirmed without a choice would give.
NomenclatureResult ParseNomenclature1942(int scale, std::string_view text);
// `text` is UTF-8, e.g. "25-41-Б".
NomenclatureResult ParseNomenclature1963(int scale, std::string_view text);

}  // namespace travik
