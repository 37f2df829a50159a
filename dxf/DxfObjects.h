// What one map object, one characteristic and one map name become in the drawing: the
// dispatch by kind, figure and code, the texts of characteristics and the name's text.
#pragma once

#include <span>
#include <vector>

#include "dxf/DxfEntities.h"
#include "model/Nazv.h"
#include "model/Obj.h"

namespace travik {

// Map metres to DXF units: x east and y north from the lower-left corner of the view, in
// tenths of a millimetre at the export scale, rounded to whole units (ties to even).
struct DxfTransform {
    double XMin = 0, YMin = 0;
    int ExportScale = 2000;
    TGn operator()(double X, double Y) const;
    TGn operator()(const TXY& p) const { return (*this)(p.X, p.Y); }
};

// The object's own entities from its converted vertices; `layer` (cp1251) ends the
// object's own polyline.
void WriteObjectEntities(DxfContext& c, const TObj& obj, std::span<const TGn> v);

// The texts (and fraction lines) of one characteristic.
void WriteCharsEntities(DxfContext& c, const TChars& ch, const DxfTransform& t);

// The name's text on the layer "Zemlya". It carries no colour group: it takes its layer's
// colour. A name without a placement point has no position and writes nothing.
void WriteNameEntity(DxfContext& c, const TNazv& name, const DxfTransform& t);

// The wanted shape name of a point object's code.
std::string WantedShapeName(std::int32_t code);

}  // namespace travik
