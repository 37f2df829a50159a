// join OUT.bim MAP1.bim MAP2.bim ...: adjacent sheets into one map, as the window joins
// them, for scripts.
#include <cstdio>

#include "cli/Commands.h"
#include "model/Join.h"

namespace travik {

namespace {
// Checks the argument count, splits the output path from the map paths and leaves reading, joining
// and writing to JoinMaps. Messages gathered on the way go to stderr, and one summary line goes to
// stdout. Nothing is caught here, so a TravikError travels up to main, which prints it and returns
// 1.
constexpr const char* kUsage =
    "usage: travik-cli join OUT.bim MAP1.bim [MAP2.bim ...]\n"
    "  Joins the maps, in the order given, into OUT.bim with its .orm and .nzm: the bounds\n"
    "  cover every map, the objects and the names follow each other map by map, objects\n"
    "  keep their numbers. A map without a .bim adds no objects (a warning is printed).\n"
    "  Nothing is written when a map cannot be read or OUT would replace one of the maps.\n";
}

int CmdJoin(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() < 2) {
        std::fputs(args.empty() ? "travik-cli join: no output and no map given\n"
                                : "travik-cli join: no map to join given\n",
                   stderr);
        std::fputs(kUsage, stderr);
        return 1;
    }
    // The size check above guarantees an output and at least one map, so this range is never
    // empty. With OUT.bim A.bim it holds just A.bim, and one map is enough.
    const std::vector<std::string> maps(args.begin() + 1, args.end());
    if (maps.size() > kMaxJoinedMaps) {
        std::fprintf(stderr, "travik-cli join: more than %zu maps given\n", kMaxJoinedMaps);
        return 1;
    }
    const JoinedMap joined = JoinMaps(maps, args.front());
    // Messages do not change the exit status: a join that returns with some still ends in 0.
    for (const std::string& m : joined.Messages)
        std::fprintf(stderr, "travik-cli join: %s\n", m.c_str());
    std::printf("%s: %zu objects, %zu names from %zu maps, ObjectCounter %d\n",
                joined.Map.MapFileName.c_str(), joined.Map.ObjectList.size(),
                joined.Map.NameList.size(), maps.size(), joined.Map.ObjectCounter);
    return 0;
}

}  // namespace travik
