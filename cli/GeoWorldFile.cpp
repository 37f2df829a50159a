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
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {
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
int Run(const CliArgs& args) {
    const std::string map = args.Arg(0);
    std::string raster = args.Value("raster");
    const std::string crsArg = args.Value("crs");
    const std::string orm = ChangeFileExt(map, ".orm");
    if (!FileExists(orm)) throw TravikError("Нет файла " + orm);
    const OrientationRecord rec = ReadOrientationFile(orm);
    if (!rec.IsOriented()) throw TravikError(orm + ": Ориентирование не выполнено.");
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
    if (raster.empty()) throw TravikError("рядом с " + map + " нет растра; укажите его в --raster");
    int epsg = 0;
    std::string why;
    if (!crsArg.empty()) {
        epsg = ParseEpsgArg(crsArg);
        if (!EpsgKnown(epsg)) args.Fail("--crs: нет системы координат '" + crsArg + "'");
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
        std::fprintf(stderr, "travik-cli worldfile: .prj не записан: %s; укажите систему в --crs\n",
                     why.c_str());
    return 0;
}

}  // namespace

const CliCommand kWorldFileCommand{
    .Name = "worldfile",
    .Summary = "файл привязки растра по ориентированию карты",
    .Synopsis = "КАРТА [--raster РАСТР] [--crs EPSG:N]",
    .Description =
        "КАРТА: растр листа или любой файл карты (у них одно имя). Читает ориентирование\n"
        ".orm и пишет файл привязки рядом с растром: .jgw для JPEG, .bpw для BMP, иначе\n"
        ".wld. Без --raster растр: сама КАРТА, когда это изображение, иначе изображение с\n"
        "именем карты. Рядом пишется .prj системы координат карты, определённой так же, как\n"
        "при выгрузке (Y с номером зоны: EPSG 28400+N; географические ориентирные точки:\n"
        "EPSG 28460+N), или той, что названа в --crs; когда ни одна не известна, .prj не\n"
        "пишется.\n",
    .Options = {{"raster", "РАСТР", "растр, рядом с которым пишется привязка"},
                {"crs", "EPSG:N", "система координат .prj"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli worldfile demo.bim --raster demo.jpg",
    .Run = Run,
};

}  // namespace travik
