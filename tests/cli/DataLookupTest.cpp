// The commands find the program's data (classifiers, sign pictures, layer sets) where the
// window finds it, in a build tree and in the installed layout alike: bin/travik-cli with
// share/travik beside bin, run from a folder that holds only the user's map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TempDir.h"
#include "tests/cli/CliRun.h"

namespace travik {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

std::string Q(const std::string& s) { return "'" + s + "'"; }

struct Layout {
    std::string name;
    fs::path exe;  // travik-cli of this layout
};

TEST(DataLookup, EveryCommandFindsTheDataOfTheBuildTreeAndOfTheInstalledProgram) {
    test::TempDir root;
    const fs::path build = fs::path(TRAVIK_DATA_DIR).parent_path();
    // The installed layout: usr/bin and usr/share/travik, nothing else.
    const fs::path usr = root.path / "usr";
    fs::create_directories(usr / "bin");
    fs::create_directories(usr / "share");
    for (const char* exe : {"travik-cli", "travik-cli-full"})  // installed side by side
        fs::copy_file(build / exe, usr / "bin" / exe);
    fs::copy(TRAVIK_DATA_DIR, usr / "share" / "travik", fs::copy_options::recursive);
    const fs::path sheet = root.path / "sheet";
    fs::create_directories(sheet);
    for (const char* ext : {".bim", ".orm", ".nzm", ".uzl", ".psp"})
        fs::copy_file(fs::path(TRAVIK_DATA_DIR) / "demo" / (std::string("demo") + ext),
                      sheet / (std::string("demo") + ext));

    for (const Layout& layout : {Layout{"build tree", build / "travik-cli"},
                                 Layout{"installed", usr / "bin" / "travik-cli"}}) {
        const std::string cli = "cd " + Q(sheet.string()) + " && " + Q(layout.exe.string());
        struct Step {
            std::string args;
            const char* notInErr;  // what a missing data file would make it say
        } steps[] = {
            {"export demo.bim --out demo.gpkg", "Не удается открыть файл"},
            {"render demo.bim --out demo.png --width 400", "нарисованы кругами"},
            {"dxf demo.bim --scale 10000 --out demo.dxf", "Слои не созданы"},
        };
        for (const Step& s : steps) {
            const CliRun r = test::RunShell(cli + " " + s.args, root.path);
            EXPECT_EQ(r.status, 0) << layout.name << ": " << s.args << "\n" << r.err;
            EXPECT_EQ(r.err.find(s.notInErr), std::string::npos) << layout.name << ": " << r.err;
        }
        // The class names came from the classifier: none of the points is left without.
        const CliRun info = test::RunShell(std::string(TRAVIK_OGRINFO) + " -ro -q -al " +
                                               Q((sheet / "demo.gpkg").string()) + " points",
                                           root.path);
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("class_name (String) = "), std::string::npos) << info.out;
        EXPECT_EQ(info.out.find("class_name (String) = (null)"), std::string::npos)
            << layout.name << "\n" << info.out;
        for (const char* f : {"demo.gpkg", "demo.png", "demo.dxf"}) fs::remove(sheet / f);
    }
}

}  // namespace
}  // namespace travik
