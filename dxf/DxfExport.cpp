#include "dxf/DxfExport.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>
#include <unordered_map>

#include "dxf/DxfObjects.h"
#include "geodesy/Rounding.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// The 2 after the first 70 is the number of line types listed, DOT and CONTINUOUS, and must change
// with them. Layers and lines refer to CONTINUOUS by name.
void WriteLtypeTable(DxfWriter& w) {
    for (const char* l : {"  0", "TABLE", "  2", "LTYPE", " 70", "      2",
                          " 0", "LTYPE", "  2", "DOT", " 70", "    64", "  3", "Dot line",
                          " 72", "    65", " 73", "     7", " 40", "0.25", " 49", "-0.25",
                          " 0", "LTYPE", "  2", "CONTINUOUS", " 70", "     0", "  3",
                          "Solid line", " 72", "    65", " 73", "     0", " 40", "0.0",
                          "  0", "ENDTAB"})
        w.Line(l);
}

void WriteLayerTable(DxfWriter& w, const DxfLayerListT& layers) {
    w.Line("  0");
    w.Line("TABLE");
    w.Bytes("  2", "LAYER");
    w.Int(" 70", static_cast<std::int64_t>(layers.size()), 8);
    for (const TSloy& s : layers) {
        w.Line("  0");
        w.Line("LAYER");
        w.Text("  2", s.LayerName);
        w.Int(" 70", 64, 6);
        w.Int(" 62", LayerColorNumber(s.ColorName), 0);
        w.Bytes("  6", "CONTINUOUS");
    }
    w.Line("  0");
    w.Line("ENDTAB");
}

void WriteStyleTable(DxfWriter& w) {
    struct Style {
        const char *name, *flags, *width, *font;
    };
    static constexpr Style kStyles[] = {
        {"STANDARD", "     0", "1.0", "TIMESET.TTF"},
        {"NP_SV500", "     0", "0.85", "TIMESET.TTF"},
        {"Znak5", "    65", "1.0", "Znak5.shx"},
    };
    // The 3 is the number of rows in kStyles; keep the two in step.
    for (const char* l : {"  0", "TABLE", "  2", "STYLE", " 70", "     3"}) w.Line(l);
    for (const Style& s : kStyles) {
        w.Line("  0");
        w.Line("STYLE");
        w.Bytes("  2", s.name);
        w.Bytes(" 70", s.flags);
        w.Bytes(" 40", "0.0");
        w.Bytes(" 41", s.width);
        w.Bytes(" 50", "0.0");
        w.Bytes(" 71", "     0");
        w.Bytes(" 42", "0.2");
        w.Bytes("  3", s.font);
        w.Bytes("  4", "");
    }
    w.Line("  0");
    w.Line("ENDTAB");
}

}  // namespace

// Counted against n - 1, the last object would show more than 100: it shows 100.
int DxfProgressPercent(std::size_t k, std::size_t n) {
    const double span = n < 2 ? 1.0 : static_cast<double>(n - 1);
    return std::min(100, RoundHalfEven(static_cast<double>(k) / span * 100));
}

DxfArea SheetShownArea(const DxfTransform& t, const ViewState& view) {
    const TGn lo = t(view.XMin, view.YMin), hi = t(view.XMax, view.YMax);
    const double minX = std::min(lo.x, hi.x), maxX = std::max(lo.x, hi.x);
    const double minY = std::min(lo.y, hi.y), maxY = std::max(lo.y, hi.y);
    const double margin = std::max({maxX - minX, maxY - minY, kDxfShownMargin});
    return {minX - margin, minY - margin, maxX + margin, maxY + margin};
}

void WriteDxfHeaderAndTables(DxfWriter& w, const DxfLayerListT& layers) {
    // The entities written (LINE, CIRCLE, ARC, POLYLINE with VERTEX, SHAPE, TEXT) and tables
    // without handles are Release 12's: a reader takes the version from $ACADVER, and only
    // with it does its recovery read $DWGCODEPAGE. Readers take the code page of every text
    // from $DWGCODEPAGE and read a header without it as Western European, which garbles
    // every Cyrillic layer name and text.
    for (const char* l : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                          "  9", "$DWGCODEPAGE", "  3", "ANSI_1251", "  0", "ENDSEC", "  0",
                          "SECTION", "  2", "TABLES"})
        w.Line(l);
    WriteLtypeTable(w);
    WriteLayerTable(w, layers);
    WriteStyleTable(w);
}

void WriteDxf(DxfWriter& w, const MapState& map, const ViewState& view,
              const DxfLayerListT& layers, const ShapeNames& shapes,
              const DxfExportOptions& options) {
    WriteDxfHeaderAndTables(w, layers);
    for (const char* l : {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"}) w.Line(l);

    DxfContext c(w);
    c.ExportScale = options.ExportScale;
    c.ColorByLayer = options.ColorByLayer;
    c.Shapes = &shapes;
    const DxfTransform t{view.XMin, view.YMin, options.ExportScale};
    c.Shown = SheetShownArea(t, view);

    // The layer names as written, once per export rather than once per entity, and the
    // layer of each code (the first that lists it, as ALayer finds it) as one table.
    std::vector<std::string> layerBytes;
    std::unordered_map<std::int32_t, std::size_t> layerOfCode;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layerBytes.push_back(DxfText(layers[i].LayerName));
        for (std::int32_t code : layers[i].Codes) layerOfCode.emplace(code, i);
    }

    const std::size_t n = map.ObjectList.size();
    int lastShown = -1;
    std::vector<TGn> v;
    for (std::size_t k = 1; k <= n; ++k) {
        if (options.Progress) {
            const int percent = DxfProgressPercent(k, n);
            if (percent % 10 == 0 && percent != lastShown) {
                options.Progress(percent);
                lastShown = percent;
            }
        }
        const TObj& obj = *map.ObjectList[k - 1];
        const auto layer = layerOfCode.find(obj.SemCode);
        if (layer == layerOfCode.end()) continue;
        c.EntityLayer = layerBytes[layer->second];
        c.EntityColor = std::to_string(AciColorNumber(obj.PenColor));
        v.clear();
        for (const TXY& p : obj.Vertices) v.push_back(t(p));
        for (const TChars& ch : obj.Chars) WriteCharsEntities(c, ch, t);
        WriteObjectEntities(c, obj, v);
    }
    for (const auto& name : map.NameList) WriteNameEntity(c, *name, t);
    for (const char* l : {"  0", "ENDSEC", "  0", "EOF"}) w.Line(l);
    w.Flush();
}

std::string BuildDxf(const MapState& map, const ViewState& view, const DxfLayerListT& layers,
                     const ShapeNames& shapes, const DxfExportOptions& options) {
    DxfWriter w;
    WriteDxf(w, map, view, layers, shapes, options);
    return w.Take();
}

namespace {

// Keeps the slash with the folder: "maps/a.bim" gives "maps/Znak5.shp", and a bare "a.bim" gives
// "Znak5.shp".
std::string ShapeSourceBeside(const std::string& mapPath) {
    const std::size_t slash = mapPath.find_last_of('/');
    return (slash == std::string::npos ? std::string() : mapPath.substr(0, slash + 1)) +
           kShapeSourceName;
}

}  // namespace

std::optional<std::string> FindShapeSource(const std::string& mapPath,
                                           const std::string& programDir) {
    const std::string beside = ShapeSourceBeside(mapPath);
    if (FileExists(beside)) return beside;
    const std::string bundled = programDir + "/" + kShapeSourceName;
    // An empty programDir is passed over, since joining it would look for the file in the root
    // folder.
    if (!programDir.empty() && FileExists(bundled)) return bundled;
    return std::nullopt;
}

void ExportDxfFile(const MapState& map, const ViewState& view, const DxfLayerListT& layers,
                   const std::string& programDir, const std::string& outPath,
                   const DxfExportOptions& options) {
    const std::optional<std::string> source = FindShapeSource(map.MapFileName, programDir);
    if (!source) throw TravikError(kDxfNoFile + ShapeSourceBeside(map.MapFileName));
    std::ifstream in(*source, std::ios::binary);
    if (!in) throw TravikError(kDxfNoFile + *source);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ShapeNames shapes(text);
    // Written as it is built: the drawing of a large map runs to hundreds of megabytes.
    // Each object's points are copied once more on the way: memory can run out with a
    // large object (the file is then left as it was).
    try {
        ReplaceFileWith(
            outPath,
            [&](const FilePieceWriter& write) {
                DxfWriter w(write);
                WriteDxf(w, map, view, layers, shapes, options);
            },
            false);
    } catch (const std::bad_alloc&) {
        throw TravikError(kDxfNoMemory);
    }
}

std::string DefaultDxfPath(const std::string& mapPath) { return ChangeFileExt(mapPath, ".dxf"); }

}  // namespace travik
