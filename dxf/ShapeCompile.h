// Compiling a shape source (".shp": "*number,bytes,NAME" and the definition bytes) into the
// binary shape file CAD programs load for SHAPE entities (".shx", "AutoCAD-86 shapes 1.0").
#pragma once

#include <string>

namespace travik {

// The ".shx" of the source text. A byte is decimal, or hexadecimal with a leading 0
// ("040"); negative numbers are stored as signed bytes; parentheses only group. Throws
// TravikError naming `source` and the shape when a definition's length differs from its
// header, a value does not fit a byte, a shape lacks its closing 0, or numbers repeat.
std::string CompileShx(const std::string& shpText, const std::string& source);

}  // namespace travik
