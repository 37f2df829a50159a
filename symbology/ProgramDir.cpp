/*
 * Finds the folders the program reads its data from and keeps its layer lists in, by asking the
 * file system each time and storing nothing. ProgramDataDir feeds the current and the executable's
 * folder to FindProgramDir, which looks for one known file. ChooseLayerDir instead tests folders
 * by writing to them.
 */
#include "symbology/ProgramDir.h"

#include <cstdio>
#include <filesystem>

#ifndef TRAVIK_DATA_FROM_BIN
// A build may define its own path, taken from the executable's folder.
#define TRAVIK_DATA_FROM_BIN "../share/travik"
#endif

namespace travik {

namespace fs = std::filesystem;

std::string InstalledDataDir(const std::string& executableDir) {
    // Folds the ".." as text, so the folder need not exist.
    return (fs::path(executableDir) / TRAVIK_DATA_FROM_BIN).lexically_normal().string();
}

std::string FindProgramDir(const std::string& currentDir, const std::string& executableDir) {
    const std::string besideProgram = (fs::path(executableDir) / "data").lexically_normal().string();
    for (const std::string& dir : {currentDir, besideProgram, InstalledDataDir(executableDir)}) {
        std::error_code ec;
        // With ec, a folder that cannot be examined counts as lacking the file instead of
        // throwing.
        if (fs::is_regular_file(fs::path(dir) / "sem5n.smn", ec)) return dir;
    }
    return besideProgram;
}

std::string ExecutableDir() {
    std::error_code ec;
    // On Linux this link names the running binary, whatever directory it was started from.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec).string() : exe.parent_path().string();
}

std::string ProgramDataDir() {
    std::error_code ec;
    return FindProgramDir(fs::current_path(ec).string(), ExecutableDir());
}

namespace {

// Whether a file can be made in the folder: the permission bits do not tell (a read-only
// mount, an ACL), so try.
bool CanWriteIn(const std::string& dir) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return false;
    const std::filesystem::path probe = std::filesystem::path(dir) / ".travik-write-probe";
    std::FILE* f = std::fopen(probe.string().c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    std::filesystem::remove(probe, ec);
    return true;
}

}  // namespace

std::string ChooseLayerDir(const std::string& programDir, const std::string& userDir) {
    if (CanWriteIn(programDir)) return programDir;
    std::error_code ec;
    // A failure here needs no check: CanWriteIn then refuses the folder, as it does an empty name.
    if (!userDir.empty()) std::filesystem::create_directories(userDir, ec);
    return CanWriteIn(userDir) ? userDir : std::string();
}

}  // namespace travik
