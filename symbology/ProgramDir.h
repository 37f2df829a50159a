// Where the program's data files (classifiers, sign pictures, layer lists, the demo sheet)
// are looked for, by the window and by travik-cli alike.
#pragma once

#include <string>

namespace travik {

// The data folder of an installed program, relative to the folder of its executable
// ("../share/travik" for /usr/bin/travik and /usr/share/travik).
std::string InstalledDataDir(const std::string& executableDir);

// The first folder that holds "sem5n.smn": the current directory (a classifier of the
// user's own beside their maps), the "data" folder beside the executable (a build tree),
// the installed data folder. When none holds it, the folder beside the executable, so
// that the message about the missing classifier names a path the user can find.
std::string FindProgramDir(const std::string& currentDir, const std::string& executableDir);

// The folder of the running executable.
std::string ExecutableDir();

// The program's data folder as the window and every command of travik-cli find it:
// FindProgramDir of the current directory and of the executable's folder.
std::string ProgramDataDir();

// The folder of the layer lists: programDir when a file can be made there, else userDir
// (made when missing). Empty when neither can be written.
std::string ChooseLayerDir(const std::string& programDir, const std::string& userDir);

}  // namespace travik
