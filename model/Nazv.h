// A map name: a label laid along the curve through its placement points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Obj.h"

namespace travik {

struct TNazv {
    std::string OldName;  // as on the sheet
    std::string NewName;  // the corrected name; shown when not empty
    std::vector<TXY> Points;
    std::string FontName;  // at most 25 characters
    std::uint8_t FontBold = 0;
    std::uint8_t FontItalic = 0;
    TColor FontColor = 0;
    std::uint8_t FontSize = 0;
    std::int32_t NameLayer = -1;  // category 0..7, -1 none
    std::int32_t Reserved = -1;
    std::uint8_t ReservedFlag = 0;

    int PointCount() const { return static_cast<int>(Points.size()); }
    const std::string& ShownText() const { return NewName.empty() ? OldName : NewName; }
    bool operator==(const TNazv&) const = default;
};

using NameListT = std::vector<std::unique_ptr<TNazv>>;

}  // namespace travik
