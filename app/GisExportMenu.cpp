// "Экспорт в ГИС..." of "Файл" → "Экспорт ": the map for GIS programs, in the format the
// save dialog's file name asks for, in the coordinate system told from the map.
#include <string>

#include "app/JobProgress.h"
#include "app/MainWindow.h"
#include "app/WaitCursor.h"
#include "gis/GisExport.h"
#include "gis/MapCrs.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

const char* const kGisExportFilter =
    "GeoPackage (*.gpkg);;GeoJSON (*.geojson);;ESRI Shapefile (*.shp)";

void TForm1::GisExportClick() {
    if (ws_.map.MapFileName.empty()) {
        dialogs_->ShowMessage("Откройте файл.");
        return;
    }
    const std::string path = dialogs_->SaveExportFileName(
        "Экспорт в ГИС", kGisExportFilter, ChangeFileExt(ws_.map.MapFileName, ".gpkg"));
    if (path.empty()) return;
    const MapCrs crs = MapCrsOf(ws_.map, ws_.view);
    GisExportResult result;
    // In a child process with the map as it stands: an export that runs out of memory on
    // the way is told, and the window goes on.
    try {
        WaitCursor wait;
        JobProgress job(this, QStringLiteral("Экспорт в ГИС..."));
        GisExportOptions options{path, "", crs.Epsg};
        options.Pictures = &pictures_;
        options.Progress = job.Progress();
        result = ExportGisInChild(ws_.map, classifier_, options, job.Wait());
    } catch (const JobCancelled&) {
        SetStatus1(4, "Экспорт в ГИС отменён.");
        return;
    } catch (const TravikError& e) {
        dialogs_->ShowMessage(e.what());
        return;
    }
    std::string files;
    for (const std::string& f : result.Files) files += (files.empty() ? "" : ", ") + f;
    SetStatus1(4, "Экспорт в ГИС записан: " + files);
    if (!crs.Epsg)
        dialogs_->ShowInformation("Система координат карты не определена (" + crs.Reason +
                                  "): файлы записаны без неё.");
}

}  // namespace travik
