// The scan as the window shows it: any part at any zoom, painted from the compact sheet.
#include "platform/qt/ScanLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/JpegEncode.h"
#include "platform/qt/RasterPicture.h"
#include "platform/qt/SheetRaster.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

std::uint32_t Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

QImage Picture(int w, int h, const std::function<QRgb(int, int)>& pixel) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y) | 0xFF000000u);
    return img;
}

// A sheet in each of the forms it can be held in, with the picture it was made from.
struct Sheet {
    std::string name;
    QImage loaded;
    std::unique_ptr<SheetRaster> sheet;
    std::string jpeg;  // the file, for a sheet held as JPEG bands
};

// Gentle slopes of colour and a few lines: what reduces to a mean that shows whether each
// frame pixel came from the right part of the sheet.
QRgb Slopes(int x, int y) {
    int r = (x * 3) % 256, g = (y * 2) % 256, b = ((x + y)) % 256;
    if ((x + 2 * y) % 97 < 3) r = 40, g = 90, b = 170;
    return qRgb(r, g, b);
}

std::vector<Sheet> Sheets(const test::TempDir& dir) {
    std::vector<Sheet> out;
    auto add = [&](std::string name, QImage loaded, JpegBands bands = {}, std::string jpeg = {}) {
        auto sheet = std::make_unique<SheetRaster>(loaded, std::move(bands));
        out.push_back({std::move(name), std::move(loaded), std::move(sheet), std::move(jpeg)});
    };
    add("grey", Picture(301, 530, [](int x, int y) { const int g = (x + 3 * y + static_cast<int>(Hash(x, y) & 15)) % 256; return qRgb(g, g, g); }));
    add("a few colours", Picture(257, 419, [](int x, int y) { return qRgb((x / 7) % 5 * 50, (y / 11) % 4 * 60, 90); }));
    add("colour, compressed", Picture(283, 611, Slopes));
    add("colour, noise", Picture(190, 300, [](int x, int y) { return Hash(x, y); }));
    struct JpegSheet {
        const char* name;
        int w, h;
        JpegEncodeOptions options;
    };
    for (const JpegSheet& j : {JpegSheet{"JPEG 4:2:0", 333, 651, {.quality = 92}},
                               JpegSheet{"JPEG 4:4:4", 300, 500, {.quality = 92, .hSampling = 1, .vSampling = 1}},
                               JpegSheet{"JPEG 4:1:0", 260, 700, {.quality = 92, .hSampling = 2, .vSampling = 4}}}) {
        const std::string path = dir.file("sheet" + std::to_string(out.size()) + ".jpg");
        WriteJpegFile(path, j.w, j.h, j.options, [&](int y, std::uint8_t* row) {
            for (int x = 0; x < j.w; ++x) {
                const QRgb c = Slopes(x, y);
                row[3 * x] = static_cast<std::uint8_t>(qRed(c));
                row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
                row[3 * x + 2] = static_cast<std::uint8_t>(qBlue(c));
            }
        });
        JpegBands bands = CutJpegIntoBands(path, SheetRaster::kJpegBandRows);
        EXPECT_FALSE(bands.empty()) << j.name;
        add(j.name, LoadRasterPicture(path), std::move(bands), path);
        EXPECT_EQ(out.back().sheet->JpegRows(), j.h) << j.name;
    }
    // Loaded as the file was read: a colour JPEG cut into bands then, and sheets made a
    // few rows at a time with their overview made on the way.
    const std::string first = out[4].jpeg;
    out.push_back({"JPEG 4:2:0 cut as it was read", out[4].loaded,
                   std::make_unique<SheetRaster>(LoadRasterSheet(first)), first});
    EXPECT_EQ(out.back().sheet->JpegRows(), out.back().loaded.height());
    for (std::size_t from : {std::size_t{0}, std::size_t{2}}) {
        const QImage& loaded = out[from].loaded;
        SheetRaster::Builder builder(loaded.width(), loaded.height());
        for (int y = 0; y < loaded.height(); ++y)
            builder.Add(y, 1, reinterpret_cast<const std::uint32_t*>(loaded.constScanLine(y)), 0);
        out.push_back({out[from].name + ", made a row at a time", loaded,
                       std::make_unique<SheetRaster>(builder.Finish()), {}});
        EXPECT_NE(out.back().sheet->Overview(), nullptr);
    }
    return out;
}

QImage PutBack(const Sheet& s) {
    QImage picture(s.loaded.size(), QImage::Format_RGB32);
    s.sheet->PutBack(picture);
    return picture;
}

QImage Paint(const ScanLayer& layer, QSize size, double u, double v, double zoom) {
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(qRgb(1, 2, 3));
    layer.Paint(frame, u, v, zoom);
    return frame;
}

// The sheet's pixel under a frame pixel's centre, or none, worked out here on its own.
QRgb Under(const QImage& sheet, double u, double v, double zoom, int x, int y) {
    const double su = u + (x + 0.5) / zoom, sv = v + (y + 0.5) / zoom;
    if (su < 0 || sv < 0 || su >= sheet.width() || sv >= sheet.height()) return ScanLayer::kBackground;
    return sheet.pixel(static_cast<int>(std::floor(su)), static_cast<int>(std::floor(sv)));
}

int CountWrong(const QImage& frame, const QImage& sheet, double u, double v, double zoom) {
    int wrong = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != Under(sheet, u, v, zoom, x, y)) ++wrong;
    return wrong;
}

TEST(ScanLayer, AtZoomOneWithTheCornerAtTheFramesCornerTheFrameIsTheSheetPutBack) {
    test::TempDir dir;
    for (const Sheet& s : Sheets(dir)) {
        SCOPED_TRACE(s.name);
        const ScanLayer layer(*s.sheet);
        EXPECT_EQ(layer.Size(), s.loaded.size());
        const QImage back = PutBack(s);
        ASSERT_EQ(back, s.loaded);
        EXPECT_EQ(Paint(layer, s.loaded.size(), 0, 0, 1), back);
        // Painted again from the pieces kept.
        EXPECT_GT(layer.HeldBytes(), 0u);
        EXPECT_EQ(Paint(layer, s.loaded.size(), 0, 0, 1), back);
    }
}

// Frames at zoom 1 and above, moved by whole and by part pixels, partly or wholly off the
// sheet: each frame pixel is the sheet's pixel under its centre, the page's white off it.
TEST(ScanLayer, EveryFramePixelShowsTheSheetsPixelUnderItsCentre) {
    struct View {
        double u, v, zoom;
        int w, h;
    };
    const View views[] = {
        {17, 129, 1, 120, 90},        // inside, across strips
        {-25, -40, 1, 400, 800},      // the whole sheet and the page about it
        {150.25, 300.75, 4, 333, 77}, // zoomed in on part pixels
        {-3.3, 0, 2.5, 100, 100},     // a zoom that is no power of two
        {1000, 1000, 1, 50, 50},      // off the sheet altogether
        {-1e300, 5, 1, 20, 20},
        {40, 60, 64, 129, 130},
    };
    test::TempDir dir;
    for (const Sheet& s : Sheets(dir)) {
        SCOPED_TRACE(s.name);
        const ScanLayer layer(*s.sheet);
        for (const View& v : views) {
            SCOPED_TRACE(std::to_string(v.u) + " " + std::to_string(v.v) + " x" + std::to_string(v.zoom));
            const QImage frame = Paint(layer, QSize(v.w, v.h), v.u, v.v, v.zoom);
            EXPECT_EQ(CountWrong(frame, s.loaded, v.u, v.v, v.zoom), 0);
        }
    }
}

// The mean of the sheet's pixels over each square of side `step` (those at the edges
// holding what is there), per colour, rounded as the layer rounds.
QRgb Mean(const QImage& sheet, int cx, int cy, int step) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = cy * step; y < std::min(sheet.height(), (cy + 1) * step); ++y)
        for (int x = cx * step; x < std::min(sheet.width(), (cx + 1) * step); ++x) {
            const QRgb c = sheet.pixel(x, y);
            r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
        }
    return qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                static_cast<int>((b + n / 2) / n));
}

int Differs(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The whole picture of a JPEG at 1/2^level as the decoder reduces it: the file made one
// band, so that no band's edge is crossed.
QImage WholeJpegAt(const std::string& path, int level) {
    JpegBands one = CutJpegIntoBands(path, 1 << 20);
    if (one.bands.size() != 1) return {};
    QImage out(SheetRaster::LevelSize(one.width, level), SheetRaster::LevelSize(one.height, level), QImage::Format_RGB32);
    if (!DecodeJpegBand(one.bands[0], one.width, PixelLayout::Rgb32, out.bits(),
                        static_cast<std::size_t>(out.bytesPerLine()), level))
        return {};
    return out;
}

// Zoomed out, a frame pixel shows the square of the sheet it stands for: the mean of its
// pixels exactly for the pieces reduced from the sheet's own pixels, within rounding for the
// overview (a mean of means); a JPEG's bands reduced by the decoder give what the decoder
// gives for the whole file, and their overview is the mean but for the decoder's ringing at
// sharp edges.
TEST(ScanLayer, ZoomedOutEachFramePixelStandsForItsSquareOfTheSheet) {
    test::TempDir dir;
    for (const Sheet& s : Sheets(dir)) {
        SCOPED_TRACE(s.name);
        const bool jpeg = !s.jpeg.empty();
        const ScanLayer layer(*s.sheet);
        for (int level = 1; level <= 6; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const int step = 1 << level;
            const double zoom = 1.0 / step;
            EXPECT_EQ(ScanLayer::LevelFor(zoom), level);
            const QSize size(SheetRaster::LevelSize(s.loaded.width(), level) + 3,
                             SheetRaster::LevelSize(s.loaded.height(), level) + 2);
            const QImage frame = Paint(layer, size, 0, 0, zoom);
            const bool decoder = jpeg && level <= SheetRaster::kMaxStripLevel;
            const QImage whole = decoder ? WholeJpegAt(s.jpeg, level) : QImage();
            ASSERT_EQ(decoder, !whole.isNull());
            // Each halving past the pieces' levels rounds once more.
            const int rounding = std::max(0, level - SheetRaster::kMaxStripLevel);
            int worst = 0, background = 0, off = 0, shown = 0;
            long total = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    // Off the sheet where the pixel's centre is.
                    if ((x + 0.5) * step >= s.loaded.width() || (y + 0.5) * step >= s.loaded.height()) {
                        background += frame.pixel(x, y) != ScanLayer::kBackground;
                        continue;
                    }
                    const int d = Differs(frame.pixel(x, y), decoder ? whole.pixel(x, y) : Mean(s.loaded, x, y, step));
                    worst = std::max(worst, d);
                    total += d;
                    off += d > 12 + rounding;
                    ++shown;
                }
            EXPECT_EQ(background, 0);
            if (jpeg && !decoder) {
                EXPECT_LE(static_cast<double>(total) / shown, 3.0 + rounding);
                EXPECT_LE(off, shown / 20);
            } else {
                EXPECT_LE(worst, rounding);
            }
        }
    }
}

TEST(ScanLayer, TheLevelIsTheFinestAtOrAboveTheZoom) {
    const std::pair<double, int> cases[] = {{8, 0}, {1, 0}, {0.99, 0}, {0.5, 1}, {0.3, 1}, {0.25, 2},
                                            {0.2, 2}, {1.0 / 16, 4}, {1e-12, 30}};
    for (auto [zoom, level] : cases) EXPECT_EQ(ScanLayer::LevelFor(zoom), level) << zoom;
}

// However small the cache, every frame is whole; what is kept stays within the bound and
// is read again rather than taken apart anew.
TEST(ScanLayer, TheCacheKeepsNoMoreThanItsBoundAndEveryFrameIsWhole) {
    test::TempDir dir;
    const std::vector<Sheet> sheets = Sheets(dir);
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        const std::size_t strip = static_cast<std::size_t>(s.loaded.width()) * SheetRaster::kStripRows * 4;
        for (std::size_t limit : {std::size_t{0}, strip, 3 * strip}) {
            const ScanLayer layer(*s.sheet, limit);
            for (int v = 0; v < s.loaded.height(); v += 97) {
                EXPECT_EQ(CountWrong(Paint(layer, QSize(90, 200), 11, v, 1), s.loaded, 11, v, 1), 0);
                EXPECT_LE(layer.HeldBytes(), limit);
            }
        }
        ScanLayer layer(*s.sheet);
        const QImage first = Paint(layer, s.loaded.size(), 0, 0, 1);
        const std::size_t held = layer.HeldBytes();
        EXPECT_EQ(Paint(layer, s.loaded.size(), 0, 0, 1), first);
        EXPECT_EQ(layer.HeldBytes(), held);
        layer.SetCacheLimit(strip);
        EXPECT_LE(layer.HeldBytes(), strip);
        layer.DropCache();
        EXPECT_EQ(layer.HeldBytes(), 0u);
        EXPECT_EQ(Paint(layer, s.loaded.size(), 0, 0, 1), first);
    }
}

TEST(ScanLayer, NoSheetAndNoSensibleViewPaintThePage) {
    const SheetRaster none;
    const ScanLayer empty(none);
    QImage frame = Paint(empty, QSize(10, 10), 0, 0, 1);
    QImage white(10, 10, QImage::Format_RGB32);
    white.fill(ScanLayer::kBackground);
    EXPECT_EQ(frame, white);
    const SheetRaster sheet(Picture(50, 50, [](int, int) { return qRgb(0, 0, 0); }));
    const ScanLayer layer(sheet);
    for (double zoom : {0.0, -1.0, std::nan(""), HUGE_VAL}) EXPECT_EQ(Paint(layer, QSize(10, 10), 0, 0, zoom), white) << zoom;
    EXPECT_EQ(Paint(layer, QSize(10, 10), std::nan(""), 0, 1), white);
    // Another format is not the layer's to touch.
    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(qRgb(9, 9, 9));
    layer.Paint(argb, 0, 0, 1);
    EXPECT_EQ(argb.pixel(0, 0), qRgb(9, 9, 9));
}

// The window paints while tracing reads the same sheet on another thread: both see the
// sheet's own pixels.
TEST(ScanLayer, PaintingOnSeveralThreadsWhileTheSheetIsTracedGivesTheSameFrames) {
    test::TempDir dir;
    const std::vector<Sheet> sheets = Sheets(dir);
    const Sheet& s = sheets[4];  // JPEG bands
    const ScanLayer layer(*s.sheet, 0);
    const QImage expected = PutBack(s);
    std::vector<int> wrong(3, 0);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 20; ++i)
                    wrong[static_cast<std::size_t>(t)] += Paint(layer, s.loaded.size(), 0, 0, 1) != expected;
            });
        const ScanPixels scan = s.sheet->Scan();
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < scan.height; ++y)
                for (int x = 0; x < scan.width; x += 7)
                    wrong[2] += (scan.at(x, y) | 0xFF000000u) != expected.pixel(x, y);
    }
    EXPECT_EQ(wrong, std::vector<int>(3, 0));
}

}  // namespace
}  // namespace travik

namespace travik {
namespace {

// Memory short for the pieces a frame needs: the frame is drawn from the overview instead,
// each pixel the overview's pixel under it, and the window goes on.
TEST(ScanLayer, PiecesThatCannotBeHadForMemoryAreDrawnFromTheOverview) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no memory limit under the sanitizers";
    const QImage loaded = Picture(8000, 300, Slopes);
    SheetRaster::Builder builder(loaded.width(), loaded.height());
    builder.Add(0, loaded.height(), reinterpret_cast<const std::uint32_t*>(loaded.constBits()),
                static_cast<std::size_t>(loaded.bytesPerLine()) / 4);
    const SheetRaster sheet = builder.Finish();
    ASSERT_EQ(sheet.Kind(), SheetRaster::Form::Colour);
    const std::uint32_t* overview = sheet.Overview();
    ASSERT_NE(overview, nullptr);
    const int ow = SheetRaster::LevelSize(loaded.width(), 3);
    // Rows of one piece: it is then taken apart on the painting thread itself, whose memory
    // is the one used up below (another thread could find room left in memory of its own).
    const double u = 100, v = 50;
    const QSize size(300, 10);
    {
        // With memory, the sheet's own pixels.
        const ScanLayer layer(sheet);
        EXPECT_EQ(CountWrong(Paint(layer, size, u, v, 1), loaded, u, v, 1), 0);
    }
    const std::string result = test::RunWithLimit(RLIMIT_AS, RLIM_INFINITY, [&] {
        const ScanLayer layer(sheet);
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(qRgb(1, 2, 3));
        test::LimitMemoryTo(64u << 20);
        {
            // What is left is too little for a piece (half a megabyte) and its decoding.
            test::MemoryHog hog(128u << 10);
            layer.Paint(frame, u, v, 1);
        }
        test::LiftMemoryLimit();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int su = static_cast<int>(u) + x, sv = static_cast<int>(v) + y;
                const QRgb want = overview[static_cast<std::size_t>(sv >> 3) * ow + (su >> 3)] | 0xFF000000u;
                if (frame.pixel(x, y) != want)
                    throw std::runtime_error("pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                                             std::to_string(frame.pixel(x, y)) + ", not the overview's " + std::to_string(want) +
                                             " (the sheet's " + std::to_string(loaded.pixel(su, sv)) + ")");
            }
    });
    EXPECT_EQ(result, "done");
}

}  // namespace
}  // namespace travik
