// Entering control points on the raster: the commands that start the entry (points typed
// in, the frame corners of a named sheet, the grid crosses), the press row that marks a
// point and asks for its coordinates (or, for a named sheet, takes the next frame corner or
// the nearest grid cross), the right press that ends the entry, and Esc that withdraws the last point.
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "editor/Editor.h"
#include "geodesy/Angles.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/RasterTransform.h"
#include "geodesy/SheetOrientation.h"
#include "platform/Canvas.h"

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

}  // namespace

// The yellow mark of a control point, an outline only, so the raster detail under the point
// stays visible.
void Editor::MarkControlPoint(int u, int v) {
    if (!canvas_) return;
    canvas_->SetPenMode(PenMode::Copy);
    canvas_->SetPenColor(kYellow);
    canvas_->SetPenStyle(PenStyle::Solid);
    canvas_->SetPenWidth(1);
    canvas_->SetBrushStyle(BrushStyle::Clear);
    canvas_->Rectangle(u + kMarkHalfSize, v + kMarkHalfSize, u - kMarkHalfSize, v - kMarkHalfSize);
    ui.Repaint();
}

// The next corner of the named sheet where the operator pressed; the entry ends with the
// fourth.
void Editor::CornerPress(int u, int v) {
    std::vector<ControlPoint>& table = controlPoints_.table;
    if (table.size() >= controlPoints_.corners.size()) return;
    MarkControlPoint(u, v);
    ControlPoint p = controlPoints_.corners[table.size()];
    p.u = u;
    p.v = v;
    table.push_back(p);
    presses_.Set(static_cast<int>(table.size()));
    ws.view.CoordKind = kCoordGeographic;
    ws.view.Orientation.OrnState = 1;
    if (table.size() < controlPoints_.corners.size()) {
        ui.Prompt(CornerPrompt(static_cast<int>(table.size())));
    } else {
        Disarm(ArmedTool::ControlPoint);
        presses_.Reset();
        ui.Prompt("Углы рамки указаны. Выполните ориентирование.");
    }
}

// The grid cross nearest to the press by the orientation in force, when the press is within
// a quarter of the grid step of it; it enters the table in the table's own kind.
void Editor::GridPress(int u, int v) {
    std::vector<ControlPoint>& table = controlPoints_.table;
    if (static_cast<int>(table.size()) >= kGridPointLimit) {
        dialogs.ShowMessage("Введено " + std::to_string(kGridPointLimit) +
                            " ориентирных точек: больше точек не бывает. Выполните "
                            "ориентирование или удалите последнюю точку клавишей Esc.");
        return;
    }
    const OrientationRecord& rec = ws.view.Orientation;
    const double step = GridStepMetres(controlPoints_.sheetScale);
    const GroundPoint g = RasterToGroundAt(rec, u, v);
    const std::optional<GridCross> cross = NearestGridCross(g.X, g.Y, step);
    if (!cross) {
        dialogs.ShowMessage("Здесь нет перекрестия сетки: до ближайшего больше четверти шага "
                            "сетки (" + std::to_string(static_cast<int>(step / 4)) +
                            " м). Точка не введена.");
        return;
    }
    const std::uint8_t kind = !table.empty() ? table.back().Kind
                              : rec.CoordKind == kCoordGeographic ? kCoordGeographic
                                                                   : kCoordRectangular;
    MarkControlPoint(u, v);
    table.push_back(GridControlPoint(u, v, *cross, kind, rec.AxialMeridian));
    presses_.Set(static_cast<int>(table.size()));
    ui.Prompt("Точка " + std::to_string(table.size()) + ": X=" +
              std::to_string(static_cast<long long>(std::llround(cross->X))) + " Y=" +
              std::to_string(static_cast<long long>(std::llround(cross->Y))) +
              ". Укажите следующее перекрестие сетки.");
}

// Row 9: a left press enters a point, a right press ends the entry and keeps the points
// for the computation; the middle button does nothing.
bool Editor::RowControlPoint(MouseButton b) {
    if (!Armed(ArmedTool::ControlPoint)) return false;
    if (b == MouseButton::Right) {
        Disarm(ArmedTool::ControlPoint);
        presses_.Reset();
        return true;
    }
    if (b != MouseButton::Left) return true;
    const int u = click.ClickX, v = click.ClickY;
    if (controlPoints_.entry == ControlEntry::Corners) {
        CornerPress(u, v);
        return true;
    }
    if (controlPoints_.entry == ControlEntry::Grid) {
        GridPress(u, v);
        return true;
    }
    if (static_cast<int>(controlPoints_.table.size()) >= kControlPointTableSize) {
        dialogs.ShowMessage(
            "Введено 10 ориентирных точек: больше точек не бывает. Выполните "
            "ориентирование или удалите последнюю точку клавишей Esc.");
        return true;
    }

    ui.Prompt("");
    MarkControlPoint(u, v);

    controlPoints_.fields.PointNumber = static_cast<int>(controlPoints_.table.size()) + 1;
    controlPoints_.fields.TypedKind = 0;
    const bool accepted = dialogs.AskControlPoint(controlPoints_.fields);
    // Typing in X or in the B degrees tells which kind of coordinates the operator means,
    // even when the dialog is then cancelled.
    if (controlPoints_.fields.TypedKind == kCoordRectangular || controlPoints_.fields.TypedKind == kCoordGeographic)
        ws.view.CoordKind = static_cast<std::uint8_t>(controlPoints_.fields.TypedKind);
    if (!accepted) return true;

    const auto& e = controlPoints_.fields.Edit;
    const bool rectangular = !Trimmed(e[1]).empty() && !Trimmed(e[2]).empty();
    const int first = rectangular ? 1 : 3, last = rectangular ? 2 : 8;
    std::array<double, 9> value{};
    bool anyTyped = false;
    for (int i = first; i <= last; ++i) {
        const std::optional<double> parsed = FieldValue(e[i]);
        if (!parsed) {
            dialogs.ShowMessage("Неверное число \"" + e[i] +
                       "\" в координатах точки. Дробную часть отделяйте точкой. Точка не "
                       "введена.");
            return true;
        }
        value[i] = *parsed;
        anyTyped |= !Trimmed(e[i]).empty();
    }
    if (!anyTyped) {
        // Nothing typed at all would put the point at latitude and longitude zero.
        dialogs.ShowMessage("Введите координаты точки: X и Y или B и L. Точка не введена.");
        return true;
    }

    ControlPoint p;
    p.u = u;
    p.v = v;
    if (rectangular) {
        p.Kind = kCoordRectangular;
        p.X = value[1];
        p.Y = value[2];
        ws.view.CoordKind = kCoordRectangular;
        ws.view.Orientation.AxialMeridian = 0;
        ws.view.Orientation.OrnState = 2;
    } else {
        p.Kind = kCoordGeographic;
        p.X = DmsToRadians(value[3], value[4], value[5]);
        p.Y = DmsToRadians(value[6], value[7], value[8]);
        p.LongitudeDegrees = value[6];
        ws.view.Orientation.OrnState = 1;
        ws.view.CoordKind = kCoordGeographic;
    }
    controlPoints_.table.push_back(p);
    presses_.Set(static_cast<int>(controlPoints_.table.size()));
    return true;
}

// Esc withdraws the last control point while they are being entered. Its mark stays on
// the screen until the next redraw; its longitude leaves the zone's mean with it.
void Editor::EscapeKey() {
    if (!Armed(ArmedTool::ControlPoint)) return;
    if (controlPoints_.table.empty()) {
        presses_.Reset();
        dialogs.ShowInformation("Все ориентирные точки удалены");
        return;
    }
    controlPoints_.table.pop_back();
    presses_.Set(static_cast<int>(controlPoints_.table.size()));
    dialogs.ShowInformation("Последняя ориентирная точка удалена");
    // The corner withdrawn is the one to click next.
    if (controlPoints_.entry == ControlEntry::Corners)
        ui.Prompt(CornerPrompt(static_cast<int>(controlPoints_.table.size())));
}

void Editor::OrnPointsCreaClick() {
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет растра.");
        return;
    }
    // An armed creation or editing mode would take the presses before the control points.
    ResetModes();
    Arm(ArmedTool::ControlPoint);
    presses_.Reset();
    controlPoints_.entry = ControlEntry::Typed;
    controlPoints_.table.clear();
    controlPoints_.sheet.reset();
    // A fresh dialog: nothing typed yet.
    controlPoints_.fields = OrnDialogData{};
    ui.Prompt("Укажите ориентирную точку.");
}

void Editor::OrnCornersClick(const SheetChoice& offered) {
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет растра.");
        return;
    }
    SheetChoice sheet = offered;
    if (!dialogs.AskSheet(sheet)) return;
    const bool offeredScale =
        sheet.System == 1963 ? IsSheetScale1963(sheet.Scale) : IsSheetScale1942(sheet.Scale);
    if (!offeredScale) {
        dialogs.ShowMessage("Выберите масштаб листа.");
        return;
    }
    const NomenclatureResult nom = sheet.System == 1963
                                       ? ParseNomenclature1963(sheet.Scale, sheet.Nomenclature)
                                       : ParseNomenclature1942(sheet.Scale, sheet.Nomenclature);
    if (!nom.Ok) {
        dialogs.ShowMessage(nom.Message);
        return;
    }
    ResetModes();
    Arm(ArmedTool::ControlPoint);
    presses_.Reset();
    controlPoints_.entry = ControlEntry::Corners;
    controlPoints_.table.clear();
    controlPoints_.corners = SheetCornerPoints(nom.Sheet);
    controlPoints_.sheetScale = sheet.Scale;
    controlPoints_.sheet = sheet;
    ui.Prompt(CornerPrompt(0));
}

void Editor::OrnGridPointsClick(int passportScale) {
    if (ws.map.MapFileName.empty()) {
        dialogs.ShowMessage("Нет растра.");
        return;
    }
    if (!ws.view.Orientation.IsOriented()) {
        dialogs.ShowMessage("Ориентирование не выполнено.");
        return;
    }
    const int scale = controlPoints_.sheetScale > 0 ? controlPoints_.sheetScale : passportScale;
    if (GridStepMetres(scale) <= 0) {
        dialogs.ShowMessage(
            "Масштаб листа не известен или на листах этого масштаба нет сетки: укажите лист "
            "командой \"Углы рамки по номенклатуре\" или масштаб в паспорте.");
        return;
    }
    ResetModes();
    Arm(ArmedTool::ControlPoint);
    controlPoints_.entry = ControlEntry::Grid;
    controlPoints_.sheetScale = scale;
    // The crosses join the points the orientation in force was computed from, and the next
    // fit takes them all.
    controlPoints_.table = controlPoints_.last;
    presses_.Set(static_cast<int>(controlPoints_.table.size()));
    ui.Prompt("Укажите перекрестие сетки.");
}

}  // namespace travik
