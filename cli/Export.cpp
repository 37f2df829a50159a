// export MAP --out FILE [--format F] [--crs EPSG:N] [--range 5|10]: the map for GIS
// programs, through GDAL, with the coordinate system told from the map.
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "cli/Progress.h"
#include "gis/GisExport.h"
#include "gis/MapCrs.h"
#include "platform/Error.h"
#include "symbology/Classifier.h"
#include "symbology/ClassifierSet.h"
#include "symbology/ProgramDir.h"

namespace travik {

namespace {

// The range's classifier from the program's data folder, found as the window finds it. A
// missing one leaves the class names empty.
Classifier LoadRangeClassifier(int range) {
    const std::string path = ClassifierFileFor(ProgramDataDir(), range);
    try {
        return LoadClassifier(path);
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-cli export: %s; названия классов оставлены пустыми\n",
                     e.what());
        return {};
    }
}

int Run(const CliArgs& args) {
    const std::string map = args.Arg(0);
    const std::string out = args.Required("out");
    const std::string crsArg = args.Value("crs");
    const int range = std::stoi(args.Choice("range", {"5", "10"}, "5"));
    std::string format = args.Value("format");
    if (format.empty()) format = GisFormatForPath(out);
    if (format.empty())
        args.Fail("ни один формат не пишет '" + out + "'; укажите его в --format");
    if (!GisFormatWritable(format)) args.Fail("--format: GDAL не пишет векторный формат '" + format + "'");
    int epsg = 0;
    if (!crsArg.empty()) {
        epsg = ParseEpsgArg(crsArg);
        if (!EpsgKnown(epsg)) args.Fail("--crs: нет системы координат '" + crsArg + "'");
    }
    TermProgress progress(args.Has("progress"));

    CliMap m = LoadMapForCli(map);
    if (!crsArg.empty()) {
        std::printf("система координат: EPSG:%d (%s), как указано\n", epsg, EpsgName(epsg).c_str());
    } else {
        const MapCrs crs = MapCrsOf(m.ws.map, m.ws.view);
        epsg = crs.Epsg;
        if (epsg)
            std::printf("система координат: EPSG:%d (%s)\n", epsg, EpsgName(epsg).c_str());
        else
            std::printf("система координат: не записана (%s); укажите её в --crs\n",
                        crs.Reason.c_str());
    }
    const Classifier classifier = LoadRangeClassifier(range);
    progress(0);
    GisExportOptions options{out, format, epsg, [&](double done) { progress(done); }};
    const GisExportResult r = ExportGis(m.ws.map, classifier, options);
    progress.Done();
    for (const std::string& w : r.Warnings) std::fprintf(stderr, "GDAL: %s\n", w.c_str());
    std::printf("формат: %s\n", r.Format.c_str());
    for (int i = 0; i < 4; ++i) std::printf("%s: %d\n", kGisLayerNames[i], r.Counts[i]);
    for (const std::string& f : r.Files) std::printf("%s\n", f.c_str());
    return 0;
}

}  // namespace

const CliCommand kExportCommand{
    .Name = "export",
    .Summary = "карта для ГИС: GeoPackage, GeoJSON, Shapefile...",
    .Synopsis = "КАРТА --out ФАЙЛ [--format ФОРМАТ] [--crs EPSG:N] [--range 5|10] [--progress]",
    .Description =
        "Пишет объекты и названия карты для ГИС четырьмя слоями: points, lines, areas и\n"
        "names, с номером, кодом, названием класса, слоем, фигурой, отметкой,\n"
        "характеристиками, текстом и цветами каждого объекта. ФОРМАТ: имя векторного\n"
        "формата GDAL (GPKG, GeoJSON, \"ESRI Shapefile\", ...), по умолчанию по расширению\n"
        "ФАЙЛА (.gpkg, .geojson, .json, .shp, ...). Формат одного слоя на файл даёт по файлу\n"
        "на слой: имя ФАЙЛА с _points, _lines, _areas или _names.\n"
        "Система координат: Y с номером зоны дают Pulkovo 1942 / Gauss-Kruger zone N\n"
        "(EPSG 28400+N), ориентирование по географическим точкам систему своего осевого\n"
        "меридиана (EPSG 28460+N); иначе она не пишется, если её не назвать в --crs.\n"
        "Названия классов берутся из классификатора диапазона (sem5n.smn или sem100n.smn)\n"
        "из папки данных программы.\n",
    .Options = {{"out", "ФАЙЛ", "куда записать (обязателен)"},
                {"format", "ФОРМАТ", "имя векторного формата GDAL"},
                {"crs", "EPSG:N", "система координат, записываемая при данных"},
                {"range", "5|10", "диапазон классификатора (по умолчанию 5)"},
                ProgressOption()},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli export demo.bim --out demo.gpkg --progress",
    .Run = Run,
};

}  // namespace travik
