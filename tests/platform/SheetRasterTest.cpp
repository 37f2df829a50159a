// The scan kept in its compact form: which form each kind of scan takes, and that putting it
// back and tracing over it give every pixel exactly as loaded.
#include "platform/qt/SheetRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace travik {
namespace {

using Form = SheetRaster::Form;

// Tall enough for the rows to be shared among several threads, and for a colour scan to
// have more bands than tracing keeps taken apart.
constexpr int kWidth = 97, kHeight = 700;

QImage Scan(const std::function<QRgb(int x, int y)>& pixel) {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) img.setPixel(x, y, pixel(x, y));
    return img;
}

QRgb Noise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

struct Case {
    const char* name;
    std::function<QRgb(int, int)> pixel;
    Form form;
    // Bytes held a pixel at the most: the one-byte forms take exactly one; colour compresses
    // below one byte where neighbours are alike, and stays at three for noise.
    double bytesPerPixel;
};

TEST(SheetRaster, EachScanTakesTheSmallestFormThatGivesEveryPixelBack) {
    const Case cases[] = {
        {"grey levels", [](int x, int y) { const int g = Noise(x, y) & 0xFF; return qRgb(g, g, g); },
         Form::Grey, 1},
        {"black and white", [](int x, int y) { return (x + y) % 3 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); },
         Form::Grey, 1},
        {"256 colours", [](int x, int y) { return qRgb(Noise(x, y) & 0xFF, 10, 200); }, Form::Indexed, 1},
        {"two colours, not grey",
         [](int x, int) { return x < 50 ? qRgb(200, 180, 120) : qRgb(20, 40, 60); }, Form::Indexed, 1},
        {"257 colours", [](int x, int y) {
             const int n = (x + y * kWidth) % 257;
             return qRgb(n & 0xFF, n >> 8, 7);
         }, Form::Colour, 1},
        // Grey in its upper rows, one coloured pixel in its last: the threads' findings
        // are put together.
        {"grey but for one pixel at the bottom",
         [](int x, int y) { return y == kHeight - 1 && x == kWidth - 1 ? qRgb(1, 2, 3) : qRgb(x, x, x); },
         Form::Indexed, 1},
        // Each band of rows has few colours, the whole scan too many.
        {"few colours a band, many in all",
         [](int x, int y) { return qRgb(y % 256, y / 256, x % 2); }, Form::Colour, 1},
        {"every colour", [](int x, int y) { return Noise(x, y) | 0xFF000000u; }, Form::Colour, 3},
        // Bands that compress well above, noise below: both kinds of band in one scan.
        {"flat above, noise below",
         [](int x, int y) { return y < kHeight / 2 ? qRgb(x, y % 256, 9) : Noise(x, y) | 0xFF000000u; },
         Form::Colour, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage loaded = Scan(c.pixel);
        const SheetRaster sheet(loaded);
        EXPECT_EQ(sheet.Kind(), c.form);
        EXPECT_EQ(sheet.Size(), loaded.size());
        const double pixels = double{kWidth} * kHeight;
        if (c.form == Form::Colour)
            EXPECT_LE(static_cast<double>(sheet.Bytes()), c.bytesPerPixel * pixels);
        else
            EXPECT_EQ(static_cast<double>(sheet.Bytes()), pixels);

        QImage picture(loaded.size(), QImage::Format_RGB32);
        picture.fill(qRgb(1, 2, 3));
        sheet.PutBack(picture);
        EXPECT_EQ(picture, loaded);
        const ScanPixels scan = sheet.Scan();
        ASSERT_EQ(scan.width, kWidth);
        ASSERT_EQ(scan.height, kHeight);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((scan.at(x, y) | 0xFF000000u) != (loaded.pixel(x, y) | 0xFF000000u)) ++wrong;
        EXPECT_EQ(wrong, 0);
        // Column by column, every row again each time: the rows kept taken apart for
        // tracing are let go and taken apart anew.
        for (int x : {0, kWidth / 2, kWidth - 1})
            for (int y = kHeight - 1; y >= 0; --y)
                if ((scan.at(x, y) | 0xFF000000u) != (loaded.pixel(x, y) | 0xFF000000u)) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SheetRaster, NoScanPutsNothingBackAndGivesNoPixelsToTrace) {
    const SheetRaster none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_TRUE(none.Scan().empty());
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(9, 9, 9));
    none.PutBack(picture);
    EXPECT_EQ(picture.pixel(5, 5), qRgb(9, 9, 9));
    EXPECT_TRUE(SheetRaster(QImage()).IsNull());

    // A picture of another size is left alone rather than written past its end.
    const SheetRaster sheet(Scan([](int, int) { return qRgb(100, 100, 100); }));
    sheet.PutBack(picture);
    EXPECT_EQ(picture.pixel(5, 5), qRgb(9, 9, 9));
}

}  // namespace
}  // namespace travik
