// Numbers in one format on every desktop: the decimal point, whatever the user's locale.
// Qt sets the C library's locale from the environment when its application object is made;
// the numeric part of it goes back to "C" here, so printf-style formatting and reading of
// numbers never turns 4.29 into "4,29".
#pragma once

namespace travik {

// Call right after the application object is made (it is what changes the locale).
void KeepNumbersInCLocale();

// True while the C library formats and reads numbers with the decimal point.
bool NumbersUseThePoint();

}  // namespace travik
