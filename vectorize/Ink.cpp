/*
 * Sorts the pixels of a scanned drawing into ink, ink edge, paper and foreign ink by their
 * distance in Lab colour space. Packed RGB goes through a linearizing table and a fast cube root
 * to Lab, where the paper is estimated as a median and the ink is picked near a given pixel. An
 * InkModel built from those two colours then measures other colours against the straight line from
 * paper to ink. The model keeps no link to the scan, so a different paper tone needs a new model.
 */
#include "vectorize/Ink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace travik {

namespace {

// Linear light for the 256 channel bytes, so converting a pixel needs no pow. Byte 10 (0.0392)
// takes the straight segment and gives about 0.00304; byte 11 (0.0431) is the first on the power
// curve.
struct LinearTable {
    std::array<float, 256> v;
    LinearTable() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            v[static_cast<size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
    }
};
const LinearTable kLinear;

// The cube root for the Lab companding: a first guess from the float's bits, then two Newton
// steps (relative error under 1e-6 on the range used).
inline float Cbrt(float x) {
    // Dividing the bits by 3 roughly divides the exponent by 3, and the added constant puts the
    // bias back. For x = 1 the guess is about 0.981, and the Newton steps bring it to 1.0004 and
    // then to 1 within float precision. x must be positive, which LabF ensures.
    std::uint32_t i;
    std::memcpy(&i, &x, 4);
    i = i / 3 + 709921077u;
    float y;
    std::memcpy(&y, &i, 4);
    y = y - (y * y * y - x) / (3 * y * y);
    y = y - (y * y * y - x) / (3 * y * y);
    return y;
}

inline float LabF(float t) {
    // The two branches meet at kEps: kKappa * kEps is 8, and (8 + 16) / 116 equals the cube root,
    // 6/29.
    constexpr float kEps = 216.0f / 24389.0f, kKappa = 24389.0f / 27.0f;
    return t > kEps ? Cbrt(t) : (kKappa * t + 16) / 116;
}

}  // namespace

Lab RgbToLab(std::uint32_t rgb) {
    const float r = kLinear.v[(rgb >> 16) & 0xFF], g = kLinear.v[(rgb >> 8) & 0xFF],
                b = kLinear.v[rgb & 0xFF];
    // The divisors are the sums of their rows' weights, so equal channels give x = y = z and greys
    // get a and b near 0; white comes out as L = 100.
    const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
    const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float DeltaE(const Lab& p, const Lab& q) {
    const float dl = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

Lab PaperColour(const ScanPixels& scan, int u0, int v0, int u1, int v1) {
    u0 = std::max(u0, 0);
    v0 = std::max(v0, 0);
    u1 = std::min(u1, scan.width);
    v1 = std::min(v1, scan.height);
    if (scan.empty() || u1 <= u0 || v1 <= v0) return {100, 0, 0};
    // About 40 000 samples on a grid, whatever the size.
    const double area = static_cast<double>(u1 - u0) * (v1 - v0);
    // A 400 x 400 window gives step 2 and 40 000 samples. The step is rounded down, so 300 x 300
    // still reads all its 90 000 pixels.
    const int step = std::max(1, static_cast<int>(std::sqrt(area / 40000.0)));
    std::vector<float> L, A, B;
    for (int v = v0 + step / 2; v < v1; v += step)
        for (int u = u0 + step / 2; u < u1; u += step) {
            const Lab c = RgbToLab(scan.at(u, v));
            L.push_back(c.L);
            A.push_back(c.a);
            B.push_back(c.b);
        }
    // A very thin window can miss the grid: 640 000 x 1 gives step 4, and the first row would be
    // v0 + 2, already past v1.
    if (L.empty()) return RgbToLab(scan.at(u0, v0));
    const auto median = [](std::vector<float>& x) {
        std::nth_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(x.size() / 2), x.end());
        return x[x.size() / 2];
    };
    // Medians keep drawn lines from tinting the paper while they cover well under half of the
    // samples. They are taken per component, so the result need not be a colour present in the
    // scan.
    return {median(L), median(A), median(B)};
}

std::uint32_t PickInkColour(const ScanPixels& scan, int u, int v, int radius) {
    if (scan.empty()) return 0;
    u = std::clamp(u, 0, scan.width - 1);
    v = std::clamp(v, 0, scan.height - 1);
    const Lab paper = PaperColour(scan, u - 200, v - 200, u + 200, v + 200);
    const int ua = std::max(0, u - radius), ub = std::min(scan.width - 1, u + radius);
    const int va = std::max(0, v - radius), vb = std::min(scan.height - 1, v + radius);
    std::uint32_t best = scan.at(u, v) & 0xFFFFFF;
    // Starts below any distance, so the first pixel is taken even when it equals the paper.
    float bestDist = -1;
    for (int y = va; y <= vb; ++y)
        for (int x = ua; x <= ub; ++x) {
            const float d = DeltaE(RgbToLab(scan.at(x, y)), paper);
            if (d > bestDist) {
                bestDist = d;
                best = scan.at(x, y) & 0xFFFFFF;
            }
        }
    const Lab bestLab = RgbToLab(best);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = va; y <= vb; ++y)
        for (int x = ua; x <= ub; ++x) {
            const std::uint32_t c = scan.at(x, y);
            // Averaging the pixels close to the extreme one evens out noise without mixing in
            // paper or blended edges. The extreme pixel matches itself, so n is at least 1 once
            // the window holds a pixel.
            if (DeltaE(RgbToLab(c), bestLab) > 10) continue;
            r += (c >> 16) & 0xFF;
            g += (c >> 8) & 0xFF;
            b += c & 0xFF;
            ++n;
        }
    const auto channel = [n](double s) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(s / n), 0L, 255L));
    };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

InkModel::InkModel(std::uint32_t inkRgb, Lab paper, double tolerance)
    : ink_(RgbToLab(inkRgb)), paper_(paper), tol_(static_cast<float>(tolerance)) {
    // The vector from paper to ink; its squared length is 0 when the two colours coincide, and the
    // methods below test for that before dividing.
    axis_[0] = ink_.L - paper_.L;
    axis_[1] = ink_.a - paper_.a;
    axis_[2] = ink_.b - paper_.b;
    axisLen2_ = axis_[0] * axis_[0] + axis_[1] * axis_[1] + axis_[2] * axis_[2];
}

// Projects the colour on the paper-ink axis: t is 0 at paper, 1 at ink, and off2 is the squared
// distance from the axis. With paper L 90, ink L 20 and tolerance 12, all neutral, L 48 gives t =
// 0.6 and is Edge. L 70 gives t = 0.29 and is Paper, although its distance of 20 would otherwise
// make it Other; hence the order of the tests.
InkClass InkModel::Classify(const Lab& c) const {
    if (DeltaE(c, ink_) <= tol_) return InkClass::Core;
    const float d[3] = {c.L - paper_.L, c.a - paper_.a, c.b - paper_.b};
    const float fromPaper = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (axisLen2_ > 0) {
        const float t = (d[0] * axis_[0] + d[1] * axis_[1] + d[2] * axis_[2]) / axisLen2_;
        float off2 = 0;
        for (int k = 0; k < 3; ++k) {
            const float e = d[k] - t * axis_[k];
            off2 += e * e;
        }
        if (t >= 0.5f && t <= 1.3f && off2 <= tol_ * tol_) return InkClass::Edge;
        // The faint halo of a line of this ink is paper with a little of the ink.
        if (t >= 0 && t < 0.5f && off2 <= tol_ * tol_ / 4) return InkClass::Paper;
    }
    // Paper noise stays paper; any colour clearly off the paper is another ink.
    return fromPaper > std::max(10.0f, tol_ / 3) ? InkClass::Other : InkClass::Paper;
}

float InkModel::Coverage(std::uint32_t rgb) const {
    if (axisLen2_ <= 0) return 0;
    const Lab c = RgbToLab(rgb);
    const float d[3] = {c.L - paper_.L, c.a - paper_.a, c.b - paper_.b};
    float t = (d[0] * axis_[0] + d[1] * axis_[1] + d[2] * axis_[2]) / axisLen2_;
    float off2 = 0;
    for (int k = 0; k < 3; ++k) {
        const float e = d[k] - t * axis_[k];
        off2 += e * e;
    }
    // Squared form of 1.5 tolerances, wider than the limit Classify sets for Edge. Colours further
    // off the axis count as no ink, however dark; the rest give t, so L 48 in the example above
    // yields 0.6.
    if (off2 > 2.25f * tol_ * tol_) return 0;
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace travik
