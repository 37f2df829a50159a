/*
 * Solves the system by elimination, then feeds what the answer leaves unexplained back in as a new
 * right side and adds that solution to x. The caller's matrix stays untouched and serves as the
 * reference for each residual.
 */
#include "geodesy/SolveLinear.h"

#include <cmath>

namespace travik {

LinearSolution SolveLinear(const LinearSystem& sys) {
    LinearSolution out;
    const int n = sys.n;
    if (n < 1 || n > 5) {
        out.Singular = true;
        return out;
    }
    double A[5][5];
    double b[5];
    double r[5];  // running residual, starting as the right side
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) A[i][j] = sys.A[i][j];
        b[i] = sys.b[i];
        r[i] = sys.b[i];
    }
    for (;;) {
        // Forward elimination.
        for (int k = 0; k < n - 1; ++k) {
            // Only an exact zero is caught; a very small pivot is still divided by, and the later
            // passes reduce the rounding error.
            if (A[k][k] == 0) {
                out.Singular = true;
                return out;
            }
            for (int i = k + 1; i < n; ++i) {
                const double f = A[i][k] / A[k][k];
                A[i][k] = 0;
                for (int j = k + 1; j < n; ++j) A[i][j] -= f * A[k][j];
                b[i] -= f * b[k];
            }
        }
        // Back substitution; the correction ends up in b.
        if (A[n - 1][n - 1] == 0) {
            out.Singular = true;
            return out;
        }
        b[n - 1] = b[n - 1] / A[n - 1][n - 1];
        for (int k = n - 2; k >= 0; --k) {
            // The sum is kept in long double so that cancellation costs fewer digits.
            long double s = b[k];
            for (int j = k + 1; j < n; ++j) s -= static_cast<long double>(A[k][j]) * b[j];
            b[k] = static_cast<double>(s / A[k][k]);
        }
        // Apply the correction, restore the matrix and update the residual.
        for (int i = 0; i < n; ++i) {
            out.x[i] += b[i];
            long double s = r[i];
            for (int j = 0; j < n; ++j) {
                // Elimination has overwritten A, and both the residual and the next pass need the
                // original coefficients.
                A[i][j] = sys.A[i][j];
                s -= static_cast<long double>(A[i][j]) * b[j];
            }
            r[i] = static_cast<double>(s);
        }
        ++out.Passes;
        // Checked before the residual, so a system that does not settle still ends after three
        // passes.
        if (out.Passes >= 3) return out;
        bool small = true;
        for (int i = 0; i < n; ++i)
            if (!(std::fabs(r[i]) <= 1e-9)) small = false;
        if (small) return out;
        for (int i = 0; i < n; ++i) b[i] = r[i];
    }
}

}  // namespace travik
