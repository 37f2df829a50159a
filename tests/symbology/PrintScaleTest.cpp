// The print scale dialog's rules, the pixels per metre of a device and the print's size.
#include <gtest/gtest.h>

#include <optional>

#include "symbology/PrintScale.h"

namespace travik {
namespace {

TEST(PrintScale, TheDenominatorComesFromTheTypedTextTheButtonOrTheView) {
    struct Case {
        int button;
        bool arbitrary;
        const char* typed;
        double current;
        std::optional<double> expected;
    } cases[] = {
        {-1, false, "", 7345, 7345},  // nothing chosen: the scale of the view
        {0, false, "", 7345, 500},
        {1, false, "", 7345, 1000},
        {4, false, "", 7345, 10000},
        {2, true, "2500", 7345, 2500},  // the typed one wins over the button
        {-1, true, "2500,5", 7345, 2500.5},
        {-1, true, " 25000.25 ", 7345, 25000.25},
        {-1, true, "", 7345, std::nullopt},
        {-1, true, "abc", 7345, std::nullopt},
        {-1, true, "1:1000", 7345, std::nullopt},
        {-1, true, "0", 7345, std::nullopt},
        {-1, true, "-200", 7345, std::nullopt},
        {-1, false, "", 0, std::nullopt},  // a view without a scale
        {7, false, "", 1234, 1234},        // a button index out of range chooses nothing
    };
    for (const Case& k : cases) {
        PrintScaleChoice c;
        c.ScaleButton = k.button;
        c.Arbitrary = k.arbitrary;
        c.ArbitraryText = k.typed;
        EXPECT_EQ(ResolvePrintScale(c, k.current), k.expected)
            << k.button << " " << k.arbitrary << " '" << k.typed << "'";
    }
}

TEST(PrintScale, PixelsPerMetreGiveTrueMillimetresOnEveryDevice) {
    for (const double dpi : {72.0, 300.0, 600.0, 1200.0, 2400.0})
        for (const double d : {500.0, 1000.0, 10000.0, 2500.5}) {
            const double p = PrintPixelsPerMetre(dpi, d);
            // 100 m of ground is 100 m / d of paper, in the device's pixels.
            EXPECT_NEAR(100 * p, 100.0 / d * 1000 / 25.4 * dpi, 1e-9) << dpi << " " << d;
        }
    EXPECT_NEAR(PrintPixelsPerMetre(600, 1000), 600.0 / 254 * 10, 1e-12);
}

TEST(PrintScale, SizeOfThePrintOnPaperInMillimetres) {
    ViewState v;
    v.XMin = 6000000, v.XMax = 6001000;  // 1000 m north-south
    v.YMin = 500, v.YMax = 2000;         // 1500 m east-west
    EXPECT_EQ(PrintSizeOnPaper(v, 1000), (SizeMm{1500, 1000}));
    EXPECT_EQ(PrintSizeOnPaper(v, 10000), (SizeMm{150, 100}));
    EXPECT_TRUE(PrintLandscape(v));
    v.XMin = 5999000;
    EXPECT_FALSE(PrintLandscape(v));  // 2000 tall, 1500 wide
    EXPECT_EQ(PaperSheet(PaperFormat::A3), (SizeMm{297, 420}));
    EXPECT_EQ(PaperSheet(PaperFormat::A1), (SizeMm{594, 841}));
}

TEST(PrintScale, MillimetresWithOneDecimalInFourCharacters) {
    struct Case {
        double mm;
        const char* text;
    } cases[] = {
        {1765.8, "1765.8"}, {1500, "1500.0"}, {5.25, " 5.2"}, {5.35, " 5.3"},
        {0.04, " 0.0"},     {12.96, "13.0"},  {-3.5, "-3.5"},
    };
    for (const Case& k : cases) EXPECT_EQ(FormatMm(k.mm), k.text) << k.mm;
}

// A print larger than its sheet: whether the sheet turned takes it, the scale of two
// significant digits at which it fits, and the fewest pieces of a sheet each.
TEST(PrintScale, WhatMakesAPrintFitItsSheet) {
    struct Case {
        const char* what;
        double eastWest, northSouth;  // metres of ground
        double denominator;
        SizeMm sheet;
        bool fits, otherFits;
        double fittingScale;
        bool fittingLandscape;
        int columns, rows;
        bool piecesLandscape;
    } cases[] = {
        // 403 x 464 mm at 1:10 000 on A3 as the print turns it (portrait, taller than wide).
        {"a sheet of 403 x 464 mm on A3", 4030, 4640, 10000, {297, 420}, false, false, 14000,
         false, 1, 2, true},
        {"fits", 2900, 4100, 10000, {297, 420}, true, false, 10000, false, 1, 1, false},
        {"exactly the sheet", 2970, 4200, 10000, {297, 420}, true, false, 10000, false, 1, 1, false},
        // The printer's dialog turned the sheet: the other way takes it whole.
        {"turned wrong in the printer dialog", 4000, 2500, 10000, {297, 420}, false, true, 10000,
         true, 1, 1, true},
        {"A1 at 1:1000", 1500, 1000, 1000, {841, 594}, false, false, 1800, true, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewState v;
        v.XMin = 6000000;
        v.XMax = v.XMin + c.northSouth;
        v.YMin = 7400000;
        v.YMax = v.YMin + c.eastWest;
        const PrintFit f = JudgePrintFit(v, c.denominator, c.sheet);
        EXPECT_EQ(f.Fits, c.fits);
        EXPECT_EQ(f.OtherFits, c.otherFits);
        EXPECT_DOUBLE_EQ(f.FittingScale, c.fittingScale);
        EXPECT_EQ(f.FittingLandscape, c.fittingLandscape);
        EXPECT_EQ(f.Columns, c.columns);
        EXPECT_EQ(f.Rows, c.rows);
        EXPECT_EQ(f.PiecesLandscape, c.piecesLandscape);
    }
    // The format's sheet is turned as the print turns it.
    ViewState v;
    v.XMax = 4640;
    v.YMax = 4030;
    const PrintFit a3 = JudgePrintFit(v, 10000, PaperFormat::A3);
    EXPECT_EQ(a3.Sheet, (SizeMm{297, 420}));
    EXPECT_FALSE(a3.Fits);
}

}  // namespace
}  // namespace travik
