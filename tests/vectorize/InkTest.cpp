// Telling one ink's pixels from the paper and from other inks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vectorize/Ink.h"

namespace travik {
namespace {

constexpr std::uint32_t kPaper = 0xF2ECDA, kBrown = 0x9A5A2A;

// Mixes each 8-bit channel on its own: k = 0 gives a, k = 1 gives b. Half paper and half brown is
// 0xC6A382: red (242 + 154) / 2 = 198, green 163, blue 130. The top byte of the result stays zero.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, double k) {
    std::uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
        const double ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
        // With k from 0 to 1 the rounded value stays within 0 to 255, so the OR cannot spill into
        // the next channel.
        out |= static_cast<std::uint32_t>(std::lround(ca * (1 - k) + cb * k)) << s;
    }
    return out;
}

TEST(RgbToLab, KnownColours) {
    // The red and blue rows also pin the byte order: red is the high byte, and swapping the two
    // would fail both.
    const struct {
        std::uint32_t rgb;
        float L, a, b;
    } cases[] = {{0xFFFFFF, 100, 0, 0},
                 {0x000000, 0, 0, 0},
                 {0xFF0000, 53.24f, 80.09f, 67.20f},
                 {0x0000FF, 32.30f, 79.19f, -107.86f},
                 {0x808080, 53.59f, 0, 0}};
    for (const auto& c : cases) {
        const Lab lab = RgbToLab(c.rgb);
        EXPECT_NEAR(lab.L, c.L, 0.05) << std::hex << c.rgb;
        EXPECT_NEAR(lab.a, c.a, 0.05) << std::hex << c.rgb;
        EXPECT_NEAR(lab.b, c.b, 0.05) << std::hex << c.rgb;
    }
}

TEST(InkModel, ClassifiesInkBlendsPaperAndOtherInks) {
    const InkModel ink(kBrown, RgbToLab(kPaper), 20);
    const struct {
        const char* what;
        std::uint32_t rgb;
        InkClass expected;
    } cases[] = {
        {"the ink", kBrown, InkClass::Core},
        {"the ink a little off", 0x9E5E30, InkClass::Core},
        {"the paper", kPaper, InkClass::Paper},
        {"paper noise", 0xEEE8D6, InkClass::Paper},
        {"the edge of a line: 60 % ink", Blend(kPaper, kBrown, 0.6), InkClass::Edge},
        {"the halo of a line: 20 % ink", Blend(kPaper, kBrown, 0.2), InkClass::Paper},
        {"a black road", 0x202020, InkClass::Other},
        {"a blue river", 0x2C78C8, InkClass::Other},
        {"a grey grid line blurred", 0xA8A49A, InkClass::Other},
        {"black over the edge of the ink", Blend(kBrown, 0x202020, 0.6), InkClass::Other},
    };
    // The last case mixes no paper in: 0x513724 keeps a brown tint but is darker than the ink
    // itself.
    for (const auto& c : cases) EXPECT_EQ(ink.Classify(c.rgb), c.expected) << c.what;
}

TEST(InkModel, CoverageFollowsTheBlendAndIgnoresOtherInks) {
    const InkModel ink(kBrown, RgbToLab(kPaper), 20);
    EXPECT_NEAR(ink.Coverage(kPaper), 0, 0.02);
    EXPECT_NEAR(ink.Coverage(kBrown), 1, 0.02);
    // Lab is not linear in RGB, so a blend's coverage is near, not at, its share.
    EXPECT_NEAR(ink.Coverage(Blend(kPaper, kBrown, 0.5)), 0.5, 0.12);
    EXPECT_LT(ink.Coverage(Blend(kPaper, kBrown, 0.3)), ink.Coverage(Blend(kPaper, kBrown, 0.7)));
    // Exactly zero, with no tolerance: another ink must not count as even a faint share of this
    // one.
    EXPECT_EQ(ink.Coverage(0x2C78C8), 0);
}

TEST(PickInkColour, TakesTheLineNotThePaperBesideIt) {
    const int w = 60, h = 40;
    std::vector<std::uint32_t> px(w * h, 0xFF000000u | kPaper);
    // Row 20 is pure ink and row 21 half ink, so averaging the two rows would miss the brown.
    for (int x = 0; x < w; ++x) {
        px[20 * w + x] = 0xFF000000u | kBrown;
        px[21 * w + x] = 0xFF000000u | Blend(kPaper, kBrown, 0.5);
    }
    const ScanPixels scan{px.data(), static_cast<size_t>(w), w, h};
    // A press two pixels off the line still finds it.
    const std::uint32_t picked = PickInkColour(scan, 30, 18);
    EXPECT_LT(DeltaE(RgbToLab(picked), RgbToLab(kBrown)), 3) << std::hex << picked;
    // Two of the 40 rows are not paper; a plain mean over the area would be off by more than 1.
    EXPECT_LT(DeltaE(PaperColour(scan, 0, 0, w, h), RgbToLab(kPaper)), 1);
}

}  // namespace
}  // namespace travik
