// The scan kept in its compact form: which form each kind of scan takes, and that putting it
// back and tracing over it give every pixel exactly as loaded.
#include "platform/qt/SheetRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>

#include "platform/JpegEncode.h"
#include "platform/qt/RasterPicture.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"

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

// Every pixel of the sheet comes back as loaded: put back over a picture of another colour,
// and read for tracing row by row, then column by column (the bands kept taken apart for
// tracing let go and taken apart anew).
void ExpectGivesBack(const SheetRaster& sheet, const QImage& loaded) {
    QImage picture(loaded.size(), QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    sheet.PutBack(picture);
    EXPECT_EQ(picture, loaded);
    const ScanPixels scan = sheet.Scan();
    ASSERT_EQ(scan.width, loaded.width());
    ASSERT_EQ(scan.height, loaded.height());
    int wrong = 0;
    for (int y = 0; y < loaded.height(); ++y)
        for (int x = 0; x < loaded.width(); ++x)
            if ((scan.at(x, y) | 0xFF000000u) != (loaded.pixel(x, y) | 0xFF000000u)) ++wrong;
    EXPECT_EQ(wrong, 0);
    for (int x : {0, loaded.width() / 2, loaded.width() - 1})
        for (int y = loaded.height() - 1; y >= 0; --y)
            if ((scan.at(x, y) | 0xFF000000u) != (loaded.pixel(x, y) | 0xFF000000u)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

// Tracing that runs out of memory while a band is taken apart (the window's command stops
// with its message and the window goes on): the next trace over the same rows gets them,
// not rows the failed one never put in.
TEST(SheetRaster, RowsForTracingThatFoundNoMemoryAreTakenApartByTheNextAsk) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no memory limit under the sanitizers";
    const int width = 20000, height = 48;
    QImage loaded(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) loaded.setPixel(x, y, Noise(x, y) | 0xFF000000u);
    const std::string result = test::RunWithLimit(RLIMIT_AS, RLIM_INFINITY, [&] {
        const SheetRaster sheet(loaded);
        if (sheet.Kind() != Form::Colour) throw std::runtime_error("not the colour form");
        const ScanPixels scan = sheet.Scan();
        // Every byte the limit leaves is taken before the ask, so none is there for the band.
        test::LimitMemoryTo(16u << 20);
        auto hog = std::make_unique<test::MemoryHog>();
        bool short_ = false;
        try {
            (void)scan.rows->Row(20);
        } catch (const std::bad_alloc&) {
            short_ = true;
        }
        hog.reset();
        test::LiftMemoryLimit();
        if (!short_) throw std::runtime_error("the band found memory after all");
        for (int y : {20, 16, 31, 20, 0, 47}) {
            const std::uint8_t* row = scan.rows->Row(y);
            for (int x = 0; x < width; ++x) {
                const QRgb p = loaded.pixel(x, y);
                if (row[3 * x] != qRed(p) || row[3 * x + 1] != qGreen(p) || row[3 * x + 2] != qBlue(p))
                    throw std::runtime_error("row " + std::to_string(y) + " differs at " + std::to_string(x));
            }
        }
    });
    EXPECT_EQ(result, "done");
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

        ExpectGivesBack(sheet, loaded);
    }
}

// Compressed bands of any width, down to bands too small to be worth compressing.
TEST(SheetRaster, ACompressedSheetOfAnyWidthGivesEveryPixelBack) {
    for (int width : {1, 2, 15, 16, 17, 31, 32, 33, 250}) {
        SCOPED_TRACE(width);
        QImage loaded(width, 600, QImage::Format_RGB32);
        for (int y = 0; y < loaded.height(); ++y)
            for (int x = 0; x < width; ++x)
                loaded.setPixel(x, y, qRgb((x + y) % 256, (y / 3) % 256, (5 * x + y / 7) % 256));
        const SheetRaster sheet(loaded);
        ASSERT_EQ(sheet.Kind(), Form::Colour);
        // Compressed, but where a band of 16 rows is too small for that to pay.
        if (width >= 15) {
            EXPECT_LE(static_cast<double>(sheet.Bytes()), 1.5 * width * loaded.height());
        }
        ExpectGivesBack(sheet, loaded);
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

// A scanned sheet in miniature: paper with a little noise, lines of a few inks across it.
void PaperAndLines(int width, int channels, int y, std::uint8_t* row) {
    for (int x = 0; x < width; ++x) {
        const int n = static_cast<int>(Noise(x, y) & 7);
        int r = 236 - n, g = 228 - n, b = 205 - n;
        if ((x + 2 * y) % 97 < 3) r = 40, g = 90, b = 170;   // blue, slanting
        if ((3 * x - y + 1000) % 151 < 2) r = 150, g = 80, b = 40;  // brown, the other way
        if (y % 64 == 5) r = g = b = 30;  // black, across
        std::uint8_t* p = row + static_cast<std::size_t>(x) * channels;
        if (channels == 1) {
            p[0] = static_cast<std::uint8_t>((r + g + b) / 3);
        } else if (channels == 3) {
            p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g), p[2] = static_cast<std::uint8_t>(b);
        } else {
            // Inverted CMYK, as written with the Adobe marker: the light each ink leaves.
            p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g), p[2] = static_cast<std::uint8_t>(b);
            p[3] = static_cast<std::uint8_t>(255 - n * 3);
        }
    }
}

void WriteSheet(const std::string& path, int width, int height, const JpegEncodeOptions& o) {
    WriteJpegFile(path, width, height, o, [&](int y, std::uint8_t* row) {
        PaperAndLines(width, o.components, y, row);
    });
}

struct JpegCase {
    const char* name;
    int width, height;
    JpegEncodeOptions options;
};

// A colour JPEG keeps its rows as bands of its own coefficients, every band found exact, in
// about the bytes of the file; and gives every pixel back as loaded.
TEST(SheetRasterJpeg, EveryKindOfColourJpegIsKeptAsBandsThatGiveEveryPixelBack) {
    const JpegCase cases[] = {
        {"4:2:0", 300, 700, {.quality = 90}},
        {"4:2:2", 300, 700, {.quality = 90, .hSampling = 2, .vSampling = 1}},
        {"4:4:4", 300, 700, {.quality = 90, .hSampling = 1, .vSampling = 1}},
        {"4:4:0", 300, 700, {.quality = 90, .hSampling = 1, .vSampling = 2}},
        // Blocks of 32 rows: the bands are whole rows of them.
        {"4:1:0, chroma a quarter down", 300, 700, {.quality = 90, .hSampling = 2, .vSampling = 4}},
        {"progressive 4:2:0", 300, 700, {.quality = 90, .progressive = true}},
        {"restart markers", 300, 700, {.quality = 90, .restartRows = 1}},
        // Neither side a whole number of blocks; the last band short.
        {"odd size 4:2:0", 333, 651, {.quality = 85}},
        {"odd size 4:2:2", 37, 263, {.quality = 85, .hSampling = 2, .vSampling = 1}},
        {"narrower than a block", 5, 300, {.quality = 85}},
        {"a single band", 120, 90, {.quality = 85}},
        {"CMYK, Adobe's inverted", 200, 400, {.quality = 90, .components = 4}},
        {"YCCK", 200, 400, {.quality = 90, .components = 4, .ycck = true}},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file("sheet.jpg");
        WriteSheet(path, c.width, c.height, c.options);
        JpegBands bands = CutJpegIntoBands(path, SheetRaster::kJpegBandRows);
        ASSERT_FALSE(bands.empty());
        const QImage loaded = LoadRasterPicture(path);
        ASSERT_EQ(loaded.size(), QSize(c.width, c.height));
        const SheetRaster sheet(loaded, std::move(bands));
        EXPECT_EQ(sheet.Kind(), Form::Colour);
        EXPECT_EQ(sheet.JpegRows(), c.height);
        // The file's own coding, less its markers and tables, plus the rows of chroma about
        // each band: never far above the file.
        const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
        EXPECT_LT(static_cast<double>(sheet.Bytes()), 1.3 * fileBytes + 2000.0);
        ExpectGivesBack(sheet, loaded);
    }
}

TEST(SheetRasterJpeg, AGreyJpegIsKeptAsOneByteAPixel) {
    test::TempDir dir;
    const std::string path = dir.file("grey.jpg");
    WriteSheet(path, 300, 500, {.quality = 90, .components = 1});
    EXPECT_TRUE(CutJpegIntoBands(path, SheetRaster::kJpegBandRows).empty());
    const QImage loaded = LoadRasterPicture(path);
    const SheetRaster sheet(loaded, CutJpegIntoBands(path, SheetRaster::kJpegBandRows));
    EXPECT_EQ(sheet.Kind(), Form::Grey);
    EXPECT_EQ(sheet.JpegRows(), 0);
    ExpectGivesBack(sheet, loaded);
}

// Bands that do not decode to the rows loaded are never kept: their rows come from the
// loaded picture, and every pixel still comes back exactly.
TEST(SheetRasterJpeg, ABandThatDiffersFromThePictureLoadedTakesTheLoadedRows) {
    test::TempDir dir;
    const int width = 300, height = 700;
    const std::string path = dir.file("sheet.jpg");
    WriteSheet(path, width, height, {.quality = 90});
    JpegBands before = CutJpegIntoBands(path, SheetRaster::kJpegBandRows);
    ASSERT_FALSE(before.empty());

    // The file changed on disk between the two reads: a stripe across rows 300 to 309,
    // within the third band of 128 rows.
    WriteJpegFile(path, width, height, {.quality = 90}, [&](int y, std::uint8_t* row) {
        PaperAndLines(width, 3, y, row);
        if (y >= 300 && y < 310)
            for (int x = 0; x < width; ++x) row[3 * x] = 255, row[3 * x + 1] = 0;
    });
    {
        const QImage loaded = LoadRasterPicture(path);
        const SheetRaster sheet(loaded, std::move(before));
        EXPECT_EQ(sheet.Kind(), Form::Colour);
        EXPECT_EQ(sheet.JpegRows(), height - SheetRaster::kJpegBandRows);
        ExpectGivesBack(sheet, loaded);
    }

    // Bands of another picture's size are not used at all.
    {
        const std::string other = dir.file("other.jpg");
        WriteSheet(other, width, height + 16, {.quality = 90});
        const QImage loaded = LoadRasterPicture(path);
        const SheetRaster sheet(loaded, CutJpegIntoBands(other, SheetRaster::kJpegBandRows));
        EXPECT_EQ(sheet.JpegRows(), 0);
        ExpectGivesBack(sheet, loaded);
    }

    // A progressive file that ends early: its missing refinements are guessed from the
    // blocks about them as the picture is decoded, which no band of whole coefficients
    // reproduces; the rows read are grey past the end. Whatever the bands, the sheet is
    // what was loaded.
    {
        const std::string cut = dir.file("cut.jpg");
        WriteSheet(cut, width, height, {.quality = 90, .progressive = true});
        std::filesystem::resize_file(cut, std::filesystem::file_size(cut) * 2 / 5);
        RasterReadReport read;
        const QImage loaded = LoadRasterPicture(cut, &read);
        JpegBands bands = CutJpegIntoBands(cut, SheetRaster::kJpegBandRows);
        ASSERT_FALSE(bands.empty());
        const SheetRaster sheet(loaded, std::move(bands));
        EXPECT_EQ(sheet.Kind(), Form::Colour);
        EXPECT_LT(sheet.JpegRows(), height);
        ExpectGivesBack(sheet, loaded);
    }
}

// What cannot be cut is simply not: no bands, nothing thrown, nothing printed.
TEST(SheetRasterJpeg, WhatIsNoColourJpegGivesNoBands) {
    test::TempDir dir;
    const std::string png = dir.file("sheet.png");
    ASSERT_TRUE(Scan([](int x, int y) { return Noise(x, y) | 0xFF000000u; }).save(QString::fromStdString(png), "PNG"));
    EXPECT_TRUE(CutJpegIntoBands(png, SheetRaster::kJpegBandRows).empty());
    EXPECT_TRUE(CutJpegIntoBands(dir.file("missing.jpg"), SheetRaster::kJpegBandRows).empty());
    const std::string head = dir.file("head.jpg");
    WriteSheet(head, 300, 300, {.quality = 90});
    std::filesystem::resize_file(head, 200);  // the header only in part
    EXPECT_TRUE(CutJpegIntoBands(head, SheetRaster::kJpegBandRows).empty());
}

}  // namespace
}  // namespace travik
