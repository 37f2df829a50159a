// worldfile MAP [--raster RASTER] [--crs EPSG:N]: writes the world file of the map's raster
// from its orientation, and the ".prj" of its coordinate system beside it, so other GIS
// programs show the sheet in the map's coordinates without asking.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "geodesy/WorldFile.h"
#include "gis/MapCrs.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {
constexpr const char* kUsage =
    "usage: travik-cli worldfile MAP [--raster RASTER] [--crs EPSG:N]\n"
    "  MAP: the raster sheet or any file of the map (they share one base name).\n"
    "  Reads the map's .orm orientation and writes the world file beside the raster:\n"
    "  .jgw for JPEG, .bpw for BMP, .wld otherwise. Without --raster the raster is the\n"
    "  MAP itself when it is a picture, else the picture with the map's base name.\n"
    "  Beside it goes the .prj of the map's coordinate system, told as the export tells it\n"
    "  (zone-prefixed eastings: EPSG 28400+N; geographic control points: EPSG 28460+N), or\n"
    "  of the one --crs names; with neither known no .prj is written.\n";

bool IsPicture(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e :
         {".bmp", ".jpg", ".jpeg", ".jpe", ".jfif", ".png", ".tif", ".tiff", ".gif"})
        if (ext == e) return true;
    return false;
}
}  // namespace

int CmdWorldFile(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string map, raster, crsArg;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--raster" && i + 1 < args.size()) {
            raster = args[++i];
        } else if (args[i] == "--crs" && i + 1 < args.size()) {
            crsArg = args[++i];
        } else if (map.empty() && !args[i].empty() && args[i][0] != '-') {
            map = args[i];
        } else {
            std::fprintf(stderr, "worldfile: unexpected argument '%s'\n%s", args[i].c_str(),
                         kUsage);
            return 2;
        }
    }
    if (map.empty()) {
        std::fprintf(stderr, "worldfile: MAP is missing\n%s", kUsage);
        return 2;
    }
    const std::string orm = ChangeFileExt(map, ".orm");
    if (!FileExists(orm)) {
        std::fprintf(stderr, "worldfile: Нет файла %s\n", orm.c_str());
        return 1;
    }
    const OrientationRecord rec = ReadOrientationFile(orm);
    if (!rec.IsOriented()) {
        std::fprintf(stderr, "worldfile: %s: Ориентирование не выполнено.\n", orm.c_str());
        return 1;
    }
    if (raster.empty() && IsPicture(map)) raster = map;
    if (raster.empty()) {
        for (const char* e : {".bmp", ".BMP", ".jpg", ".JPG", ".jpeg", ".JPEG", ".png", ".PNG",
                              ".tif", ".TIF", ".tiff", ".TIFF"}) {
            const std::string candidate = ChangeFileExt(map, e);
            if (FileExists(candidate)) {
                raster = candidate;
                break;
            }
        }
    }
    if (raster.empty()) {
        std::fprintf(stderr, "worldfile: no raster beside %s; name it with --raster\n",
                     map.c_str());
        return 1;
    }
    int epsg = 0;
    std::string why;
    if (!crsArg.empty()) {
        epsg = ParseEpsgArg(crsArg);
        if (!EpsgKnown(epsg)) {
            std::fprintf(stderr, "worldfile: --crs: no coordinate system '%s'\n", crsArg.c_str());
            return 2;
        }
    } else {
        // The map's own system, from its objects' eastings when the map file is there,
        // else from the orientation's bounds.
        Workspace ws;
        LoadOrientation(ws.view, ChangeFileExt(map, ".bim"));
        const std::string bim = ChangeFileExt(map, ".bim");
        if (FileExists(bim)) ReadMapFile(ws.map, bim);
        const MapCrs crs = MapCrsOf(ws.map, ws.view);
        epsg = crs.Epsg;
        why = crs.Reason;
    }
    // The world file and its .prj are written as one: a .prj that cannot be written leaves
    // the earlier world file too, so no pair of a new world file and an old system is left.
    const std::string out = WorldFilePath(raster);
    const std::string worldText = WorldFileText(rec);
    const std::string prj = ProjectionFilePath(raster);
    const std::string prjText = epsg ? EsriPrjText(epsg) : std::string();
    std::vector<FileContents> files{{out, worldText}};
    if (epsg) files.push_back({prj, prjText});
    ReplaceFiles(files);
    std::printf("%s\n", out.c_str());
    if (epsg)
        std::printf("%s\n", prj.c_str());
    else
        std::fprintf(stderr, "worldfile: no .prj written: %s; name the system with --crs\n",
                     why.c_str());
    return 0;
}

}  // namespace travik
