// The orientation commands: starting the entry of control points, computing the orientation
// with the operator's choice of approximation, the stored residuals, saving the record and
// the world file that lets other GIS programs place the raster.
#include <string>
#include <vector>

#include "editor/Editor.h"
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

OrnResultsData ResultsRows(const OrientationFit& fit) {
    OrnResultsData data;
    for (size_t i = 0; i < fit.First.size() && i < fit.Second.size(); ++i) {
        data.Rows.push_back({FormatPointNumber(static_cast<int>(i) + 1),
                             FormatResidual(fit.First[i].dx), FormatResidual(fit.First[i].dy),
                             FormatResidual(fit.Second[i].dx), FormatResidual(fit.Second[i].dy)});
    }
    return data;
}

}  // namespace

void Editor::OrnPointsCreaClick() {
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет растра.");
        return;
    }
    // An armed creation or editing mode would take the presses before the control points.
    ResetModes();
    modes.ControlPointMode = true;
    click.ClickCount = 0;
    controlPoints_.table.clear();
    // A fresh dialog: nothing typed yet.
    controlPoints_.fields = OrnDialogData{};
    ui.Prompt("Укажите ориентирную точку.");
}

bool Editor::OrnExecuteClick() {
    modes.ControlPointMode = false;
    click.ClickCount = 0;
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
    const OrientationOutcome outcome = ComputeOrientation(controlPoints_.table, ws.view.Orientation);
    if (!outcome.Ok) {
        dialogs.ShowMessage(outcome.Message);
        return false;
    }

    OrnResultsData results = ResultsRows(outcome.Fit);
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

    // Geographic points were turned into rectangular ones by the computation: a second
    // computation needs the points entered anew.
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
    if (ws.map.MapFileName.empty()) return;
    const std::string dor = ChangeFileExt(ws.map.MapFileName, ".dor");
    if (!FileExists(dor)) return;
    std::vector<Residual> residuals;
    try {
        residuals = ReadResidualsFile(dor);
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
        return;
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < residuals.size(); ++i)
        lines.push_back(
            FormatResidualLine(static_cast<int>(i) + 1, residuals[i].dx, residuals[i].dy));
    dialogs.ShowResidualList(lines);
}

void Editor::OrnSaveClick() {
    // Without a map there is no name to give the file.
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет карты.");
        return;
    }
    try {
        SaveOrientation(ws.view, ws.map.MapFileName);
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
    }
}

void Editor::OrnWorldFileClick(const std::string& rasterPath, const std::string& prjText) {
    if (rasterPath.empty()) {
        dialogs.ShowMessage("Нет растра.");
        return;
    }
    if (!ws.view.Orientation.IsOriented()) {
        dialogs.ShowMessage("Ориентирование не выполнено.");
        return;
    }
    const std::string path = WorldFilePath(rasterPath);
    const std::string prj = ProjectionFilePath(rasterPath);
    try {
        ReplaceFile(path, WorldFileText(ws.view.Orientation));
        if (!prjText.empty()) ReplaceFile(prj, prjText);
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
        return;
    }
    ui.Prompt("Привязка растра записана: " + path + (prjText.empty() ? "" : ", " + prj));
}

}  // namespace travik
