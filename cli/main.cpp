// travik-cli: batch commands for scripts.
//
// To add a command: write cli/<Name>.cpp defining `int Cmd<Name>(const CommandArgs&)`
// (it prints its own usage for --help), declare it in cli/Commands.h and add one line to
// kCommands below. Faults go to stderr with a non-zero exit status.
#include <cstdio>
#include <exception>
#include <string>

#include "cli/Commands.h"
#include "platform/Error.h"

namespace travik {
namespace {

// Looks up the first argument in a fixed table and runs the matching function with the arguments
// that follow it. The function's return value becomes the exit status. Exceptions that a command
// lets through are caught here and end in 1, while a missing or unknown command name ends in 2.
struct Command {
    const char* name;
    int (*run)(const CommandArgs&);
    const char* summary;
};

// The order here is the order of the usage listing. Names must differ, since main runs the first
// match.
constexpr Command kCommands[] = {
    {"info", CmdInfo, "objects by kind, names, nodes, counters, bounds, companion files"},
    {"dump", CmdDump, "the whole map as JSON"},
    {"check", CmdCheck, "read every companion file; exit 0 only when all are sound"},
    {"geo2gk", CmdGeoToGk, "latitude and longitude to Gauss-Krüger x and y"},
    {"gk2geo", CmdGkToGeo, "Gauss-Krüger X and zone-prefixed Y to latitude and longitude"},
    {"sheet", CmdSheet, "corners, zone and sides of a map sheet from its nomenclature"},
    {"worldfile", CmdWorldFile, "write the raster's world file from the map's orientation"},
    {"render", CmdRender, "the map picture as the program shows it, to PNG"},
    {"print", CmdPrint, "the map at a chosen scale on an A3 or A1 page, to PDF"},
    {"dxf", CmdDxf, "the map as a DXF drawing at a scale, on the DXF layer set"},
    {"export", CmdExport, "the map for GIS programs: GeoPackage, GeoJSON, Shapefile..."},
    {"trace", CmdTrace, "the line drawn on a scan between two points, as JSON"},
    {"orient", CmdOrient, "orient a scan from control points or its sheet's corners"},
    {"join", CmdJoin, "join adjacent maps into one map"},
};

// The caller picks the stream: stdout when help was asked for, stderr when the command line was
// wrong.
void Usage(std::FILE* out) {
    std::fprintf(out, "usage: travik-cli COMMAND [ARGS...]\n       travik-cli COMMAND --help\n\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
}

}  // namespace

bool WantsHelp(const CommandArgs& args) {
    // Looks at every argument whatever its place, so --help wins even where an option's value
    // would stand.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

}  // namespace travik

int main(int argc, char** argv) {
    using namespace travik;
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(stdout);
        return 0;
    }
    for (const Command& c : kCommands) {
        if (name != c.name) continue;
        // Skips the program and command names, so args[0] is the command's own first argument.
        // With none, the range is empty.
        CommandArgs args(argv + 2, argv + argc);
        try {
            return c.run(args);
        } catch (const TravikError& e) {
            std::fprintf(stderr, "travik-cli %s: %s\n", c.name, e.what());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "travik-cli %s: %s\n", c.name, e.what());
        }
        // Reached only after one of the handlers above has printed the fault.
        return 1;
    }
    std::fprintf(stderr, "travik-cli: unknown command '%s'\n\n", name.c_str());
    Usage(stderr);
    return 2;
}
