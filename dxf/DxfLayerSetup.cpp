#include "dxf/DxfLayerSetup.h"

#include "dxf/DxfExport.h"
#include "symbology/LayerLists.h"

namespace travik {

std::string SaveDxfLayerCommand(const std::string& programDir, const std::string& name,
                                const std::string& colorName,
                                const std::vector<std::string>& codeFields) {
    if (name.empty()) return kNoLayerName;
    if (colorName.empty()) return kNoLayerColor;
    if (codeFields.empty()) return kNoLayerCodes;
    // Refused before anything is written: a list entry without a file would be a layer
    // that every export leaves out.
    if (!LayerFilePath(programDir, name)) return kDxfBadLayerName + name;
    AddDxfLayer(programDir, name, colorName, codeFields);
    return {};
}

std::string ChangeDxfLayerColorCommand(const std::string& programDir, const std::string& name,
                                       const std::string& colorName) {
    if (name.empty()) return kNoLayerName;
    if (colorName.empty()) return kNoLayerColor;
    const auto path = LayerFilePath(programDir, name);
    if (!path) return kDxfBadLayerName + name;
    if (!ChangeDxfLayerColor(programDir, name, colorName)) return kDxfNoFile + *path;
    return {};
}

}  // namespace travik
