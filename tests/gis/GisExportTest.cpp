// The map exported through GDAL and read back through GDAL: every object once in its layer
// with its attributes, coordinates as the map holds them, the coordinate system, and the
// files of each format.
#include <gdal_priv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "tests/FileFlags.h"
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <numbers>
#include <set>

#include "../MemoryLimit.h"
#include "../TempDir.h"
#include "geodesy/Trapezium.h"
#include "gis/Gdal.h"
#include "gis/GisExport.h"
#include "gis/MapCrs.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"
#include "platform/Error.h"
#include "symbology/Classifier.h"
#include "symbology/MapLayers.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

// Deleter for the Dataset pointer: a dataset is closed when its pointer leaves scope, so a test
// that writes to the same path again must first end the scope that reads it.
struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// Opens for reading and only with vector drivers. A file GDAL cannot open gives an empty pointer,
// not an exception, so callers assert the result before they use it.
Dataset Open(const std::string& path) {
    return Dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// Reads a whole layer into memory. GetNextFeature hands over ownership of each feature, and the
// vector's smart pointers take it.
std::vector<OGRFeatureUniquePtr> Features(OGRLayer* layer) {
    std::vector<OGRFeatureUniquePtr> out;
    // The reading position belongs to the layer, so it is rewound first; otherwise a layer that
    // was partly read before would give only its remaining features.
    layer->ResetReading();
    while (OGRFeature* f = layer->GetNextFeature()) out.emplace_back(f);
    return out;
}

// Returns nothing for a field that is unset or null, so a test can tell a null from an empty
// string. A field the layer does not have is also a test failure.
std::optional<std::string> Text(const OGRFeature& f, const char* field) {
    const int i = f.GetFieldIndex(field);
    EXPECT_GE(i, 0) << field;
    // EXPECT_GE records the failure but lets the function go on, so a negative index has to be
    // stopped here before it is used to read.
    if (i < 0 || !f.IsFieldSetAndNotNull(i)) return std::nullopt;
    return std::string(f.GetFieldAsString(i));
}

// An unset field reads as 0 here; where null and zero must be told apart, as for elevation, the
// tests use Real.
int Int(const OGRFeature& f, const char* field) {
    const int i = f.GetFieldIndex(field);
    EXPECT_GE(i, 0) << field;
    return f.GetFieldAsInteger(i);
}

// Like Text, but for numbers: a null comes back as nothing, which keeps "no elevation" apart from
// an elevation of 0.
std::optional<double> Real(const OGRFeature& f, const char* field) {
    const int i = f.GetFieldIndex(field);
    EXPECT_GE(i, 0) << field;
    if (i < 0 || !f.IsFieldSetAndNotNull(i)) return std::nullopt;
    return f.GetFieldAsDouble(i);
}

// The points of a feature's geometry as map points (x is the easting, the map's Y).
std::vector<TXY> MapPoints(const OGRGeometry* g) {
    std::vector<TXY> out;
    if (!g) return out;
    // wkbFlatten drops the Z and M variants of a type, so a point or line with heights reaches the
    // same case as a flat one.
    switch (wkbFlatten(g->getGeometryType())) {
        case wkbPoint: {
            const auto* p = g->toPoint();
            out.push_back({p->getY(), p->getX()});
            break;
        }
        // A point object with more than one vertex comes back this way, such as the two wells of
        // SmallMap.
        case wkbMultiPoint:
            for (const OGRPoint* p : *g->toMultiPoint()) out.push_back({p->getY(), p->getX()});
            break;
        case wkbLineString:
            for (const OGRPoint& p : *g->toLineString()) out.push_back({p.getY(), p.getX()});
            break;
        case wkbPolygon:
            // Only the outer ring is taken. A polygon ring ends on its first point, so an area of
            // three distinct vertices gives four points here.
            for (const OGRPoint& p : *g->toPolygon()->getExteriorRing())
                out.push_back({p.getY(), p.getX()});
            break;
        default:
            // Marks the test as failed and returns an empty list, which then also fails the
            // caller's comparison with the vertices.
            ADD_FAILURE() << "unexpected geometry " << g->getGeometryName();
    }
    return out;
}

double Dist(const TXY& a, const TXY& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The centre and radius of the circle through three points, or none when they are in line.
std::optional<std::pair<TXY, double>> Circumcircle(const TXY& a, const TXY& b, const TXY& c) {
    // Works relative to c, so that the squares below are of short distances; squaring northings of
    // about 6,000,000 m would cost digits needed for a millimetre. Example: a = (2,0), b = (0,2),
    // c = (0,0) give d = 8 and a2 = b2 = 4, so the centre is (1,1) and the radius is the square
    // root of 2.
    const double ax = a.X - c.X, ay = a.Y - c.Y, bx = b.X - c.X, by = b.Y - c.Y;
    // Four times the signed area of the triangle: zero when the points are in line or two of them
    // coincide, and it is a divisor below.
    const double d = 2 * (ax * by - ay * bx);
    if (d == 0) return std::nullopt;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    const TXY centre{c.X + (by * a2 - ay * b2) / d, c.Y + (ax * b2 - bx * a2) / d};
    return std::make_pair(centre, Dist(centre, a));
}

// The geometry an object must have: its vertices (an area ending on its first one), or
// for a circle or an arc points on its circle through its three vertices.
void ExpectGeometryOfObject(const TObj& obj, const std::vector<TXY>& got) {
    const bool figure = obj.Figure == FigureCircle || obj.Figure == FigureArc;
    // A circle or arc with fewer than three vertices does not define a circle, so it falls through
    // to the plain comparison of vertices.
    if (figure && obj.Vertices.size() >= 3) {
        const auto circle = Circumcircle(obj.Vertices[0], obj.Vertices[1], obj.Vertices[2]);
        ASSERT_TRUE(circle);
        for (const TXY& p : got) EXPECT_NEAR(Dist(p, circle->first), circle->second, 1e-3);
        // Lying on the circle is not enough: an empty list would pass the loop above, and so would
        // a piece of the wrong arc. The curve must also pass within a millimetre of each of the
        // three vertices that define it.
        for (int k = 0; k < 3; ++k) {
            bool found = false;
            for (const TXY& p : got) found = found || Dist(p, obj.Vertices[k]) < 1e-3;
            EXPECT_TRUE(found) << "figure vertex " << k;
        }
        return;
    }
    std::vector<TXY> want = obj.Vertices;
    // The map may hold an area open or already closed. The closing vertex is added only when it is
    // absent, so a closed area is not expected to repeat it twice.
    if (obj.IsArea() && !(want.front() == want.back())) want.push_back(want.front());
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 1e-3) << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-3) << i;
    }
}

// The demo sheet as the tests use it: objects and names go into the same map, the orientation goes
// into the view, from which MapCrsOf works out the coordinate system, and the classifier supplies
// the class names.
struct DemoMap {
    Workspace ws;
    Classifier classifier;
    DemoMap() {
        const std::string base = std::string(TRAVIK_DATA_DIR) + "/demo/demo";
        ReadMapFile(ws.map, base + ".bim");
        LoadOrientation(ws.view, base + ".bim");
        ReadNamesFile(ws.map, base + ".nzm");
        classifier = LoadClassifier(std::string(TRAVIK_DATA_DIR) + "/sem5n.smn");
    }
};

// Index of the layer an object belongs in, in the order of kGisLayerNames and of the result's
// Counts: 0 points, 1 lines, 2 areas. Names, index 3, are not objects and never come through here.
int LayerIndex(const TObj& obj) {
    if (obj.Kind == KindPoint) return 0;
    return obj.IsArea() ? 2 : 1;
}

TEST(GisExport, DemoSheetReadBackFromGeoPackage) {
    DemoMap demo;
    const MapState& map = demo.ws.map;
    ASSERT_GT(map.ObjectList.size(), 50u);
    const MapCrs crs = MapCrsOf(map, demo.ws.view);
    ASSERT_EQ(crs.Epsg, 28407) << crs.Reason;

    test::TempDir dir;
    const std::string out = dir.file("demo.gpkg");
    const GisExportResult r = ExportGis(map, demo.classifier, {out, "", crs.Epsg});
    EXPECT_EQ(r.Format, "GPKG");
    EXPECT_EQ(r.Files, std::vector<std::string>{out});
    EXPECT_EQ(r.StyleFiles, std::vector<std::string>{dir.file("demo.sld")});
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path)) left.insert(e.path().filename());
    // No staging folder left over: the data and its SLD.
    EXPECT_EQ(left, (std::set<std::string>{"demo.gpkg", "demo.sld"}));

    Dataset ds = Open(out);
    ASSERT_TRUE(ds);
    ASSERT_EQ(ds->GetLayerCount(), 5);  // the four layers and their styles
    std::map<int, OGRFeatureUniquePtr> byNumber[3];
    for (int l = 0; l < 4; ++l) {
        OGRLayer* layer = ds->GetLayerByName(kGisLayerNames[l]);
        ASSERT_TRUE(layer) << kGisLayerNames[l];
        const OGRSpatialReference* srs = layer->GetSpatialRef();
        ASSERT_TRUE(srs) << l;
        EXPECT_STREQ(srs->GetAuthorityName(nullptr), "EPSG");
        EXPECT_STREQ(srs->GetAuthorityCode(nullptr), "28407");
        if (l == 3) continue;
        for (auto& f : Features(layer)) {
            const int number = Int(*f, "number");
            EXPECT_FALSE(byNumber[l].count(number)) << "object " << number << " twice";
            byNumber[l][number] = std::move(f);
        }
    }

    size_t perLayer[3] = {0, 0, 0};
    for (const auto& objPtr : map.ObjectList) {
        const TObj& obj = *objPtr;
        const int l = LayerIndex(obj);
        ++perLayer[l];
        SCOPED_TRACE("object " + std::to_string(obj.Number));
        ASSERT_TRUE(byNumber[l].count(obj.Number)) << "not in layer " << kGisLayerNames[l];
        const OGRFeature& f = *byNumber[l][obj.Number];
        EXPECT_EQ(Int(f, "code"), obj.SemCode);
        EXPECT_EQ(Text(f, "class_name"), SemanticName(demo.classifier, obj.SemCode));
        EXPECT_EQ(Int(f, "layer"), obj.Layer);
        EXPECT_EQ(Text(f, "layer_name"), ObjectLayerNames().at(size_t(obj.Layer)));
        EXPECT_EQ(Int(f, "figure"), obj.Figure);
        EXPECT_EQ(Int(f, "pen_width"), obj.PenWidth);
        char pen[8], fill[8];
        std::snprintf(pen, sizeof pen, "#%02X%02X%02X", obj.PenColor & 255,
                      (obj.PenColor >> 8) & 255, (obj.PenColor >> 16) & 255);
        std::snprintf(fill, sizeof fill, "#%02X%02X%02X", obj.BrushColor & 255,
                      (obj.BrushColor >> 8) & 255, (obj.BrushColor >> 16) & 255);
        EXPECT_EQ(Text(f, "pen_color"), pen);
        EXPECT_EQ(Text(f, "fill_color"), fill);
        EXPECT_EQ(Text(f, "text"), obj.Text.empty() ? std::nullopt : std::optional(obj.Text));
        if (obj.Chars.empty()) {
            EXPECT_EQ(Text(f, "chars"), std::nullopt);
        } else {
            const std::optional<std::string> chars = Text(f, "chars");
            ASSERT_TRUE(chars);
            for (const TChars& c : obj.Chars)
                EXPECT_NE(chars->find(c.CharText), std::string::npos) << c.CharText;
        }
        const bool contour = obj.SemCode >= 2130 && obj.SemCode <= 2134;
        if (contour)
            EXPECT_EQ(Real(f, "elevation"), obj.Elevation);
        else if (obj.SemCode == 12 || obj.SemCode == 50 || obj.SemCode == 60 || obj.SemCode == 70)
            EXPECT_EQ(Real(f, "elevation"), std::stod(obj.Chars.at(0).CharText));
        else
            EXPECT_EQ(Real(f, "elevation"), std::nullopt);
        ExpectGeometryOfObject(obj, MapPoints(f.GetGeometryRef()));
    }
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(byNumber[l].size(), perLayer[l]) << kGisLayerNames[l];
        EXPECT_EQ(r.Counts[l], static_cast<int>(perLayer[l]));
        EXPECT_GT(perLayer[l], 0u);
    }

    const auto names = Features(ds->GetLayerByName("names"));
    ASSERT_EQ(names.size(), map.NameList.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const TNazv& n = *map.NameList[i];
        const OGRFeature& f = *names[i];
        EXPECT_EQ(Text(f, "text"), n.ShownText());
        EXPECT_EQ(Text(f, "old_name"), n.OldName);
        EXPECT_EQ(Text(f, "new_name"), n.NewName.empty() ? std::nullopt : std::optional(n.NewName));
        EXPECT_EQ(Int(f, "layer"), n.NameLayer);
        EXPECT_EQ(Text(f, "layer_name"), NameLayerNames().at(size_t(n.NameLayer)));
        const double dn = n.Points[1].X - n.Points[0].X, de = n.Points[1].Y - n.Points[0].Y;
        double deg = std::atan2(dn, de) * 180 / std::numbers::pi;
        if (deg < 0) deg += 360;
        EXPECT_NEAR(*Real(f, "rotation"), deg, 0.05);
        // The name lies along its own points, with its font.
        const std::vector<TXY> at = MapPoints(f.GetGeometryRef());
        ASSERT_EQ(at.size(), n.Points.size());
        for (size_t k = 0; k < at.size(); ++k) EXPECT_LT(Dist(at[k], n.Points[k]), 1e-3);
        EXPECT_EQ(Text(f, "font_family"), n.FontName.empty() ? std::nullopt : std::optional(n.FontName));
        EXPECT_EQ(Int(f, "font_size_pt"), n.FontSize);
        EXPECT_EQ(Int(f, "font_bold"), n.FontBold ? 1 : 0);
        EXPECT_EQ(Int(f, "font_italic"), n.FontItalic ? 1 : 0);
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", n.FontColor & 255,
                      (n.FontColor >> 8) & 255, (n.FontColor >> 16) & 255);
        EXPECT_EQ(Text(f, "font_color"), colour);
        // The letters' height on the ground: the line's length over the letters and one.
        double length = 0;
        for (size_t k = 1; k < n.Points.size(); ++k) length += Dist(n.Points[k], n.Points[k - 1]);
        double letters = 0;  // characters, not bytes
        for (unsigned char ch : n.ShownText()) letters += (ch & 0xC0) != 0x80;
        EXPECT_NEAR(*Real(f, "font_size"), length / (letters + 1), 1e-9);
    }
    // The renamed settlement keeps both of its names.
    bool renamed = false;
    for (const auto& f : names)
        renamed =
            renamed || (Text(*f, "text") == "Берёзовка" && Text(*f, "old_name") == "Березовка");
    EXPECT_TRUE(renamed);
}

// PROJ, from the file's own system to Pulkovo 1942 latitude and longitude, agrees with the
// program's Gauss-Krüger conversion to a millimetre on the ground.
TEST(GisExport, ProjAgreesWithTheProgramsConversion) {
    DemoMap demo;
    test::TempDir dir;
    const std::string out = dir.file("demo.gpkg");
    ExportGis(demo.ws.map, demo.classifier, {out, "GPKG", 28407});
    Dataset ds = Open(out);
    ASSERT_TRUE(ds);
    // A copy, because the layer owns its system and the axis order is changed on the next line.
    OGRSpatialReference from(*ds->GetLayerByName("lines")->GetSpatialRef());
    // Fixes the order as x = easting or longitude, y = northing or latitude. The EPSG definitions
    // put northing and latitude first, and following them would swap the coordinates passed to
    // Transform.
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReference to;
    ASSERT_EQ(to.importFromEPSG(4284), OGRERR_NONE);  // Pulkovo 1942, geographic
    to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> ct(OGRCreateCoordinateTransformation(&from, &to));
    ASSERT_TRUE(ct);

    std::vector<TXY> probes;
    for (const auto& f : Features(ds->GetLayerByName("lines")))
        for (const TXY& p : MapPoints(f->GetGeometryRef())) probes.push_back(p);
    // Having more than 100 points means that resize only cuts the list; on a shorter one it would
    // add points at (0, 0).
    ASSERT_GT(probes.size(), 100u);
    probes.resize(100);
    probes.push_back({6062000, 7498000});  // the sheet's corners
    probes.push_back({6064000, 7500000});
    for (const TXY& p : probes) {
        // The map's X is the northing, so the two change places for PROJ; after the call x holds
        // the longitude and y the latitude, in degrees.
        double x = p.Y, y = p.X;
        ASSERT_TRUE(ct->Transform(1, &x, &y));
        const TrapeziumPoint own = ConvertTrapeziumPoint(p.X, p.Y);
        // The differences in radians are multiplied by the earth's radius in metres, so the limit
        // of a millimetre corresponds to about 1.6e-10 radians.
        const double rad = std::numbers::pi / 180, earth = 6378245.0;
        EXPECT_LT(std::abs(y * rad - own.B) * earth, 1e-3) << p.X << " " << p.Y;
        // A degree of longitude shortens with the cosine of the latitude, so the difference is
        // scaled by it to be a distance on the ground.
        EXPECT_LT(std::abs(x * rad - own.L) * earth * std::cos(own.B), 1e-3) << p.X << " " << p.Y;
    }
}

// A small map with Russian texts in every format the export names by extension.
MapState SmallMap() {
    // One drawable object of each kind, a line without vertices and one name. The fractions in the
    // coordinates show up a format that rounds to whole metres, and the area is left open so that
    // the export has to close it.
    MapState m;
    auto add = [&](std::uint8_t kind, int number, std::vector<TXY> v, const char* text) {
        auto o = std::make_unique<TObj>();
        o->Kind = kind;
        o->Number = number;
        o->SemCode = 3100;
        o->Layer = 4;
        o->Vertices = std::move(v);
        o->Text = text;
        m.ObjectList.push_back(std::move(o));
    };
    add(KindPoint, 3, {{6062100.125, 7498100.5}, {6062200, 7498200}}, "колодцы");
    add(KindLine, 5, {{6062000, 7498000}, {6062500.001, 7498500.002}}, "р. Сосновка");
    add(KindArea, 9, {{6062000, 7498000}, {6062100, 7498000}, {6062100, 7498100}}, "озеро");
    add(KindLine, 11, {}, "без вершин");  // nothing to draw: not written
    auto n = std::make_unique<TNazv>();
    n->OldName = "Берёзовка";
    // Both points have the same northing and the second lies to the east, so the expected rotation
    // is 0. With no new name set, the old one is the text shown.
    n->Points = {{6062300, 7498300}, {6062300, 7498400}};
    n->NameLayer = 1;
    m.NameList.push_back(std::move(n));
    return m;
}

TEST(GisExport, EveryFormatByItsExtension) {
    const MapState map = SmallMap();
    const Classifier classifier;
    struct Case {
        const char* file;
        const char* format;
        std::vector<std::string> files;
    } cases[] = {
        {"sheet.gpkg", "GPKG", {"sheet.gpkg"}},
        {"sheet.geojson",
         "GeoJSON",
         {"sheet_points.geojson", "sheet_lines.geojson", "sheet_areas.geojson",
          "sheet_names.geojson"}},
        {"sheet.shp",
         "ESRI Shapefile",
         {"sheet_points.shp", "sheet_lines.shp", "sheet_areas.shp", "sheet_names.shp"}},
    };
    OGRSpatialReference zone7;
    zone7.importFromEPSG(28407);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        test::TempDir dir;
        const GisExportResult r = ExportGis(map, classifier, {dir.file(c.file), "", 28407});
        EXPECT_EQ(r.Format, c.format);
        ASSERT_EQ(r.Files.size(), c.files.size());
        const int counts[] = {1, 1, 1, 1};
        EXPECT_TRUE(std::equal(counts, counts + 4, r.Counts));
        std::vector<std::pair<std::string, OGRFeatureUniquePtr>> features;  // layer, feature
        for (size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(r.Files[i], dir.file(c.files[i]));
            Dataset ds = Open(r.Files[i]);
            ASSERT_TRUE(ds) << r.Files[i];
            for (int l = 0; l < ds->GetLayerCount(); ++l) {
                OGRLayer* layer = ds->GetLayer(l);
                if (std::string(layer->GetName()) == "layer_styles") continue;
                const OGRSpatialReference* srs = layer->GetSpatialRef();
                ASSERT_TRUE(srs);
                const char* ignoreAxes[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", nullptr};
                EXPECT_TRUE(srs->IsSame(&zone7, ignoreAxes)) << layer->GetName();
                const std::string name = c.files.size() == 1 ? layer->GetName() : kGisLayerNames[i];
                for (auto& f : Features(layer)) features.emplace_back(name, std::move(f));
            }
        }
        ASSERT_EQ(features.size(), 4u);
        std::map<std::string, const OGRFeature*> by;
        for (auto& [name, f] : features) by[name] = f.get();
        ASSERT_EQ(by.size(), 4u);
        EXPECT_EQ(Text(*by["points"], "text"), "колодцы");
        EXPECT_EQ(Int(*by["points"], "number"), 3);
        EXPECT_EQ(Text(*by["lines"], "text"), "р. Сосновка");
        EXPECT_EQ(Text(*by["areas"], "layer_name"), "Гидрография и гидротехнические сооружения");
        EXPECT_EQ(Text(*by["names"], "text"), "Берёзовка");
        EXPECT_EQ(Text(*by["names"], "layer_name"), "Населенные пункты");
        EXPECT_EQ(*Real(*by["names"], "rotation"), 0);
        ExpectGeometryOfObject(*map.ObjectList[0], MapPoints(by["points"]->GetGeometryRef()));
        ExpectGeometryOfObject(*map.ObjectList[1], MapPoints(by["lines"]->GetGeometryRef()));
        ExpectGeometryOfObject(*map.ObjectList[2], MapPoints(by["areas"]->GetGeometryRef()));
    }
}

TEST(GisExport, WithoutASystemAndOverAnEarlierExport) {
    Workspace ws;
    test::TempDir dir;
    const std::string out = dir.file("x.gpkg");
    MapState big = SmallMap();
    for (int i = 0; i < 20; ++i) {
        auto o = std::make_unique<TObj>(*big.ObjectList[1]);
        o->Number = 100 + i;
        big.ObjectList.push_back(std::move(o));
    }
    ExportGis(big, Classifier{}, {out, "", 28407});

    // A second export replaces the first whole: no features or layers of it are left.
    MapState small = SmallMap();
    small.NameList.clear();
    ExportGis(small, Classifier{}, {out, "", 0});
    {
        Dataset ds = Open(out);
        ASSERT_TRUE(ds);
        ASSERT_EQ(ds->GetLayerCount(), 5);
        EXPECT_EQ(ds->GetLayerByName("layer_styles")->GetFeatureCount(), 4);
        EXPECT_EQ(ds->GetLayerByName("lines")->GetFeatureCount(), 1);
        EXPECT_EQ(ds->GetLayerByName("names")->GetFeatureCount(), 0);
        // No system: GeoPackage's own "undefined cartesian" one at most, without a code.
        for (int l = 0; l < 4; ++l) {
            const OGRSpatialReference* srs = ds->GetLayer(l)->GetSpatialRef();
            if (!srs) continue;
            EXPECT_TRUE(srs->IsLocal()) << l;
            EXPECT_EQ(srs->GetAuthorityCode(nullptr), nullptr) << l;
        }
    }

    // A failed export leaves the last one as it was, and no staging folder behind.
    const auto before = fs::file_size(out);
    EXPECT_THROW(ExportGis(big, Classifier{}, {out, "", 28401}), TravikError);
    EXPECT_THROW(ExportGis(big, Classifier{}, {out, "NoSuchDriver", 0}), TravikError);
    EXPECT_THROW(ExportGis(big, Classifier{}, {dir.file("x.unknownext"), "", 0}), TravikError);
    EXPECT_THROW(ExportGis(big, Classifier{}, {dir.file("no/such/dir/x.gpkg"), "", 0}),
                 TravikError);
    EXPECT_EQ(fs::file_size(out), before);
    size_t entries = 0;
    // The earlier export's own files alone: its data and its SLD.
    for (const auto& e : fs::directory_iterator(dir.path))
        entries += e.path() != out && e.path() != dir.file("x.sld");
    EXPECT_EQ(entries, 0u);
    Dataset ds = Open(out);
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->GetLayerByName("lines")->GetFeatureCount(), 1);
}

// The extension is matched without regard to case, and only in the file name: the dot in
// dir.gpkg/file belongs to the folder and gives no format. An unknown or absent extension gives an
// empty string, not an exception.
TEST(GisExport, FormatsByExtension) {
    struct Case {
        const char* path;
        const char* format;
    } cases[] = {{"a/b.gpkg", "GPKG"},  {"b.GPKG", "GPKG"},          {"b.geojson", "GeoJSON"},
                 {"b.json", "GeoJSON"}, {"b.shp", "ESRI Shapefile"}, {"b.csv", "CSV"},
                 {"b.gml", "GML"},      {"b.nosuchext", ""},         {"noextension", ""},
                 {"dir.gpkg/file", ""}};
    for (const Case& c : cases) EXPECT_EQ(GisFormatForPath(c.path), c.format) << c.path;
    EXPECT_TRUE(GisFormatWritable("GPKG"));
    EXPECT_TRUE(GisFormatWritable("ESRI Shapefile"));
    EXPECT_FALSE(GisFormatWritable("GTiff"));  // raster only
    EXPECT_FALSE(GisFormatWritable("NoSuchDriver"));
}

}  // namespace
}  // namespace travik

namespace travik {
namespace {

// Every file in the folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& dir);

// The names of the files that differ between two listings (the bytes are not shown).
std::string Changed(const std::map<std::string, std::string>& a,
                    const std::map<std::string, std::string>& b) {
    std::string out;
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes) out += " " + name;
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) out += " +" + name;
    return out;
}

std::map<std::string, std::string> FolderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        out[e.path().filename().string()] = e.is_directory() ? "<folder>" : ss.str();
    }
    return out;
}

// A full disk (here a file-size limit) while the datasets are written, and a folder where
// one of an earlier export's files is: the export fails, saying so, and every file of the
// earlier export stays as it was, with nothing beside it. GeoJSON's writer says nothing of
// a failed write: the export reads what it wrote back.
TEST(GisExport, AnExportThatCannotBeWrittenLeavesTheEarlierOneAsItWas) {
    const DemoMap demo;
    for (const char* ext : {".gpkg", ".geojson", ".shp"}) {
        SCOPED_TRACE(ext);
        test::TempDir dir;
        const std::string out = dir.file(std::string("x") + ext);
        ExportGis(demo.ws.map, demo.classifier, {out, "", 28407});
        const auto before = FolderBytes(dir.path);
        std::size_t largest = 0;
        for (const auto& [name, bytes] : before) largest = std::max(largest, bytes.size());
        ASSERT_GT(largest, 8192u);

        const std::string full = test::RunWithFullDisk(largest / 2, [&] {
            ExportGis(demo.ws.map, demo.classifier, {out, "", 28407});
        });
        EXPECT_EQ(full.rfind("error: ", 0), 0u) << full;
        EXPECT_EQ(Changed(before, FolderBytes(dir.path)), "");

        // Each file's place taken by a folder in turn: none of the others may be replaced.
        MapState other;
        for (const auto& [name, bytes] : before) {
            SCOPED_TRACE(name);
            fs::remove(dir.path / name);
            fs::create_directory(dir.path / name);
            const auto now = FolderBytes(dir.path);
            EXPECT_THROW(ExportGis(other, demo.classifier, {out, "", 28407}), TravikError);
            EXPECT_EQ(Changed(now, FolderBytes(dir.path)), "");
            fs::remove(dir.path / name);
            std::ofstream(dir.path / name, std::ios::binary) << bytes;
        }
    }
}

using test::SetImmutable;

// The files of an export replace the earlier ones as a set: one that cannot be replaced
// puts back those replaced before it, so the earlier export stays whole.
TEST(GisExport, AFileThatCannotBeReplacedLeavesTheEarlierExportWhole) {
    const DemoMap demo;
    for (const char* ext : {".shp", ".geojson"}) {
        SCOPED_TRACE(ext);
        test::TempDir dir;
        const std::string out = dir.file(std::string("x") + ext);
        ExportGis(demo.ws.map, demo.classifier, {out, "", 28407});
        const auto before = FolderBytes(dir.path);
        ASSERT_GE(before.size(), 3u);
        // The last file in name order: every other one is replaced before it is tried.
        const std::string last = (dir.path / before.rbegin()->first).string();
        if (!SetImmutable(last, true)) GTEST_SKIP() << "no immutable flag here";
        MapState other;
        EXPECT_THROW(ExportGis(other, demo.classifier, {out, "", 28407}), TravikError);
        SetImmutable(last, false);
        EXPECT_EQ(Changed(before, FolderBytes(dir.path)), "");
    }
}

// A Shapefile's system is the ".prj" beside it: an export without a system over one that
// had a system must not leave the old ".prj" to describe the new features.
TEST(GisExport, AShapefileWithoutASystemKeepsNoEarlierPrj) {
    const DemoMap demo;
    test::TempDir dir;
    const std::string out = dir.file("x.shp");
    ExportGis(demo.ws.map, demo.classifier, {out, "", 28407});
    ASSERT_TRUE(fs::exists(dir.file("x_lines.prj")));
    const GisExportResult again = ExportGis(demo.ws.map, demo.classifier, {out, "", 0});
    for (const std::string& f : again.Files) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(fs::exists(fs::path(f).replace_extension(".prj")));
        Dataset ds = Open(f);
        ASSERT_TRUE(ds);
        EXPECT_EQ(ds->GetLayer(0)->GetSpatialRef(), nullptr);
    }
    // And a system again writes its ".prj".
    ExportGis(demo.ws.map, demo.classifier, {out, "", 28407});
    EXPECT_TRUE(fs::exists(dir.file("x_names.prj")));
}

// An export killed on the way leaves its staging folder (what it had written so far); the
// next export beside it takes that away, and the earlier export's files stay whole.
TEST(GisExport, WhatAKilledExportLeftGoesWithTheNextExport) {
    const DemoMap demo;
    MapState big;
    for (int k = 0; k < 400; ++k)
        for (const auto& o : demo.ws.map.ObjectList) big.ObjectList.push_back(std::make_unique<TObj>(*o));
    test::TempDir dir;
    const std::string out = dir.file("x.geojson");
    ExportGis(demo.ws.map, demo.classifier, {out, "", 28407});
    const auto before = FolderBytes(dir.path);
    int leftBehind = 0;
    for (const int ms : {20, 60, 150, 300}) {
        SCOPED_TRACE(ms);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                ExportGis(big, demo.classifier, {out, "", 28407});
            } catch (...) {
            }
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(ms) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) continue;  // it had finished
        for (const auto& e : fs::directory_iterator(dir.path))
            leftBehind += e.path().filename().string().rfind(".travik-export-", 0) == 0;
        EXPECT_EQ(Changed(before, FolderBytes(dir.path)).find("x_"), std::string::npos);
    }
    ASSERT_GT(leftBehind, 0) << "no kill came in the middle of an export";
    ExportGis(demo.ws.map, demo.classifier, {out, "", 28407});
    EXPECT_EQ(Changed(before, FolderBytes(dir.path)), "");
}

// In a child process the export gives back what it would have given here, and writes the
// same files.
TEST(GisExport, InAChildTheResultAndTheFilesAreTheSame) {
    const DemoMap demo;
    test::TempDir here, there;
    std::vector<double> told;
    GisExportOptions options{here.file("d.shp"), "", 28407};
    const GisExportResult a = ExportGis(demo.ws.map, demo.classifier, options);
    options.Path = there.file("d.shp");
    options.Progress = [&](double d) { told.push_back(d); };
    const GisExportResult b = ExportGisInChild(demo.ws.map, demo.classifier, options);
    EXPECT_EQ(b.Format, a.Format);
    ASSERT_EQ(b.Files.size(), a.Files.size());
    for (std::size_t i = 0; i < a.Files.size(); ++i)
        EXPECT_EQ(fs::path(b.Files[i]).filename(), fs::path(a.Files[i]).filename());
    EXPECT_EQ(b.StyleFiles.size(), a.StyleFiles.size());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Counts[i], a.Counts[i]) << i;
    EXPECT_EQ(b.Warnings, a.Warnings);
    EXPECT_EQ(FolderBytes(there.path), FolderBytes(here.path));
    // Told here as the child went.
    ASSERT_GT(told.size(), 1u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GT(told.back(), 0.9);
}

// What an export killed on the way left beside its target: the staging folder of a process
// that has ended and the temporaries of the set's files; nothing else is touched.
TEST(GisExport, TheLeftoversOfAKilledExportAreRemovedAndNothingElse) {
    test::TempDir dir;
    // A process that has ended: a child reaped at once.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = ".travik-export-" + std::to_string(gone) + "-Ab12Cd";
    const std::string live = ".travik-export-" + std::to_string(::getppid()) + "-Ab12Cd";
    fs::create_directories(dir.path / stale / "inner");
    fs::create_directories(dir.path / live);
    const std::vector<std::string> gone_files = {"s.gpkg.tmp-Q1w2E3", "s.sld.tmp-abcdef",
                                                 "s_lines.shp.tmp-zzzzzz", "s.gpkg.bak.tmp-123456"};
    const std::vector<std::string> kept = {"s.gpkg", "other.gpkg.tmp-abcdef", "s.gpkg.tmp-short",
                                           "notes-s.txt.tmp-abcdef"};
    for (const auto& f : gone_files) std::ofstream(dir.path / f) << "x";
    for (const auto& f : kept) std::ofstream(dir.path / f) << "x";
    RemoveExportLeftovers(dir.file("s.gpkg"));
    std::set<std::string> now;
    for (const auto& e : fs::directory_iterator(dir.path)) now.insert(e.path().filename().string());
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert(live);
    EXPECT_EQ(now, expected);
}

// GDAL meets memory running out itself (a line's points that cannot be allocated) and says
// so in English: the message leads with the program's own words.
TEST(GisExport, GdalsOwnOutOfMemoryIsToldInTheProgramsWords) {
    EnsureGdal();
    struct Case {
        CPLErr level;
        CPLErrorNum number;
        const char* last;
        std::size_t warnings;
    } cases[] = {
        {CE_Failure, CPLE_OutOfMemory, "недостаточно памяти (cannot allocate 48000000 bytes)", 0},
        {CE_Failure, CPLE_AppDefined, "cannot allocate 48000000 bytes", 0},
        {CE_Warning, CPLE_OutOfMemory, "", 1},
    };
    for (const Case& c : cases) {
        GdalErrorTrap trap;
        CPLError(c.level, c.number, "cannot allocate 48000000 bytes");
        EXPECT_EQ(trap.LastError(), c.last) << c.number;
        EXPECT_EQ(trap.Warnings().size(), c.warnings) << c.number;
    }
}

}  // namespace
}  // namespace travik
