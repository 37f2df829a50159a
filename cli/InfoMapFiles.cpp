// Map loading shared by info, dump and check.
#include "cli/InfoMapFiles.h"

#include <algorithm>
#include <cstdio>

#include "model/MapDocument.h"
#include "model/NodeFile.h"
#include "model/OrientationFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

// Turns one map argument into the paths of its companion files, loads those that exist into a
// workspace, and supplies view bounds when the orientation gives none. The flags and the optional
// passport in CliMap record which companions were found. Loading leaves the bounds as read, so a
// command that draws calls FitViewToMap after LoadMapForCli.
CliMap MapPaths(const std::string& mapArg) {
    CliMap m;
    m.BimPath = ChangeFileExt(mapArg, ".bim");
    m.OrmPath = ChangeFileExt(mapArg, ".orm");
    m.NzmPath = ChangeFileExt(mapArg, ".nzm");
    m.UzlPath = ChangeFileExt(mapArg, ".uzl");
    m.PspPath = ChangeFileExt(mapArg, ".psp");
    m.DorPath = ChangeFileExt(mapArg, ".dor");
    return m;
}

CliMap LoadMapForCli(const std::string& mapArg) {
    CliMap m = MapPaths(mapArg);
    if (!FileExists(m.BimPath)) throw TravikError("Файл " + m.BimPath + " не существует");
    // The map and its names, as the window opens them.
    const std::vector<std::string> errors = MapDocument(m.ws.map).Open(m.BimPath);
    // Open returns its faults as a list; the first becomes the exception and the others are
    // dropped.
    if (!errors.empty()) throw TravikError(errors.front());
    m.HasNames = FileExists(m.NzmPath);
    if (FileExists(m.OrmPath)) {
        LoadOrientation(m.ws.view, m.BimPath);
        m.HasOrientation = true;
    }
    if (FileExists(m.UzlPath)) {
        // The node file's own count; the header's NodeCount is kept apart for display.
        std::int32_t header = m.ws.map.NodeCount;
        ReadNodeFile(m.ws.map, m.UzlPath);
        m.ws.map.NodeCount = header;
        m.HasNodes = true;
    }
    if (FileExists(m.PspPath)) m.Passport = ReadPassportFile(m.PspPath);
    return m;
}

void FitViewToMap(Workspace& ws) {
    ViewState& v = ws.view;
    // One empty span is enough to recompute both: X 0 .. 100 with Y 0 .. 0 is replaced. With no
    // vertices the old bounds stay.
    if (v.YMax != v.YMin && v.XMax != v.XMin) return;
    bool any = false;
    for (const auto& obj : ws.map.ObjectList)
        for (const TXY& p : obj->Vertices) {
            if (!any) {
                v.XMin = v.XMax = p.X;
                v.YMin = v.YMax = p.Y;
                any = true;
            }
            v.XMin = std::min(v.XMin, p.X), v.XMax = std::max(v.XMax, p.X);
            v.YMin = std::min(v.YMin, p.Y), v.YMax = std::max(v.YMax, p.Y);
        }
}

}  // namespace travik
