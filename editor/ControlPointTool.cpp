// Control points and the orientation: the commands that start the entry (points typed
// in, the frame corners of a named sheet, the grid crosses), the press row that marks a
// point and asks for its coordinates (or, for a named sheet, takes the next frame corner or
// the nearest grid cross), the right press that ends the entry, Esc that withdraws the last
// point; then computing the orientation with the operator's choice of approximation, the
// stored residuals, saving the record and the world file that lets other GIS programs place
// the raster.
#include "editor/ControlPointTool.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/Angles.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/RasterTransform.h"
#include "geodesy/SheetOrientation.h"
#include "geodesy/WorldFile.h"
#include "model/OrientationFile.h"
#include "platform/Canvas.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

constexpr TColor kYellow = 0x0000FFFF;
constexpr int kMarkHalfSize = 3;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A coordinate field: a decimal number with a point as its separator. An empty field is 0;
// anything that is not a whole number text is nullopt.
std::optional<double> FieldValue(const std::string& text) {
    std::string_view s = Trimmed(text);
    if (s.empty()) return 0.0;
    if (s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<Residual> ToResiduals(const std::vector<ControlResidual>& r) {
    std::vector<Residual> out;
    out.reserve(r.size());
    for (const ControlResidual& c : r) out.push_back({c.dx, c.dy});
    return out;
}

// The root mean square residual as the results window shows it: on paper with the sheet's
// scale known, in metres of ground without it.
std::string RmsText(double metres, int scale) {
    return scale > 0 ? FormatPaperMm(MetresToPaperMm(metres, scale))
                     : FormatResidual(metres) + " м";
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

// The yellow mark of a control point, an outline only, so the raster detail under the point
// stays visible.
void ControlPointTool::Mark(int u, int v) {
    if (!ctx.canvas) return;
    ctx.canvas->SetPenMode(PenMode::Copy);
    ctx.canvas->SetPenColor(kYellow);
    ctx.canvas->SetPenStyle(PenStyle::Solid);
    ctx.canvas->SetPenWidth(1);
    ctx.canvas->SetBrushStyle(BrushStyle::Clear);
    ctx.canvas->Rectangle(u + kMarkHalfSize, v + kMarkHalfSize, u - kMarkHalfSize,
                          v - kMarkHalfSize);
    ctx.ui.Repaint();
}

// The next corner of the named sheet where the operator pressed; the entry ends with the
// fourth.
void ControlPointTool::CornerPress(int u, int v) {
    std::vector<ControlPoint>& table = table_;
    if (table.size() >= corners_.size()) return;
    Mark(u, v);
    ControlPoint p = corners_[table.size()];
    p.u = u;
    p.v = v;
    table.push_back(p);
    presses_.Set(static_cast<int>(table.size()));
    ctx.ws.view.CoordKind = kCoordGeographic;
    ctx.ws.view.Orientation.OrnState = 1;
    if (table.size() < corners_.size()) {
        ctx.ui.Prompt(CornerPrompt(static_cast<int>(table.size())));
    } else {
        ctx.Disarm(ArmedTool::ControlPoint);
        presses_.Reset();
        ctx.ui.Prompt("Углы рамки указаны. Выполните ориентирование.");
    }
}

// The grid cross nearest to the press by the orientation in force, when the press is within
// a quarter of the grid step of it; it enters the table in the table's own kind.
void ControlPointTool::GridPress(int u, int v) {
    std::vector<ControlPoint>& table = table_;
    if (static_cast<int>(table.size()) >= kGridPointLimit) {
        ctx.dialogs.ShowMessage("Введено " + std::to_string(kGridPointLimit) +
                                " ориентирных точек: больше точек не бывает. Выполните "
                                "ориентирование или удалите последнюю точку клавишей Esc.");
        return;
    }
    const OrientationRecord& rec = ctx.ws.view.Orientation;
    const double step = GridStepMetres(sheetScale_);
    const GroundPoint g = RasterToGroundAt(rec, u, v);
    const std::optional<GridCross> cross = NearestGridCross(g.X, g.Y, step);
    if (!cross) {
        ctx.dialogs.ShowMessage(
            "Здесь нет перекрестия сетки: до ближайшего больше четверти шага "
            "сетки (" +
            std::to_string(static_cast<int>(step / 4)) + " м). Точка не введена.");
        return;
    }
    const std::uint8_t kind = !table.empty()                      ? table.back().Kind
                              : rec.CoordKind == kCoordGeographic ? kCoordGeographic
                                                                  : kCoordRectangular;
    Mark(u, v);
    table.push_back(GridControlPoint(u, v, *cross, kind, rec.AxialMeridian));
    presses_.Set(static_cast<int>(table.size()));
    ctx.ui.Prompt("Точка " + std::to_string(table.size()) +
                  ": X=" + std::to_string(static_cast<long long>(std::llround(cross->X))) +
                  " Y=" + std::to_string(static_cast<long long>(std::llround(cross->Y))) +
                  ". Укажите следующее перекрестие сетки.");
}

// Row 9: a left press enters a point, a right press ends the entry and keeps the points
// for the computation; the middle button does nothing.
bool ControlPointTool::OnPress(const Press& press) {
    if (!ctx.Armed(ArmedTool::ControlPoint)) return false;
    if (press.button == MouseButton::Right) {
        ctx.Disarm(ArmedTool::ControlPoint);
        presses_.Reset();
        return true;
    }
    if (press.button != MouseButton::Left) return true;
    const int u = ctx.click.ClickX, v = ctx.click.ClickY;
    if (entry_ == Entry::Corners) {
        CornerPress(u, v);
        return true;
    }
    if (entry_ == Entry::Grid) {
        GridPress(u, v);
        return true;
    }
    if (static_cast<int>(table_.size()) >= kControlPointTableSize) {
        ctx.dialogs.ShowMessage(
            "Введено 10 ориентирных точек: больше точек не бывает. Выполните "
            "ориентирование или удалите последнюю точку клавишей Esc.");
        return true;
    }

    ctx.ui.Prompt("");
    Mark(u, v);

    fields_.PointNumber = static_cast<int>(table_.size()) + 1;
    fields_.TypedKind = 0;
    const bool accepted = ctx.dialogs.AskControlPoint(fields_);
    // Typing in X or in the B degrees tells which kind of coordinates the operator means,
    // even when the dialog is then cancelled.
    if (fields_.TypedKind == kCoordRectangular || fields_.TypedKind == kCoordGeographic)
        ctx.ws.view.CoordKind = static_cast<std::uint8_t>(fields_.TypedKind);
    if (!accepted) return true;

    const auto& e = fields_.Edit;
    const bool rectangular = !Trimmed(e[1]).empty() && !Trimmed(e[2]).empty();
    const int first = rectangular ? 1 : 3, last = rectangular ? 2 : 8;
    std::array<double, 9> value{};
    bool anyTyped = false;
    for (int i = first; i <= last; ++i) {
        const std::optional<double> parsed = FieldValue(e[i]);
        if (!parsed) {
            ctx.dialogs.ShowMessage(
                "Неверное число \"" + e[i] +
                "\" в координатах точки. Дробную часть отделяйте точкой. Точка не "
                "введена.");
            return true;
        }
        value[i] = *parsed;
        anyTyped |= !Trimmed(e[i]).empty();
    }
    if (!anyTyped) {
        // Nothing typed at all would put the point at latitude and longitude zero.
        ctx.dialogs.ShowMessage("Введите координаты точки: X и Y или B и L. Точка не введена.");
        return true;
    }

    ControlPoint p;
    p.u = u;
    p.v = v;
    if (rectangular) {
        p.Kind = kCoordRectangular;
        p.X = value[1];
        p.Y = value[2];
        ctx.ws.view.CoordKind = kCoordRectangular;
        ctx.ws.view.Orientation.AxialMeridian = 0;
        ctx.ws.view.Orientation.OrnState = 2;
    } else {
        p.Kind = kCoordGeographic;
        p.X = DmsToRadians(value[3], value[4], value[5]);
        p.Y = DmsToRadians(value[6], value[7], value[8]);
        p.LongitudeDegrees = value[6];
        ctx.ws.view.Orientation.OrnState = 1;
        ctx.ws.view.CoordKind = kCoordGeographic;
    }
    table_.push_back(p);
    presses_.Set(static_cast<int>(table_.size()));
    return true;
}

// Esc withdraws the last control point while they are being entered. Its mark stays on
// the screen until the next redraw; its longitude leaves the zone's mean with it.
void ControlPointTool::EscapeKey() {
    if (!ctx.Armed(ArmedTool::ControlPoint)) return;
    if (table_.empty()) {
        presses_.Reset();
        ctx.dialogs.ShowInformation("Все ориентирные точки удалены");
        return;
    }
    table_.pop_back();
    presses_.Set(static_cast<int>(table_.size()));
    ctx.dialogs.ShowInformation("Последняя ориентирная точка удалена");
    // The corner withdrawn is the one to click next.
    if (entry_ == Entry::Corners) ctx.ui.Prompt(CornerPrompt(static_cast<int>(table_.size())));
}

void ControlPointTool::OrnPointsCreaClick() {
    if (ctx.ws.map.MapFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет растра.");
        return;
    }
    // An armed creation or editing mode would take the presses before the control points.
    ctx.ResetModes();
    ctx.Arm(ArmedTool::ControlPoint);
    presses_.Reset();
    entry_ = Entry::Typed;
    table_.clear();
    sheet_.reset();
    // A fresh dialog: nothing typed yet.
    fields_ = OrnDialogData{};
    ctx.ui.Prompt("Укажите ориентирную точку.");
}

void ControlPointTool::OrnCornersClick(const SheetChoice& offered) {
    if (ctx.ws.map.MapFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет растра.");
        return;
    }
    SheetChoice sheet = offered;
    if (!ctx.dialogs.AskSheet(sheet)) return;
    const bool offeredScale =
        sheet.System == 1963 ? IsSheetScale1963(sheet.Scale) : IsSheetScale1942(sheet.Scale);
    if (!offeredScale) {
        ctx.dialogs.ShowMessage("Выберите масштаб листа.");
        return;
    }
    const NomenclatureResult nom = sheet.System == 1963
                                       ? ParseNomenclature1963(sheet.Scale, sheet.Nomenclature)
                                       : ParseNomenclature1942(sheet.Scale, sheet.Nomenclature);
    if (!nom.Ok) {
        ctx.dialogs.ShowMessage(nom.Message);
        return;
    }
    ctx.ResetModes();
    ctx.Arm(ArmedTool::ControlPoint);
    presses_.Reset();
    entry_ = Entry::Corners;
    table_.clear();
    corners_ = SheetCornerPoints(nom.Sheet);
    sheetScale_ = sheet.Scale;
    sheet_ = sheet;
    ctx.ui.Prompt(CornerPrompt(0));
}

void ControlPointTool::OrnGridPointsClick(int passportScale) {
    if (ctx.ws.map.MapFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет растра.");
        return;
    }
    if (!ctx.ws.view.Orientation.IsOriented()) {
        ctx.dialogs.ShowMessage("Ориентирование не выполнено.");
        return;
    }
    const int scale = sheetScale_ > 0 ? sheetScale_ : passportScale;
    if (GridStepMetres(scale) <= 0) {
        ctx.dialogs.ShowMessage(
            "Масштаб листа не известен или на листах этого масштаба нет сетки: укажите лист "
            "командой \"Углы рамки по номенклатуре\" или масштаб в паспорте.");
        return;
    }
    ctx.ResetModes();
    ctx.Arm(ArmedTool::ControlPoint);
    entry_ = Entry::Grid;
    sheetScale_ = scale;
    // The crosses join the points the orientation in force was computed from, and the next
    // fit takes them all.
    table_ = last_;
    presses_.Set(static_cast<int>(table_.size()));
    ctx.ui.Prompt("Укажите перекрестие сетки.");
}

bool ControlPointTool::OrnExecuteClick() {
    ctx.Disarm(ArmedTool::ControlPoint);
    presses_.Reset();
    // The entry of the points has ended: its prompt ("Углы рамки указаны...") goes.
    ctx.ClearPrompt();
    if (table_.empty()) {
        ctx.dialogs.ShowMessage("Не указаны ориентирные точки.");
        return false;
    }
    if (ctx.ws.map.MapFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет растра.");
        return false;
    }
    // The points are checked before anything is stored: a refused set leaves the record in
    // memory and the files as they were, and keeps the points.
    const OrientationOutcome outcome =
        ComputeOrientation(table_, ctx.ws.view.Orientation, kGridPointLimit);
    if (!outcome.Ok) {
        ctx.dialogs.ShowMessage(outcome.Message);
        return false;
    }

    OrnResultsData results = ResultsRows(outcome.Fit, table_, sheetScale_, limitMm_);
    ctx.dialogs.ShowOrientationResults(results);
    const AcceptedOrientation accepted = AcceptOrientation(outcome.Fit, results.AcceptFirst);

    OrientationRecord& rec = ctx.ws.view.Orientation;
    rec = accepted.Record;
    ctx.ws.view.XMax = rec.XMax;
    ctx.ws.view.XMin = rec.XMin;
    ctx.ws.view.YMax = rec.YMax;
    ctx.ws.view.YMin = rec.YMin;
    ctx.ws.view.AxialMeridian = rec.AxialMeridian;
    ctx.ws.view.CoordKind = rec.CoordKind;

    // A second computation needs the points entered anew; grid crosses start again from the
    // points of this one.
    last_ = table_;
    orientedSheet_ = sheet_;
    table_.clear();
    fields_ = OrnDialogData{};

    try {
        WriteOrientationFile(ChangeFileExt(ctx.ws.map.MapFileName, ".orm"), rec);
        WriteResidualsFile(ctx.ws.map.MapFileName, ToResiduals(accepted.Residuals));
    } catch (const TravikError& e) {
        // The orientation stays in force in memory; "Сохранить ориентировку" can write it.
        ctx.dialogs.ShowMessage(e.what());
    }
    return true;
}

void ControlPointTool::OrnPresizMenuClick() {
    if (ctx.ws.map.MapFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет карты.");
        return;
    }
    const std::string dor = ChangeFileExt(ctx.ws.map.MapFileName, ".dor");
    if (!FileExists(dor)) {
        ctx.dialogs.ShowMessage("Результаты ориентирования не записаны: выполните ориентирование.");
        return;
    }
    std::vector<Residual> residuals;
    try {
        residuals = ReadResidualsFile(dor);
    } catch (const TravikError& e) {
        ctx.dialogs.ShowMessage(e.what());
        return;
    }
    std::vector<std::string> lines;
    const int scale = sheetScale_;
    for (size_t i = 0; i < residuals.size(); ++i) {
        std::string line =
            FormatResidualLine(static_cast<int>(i) + 1, residuals[i].dx, residuals[i].dy);
        // On paper too, with the sheet's scale known; over the limit marked.
        if (scale > 0) {
            const double mm = MetresToPaperMm(std::hypot(residuals[i].dx, residuals[i].dy), scale);
            line += "  " + FormatPaperMm(mm) + (mm > limitMm_ ? " !" : "");
        }
        lines.push_back(std::move(line));
    }
    ctx.dialogs.ShowResidualList(lines);
}

void ControlPointTool::OrnSaveClick() {
    // Without a map there is no name to give the file.
    if (ctx.ws.map.MapFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет карты.");
        return;
    }
    const std::string path = ChangeFileExt(ctx.ws.map.MapFileName, ".orm");
    try {
        SaveOrientation(ctx.ws.view, ctx.ws.map.MapFileName);
    } catch (const TravikError& e) {
        ctx.dialogs.ShowMessage(e.what());
        return;
    }
    ctx.ui.Prompt("Ориентировка записана: " + path);
}

void ControlPointTool::OrnWorldFileClick(const std::string& rasterPath,
                                         const WorldFileSides& sides) {
    if (rasterPath.empty()) {
        ctx.dialogs.ShowMessage("Нет растра.");
        return;
    }
    if (!ctx.ws.view.Orientation.IsOriented()) {
        ctx.dialogs.ShowMessage("Ориентирование не выполнено.");
        return;
    }
    const std::string path = WorldFilePath(rasterPath);
    const std::string worldText = WorldFileText(ctx.ws.view.Orientation);
    // Written as one: a side file that cannot be written leaves the earlier world file too.
    std::vector<FileContents> files{{path, worldText}};
    if (!sides.PrjText.empty()) files.push_back({ProjectionFilePath(rasterPath), sides.PrjText});
    if (!sides.AuxXmlText.empty()) files.push_back({AuxXmlPath(rasterPath), sides.AuxXmlText});
    try {
        ReplaceFiles(files);
    } catch (const TravikError& e) {
        ctx.dialogs.ShowMessage(e.what());
        return;
    }
    std::string written;
    for (const FileContents& f : files) written += (written.empty() ? "" : ", ") + f.Path;
    ctx.ui.Prompt("Привязка растра записана: " + written);
    if (!ControlPointsOnRaster(ctx.ws.view.Orientation, sides.RasterWidth, sides.RasterHeight))
        ctx.dialogs.ShowMessage(
            ControlPointsOffRasterMessage(rasterPath, sides.RasterWidth, sides.RasterHeight));
}

}  // namespace travik
