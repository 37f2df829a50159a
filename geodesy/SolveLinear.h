// A small dense linear system solver (up to 5 unknowns): Gaussian elimination without
// pivoting, refined by up to two further passes on the residual.
#pragma once

namespace travik {

struct LinearSystem {
    int n = 0;            // 1 to 5 unknowns
    double A[5][5] = {};  // the matrix, rows first; restored on return
    double b[5] = {};     // the right side
};

struct LinearSolution {
    double x[5] = {};
    int Passes = 0;         // solves performed: 1 to 3
    bool Singular = false;  // a zero pivot was met; x is then not a solution
};

// Solves A x = b. A zero pivot, which plain elimination would divide by, stops the solve
// and is reported as Singular instead of yielding infinities.
LinearSolution SolveLinear(const LinearSystem& sys);

}  // namespace travik
