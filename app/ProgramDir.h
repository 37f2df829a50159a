// Where the program's data files (classifiers, sign pictures, layer lists) are looked for.
#pragma once

#include <string>

namespace travik {

// The current directory when it holds "sem5n.smn" (an installation run from its own
// folder), otherwise the "data" folder beside the executable, so the program starts
// correctly from anywhere.
std::string FindProgramDir(const std::string& currentDir, const std::string& executableDir);

}  // namespace travik
