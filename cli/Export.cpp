// export MAP --out FILE [--format F] [--crs EPSG:N] [--range 5|10]: the map for GIS
// programs, through GDAL, with the coordinate system told from the map.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "cli/Progress.h"
#include "gis/GisExport.h"
#include "gis/MapCrs.h"
#include "platform/Error.h"
#include "symbology/Classifier.h"
#include "symbology/ClassifierSet.h"
#include "symbology/Pictures.h"
#include "symbology/ProgramDir.h"

namespace travik {

namespace {

// The range's classifier from the program's data folder, found as the window finds it. A
// missing one leaves the class names empty.
Classifier LoadRangeClassifier(int range) {
    // The range picks the file name and the program's data folder is where it is looked for; the
    // map's own folder is not tried here.
    const std::string path = ClassifierFileFor(ProgramDataDir(), range);
    // Only TravikError is caught. Any other exception passes through and ends the command.
    try {
        return LoadClassifier(path);
    } catch (const TravikError& e) {
        // The notice goes to stderr, so the report on stdout keeps its form whether or not the
        // classifier was found.
        std::fprintf(stderr, "travik-cli export: %s; названия классов оставлены пустыми\n",
                     e.what());
        return {};
    }
}

// Returns 0 when the option is absent, and Run uses that 0 as "not given". A value that was given
// but names no known system never turns into 0: EpsgKnown turns it down and the command fails,
// naming the option.
int EpsgOption(const CliArgs& args, const char* option) {
    const std::string text = args.Value(option);
    if (text.empty()) return 0;
    const int epsg = ParseEpsgArg(text);
    if (!EpsgKnown(epsg))
        args.Fail(std::string("--") + option + ": нет системы координат '" + text + "'");
    return epsg;
}

// The map's base name as a prefix of table names: "demo" -> "demo_".
std::string MapPrefix(const std::string& map) {
    // stem() drops the folder and the last extension only, so "maps/demo.v2.bim" gives "demo.v2_".
    return std::filesystem::path(map).stem().string() + "_";
}

// Checks the options against each other before the map is loaded, then settles the coordinate
// system, then gathers the classifier and the pictures, and only then exports. A missing
// classifier or picture file costs a notice; a system that does not fit the map stops the command.
int Run(const CliArgs& args) {
    const std::string map = args.Arg(0);
    const std::string out = args.Required("out");
    // The listed values and the default are plain digits, which is what stoi needs.
    const int range = std::stoi(args.Choice("range", {"5", "10"}, "5"));
    std::string format = args.Value("format");
    // An explicit --format wins; the path is consulted only without one. An empty result means
    // that the path suggests no format, and the user is asked to name it.
    if (format.empty()) format = GisFormatForPath(out);
    if (format.empty())
        args.Fail("ни один формат не пишет '" + out + "'; укажите его в --format");
    // Tests a format taken from the path as well as one typed by the user, so it has to follow the
    // lines that fill it in.
    if (!GisFormatWritable(format)) args.Fail("--format: GDAL не пишет векторный формат '" + format + "'");
    // Not const, unlike target: when it stays 0, the system found from the map replaces it below.
    int epsg = EpsgOption(args, "crs");
    const int target = EpsgOption(args, "to-crs");
    // The format name decides, not the form of the path, and the comparison is exact.
    const bool database = format == "PostgreSQL";
    // Refused rather than ignored, so nobody believes that a file export has honoured them.
    if (!database && (args.Has("schema") || args.Has("layer-prefix")))
        args.Fail("--schema и --layer-prefix — для базы данных (--out PG:...)");
    // Without --crs there is nothing to assign, and epsg is 0 exactly when that option was not
    // given.
    if (args.Has("assign-crs") && epsg == 0) args.Fail("--assign-crs требует --crs");
    TermProgress progress(args.Has("progress"));

    CliMap m = LoadMapForCli(map);
    // After this block epsg holds the system given, the one found from the map, or 0 for none.
    // Zero is let through only when no --to-crs was asked for, since a conversion needs a system
    // to start from.
    if (epsg) {
        // A system given must be one the map's coordinates can be in, unless the user says
        // it is to be assigned whatever they hold.
        const std::string mismatch = CrsMismatch(m.ws.map, m.ws.view, epsg);
        // An empty mismatch means that the coordinates can belong to the system. With a mismatch,
        // --crs alone stops here, while adding --assign-crs goes on and the report says that the
        // system was assigned. The coordinates are not altered in this step.
        if (!mismatch.empty() && !args.Has("assign-crs"))
            throw TravikError("--crs: " + mismatch +
                              "; чтобы всё же назначить её, добавьте --assign-crs");
        std::printf("система координат: EPSG:%d (%s), %s\n", epsg, EpsgName(epsg).c_str(),
                    mismatch.empty() ? "как указано" : "назначена, как указано");
    } else {
        const MapCrs crs = MapCrsOf(m.ws.map, m.ws.view);
        epsg = crs.Epsg;
        if (epsg)
            std::printf("система координат: EPSG:%d (%s)\n", epsg, EpsgName(epsg).c_str());
        else if (target)
            throw TravikError("--to-crs: система координат карты не известна (" + crs.Reason +
                              "); назовите её в --crs");
        else
            std::printf("система координат: не записана (%s); укажите её в --crs\n",
                        crs.Reason.c_str());
    }
    // Naming the map's own system as the target prints no conversion line, though the target is
    // still handed to the exporter below.
    if (target && target != epsg)
        std::printf("пересчёт: в EPSG:%d (%s)\n", target, EpsgName(target).c_str());
    const Classifier classifier = LoadRangeClassifier(range);
    // Optional because a PictureFile is built straight from its file and that may fail.
    std::optional<PictureFile> pictures;
    try {
        // If the path lookup or the constructor throws, the optional stays empty, and the null
        // pointer made from it below tells the exporter that there are no pictures.
        pictures.emplace(PicturesFileFor(ProgramDataDir(), range));
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-cli export: %s; точечные знаки в стилях нарисованы кругами\n",
                     e.what());
    }
    progress(0);
    GisExportOptions options;
    // Epsg describes the coordinates as the map holds them and TargetEpsg the system wanted in the
    // output; 0 in either means none.
    options.Path = out;
    options.Format = format;
    options.Epsg = epsg;
    options.TargetEpsg = target;
    options.Schema = args.Value("schema");
    // Only database tables get a prefix. For demo.bim with no --layer-prefix it is "demo_", which
    // makes tables such as demo_points; for files it stays empty.
    options.LayerPrefix = database ? args.Value("layer-prefix", MapPrefix(map)) : std::string();
    // A borrowed pointer: pictures must outlive the export call, and it does, being a local of
    // this function.
    options.Pictures = pictures ? &*pictures : nullptr;
    // The exporter already reports a fraction, so the value is passed on as it is, unlike the
    // percent of the dxf command.
    options.Progress = [&](double done) { progress(done); };
    // In a child process: an export that runs out of memory is told, not an abort.
    const GisExportResult r = ExportGisInChild(m.ws.map, classifier, options);
    progress.Done();
    // GDAL's warnings are held in the result and printed after the progress display has ended, on
    // stderr, apart from the report.
    for (const std::string& w : r.Warnings) std::fprintf(stderr, "GDAL: %s\n", w.c_str());
    std::printf("формат: %s\n", r.Format.c_str());
    // The 4 is tied to both kGisLayerNames and r.Counts, which have to keep the same order for a
    // count to stand beside its own layer name.
    for (int i = 0; i < 4; ++i) std::printf("%s: %d\n", kGisLayerNames[i], r.Counts[i]);
    // The data files come first and the style files after them, one path to a line.
    for (const std::string& f : r.Files) std::printf("%s\n", f.c_str());
    for (const std::string& f : r.StyleFiles) std::printf("%s\n", f.c_str());
    return 0;
}

}  // namespace

// Run reads Arg(0) unchecked and relies on MinArgs of 1; --out is enforced in Run instead.
const CliCommand kExportCommand{
    .Name = "export",
    .Summary = "карта для ГИС: GeoPackage, GeoJSON, Shapefile...",
    .Synopsis = "КАРТА --out ФАЙЛ|PG:СТРОКА [--format ФОРМАТ] [--crs EPSG:N [--assign-crs]]\n"
                "       [--to-crs EPSG:N] [--schema СХЕМА] [--layer-prefix ПРЕФИКС] [--range 5|10]\n"
                "       [--progress]",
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
        "Система из --crs, которой координаты карты принадлежать не могут (градусы для\n"
        "метров, префикс другой зоны), отвергается, если не добавить --assign-crs.\n"
        "С --to-crs объекты пересчитываются через PROJ в названную систему; GeoJSON в\n"
        "EPSG:4326 пишется по RFC 7946 (долгота, широта).\n"
        "--out PG:\"dbname=...\" пишет четыре таблицы в базу PostgreSQL/PostGIS, с именами\n"
        "ПРЕФИКС + points, lines, areas, names (по умолчанию имя карты и \"_\"), в СХЕМУ,\n"
        "когда она названа; прежние таблицы с этими именами заменяются.\n"
        "Названия классов берутся из классификатора диапазона (sem5n.smn или sem100n.smn)\n"
        "из папки данных программы.\n",
    .Options = {{"out", "ФАЙЛ", "куда записать (обязателен)"},
                {"format", "ФОРМАТ", "имя векторного формата GDAL"},
                {"crs", "EPSG:N", "система координат карты, записываемая при данных"},
                {"assign-crs", "", "назначить систему из --crs, даже когда координаты ей не принадлежат"},
                {"to-crs", "EPSG:N", "пересчитать объекты в эту систему"},
                {"schema", "СХЕМА", "схема базы данных для таблиц"},
                {"layer-prefix", "ПРЕФИКС", "начало имён таблиц в базе данных"},
                {"range", "5|10", "диапазон классификатора (по умолчанию 5)"},
                ProgressOption()},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli export demo.bim --out demo.geojson --to-crs EPSG:4326 --progress",
    .Run = Run,
};

}  // namespace travik
