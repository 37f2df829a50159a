// The orientation commands: computing the orientation from the control points entered,
// with the operator's choice of approximation, the stored residuals, saving the record and
// the world file that lets other GIS programs place the raster.
#include <cmath>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/SheetOrientation.h"
#include "geodesy/WorldFile.h"
#include "model/OrientationFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

std::vector<Residual> ToResiduals(const std::vector<ControlResidual>& r) {
    std::vector<Residual> out;
    out.reserve(r.size());
    for (const ControlResidual& c : r) out.push_back({c.dx, c.dy});
    return out;
}

// The root mean square residual as the results window shows it: on paper with the sheet's
// scale known, in metres of ground without it.
std::string RmsText(double metres, int scale) {
    return scale > 0 ? FormatPaperMm(MetresToPaperMm(metres, scale)) : FormatResidual(metres) + " м";
}

// The rows of the results dialog with the approximation offered first (the one with the
// smaller root mean square residual); with the sheet's scale known, that approximation's
// residuals on paper, each point's residual when left out of the fit, and the point whose
// removal helps most.
OrnResultsData ResultsRows(const OrientationFit& fit, const std::vector<ControlPoint>& points,
                           int scale, double limitMm) {
    OrnResultsData data;
    data.AcceptFirst = PreferFirstApproximation(fit, scale);
    data.Rms1 = RmsText(fit.FirstRms, scale);
    data.Rms2 = RmsText(fit.SecondRms, scale);
    OrientationCheck check;
    if (scale > 0) {
        check = CheckOrientation(points, data.AcceptFirst ? fit.First : fit.Second,
                                 data.AcceptFirst, scale, limitMm);
        data.OnPaper = true;
        if (check.Suspect >= 0) data.Suspect = SuspectPointMessage(check.Suspect);
    }
    for (size_t i = 0; i < fit.First.size() && i < fit.Second.size(); ++i) {
        OrnResultRow row{FormatPointNumber(static_cast<int>(i) + 1),
                         FormatResidual(fit.First[i].dx), FormatResidual(fit.First[i].dy),
                         FormatResidual(fit.Second[i].dx), FormatResidual(fit.Second[i].dy)};
        if (i < check.Points.size()) {
            const PointCheck& pc = check.Points[i];
            row.PaperMm = FormatPaperMm(std::hypot(pc.dxMm, pc.dyMm));
            row.LeaveOneOutMm = pc.LeaveOneOutOk ? FormatPaperMm(pc.LooMm) : "";
            row.Marked = pc.Marked;
        }
        data.Rows.push_back(std::move(row));
    }
    return data;
}

}  // namespace

bool Editor::OrnExecuteClick() {
    Disarm(ArmedTool::ControlPoint);
    presses_.Reset();
    // The entry of the points has ended: its prompt ("Углы рамки указаны...") goes.
    ClearPrompt();
    if (controlPoints_.table.empty()) {
        dialogs.ShowMessage("Не указаны ориентирные точки.");
        return false;
    }
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет растра.");
        return false;
    }
    // The points are checked before anything is stored: a refused set leaves the record in
    // memory and the files as they were, and keeps the points.
    const OrientationOutcome outcome =
        ComputeOrientation(controlPoints_.table, ws.view.Orientation, kGridPointLimit);
    if (!outcome.Ok) {
        dialogs.ShowMessage(outcome.Message);
        return false;
    }

    OrnResultsData results = ResultsRows(outcome.Fit, controlPoints_.table,
                                         controlPoints_.sheetScale, controlPoints_.limitMm);
    dialogs.ShowOrientationResults(results);
    const AcceptedOrientation accepted = AcceptOrientation(outcome.Fit, results.AcceptFirst);

    OrientationRecord& rec = ws.view.Orientation;
    rec = accepted.Record;
    ws.view.XMax = rec.XMax;
    ws.view.XMin = rec.XMin;
    ws.view.YMax = rec.YMax;
    ws.view.YMin = rec.YMin;
    ws.view.AxialMeridian = rec.AxialMeridian;
    ws.view.CoordKind = rec.CoordKind;

    // A second computation needs the points entered anew; grid crosses start again from the
    // points of this one.
    controlPoints_.last = controlPoints_.table;
    controlPoints_.orientedSheet = controlPoints_.sheet;
    controlPoints_.table.clear();
    controlPoints_.fields = OrnDialogData{};

    try {
        WriteOrientationFile(ChangeFileExt(ws.map.MapFileName, ".orm"), rec);
        WriteResidualsFile(ws.map.MapFileName, ToResiduals(accepted.Residuals));
    } catch (const TravikError& e) {
        // The orientation stays in force in memory; "Сохранить ориентировку" can write it.
        dialogs.ShowMessage(e.what());
    }
    return true;
}

void Editor::OrnPresizMenuClick() {
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет карты.");
        return;
    }
    const std::string dor = ChangeFileExt(ws.map.MapFileName, ".dor");
    if (!FileExists(dor)) {
        dialogs.ShowMessage("Результаты ориентирования не записаны: выполните ориентирование.");
        return;
    }
    std::vector<Residual> residuals;
    try {
        residuals = ReadResidualsFile(dor);
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
        return;
    }
    std::vector<std::string> lines;
    const int scale = controlPoints_.sheetScale;
    for (size_t i = 0; i < residuals.size(); ++i) {
        std::string line =
            FormatResidualLine(static_cast<int>(i) + 1, residuals[i].dx, residuals[i].dy);
        // On paper too, with the sheet's scale known; over the limit marked.
        if (scale > 0) {
            const double mm = MetresToPaperMm(std::hypot(residuals[i].dx, residuals[i].dy), scale);
            line += "  " + FormatPaperMm(mm) + (mm > controlPoints_.limitMm ? " !" : "");
        }
        lines.push_back(std::move(line));
    }
    dialogs.ShowResidualList(lines);
}

void Editor::OrnSaveClick() {
    // Without a map there is no name to give the file.
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет карты.");
        return;
    }
    const std::string path = ChangeFileExt(ws.map.MapFileName, ".orm");
    try {
        SaveOrientation(ws.view, ws.map.MapFileName);
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
        return;
    }
    ui.Prompt("Ориентировка записана: " + path);
}

void Editor::OrnWorldFileClick(const std::string& rasterPath, const WorldFileSides& sides) {
    if (rasterPath.empty()) {
        dialogs.ShowMessage("Нет растра.");
        return;
    }
    if (!ws.view.Orientation.IsOriented()) {
        dialogs.ShowMessage("Ориентирование не выполнено.");
        return;
    }
    const std::string path = WorldFilePath(rasterPath);
    const std::string worldText = WorldFileText(ws.view.Orientation);
    // Written as one: a side file that cannot be written leaves the earlier world file too.
    std::vector<FileContents> files{{path, worldText}};
    if (!sides.PrjText.empty()) files.push_back({ProjectionFilePath(rasterPath), sides.PrjText});
    if (!sides.AuxXmlText.empty()) files.push_back({AuxXmlPath(rasterPath), sides.AuxXmlText});
    try {
        ReplaceFiles(files);
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
        return;
    }
    std::string written;
    for (const FileContents& f : files) written += (written.empty() ? "" : ", ") + f.Path;
    ui.Prompt("Привязка растра записана: " + written);
    if (!ControlPointsOnRaster(ws.view.Orientation, sides.RasterWidth, sides.RasterHeight))
        dialogs.ShowMessage(
            ControlPointsOffRasterMessage(rasterPath, sides.RasterWidth, sides.RasterHeight));
}

}  // namespace travik
