// The map's look exported with it: QGIS's layer_styles table in the GeoPackage, a QML per
// layer rule-based on the code with the objects' own pens and brushes, the point signs as
// SVG drawn from the sign pictures, names labelled along their line; an SLD beside; and
// QGIS itself (when python3-qgis is installed) drawing the export in those colours.
#include <cpl_minixml.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../TempDir.h"
#include "gis/GisExport.h"
#include "gis/GisFeatures.h"
#include "gis/GisStyle.h"
#include "gis/MapCrs.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"
#include "symbology/Classifier.h"
#include "symbology/Pictures.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

// Exports the demo map and reads the written styles back as XML, comparing them with the objects
// and sign pictures they were made from. Demo loads the map, classifier and pictures and runs the
// export; XmlTree owns each parsed document, and All and PropOf pick elements and symbol
// properties out of it. The expected filters and colours are built here from the objects' own
// fields, so a change in the exporter's filter wording must be made here too. The last test hands
// the exported file to a Python script and reads the report it prints.
struct XmlTree {
    CPLXMLNode* root = nullptr;
    // Text that does not parse leaves root null, so the tests assert root before they search the
    // tree.
    explicit XmlTree(const std::string& text) : root(CPLParseXMLString(text.c_str())) {}
    ~XmlTree() { CPLDestroyXMLNode(root); }
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;
};

// Every element named `name` under `node`, depth first.
void Collect(const CPLXMLNode* node, const std::string& name, std::vector<const CPLXMLNode*>& out) {
    // Siblings of the starting node are walked as well as its children, so a document element that
    // follows an XML declaration is still reached. Attributes are nodes of this tree too; the
    // element check passes over them. Names are compared whole: "rule" does not pick up "rules".
    for (const CPLXMLNode* c = node; c; c = c->psNext) {
        if (c->eType != CXT_Element) continue;
        if (name == c->pszValue) out.push_back(c);
        Collect(c->psChild, name, out);
    }
}

// The pointers lead into the caller's tree and are good only while its XmlTree lives.
std::vector<const CPLXMLNode*> All(const CPLXMLNode* root, const std::string& name) {
    std::vector<const CPLXMLNode*> out;
    Collect(root, name, out);
    return out;
}

// The value of <prop k="key" v="..."/> in a symbol layer.
std::string PropOf(const CPLXMLNode* layer, const std::string& key) {
    // The search starts at the layer's child: starting at the layer itself would walk on to its
    // siblings and could return another layer's property.
    for (const CPLXMLNode* p : All(layer->psChild, "prop"))
        if (key == CPLGetXMLValue(p, "k", "")) return CPLGetXMLValue(p, "v", "");
    // A missing property and an empty one look the same to the caller.
    return {};
}

// A file that cannot be opened reads as empty text, with no error raised.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each character adds six bits to v, and a byte is taken off the top whenever eight or more are
// waiting. For "TW": T is 19 and W is 22, so v = 19 * 64 + 22 = 1238 with 12 bits; 1238 >> 4 = 77,
// which is 'M', and 4 bits wait for the next character.
std::string Unbase64(const std::string& s) {
    const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char c : s) {
        const auto at = alphabet.find(c);
        // The '=' padding is outside the alphabet and ends the decoding; bits left over that make
        // no whole byte are dropped.
        if (at == std::string::npos) break;
        v = v << 6 | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return out;
}

// TColor keeps red in its lowest byte, while the QML text puts red first and ends with a fixed
// alpha. For example 0xFF8040 gives "64,128,255,255".
std::string QgisColour(TColor c) {
    return std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string((c >> 16) & 0xFF) + ",255";
}

struct Demo {
    Workspace ws;
    Classifier classifier;
    PictureFile pictures;
    Demo() {
        const std::string base = std::string(TRAVIK_DATA_DIR) + "/demo/demo";
        ReadMapFile(ws.map, base + ".bim");
        LoadOrientation(ws.view, base + ".bim");
        ReadNamesFile(ws.map, base + ".nzm");
        classifier = LoadClassifier(std::string(TRAVIK_DATA_DIR) + "/sem5n.smn");
        pictures.Load(std::string(TRAVIK_DATA_DIR) + "/sem5n.ris");
    }
    GisExportResult Export(const std::string& out) const {
        GisExportOptions o{out, "", 28407};
        // The options hold only a pointer to the pictures, which stay owned by this Demo.
        o.Pictures = &pictures;
        return ExportGis(ws.map, classifier, o);
    }
};

TEST(GisStyle, TheGeoPackageHoldsAStylePerLayerInQgisTable) {
    Demo demo;
    test::TempDir dir;
    const std::string out = dir.file("demo.gpkg");
    demo.Export(out);
    // GDAL opens a file only through registered drivers, so this has to come before Open.
    GDALAllRegister();
    std::unique_ptr<GDALDataset> ds(
        GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    ASSERT_TRUE(ds);
    OGRLayer* styles = ds->GetLayerByName("layer_styles");
    ASSERT_TRUE(styles);
    std::map<std::string, std::string> qml;
    for (auto& row : *styles) {
        const std::string table = row->GetFieldAsString("f_table_name");
        OGRLayer* layer = ds->GetLayerByName(table.c_str());
        ASSERT_TRUE(layer) << table;
        EXPECT_STREQ(row->GetFieldAsString("f_geometry_column"), layer->GetGeometryColumn());
        EXPECT_STREQ(row->GetFieldAsString("f_table_catalog"), "");
        EXPECT_STREQ(row->GetFieldAsString("f_table_schema"), "");
        EXPECT_EQ(row->GetFieldAsInteger("useAsDefault"), 1);
        EXPECT_TRUE(row->IsFieldSetAndNotNull(row->GetFieldIndex("update_time")));
        // Keyed by table name, so the count after the loop is of distinct tables that have a
        // style, not of rows.
        qml[table] = row->GetFieldAsString("styleQML");
        XmlTree sld(row->GetFieldAsString("styleSLD"));
        ASSERT_TRUE(sld.root) << table;
        EXPECT_EQ(All(sld.root, "NamedLayer").size(), 1u) << table;
    }
    ASSERT_EQ(qml.size(), 4u);

    // Lines and areas: a rule for each code, within it a rule for each pen (and brush) its
    // objects carry, drawn in that pen.
    const MapState& map = demo.ws.map;
    for (const auto& [table, kind] :
         {std::pair{std::string("lines"), GisLayer::Lines}, std::pair{std::string("areas"), GisLayer::Areas}}) {
        XmlTree tree(qml[table]);
        ASSERT_TRUE(tree.root) << table;
        const auto renderers = All(tree.root, "renderer-v2");
        ASSERT_EQ(renderers.size(), 1u);
        EXPECT_STREQ(CPLGetXMLValue(renderers[0], "type", ""), "RuleRenderer");
        // A look's filter does not name the code, so two codes with the same look share one entry
        // and the later symbol stays. That is enough for the checks below, since the symbol must
        // show that look whichever code it came from.
        std::map<std::string, std::string> symbolOfFilter;  // a look's filter -> symbol name
        std::map<std::string, const CPLXMLNode*> symbols;
        for (const CPLXMLNode* s : All(tree.root, "symbol")) symbols[CPLGetXMLValue(s, "name", "")] = s;
        std::set<std::string> codeFilters;
        for (const CPLXMLNode* r : All(tree.root, "rule")) {
            const std::string filter = CPLGetXMLValue(r, "filter", "");
            // The null default tells an absent attribute from an empty one: a rule with a symbol
            // draws a look, and a rule without one only groups the looks of its code.
            if (CPLGetXMLValue(r, "symbol", nullptr))
                symbolOfFilter[filter] = CPLGetXMLValue(r, "symbol", "");
            else
                codeFilters.insert(filter);
        }
        int checked = 0;
        for (const auto& o : map.ObjectList) {
            if (o->Vertices.empty() || LayerOfObject(*o) != kind) continue;
            EXPECT_TRUE(codeFilters.count("\"code\" = " + std::to_string(o->SemCode))) << o->SemCode;
            // The text must equal the exported filter character for character, spaces and order
            // included. Widths below 1 are raised to 1, so an object with width 0 is looked up
            // under "pen_width" = 1, and its line_width is expected to be 1 as well.
            std::string look = "\"pen_color\" = '" + ColourText(o->PenColor) +
                               "' AND \"pen_width\" = " + std::to_string(std::max<int>(1, o->PenWidth)) +
                               " AND \"pen_style\" = " + std::to_string(o->PenStyle);
            if (kind == GisLayer::Areas)
                look += " AND \"fill_color\" = '" + ColourText(o->BrushColor) +
                        "' AND \"fill_style\" = " + std::to_string(o->BrushStyle);
            ASSERT_TRUE(symbolOfFilter.count(look)) << look;
            // Both at() calls throw when the symbol or its layer is missing, which fails the test
            // instead of reading a bad pointer.
            const CPLXMLNode* layer = All(symbols.at(symbolOfFilter[look])->psChild, "layer").at(0);
            if (kind == GisLayer::Lines) {
                EXPECT_EQ(PropOf(layer, "line_color"), QgisColour(o->PenColor));
                EXPECT_EQ(PropOf(layer, "line_width"), std::to_string(std::max<int>(1, o->PenWidth)));
            } else {
                EXPECT_EQ(PropOf(layer, "color"), QgisColour(o->BrushColor));
                EXPECT_EQ(PropOf(layer, "outline_color"), QgisColour(o->PenColor));
                const std::string style = PropOf(layer, "style");
                // Comparing the two conditions checks both directions: a clear brush must give
                // "no", and any other brush must not.
                EXPECT_EQ(style == "no", o->BrushStyle == static_cast<int>(BrushStyle::Clear)) << style;
            }
            ++checked;
        }
        // Guards against a pass with hardly anything compared: at least six objects of each kind
        // must have been checked.
        EXPECT_GT(checked, 5) << table;
    }

    // Points: each code's sign as an SVG of the picture's own pixels in its colour.
    XmlTree points(qml["points"]);
    ASSERT_TRUE(points.root);
    int signs = 0;
    for (const CPLXMLNode* layer : All(points.root, "layer")) {
        if (std::string(CPLGetXMLValue(layer, "class", "")) != "SvgMarker") continue;
        const std::string name = PropOf(layer, "name");
        ASSERT_EQ(name.rfind("base64:", 0), 0u);
        // The prefix "base64:" is 7 characters long; the picture's data follows it.
        XmlTree svg(Unbase64(name.substr(7)));
        ASSERT_TRUE(svg.root);
        EXPECT_FALSE(All(svg.root, "rect").empty());
        ++signs;
    }
    // A set, because a sign belongs to a code and not to an object: ten objects of one code still
    // call for one marker. Codes without a picture are left out, as they have no sign to draw.
    std::set<std::int32_t> pointCodes;
    for (const auto& o : map.ObjectList)
        if (!o->Vertices.empty() && LayerOfObject(*o) == GisLayer::Points && demo.pictures.Find(o->SemCode))
            pointCodes.insert(o->SemCode);
    EXPECT_EQ(signs, static_cast<int>(pointCodes.size()));
    EXPECT_GT(signs, 0);

    // Names: no symbol, labels curved along the line, the font from the name's own fields.
    XmlTree names(qml["names"]);
    ASSERT_TRUE(names.root);
    EXPECT_STREQ(CPLGetXMLValue(All(names.root, "renderer-v2").at(0), "type", ""), "nullSymbol");
    EXPECT_STREQ(CPLGetXMLValue(All(names.root, "placement").at(0), "placement", ""), "3");
    EXPECT_STREQ(CPLGetXMLValue(All(names.root, "text-style").at(0), "fieldName", ""), "text");
    EXPECT_STREQ(CPLGetXMLValue(All(names.root, "text-style").at(0), "fontSizeUnit", ""), "MapUnit");
    // Collected from the whole tree and compared as a set, so a field bound twice counts once,
    // while a missing or an additional field fails.
    std::set<std::string> bound;
    for (const CPLXMLNode* o : All(names.root, "Option"))
        if (std::string(CPLGetXMLValue(o, "name", "")) == "field") bound.insert(CPLGetXMLValue(o, "value", ""));
    EXPECT_EQ(bound, (std::set<std::string>{"font_family", "font_size", "font_bold", "font_italic",
                                            "font_color"}));
}

TEST(GisStyle, TheSignSvgIsThePictureTheWindowPlots) {
    Demo demo;
    int checked = 0;
    for (const PictureRecord& rec : demo.pictures.Records()) {
        // The SVG is asked for by code, so a record that Find does not return for its own code
        // cannot be compared with it; records without cells have nothing to compare.
        if (rec.Count == 0 || demo.pictures.Find(rec.Code) != &rec) continue;
        XmlTree svg(PointSignSvg(demo.pictures, rec.Code));
        ASSERT_TRUE(svg.root) << rec.Code;
        std::set<std::pair<int, int>> cells;
        for (const CPLXMLNode* r : All(svg.root, "rect")) {
            cells.insert({std::atoi(CPLGetXMLValue(r, "x", "")), std::atoi(CPLGetXMLValue(r, "y", ""))});
            EXPECT_STREQ(CPLGetXMLValue(r, "fill", ""), ColourText(rec.Color).c_str());
        }
        std::set<std::pair<int, int>> expected;
        // Picture cells are shifted by 3 both ways in the SVG: a cell at (3, 5) is expected as a
        // rect at x 0, y 2. Sets make the order of the rects, and cells listed twice, irrelevant.
        for (int k = 0; k < rec.Count; ++k) expected.insert({rec.X[k] - 3, rec.Y[k] - 3});
        EXPECT_EQ(cells, expected) << rec.Code;
        // Forty signs are enough; the rest of the picture file is not drawn.
        if (++checked == 40) break;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(PointSignSvg(demo.pictures, -12345), "");
}

TEST(GisStyle, FilesOfOneLayerGetAQmlEachAndEveryExportAnSld) {
    Demo demo;
    test::TempDir dir;
    // The style files take their names from the export's stem, here "sheet", with the layer's name
    // added for each QML.
    const GisExportResult r = demo.Export(dir.file("sheet.shp"));
    std::set<std::string> styles(r.StyleFiles.begin(), r.StyleFiles.end());
    EXPECT_EQ(styles, (std::set<std::string>{dir.file("sheet.sld"), dir.file("sheet_points.qml"),
                                             dir.file("sheet_lines.qml"), dir.file("sheet_areas.qml"),
                                             dir.file("sheet_names.qml")}));
    for (const std::string& f : styles) EXPECT_TRUE(fs::exists(f)) << f;
    XmlTree sld(ReadAll(dir.file("sheet.sld")));
    ASSERT_TRUE(sld.root);
    const auto layers = All(sld.root, "NamedLayer");
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_FALSE(All(sld.root, "LineSymbolizer").empty());
    EXPECT_FALSE(All(sld.root, "PolygonSymbolizer").empty());
    EXPECT_FALSE(All(sld.root, "ExternalGraphic").empty());
    EXPECT_EQ(All(sld.root, "TextSymbolizer").size(), 1u);
    // The file must match, byte for byte, the QML built directly from the same map, classifier and
    // pictures.
    EXPECT_EQ(ReadAll(dir.file("sheet_lines.qml")), LayerQml({demo.ws.map, demo.classifier, &demo.pictures}, GisLayer::Lines));
}

// QGIS itself opens the GeoPackage in the map's colours: the renderers, the curved labels,
// and the pixels of filled areas and point signs where the map has them.
TEST(GisStyle, QgisDrawsTheExportInItsOwnColours) {
    // The probe uses the same interpreter path as the real run below, so a QGIS installed for
    // another Python does not count.
    if (std::system("/usr/bin/python3 -c 'import qgis.core' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-qgis is not installed";
    Demo demo;
    test::TempDir dir;
    demo.Export(dir.file("demo.gpkg"));
    const std::string script = std::string(TRAVIK_SOURCE_DIR) + "/tests/gis/qgis_style_check.py";
    // The script runs inside the temporary folder, so the relative names of the export, the report
    // and the error text all resolve there. The offscreen platform lets Qt start without a
    // display, and the quotes keep paths with spaces whole.
    const std::string cmd = "cd '" + dir.path.string() + "' && QT_QPA_PLATFORM=offscreen " +
                            "/usr/bin/python3 '" + script + "' demo.gpkg > report.txt 2> err.txt";
    const int rc = std::system(cmd.c_str());
    const std::string report = ReadAll(dir.file("report.txt"));
    // An expectation and not an assertion: after a failed run the report's lines are still
    // checked, which shows how far the script came.
    EXPECT_EQ(rc, 0) << report << ReadAll(dir.file("err.txt"));
    for (const char* line : {"areas RuleRenderer", "lines RuleRenderer", "points RuleRenderer",
                             "names nullSymbol labels curved", "fills ok", "signs ok", "labels ok"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

}  // namespace
}  // namespace travik
