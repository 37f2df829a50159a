// The shape file the DXF's point signs need, compiled from the shape source: what a CAD
// program loads (ezdxf reads it back to the same shapes as the source), and refusals of a
// source that does not say what it means.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../TempDir.h"
#include "dxf/ShapeCompile.h"
#include "platform/Error.h"

namespace travik {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ShapeCompile, TheBytesOfAShapeAsTheFormatLaysThemOut) {
    const std::string shx = CompileShx(
        ";; two\r\n*3,13,K6\r\n2,8,(2,0),1,10,(2,000),2,8,(-2,0),0\r\n*1,4,A\r\n1,040,0A,0\r\n",
        "t.shp");
    const std::string head = "AutoCAD-86 shapes 1.0\r\n\x1a";
    ASSERT_EQ(shx.compare(0, head.size(), head), 0);
    std::string rest = shx.substr(head.size());
    // First and last numbers, the count, then each shape's number and length.
    const std::string index("\x01\x00\x03\x00\x02\x00\x01\x00\x06\x00\x03\x00\x10\x00", 14);
    EXPECT_EQ(rest.substr(0, 14), index);
    const std::string a("A\0\x01\x40\x0a\0", 6);
    const std::string k6("K6\0\x02\x08\x02\x00\x01\x0a\x02\x00\x02\x08\xfe\x00\x00", 16);
    EXPECT_EQ(rest.substr(14), a + k6 + "EOF");
}

TEST(ShapeCompile, ASourceThatDoesNotAddUpIsRefusedWithItsShape) {
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"*1,3,A\n1,2,3,0\n", "форма 1 (A): байтов 4, а объявлено 3"},
        {"*1,2,A\n1,2\n", "нет завершающего 0"},
        {"*1,2,A\n1,0\n*1,2,B\n1,0\n", "форма 1 повторяется"},
        {"*1,2,A\n1,0x\n", "неверный байт '0x'"},
        {"*1,2,A\n300,0\n", "неверный байт '300'"},
        {"1,2,0\n", "байты вне формы"},
        {"*A,2,B\n1,0\n", "неверный заголовок формы"},
        {";; nothing\n", "нет ни одной формы"},
    };
    for (const Case& c : cases) {
        try {
            CompileShx(c.source, "s.shp");
            ADD_FAILURE() << c.source;
        } catch (const TravikError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("s.shp: ", 0), 0u) << e.what();
        }
    }
}

// The bundled Znak5.shx is the bundled Znak5.shp compiled, and a reader of shape files
// finds in it every shape of the source with the same codes.
TEST(ShapeCompile, TheBundledShapeFileReadsBackAsItsSource) {
    const std::string shp = std::string(TRAVIK_DATA_DIR) + "/Znak5.shp";
    const std::string shx = std::string(TRAVIK_DATA_DIR) + "/Znak5.shx";
    ASSERT_TRUE(std::filesystem::exists(shx));
    EXPECT_EQ(ReadAll(shx), CompileShx(ReadAll(shp), shp));
    test::TempDir dir;
    const std::string script =
        "import sys\n"
        "from ezdxf import shapefile as s\n"
        "a = s.shp_load(open(sys.argv[1], 'rb').read())\n"
        "b = s.shx_load(open(sys.argv[2], 'rb').read())\n"
        "assert len(a.shapes) == len(b.shapes) > 0, (len(a.shapes), len(b.shapes))\n"
        "for n, shape in a.shapes.items():\n"
        "    other = b.shapes[n]\n"
        "    assert shape.name == other.name, n\n"
        "    assert list(shape.data) == list(other.data), (n, shape.data, other.data)\n"
        "    assert len(b.render_shape(n)) > 0, n\n"
        "print(len(b.shapes))\n";
    std::ofstream(dir.file("check.py")) << script;
    const std::string cmd = "'" + std::string(TRAVIK_PYTHON3) + "' '" + dir.file("check.py") +
                            "' '" + shp + "' '" + shx + "' > '" + dir.file("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << ReadAll(dir.file("out.txt"));
    EXPECT_GT(std::atoi(ReadAll(dir.file("out.txt")).c_str()), 100) << ReadAll(dir.file("out.txt"));
}

}  // namespace
}  // namespace travik
