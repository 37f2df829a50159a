// Fuzzes drawing a map: the ".bim" bytes are read as the map of a 2 by 2 km sheet, then
// drawn on the screen (both classifier ranges, a zoomed-in view besides the fitted one),
// for print on a page and exported to DXF. Beyond "no crash", checks that the drawing
// keeps to what can show: a drawing that takes long is a finding through libFuzzer's
// -timeout, one that fills memory through -rss_limit_mb, and a DXF far larger than the
// map's own entities can be is an abort.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "dxf/DxfExport.h"
#include "model/MapFile.h"
#include "model/View.h"
#include "model/Workspace.h"
#include "platform/Error.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/PrintDraw.h"
#include "symbology/Redraw.h"

namespace {

void Sheet(travik::ViewState& view) {
    view.XMin = 6062000, view.XMax = 6064000, view.YMin = 7498000, view.YMax = 7500000;
    view.RasterMode = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    static int argc = 1;
    static char name[] = "fuzz_draw";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    Workspace ws;
    try {
        DecodeMapFile(data, size, "fuzz.bim", ws.map);
    } catch (const TravikError&) {
        return 0;
    }
    Sheet(ws.view);
    ws.display.CharsVisible = true;

    // The screen: fitted to 300 pixels, and zoomed in 40 times on the middle.
    for (const int range : {5, 10}) {
        for (const double zoom : {1.0, 40.0}) {
            ws.ScaleRange = static_cast<std::uint8_t>(range);
            FitViewScale(ws.view, static_cast<int>(300 * zoom));
            QImage picture(300, 300, QImage::Format_RGB32);
            QtCanvas canvas(picture, 300);
            RedrawOptions opt;
            opt.PictureWidth = picture.width();
            opt.PictureHeight = picture.height();
            Redraw(canvas, ws, opt);
        }
    }

    // A page of 400 by 400 printer pixels at 1:10 000, 0.2 pixels a metre.
    ws.view.ScaleDenominator = 10000;
    {
        QImage page(400, 400, QImage::Format_RGB32);
        QtCanvas canvas(page, 400);
        PrintMap(canvas, ws, 0.2, true);
    }

    // Every code of the map on one layer, so every object is exported.
    std::set<std::int32_t> codes;
    for (const auto& obj : ws.map.ObjectList) codes.insert(obj->SemCode);
    TSloy layer;
    layer.LayerName = "L";
    layer.ColorName = "clBlack";
    layer.Codes.assign(codes.begin(), codes.end());
    layer.CodeCount = static_cast<int>(layer.Codes.size());
    for (const int scale : {500, 2000}) {
        DxfExportOptions o;
        o.ExportScale = scale;
        const std::string dxf = BuildDxf(ws.map, ws.view, {layer}, ShapeNames("*1,2,K3\n"), o);
        // The sheet's shown area is at most some 2 * 10^5 units across: no segment lays more
        // than a few thousand marks of a hundred bytes or so in it.
        if (dxf.size() > (std::size_t{1} << 20) + size * 20000) {
            std::fprintf(stderr, "DXF of %zu bytes from a map of %zu\n", dxf.size(), size);
            std::abort();
        }
    }
    return 0;
}
