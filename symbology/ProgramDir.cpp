#include "symbology/ProgramDir.h"

#include <filesystem>

#ifndef TRAVIK_DATA_FROM_BIN
#define TRAVIK_DATA_FROM_BIN "../share/travik"
#endif

namespace travik {

namespace fs = std::filesystem;

std::string InstalledDataDir(const std::string& executableDir) {
    return (fs::path(executableDir) / TRAVIK_DATA_FROM_BIN).lexically_normal().string();
}

std::string FindProgramDir(const std::string& currentDir, const std::string& executableDir) {
    const std::string besideProgram = (fs::path(executableDir) / "data").lexically_normal().string();
    for (const std::string& dir : {currentDir, besideProgram, InstalledDataDir(executableDir)}) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(dir) / "sem5n.smn", ec)) return dir;
    }
    return besideProgram;
}

}  // namespace travik
