// Semantic codes that the program treats apart from what the classifier says of them.
#pragma once

namespace travik {

// Point objects of these codes are elevation points and carry their mark.
inline bool IsElevationPointCode(int code) {
    return code == 12 || code == 50 || code == 60 || code == 70;
}

// Contour lines and the other objects whose elevation is asked when they are finished.
inline bool IsContourCode(int code) { return code >= 2130 && code <= 2134; }

}  // namespace travik
