#include "dxf/DxfLayerSetup.h"

#include "dxf/DxfExport.h"
#include "symbology/LayerLists.h"

namespace travik {

std::string SaveDxfLayerCommand(const LayerFolders& folders, const std::string& name,
                                const std::string& colorName,
                                const std::vector<std::string>& codeFields) {
    if (name.empty()) return kNoLayerName;
    if (colorName.empty()) return kNoLayerColor;
    if (codeFields.empty()) return kNoLayerCodes;
    // Refused before anything is written: a list entry without a file would be a layer
    // that every export leaves out.
    if (!LayerFilePath(folders.Own, name)) return kDxfBadLayerName + name;
    AddDxfLayer(folders, name, colorName, codeFields);
    return {};
}

std::string ChangeDxfLayerColorCommand(const LayerFolders& folders, const std::string& name,
                                       const std::string& colorName) {
    if (name.empty()) return kNoLayerName;
    if (colorName.empty()) return kNoLayerColor;
    const auto path = DxfLayerFilePath(folders.Own, name);
    if (!path) return kDxfBadLayerName + name;
    if (!ChangeDxfLayerColor(folders, name, colorName)) return kDxfNoFile + *path;
    return {};
}

}  // namespace travik
