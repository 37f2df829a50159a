// The entities of the drawing: each writes its exact lines through one DxfWriter, with the
// layer and colour of the object being written. Positions are whole DXF units (tenths of a
// millimetre on the sheet at the export scale).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "dxf/DxfWriter.h"
#include "model/Obj.h"

namespace travik {

// The shape names of the shape source file, read once per export.
class ShapeNames {
public:
    ShapeNames() = default;
    // The text of a shape source: a line beginning with "*" is "*number,bytes,name".
    explicit ShapeNames(std::string_view sourceText);
    // The shape drawn for `wanted`: itself when the source holds it, else "K3".
    std::string Lookup(const std::string& wanted) const;

private:
    std::unordered_set<std::string> names_;
};

// A box of the drawing in DXF units; unbounded unless set.
struct DxfArea {
    double MinX = -1e300, MinY = -1e300, MaxX = 1e300, MaxY = 1e300;
};

// What every entity writer needs: the writer, the export's choices and the layer and
// colour of the object being written.
struct DxfContext {
    explicit DxfContext(DxfWriter& w) : W(w) {}
    DxfWriter& W;
    int ExportScale = 2000;
    bool ColorByLayer = true;
    std::string EntityLayer;  // cp1251, as written
    std::string EntityColor;  // colour number in decimal
    const ShapeNames* Shapes = nullptr;
    // Where the drawing's marks can be wanted: the signs' rows of marks are laid only
    // there, so a vertex far off the sheet does not write gigabytes of them.
    DxfArea Shown;
};

// A point in DXF units before rounding.
struct DxfPoint {
    double x = 0, y = 0;
};

void WriteLayerAndColor(DxfContext& c);

void WriteLine(DxfContext& c, TGn a, TGn b);
void WriteLine(DxfContext& c, DxfPoint a, DxfPoint b);  // ends rounded, ties to even

// A polyline: head with its widths, one vertex per point, end on `endLayer` (cp1251).
void WritePolyline(DxfContext& c, std::span<const TGn> points, int startWidth, int endWidth,
                   std::string_view endLayer);
// A sign's short polyline from a to b, ended on layer "0".
void WriteSignPolyline(DxfContext& c, DxfPoint a, DxfPoint b, int startWidth, int endWidth);

void WriteShape(DxfContext& c, TGn at, const std::string& shapeName);

// A figure's circle or arc: radius with one decimal in 5 characters, arc angles in degrees
// with two decimals.
void WriteFigureCircle(DxfContext& c, TGn centre, double radius);
void WriteFigureArc(DxfContext& c, TGn centre, double radius, double startDeg, double endDeg);

// A sign's circle with its centre on a vertex (written as integers).
void WriteSignCircle(DxfContext& c, TGn centre, double radius, int radiusWidth = 4);
// A sign's circle with a computed centre: reals in 4 characters with `decimals` digits
// (whole numbers but for one sign).
void WriteSignCircle(DxfContext& c, DxfPoint centre, double radius, int decimals = 0);

// A text of height 10 units; the rotation in degrees with one decimal.
void WriteText(DxfContext& c, TGn at, std::string_view cp1251Text, double rotationDeg,
               bool withColor = true);

}  // namespace travik
