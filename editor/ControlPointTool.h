// Control points and the orientation computed from them (menu "Ориентирование" and
// "Сохранить ориентировку" of "Файл"). The points are typed ("Создать ориентир. точки", at
// most ten), the frame corners of a named sheet ("Углы рамки по номенклатуре") or the
// crosses of its grid ("Точки сетки", up to a hundred). The tool keeps the points entered so
// far, in order, the fields of the coordinate dialog kept from one point to the next, and
// what the sheet entries need.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/EditorDialogs.h"
#include "editor/Tool.h"
#include "geodesy/Orientation.h"
#include "geodesy/SheetOrientation.h"
#include "geodesy/WorldFile.h"

namespace travik {

class ControlPointTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    ControlPointTool(ToolContext& context, PressCount& presses)
        : Tool(context), presses_(presses) {}

    // OrnExecuteClick is true once an orientation has been computed and written, when the
    // window fits the view to the new bounds and offers the node menu and "Результаты".
    void OrnPointsCreaClick();  // "Создать ориентир. точки"
    // "Углы рамки по номенклатуре": the sheet dialog (offered `sheet`, from the passport),
    // then the four corners clicked in the order the prompt names them.
    void OrnCornersClick(const SheetChoice& sheet);
    // "Точки сетки": grid crosses clicked on an oriented raster; `passportScale` serves
    // when no sheet has been named (0: not known).
    void OrnGridPointsClick(int passportScale);
    bool OrnExecuteClick();     // "Выполнить ориентирование"
    void OrnPresizMenuClick();  // "Результаты"
    void OrnSaveClick();        // "Сохранить ориентировку"
    // "Сохранить привязку растра": the world file, and the ".prj" with `prjText` beside it
    // when the window knows the map's coordinate system (empty: none is written).
    void OrnWorldFileClick(const std::string& rasterPath, const WorldFileSides& sides = {});
    // Esc: withdraws the last control point while they are being entered.
    void EscapeKey();

    // Residuals over this many millimetres of paper are marked (a setting of the window).
    void SetResidualLimitMm(double mm) { limitMm_ = mm; }
    // The control points entered so far, in order.
    const std::vector<ControlPoint>& Table() const { return table_; }
    // The sheet whose frame corners the orientation in force was computed from (its
    // nomenclature, scale and system), for the passport; none after typed points or once
    // another map or scan brings its own orientation.
    const std::optional<SheetChoice>& OrientationSheet() const { return orientedSheet_; }
    void ForgetOrientationSheet() { orientedSheet_.reset(); }

    // Row 9: a left press enters a point, a right press ends the entry.
    bool OnPress(const Press& press) override;

private:
    enum class Entry { Typed, Corners, Grid };

    PressCount& presses_;

    void Mark(int u, int v);
    void CornerPress(int u, int v);
    void GridPress(int u, int v);

    std::vector<ControlPoint> table_;
    OrnDialogData fields_;
    Entry entry_ = Entry::Typed;
    std::vector<ControlPoint> corners_;  // the sheet's four corners, clicked in this order
    std::vector<ControlPoint> last_;     // the points of the last computed orientation
    int sheetScale_ = 0;                 // of the sheet named or in the passport; 0 unknown
    // The sheet whose corners the points in the table start from (grid crosses keep it);
    // none for typed points.
    std::optional<SheetChoice> sheet_;
    // The sheet the orientation in force was computed from, while it is known.
    std::optional<SheetChoice> orientedSheet_;
    double limitMm_ = kDefaultResidualLimitMm;
};

}  // namespace travik
