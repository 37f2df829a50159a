// The rules of the DXF layer set-up dialog's buttons, without its widgets: each returns
// the message to show, empty when the command was carried out.
#pragma once

#include <string>
#include <vector>

#include "symbology/LayerLists.h"

namespace travik {

// Shown for a layer name that cannot be the name of the layer's file (a path separator,
// "..", a control character, or the name of a list file itself).
inline constexpr const char* kDxfBadLayerName = "Недопустимое название слоя: ";

// "Сохранить": the name, the colour name and the code fields of the chosen classifier
// entries. The layer is appended to AcadSloys.rtf (again when the name is there already)
// and its file written: the colour name, then the codes.
std::string SaveDxfLayerCommand(const LayerFolders& folders, const std::string& name,
                                const std::string& colorName,
                                const std::vector<std::string>& codeFields);

// "Изменить цвет": line 1 of the layer's file becomes the colour name. A layer without a
// file is refused with "Нет файла " and the file's path.
std::string ChangeDxfLayerColorCommand(const LayerFolders& folders, const std::string& name,
                                       const std::string& colorName);

}  // namespace travik
