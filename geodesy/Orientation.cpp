#include "geodesy/Orientation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"
#include "geodesy/SolveLinear.h"

namespace travik {

namespace {

// Points whose first approximation spreads less than this about the mean along an axis
// (root mean square) say nothing of a stretch along it: the factor stays 1.
constexpr double kNoSpread = 1e-6;  // metres

double StretchFactor(double givenTimesComputed, double computedSquares, size_t n) {
    if (!(computedSquares > kNoSpread * kNoSpread * static_cast<double>(n))) return 1.0;
    const double k = givenTimesComputed / computedSquares;
    return std::isfinite(k) ? k : 1.0;
}

// The format must hold exactly one int conversion, since number is its sole argument. A text
// longer than the buffer is cut, not overrun.
std::string PointMessage(const char* fmt, int number) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, number);
    return buf;
}

// Starts from a new outcome, so Ok stays false and whatever the caller has already written into
// its own fit is dropped.
OrientationOutcome Refuse(std::string message) {
    OrientationOutcome o;
    o.Message = std::move(message);
    return o;
}

}  // namespace

OrientationOutcome ComputeOrientation(const std::vector<ControlPoint>& all,
                                      const OrientationRecord& current, size_t maxPoints) {
    const size_t n = std::min<size_t>(all.size(), maxPoints);
    if (n == 0) return Refuse("Не указаны ориентирные точки.");
    const std::vector<ControlPoint> pts(all.begin(), all.begin() + n);

    // Every check comes before anything is computed, so a refused set changes nothing.
    const std::uint8_t kind = pts.back().Kind;  // the kind of the last point entered
    bool distinct = false;
    for (size_t i = 0; i < n; ++i) {
        const ControlPoint& p = pts[i];
        const int number = static_cast<int>(i) + 1;
        if (p.Kind != kind)
            return Refuse(
                "Ориентирные точки заданы и прямоугольными, и географическими координатами.");
        if (!std::isfinite(p.u) || !std::isfinite(p.v) || !std::isfinite(p.X) ||
            !std::isfinite(p.Y) || !std::isfinite(p.LongitudeDegrees))
            return Refuse(PointMessage("Неверные координаты ориентирной точки %d.", number));
        if (kind == kCoordGeographic && !(std::fabs(p.X) < kPi / 2))
            return Refuse(
                PointMessage("Широта ориентирной точки %d должна быть меньше 90°.", number));
        if (p.u != pts[0].u || p.v != pts[0].v) distinct = true;
    }
    if (!distinct)
        return Refuse("Ориентирные точки должны быть хотя бы в двух разных местах растра.");

    OrientationOutcome out;
    OrientationFit& fit = out.Fit;
    OrientationRecord& r = fit.Record;
    r = current;

    // Geographic points go to the zone of their mean longitude, eastings without prefix.
    r.AxialMeridian = 0;
    if (kind == kCoordGeographic) {
        double sum = 0;
        for (const ControlPoint& p : pts) sum += p.LongitudeDegrees;
        r.AxialMeridian = DmsToRadians(AxialMeridianForLongitude(sum / n), 0, 0);
    }
    std::vector<double> X(n), Y(n), P(n), Q(n);
    for (size_t i = 0; i < n; ++i) {
        if (kind == kCoordGeographic) {
            const GaussXY g = GeodeticToGauss(pts[i].X, pts[i].Y, r.AxialMeridian);
            X[i] = g.x;
            Y[i] = g.y + kFalseEasting;
        } else {
            X[i] = pts[i].X;
            Y[i] = pts[i].Y;
        }
        P[i] = -pts[i].v;  // north up in both frames
        Q[i] = pts[i].u;
        fit.Given.push_back({X[i], Y[i]});
    }

    r.XMax = *std::max_element(X.begin(), X.end());
    r.XMin = *std::min_element(X.begin(), X.end());
    r.YMax = *std::max_element(Y.begin(), Y.end());
    r.YMin = *std::min_element(Y.begin(), Y.end());
    if (r.XMax == r.XMin && r.YMax == r.YMin)
        return Refuse("Все ориентирные точки имеют одинаковые координаты.");

    double mx = 0, my = 0, mp = 0, mq = 0;
    for (size_t i = 0; i < n; ++i) {
        mx += X[i];
        my += Y[i];
        mp += P[i];
        mq += Q[i];
    }
    mx /= n;
    my /= n;
    mp /= n;
    mq /= n;
    r.MeanX = mx;
    r.MeanY = my;
    r.MeanV = mp;
    r.MeanU = mq;
    r.CoordKind = kind;

    // Scale from the spread of the points about their centres.
    double sg = 0, sr = 0;
    for (size_t i = 0; i < n; ++i) {
        X[i] -= mx;
        Y[i] -= my;
        P[i] -= mp;
        Q[i] -= mq;
        sg += std::sqrt(X[i] * X[i] + Y[i] * Y[i]);
        sr += std::sqrt(P[i] * P[i] + Q[i] * Q[i]);
    }
    const double m = sg / sr;
    r.PixelSize = m;
    for (size_t i = 0; i < n; ++i) {
        P[i] *= m;
        Q[i] *= m;
    }

    // Least squares for the correction (a, b): p*a - q*b = p - X and q*a + p*b = q - Y.
    LinearSystem sys;
    sys.n = 2;
    for (size_t i = 0; i < n; ++i) {
        const double rows[2][3] = {{P[i], -Q[i], P[i] - X[i]}, {Q[i], P[i], Q[i] - Y[i]}};
        for (const auto& row : rows) {
            for (int j = 0; j < 2; ++j) {
                for (int k = 0; k < 2; ++k) sys.A[j][k] += row[j] * row[k];
                sys.b[j] += row[j] * row[2];
            }
        }
    }
    const LinearSolution sol = SolveLinear(sys);
    if (sol.Singular) return Refuse("Все ориентирные точки имеют одинаковые координаты.");
    r.CorrA = sol.x[0];
    r.CorrB = sol.x[1];

    // First approximation: the fitted similarity alone.
    OrientationRecord first = r;
    first.StretchX = first.StretchY = 1.0;
    std::vector<GroundPoint> computed(n);
    for (size_t i = 0; i < n; ++i) {
        computed[i] = RasterToGroundAt(first, pts[i].u, pts[i].v);
        const GroundPoint& c = computed[i];
        const GroundPoint& g = fit.Given[i];
        fit.First.push_back({g.X - c.X, g.Y - c.Y});
    }

    // Second approximation: stretched separately along X and Y about the mean, each factor
    // the one that leaves the least sum of squares along its axis. A point near the mean
    // weighs little in it instead of dividing by its small distance from the mean.
    double gxcx = 0, cxcx = 0, gycy = 0, cycy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double cx = computed[i].X - mx, cy = computed[i].Y - my;
        gxcx += (fit.Given[i].X - mx) * cx;
        cxcx += cx * cx;
        gycy += (fit.Given[i].Y - my) * cy;
        cycy += cy * cy;
    }
    r.StretchX = StretchFactor(gxcx, cxcx, n);
    r.StretchY = StretchFactor(gycy, cycy, n);
    for (size_t i = 0; i < n; ++i) {
        const double x2 = (computed[i].X - mx) * r.StretchX + mx;
        const double y2 = (computed[i].Y - my) * r.StretchY + my;
        fit.Second.push_back({fit.Given[i].X - x2, fit.Given[i].Y - y2});
    }
    fit.FirstRms = ResidualRms(fit.First);
    fit.SecondRms = ResidualRms(fit.Second);
    // Points far enough apart overflow the sums; a record that is no number would be saved
    // and then refused when the map is opened again.
    for (const double d : {r.XMax, r.XMin, r.YMax, r.YMin, r.MeanV, r.MeanU, r.MeanX, r.MeanY,
                           r.CorrA, r.CorrB, r.PixelSize, r.StretchX, r.StretchY, fit.FirstRms,
                           fit.SecondRms})
        if (!std::isfinite(d))
            return Refuse("Координаты ориентирных точек слишком велики для ориентирования.");
    r.OrnState = 2;
    out.Ok = true;
    return out;
}

double ResidualRms(const std::vector<ControlResidual>& residuals) {
    if (residuals.empty()) return 0;
    double sum = 0;
    for (const ControlResidual& r : residuals) sum += r.dx * r.dx + r.dy * r.dy;
    return std::sqrt(sum / static_cast<double>(residuals.size()));
}

bool PreferFirstApproximation(const OrientationFit& fit, int scale) {
    // Compared as the results window shows them: millimetres of paper with two decimals
    // when the sheet's scale is known, otherwise metres with two decimals. The second
    // approximation is taken only when it shows a smaller figure; on a tie the similarity
    // alone, with no stretch to carry, is kept.
    const double toShown = scale > 0 ? 1000.0 / scale : 1.0;
    const long long first = std::llround(fit.FirstRms * toShown * 100);
    const long long second = std::llround(fit.SecondRms * toShown * 100);
    return second >= first;
}

// Works on copies, so the same fit can be accepted again with the other choice. Record and
// residuals are switched together to stay consistent.
AcceptedOrientation AcceptOrientation(const OrientationFit& fit, bool firstApproximation) {
    AcceptedOrientation a;
    a.Record = fit.Record;
    a.Residuals = fit.Second;
    if (firstApproximation) {
        a.Record.StretchX = a.Record.StretchY = 1.0;
        a.Residuals = fit.First;
    }
    return a;
}

std::string FormatPointNumber(int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2d", number);
    return buf;
}

// The width is a minimum: 0.5 becomes "0.50", while -0.05 takes five characters.
std::string FormatResidual(double metres) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4.2f", metres);
    return buf;
}

std::string FormatResidualLine(int number, double dx, double dy) {
    return std::to_string(number) + "  dx= " + FormatResidual(dx) + "  dy= " + FormatResidual(dy);
}

}  // namespace travik
