// info MAP: a summary of the map and its companion files.
#include <cstdio>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {
// Loads a map with its companion files and prints its counts, bounds and file list to stdout. A
// single pass over the objects gathers the totals by kind, the vertices, the characteristics and
// the extent, and the printing follows from those and the loaded state. Nothing is written back to
// the map.
constexpr const char* kUsage =
    "usage: travik-cli info MAP\n"
    "  MAP: the map's .bim file (or any of its companion files, or its base name).\n"
    "  Prints the objects by kind, vertices, names, nodes, ObjectCounter, NodeCount,\n"
    "  the bounds and which companion files are present.\n";
}

int CmdInfo(const CommandArgs& args) {
    std::string mapArg;
    // ParseMapArgs returns -1 when the map argument is usable. Zero or more is an exit code, after
    // help or a usage error has been printed.
    if (int rc = ParseMapArgs(args, kUsage, mapArg); rc >= 0) return rc;
    CliMap m = LoadMapForCli(mapArg);
    const MapState& map = m.ws.map;
    long long kinds[4] = {}, vertices = 0, chars = 0;  // point, line, area, composite
    // Kinds outside the four known ones are counted apart, so the figures by kind still add up to
    // the total number of objects. Their line is printed only when there are some.
    long long other = 0;
    // Tells whether a vertex has been seen. The first one sets all four limits; starting from the
    // zeros would stretch the extent to the origin, so that X from 6000000 to 6001000 would be
    // shown as 0 to 6001000.
    bool any = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (const auto& o : map.ObjectList) {
        switch (o->Kind) {
            case KindPoint:
                ++kinds[0];
                break;
            case KindLine:
                ++kinds[1];
                break;
            case KindArea:
                ++kinds[2];
                break;
            case KindComposite:
                ++kinds[3];
                break;
            default:
                ++other;
        }
        vertices += o->VertexCount();
        chars += o->CharsCount();
        for (const TXY& p : o->Vertices) {
            if (!any) {
                xmin = xmax = p.X;
                ymin = ymax = p.Y;
                any = true;
            }
            xmin = std::min(xmin, p.X);
            xmax = std::max(xmax, p.X);
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
        }
    }
    std::printf("map: %s\n", m.BimPath.c_str());
    std::printf("objects: %zu\n", map.ObjectList.size());
    std::printf("  point: %lld\n  line: %lld\n  area: %lld\n  composite: %lld\n", kinds[0],
                kinds[1], kinds[2], kinds[3]);
    if (other) std::printf("  other kinds: %lld\n", other);
    std::printf("vertices: %lld\n", vertices);
    std::printf("characteristics: %lld\n", chars);
    std::printf("names: %zu\n", map.NameList.size());
    std::printf("nodes: %zu\n", map.NodeList.size());
    std::printf("ObjectCounter: %d\n", map.ObjectCounter);
    std::printf("NodeCount: %d\n", map.NodeCount);
    // These bounds are the view's, loaded from the .orm file, and may differ from the extent
    // measured from the vertices below. Without that file only the extent is shown.
    if (m.HasOrientation) {
        const ViewState& v = m.ws.view;
        std::printf("bounds: X %.3f .. %.3f, Y %.3f .. %.3f\n", v.XMin, v.XMax, v.YMin, v.YMax);
        std::printf("oriented: %s\n", v.Orientation.IsOriented() ? "yes" : "no");
    }
    // A map with no vertices has no extent, and the zeros are not printed in its place.
    if (any)
        std::printf("extent of objects: X %.3f .. %.3f, Y %.3f .. %.3f\n", xmin, xmax, ymin, ymax);
    std::printf("files:\n");
    // The list holds pointers to the paths in m, which saves copying the strings. The .bim line
    // reads as present because loading would have thrown without that file.
    for (const std::string* p :
         {&m.BimPath, &m.OrmPath, &m.NzmPath, &m.UzlPath, &m.PspPath, &m.DorPath})
        std::printf("  %s: %s\n", p->c_str(), FileExists(*p) ? "present" : "missing");
    return 0;
}

}  // namespace travik
