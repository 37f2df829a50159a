// The map's own look for GIS programs: a QGIS style (QML) per exported layer, rule-based on
// the code, each rule's symbol made from the pens and brushes the map's objects carry, the
// point signs as SVG markers drawn by the sign routines the window draws them with, names
// labelled along their line in their font; and the same as an SLD for other programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gis/GisFeatures.h"
#include "model/Workspace.h"

namespace travik {

struct Classifier;
class PictureFile;

struct GisStyleSource {
    const MapState& Map;
    const Classifier& Classes;
    const PictureFile* Pictures = nullptr;  // null: points get the fallback circle
};

// The SVG of the code's sign picture, its anchor cell at the centre of the picture; empty
// when the pictures hold none for the code.
std::string PointSignSvg(const PictureFile& pictures, std::int32_t code);

// The QML document of one layer (QGIS 3), named `layerName` in its data source.
std::string LayerQml(const GisStyleSource& source, GisLayer layer);

// The SLD 1.0 document of the four layers, each a named layer of its own name in
// `layerNames` (points, lines, areas, names order).
std::string MapSld(const GisStyleSource& source, const std::string (&layerNames)[4]);
// The same handed to `write` a layer at a time, never held whole (a map of many looks has
// a rule for each).
void WriteMapSld(const GisStyleSource& source, const std::string (&layerNames)[4],
                 const std::function<void(std::string_view)>& write);

// The SLD of one layer alone.
std::string LayerSld(const GisStyleSource& source, GisLayer layer, const std::string& layerName);

}  // namespace travik
