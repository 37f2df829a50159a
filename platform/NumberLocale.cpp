/*
 * Switches only the numeric category of the C locale and reports which decimal separator is in
 * force.
 */
#include "platform/NumberLocale.h"

#include <clocale>
#include <cstring>

namespace travik {

void KeepNumbersInCLocale() { std::setlocale(LC_NUMERIC, "C"); }

bool NumbersUseThePoint() {
    const std::lconv* conv = std::localeconv();
    return conv && std::strcmp(conv->decimal_point, ".") == 0;
}

}  // namespace travik
