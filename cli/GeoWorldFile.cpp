// worldfile MAP [--raster RASTER] [--crs EPSG:N]: writes the world file of the map's raster
// from its orientation, and the ".prj" of its coordinate system beside it, so other GIS
// programs show the sheet in the map's coordinates without asking.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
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
    // The world file, its .prj and GDAL's side file are written as one: a file that cannot
    // be written leaves the earlier ones too, so no new world file is left with an old
    // system.
    const std::string out = WorldFilePath(raster);
    const std::string worldText = WorldFileText(rec);
    const std::string prj = ProjectionFilePath(raster);
    const std::string aux = AuxXmlPath(raster);
    std::vector<FileContents> files{{out, worldText}};
    std::string prjText, auxText;
    if (epsg) {
        prjText = EsriPrjText(epsg);
        std::ifstream current(aux, std::ios::binary);
        std::ostringstream held;
        if (current) held << current.rdbuf();
        auxText = AuxXmlWithCrs(epsg, held.str());
        files.push_back({prj, prjText});
        files.push_back({aux, auxText});
    }
    int width = 0, height = 0;
    const bool sized = RasterPixelSize(raster, width, height);
    ReplaceFiles(files);
    for (const FileContents& f : files) std::printf("%s\n", f.Path.c_str());
    if (sized && !ControlPointsOnRaster(rec, width, height))
        std::fprintf(stderr, "travik-cli worldfile: предупреждение: %s\n",
                     ControlPointsOffRasterMessage(raster, width, height).c_str());
    if (!epsg)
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
        "EPSG 28460+N), или той, что названа в --crs, и она же в РАСТР.aux.xml, откуда её\n"
        "читают GDAL и QGIS (прочее, что в нём есть, сохраняется); когда ни одна не\n"
        "известна, они не пишутся. Когда ориентирные точки лежат вне растра (растр другого\n"
        "размера), выводится предупреждение.\n",
    .Options = {{"raster", "РАСТР", "растр, рядом с которым пишется привязка"},
                {"crs", "EPSG:N", "система координат .prj"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli worldfile demo.bim --raster demo.jpg",
    .Run = Run,
};

}  // namespace travik
