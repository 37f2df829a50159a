// The PNG writer: every picture read back with the same pixels by Qt's reader, by Pillow
// and checked whole by pngcheck (chunk checksums, the zlib stream and its checksum), at
// every kind of level, across the pieces the rows are cut into; the bytes the same
// whatever the number of threads.
#include "platform/PngEncode.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

struct Sample {
    const char* name;
    int width, height;
    int padWords;  // words beyond the row's pixels before the next row
    std::uint32_t (*pixel)(int x, int y);
};

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

// Noise with every alpha (the alpha byte must not reach the file).
std::uint32_t Noise(int x, int y) { return Hash(static_cast<std::uint32_t>(y * 7919 + x)); }

// A map-like drawing: white paper, a grid, diagonal colour lines and a smooth fill, so that
// each filter wins somewhere and rows depend on the rows above them.
std::uint32_t Drawing(int x, int y) {
    if (x % 97 == 0 || y % 89 == 0) return 0xFF202020u;
    if ((x + 2 * y) % 151 < 2) return 0xFF0050C8u;
    if (x > 600 && y > 300) return 0xFF000000u | ((x & 255) << 16) | ((y & 255) << 8) | 0x80u;
    return 0xFFFFFFFFu;
}

const Sample kSamples[] = {
    {"noise in several pieces", 257, 700, 0, Noise},
    {"drawing in many pieces", 1000, 700, 0, Drawing},
    {"one pixel", 1, 1, 0, Noise},
    {"one tall column", 1, 2000, 3, Noise},
    {"rows wider than a piece", 30000, 3, 0, Drawing},
    {"padded rows", 123, 456, 5, Drawing},
};

std::vector<std::uint32_t> Bits(const Sample& s) {
    const int stride = s.width + s.padWords;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(stride) * s.height, 0xDEADBEEFu);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            bits[static_cast<std::size_t>(y) * stride + x] = s.pixel(x, y);
    return bits;
}

PngRgbPicture Picture(const Sample& s, const std::vector<std::uint32_t>& bits) {
    return {s.width, s.height, reinterpret_cast<const std::uint8_t*>(bits.data()),
            static_cast<std::ptrdiff_t>(s.width + s.padWords) * 4};
}

// The pixels as R, G, B bytes, row after row: what a reader must give back.
std::string Rgb(const Sample& s) {
    std::string rgb;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.pixel(x, y);
            rgb += static_cast<char>(v >> 16);
            rgb += static_cast<char>(v >> 8);
            rgb += static_cast<char>(v);
        }
    return rgb;
}

std::string Sha256(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string RunAndRead(const std::string& line) {
    std::string text;
    if (std::FILE* f = ::popen(line.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        text += "\nexit " + std::to_string(::pclose(f));
    }
    return text;
}

TEST(PngEncode, EveryReaderGetsThePixelsBackAtEveryLevel) {
    test::TempDir dir;
    std::map<std::string, std::string> expected;  // file -> SHA-256 of its RGB bytes
    std::string files;
    for (const Sample& s : kSamples) {
        const std::vector<std::uint32_t> bits = Bits(s);
        const std::string rgb = Rgb(s);
        for (const int level : {0, 1, 6, 9}) {
            SCOPED_TRACE(std::string(s.name) + ", level " + std::to_string(level));
            const std::string png = EncodePng(Picture(s, bits), level);
            EXPECT_EQ(png, EncodePng(Picture(s, bits), level, 1)) << "bytes differ with one thread";
            EXPECT_EQ(png, EncodePng(Picture(s, bits), level, 3)) << "bytes differ with three threads";

            QImage back;
            ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                          static_cast<int>(png.size()), "PNG"));
            ASSERT_EQ(back.width(), s.width);
            ASSERT_EQ(back.height(), s.height);
            back = back.convertToFormat(QImage::Format_RGB888);
            std::string qtRgb;
            for (int y = 0; y < s.height; ++y)
                qtRgb.append(reinterpret_cast<const char*>(back.constScanLine(y)),
                             static_cast<std::size_t>(s.width) * 3);
            EXPECT_TRUE(qtRgb == rgb) << "Qt reads other pixels";

            const std::string file = dir.file(std::to_string(expected.size()) + ".png");
            std::ofstream(file, std::ios::binary) << png;
            expected[file] = Sha256(rgb);
            files += " '" + file + "'";
        }
    }

    // Pillow decodes each file; any fault in the zlib stream or its checksum is an error.
    const std::string pil = RunAndRead(
        "/usr/bin/python3 -c 'import sys, hashlib\nfrom PIL import Image\nfor p in sys.argv[1:]:\n"
        "    im = Image.open(p); im.load()\n"
        "    print(p, im.mode, hashlib.sha256(im.convert(\"RGB\").tobytes()).hexdigest())'" +
        files + " 2>&1");
    std::istringstream lines(pil);
    std::map<std::string, std::string> seen;
    for (std::string file, mode, sha; lines >> file >> mode >> sha;) {
        if (file == "exit") break;
        EXPECT_EQ(mode, "RGB") << file;
        seen[file] = sha;
    }
    EXPECT_EQ(seen, expected) << pil;
    EXPECT_NE(pil.find("\nexit 0"), std::string::npos) << pil;

    const std::string check = RunAndRead("pngcheck -q" + files + " 2>&1");
    EXPECT_EQ(check, "\nexit 0") << check;
}

TEST(PngEncode, LevelsTradeSizeForTime) {
    const Sample& s = kSamples[1];
    const std::vector<std::uint32_t> bits = Bits(s);
    const std::size_t stored = EncodePng(Picture(s, bits), 0).size();
    const std::size_t fast = EncodePng(Picture(s, bits), 1).size();
    const std::size_t best = EncodePng(Picture(s, bits), 9).size();
    // Level 0 keeps every filtered byte; the drawing packs to a small part of that.
    EXPECT_GE(stored, static_cast<std::size_t>(s.width * 3 + 1) * s.height);
    EXPECT_LT(fast * 4, stored);
    EXPECT_LE(best, fast);
}

TEST(PngEncode, RefusesWhatItCannotWrite) {
    const std::vector<std::uint32_t> one{0xFFFFFFFFu};
    const PngRgbPicture pixel{1, 1, reinterpret_cast<const std::uint8_t*>(one.data()), 4};
    EXPECT_THROW(EncodePng(pixel, 10), TravikError);
    EXPECT_THROW(EncodePng(pixel, -1), TravikError);
    EXPECT_THROW(EncodePng({0, 1, pixel.Bits, 4}, 1), TravikError);
    EXPECT_THROW(EncodePng({1, 1, nullptr, 4}, 1), TravikError);
}

}  // namespace
}  // namespace travik
