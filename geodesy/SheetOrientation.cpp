/*
 * Turns a sheet's corners and grid crosses into control points, and tests a fitted orientation for
 * a wrong one. For a grid click the functions chain: GridStepMetres gives the step,
 * NearestGridCross snaps a ground position to it, and GridControlPoint turns the cross into a
 * control point. CheckOrientation scales the accepted residuals to paper, then refits once per
 * point with that point left out, and names a suspect only when both views agree. The functions
 * share no state, and lengths stay in metres until MetresToPaperMm converts them.
 */
#include "geodesy/SheetOrientation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"
#include "geodesy/RasterTransform.h"

namespace travik {

// The raster position u, v is left at its default; only the ground side is filled in, in radians.
std::vector<ControlPoint> SheetCornerPoints(const SheetCorners& sheet) {
    std::vector<ControlPoint> points;
    for (const SheetCorner& c : sheet.Corner) {
        ControlPoint p;
        p.Kind = kCoordGeographic;
        p.X = c.B;
        p.Y = c.L;
        // The whole degrees of L, as the dialog's degree field would hold them: their mean
        // chooses the zone, and a sheet never straddles one.
        p.LongitudeDegrees = std::floor(c.L * 180 / kPi + 1e-9);
        points.push_back(p);
    }
    return points;
}

// The index is zero-based while the text counts from 1, so index 2 gives "угол 3". An index
// outside 0 to 3 gives an empty string.
std::string CornerPrompt(int index) {
    static const char* const kNames[4] = {"юго-западный", "северо-западный", "северо-восточный",
                                          "юго-восточный"};
    if (index < 0 || index > 3) return {};
    return "Укажите угол " + std::to_string(index + 1) + " (" + kNames[index] + ")";
}

double GridStepMetres(int scale) {
    if (scale <= 0) return 0;
    // At 1:500 this is 50 m and at 1:5000 it is 500 m; both are 10 cm on the sheet.
    if (scale <= 5000) return scale / 10.0;  // 10 cm of paper
    if (scale <= 50000) return 1000;
    if (scale <= 100000) return 2000;
    return 0;
}

std::optional<GridCross> NearestGridCross(double X, double Y, double step) {
    // Written as !(step > 0) so that a NaN step is refused too. The 0 that GridStepMetres returns
    // for a scale without a grid ends here as "no cross".
    if (!(step > 0) || !std::isfinite(X) || !std::isfinite(Y)) return std::nullopt;
    GridCross c;
    c.X = std::round(X / step) * step;
    c.Y = std::round(Y / step) * step;
    c.Distance = std::hypot(X - c.X, Y - c.Y);
    // The distance is radial, not per axis. With a step of 1000 m, a position 180 m off in X and
    // 180 m off in Y is about 255 m away and is refused, although each offset alone is under 250
    // m.
    if (c.Distance > step / 4) return std::nullopt;
    return c;
}

ControlPoint GridControlPoint(double u, double v, const GridCross& cross, std::uint8_t kind,
                              double axialMeridian) {
    ControlPoint p;
    p.u = u;
    p.v = v;
    p.Kind = kind;
    if (kind == kCoordGeographic) {
        // GaussToGeodetic works from the axial meridian, so the false easting comes off first, and
        // the longitude difference it returns needs the meridian added back.
        const GeodeticBl bl = GaussToGeodetic(cross.X, cross.Y - kFalseEasting);
        p.X = bl.B;
        p.Y = bl.l + axialMeridian;
        p.LongitudeDegrees = std::floor(p.Y * 180 / kPi);
    } else {
        p.X = cross.X;
        p.Y = cross.Y;
    }
    return p;
}

// The scale is a divisor and must not be 0. At 1:10 000, 3 m on the ground is 0.3 mm on paper.
double MetresToPaperMm(double metres, int scale) { return metres * 1000.0 / scale; }

namespace {

// Takes values that are already squared. The empty case returns 0 instead of dividing by zero.
double Rms(const std::vector<double>& squares) {
    if (squares.empty()) return 0;
    double sum = 0;
    for (double s : squares) sum += s;
    return std::sqrt(sum / squares.size());
}

}  // namespace

OrientationCheck CheckOrientation(const std::vector<ControlPoint>& all,
                                  const std::vector<ControlResidual>& accepted,
                                  bool firstApproximation, int scale, double limitMm,
                                  size_t maxPoints) {
    OrientationCheck check;
    // Points and residuals are paired by index, so the shortest of the two lists and the limit
    // decides how many are checked.
    const size_t n = std::min({all.size(), accepted.size(), maxPoints});
    const std::vector<ControlPoint> points(all.begin(), all.begin() + n);
    std::vector<double> squares;
    bool anyMarked = false;
    for (size_t i = 0; i < n; ++i) {
        PointCheck pc;
        pc.dxMm = MetresToPaperMm(accepted[i].dx, scale);
        pc.dyMm = MetresToPaperMm(accepted[i].dy, scale);
        const double mm = std::hypot(pc.dxMm, pc.dyMm);
        // A residual exactly at the limit is not marked.
        pc.Marked = mm > limitMm;
        anyMarked |= pc.Marked;
        squares.push_back(mm * mm);
        check.Points.push_back(pc);
    }
    check.RmsMm = Rms(squares);

    for (size_t i = 0; i < n; ++i) {
        std::vector<ControlPoint> others = points;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        const OrientationOutcome o = ComputeOrientation(others, {}, maxPoints);
        // The point keeps LeaveOneOutOk false and its zeros, which later excludes it from the
        // search for a suspect.
        if (!o.Ok) continue;
        // The refit is accepted with the same firstApproximation as the caller passes, so that its
        // residuals compare with the accepted ones.
        const AcceptedOrientation a = AcceptOrientation(o.Fit, firstApproximation);
        // The left-out point in the ground frame of the fit: its given position converted as
        // the fit converted the others (geographic points in the fit's zone).
        ControlPoint p = points[i];
        double gx = p.X, gy = p.Y;
        if (p.Kind == kCoordGeographic) {
            const GaussXY g = GeodeticToGauss(p.X, p.Y, a.Record.AxialMeridian);
            gx = g.x;
            gy = g.y + kFalseEasting;
        }
        const GroundPoint c = RasterToGroundAt(a.Record, p.u, p.v);
        PointCheck& pc = check.Points[i];
        pc.LeaveOneOutOk = true;
        pc.LooDx = gx - c.X;
        pc.LooDy = gy - c.Y;
        pc.LooMm = MetresToPaperMm(std::hypot(pc.LooDx, pc.LooDy), scale);
        // Residuals of the remaining points under the refit; the omitted point does not enter this
        // mean.
        std::vector<double> rest;
        for (const ControlResidual& r : a.Residuals) {
            const double mm = MetresToPaperMm(std::hypot(r.dx, r.dy), scale);
            rest.push_back(mm * mm);
        }
        pc.RmsWithoutMm = Rms(rest);
    }

    // With three points the other two always fit: a suspect needs at least four, a residual
    // over the limit, and a leave-one-out residual over it too.
    if (n >= 4 && anyMarked) {
        double best = 0;
        for (size_t i = 0; i < n; ++i) {
            const PointCheck& pc = check.Points[i];
            if (!pc.LeaveOneOutOk || pc.LooMm <= limitMm) continue;
            // If the whole set has 0.50 mm and drops to 0.10 mm without this point, the gain is
            // 0.40. Since best starts at 0, a point whose removal does not lower the mean is not
            // chosen, and equal gains keep the lower index.
            const double gain = check.RmsMm - pc.RmsWithoutMm;
            if (gain > best) {
                best = gain;
                check.Suspect = static_cast<int>(i);
            }
        }
    }
    return check;
}

std::string SuspectPointMessage(int index) {
    return "Вероятно, ошибочна точка " + std::to_string(index + 1);
}

std::string FormatPaperMm(double mm) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, mm, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    // A tiny negative such as -0.001 rounds to "-0.00", so the sign is dropped here.
    if (s == "-0.00") s = "0.00";
    return s + " мм";
}

}  // namespace travik
