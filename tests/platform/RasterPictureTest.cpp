#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/Error.h"
#include "platform/JpegEncode.h"
#include "platform/qt/RasterPicture.h"
#include "tests/TempDir.h"

using namespace travik;
namespace fs = std::filesystem;

namespace {

using test::TempDir;

// A striped sheet: left half red, right half blue, a green band across the bottom quarter.
QRgb SheetColour(int x, int y, int w, int h) {
    if (y >= h * 3 / 4) return qRgb(30, 190, 40);
    return x < w / 2 ? qRgb(210, 20, 20) : qRgb(20, 30, 200);
}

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

void ExpectNear(QRgb got, QRgb want, int tolerance, const char* where) {
    EXPECT_NEAR(qRed(got), qRed(want), tolerance) << where;
    EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << where;
    EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << where;
}

}  // namespace

TEST(RasterPicture, JpegLoadsAsRgb32WithItsColours) {
    TempDir dir;
    // The contents decide, not the name: the second file is a JPEG called ".bmp".
    for (const char* name : {"sheet.jpg", "really-a-jpeg.bmp"}) {
        std::string path = dir.file(name);
        WriteSheetJpeg(path, 96, 64);
        QImage image = LoadRasterPicture(path);
        ASSERT_EQ(image.width(), 96) << name;
        ASSERT_EQ(image.height(), 64) << name;
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << name;
        ExpectNear(image.pixel(10, 10), SheetColour(10, 10, 96, 64), 8, name);
        ExpectNear(image.pixel(80, 20), SheetColour(80, 20, 96, 64), 8, name);
        ExpectNear(image.pixel(40, 60), SheetColour(40, 60, 96, 64), 8, name);
        EXPECT_EQ(qAlpha(image.pixel(95, 0)), 255) << name;
    }
}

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
        source.setPixel(5, 7, qRgb(200, 100, 50));
        QImage stored = source.convertToFormat(c.format);
        std::string path = dir.file(c.name);
        ASSERT_TRUE(stored.save(QString::fromStdString(path), "BMP")) << c.name;

        QImage image = LoadRasterPicture(path);
        ASSERT_EQ(image.size(), QSize(37, 21)) << c.name;
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << c.name;
        QImage expected = stored.convertToFormat(QImage::Format_RGB32);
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
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 3), qRgb(10, 20, 30));
}

TEST(RasterPicture, FaultsNameTheFile) {
    TempDir dir;
    std::string missing = dir.file("missing.bmp");
    std::string garbage = dir.file("garbage.bmp");
    std::ofstream(garbage) << "BM this is no bitmap";
    std::string badJpeg = dir.file("bad.jpg");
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
    QString filter = RasterPictureFilter();
    EXPECT_TRUE(filter.contains("*.bmp"));
    EXPECT_TRUE(filter.contains("*.jpg"));
    EXPECT_TRUE(filter.contains("*.jpeg"));
}
