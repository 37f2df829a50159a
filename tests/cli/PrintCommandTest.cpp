// travik-cli print, run as a program: the PDF's page, true scale measured on the page
// rendered back by poppler at 254 dpi (one pixel a tenth of a millimetre), the names, and
// the failures that must leave no PDF behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"
#include "tests/cli/CliRun.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::Slurp;

class PrintCommand : public ::testing::Test {
protected:
    test::TempDir dir;

    CliRun Sh(const std::string& cmd) const { return test::RunShell(cmd, dir.path); }
    CliRun Cli(const std::string& args) const {
        return Sh("'" + std::string(TRAVIK_DATA_DIR) + "/../travik-cli' " + args);
    }

    // Two corner points set the bounds (width east-west by height north-south, metres,
    // the north-west corner at X = 5000, Y = 1000); a line of `lineMetres` runs east from
    // 50 m east and 50 m south of that corner; a name lies under it.
    std::string WriteMap(const std::string& base, double width, double height,
                         double lineMetres) const {
        MapState m;
        auto add = [&](std::uint8_t kind, int code, std::vector<TXY> v) {
            auto o = std::make_unique<TObj>();
            o->Number = static_cast<int>(m.ObjectList.size());
            o->Kind = kind;
            o->SemCode = code;
            o->PenWidth = 1;
            o->Vertices = std::move(v);
            m.ObjectList.push_back(std::move(o));
        };
        add(KindPoint, 999, {{5000, 1000}});
        add(KindPoint, 999, {{5000 - height, 1000 + width}});
        add(KindLine, 999, {{4950, 1050}, {4950, 1050 + lineMetres}});
        auto n = std::make_unique<TNazv>();
        n->OldName = "Сосновка";
        n->Points = {{4930, 1050}, {4930, 1150}};
        n->FontName = "DejaVu Sans";
        n->FontSize = 10;
        m.NameList.push_back(std::move(n));
        const std::string bim = dir.file(base + ".bim");
        WriteMapFile(m, bim);
        WriteNamesFile(m, dir.file(base + ".nzm"));
        return bim;
    }

    // The MediaBox, millimetres.
    std::pair<double, double> PageMm(const std::string& pdf) const {
        const CliRun r = Sh("pdfinfo -box '" + pdf + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream in(r.out);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("MediaBox:", 0) == 0) {
                std::istringstream f(line.substr(9));
                double x0, y0, x1, y1;
                f >> x0 >> y0 >> x1 >> y1;
                return {(x1 - x0) * 25.4 / 72, (y1 - y0) * 25.4 / 72};
            }
        ADD_FAILURE() << "no MediaBox in " << r.out;
        return {0, 0};
    }

    // The dark pixels of the page's band of rows y0 .. y0 + h (tenths of a millimetre),
    // as the first and last dark column, -1 when there are none.
    std::pair<int, int> DarkColumns(const std::string& pdf, int y0, int h, int w) const {
        const std::string stem = dir.file("band");
        const CliRun r = Sh("pdftoppm -r 254 -gray -x 0 -y " + std::to_string(y0) + " -W " +
                         std::to_string(w) + " -H " + std::to_string(h) + " -singlefile '" +
                         pdf + "' '" + stem + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string pgm = Slurp(stem + ".pgm");
        std::istringstream in(pgm);
        std::string magic;
        int width = 0, height = 0, maxv = 0;
        in >> magic >> width >> height >> maxv;
        in.get();
        EXPECT_EQ(magic, "P5");
        const std::size_t start = static_cast<std::size_t>(in.tellg());
        int first = -1, last = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto v = static_cast<unsigned char>(pgm[start + y * width + x]);
                if (v < 128) {
                    if (first < 0 || x < first) first = x;
                    last = std::max(last, x);
                }
            }
        return {first, last};
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PrintCommand, TrueScaleOnTheSheetOfThePaper) {
    struct Case {
        const char* paper;
        double scale;
        double width, height;  // the map's bounds, metres
        double lineMetres;
        double pageW, pageH;  // mm
        double lineMm;
    } cases[] = {
        {"A3", 1000, 200, 250, 100, 297, 420, 100},
        {"A1", 1000, 200, 250, 100, 594, 841, 100},
        {"A3", 2000, 200, 250, 100, 297, 420, 50},
        // Wider than tall: the sheet lies on its side.
        {"A3", 1000, 300, 200, 100, 420, 297, 100},
        {"A3", 2500.5, 300, 200, 250, 420, 297, 250 * 1000 / 2500.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.paper) + " 1:" + std::to_string(k.scale));
        const std::string map = WriteMap("m", k.width, k.height, k.lineMetres);
        const std::string pdf = dir.file("m.pdf");
        std::ostringstream scale;
        scale << k.scale;
        const CliRun r = Cli("print '" + map + "' --scale " + scale.str() + " --paper " + k.paper +
                          " --out '" + pdf + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto [w, h] = PageMm(pdf);
        EXPECT_NEAR(w, k.pageW, 0.5);
        EXPECT_NEAR(h, k.pageH, 0.5);
        // The line lies 50 m south of the top: on the row at 50 m / scale.
        const int row = static_cast<int>(50.0 * 10000 / k.scale);
        const auto [first, last] = DarkColumns(pdf, row - 10, 20, 4000);
        const double x0 = 50.0 * 10000 / k.scale;
        EXPECT_NEAR(first, x0, 3) << "from " << first << " to " << last;  // tenths of a mm
        EXPECT_NEAR(last - first, k.lineMm * 10, 3);
    }
}

TEST_F(PrintCommand, NamesArePrintedUnlessTurnedOff) {
    const std::string map = WriteMap("m", 200, 250, 100);
    for (const bool names : {true, false}) {
        const std::string pdf = dir.file(names ? "with.pdf" : "without.pdf");
        const CliRun r = Cli("print '" + map + "' --scale 1000 --paper A3 --out '" + pdf + "'" +
                          (names ? "" : " --no-names"));
        ASSERT_EQ(r.status, 0) << r.err;
        const CliRun text = Sh("pdftotext '" + pdf + "' -");
        ASSERT_EQ(text.status, 0) << text.err;
        // Letter by letter along the line when... two points write the whole word.
        EXPECT_EQ(text.out.find("Сосновка") != std::string::npos, names) << text.out;
    }
}

TEST_F(PrintCommand, FailuresNameTheFileOrValueAndLeaveNoPdf) {
    const std::string map = WriteMap("m", 200, 250, 100);
    const std::string pdf = dir.file("out.pdf");
    fs::create_directory(dir.path / "adir");
    struct Case {
        std::string args;
        int status;
        std::string inErr;
    } cases[] = {
        {"print '" + dir.file("none.bim") + "' --scale 1000 --paper A3 --out '" + pdf + "'", 1,
         "none.bim"},
        {"print '" + map + "' --scale 0 --paper A3 --out '" + pdf + "'", 2, "'0'"},
        {"print '" + map + "' --scale -5 --paper A3 --out '" + pdf + "'", 2, "'-5'"},
        {"print '" + map + "' --scale 1:1000 --paper A3 --out '" + pdf + "'", 2, "'1:1000'"},
        {"print '" + map + "' --scale 1000 --paper A4 --out '" + pdf + "'", 2, "'A4'"},
        {"print '" + map + "' --scale 1000 --paper A3 --out '" + dir.file("no/such/x.pdf") + "'",
         1, "no/such/x.pdf"},
        {"print '" + map + "' --scale 1000 --paper A3 --out '" + dir.file("adir") + "'", 1,
         "adir"},
        {"print '" + map + "' --scale 1000 --out '" + pdf + "'", 2, "не указан параметр --paper"},
    };
    const std::vector<std::string> before = Files();
    for (const Case& k : cases) {
        const CliRun r = Cli(k.args);
        EXPECT_EQ(r.status, k.status) << k.args;
        EXPECT_NE(r.err.find(k.inErr), std::string::npos) << k.args << ": " << r.err;
        EXPECT_EQ(Files(), before) << k.args;
    }
    EXPECT_TRUE(fs::is_directory(dir.path / "adir"));
}

// Qt says nothing when a write of the PDF fails (a full disk, here a file-size limit): the
// file stopped short must not take the place of the good one, nor be reported as written.
// A temporary that a killed print left beside the file goes with the next print of it.
TEST_F(PrintCommand, AFullDiskLeavesTheOldPdfAndSaysSo) {
    const std::string map = WriteMap("m", 200, 250, 100);
    const std::string pdf = dir.file("out.pdf");
    const std::string args = "print '" + map + "' --scale 1000 --paper A3 --out '" + pdf + "'";
    ASSERT_EQ(Cli(args).status, 0);
    const std::string good = Slurp(pdf);
    ASSERT_GT(good.size(), 4096u);
    std::ofstream(dir.file("out.pdf.tmp-K1lled")) << "%PDF-1.4 cut short";
    const std::vector<std::string> before = Files();

    const CliRun r = Sh("trap '' XFSZ; ulimit -f 4; '" + std::string(TRAVIK_DATA_DIR) +
                        "/../travik-cli' " + args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(pdf), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("A3"), std::string::npos) << r.out;
    EXPECT_TRUE(Slurp(pdf) == good) << "the earlier PDF was replaced";
    std::vector<std::string> expected = before;
    std::erase(expected, "out.pdf.tmp-K1lled");
    EXPECT_EQ(Files(), expected);
}

// Memory running out on the way (the print's memory capped through the environment) ends
// the print's own process, not the command: it says so and exits 1, the earlier PDF stays
// and nothing is left beside it.
TEST_F(PrintCommand, APrintThatRunsOutOfMemoryIsToldAndLeavesTheOldPdf) {
    if (!test::kCanLimitMemory)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process on an allocation "
                        "it cannot make instead of failing it";
    const std::string map = WriteMap("m", 200, 250, 100);
    const std::string pdf = dir.file("out.pdf");
    const std::string args = "print '" + map + "' --scale 1000 --paper A3 --out '" + pdf + "'";
    ASSERT_EQ(Cli(args).status, 0);
    const std::string good = Slurp(pdf);
    const std::vector<std::string> before = Files();
    for (const char* mb : {"0", "10"}) {
        const CliRun r = Sh(std::string("TRAVIK_JOB_MEMORY_MB=") + mb + " '" +
                            TRAVIK_DATA_DIR + "/../travik-cli' " + args);
        EXPECT_EQ(r.status, 1) << mb;
        // Out of memory as the print's own code met it; with no memory at all to spare a
        // library may end the child where it does not check an allocation: either way said,
        // and the command went on to say it.
        const bool noMemory = r.err.find(pdf + ": недостаточно памяти для печати") != std::string::npos;
        const bool ended = r.err.find(pdf + ": печать прервана (сигнал ") != std::string::npos;
        EXPECT_TRUE(noMemory || (ended && mb[0] == '0')) << mb << ": " << r.err;
        EXPECT_EQ(r.out.find("A3"), std::string::npos) << r.out;
        EXPECT_TRUE(Slurp(pdf) == good) << "the earlier PDF was replaced";
        EXPECT_EQ(Files(), before) << mb;
    }
}

}  // namespace
}  // namespace travik
