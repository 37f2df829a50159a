/*
 * Checks reading and decoding of JPEG files against pictures that the tests encode themselves. A
 * picture is written row by row through a callback, then decoded into memory that either the
 * caller passes in or a second callback supplies once the header has given the size. Colours are
 * compared with a tolerance because the compression is lossy; layouts, padding and the output of
 * djpeg are compared byte for byte. Damaged files are of two kinds: those with no usable header
 * must throw an error that names the file, while those cut later decode with warnings.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

#include "platform/Error.h"
#include "platform/Jpeg.h"
#include "platform/JpegEncode.h"
#include "tests/TempDir.h"

// Handed to posix_spawn so that djpeg runs with this process's environment; POSIX leaves the
// declaration to the program.
extern char** environ;

using namespace travik;
namespace fs = std::filesystem;

namespace {

using test::TempDir;

struct Rgb {
    int r, g, b;
};

// Four flat quadrants, aligned to 16-pixel blocks so compression keeps them nearly exact.
const Rgb kQuadrants[4] = {{220, 30, 30}, {30, 200, 40}, {20, 40, 210}, {240, 240, 60}};

Rgb QuadrantAt(int x, int y, int width, int height) {
    // The index is 2 for the lower half plus 1 for the right half. In a 64 by 48 picture (40, 30)
    // gives 2 + 1 = 3, the last colour.
    return kQuadrants[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
}

// The options are a copy, so setting the quality here does not reach the caller; a quality passed
// in is overridden. The row callback must fill width times components bytes.
void WriteQuadrants(const std::string& path, int width, int height, JpegEncodeOptions o = {}) {
    o.quality = 95;
    WriteJpegFile(path, width, height, o, [&](int y, std::uint8_t* row) {
        for (int x = 0; x < width; ++x) {
            Rgb c = QuadrantAt(x, y, width, height);
            if (o.components == 1) {
                // The plain integer mean, which the grey case computes again for its expected
                // colour: the first quadrant gives (220 + 30 + 30) / 3 = 93.
                row[x] = static_cast<std::uint8_t>((c.r + c.g + c.b) / 3);
            } else if (o.components == 3) {
                row[3 * x] = static_cast<std::uint8_t>(c.r);
                row[3 * x + 1] = static_cast<std::uint8_t>(c.g);
                row[3 * x + 2] = static_cast<std::uint8_t>(c.b);
            } else {
                // Adobe's inverted CMYK with no black ink: the stored values are the light
                // left by each ink, which for K = 0 are the RGB values themselves.
                row[4 * x] = static_cast<std::uint8_t>(c.r);
                row[4 * x + 1] = static_cast<std::uint8_t>(c.g);
                row[4 * x + 2] = static_cast<std::uint8_t>(c.b);
                // Inverted as well: 255 means no black ink.
                row[4 * x + 3] = 255;
            }
        }
    });
}

std::vector<std::uint8_t> DecodeAll(const std::string& path, PixelLayout layout, int& w, int& h) {
    std::vector<std::uint8_t> pixels;
    // The callback runs when the size is known and before any row is stored, so the vector is
    // sized there and its pointer stays valid for the whole decoding. Rows are packed, with a
    // stride of exactly width times bytes per pixel.
    JpegInfo info = DecodeJpeg(path, layout, [&](const JpegInfo& i) {
        pixels.resize(static_cast<std::size_t>(i.width) * i.height * BytesPerPixel(layout));
        return JpegTarget{pixels.data(), static_cast<std::size_t>(i.width) * BytesPerPixel(layout)};
    });
    w = info.width;
    h = info.height;
    return pixels;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Passes only if f throws a TravikError whose text contains the path. An exception of another type
// is not caught here and fails the test through the framework.
void ExpectThrowsNaming(const std::function<void()>& f, const std::string& path) {
    try {
        f();
        ADD_FAILURE() << "expected TravikError for " << path;
    } catch (const TravikError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

}  // namespace

TEST(Jpeg, HeaderGivesSizeAndComponents) {
    TempDir dir;
    WriteQuadrants(dir.file("c.jpg"), 64, 48);
    WriteQuadrants(dir.file("g.jpg"), 40, 24, {.components = 1});
    JpegInfo c = ReadJpegInfo(dir.file("c.jpg"));
    EXPECT_EQ(c.width, 64);
    EXPECT_EQ(c.height, 48);
    EXPECT_EQ(c.components, 3);
    JpegInfo g = ReadJpegInfo(dir.file("g.jpg"));
    EXPECT_EQ(g.width, 40);
    EXPECT_EQ(g.height, 24);
    EXPECT_EQ(g.components, 1);
}

// The name goes into the failure messages and into the generated test's name, so it must be unique
// and made of letters, digits or underscores. With grey set, the expected colour is the mean of
// the three channels.
struct ColourCase {
    const char* name;
    JpegEncodeOptions options;
    bool grey;
};

class JpegColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(JpegColours, BothLayoutsGiveTheQuadrantColours) {
    const ColourCase& c = GetParam();
    TempDir dir;
    const int W = 64, H = 48;
    std::string path = dir.file("q.jpg");
    WriteQuadrants(path, W, H, c.options);

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb = DecodeAll(path, PixelLayout::Rgb888, w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    std::vector<std::uint8_t> xrgb = DecodeAll(path, PixelLayout::Rgb32, w, h);
    // The quadrants meet at x = 32 and y = 24. Each point is at least four pixels from both edges,
    // where neighbouring colours may blur into each other.
    for (auto [x, y] : {std::pair{8, 8}, {56, 8}, {8, 40}, {56, 40}, {20, 20}, {40, 30}}) {
        Rgb want = QuadrantAt(x, y, W, H);
        if (c.grey) want.r = want.g = want.b = (want.r + want.g + want.b) / 3;
        const std::uint8_t* p = &rgb[(y * W + x) * 3];
        EXPECT_NEAR(p[0], want.r, 8) << c.name << " at " << x << "," << y;
        EXPECT_NEAR(p[1], want.g, 8) << c.name << " at " << x << "," << y;
        EXPECT_NEAR(p[2], want.b, 8) << c.name << " at " << x << "," << y;
        // The 32-bit layout is the word 0xFFRRGGBB: bytes B, G, R, FF, the same values.
        std::uint32_t word;
        // Copied, not cast, because the byte vector holds no uint32_t objects to point at. Read on
        // a little-endian machine, the bytes B, G, R, FF make the word 0xFFRRGGBB.
        std::memcpy(&word, &xrgb[(y * W + x) * 4], 4);
        // Compared with the decoded RGB bytes and not with the source colour, so no tolerance is
        // needed: both layouts must come from the same decoded values.
        EXPECT_EQ(word, 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2])
            << c.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegColours,
                         ::testing::Values(ColourCase{"Colour", {}, false},
                                           ColourCase{"Grey", {.components = 1}, true},
                                           ColourCase{"AdobeCmyk", {.components = 4}, false},
                                           ColourCase{"Progressive", {.progressive = true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Jpeg, RowsLandAtTheStrideAndPaddingIsUntouched) {
    TempDir dir;
    std::string path = dir.file("s.jpg");
    WriteQuadrants(path, 30, 20);
    // 90 bytes of pixels and 7 of padding, 97 in all: an odd stride that a decoder assuming packed
    // or 4-byte aligned rows would miss.
    const std::size_t stride = 30 * 3 + 7;
    // The fill value shows in the padding if a row is written too long.
    std::vector<std::uint8_t> buffer(stride * 20, 0xAB);
    DecodeJpeg(path, buffer.data(), stride, 30, 20, PixelLayout::Rgb888);
    for (int y = 0; y < 20; ++y) {
        for (std::size_t pad = 90; pad < stride; ++pad)
            ASSERT_EQ(buffer[y * stride + pad], 0xAB) << "row " << y;
        // Away from the colour edge at row 10, where chroma subsampling blurs.
        if (y < 7 || y > 13) {
            EXPECT_NEAR(buffer[y * stride + 0], QuadrantAt(0, y, 30, 20).r, 8) << "row " << y;
        }
    }
}

TEST(Jpeg, DecodesExactlyAsDjpegDoes) {
    if (access("/usr/bin/djpeg", X_OK) != 0) GTEST_SKIP() << "djpeg is not installed";
    TempDir dir;
    std::string path = dir.file("t.jpg");
    const int W = 77, H = 53;  // odd sizes exercise the edge blocks and chroma upsampling
    // The values wrap at 256 and so jump sharply between neighbours, unlike the flat quadrants;
    // differences in rounding or upsampling have a chance to show.
    WriteJpegFile(path, W, H, {.quality = 75}, [&](int y, std::uint8_t* row) {
        for (int x = 0; x < W; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x * 7 + y * 3);
            row[3 * x + 1] = static_cast<std::uint8_t>((x * y) ^ 0x5A);
            row[3 * x + 2] = static_cast<std::uint8_t>(y * 11 - x);
        }
    });
    std::string ppm = dir.file("t.ppm");
    // The list starts with the program's name and must end with a null pointer.
    const char* argv[] = {"djpeg", "-outfile", ppm.c_str(), path.c_str(), nullptr};
    pid_t pid;
    ASSERT_EQ(
        posix_spawn(&pid, "/usr/bin/djpeg", nullptr, nullptr, const_cast<char**>(argv), environ),
        0);
    int status = 0;
    // The output file is complete only once djpeg has exited, so it is read after this wait.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::string out = Slurp(ppm);
    std::string header = "P6\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
    ASSERT_EQ(out.substr(0, header.size()), header);
    int w = 0, h = 0;
    std::vector<std::uint8_t> ours = DecodeAll(path, PixelLayout::Rgb888, w, h);
    // Must hold before the memcmp, which reads ours.size() bytes from both sides: 77 * 53 * 3 =
    // 12243.
    ASSERT_EQ(out.size() - header.size(), ours.size());
    EXPECT_EQ(0, std::memcmp(out.data() + header.size(), ours.data(), ours.size()));
}

TEST(Jpeg, FaultsAreErrorsNamingTheFile) {
    TempDir dir;
    std::string good = dir.file("good.jpg");
    WriteQuadrants(good, 64, 48);
    std::string bytes = Slurp(good);

    std::string text = dir.file("text.jpg");
    std::ofstream(text) << "not a picture at all";
    std::string headerCut = dir.file("cut-header.jpg");
    // Forty bytes cannot hold even one 64-entry quantisation table, so the cut falls inside the
    // header.
    std::ofstream(headerCut, std::ios::binary) << bytes.substr(0, 40);
    std::string empty = dir.file("empty.jpg");
    std::ofstream(empty).close();
    std::string missing = dir.file("missing.jpg");

    for (const std::string& path : {text, headerCut, empty, missing}) {
        ExpectThrowsNaming([&] { ReadJpegInfo(path); }, path);
        // Large enough for the intact 64 by 48 picture at four bytes a pixel, so the error comes
        // from the file and not from the buffer.
        std::vector<std::uint8_t> buffer(64 * 48 * 4);
        ExpectThrowsNaming(
            [&] { DecodeJpeg(path, buffer.data(), 64 * 4, 64, 48, PixelLayout::Rgb32); }, path);
    }
    // A picture of another size than the buffer's is refused before any row is written.
    std::vector<std::uint8_t> small(10 * 10 * 3, 0x11);
    // The file is 64 by 48, and its rows of 192 bytes would run far past this 300-byte buffer. The
    // untouched fill below shows that the refusal came first.
    ExpectThrowsNaming([&] { DecodeJpeg(good, small.data(), 30, 10, 10, PixelLayout::Rgb888); },
                       good);
    EXPECT_EQ(small, std::vector<std::uint8_t>(10 * 10 * 3, 0x11));
    // An allocator that gives no buffer is an error too.
    ExpectThrowsNaming(
        [&] {
            DecodeJpeg(good, PixelLayout::Rgb888, [](const JpegInfo&) { return JpegTarget{}; });
        },
        good);
}

TEST(Jpeg, AllocatorExceptionPassesThrough) {
    TempDir dir;
    std::string path = dir.file("a.jpg");
    WriteQuadrants(path, 16, 16);
    // The exception must arrive with its own type, not turned into a TravikError. The return type
    // is spelled out because a lambda that only throws would be deduced to return void.
    EXPECT_THROW(DecodeJpeg(path, PixelLayout::Rgb32,
                            [](const JpegInfo&) -> JpegTarget { throw std::bad_alloc(); }),
                 std::bad_alloc);
}

TEST(Jpeg, TruncatedDataDecodesWithWarnings) {
    TempDir dir;
    std::string good = dir.file("good.jpg");
    WriteJpegFile(good, 64, 64, {.quality = 90}, [](int y, std::uint8_t* row) {
        for (int x = 0; x < 64 * 3; ++x) row[x] = static_cast<std::uint8_t>(x * y);
    });
    std::string bytes = Slurp(good);
    std::string cut = dir.file("cut.jpg");
    // Two thirds of the bytes keep the header and part of the picture data, so decoding can start
    // but runs out of data before the last row.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    JpegInfo info = DecodeJpeg(cut, PixelLayout::Rgb888, [&](const JpegInfo& i) {
        pixels.resize(static_cast<std::size_t>(i.width) * i.height * 3);
        return JpegTarget{pixels.data(), static_cast<std::size_t>(i.width) * 3};
    });
    w = info.width;
    h = info.height;
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // The cut is reported through the counts and not by an exception: a caller that needs a
    // complete picture has to look at warnings or rowsRead.
    EXPECT_GT(info.warnings, 0);
    // Some rows came from the data before the cut, not all of them.
    EXPECT_GT(info.rowsRead, 0);
    EXPECT_LT(info.rowsRead, 64);
    // Sets w and h again from the intact file. Its equal size is also what lets the next decoding
    // reuse the pixels vector.
    EXPECT_EQ(DecodeAll(good, PixelLayout::Rgb888, w, h).size(), pixels.size());
    const JpegInfo whole = DecodeJpeg(good, PixelLayout::Rgb888, [&](const JpegInfo&) {
        return JpegTarget{pixels.data(), static_cast<std::size_t>(w) * 3};
    });
    EXPECT_EQ(whole.rowsRead, 64);
    EXPECT_EQ(whole.warnings, 0);
}

TEST(Jpeg, RecognisesTheStartOfImageMarker) {
    EXPECT_TRUE(LooksLikeJpeg("\xFF\xD8\xFF\xE0"));
    // Two bytes of the marker are not enough: at least one more has to follow.
    EXPECT_FALSE(LooksLikeJpeg("\xFF\xD8"));
    EXPECT_FALSE(LooksLikeJpeg("BM\x36\x00"));
    EXPECT_FALSE(LooksLikeJpeg(""));
}
