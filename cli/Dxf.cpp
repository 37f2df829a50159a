// dxf: the map as a DXF drawing, as the window's export writes it with every layer of the
// layer set ticked.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "cli/Progress.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfGround.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "symbology/LayerLists.h"
#include "symbology/ProgramDir.h"

#ifdef TRAVIK_CLI_FULL
#include "gis/MapCrs.h"
#endif

namespace travik {

namespace {

// The drawing in metres of the map's own system, with that system beside it as ".prj".
// travik-cli hands --ground to travik-cli-full, which knows the coordinate systems.
int RunGround([[maybe_unused]] const CliArgs& args, [[maybe_unused]] const Workspace& ws,
              [[maybe_unused]] const DxfLayerListT& layers, [[maybe_unused]] int scale,
              [[maybe_unused]] const std::string& out, [[maybe_unused]] TermProgress& progress) {
#ifndef TRAVIK_CLI_FULL
    // In this build the throw is the whole body, which is why the parameters are marked
    // maybe_unused.
    throw TravikError("--ground: нужна программа travik-cli-full");
#else
    // An Epsg of 0 means the map's system could not be told; crs.Reason then holds the explanation
    // printed at the end.
    const MapCrs crs = MapCrsOf(ws.map, ws.view);
    // With no known system the text stays empty and is still passed on; the export goes ahead
    // either way.
    const std::string prj = crs.Epsg ? EsriPrjText(crs.Epsg) : std::string();
    DxfGroundOptions o;
    o.ExportScale = scale;
    o.ColorByLayer = !args.Has("object-colours");
    progress(0);
    // The exporter counts in whole percent and TermProgress takes a fraction, so 45 is passed on
    // as 0.45. The lambda holds progress by reference, which lives in Run until this call is over.
    o.Progress = [&](int percent) { progress(percent / 100.0); };
    ExportGroundDxfFile(ws.map, layers, out, prj, o);
    progress.Done();
    std::printf("%s: в метрах на местности, 1:%d, слоёв %zu, объектов %zu, названий %zu\n",
                out.c_str(), scale, layers.size(), ws.map.ObjectList.size(),
                ws.map.NameList.size());
    // The path of the .prj is printed only when there is a system to put in it; otherwise the line
    // gives the reason.
    if (crs.Epsg)
        std::printf("система координат: EPSG:%d (%s), %s\n", crs.Epsg, EpsgName(crs.Epsg).c_str(),
                    GroundPrjPath(out).c_str());
    else
        std::printf("система координат: не записана (%s)\n", crs.Reason.c_str());
    return 0;
#endif
}

// Settles the options first, then the layer list, and loads the map last, so a mistyped option
// costs no loading. The code counts on args.Fail not returning: the lines after a refusal use the
// value just checked.
int Run(const CliArgs& args) {
    const std::string out = args.Required("out");
    // MinArgs is 0 in the command record, so a missing map gets as far as this line and is refused
    // with the command's own message.
    if (args.Positional().empty()) args.Fail(kDxfNoMap);
    const std::string map = args.Arg(0);
    // The scale is one the export dialog offers.
    int scale = 0;
    std::string offered;
    // The comparison is of text, so "2000" matches but "02000" and "1:2000" do not. The same pass
    // builds the list of offered scales for the refusal below, which is why it does not stop at a
    // match.
    for (int s : kDxfScales) {
        if (args.Value("scale") == std::to_string(s)) scale = s;
        offered += (offered.empty() ? "" : ", ") + std::to_string(s);
    }
    // Zero still standing means that no scale matched, whether the option was left out or held
    // something else.
    if (scale == 0)
        args.Fail(std::string(kDxfNoScale) + ": --scale " + offered);
    std::string layersDir = args.Value("layers-dir");
    if (layersDir.empty()) layersDir = ProgramDataDir();
    // The refusals in the order the window meets them: the layer list when the dialog
    // opens, then the map's own files and the shape source.
    if (!FileExists(layersDir + "/" + kDxfLayerList)) throw TravikError(kDxfNoLayers);
    TermProgress progress(args.Has("progress"));

    // The list file gives the layers, and the folder is passed as well because each layer has a
    // file of its own there.
    const DxfLayerListT layers =
        BuildDxfLayerList(layersDir, ReadLayerList(layersDir + "/" + kDxfLayerList));
    // The workspace belongs to m, and ws only refers into it, so m has to stay in scope until the
    // export has finished.
    CliMap m = LoadMapForCli(map);
    Workspace& ws = m.ws;
    // Must come before ExportDxfFile, which takes ws.view along with the map.
    FitViewToMap(ws);
    DxfExportOptions o;
    o.ExportScale = scale;
    o.ColorByLayer = !args.Has("object-colours");
    // RunGround fills its own options, drives the same progress display and prints its own
    // summary, so control leaves here before the first progress(0) below.
    if (args.Has("ground")) return RunGround(args, ws, layers, scale, out, progress);
    progress(0);
    // Percent to fraction again, as in RunGround: 100 becomes 1.0.
    o.Progress = [&](int percent) { progress(percent / 100.0); };
    ExportDxfFile(ws.map, ws.view, layers, layersDir, out, o);
    progress.Done();
    std::printf("%s: 1:%d, слоёв %zu, объектов %zu, названий %zu\n", out.c_str(), scale,
                layers.size(), ws.map.ObjectList.size(), ws.map.NameList.size());
    return 0;
}

}  // namespace

// The scales named in the option text repeat kDxfScales by hand, so a change to that table has to
// be made here too.
const CliCommand kDxfCommand{
    .Name = "dxf",
    .Summary = "карта чертежом DXF в масштабе, на наборе слоёв DXF",
    .Synopsis = "КАРТА.bim --scale N --out ФАЙЛ.dxf [--ground] [--layers-dir ПАПКА]\n"
                "       [--object-colours] [--progress]",
    .Description =
        "Карта чертежом DXF в масштабе 1:N на всех слоях набора слоёв DXF из ПАПКИ\n"
        "(AcadSloys.rtf и по файлу на слой; по умолчанию папка данных программы).\n"
        "Элементы берут цвет своего слоя, а с --object-colours цвет пера своего объекта.\n"
        "Формы знаков ищутся в Znak5.shp рядом с картой, иначе в ПАПКЕ.\n"
        "С --ground чертёж в координатах местности: x — восточная координата Y, y —\n"
        "северная X, в метрах системы карты, с файлом ФАЙЛ.prj той системы рядом; линии\n"
        "полилиниями, площади штриховками в своей заливке, знаки блоками в миллиметрах\n"
        "бумаги, вставленными в масштабе 1:N, названия текстами вдоль своей линии,\n"
        "характеристики текстами, как на печати в этом масштабе.\n",
    .Options = {{"scale", "N",
                 "масштаб 1:N: 500, 1000, 2000, 5000, 10000, 25000, 50000, 100000, 200000 или "
                 "500000 (обязателен)"},
                {"out", "ФАЙЛ.dxf", "куда записать чертёж (обязателен)"},
                {"layers-dir", "ПАПКА", "папка набора слоёв DXF"},
                {"object-colours", "", "цвета объектов вместо цветов слоёв"},
                {"ground", "", "в координатах местности (метры), с файлом .prj"},
                ProgressOption()},
    .MinArgs = 0,
    .MaxArgs = 1,
    .Example = "travik-cli dxf demo.bim --scale 2000 --out demo.dxf --ground --progress",
    .Run = Run,
};

}  // namespace travik
