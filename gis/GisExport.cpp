#include "gis/GisExport.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "gis/Gdal.h"
#include "gis/GisFeatures.h"
#include "gis/GisStyle.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "symbology/Classifier.h"
#include "symbology/MapLayers.h"

namespace travik {

namespace fs = std::filesystem;

namespace {

// The name of layer `index` in `names`; none for -1 or any number outside the list.
std::optional<std::string> LayerNameOf(const std::vector<std::string>& names, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return std::nullopt;
    return names[static_cast<std::size_t>(index)];
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "dir/sheet.gpkg" -> {"sheet", ".gpkg"}.
std::pair<std::string, std::string> StemAndExtension(const std::string& path) {
    const fs::path p(path);
    return {p.stem().string(), p.extension().string()};
}

// Gives null both for an unknown name and for a driver that cannot create vector data, so
// read-only formats are refused before anything is written.
GDALDriver* FindDriver(const std::string& format) {
    EnsureGdal();
    GDALDriver* d = GetGDALDriverManager()->GetDriverByName(format.c_str());
    if (!d || !d->GetMetadataItem(GDAL_DCAP_VECTOR) || !d->GetMetadataItem(GDAL_DCAP_CREATE))
        return nullptr;
    return d;
}

// A Shapefile's .shp holds one layer; other drivers say whether theirs hold several.
bool OneLayerPerFile(GDALDriver* d) {
    const std::string name = d->GetDescription();
    // The driver is named explicitly because a Shapefile dataset can also be a folder of several
    // layers, whereas here each .shp is created as its own dataset.
    return name == "ESRI Shapefile" || !d->GetMetadataItem(GDAL_DCAP_MULTIPLE_VECTOR_LAYERS);
}

// "PG:dbname=..." names a database, not a file.
bool IsDatabaseTarget(const std::string& path) { return path.rfind("PG:", 0) == 0; }

// An SQL identifier as PostgreSQL reads one quoted: the name can hold nothing that changes
// the statement.
std::string QuotedIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

constexpr const char* kStagingPrefix = ".travik-export-";

// Removes the staging folders in `dir` that exports killed on the way left: named with the
// number of a process that is no longer running (a running export keeps its own).
void RemoveStaleStagingFolders(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kStagingPrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::char_traits<char>::length(kStagingPrefix));
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 6) continue;
        if (rest.find_first_not_of("0123456789") != dash) continue;
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code sec;
        if (fs::is_directory(fs::symlink_status(it->path(), sec))) stale.push_back(it->path());
    }
    for (const fs::path& p : stale) fs::remove_all(p, ec);
}

// A folder beside the target that the datasets are written into before they are moved.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path& dir) {
        RemoveStaleStagingFolders(dir);
        std::string tmpl =
            (dir / (kStagingPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data()))
            throw TravikError(dir.string() + ": не удалось создать временную папку");
        path_ = tmpl;
    }
    ~StagingFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct DatasetCloser {
    // Used when an export is abandoned; errors from closing are not looked at here. Finish
    // releases the pointer and closes the dataset itself so that it can check them.
    void operator()(GDALDataset* ds) const {
        if (ds) GDALClose(ds);
    }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

struct FeatureDeleter {
    // The feature was allocated inside GDAL, so GDAL has to free it.
    void operator()(OGRFeature* f) const { OGRFeature::DestroyFeature(f); }
};
using FeaturePtr = std::unique_ptr<OGRFeature, FeatureDeleter>;

struct FieldSpec {
    const char* Name;
    OGRFieldType Type;
};

constexpr FieldSpec kObjectFields[] = {
    {"number", OFTInteger},   {"code", OFTInteger},      {"class_name", OFTString},
    {"layer", OFTInteger},    {"layer_name", OFTString}, {"figure", OFTInteger},
    {"elevation", OFTReal},   {"chars", OFTString},      {"text", OFTString},
    {"pen_color", OFTString}, {"pen_width", OFTInteger}, {"fill_color", OFTString},
    {"pen_style", OFTInteger}, {"fill_style", OFTInteger},
};
enum ObjectField {
    FNumber,
    FCode,
    FClassName,
    FLayer,
    FLayerName,
    FFigure,
    FElevation,
    FChars,
    FText,
    FPenColor,
    FPenWidth,
    FFillColor,
    FPenStyle,
    FFillStyle
};

constexpr FieldSpec kNameFields[] = {
    {"text", OFTString},   {"old_name", OFTString}, {"new_name", OFTString},
    {"rotation", OFTReal}, {"layer", OFTInteger},   {"layer_name", OFTString},
    {"font_family", OFTString}, {"font_size", OFTReal}, {"font_size_pt", OFTInteger},
    {"font_bold", OFTInteger}, {"font_italic", OFTInteger}, {"font_color", OFTString},
};
enum NameField {
    NText,
    NOldName,
    NNewName,
    NRotation,
    NLayer,
    NLayerName,
    NFontFamily,
    NFontSize,
    NFontSizePt,
    NFontBold,
    NFontItalic,
    NFontColor
};

void SetText(OGRFeature& f, int field, const std::string& s) {
    // Empty text is stored as null. The null also wipes the value that the previous object left in
    // the reused feature.
    if (s.empty())
        f.SetFieldNull(field);
    else
        f.SetField(field, s.c_str());
}

void SetText(OGRFeature& f, int field, const std::optional<std::string>& s) {
    if (s)
        SetText(f, field, *s);
    else
        f.SetFieldNull(field);
}

OGRGeometry* PointsGeometry(const TObj& obj) {
    auto* mp = new OGRMultiPoint();
    // addGeometryDirectly hands the point over to the collection, so it is not deleted here.
    for (const TXY& p : obj.Vertices) mp->addGeometryDirectly(new OGRPoint(p.Y, p.X));
    return mp;
}

void FillCurve(OGRSimpleCurve& curve, const std::vector<TXY>& v) {
    // FALSE skips zeroing the new points, as the loop sets every one of them. Sizing the curve
    // first avoids growing it point by point.
    curve.setNumPoints(static_cast<int>(v.size()), FALSE);
    for (size_t i = 0; i < v.size(); ++i) curve.setPoint(static_cast<int>(i), v[i].Y, v[i].X);
}

OGRGeometry* LineGeometry(const TObj& obj) {
    auto* ls = new OGRLineString();
    FillCurve(*ls, ObjectOutline(obj));
    return ls;
}

OGRGeometry* AreaGeometry(const TObj& obj) {
    auto* ring = new OGRLinearRing();
    // Lines and areas take their shape from ObjectOutline, not from the raw vertices that
    // PointsGeometry uses.
    FillCurve(*ring, ObjectOutline(obj));
    auto* poly = new OGRPolygon();
    // The polygon now owns the ring, and the caller owns the polygon.
    poly->addRingDirectly(ring);
    return poly;
}

// One output layer and the dataset that holds it.
struct OutLayer {
    // Not owned: Writer::datasets_ closes it, and in a format that holds several layers all four
    // entries point to the same dataset.
    GDALDataset* Dataset = nullptr;
    OGRLayer* Layer = nullptr;
    // One feature per layer, refilled for each object instead of being allocated anew.
    FeaturePtr Feature;
};

class Writer {
public:
    Writer(GDALDriver* driver, const GisExportOptions& options, const fs::path& staging,
           GdalErrorTrap& trap)
        : trap_(trap) {
        const auto [stem, ext0] = StemAndExtension(options.Path);
        std::string ext = ext0;
        if (ext.empty()) {
            const char* exts = driver->GetMetadataItem(GDAL_DMD_EXTENSION);
            if (exts && *exts) ext = std::string(".") + exts;
        }
        const int written = options.TargetEpsg > 0 ? options.TargetEpsg : options.Epsg;
        if (written > 0) {
            if (srs_.importFromEPSG(written) != OGRERR_NONE)
                throw TravikError(trap.Describe("EPSG:" + std::to_string(written)));
            // Eastings as x, northings as y (longitude, latitude), as GIS programs expect
            // whatever the system's own axis order.
            srs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        }
        if (options.TargetEpsg > 0 && options.TargetEpsg != options.Epsg) {
            if (options.Epsg <= 0)
                throw TravikError("система координат карты не известна: пересчитать не из чего");
            OGRSpatialReference from;
            if (from.importFromEPSG(options.Epsg) != OGRERR_NONE)
                throw TravikError(trap.Describe("EPSG:" + std::to_string(options.Epsg)));
            from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            transform_.reset(OGRCreateCoordinateTransformation(&from, &srs_));
            if (!transform_)
                throw TravikError(trap.Describe("EPSG:" + std::to_string(options.Epsg) +
                                                " в EPSG:" + std::to_string(options.TargetEpsg)));
        }
        const std::string format = driver->GetDescription();
        if (written <= 0 && format == "GPKG") {
            // A GeoPackage layer without a system would be read as undefined *geographic*,
            // in degrees; GeoPackage's undefined Cartesian system (srs_id -1) says metres.
            srs_.SetLocalCS("Undefined Cartesian SRS");
            haveSrs_ = true;
        }
        haveSrs_ = haveSrs_ || written > 0;
        const bool database = IsDatabaseTarget(options.Path);
        const bool split = !database && OneLayerPerFile(driver);
        if (database) {
            const char* const drivers[] = {"PostgreSQL", nullptr};
            GDALDataset* ds = GDALDataset::Open(options.Path.c_str(),
                                                GDAL_OF_VECTOR | GDAL_OF_UPDATE, drivers);
            if (!ds) throw TravikError(trap.Describe("база данных не открыта"));
            datasets_.emplace_back(ds);
            for (auto& l : layers_) l.Dataset = ds;
            // The tables are replaced and filled in one transaction: a failure on the way
            // leaves the ones an earlier export wrote.
            if (ds->StartTransaction(FALSE) != OGRERR_NONE)
                throw TravikError(trap.Describe(options.Path));
            transactions_.push_back(ds);
            if (!options.Schema.empty()) {
                const std::string sql =
                    "CREATE SCHEMA IF NOT EXISTS " + QuotedIdentifier(options.Schema);
                trap.ClearLastError();
                ds->ReleaseResultSet(ds->ExecuteSQL(sql.c_str(), nullptr, nullptr));
                if (!trap.LastError().empty())
                    throw TravikError(trap.Describe("схема " + options.Schema));
            }
        }
        for (int i = 0; i < 4 && !database; ++i) {
            const std::string name = split ? stem + "_" + kGisLayerNames[i] + ext : stem + ext;
            if (!split && i > 0) {
                layers_[i].Dataset = layers_[0].Dataset;
                continue;
            }
            files_.push_back(name);
            GDALDataset* ds =
                driver->Create((staging / name).string().c_str(), 0, 0, 0, GDT_Unknown, nullptr);
            if (!ds) throw TravikError(trap.Describe(options.Path));
            datasets_.emplace_back(ds);
            layers_[i].Dataset = ds;
        }
        const bool shapefile = std::string(driver->GetDescription()) == "ESRI Shapefile";
        const OGRwkbGeometryType types[] = {wkbMultiPoint, wkbLineString, wkbPolygon,
                                            wkbLineString};
        const bool rfc7946 = format == "GeoJSON" && written == 4326;
        for (int i = 0; i < 4; ++i) {
            char** opts = nullptr;
            // A Shapefile's text is Latin-1 unless told otherwise: Cyrillic would be lost.
            if (shapefile) opts = CSLSetNameValue(opts, "ENCODING", "UTF-8");
            // RFC 7946: WGS 84 longitude and latitude, rings wound as it says; eight
            // decimals keep a millimetre.
            if (rfc7946) {
                opts = CSLSetNameValue(opts, "RFC7946", "YES");
                opts = CSLSetNameValue(opts, "COORDINATE_PRECISION", "8");
            }
            std::string name = kGisLayerNames[i];
            if (database) {
                name = options.LayerPrefix + name;
                opts = CSLSetNameValue(opts, "OVERWRITE", "YES");
                if (!options.Schema.empty()) opts = CSLSetNameValue(opts, "SCHEMA", options.Schema.c_str());
                files_.push_back((options.Schema.empty() ? "" : options.Schema + ".") + name);
            }
            OGRLayer* layer = layers_[i].Dataset->CreateLayer(
                name.c_str(), haveSrs_ ? &srs_ : nullptr, types[i], opts);
            CSLDestroy(opts);
            if (!layer) throw TravikError(trap.Describe(options.Path));
            const bool names = i == 3;
            const FieldSpec* fields = names ? kNameFields : kObjectFields;
            const size_t count = names ? std::size(kNameFields) : std::size(kObjectFields);
            for (size_t k = 0; k < count; ++k) {
                OGRFieldDefn def(fields[k].Name, fields[k].Type);
                if (shapefile && fields[k].Type == OFTString) def.SetWidth(254);
                if (layer->CreateField(&def) != OGRERR_NONE)
                    throw TravikError(trap.Describe(options.Path));
            }
            layers_[i].Layer = layer;
            layers_[i].Feature.reset(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        }
        for (auto& ds : datasets_)
            if (!database && ds->TestCapability(ODsCTransactions)) {
                if (ds->StartTransaction(FALSE) != OGRERR_NONE)
                    throw TravikError(trap.Describe(options.Path));
                transactions_.push_back(ds.get());
            }
    }

    // The feature still carries the previous record's values, so the caller has to set every field
    // or null it.
    OGRFeature& Feature(GisLayer l) { return *layers_[static_cast<int>(l)].Feature; }

    void Write(GisLayer l, OGRGeometry* geometry) {
        OutLayer& out = layers_[static_cast<int>(l)];
        if (geometry && transform_ && geometry->transform(transform_.get()) != OGRERR_NONE) {
            delete geometry;
            throw TravikError(trap_.Describe(std::string(kGisLayerNames[static_cast<int>(l)]) +
                                             ": координаты не пересчитаны"));
        }
        out.Feature->SetFID(OGRNullFID);
        out.Feature->SetGeometryDirectly(geometry);
        if (out.Layer->CreateFeature(out.Feature.get()) != OGRERR_NONE)
            throw TravikError(trap_.Describe(kGisLayerNames[static_cast<int>(l)]));
    }

    // Commits and closes every dataset; the files are complete only after this.
    void Finish() {
        // Commits come before closing, because a dataset closed with an open transaction may drop
        // what was written in it.
        for (GDALDataset* ds : transactions_)
            if (ds->CommitTransaction() != OGRERR_NONE) throw TravikError(trap_.Describe("commit"));
        // These are plain pointers to datasets that are about to be closed.
        transactions_.clear();
        // The features go first because they were built from definitions that belong to the
        // datasets' layers.
        for (auto& l : layers_) l.Feature.reset();
        for (auto& ds : datasets_) {
            // Closing writes what is still buffered; GDAL reports a failure only as an error.
            trap_.ClearLastError();
            // release() gives up ownership first, so the dataset is not closed a second time if
            // the check below throws.
            GDALClose(ds.release());
            if (!trap_.LastError().empty()) throw TravikError(trap_.Describe("close"));
        }
        datasets_.clear();
    }

    const std::vector<std::string>& Files() const { return files_; }

    // A layer's styles inside a GeoPackage, in the table QGIS reads a layer's default style
    // from and writes its own to (made with the first).
    void AddGeoPackageStyle(int i, const std::string& qml, const std::string& sld) {
        if (!styles_) styles_ = MakeStylesTable();
        OGRLayer* table = styles_;
        const std::tm& utc = stylesTime_;
        FeaturePtr row(OGRFeature::CreateFeature(table->GetLayerDefn()));
        OGRLayer* layer = layers_[i].Layer;
        row->SetField("f_table_catalog", "");
        row->SetField("f_table_schema", "");
        row->SetField("f_table_name", layer->GetName());
        row->SetField("f_geometry_column", layer->GetGeometryColumn());
        row->SetField("styleName", layer->GetName());
        row->SetField("styleQML", qml.c_str());
        row->SetField("styleSLD", sld.c_str());
        row->SetField("useAsDefault", 1);
        row->SetField("description", "TRAVIK");
        row->SetField("owner", "");
        row->SetField(row->GetFieldIndex("update_time"), utc.tm_year + 1900, utc.tm_mon + 1,
                      utc.tm_mday, utc.tm_hour, utc.tm_min, static_cast<float>(utc.tm_sec), 100);
        if (table->CreateFeature(row.get()) != OGRERR_NONE)
            throw TravikError(trap_.Describe("layer_styles"));
    }

private:
    OGRLayer* MakeStylesTable() {
        GDALDataset* ds = layers_[0].Dataset;
        char** opts = CSLSetNameValue(nullptr, "ASPATIAL_VARIANT", "GPKG_ATTRIBUTES");
        OGRLayer* table = ds->CreateLayer("layer_styles", nullptr, wkbNone, opts);
        CSLDestroy(opts);
        if (!table) throw TravikError(trap_.Describe("layer_styles"));
        // Every row of the export with the same time.
        const std::time_t now = std::time(nullptr);
        gmtime_r(&now, &stylesTime_);
        const std::pair<const char*, OGRFieldType> columns[] = {
            {"f_table_catalog", OFTString}, {"f_table_schema", OFTString},
            {"f_table_name", OFTString},    {"f_geometry_column", OFTString},
            {"styleName", OFTString},       {"styleQML", OFTString},
            {"styleSLD", OFTString},        {"useAsDefault", OFTInteger},
            {"description", OFTString},     {"owner", OFTString},
            {"ui", OFTString},              {"update_time", OFTDateTime}};
        for (const auto& [name, type] : columns) {
            OGRFieldDefn def(name, type);
            if (std::string(name) == "useAsDefault") def.SetSubType(OFSTBoolean);
            if (table->CreateField(&def) != OGRERR_NONE)
                throw TravikError(trap_.Describe("layer_styles"));
        }
        return table;
    }

    GdalErrorTrap& trap_;
    OGRSpatialReference srs_;
    std::unique_ptr<OGRCoordinateTransformation> transform_;  // to TargetEpsg, when asked
    bool haveSrs_ = false;
    std::vector<DatasetPtr> datasets_;
    std::vector<GDALDataset*> transactions_;
    OutLayer layers_[4];
    std::vector<std::string> files_;
    OGRLayer* styles_ = nullptr;
    std::tm stylesTime_{};
};

// GDAL's GeoJSON writer does not report a write that failed on the way (a full disk): the
// file is cut short and the export would be reported as written. The datasets of the
// formats the program offers are read back, and every layer must hold the features written
// to it. (A GeoPackage's and a Shapefile's counts are read from their headers: no cost.)
void CheckWritten(GDALDriver* driver, const fs::path& staging,
                  const std::vector<std::string>& files, const int (&counts)[4],
                  GdalErrorTrap& trap) {
    const std::string format = driver->GetDescription();
    if (format != "GPKG" && format != "GeoJSON" && format != "ESRI Shapefile") return;
    const char* const drivers[] = {format.c_str(), nullptr};
    const bool split = files.size() == 4;
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::string path = (staging / files[f]).string();
        trap.ClearLastError();
        DatasetPtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                        drivers, nullptr, nullptr));
        if (!ds) throw TravikError(trap.Describe(files[f] + ": файл записан не полностью"));
        for (int i = 0; i < 4; ++i) {
            if (split && static_cast<std::size_t>(i) != f) continue;
            OGRLayer* layer = split ? ds->GetLayer(0) : ds->GetLayerByName(kGisLayerNames[i]);
            if (!layer || layer->GetFeatureCount(TRUE) != counts[i])
                throw TravikError(trap.Describe(files[f] + ": файл записан не полностью"));
        }
    }
}

}  // namespace

std::string GisFormatForPath(const std::string& path) {
    if (IsDatabaseTarget(path)) return "PostgreSQL";
    const std::string ext = Lower(StemAndExtension(path).second);
    if (ext == ".gpkg") return "GPKG";
    if (ext == ".geojson" || ext == ".json") return "GeoJSON";
    if (ext == ".shp") return "ESRI Shapefile";
    if (ext.size() < 2) return {};
    EnsureGdal();
    GDALDriverManager* dm = GetGDALDriverManager();
    for (int i = 0; i < dm->GetDriverCount(); ++i) {
        GDALDriver* d = dm->GetDriver(i);
        const char* exts = d->GetMetadataItem(GDAL_DMD_EXTENSIONS);
        if (!exts || !d->GetMetadataItem(GDAL_DCAP_VECTOR) || !d->GetMetadataItem(GDAL_DCAP_CREATE))
            continue;
        const CPLStringList list(CSLTokenizeString(exts));
        for (int k = 0; k < list.size(); ++k)
            if (Lower(list[k]) == ext.substr(1)) return d->GetDescription();
    }
    return {};
}

bool GisFormatWritable(const std::string& format) { return FindDriver(format) != nullptr; }

GisExportResult ExportGis(const MapState& map, const Classifier& classifier,
                          const GisExportOptions& options) {
    GisExportResult result;
    result.Format = options.Format.empty() ? GisFormatForPath(options.Path) : options.Format;
    if (result.Format.empty())
        throw TravikError(options.Path + ": формат не определяется по расширению файла");
    GDALDriver* driver = FindDriver(result.Format);
    if (!driver) throw TravikError(result.Format + ": GDAL не записывает этот формат");

    GdalErrorTrap trap;
    const bool database = IsDatabaseTarget(options.Path);
    const fs::path target = database ? fs::path() : fs::absolute(fs::path(options.Path));
    const fs::path dir = target.parent_path();
    // A database takes the tables in one transaction; files are written beside the target
    // first and moved into place.
    std::optional<StagingFolder> staging;
    if (!database) staging.emplace(dir);
    GisExportOptions opts = options;
    if (!database) opts.Path = target.string();
    Writer w(driver, opts, database ? fs::path() : staging->path(), trap);

    const double total = static_cast<double>(map.ObjectList.size() + map.NameList.size());
    double done = 0;
    auto step = [&] {
        if (options.Progress) options.Progress(++done / total * 0.95);
    };
    std::unordered_map<std::int32_t, std::optional<std::string>> classNames;
    for (const auto& objPtr : map.ObjectList) {
        step();
        const TObj& obj = *objPtr;
        if (obj.Vertices.empty()) continue;
        const GisLayer l = LayerOfObject(obj);
        OGRFeature& f = w.Feature(l);
        auto [it, fresh] = classNames.try_emplace(obj.SemCode);
        if (fresh) it->second = SemanticName(classifier, obj.SemCode);
        f.SetField(FNumber, obj.Number);
        f.SetField(FCode, obj.SemCode);
        SetText(f, FClassName, it->second);
        f.SetField(FLayer, obj.Layer);
        SetText(f, FLayerName, LayerNameOf(ObjectLayerNames(), obj.Layer));
        f.SetField(FFigure, obj.Figure);
        if (const auto e = ObjectElevation(obj))
            f.SetField(FElevation, *e);
        else
            f.SetFieldNull(FElevation);
        SetText(f, FChars, CharsText(obj));
        SetText(f, FText, obj.Text);
        f.SetField(FPenColor, ColourText(obj.PenColor).c_str());
        f.SetField(FPenWidth, obj.PenWidth);
        f.SetField(FFillColor, ColourText(obj.BrushColor).c_str());
        f.SetField(FPenStyle, obj.PenStyle);
        f.SetField(FFillStyle, obj.BrushStyle);
        w.Write(l, l == GisLayer::Points  ? PointsGeometry(obj)
                   : l == GisLayer::Lines ? LineGeometry(obj)
                                          : AreaGeometry(obj));
        ++result.Counts[static_cast<int>(l)];
    }
    for (const auto& namePtr : map.NameList) {
        step();
        const TNazv& n = *namePtr;
        OGRFeature& f = w.Feature(GisLayer::Names);
        SetText(f, NText, n.ShownText());
        SetText(f, NOldName, n.OldName);
        SetText(f, NNewName, n.NewName);
        f.SetField(NRotation, NameRotation(n));
        f.SetField(NLayer, n.NameLayer);
        SetText(f, NLayerName, LayerNameOf(NameLayerNames(), n.NameLayer));
        SetText(f, NFontFamily, n.FontName);
        f.SetField(NFontSize, NameLetterSize(n));
        f.SetField(NFontSizePt, n.FontSize);
        f.SetField(NFontBold, n.FontBold ? 1 : 0);
        f.SetField(NFontItalic, n.FontItalic ? 1 : 0);
        f.SetField(NFontColor, ColourText(n.FontColor).c_str());
        // The name lies along its own points, as the window lays it: a line, so that GIS
        // programs can curve the label along it. A name of one point is laid nowhere.
        OGRGeometry* along = nullptr;
        if (n.Points.size() >= 2) {
            auto* ls = new OGRLineString();
            FillCurve(*ls, n.Points);
            along = ls;
        }
        w.Write(GisLayer::Names, along);
        ++result.Counts[3];
    }
    // The map's look travels with it: a QML style per layer (in the GeoPackage's
    // layer_styles table, or beside each file of the layer), and an SLD beside the data.
    // Each document is made when it is written and let go after it: a map of many looks has
    // a rule for each, and its styles can outweigh the map.
    std::vector<std::string> styleFiles;
    if (!database) {
        const GisStyleSource look{map, classifier, options.Pictures};
        const std::string format = driver->GetDescription();
        const std::string stem = StemAndExtension(target.string()).first;
        auto put = [&](const std::string& name,
                       const std::function<void(const std::function<void(std::string_view)>&)>& text) {
            std::ofstream out(staging->path() / name, std::ios::binary);
            text([&out](std::string_view piece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            });
            if (!out.flush()) throw TravikError((dir / name).string() + ": файл не записан");
            styleFiles.push_back((dir / name).string());
        };
        auto whole = [](std::string text) {
            return [text = std::move(text)](const std::function<void(std::string_view)>& write) {
                write(text);
            };
        };
        if (format == "GPKG")
            for (int i = 0; i < 4; ++i)
                w.AddGeoPackageStyle(i, LayerQml(look, static_cast<GisLayer>(i)),
                                     LayerSld(look, static_cast<GisLayer>(i), kGisLayerNames[i]));
        const std::string names[4] = {kGisLayerNames[0], kGisLayerNames[1], kGisLayerNames[2],
                                      kGisLayerNames[3]};
        put(stem + ".sld", [&](const std::function<void(std::string_view)>& write) {
            WriteMapSld(look, names, write);
        });
        // QGIS takes a .qml of a file's own name as its default style.
        if (w.Files().size() == 4)
            for (int i = 0; i < 4; ++i)
                put(fs::path(w.Files()[i]).stem().string() + ".qml",
                    whole(LayerQml(look, static_cast<GisLayer>(i))));
        else if (format != "GPKG")
            put(stem + ".qml", whole(LayerQml(look, GisLayer::Points)));
    }
    w.Finish();
    if (database) {
        result.Files = w.Files();
        result.Warnings = trap.Warnings();
        return result;
    }
    CheckWritten(driver, staging->path(), w.Files(), result.Counts, trap);

    // Every file of the staging folder (the datasets and their companions) replaces its
    // namesake beside the target as one set: each is written whole (and to the disk)
    // beside its namesake before any is put in place, and a file that cannot be replaced
    // puts back those replaced before it. A folder in the place of one of them is found
    // before anything is written.
    std::error_code ec;
    std::vector<fs::path> staged;
    for (const auto& entry : fs::directory_iterator(staging->path()))
        staged.push_back(entry.path().filename());
    std::sort(staged.begin(), staged.end());
    std::vector<FileProducer> set;
    for (const fs::path& name : staged) {
        const fs::path to = dir / name;
        if (fs::is_directory(fs::symlink_status(to, ec)))
            throw TravikError(to.string() + ": на месте файла папка");
        const fs::path from = staging->path() / name;
        set.push_back({to.string(), [from](const FilePieceWriter& write) {
                           std::ifstream in(from, std::ios::binary);
                           if (!in) throw TravikError(from.string() + ": не удается прочитать");
                           std::string chunk(1 << 16, '\0');
                           while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
                                  in.gcount() > 0)
                               write(std::string_view(chunk.data(),
                                                      static_cast<std::size_t>(in.gcount())));
                           if (in.bad()) throw TravikError(from.string() + ": не удается прочитать");
                       }});
    }
    ReplaceFilesWith(set, false);
    // A Shapefile's system is its ".prj": one an earlier export left beside a dataset now
    // written without a system would describe the new features in the old system.
    if (std::string(driver->GetDescription()) == "ESRI Shapefile")
        for (const std::string& f : w.Files()) {
            const fs::path prj = (dir / f).replace_extension(".prj");
            if (std::find(staged.begin(), staged.end(), prj.filename()) == staged.end() &&
                fs::is_regular_file(fs::symlink_status(prj, ec)))
                fs::remove(prj, ec);
        }
    for (const std::string& f : w.Files()) result.Files.push_back((dir / f).string());
    result.StyleFiles = styleFiles;
    result.Warnings = trap.Warnings();
    return result;
}

}  // namespace travik

namespace travik {

namespace {

// What the child gives back: the result's fields, each text with its length before it.
void PutText(std::string& out, const std::string& s) {
    out += std::to_string(s.size()) + ':' + s;
}
std::string TakeText(const std::string& in, std::size_t& at) {
    const std::size_t colon = in.find(':', at);
    if (colon == std::string::npos) throw TravikError("экспорт: ответ не прочитан");
    const std::size_t n = std::stoul(in.substr(at, colon - at));
    if (n > in.size() - colon - 1) throw TravikError("экспорт: ответ не прочитан");
    at = colon + 1 + n;
    return in.substr(colon + 1, n);
}
void PutTexts(std::string& out, const std::vector<std::string>& v) {
    PutText(out, std::to_string(v.size()));
    for (const std::string& s : v) PutText(out, s);
}
std::vector<std::string> TakeTexts(const std::string& in, std::size_t& at) {
    const std::size_t n = std::stoul(TakeText(in, at));
    std::vector<std::string> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(TakeText(in, at));
    return v;
}

std::string EncodeResult(const GisExportResult& r) {
    std::string out;
    PutText(out, r.Format);
    PutTexts(out, r.Files);
    PutTexts(out, r.StyleFiles);
    for (int c : r.Counts) PutText(out, std::to_string(c));
    PutTexts(out, r.Warnings);
    return out;
}

GisExportResult DecodeResult(const std::string& in) {
    GisExportResult r;
    std::size_t at = 0;
    r.Format = TakeText(in, at);
    r.Files = TakeTexts(in, at);
    r.StyleFiles = TakeTexts(in, at);
    for (int& c : r.Counts) c = std::stoi(TakeText(in, at));
    r.Warnings = TakeTexts(in, at);
    return r;
}

}  // namespace

void RemoveExportLeftovers(const std::string& path) {
    if (IsDatabaseTarget(path)) return;
    const fs::path target(path);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    RemoveStaleStagingFolders(dir);
    // Every file of a set is named after the target's stem ("<stem>.gpkg", "<stem>.sld",
    // "<stem>_lines.shp"); the temporaries of those ReplaceFiles left are removed as it
    // removes its own before it writes.
    const std::string stem = fs::path(StemAndExtension(path).first).filename().string();
    const std::string mark = ".tmp-";
    std::error_code ec;
    std::vector<std::string> bases;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t m = name.rfind(mark);
        if (name.rfind(stem, 0) != 0 || m == std::string::npos || m + mark.size() + 6 != name.size())
            continue;
        bases.push_back((dir / name.substr(0, m)).string());
    }
    for (const std::string& base : bases) RemoveStaleTemporaries(base);
}

GisExportResult ExportGisInChild(const MapState& map, const Classifier& classifier,
                                 const GisExportOptions& options, const JobWait& wait) {
    const JobOutcome job = RunChildJob(
        [&](const std::function<void(double)>& told) {
            GisExportOptions in = options;
            in.Progress = told;
            return EncodeResult(ExportGis(map, classifier, in));
        },
        options.Progress, wait);
    if (job.Result == JobOutcome::Done) return DecodeResult(job.Payload);
    RemoveExportLeftovers(options.Path);
    switch (job.Result) {
        case JobOutcome::Failed:
            throw TravikError(job.Message);
        case JobOutcome::OutOfMemory:
            throw TravikError(options.Path + ": недостаточно памяти для экспорта");
        case JobOutcome::Cancelled:
            throw JobCancelled();
        default:
            throw TravikError(options.Path + ": экспорт прерван (" + job.Message + ")");
    }
}

}  // namespace travik
