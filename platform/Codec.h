// Text boundary: the program keeps UTF-8 inside and writes Windows-1251 into its files.
// charCount() is the one measure of text length that layouts and formats use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace travik {

// Number of characters (code points) of a UTF-8 text; invalid bytes count one each.
int charCount(std::string_view utf8);

// UTF-8 -> cp1251. Empty optional when some character has no cp1251 form.
std::optional<std::string> toCp1251(std::string_view utf8);

// True when every character of the text can be stored in cp1251.
bool fitsCp1251(std::string_view utf8);

// cp1251 -> UTF-8. Every byte has a meaning; the one unassigned byte (0x98) becomes U+FFFD.
std::string fromCp1251(std::string_view cp1251);

// The first `count` characters of a UTF-8 text.
std::string leftChars(std::string_view utf8, int count);

}  // namespace travik
