/*
 * Checks two ways of loading a raster file: LoadRasterPicture, which gives a 32-bit QImage, and
 * LoadRasterSheet, which gives a SheetRaster in a compact form. The input files are written into a
 * temporary directory by the tests themselves, then loaded and compared with a reference made
 * another way: the drawing formula, the raw output of the JPEG decoder, or Qt's own conversion.
 * The sheet tests take the picture loaded whole as their reference, so a fault in
 * LoadRasterPicture can surface there too. Files over the size limits or damaged beyond reading
 * must end in a TravikError whose text starts with or contains the path.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/Error.h"
#include "platform/Jpeg.h"
#include "platform/JpegEncode.h"
#include "platform/RasterLimits.h"
#include "platform/qt/RasterPicture.h"
#include "tests/TempDir.h"

using namespace travik;
namespace fs = std::filesystem;

namespace {

using test::TempDir;

// A striped sheet: left half red, right half blue, a green band across the bottom quarter.
QRgb SheetColour(int x, int y, int w, int h) {
    // The band is tested first, so it covers both halves. For a 96 x 64 sheet it starts at row 48,
    // and the halves meet at column 48.
    if (y >= h * 3 / 4) return qRgb(30, 190, 40);
    return x < w / 2 ? qRgb(210, 20, 20) : qRgb(20, 30, 200);
}

// The encoder asks for one row at a time and the callback fills it with three bytes a pixel, red
// first. JPEG is lossy even at quality 95, so colours read back are to be compared with a
// tolerance.
void WriteSheetJpeg(const std::string& path, int w, int h) {
    WriteJpegFile(path, w, h, {.quality = 95}, [&](int y, std::uint8_t* row) {
        for (int x = 0; x < w; ++x) {
            QRgb c = SheetColour(x, y, w, h);
            row[3 * x] = static_cast<std::uint8_t>(qRed(c));
            row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
            row[3 * x + 2] = static_cast<std::uint8_t>(qBlue(c));
        }
    });
}

// Compares the three colour channels one by one and leaves alpha out; a caller that cares about
// alpha must check it itself.
void ExpectNear(QRgb got, QRgb want, int tolerance, const char* where) {
    EXPECT_NEAR(qRed(got), qRed(want), tolerance) << where;
    EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << where;
    EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << where;
}

}  // namespace

// The sampled points lie at least 12 pixels from the edge nearest them, (40, 60) being 12 rows
// below the top of the band at row 48, so that blur at the colour edges stays out of the
// comparison.
TEST(RasterPicture, JpegLoadsAsRgb32WithItsColours) {
    TempDir dir;
    // The contents decide, not the name: the second file is a JPEG called ".bmp".
    for (const char* name : {"sheet.jpg", "really-a-jpeg.bmp"}) {
        std::string path = dir.file(name);
        WriteSheetJpeg(path, 96, 64);
        QImage image = LoadRasterPicture(path);
        // The size checks are fatal because the pixel reads below need those coordinates to exist.
        ASSERT_EQ(image.width(), 96) << name;
        ASSERT_EQ(image.height(), 64) << name;
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << name;
        ExpectNear(image.pixel(10, 10), SheetColour(10, 10, 96, 64), 8, name);
        ExpectNear(image.pixel(80, 20), SheetColour(80, 20, 96, 64), 8, name);
        ExpectNear(image.pixel(40, 60), SheetColour(40, 60, 96, 64), 8, name);
        // ExpectNear does not look at alpha, so the fourth byte is checked here, at the end of the
        // first row.
        EXPECT_EQ(qAlpha(image.pixel(95, 0)), 255) << name;
    }
}

// Sheets large enough that the loader makes the pages present on a second thread while it
// decodes (and asks for huge pages), beside small ones that it decodes alone: each comes out
// with exactly the pixels of the decoder writing into memory that is already present, the
// rows of a file that ends early included.
TEST(RasterPicture, JpegPixelsAreTheDecodersAtEverySize) {
    TempDir dir;
    // One small odd size, one large size, and one large file that is cut short after writing.
    const struct {
        int w, h;
        bool truncated;
    } cases[] = {{61, 37, false}, {1700, 1300, false}, {2048, 1500, true}};
    for (const auto& c : cases) {
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) +
                                  (c.truncated ? " truncated" : "");
        const std::string path = dir.file("sheet.jpg");
        WriteJpegFile(path, c.w, c.h, {.quality = 85}, [&](int y, std::uint8_t* row) {
            for (int x = 0; x < c.w; ++x) {
                // Unsigned arithmetic wraps, so the pattern is the same on each run. The shifts
                // set the strength of the noise: n >> 29 adds 0 to 7 to red, n >> 27 adds 0 to 31
                // to green, and n >> 24 gives blue the full 0 to 255. Rows or columns put in the
                // wrong place therefore show up as differing pixels.
                const std::uint32_t n = (static_cast<std::uint32_t>(y) * 2654435761u) ^
                                        (static_cast<std::uint32_t>(x) * 40503u);
                row[3 * x] = static_cast<std::uint8_t>(x + (n >> 29));
                row[3 * x + 1] = static_cast<std::uint8_t>(y * 3 + (n >> 27));
                row[3 * x + 2] = static_cast<std::uint8_t>(n >> 24);
            }
        });
        // Cutting the tail leaves the headers whole, so the file still opens with its full size
        // but runs out of data part of the way down.
        if (c.truncated) fs::resize_file(path, fs::file_size(path) * 2 / 3);

        // Filling the vector with zeros touches all of its memory before the decoder starts, which
        // makes this the plain case the loader is measured against.
        std::vector<std::uint8_t> want(static_cast<std::size_t>(c.w) * c.h * 3, 0);
        const JpegInfo info = DecodeJpeg(path, want.data(), static_cast<std::size_t>(c.w) * 3,
                                         c.w, c.h, PixelLayout::Rgb888);
        RasterReadReport report;
        const QImage image = LoadRasterPicture(path, &report);
        ASSERT_EQ(image.size(), QSize(c.w, c.h)) << where;
        EXPECT_EQ(report.RowsRead, info.rowsRead) << where;
        // The report has to agree with the cut: a shortened file is neither whole nor clean and
        // carries a warning text, and a complete one is the opposite on all three counts.
        EXPECT_EQ(report.Whole(), !c.truncated) << where;
        EXPECT_EQ(report.Clean(), !c.truncated) << where;
        EXPECT_EQ(report.Warnings, info.warnings) << where;
        EXPECT_EQ(report.Warning, info.warning) << where;
        EXPECT_EQ(report.Warning.empty(), !c.truncated) << where;
        // Differences are counted and checked once, since one expectation a pixel could print up
        // to 3,072,000 failures for the 2048 x 1500 case. qRgb sets alpha to 255, so the
        // comparison covers the top byte as well.
        long long differ = 0;
        for (int y = 0; y < c.h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const std::uint8_t* ref = want.data() + static_cast<std::size_t>(y) * c.w * 3;
            for (int x = 0; x < c.w; ++x)
                differ += line[x] != qRgb(ref[3 * x], ref[3 * x + 1], ref[3 * x + 2]);
        }
        EXPECT_EQ(differ, 0) << where;
    }
}

// BMP keeps pixels without loss, so equality is exact here. The width of 37 makes rows that need
// padding to four bytes in each format: 111 bytes become 112 at 24 bits, 5 become 8 in mono, and
// 37 become 40 when indexed.
TEST(RasterPicture, BmpLoadsExactly) {
    TempDir dir;
    struct Case {
        const char* name;
        QImage::Format format;
    };
    for (Case c : {Case{"rgb24.bmp", QImage::Format_RGB888}, Case{"mono.bmp", QImage::Format_Mono},
                   Case{"indexed.bmp", QImage::Format_Indexed8}}) {
        QImage source(37, 21, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        // Without this pixel the picture would be pure black and white; (5, 7) would be black, as
        // 12 divides by 3.
        source.setPixel(5, 7, qRgb(200, 100, 50));
        QImage stored = source.convertToFormat(c.format);
        std::string path = dir.file(c.name);
        ASSERT_TRUE(stored.save(QString::fromStdString(path), "BMP")) << c.name;

        QImage image = LoadRasterPicture(path);
        ASSERT_EQ(image.size(), QSize(37, 21)) << c.name;
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << c.name;
        // The reference is the converted image and not the source, because mono cannot hold the
        // coloured pixel and has already changed it before saving.
        QImage expected = stored.convertToFormat(QImage::Format_RGB32);
        // The points take in both stripe colours, the first and last pixel, and the coloured one:
        // (0, 0) and (12, 3) are black, (1, 0) and (36, 20) white.
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {36, 20}, {5, 7}, {12, 3}})
            EXPECT_EQ(image.pixel(x, y), expected.pixel(x, y)) << c.name << " " << x << "," << y;
    }
}

TEST(RasterPicture, TransparentPixelsComeOutWhite) {
    TempDir dir;
    QImage source(8, 8, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixel(3, 3, qRgba(10, 20, 30, 255));
    std::string path = dir.file("alpha.png");
    ASSERT_TRUE(source.save(QString::fromStdString(path), "PNG"));
    QImage image = LoadRasterPicture(path);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // Qt::transparent is black with zero alpha, so a loader that merely dropped the alpha would
    // give black here. The opaque pixel must keep its colour unchanged.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 3), qRgb(10, 20, 30));
}

TEST(RasterPicture, FaultsNameTheFile) {
    TempDir dir;
    std::string missing = dir.file("missing.bmp");
    std::string garbage = dir.file("garbage.bmp");
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the loader opens it.
    std::ofstream(garbage) << "BM this is no bitmap";
    std::string badJpeg = dir.file("bad.jpg");
    // The space after \xE0 matters: a hex escape runs on through further hex digits, and the b of
    // the next word is one.
    std::ofstream(badJpeg, std::ios::binary) << "\xFF\xD8\xFF\xE0 broken";
    for (const std::string& path : {missing, garbage, badJpeg}) {
        try {
            LoadRasterPicture(path);
            ADD_FAILURE() << "expected TravikError for " << path;
        } catch (const TravikError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(RasterPicture, FilterOffersBmpAndJpeg) {
    // Only the patterns are looked for, which leaves the wording and order of the filter free to
    // change.
    QString filter = RasterPictureFilter();
    EXPECT_TRUE(filter.contains("*.bmp"));
    EXPECT_TRUE(filter.contains("*.jpg"));
    EXPECT_TRUE(filter.contains("*.jpeg"));
}

// Files whose header announces a picture beyond the program's limits are refused before
// anything is allocated, with the size and the limit named; a small file cannot make the
// loader take gigabytes. Pictures at the edge of the limits still load.
namespace {

// Stores the low byte first: 16384, which is 0x4000, becomes 00 40 00 00 in four bytes. The string
// is not grown, so it must already reach at + bytes.
void PutLe(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A BMP header (and palette) of w x h pixels; the pixel data is left to the caller.
std::string BmpHeader(std::uint32_t w, std::uint32_t h, int bits, std::uint32_t compression) {
    // Palette entries take four bytes each, so 8 bits give 256 * 4 = 1024 bytes and the pixels
    // start at 1078. At 24 bits there is no palette and they start at 54.
    const std::uint32_t palette = bits <= 8 ? (1u << bits) * 4 : 0;
    std::string b(54 + palette, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 10, 54 + palette, 4);  // offset of the pixels
    // The length of the second header; with the 14 bytes before it this makes the 54 used above.
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, w, 4);
    PutLe(b, 22, h, 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, static_cast<std::uint32_t>(bits), 2);
    PutLe(b, 30, compression, 4);
    // The count of palette entries, which has to match the room reserved for them; the entries
    // themselves stay zero, that is black.
    if (bits <= 8) PutLe(b, 46, 1u << bits, 4);
    return b;
}

// A small real JPEG whose frame header is made to announce w x h.
std::string JpegAnnouncing(const std::string& dir, int w, int h) {
    const std::string small = dir + "/small.jpg";
    WriteSheetJpeg(small, 16, 16);
    std::ifstream in(small, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), {});
    // FF C0 opens the frame header of a baseline JPEG. A progressive file uses another marker, so
    // the small file must be written without that option.
    const std::size_t sof = b.find("\xFF\xC0");
    // A fatal assertion cannot be used in a function that returns a value, hence EXPECT.
    EXPECT_NE(sof, std::string::npos);
    // After the marker come two bytes of length and one of sample precision, so the height starts
    // at offset 5 and the width at 7, high byte first: 40000 is stored as 9C 40.
    b[sof + 5] = static_cast<char>(h >> 8);
    b[sof + 6] = static_cast<char>(h & 0xFF);
    b[sof + 7] = static_cast<char>(w >> 8);
    b[sof + 8] = static_cast<char>(w & 0xFF);
    return b;
}

}  // namespace

// The cases break the limits in different ways. 16384 x 16384 has sides in range but 268,435,456
// pixels, while 40000 x 10 and 33000 x 8 hold few pixels and fail on the width alone.
TEST(RasterPicture, PicturesBeyondTheLimitsAreRefusedBeforeAllocating) {
    TempDir dir;
    std::string rle = BmpHeader(16384, 16384, 8, 1);
    // The length is given because the first byte is zero; built from the bare literal, the string
    // would end before it.
    rle += std::string("\x00\x01", 2);  // end of the picture at once
    const struct {
        const char* name;
        std::string bytes;
        const char* size;
        std::uintmax_t fileSize = 0;  // made this long (without taking the disk) when given
    } cases[] = {
        {"rle.bmp", rle, "16384x16384"},
        // A genuine 1.2 GB sheet: Qt reads its header size only when the file is whole.
        {"big.bmp", BmpHeader(20000, 20000, 24, 0), "20000x20000", 54 + 20000ull * 60000},
        {"wide.bmp", BmpHeader(40000, 10, 24, 0) + std::string(100, '\0'), "40000x10"},
        {"announced.jpg", JpegAnnouncing(dir.path.string(), 40000, 40000), "40000x40000"},
        {"wide.jpg", JpegAnnouncing(dir.path.string(), 33000, 8), "33000x8"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        // Rows of 20000 * 3 = 60000 bytes need no padding, so the big file becomes 1,200,000,054
        // bytes long. Its added part reads as zeros.
        if (c.fileSize) fs::resize_file(path, c.fileSize);
        try {
            const QImage image = LoadRasterPicture(path);
            ADD_FAILURE() << c.name << " loaded as " << image.width() << "x" << image.height();
        } catch (const TravikError& e) {
            const std::string text = e.what();
            // With a start position of 0, rfind can match only at the beginning, so this tests
            // that the message starts with the path and the announced size. A change to the
            // wording must be made here too.
            EXPECT_EQ(text.rfind(path + ": изображение " + c.size + " больше", 0), 0u) << text;
            EXPECT_NE(text.find("200 млн"), std::string::npos) << text;
            EXPECT_NE(text.find("32767"), std::string::npos) << text;
        }
    }
}

TEST(RasterPicture, PicturesAtTheSideLimitLoad) {
    TempDir dir;
    // 32767 x 2 in 24 bits, rows padded to four bytes.
    const std::string path = dir.file("strip.bmp");
    std::string b = BmpHeader(32767, 2, 24, 0);
    // A row is 32767 * 3 = 98301 bytes, rounded up to 98304, so the two rows take 196608.
    b += std::string(2 * ((32767 * 3 + 3) / 4 * 4), '\x40');
    std::ofstream(path, std::ios::binary) << b;
    const QImage image = LoadRasterPicture(path);
    EXPECT_EQ(image.width(), 32767);
    EXPECT_EQ(image.height(), 2);
    // Tests the area limit without making a file: 14142 x 14142 is 199,996,164 pixels and fits in
    // 200 million, while one more column gives 200,010,306 and does not.
    EXPECT_EQ(PictureTooLarge(14142, 14142), "");
    EXPECT_NE(PictureTooLarge(14143, 14142), "");
}

// ---- Scanned sheets loaded straight into their compact form ----

namespace {

// A repeatable hash that serves as noise. The casts come before the multiplication so that it
// wraps as unsigned instead of overflowing an int. All 32 bits are filled, so a caller that wants
// an opaque colour must set the top byte.
std::uint32_t Mix(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The top byte is forced to 255 here, so a pixel function may return a bare Mix value.
QImage Drawn(int w, int h, const std::function<QRgb(int, int)>& pixel) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y) | 0xFF000000u);
    return img;
}

// Every pixel of the sheet as `whole` has it: put back, read for tracing, and its overview
// the mean of each square of eight; or, for a sheet held as bands of the JPEG at `path`,
// the whole file as the decoder reduces it to an eighth.
void ExpectSheetIs(const SheetRaster& sheet, const QImage& whole, const std::string& path = {}) {
    // The loops below index by the size of the whole picture, so a mismatch has to stop here. A
    // fatal failure leaves only this helper, and the calling test carries on.
    ASSERT_EQ(sheet.Size(), whole.size());
    QImage back(whole.size(), QImage::Format_RGB32);
    // An unlikely colour is laid down first, so pixels that PutBack fails to write are seen as
    // differences.
    back.fill(qRgb(1, 2, 3));
    sheet.PutBack(back);
    EXPECT_EQ(back, whole);
    const ScanPixels scan = sheet.Scan();
    long wrong = 0;
    // The top byte of a scanned pixel is not relied on and is set before comparing.
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) wrong += (scan.at(x, y) | 0xFF000000u) != whole.pixel(x, y);
    EXPECT_EQ(wrong, 0);
    const std::uint32_t* overview = sheet.Overview();
    ASSERT_NE(overview, nullptr);
    const int ow = SheetRaster::LevelSize(whole.width(), 3), oh = SheetRaster::LevelSize(whole.height(), 3);
    // Only sheets held as JPEG bands need the path. Callers that leave it out must pass sheets
    // whose JpegRows is 0.
    if (sheet.JpegRows() > 0) {
        // The file made one band, so that no band's edge is crossed.
        const JpegBands one = CutJpegIntoBands(path, 1 << 20);
        ASSERT_EQ(one.bands.size(), 1u);
        std::vector<std::uint32_t> reduced(static_cast<std::size_t>(ow) * oh);
        ASSERT_TRUE(DecodeJpegBand(one.bands[0], one.width, PixelLayout::Rgb32,
                                   reinterpret_cast<std::uint8_t*>(reduced.data()), static_cast<std::size_t>(ow) * 4, 3));
        EXPECT_TRUE(std::equal(reduced.begin(), reduced.end(), overview));
        // The decoder's own reduction was the reference for this kind, so the mean of the squares
        // below does not apply to it.
        return;
    }
    long off = 0;
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox) {
            // Squares at the right and bottom edges are clipped to the picture, so pixels are
            // counted and not taken as 64. In a picture 301 wide, a square starting at column 296
            // has 5 columns.
            long r = 0, g = 0, b = 0, n = 0;
            for (int y = oy * 8; y < std::min(whole.height(), oy * 8 + 8); ++y)
                for (int x = ox * 8; x < std::min(whole.width(), ox * 8 + 8); ++x) {
                    const QRgb c = whole.pixel(x, y);
                    r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
                }
            // Adding half of n before dividing rounds to the nearest value: a sum of 63 over 25
            // pixels gives (63 + 12) / 25 = 3, where plain division would give 2.
            const QRgb mean = qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                                   static_cast<int>((b + n / 2) / n));
            off += (overview[static_cast<std::size_t>(oy) * ow + ox] | 0xFF000000u) != mean;
        }
    EXPECT_EQ(off, 0);
}

}  // namespace

// Each kind of file loads into the form the sheet's pixels need, every pixel as the file
// loaded whole gives it, with the same report.
TEST(RasterSheet, EveryKindOfFileLoadsCompactWithThePixelsOfTheWholePicture) {
    TempDir dir;
    using Form = SheetRaster::Form;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        Form form;
        bool bands = false;  // held as bands of its JPEG
    };
    auto jpeg = [](int w, int h, JpegEncodeOptions o, std::function<QRgb(int, int)> pixel) {
        // The writer runs long after jpeg has returned, so it captures the size, options and pixel
        // function by copy.
        return [=](const std::string& path) {
            WriteJpegFile(path, w, h, o, [&](int y, std::uint8_t* row) {
                for (int x = 0; x < w; ++x) {
                    const QRgb c = pixel(x, y);
                    std::uint8_t* p = row + static_cast<std::size_t>(x) * o.components;
                    if (o.components == 1) {
                        p[0] = static_cast<std::uint8_t>(qGreen(c));
                    } else {
                        p[0] = static_cast<std::uint8_t>(qRed(c)), p[1] = static_cast<std::uint8_t>(qGreen(c)),
                        p[2] = static_cast<std::uint8_t>(qBlue(c));
                        // The fourth channel runs from 200 to 249 across the columns, so it varies
                        // too and a loader that ignored it would not go unnoticed by chance.
                        if (o.components == 4) p[3] = static_cast<std::uint8_t>(200 + x % 50);
                    }
                }
            });
        };
    };
    // A failed save ends only the writer, not the test that called it. The image is captured by
    // copy for the same reason as in jpeg.
    auto saved = [](QImage image, const char* format) {
        return [=](const std::string& path) { ASSERT_TRUE(image.save(QString::fromStdString(path), format)); };
    };
    const auto slopes = [](int x, int y) { return qRgb((x * 3) % 256, (y * 2) % 256, (x + y) % 256); };
    const auto greys = [](int x, int y) { const int g = (x + 2 * y) % 256; return qRgb(g, g, g); };
    // Transparent pixels load as white, so this picture ends with two colours, white and (10, 20,
    // 30), and is expected in the indexed form.
    QImage alpha(120, 300, QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height(); ++y)
        for (int x = 0; x < alpha.width(); ++x) alpha.setPixel(x, y, (x + y) % 5 ? qRgba(10, 20, 30, 255) : qRgba(0, 0, 0, 0));
    // The form follows the pixels and not the file type. The PNG of a few colours has 5 x 5 = 25
    // of them and is indexed, the noise has far too many, and greys stay Grey though they use many
    // levels. Bands are expected only of baseline JPEGs in colour or CMYK; grey and progressive
    // ones must report 0 JPEG rows.
    const Case cases[] = {
        {"colour JPEG 4:2:0", jpeg(333, 651, {.quality = 90}, slopes), Form::Colour, true},
        {"colour JPEG 4:4:4", jpeg(200, 300, {.quality = 90, .hSampling = 1, .vSampling = 1}, slopes), Form::Colour, true},
        {"CMYK JPEG", jpeg(150, 290, {.quality = 90, .components = 4}, slopes), Form::Colour, true},
        {"grey JPEG", jpeg(301, 530, {.quality = 90, .components = 1}, greys), Form::Grey},
        {"progressive JPEG", jpeg(210, 400, {.quality = 90, .progressive = true}, slopes), Form::Colour},
        {"grey PNG", saved(Drawn(257, 600, greys).convertToFormat(QImage::Format_Grayscale8), "PNG"), Form::Grey},
        {"PNG of a few colours", saved(Drawn(190, 420, [](int x, int y) { return qRgb(x / 40 * 50, y / 100 * 60, 7); }), "PNG"), Form::Indexed},
        {"PNG of noise", saved(Drawn(170, 390, [](int x, int y) { return Mix(x, y); }), "PNG"), Form::Colour},
        {"PNG with transparency", saved(alpha, "PNG"), Form::Indexed},
        {"indexed BMP", saved(Drawn(99, 260, [](int x, int y) { return (x + y) % 3 ? qRgb(255, 255, 255) : qRgb(0, 0, 200); }).convertToFormat(QImage::Format_Indexed8), "BMP"), Form::Indexed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name without an extension is used for each case, so the kind of file can be
        // told only from its contents.
        const std::string path = dir.file("sheet");
        c.write(path);
        RasterReadReport wholeRead, sheetRead;
        const QImage whole = LoadRasterPicture(path, &wholeRead);
        const SheetRaster sheet = LoadRasterSheet(path, &sheetRead);
        EXPECT_EQ(sheet.Kind(), c.form);
        EXPECT_EQ(sheet.JpegRows(), c.bands ? whole.height() : 0);
        ExpectSheetIs(sheet, whole, path);
        EXPECT_EQ(sheetRead.RowsRead, wholeRead.RowsRead);
        EXPECT_EQ(sheetRead.Height, wholeRead.Height);
        EXPECT_EQ(sheetRead.Warnings, wholeRead.Warnings);
    }
    // A file that ends early: the rows read, the rest grey, told as the whole picture tells it.
    const std::string full = dir.file("full.jpg"), cut = dir.file("cut.jpg");
    jpeg(260, 700, {.quality = 90}, slopes)(full);
    fs::copy_file(full, cut);
    fs::resize_file(cut, fs::file_size(full) / 2);
    RasterReadReport wholeRead, sheetRead;
    const QImage whole = LoadRasterPicture(cut, &wholeRead);
    const SheetRaster sheet = LoadRasterSheet(cut, &sheetRead);
    // No path is passed: a damaged file cannot be cut into bands, so its overview is checked
    // against the mean of the squares.
    ExpectSheetIs(sheet, whole);
    EXPECT_FALSE(sheetRead.Whole());
    EXPECT_EQ(sheetRead.RowsRead, wholeRead.RowsRead);
    EXPECT_EQ(sheetRead.Warning, wholeRead.Warning);
}

// The form is known only when the last row is in: rows kept one byte a pixel go over to the
// colour form when a later row needs it, wherever that row comes and however the rows are
// given.
TEST(RasterSheet, ASheetWhoseColoursShowLateKeepsEveryPixel) {
    using Form = SheetRaster::Form;
    struct Case {
        const char* name;
        int w, h;
        std::function<QRgb(int, int)> pixel;
        Form form;
    };
    // The cases cover grey to colour, indexed to colour and grey to indexed, and sheets that need
    // no change. In the third, 120 greys and 7 blues share black, which makes 126 colours and
    // still fits the indexed form. A single colour counts as indexed when it is not grey.
    const Case cases[] = {
        {"grey, colour from row 500", 211, 777, [](int x, int y) { const int g = (x * y) % 256; return y < 500 ? qRgb(g, g, g) : Mix(x, y); }, Form::Colour},
        {"a few colours, then noise in the last row", 300, 300, [](int x, int y) { return y < 299 ? qRgb(x % 3 * 100, 0, 0) : Mix(x, y); }, Form::Colour},
        {"grey, then a few colours", 120, 400, [](int x, int y) { return y < 200 ? qRgb(x, x, x) : qRgb(0, 0, x % 7); }, Form::Indexed},
        {"one colour", 50, 129, [](int, int) { return qRgb(5, 6, 7); }, Form::Indexed},
        {"all grey", 64, 256, [](int x, int y) { const int g = (x + y) % 256; return qRgb(g, g, g); }, Form::Grey},
        {"one row", 1000, 1, [](int x, int) { return Mix(x, 0); }, Form::Colour},
    };
    for (const Case& c : cases)
        for (int step : {1, 7, 128, 200}) {
            SCOPED_TRACE(std::string(c.name) + ", rows " + std::to_string(step) + " at a time");
            const QImage whole = Drawn(c.w, c.h, c.pixel);
            SheetRaster::Builder builder(c.w, c.h);
            // The last call is cut to the rows left: 300 rows at 200 a time come as 200 and then
            // 100. The stride is given in pixels, hence the division of the byte count by 4.
            for (int y = 0; y < c.h; y += step)
                builder.Add(y, std::min(step, c.h - y), reinterpret_cast<const std::uint32_t*>(whole.constScanLine(y)),
                            static_cast<std::size_t>(whole.bytesPerLine()) / 4);
            const SheetRaster sheet = builder.Finish();
            EXPECT_EQ(sheet.Kind(), c.form);
            ExpectSheetIs(sheet, whole);
        }
    // Rows must be added in order from 0, so a new builder refuses to start at row 1.
    SheetRaster::Builder builder(10, 10);
    const std::vector<std::uint32_t> row(10, 0);
    EXPECT_THROW(builder.Add(1, 1, row.data(), 10), std::invalid_argument);
}

TEST(RasterSheet, SheetsUpToAGigapixelAnd65535ASideLoadAndLargerAreRefusedWithTheirSize) {
    // The first two sizes lie just within a thousand million pixels, at 999,933,030 and
    // 999,982,506. The next two go just over one limit each: a side of 65536, and an area of
    // 1,000,040,000.
    EXPECT_EQ(SheetTooLarge(65535, 15258), "");
    EXPECT_EQ(SheetTooLarge(31623, 31622), "");
    EXPECT_NE(SheetTooLarge(65536, 1), "");
    EXPECT_NE(SheetTooLarge(40000, 25001), "");
    // The directory has to exist before the table below, since JpegAnnouncing writes its small
    // file into it while the table is being built.
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        const char* size;
    } refused[] = {
        {"announced.jpg", JpegAnnouncing(dir.path.string(), 40000, 40000), "40000x40000"},
        {"wide.bmp", BmpHeader(70000, 10, 24, 0) + std::string(100, '\0'), "70000x10"},
    };
    for (const auto& c : refused) {
        const std::string path = dir.file(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        try {
            const SheetRaster sheet = LoadRasterSheet(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const TravikError& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.rfind(path + ": изображение " + c.size + " больше", 0), 0u) << text;
            EXPECT_NE(text.find("1000 млн"), std::string::npos) << text;
            EXPECT_NE(text.find("65535"), std::string::npos) << text;
        }
    }
    // Wider than a picture loaded whole may be, within a sheet's limits.
    const std::string wide = dir.file("wide.jpg");
    WriteSheetJpeg(wide, 40000, 24);
    // Shows that the file really is too wide for the picture loader, so that loading it as a sheet
    // means something.
    EXPECT_THROW(LoadRasterPicture(wide), TravikError);
    const SheetRaster sheet = LoadRasterSheet(wide);
    EXPECT_EQ(sheet.Size(), QSize(40000, 24));
}

// Cut as the file is read, a JPEG's bands are those of the file cut from its coefficients
// read whole, byte for byte, whatever its sampling, size or restart markers; what cannot be
// cut so (more than one scan, grey, a damaged file) gives none.
TEST(RasterSheet, BandsCutAsTheFileIsReadAreThoseOfTheWholeFile) {
    TempDir dir;
    const struct {
        const char* name;
        int w, h;
        JpegEncodeOptions options;
    } cases[] = {
        {"4:2:0", 300, 700, {.quality = 90}},
        {"4:2:2", 300, 700, {.quality = 90, .hSampling = 2, .vSampling = 1}},
        {"4:4:4", 300, 700, {.quality = 90, .hSampling = 1, .vSampling = 1}},
        {"4:4:0", 300, 700, {.quality = 90, .hSampling = 1, .vSampling = 2}},
        {"4:1:0", 300, 700, {.quality = 90, .hSampling = 2, .vSampling = 4}},
        {"restart markers", 300, 700, {.quality = 90, .restartRows = 1}},
        {"odd size", 333, 651, {.quality = 85}},
        {"narrower than a block", 5, 300, {.quality = 85}},
        {"a single band", 120, 90, {.quality = 85}},
        {"CMYK", 200, 400, {.quality = 90, .components = 4}},
        {"YCCK", 200, 400, {.quality = 90, .components = 4, .ycck = true}},
        // Rows of some megabytes of file each: the file is read in several pieces a band.
        {"wide", 9000, 300, {.quality = 97}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("sheet.jpg");
        WriteJpegFile(path, c.w, c.h, c.options, [&](int y, std::uint8_t* row) {
            // Here x counts bytes, not pixels, which suits three and four components alike. The
            // largest value is 63 + 149 = 212, so nothing wraps in a byte.
            for (int x = 0; x < c.w * c.options.components; ++x) row[x] = static_cast<std::uint8_t>(Mix(x, y) % 64 + x % 150);
        });
        const JpegBands whole = CutJpegIntoBands(path, SheetRaster::kJpegBandRows);
        const JpegBands read = CutJpegIntoBandsAsRead(path, SheetRaster::kJpegBandRows);
        // Without this check two empty results would compare as equal and the case would pass
        // without testing anything.
        ASSERT_FALSE(whole.empty());
        ASSERT_EQ(read.bands.size(), whole.bands.size());
        EXPECT_EQ(read.width, whole.width);
        EXPECT_EQ(read.height, whole.height);
        for (std::size_t b = 0; b < whole.bands.size(); ++b) {
            // The bytes must be identical, not merely decode alike, and the three fields that
            // follow must agree as well.
            EXPECT_EQ(read.bands[b].bytes, whole.bands[b].bytes) << b;
            EXPECT_EQ(read.bands[b].from, whole.bands[b].from) << b;
            EXPECT_EQ(read.bands[b].rows, whole.bands[b].rows) << b;
            EXPECT_EQ(read.bands[b].above, whole.bands[b].above) << b;
        }
    }
    const std::string progressive = dir.file("progressive.jpg"), grey = dir.file("grey.jpg"), cut = dir.file("cut.jpg");
    // A row is 100 pixels of three bytes, so 300 are filled; the grey file below has one byte a
    // pixel and needs 100.
    WriteJpegFile(progressive, 100, 300, {.quality = 90, .progressive = true}, [](int y, std::uint8_t* row) { std::fill_n(row, 300, static_cast<std::uint8_t>(y)); });
    WriteJpegFile(grey, 100, 300, {.quality = 90, .components = 1}, [](int y, std::uint8_t* row) { std::fill_n(row, 100, static_cast<std::uint8_t>(y)); });
    WriteJpegFile(cut, 300, 700, {.quality = 90}, [](int y, std::uint8_t* row) { for (int x = 0; x < 900; ++x) row[x] = static_cast<std::uint8_t>(Mix(x, y)); });
    fs::resize_file(cut, fs::file_size(cut) * 2 / 3);
    // A file that is missing is treated like one that cannot be cut: the result is empty and
    // nothing is thrown.
    for (const std::string& path : {progressive, grey, cut, dir.file("missing.jpg")})
        EXPECT_TRUE(CutJpegIntoBandsAsRead(path, SheetRaster::kJpegBandRows).empty()) << path;
}
