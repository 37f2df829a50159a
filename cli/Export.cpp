// export MAP --out FILE [--format F] [--crs EPSG:N] [--range 5|10]: the map for GIS
// programs, through GDAL, with the coordinate system told from the map.
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "gis/GisExport.h"
#include "gis/MapCrs.h"
#include "platform/Error.h"
#include "symbology/Classifier.h"
#include "symbology/ClassifierSet.h"

namespace travik {

namespace {

// Exports a map through GDAL after settling three things: the format, the coordinate system and
// the classifier that supplies the class names. Format and --crs are checked before the map is
// loaded, so a wrong argument is reported without reading it. Without --crs the system is worked
// out from the loaded map and its view. What was chosen, the count of each layer and the files
// written go to stdout, while GDAL's warnings go to stderr.
constexpr const char* kUsage =
    "usage: travik-cli export MAP --out FILE [--format FORMAT] [--crs EPSG:N] [--range 5|10]\n"
    "  Writes the map's objects and names for GIS programs in four layers: points, lines,\n"
    "  areas and names, with each object's number, code, classifier name, layer, figure,\n"
    "  elevation, characteristics, text and colours. FORMAT is GDAL's name of a vector\n"
    "  format (GPKG, GeoJSON, \"ESRI Shapefile\", ...), taken from FILE's extension when\n"
    "  not given (.gpkg, .geojson, .json, .shp, ...). A format of one layer a file gets one\n"
    "  file a layer, FILE's name with _points, _lines, _areas or _names added.\n"
    "  The coordinate system: eastings with a zone prefix give Pulkovo 1942 /\n"
    "  Gauss-Kruger zone N (EPSG 28400+N), an orientation from geographic control points\n"
    "  the system of its axial meridian (EPSG 28460+N); otherwise none is written unless\n"
    "  --crs names one. The classifier names come from the range's classifier (sem5n.smn\n"
    "  or sem100n.smn, default range 5) in the current directory, else in the data folder\n"
    "  beside the program.\n";

// The range's classifier from the current directory, else from the data folder beside the
// executable, as the program finds its own. A missing one leaves the class names empty.
Classifier LoadRangeClassifier(int range) {
    namespace fs = std::filesystem;
    // The same error_code serves each filesystem call, so a failed lookup throws nothing and
    // simply yields an empty path or false.
    std::error_code ec;
    std::string path = ClassifierFileFor(fs::current_path(ec).string(), range);
    // The current directory wins whenever it holds the file. Otherwise a program at
    // /opt/t/travik-cli is given /opt/t/data, and that path goes to LoadClassifier unchecked, so a
    // failure is reported under the second path.
    if (!fs::is_regular_file(path, ec)) {
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        path = ClassifierFileFor((exe.parent_path() / "data").lexically_normal().string(), range);
    }
    // Only TravikError is turned into a warning and an empty classifier; any other exception
    // passes on to the caller.
    try {
        return LoadClassifier(path);
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-cli export: %s; the class names are left empty\n", e.what());
        return {};
    }
}

}  // namespace

int CmdExport(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string map, out, format, crsArg;
    // Without --range the classifier is that of range 5. Only the exact texts "5" and "10" replace
    // it.
    int range = 5;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--format" && hasValue) {
            format = args[++i];
        } else if (a == "--crs" && hasValue) {
            crsArg = args[++i];
        } else if (a == "--range" && hasValue) {
            const std::string& r = args[++i];
            if (r != "5" && r != "10") {
                std::fputs("travik-cli export: --range is 5 or 10\n", stderr);
                return 2;
            }
            range = r == "5" ? 5 : 10;
        } else if (!a.empty() && a[0] != '-' && map.empty()) {
            map = a;
        } else {
            std::fprintf(stderr, "travik-cli export: unexpected argument '%s'\n%s", a.c_str(),
                         kUsage);
            return 2;
        }
    }
    if (map.empty() || out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // An explicit --format takes precedence over the extension of FILE. The result must be settled
    // before GisFormatWritable can judge it, and both failures count as usage errors.
    if (format.empty()) format = GisFormatForPath(out);
    if (format.empty()) {
        std::fprintf(stderr, "travik-cli export: no format writes '%s'; name one with --format\n",
                     out.c_str());
        return 2;
    }
    if (!GisFormatWritable(format)) {
        std::fprintf(stderr, "travik-cli export: GDAL writes no vector format '%s'\n",
                     format.c_str());
        return 2;
    }
    // Zero means no coordinate system throughout this function. It is replaced by the code from
    // --crs here or by the one found from the map below.
    int epsg = 0;
    if (!crsArg.empty()) {
        epsg = ParseEpsgArg(crsArg);
        if (!EpsgKnown(epsg)) {
            std::fprintf(stderr, "travik-cli export: --crs: no coordinate system '%s'\n",
                         crsArg.c_str());
            return 2;
        }
    }

    CliMap m = LoadMapForCli(map);
    if (!crsArg.empty()) {
        std::printf("coordinate system: EPSG:%d (%s), as given\n", epsg, EpsgName(epsg).c_str());
    } else {
        // Needs the loaded map and view, so it cannot join the argument checks above. When Epsg is
        // 0 the export still goes ahead, and Reason tells the user why no system is written.
        const MapCrs crs = MapCrsOf(m.ws.map, m.ws.view);
        epsg = crs.Epsg;
        if (epsg)
            std::printf("coordinate system: EPSG:%d (%s)\n", epsg, EpsgName(epsg).c_str());
        else
            std::printf("coordinate system: none written (%s); name one with --crs\n",
                        crs.Reason.c_str());
    }
    const Classifier classifier = LoadRangeClassifier(range);
    const GisExportResult r = ExportGis(m.ws.map, classifier, {out, format, epsg});
    for (const std::string& w : r.Warnings) std::fprintf(stderr, "GDAL: %s\n", w.c_str());
    std::printf("format: %s\n", r.Format.c_str());
    // Counts runs parallel to kGisLayerNames, so index i must mean the same layer in both.
    for (int i = 0; i < 4; ++i) std::printf("%s: %d\n", kGisLayerNames[i], r.Counts[i]);
    for (const std::string& f : r.Files) std::printf("%s\n", f.c_str());
    return 0;
}

}  // namespace travik
