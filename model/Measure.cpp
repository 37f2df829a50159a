// Measurement of objects.
#include "model/Measure.h"

#include <cmath>

namespace travik {

Measurement Measure(const TObj& obj) {
    Measurement m;
    const auto& v = obj.Vertices;
    const size_t n = v.size();
    for (size_t i = 1; i < n; ++i) {
        const double dx = v[i].X - v[i - 1].X, dy = v[i].Y - v[i - 1].Y;
        m.Length += std::sqrt(dx * dx + dy * dy);
    }
    if (obj.Kind == KindArea && n > 0) {
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            const TXY& next = v[(i + 1) % n];
            // Adding n before subtracting keeps the unsigned index from wrapping when i is 0.
            const TXY& prev = v[(i + n - 1) % n];
            // The square (0,0), (0,10), (10,10), (10,0) sums to 0 + 100 + 100 + 0, halved below to
            // 100.
            sum += v[i].Y * (next.X - prev.X);
        }
        // The sign only tells the direction the vertices run in.
        m.Area = std::fabs(sum) / 2;
    }
    return m;
}

}  // namespace travik
