/*
 * Works out which coordinate system a map's numbers belong to, checks a chosen EPSG code against
 * them, and writes that system as text for side files. Y is the easting and X the northing here,
 * so zone numbers are read from Y. MapCrsOf answers with a code, or with 0 and a reason for the
 * user. The functions that ask GDAL first call EnsureGdal and set up a GdalErrorTrap, which in
 * several of them also supplies the text of the error thrown.
 */
#include "gis/MapCrs.h"

#include <cpl_conv.h>
#include <cpl_minixml.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "gis/Gdal.h"
#include "platform/Error.h"

namespace travik {

namespace {

// A full easting carries its zone number in the millions: 7 312 500 m lies in zone 7.
constexpr double kZoneWidth = 1000000.0;

// The infinite starting values let the first Add set both ends. A NaN sets Any but loses both
// comparisons, so a range fed only NaN stays infinite, which MapCrsOf checks for.
struct EastingRange {
    bool Any = false;
    double Min = std::numeric_limits<double>::infinity();
    double Max = -std::numeric_limits<double>::infinity();
    void Add(double y) {
        Any = true;
        Min = std::min(Min, y);
        Max = std::max(Max, y);
    }
};

EastingRange EastingsOf(const MapState& map, const ViewState& view) {
    EastingRange r;
    for (const auto& obj : map.ObjectList)
        for (const TXY& p : obj->Vertices) r.Add(p.Y);
    for (const auto& name : map.NameList)
        for (const TXY& p : name->Points) r.Add(p.Y);
    // The view's bounds stand in only when the map has no points at all; equal bounds count as
    // unset.
    if (!r.Any && view.YMax != view.YMin) {
        r.Add(view.YMin);
        r.Add(view.YMax);
    }
    return r;
}

MapCrs Known(int epsg, int zone) {
    if (EpsgKnown(epsg)) return {epsg, {}};
    return {0, "для зоны " + std::to_string(zone) + " нет кода EPSG системы 1942 года"};
}

}  // namespace

MapCrs MapCrsOf(const MapState& map, const ViewState& view) {
    const EastingRange r = EastingsOf(map, view);
    if (!r.Any || !std::isfinite(r.Min) || !std::isfinite(r.Max))
        return {0, "в карте нет координат"};
    // The axial meridian is in radians. Zone n has its meridian at 6n - 3 degrees, so 39 gives (39
    // + 3) / 6 = 7 and is accepted, while 40 also rounds to 7 but misses 39 and is refused. The
    // small tolerance absorbs the rounding of the conversion.
    if (view.CoordKind == 2 && view.AxialMeridian != 0) {
        const double l0 = view.AxialMeridian * 180 / std::numbers::pi;
        const double zone = std::round((l0 + 3) / 6);
        if (std::abs(6 * zone - 3 - l0) > 1e-6 || zone < 1 || zone > 60)
            return {0, "осевой меридиан ориентирования не принадлежит шестиградусной зоне"};
        // With the zone known from the meridian, eastings must come without a zone number, so
        // above 0 and below one million. Numbers with a zone prefix are refused here.
        if (r.Min <= 0 || r.Max >= kZoneWidth)
            return {0, "координаты Y карты не соответствуют осевому меридиану ориентирования"};
        return Known(kEpsgGaussKrugerCm + static_cast<int>(zone), static_cast<int>(zone));
    }
    // Eastings of 7 900 000 and 8 100 000 give zones 7 and 8, and no single code fits both. After
    // the three tests the zone is one number from 1 to 60, so the casts lose nothing.
    const double zMin = std::floor(r.Min / kZoneWidth), zMax = std::floor(r.Max / kZoneWidth);
    if (zMax < 1) return {0, "координаты Y карты без номера зоны"};
    if (zMin != zMax) return {0, "координаты Y карты лежат в разных зонах"};
    if (zMin > 60) return {0, "координаты Y карты без номера зоны"};
    return Known(kEpsgGaussKrugerZone + static_cast<int>(zMin), static_cast<int>(zMin));
}

int ParseEpsgArg(const std::string& text) {
    std::string_view s = text;
    // A bare "EPSG:" is too short to lose its prefix and fails as a number below. Mixed case such
    // as "Epsg:" is not accepted.
    if (s.size() > 5 && (s.substr(0, 5) == "EPSG:" || s.substr(0, 5) == "epsg:"))
        s.remove_prefix(5);
    int v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "28407x", a leading space, an overflowing number and zero
    // all give 0, the mark for an unusable argument.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || v <= 0) return 0;
    return v;
}

bool EpsgKnown(int epsg) {
    if (epsg <= 0) return false;
    EnsureGdal();
    GdalErrorTrap trap;
    OGRSpatialReference srs;
    return srs.importFromEPSG(epsg) == OGRERR_NONE;
}

std::string EpsgName(int epsg) {
    EnsureGdal();
    GdalErrorTrap trap;
    OGRSpatialReference srs;
    if (srs.importFromEPSG(epsg) != OGRERR_NONE) return {};
    const char* name = srs.GetName();
    return name ? name : "";
}

// An empty answer means that no conflict was found, which includes the cases it cannot judge: a
// system neither geographic nor projected, no coordinates, no known area of use, or no
// transformation. Only an unknown code throws.
std::string CrsMismatch(const MapState& map, const ViewState& view, int epsg) {
    EnsureGdal();
    GdalErrorTrap trap;
    OGRSpatialReference srs;
    if (srs.importFromEPSG(epsg) != OGRERR_NONE)
        throw TravikError(trap.Describe("EPSG:" + std::to_string(epsg) + " неизвестна"));
    const std::string code = "EPSG:" + std::to_string(epsg);
    if (srs.IsGeographic())
        return code + ": географическая система в градусах, а координаты карты в метрах";
    if (!srs.IsProjected()) return {};
    // The corners of the map's bounds, easting first, taken to longitude and latitude.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    auto add = [&](const TXY& p) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;
        if (!any) {
            xmin = xmax = p.X;
            ymin = ymax = p.Y;
            any = true;
        }
        xmin = std::min(xmin, p.X), xmax = std::max(xmax, p.X);
        ymin = std::min(ymin, p.Y), ymax = std::max(ymax, p.Y);
    };
    for (const auto& obj : map.ObjectList)
        for (const TXY& p : obj->Vertices) add(p);
    for (const auto& name : map.NameList)
        for (const TXY& p : name->Points) add(p);
    if (!any && view.XMax != view.XMin && view.YMax != view.YMin) {
        add({view.XMin, view.YMin});
        add({view.XMax, view.YMax});
    }
    if (!any) return {};
    double west = 0, south = 0, east = 0, north = 0;
    const char* area = nullptr;
    // GDAL reports an unknown bound as -1000, so a west below -180 means there is no area to
    // compare with.
    if (!srs.GetAreaOfUse(&west, &south, &east, &north, &area) || west < -180) return {};
    // The axis order must be set on both systems before the transformation is created from them.
    // It makes easting and longitude come first, whatever order EPSG defines.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRSpatialReference> geographic(srs.CloneGeogCS());
    geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> ct(
        OGRCreateCoordinateTransformation(&srs, geographic.get()));
    if (!ct) return {};
    // A degree of slack: a sheet at the edge of its zone may reach a little over it.
    constexpr double kSlack = 1.0;
    // With west 174 and east -174, longitudes 179 and -179 both lie inside, so passing either
    // bound is enough. The usual test would need both and refuse them.
    const bool across = west > east;  // an area across the antimeridian
    for (double x : {xmin, xmax})
        for (double y : {ymin, ymax}) {
            // The map's Y goes in as the first coordinate, because it is the easting. Transform
            // overwrites both variables with degrees; a corner that cannot be transformed counts
            // as outside.
            double lon = y, lat = x;
            const bool ok = ct->Transform(1, &lon, &lat) && std::isfinite(lon) && std::isfinite(lat);
            const bool inLon = across ? (lon >= west - kSlack || lon <= east + kSlack)
                                      : (lon >= west - kSlack && lon <= east + kSlack);
            if (!ok || !inLon || lat < south - kSlack || lat > north + kSlack)
                return "координаты карты лежат вне области системы " + code + " (" +
                       (area ? std::string(area) : EpsgName(epsg)) + ")";
        }
    return {};
}

std::string EsriPrjText(int epsg) {
    EnsureGdal();
    GdalErrorTrap trap;
    OGRSpatialReference srs;
    if (srs.importFromEPSG(epsg) != OGRERR_NONE)
        throw TravikError(trap.Describe("EPSG:" + std::to_string(epsg) + " неизвестна"));
    char* wkt = nullptr;
    const char* options[] = {"FORMAT=WKT1_ESRI", nullptr};
    // GDAL allocates the text, so it is released with CPLFree on the failing path and after the
    // copy on the good one.
    if (srs.exportToWkt(&wkt, options) != OGRERR_NONE || !wkt) {
        CPLFree(wkt);
        throw TravikError(trap.Describe("EPSG:" + std::to_string(epsg)));
    }
    std::string text(wkt);
    CPLFree(wkt);
    return text;
}

std::string AuxXmlWithCrs(int epsg, const std::string& current) {
    EnsureGdal();
    GdalErrorTrap trap;
    OGRSpatialReference srs;
    if (srs.importFromEPSG(epsg) != OGRERR_NONE)
        throw TravikError(trap.Describe("EPSG:" + std::to_string(epsg) + " неизвестна"));
    // A raster's pixels map onto easting, northing: the order GIS programs use.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    char* wkt = nullptr;
    if (srs.exportToWkt(&wkt) != OGRERR_NONE || !wkt) {
        CPLFree(wkt);
        throw TravikError(trap.Describe("EPSG:" + std::to_string(epsg)));
    }
    const std::string srsText(wkt);
    CPLFree(wkt);
    std::string mapping;
    // Written as a comma-separated list, such as "2,1" for a system that defines northing before
    // easting.
    for (int axis : srs.GetDataAxisToSRSAxisMapping())
        mapping += (mapping.empty() ? "" : ",") + std::to_string(axis);

    // The side file as it is, when GDAL reads it as one; a new one otherwise.
    CPLXMLNode* root = current.empty() ? nullptr : CPLParseXMLString(current.c_str());
    // A tree with another root is freed and replaced by a fresh PAMDataset. A matching root keeps
    // its other children, so only the coordinate system changes.
    if (root && (root->eType != CXT_Element || std::string(root->pszValue) != "PAMDataset")) {
        CPLDestroyXMLNode(root);
        root = nullptr;
    }
    if (!root) root = CPLCreateXMLNode(nullptr, CXT_Element, "PAMDataset");
    // Removing the child only unlinks it, so it must be destroyed separately.
    if (CPLXMLNode* old = CPLGetXMLNode(root, "SRS")) {
        CPLRemoveXMLChild(root, old);
        CPLDestroyXMLNode(old);
    }
    CPLXMLNode* node = CPLCreateXMLNode(nullptr, CXT_Element, "SRS");
    CPLAddXMLAttributeAndValue(node, "dataAxisToSRSAxisMapping", mapping.c_str());
    CPLCreateXMLNode(node, CXT_Text, srsText.c_str());
    // The system first after the root's attributes, where GDAL puts it.
    CPLXMLNode** at = &root->psChild;
    while (*at && (*at)->eType == CXT_Attribute) at = &(*at)->psNext;
    // The pointer walks the links themselves, so insertion also works when the root has no
    // children. From here the tree owns the node and frees it with the root.
    node->psNext = *at;
    *at = node;
    char* text = CPLSerializeXMLTree(root);
    CPLDestroyXMLNode(root);
    std::string out = text ? text : "";
    CPLFree(text);
    return out;
}

bool RasterPixelSize(const std::string& path, int& width, int& height) {
    EnsureGdal();
    GdalErrorTrap trap;
    const char* const drivers[] = {"JPEG", "PNG", "BMP", "GTiff", "GIF", nullptr};
    // Only the listed drivers may open the file. On failure width and height keep their old
    // values.
    GDALDataset* ds = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers);
    if (!ds) return false;
    width = ds->GetRasterXSize();
    height = ds->GetRasterYSize();
    GDALClose(ds);
    return width > 0 && height > 0;
}

std::string MapPrjText(const MapState& map, const ViewState& view) {
    const MapCrs crs = MapCrsOf(map, view);
    // Without a definite system the text is empty; the reason in MapCrs is not passed on.
    return crs.Epsg ? EsriPrjText(crs.Epsg) : std::string();
}

}  // namespace travik
