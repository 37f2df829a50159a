// dxf: the map as a DXF drawing, as the window's export writes it with every layer of the
// layer set ticked.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "dxf/DxfExport.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "symbology/LayerLists.h"
#include "symbology/ProgramDir.h"

namespace travik {

namespace {

// Turns the command line into one call of the DXF exporter. CmdDxf collects the arguments, settles
// the layer folder, makes its checks and only then loads the map, fits the view and writes the
// drawing. The layer folder comes before the checks because the layer list is looked for in it.
// Bad arguments and a missing --out return 2, the refusals printed through Refuse return 1, and a
// finished drawing or help returns 0.
constexpr const char* kUsage =
    "usage: travik-cli dxf MAP.bim --scale N --out FILE.dxf [--layers-dir DIR] [--object-colours]\n"
    "  The map as a DXF drawing at 1:N (500, 1000, 2000, 5000, 10000, 25000, 50000, 100000,\n"
    "  200000 or 500000), on every layer of the DXF layer set in DIR (AcadSloys.rtf and one\n"
    "  file per layer; default: the program's data folder: the current directory when it\n"
    "  holds sem5n.smn, else the data folder of the program). Entities take their\n"
    "  layer's colour unless --object-colours gives each its object's pen colour. The sign\n"
    "  shapes are looked up in Znak5.shp beside the map, else in DIR.\n";

// The program's layer folder, found as the window finds its data.
std::string DefaultLayersDir() {
    namespace fs = std::filesystem;
    // With an error_code the filesystem calls give an empty path on failure where they would
    // otherwise throw, so FindProgramDir is still asked.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return FindProgramDir(fs::current_path(ec).string(), exe.parent_path().string());
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "travik-cli dxf: %s\n", message.c_str());
    return 1;
}

}  // namespace

int CmdDxf(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string map, out, layersDir;
    std::string scaleText;
    bool objectColours = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option in last place has no value, matches none of the value branches and ends as an
        // unexpected argument, because it starts with '-'.
        const bool hasValue = i + 1 < args.size();
        if (a == "--scale" && hasValue) {
            scaleText = args[++i];
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--layers-dir" && hasValue) {
            layersDir = args[++i];
        } else if (a == "--object-colours") {
            objectColours = true;
        } else if (!a.empty() && a[0] != '-' && map.empty()) {
            map = a;
        } else {
            std::fprintf(stderr, "travik-cli dxf: unexpected argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (map.empty()) return Refuse(kDxfNoMap);
    if (layersDir.empty()) layersDir = DefaultLayersDir();

    // The refusals in the order the window meets them: the layer list when the dialog
    // opens, the scale at "Выполнить", then the map's own files and the shape source.
    if (!FileExists(layersDir + "/" + kDxfLayerList)) return Refuse(kDxfNoLayers);
    // The text must equal a listed scale exactly: "2000" gives 2000, while "02000" or "1:2000"
    // matches nothing. The 0 left over then stands for no valid scale, whether --scale was wrong
    // or never given.
    int scale = 0;
    for (int s : kDxfScales)
        if (scaleText == std::to_string(s)) scale = s;
    if (scale == 0) return Refuse(kDxfNoScale);

    const DxfLayerListT layers =
        BuildDxfLayerList(layersDir, ReadLayerList(layersDir + "/" + kDxfLayerList));
    CliMap m = LoadMapForCli(map);
    Workspace& ws = m.ws;
    // Must come before the export, which takes ws.view: a map without usable bounds from its
    // orientation gets them from its vertices here.
    FitViewToMap(ws);
    DxfExportOptions o;
    o.ExportScale = scale;
    o.ColorByLayer = !objectColours;
    ExportDxfFile(ws.map, ws.view, layers, layersDir, out, o);
    std::printf("%s: 1:%d, %zu layers, %zu objects, %zu names\n", out.c_str(), scale, layers.size(),
                ws.map.ObjectList.size(), ws.map.NameList.size());
    return 0;
}

}  // namespace travik
