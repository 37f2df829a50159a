// Loading a map and its companion files for the batch commands, without a window.
#pragma once

#include <optional>
#include <string>

#include "model/Passport.h"
#include "model/Workspace.h"

namespace travik {

struct CliMap {
    std::string BimPath, OrmPath, NzmPath, UzlPath, PspPath, DorPath;
    Workspace ws;
    bool HasOrientation = false, HasNames = false, HasNodes = false;
    std::optional<TPassport> Passport;
};

// The companion paths of a map given by any of its files or its base name.
CliMap MapPaths(const std::string& mapArg);

// Reads the ".bim" (required), the ".orm", ".nzm", ".uzl" and ".psp" when present.
// Throws TravikError on the first fault.
CliMap LoadMapForCli(const std::string& mapArg);

// The view bounds of the map as the window has them after opening it: the orientation's,
// or, when those enclose nothing, the bounds of every vertex.
void FitViewToMap(Workspace& ws);

}  // namespace travik
