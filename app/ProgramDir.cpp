/*
 * Picks the data folder by testing for one marker file; an error in that test counts as absence,
 * and the fallback folder is not checked.
 */
#include "app/ProgramDir.h"

#include <filesystem>

namespace travik {

std::string FindProgramDir(const std::string& currentDir, const std::string& executableDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(fs::path(currentDir) / "sem5n.smn", ec)) return currentDir;
    return (fs::path(executableDir) / "data").lexically_normal().string();
}

}  // namespace travik
