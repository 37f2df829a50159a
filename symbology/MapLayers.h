// The thematic layers of a topographic map. An object's Layer and a name's NameLayer are
// indexes into these lists; the window shows them for choosing, and printing and export
// name the layers by them.
#pragma once

#include <string>
#include <vector>

namespace travik {

// The object layers in the order of their numbers.
const std::vector<std::string>& ObjectLayerNames();

// The categories of map names, by index. They follow the object layers except the first.
const std::vector<std::string>& NameLayerNames();

}  // namespace travik
