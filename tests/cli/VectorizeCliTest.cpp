// travik-cli vectorize on a small scan written by the test: the lines as JSON, as a map
// through the scan's orientation, and the refusals with their texts and statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "geodesy/RasterTransform.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "platform/JpegEncode.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, made in SetUp and removed in TearDown. The process id
// and the test's name are both in the folder's name, so tests run at the same time in separate
// processes do not touch each other's scans and maps.
class VectorizeCli : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("travik-vectorize-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name. Its files would
        // upset the tests that check whether a map exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    test::CliRun Cli(const std::string& args) const {
        return test::RunShell("'" + std::string(TRAVIK_DATA_DIR) + "/../travik-cli' " + args, dir);
    }

    // 300 x 200 paper with two brown lines, rows 60 and 140, and a black road crossing both
    // at column 150.
    std::string WriteScan() const {
        const std::string path = File("scan.jpg");
        JpegEncodeOptions o;
        o.quality = 90;
        WriteJpegFile(path, 300, 200, o, [](int y, std::uint8_t* row) {
            for (int x = 0; x < 300; ++x) {
                std::uint8_t r = 242, g = 236, b = 218;
                // Two rows, 59 and 60, put the centre of this line at 59.5; the three rows 139 to
                // 141 put the other at 140. Columns run from 20 to 279 inclusive. The checks on
                // the found lines rest on these numbers.
                if (y >= 59 && y <= 60 && x >= 20 && x < 280) r = 154, g = 90, b = 42;
                if (y >= 139 && y <= 141 && x >= 20 && x < 280) r = 154, g = 90, b = 42;
                // The road is painted last and covers the brown in columns 147 to 152, so each
                // line reaches the program with a gap of six pixels.
                if (x >= 147 && x < 153) r = g = b = 32;
                row[3 * x] = r;
                row[3 * x + 1] = g;
                row[3 * x + 2] = b;
            }
        });
        return path;
    }
};

// The same record is written beside the scan and used to turn the map's vertices back into pixels,
// so both uses must keep getting identical values.
OrientationRecord Oriented() {
    OrientationRecord r;
    r.PixelSize = 0.5;
    r.StretchX = r.StretchY = 1;
    r.MeanX = 6000100;
    r.MeanY = 7400000;
    r.CoordKind = 1;
    return r;
}

TEST_F(VectorizeCli, JsonGivesTheCentreLinesInRasterPixels) {
    const std::string scan = WriteScan();
    // 9A5A2A is the brown of WriteScan in hexadecimal: 154, 90, 42.
    const test::CliRun r = Cli("vectorize '" + scan + "' --colour 9A5A2A --json");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.rfind("{\"Lines\":[", 0), 0u) << r.out;
    // Two lines, each joined across the road: four ends in all, at columns 20 and 279.
    std::vector<double> us, vs;
    size_t at = 0;
    int lines = 0;
    // Each line's list of points opens with "[[". The output starts with three brackets in a row;
    // stepping two past a match lands on the third, which a digit follows, so the first line is
    // not counted twice.
    while ((at = r.out.find("[[", at)) != std::string::npos) {
        ++lines;
        at += 2;
    }
    EXPECT_EQ(lines, 2) << r.out;
    for (size_t p = r.out.find("[", 1); p != std::string::npos; p = r.out.find("[", p + 1)) {
        // A bracket followed by another opens a list of lines or of points. Only the innermost
        // ones hold a "u,v" pair.
        if (r.out[p + 1] == '[') continue;
        double u = 0, v = 0;
        if (std::sscanf(r.out.c_str() + p, "[%lf,%lf]", &u, &v) == 2)
            us.push_back(u), vs.push_back(v);
    }
    // Two lines have at least four ends. More points are allowed, since a line may carry vertices
    // between its ends.
    ASSERT_GE(us.size(), 4u);
    for (double v : vs) EXPECT_TRUE(std::abs(v - 59.5) < 0.6 || std::abs(v - 140) < 0.6) << v;
    EXPECT_NEAR(*std::min_element(us.begin(), us.end()), 20, 2);
    EXPECT_NEAR(*std::max_element(us.begin(), us.end()), 279, 2);
    // Within a region, only the lower line.
    const test::CliRun lower =
        Cli("vectorize '" + scan + "' --colour 9A5A2A --region 0,100,300,200 --json");
    ASSERT_EQ(lower.status, 0) << lower.err;
    // "]],[[" is the seam between the end of one line and the start of the next, so its absence
    // means there is no second line.
    EXPECT_EQ(lower.out.find("]],[["), std::string::npos) << lower.out;  // one line
    double u = 0, v = 0;
    ASSERT_EQ(std::sscanf(lower.out.c_str(), "{\"Lines\":[[[%lf,%lf]", &u, &v), 2) << lower.out;
    EXPECT_NEAR(v, 140, 0.6) << lower.out;
}

TEST_F(VectorizeCli, RefusalsSayWhy) {
    const std::string scan = WriteScan();
    // Status 1 stands for a well-formed command that could not be carried out, status 2 for wrong
    // arguments. The second case shows a colour typed in small letters being reported in capitals.
    // The --out case fails because this test writes no orientation file beside the scan. The
    // region 5,5,5,9 has four whole numbers but no width, as U0 equals U1.
    const struct {
        std::string args;
        int status;
        std::string err;  // the first line of stderr
    } cases[] = {
        {"--colour 0000FF --json", 1, "travik-cli vectorize: Линии цвета 0000FF не найдены."},
        {"--colour 2c78c8 --json", 1, "travik-cli vectorize: Линии цвета 2C78C8 не найдены."},
        {"--colour 9A5A2A --out '" + File("map.bim") + "'", 1,
         "travik-cli vectorize: Ориентирование не выполнено."},
        {"--colour 9A5A2 --json", 2,
         "travik-cli vectorize: --colour '9A5A2': нужен цвет RRGGBB в шестнадцатеричной записи"},
        {"--colour 9A5A2A", 2, "travik-cli vectorize: нужно одно из --json и --out"},
        {"--colour 9A5A2A --json --out '" + File("map.bim") + "'", 2,
         "travik-cli vectorize: нужно одно из --json и --out"},
        {"--colour 9A5A2A --json --code 2131", 2, "travik-cli vectorize: --code: только с --out"},
        {"--colour 9A5A2A --json --region 1,2,3", 2,
         "travik-cli vectorize: --region '1,2,3': нужен прямоугольник растра U0,V0,U1,V1 в целых "
         "точках"},
        {"--colour 9A5A2A --json --region 5,5,5,9", 2,
         "travik-cli vectorize: --region '5,5,5,9': нужен прямоугольник растра U0,V0,U1,V1 в целых "
         "точках"},
        {"--colour 9A5A2A --json --tolerance -1", 2,
         "travik-cli vectorize: --tolerance '-1': нужно число от 0 до 10000"},
    };
    for (const auto& c : cases) {
        const test::CliRun r = Cli("vectorize '" + scan + "' " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err) << c.args;
        // This also covers the cases that name map.bim as their output: a refusal must not leave a
        // map behind.
        EXPECT_FALSE(fs::exists(File("map.bim"))) << c.args;
    }
}

TEST_F(VectorizeCli, OutWritesTheLinesThroughTheOrientation) {
    const std::string scan = WriteScan();
    WriteOrientationFile(File("scan.orm"), Oriented());
    // The empty code stands for a call without --code. The code is also part of the map's name, so
    // the second pass cannot be satisfied by files from the first.
    for (const std::string code : {"", "2131"}) {
        const std::string map = File("map" + code + ".bim");
        const test::CliRun r = Cli("vectorize '" + scan + "' --colour 9A5A2A --out '" + map + "'" +
                                   (code.empty() ? "" : " --code " + code));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"Objects\":2"), std::string::npos) << r.out;
        MapState m;
        ReadMapFile(m, map);
        ASSERT_EQ(m.ObjectList.size(), 2u);
        for (const auto& o : m.ObjectList) {
            EXPECT_EQ(o->Kind, KindLine);
            // The classifier's first contour code unless one is given.
            EXPECT_EQ(o->SemCode, code.empty() ? 2130 : 2131);
            for (const TXY& v : o->Vertices) {
                // The vertices are in ground coordinates; taking them back through the orientation
                // lets them be compared with the rows painted in WriteScan. One pixel of slack
                // covers the upper line's centre at 59.5 as well as the detection itself.
                const RasterPixel px = GroundToRaster(Oriented(), v.X, v.Y);
                EXPECT_TRUE(std::abs(px.Row - 60) <= 1 || std::abs(px.Row - 140) <= 1) << px.Row;
            }
        }
        // The map opens over its scan: its orientation stands beside it.
        EXPECT_TRUE(fs::exists(File("map" + code + ".orm")));
    }
    const test::CliRun bad =
        Cli("vectorize '" + scan + "' --colour 9A5A2A --out '" + File("x.bim") + "' --code 99999");
    // The arguments are well formed here and the orientation exists, so the unknown code counts as
    // a failure of the work, status 1, and not as a usage error.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("99999"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace travik
