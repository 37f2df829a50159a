#include "dxf/DxfLayers.h"

#include <algorithm>
#include <cmath>

#include "platform/FileReplace.h"
#include "symbology/LayerLists.h"

namespace travik {

DxfLayerListT BuildDxfLayerList(const LayerFolders& folders,
                                const std::vector<std::string>& tickedNames) {
    DxfLayerListT layers;
    for (const std::string& name : tickedNames) {
        // A list from before a saved name kept its place may hold it twice: one layer.
        if (std::any_of(layers.begin(), layers.end(),
                        [&](const TSloy& s) { return s.LayerName == name; }))
            continue;
        const auto path = DxfLayerFileToRead(folders, name);
        if (!path || !FileExists(*path)) continue;
        DxfLayerFile f = ReadDxfLayerFile(*path);
        TSloy s;
        s.LayerName = name;
        s.ColorName = f.ColorName;
        s.Codes = std::move(f.Codes);
        s.CodeCount = static_cast<int>(s.Codes.size());
        layers.push_back(std::move(s));
    }
    return layers;
}

// A code listed in two layers goes to the earlier one, so the order of the list decides. The
// pointer refers into `layers` and holds only while that vector is alive and unchanged.
const TSloy* ALayer(const DxfLayerListT& layers, std::int32_t code) {
    for (const TSloy& s : layers)
        if (std::find(s.Codes.begin(), s.Codes.end(), code) != s.Codes.end()) return &s;
    return nullptr;
}

namespace {

constexpr TColor Rgb(int r, int g, int b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

// One entry of the hue ramps 10..249. The published index rounds the shades of value 165
// whose exact component ends in .75 or .375 up where every other component is cut down;
// those are the 18 entries a plain truncation would get one too low.
TColor RampColor(int n) {
    static constexpr int kValues[] = {255, 165, 127, 76, 38};
    // The tens of n pick the hue in steps of 15 degrees and the last digit the shade: 42 has hue
    // 45, value 165 and full saturation, so x is 165 * 0.75 = 123.75 and the result is (165, 124,
    // 0).
    const double hue = 15.0 * (n / 10 - 1);
    const int v = kValues[(n % 10) / 2];
    const double sat = n % 2 == 0 ? 1.0 : 0.5;
    const double c = v * sat;
    const double h = hue / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    auto comp = [v](double value) {
        const double exact = value;
        int t = static_cast<int>(std::floor(exact));
        const double frac = exact - t;
        // h is a multiple of 0.25, so these fractions come out exact in binary and can be compared
        // with ==.
        if (v == 165 && (frac == 0.75 || frac == 0.375)) ++t;
        return t;
    };
    return Rgb(comp(r + m), comp(g + m), comp(b + m));
}

std::array<TColor, 256> MakePalette() {
    std::array<TColor, 256> p{};
    p[0] = Rgb(0, 0, 0);
    p[1] = Rgb(255, 0, 0);
    p[2] = Rgb(255, 255, 0);
    p[3] = Rgb(0, 255, 0);
    p[4] = Rgb(0, 255, 255);
    p[5] = Rgb(0, 0, 255);
    p[6] = Rgb(255, 0, 255);
    p[7] = Rgb(0, 0, 0);
    p[8] = Rgb(76, 76, 76);
    p[9] = Rgb(165, 165, 165);
    for (int n = 10; n <= 249; ++n) p[n] = RampColor(n);
    static constexpr int kGreys[] = {84, 118, 152, 186, 220, 255};
    for (int i = 0; i < 6; ++i) p[250 + i] = Rgb(kGreys[i], kGreys[i], kGreys[i]);
    return p;
}

}  // namespace

const std::array<TColor, 256>& AciPalette() {
    static const std::array<TColor, 256> palette = MakePalette();
    return palette;
}

int AciColorNumber(TColor pen) {
    const auto& p = AciPalette();
    // The lowest number wins: pure red is found at 1, not at 10, which has the same colour. Since
    // 0 is also black's own number, a result of 0 does not tell black from no match.
    for (int i = 0; i < 256; ++i)
        if (p[i] == pen) return i;
    return 0;
}

int NearestAciColor(TColor colour) {
    const auto& p = AciPalette();
    auto part = [](TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    int best = 7;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        long d = 0;
        for (int shift : {0, 8, 16}) {
            const long e = part(p[i], shift) - part(colour, shift);
            d += e * e;
        }
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

const std::array<GridColor, 16>& ColorGridColors() {
    static constexpr std::array<GridColor, 16> kGrid{{
        {"clBlack", Rgb(0, 0, 0)},        {"clMaroon", Rgb(128, 0, 0)},
        {"clGreen", Rgb(0, 128, 0)},      {"clOlive", Rgb(128, 128, 0)},
        {"clNavy", Rgb(0, 0, 128)},       {"clPurple", Rgb(128, 0, 128)},
        {"clTeal", Rgb(0, 128, 128)},     {"clGray", Rgb(128, 128, 128)},
        {"clSilver", Rgb(192, 192, 192)}, {"clRed", Rgb(255, 0, 0)},
        {"clLime", Rgb(0, 255, 0)},       {"clYellow", Rgb(255, 255, 0)},
        {"clBlue", Rgb(0, 0, 255)},       {"clFuchsia", Rgb(255, 0, 255)},
        {"clAqua", Rgb(0, 255, 255)},     {"clWhite", Rgb(255, 255, 255)},
    }};
    return kGrid;
}

int LayerColorNumber(const std::string& colorName) {
    struct Entry {
        const char* name;
        int index;
    };
    // clMaroon takes index 6, the one entry of the number table no other name reaches
    // (number 10, AutoCAD's pure red ramp); every unknown name falls to black.
    static constexpr Entry kIndex[] = {
        {"clWhite", 0},  {"clBlue", 1},  {"clGreen", 2},  {"clTeal", 3},   {"clRed", 4},
        {"clFuchsia", 5}, {"clMaroon", 6}, {"clSilver", 7}, {"clGray", 8},  {"clAqua", 9},
        {"clLime", 10},  {"clOlive", 11}, {"clPurple", 12}, {"clNavy", 13}, {"clYellow", 14},
        {"clBlack", 15},
    };
    static constexpr int kNumber[16] = {15, 5, 2, 6, 1, 1, 10, 0, 8, 4, 11, 14, 9, 13, 3, 0};
    int index = 15;
    for (const Entry& e : kIndex)
        if (colorName == e.name) index = e.index;
    // 0 is "by block", which means nothing for a layer: AutoCAD's own black (or white on a
    // dark background) is 7.
    return kNumber[index] == 0 ? 7 : kNumber[index];
}

}  // namespace travik
