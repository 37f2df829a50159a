// Orientation that knows the sheet: the control points a topographic sheet gives without
// typing (the corners of its frame from the nomenclature, the crosses of its kilometre
// grid), residuals in millimetres of paper at the sheet's scale, and the control point a
// leave-one-out test finds to be the wrong click.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geodesy/Nomenclature.h"
#include "geodesy/Orientation.h"

namespace travik {

// Grid crosses may fill the table past its ten typed points, up to this many.
inline constexpr int kGridPointLimit = 100;
// Residuals larger than this on paper are marked, unless the user set another limit.
inline constexpr double kDefaultResidualLimitMm = 0.3;

// The corners of a sheet in the order the operator clicks them, each a geographic control
// point still waiting for its raster position: 1 south-west, 2 north-west, 3 north-east,
// 4 south-east, as the trapezium window numbers them.
std::vector<ControlPoint> SheetCornerPoints(const SheetCorners& sheet);
// "Укажите угол 1 (юго-западный)" ... "Укажите угол 4 (юго-восточный)"; index 0 to 3.
std::string CornerPrompt(int index);

// The step of the rectangular grid printed on sheets of a scale, metres: 10 cm of paper on
// plans (1:500 to 1:5000), the kilometre grid from 1:10 000 to 1:50 000, 2 km at
// 1:100 000; 0 for smaller scales, whose sheets carry no rectangular grid.
double GridStepMetres(int scale);

// The nearest cross of a grid of `step` metres to a ground position, when the position is
// within a quarter of the step of it.
struct GridCross {
    double X = 0, Y = 0;
    double Distance = 0;  // metres from the position to the cross
};
std::optional<GridCross> NearestGridCross(double X, double Y, double step);

// A grid cross as a control point of the table's kind: rectangular as it is, geographic
// converted in the orientation's zone (eastings of geographic orientations carry no zone
// prefix, and `axialMeridian` names the zone).
ControlPoint GridControlPoint(double u, double v, const GridCross& cross, std::uint8_t kind,
                              double axialMeridian);

double MetresToPaperMm(double metres, int scale);

// The check of an orientation: every point's residual on paper, its leave-one-out residual
// (given minus computed by the orientation fitted without that point), and the point whose
// removal improves the fit most when some residual is over the limit.
struct PointCheck {
    double dxMm = 0, dyMm = 0;       // the accepted residual on paper
    bool Marked = false;             // over the limit
    bool LeaveOneOutOk = false;      // false when the other points give no orientation
    double LooDx = 0, LooDy = 0;     // metres
    double LooMm = 0;                // its length on paper
    double RmsWithoutMm = 0;         // root mean square of the others' residuals without it
};
struct OrientationCheck {
    std::vector<PointCheck> Points;
    double RmsMm = 0;   // of the accepted residuals
    int Suspect = -1;   // index of the probably wrong point, -1 when none stands out
};
OrientationCheck CheckOrientation(const std::vector<ControlPoint>& points,
                                  const std::vector<ControlResidual>& accepted,
                                  bool firstApproximation, int scale,
                                  double limitMm = kDefaultResidualLimitMm,
                                  size_t maxPoints = kGridPointLimit);

// "Вероятно, ошибочна точка 3" for index 2.
std::string SuspectPointMessage(int index);
// A residual on paper: two decimals, "0.12 мм".
std::string FormatPaperMm(double mm);

}  // namespace travik
