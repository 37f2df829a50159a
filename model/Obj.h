// The map object and its parts: vertices (TXY), screen positions (TGn), characteristics
// (TChars) and the object itself (TObj). Objects own their vertices and characteristics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ObjectStyle.h"
#include "platform/Canvas.h"

namespace travik {

struct TXY {
    double X = 0;  // metres north
    double Y = 0;  // metres east
    bool operator==(const TXY&) const = default;
};

// A picture pixel: x to the right, y downward. The same type as the canvas's points, so
// that the screen positions of an object go to the canvas without a copy.
using TGn = CanvasPoint;

using TDn = std::vector<TXY>;
using TNn = std::vector<TGn>;
using TSk = std::vector<int>;

// A characteristic: a small annotation block attached to an object.
struct TChars {
    std::uint8_t CharKind = 0;   // arrangement 1..6
    std::string CharText;        // values, each followed by ";"
    std::uint8_t Placement = 0;  // 1 standard, 2 arbitrary
    double X1 = 0, Y1 = 0;       // anchor, world metres
    double X2 = 0, Y2 = 0;       // end point, world metres
    std::string FontName;        // at most 25 characters
    bool FontBold = false;
    bool FontItalic = false;
    TColor FontColor = 0;
    std::uint8_t FontSize = 0;
    bool operator==(const TChars&) const = default;
};

// Most characteristics one object can hold: the map file counts them in one byte.
inline constexpr int kMaxCharsPerObject = 255;

enum ObjKind : std::uint8_t { KindNone = 0, KindPoint = 1, KindLine = 2, KindArea = 3, KindComposite = 5 };
enum ObjFigure : std::uint8_t { FigureNone = 0, FigureCircle = 1, FigureArc = 2, FigureRect = 3 };

// The style is a base so that every reader names its fields as before (obj.PenColor) and
// the whole style moves in one assignment (obj.Style() = ...).
struct TObj : ObjectStyle {
    std::int32_t Number = 0;
    std::int32_t StartNode = -1;
    std::int32_t EndNode = -1;
    std::uint8_t Kind = 0;
    std::int32_t SemCode = 0;
    std::uint8_t Figure = 0;
    std::int32_t Layer = -1;
    std::string Text;  // at most 255 characters
    std::vector<TXY> Vertices;
    std::int32_t Reserved = -1;
    std::vector<TChars> Chars;  // at most kMaxCharsPerObject
    double Width = 0;
    double Elevation = 0;
    std::string ExtraText;  // at most 255 characters

    ObjectStyle& Style() { return *this; }
    const ObjectStyle& Style() const { return *this; }
    int VertexCount() const { return static_cast<int>(Vertices.size()); }
    int CharsCount() const { return static_cast<int>(Chars.size()); }
    bool IsArea() const { return Kind == KindArea || Kind == KindComposite; }
    bool operator==(const TObj&) const = default;
};

using ObjectListT = std::vector<std::unique_ptr<TObj>>;

}  // namespace travik
