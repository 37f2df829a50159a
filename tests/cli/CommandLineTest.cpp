// The conventions every travik-cli command shares: one way to write options, the same
// usage errors with status 2, --version, the help and the manual page listing every
// command and option, and GDAL's progress on stderr for long work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "tests/cli/CliRun.h"

namespace travik {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

std::string Q(const std::string& s) { return "'" + s + "'"; }
const std::string kExe = std::string(TRAVIK_DATA_DIR) + "/../travik-cli";
const std::string kDemo = std::string(TRAVIK_DATA_DIR) + "/demo/demo.bim";

CliRun Cli(const std::string& args, const test::TempDir& dir) {
    return test::RunShell("cd " + Q(dir.path.string()) + " && " + Q(kExe) + " " + args, dir.path);
}

// The command names of the list `travik-cli --help` prints.
std::vector<std::string> Commands(const test::TempDir& dir) {
    const CliRun r = Cli("--help", dir);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> names;
    std::istringstream in(r.out);
    std::string line;
    bool listing = false;
    while (std::getline(in, line)) {
        if (line == "Команды:") {
            listing = true;
        } else if (listing && line.rfind("  ", 0) == 0) {
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return names;
}

// The options a command's help lists: "--scale" and whether a value follows it.
std::vector<std::pair<std::string, bool>> HelpOptions(const std::string& help) {
    std::vector<std::pair<std::string, bool>> out;
    const std::size_t at = help.find("Параметры:\n");
    if (at == std::string::npos) return out;
    std::istringstream in(help.substr(at));
    std::string line;
    const std::regex option(R"(^  (?:-h, )?(--[a-z0-9-]+)( [^ ]+)?)");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, option)) out.emplace_back(m[1], m[2].matched);
    return out;
}

TEST(CommandLine, EveryCommandTakesTheSameUsageFaultsWithStatusTwo) {
    test::TempDir dir;
    const std::vector<std::string> commands = Commands(dir);
    ASSERT_GE(commands.size(), 14u);
    for (const std::string& c : commands) {
        // Its help: the usage line first, the options, an example of itself.
        const CliRun help = Cli(c + " --help", dir);
        EXPECT_EQ(help.status, 0) << c;
        EXPECT_EQ(help.out.rfind("Использование: travik-cli " + c, 0), 0u) << help.out;
        EXPECT_NE(help.out.find("Пример:\n  travik-cli " + c + " "), std::string::npos) << help.out;
        EXPECT_EQ(Cli(c + " -h", dir).out, help.out) << c;
        const auto options = HelpOptions(help.out);
        EXPECT_FALSE(options.empty()) << help.out;

        struct Fault {
            std::string args, message;
        } faults[] = {
            {" --no-such-option", "неизвестный параметр --no-such-option"},
            {" -x", "неизвестный параметр -x"},
        };
        for (const Fault& f : faults) {
            const CliRun r = Cli(c + f.args, dir);
            EXPECT_EQ(r.status, 2) << c << f.args;
            EXPECT_TRUE(r.out.empty()) << c << f.args << r.out;
            EXPECT_NE(r.err.find("travik-cli " + c + ": " + f.message), std::string::npos)
                << c << f.args << "\n" << r.err;
            EXPECT_NE(r.err.find("Использование: travik-cli " + c), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("Подробнее: travik-cli " + c + " --help"), std::string::npos);
        }
        // An option that takes a value, given none, at the end of the line.
        for (const auto& [o, value] : options) {
            if (!value) continue;
            const CliRun r = Cli(c + " " + o, dir);
            EXPECT_EQ(r.status, 2) << c << " " << o;
            EXPECT_NE(r.err.find(o + ": не указано значение"), std::string::npos) << r.err;
        }
        // Everything the commands say is Russian: no English usage word is left.
        for (const std::string& text : {help.out, Cli(c + " --no-such-option", dir).err})
            for (const char* english : {"usage", "unexpected", "missing", "required"})
                EXPECT_EQ(text.find(english), std::string::npos) << c << ": " << english;
    }
    const CliRun unknown = Cli("vectorise", dir);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("неизвестная команда 'vectorise'"), std::string::npos);
}

TEST(CommandLine, OptionsAreWrittenEitherWayAndNegativeNumbersAreArguments) {
    test::TempDir dir;
    const CliRun spaced = Cli("geo2gk --lon0 -69 -41.3 -69.25", dir);
    ASSERT_EQ(spaced.status, 0) << spaced.err;
    EXPECT_NE(spaced.out.find("x: -4574001.3163\ny: -20938.4951\n"), std::string::npos) << spaced.out;
    for (const char* args : {"geo2gk --lon0=-69 -41.3 -69.25", "geo2gk -41.3 --lon0 -69 -69.25",
                             "geo2gk --lon0 -69 -- -41.3 -69.25"}) {
        const CliRun r = Cli(args, dir);
        EXPECT_EQ(r.status, 0) << args << r.err;
        EXPECT_EQ(r.out, spaced.out) << args;
    }
    // The last of a repeated option holds.
    EXPECT_EQ(Cli("geo2gk --lon0 3 --lon0 -69 -41.3 -69.25", dir).out, spaced.out);
    // A flag takes no value.
    const CliRun flag = Cli("sheet --system 1942 --scale 100000 K-42-13 --json=yes", dir);
    EXPECT_EQ(flag.status, 2);
    EXPECT_NE(flag.err.find("--json не принимает значения"), std::string::npos) << flag.err;
    // Bad values are usage faults of every command alike.
    struct Case {
        std::string args, message;
    } cases[] = {
        {"render " + Q(kDemo) + " --out x.png --width 0", "--width '0': нужно целое число от 1 до 20000"},
        {"render " + Q(kDemo) + " --out x.png --width 12px", "--width '12px'"},
        {"print " + Q(kDemo) + " --out x.pdf --paper A3 --scale abc", "--scale 'abc'"},
        {"dxf " + Q(kDemo) + " --out x.dxf --scale 2001", "Масштаб не указан"},
        {"export " + Q(kDemo) + " --out x.gpkg --range 25", "--range '25': допустимо 5, 10"},
        {"orient scan.jpg --points p.txt --limit -1", "--limit"},
        {"sheet --system 1942 --scale 1e5 K-42-13", "--scale '1e5'"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args, dir);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST(CommandLine, VersionNamesTheProgramAndItsVersion) {
    test::TempDir dir;
    const CliRun r = Cli("--version", dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::regex_match(r.out, std::regex("travik-cli [0-9]+\\.[0-9]+(\\.[0-9]+)?\n")))
        << r.out;
}

// The manual page is made from the commands' own descriptions: each command, each of its
// options and its example are in it, and man reads it without a warning.
TEST(CommandLine, TheManualPageHoldsEveryCommandItsOptionsAndAnExample) {
    test::TempDir dir;
    const CliRun page = Cli("--manual-page", dir);
    ASSERT_EQ(page.status, 0);
    const std::string& roff = page.out;
    for (const std::string& c : Commands(dir)) {
        EXPECT_NE(roff.find(".SS " + c + "\n"), std::string::npos) << c;
        const std::string help = Cli(c + " --help", dir).out;
        for (const auto& [o, value] : HelpOptions(help)) {
            if (o == "--help") continue;
            std::string name;
            for (char ch : o.substr(2)) name += ch == '-' ? std::string("\\-") : std::string(1, ch);
            const std::string entry =
                (value ? ".BI \\-\\-" : ".B \\-\\-") + name + (value ? " " : "\n");
            EXPECT_NE(roff.find(entry), std::string::npos) << c << " " << o;
        }
        EXPECT_NE(roff.find("travik\\-cli " + c + " "), std::string::npos) << c;
    }
    const fs::path file = dir.path / "travik-cli.1";
    {
        std::ofstream(file) << roff;
    }
    if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "no man program";
    const CliRun man = test::RunShell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l " +
                                          Q(file.string()),
                                      dir.path);
    EXPECT_EQ(man.status, 0) << man.err;
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find("travik-cli dxf demo.bim --scale 2000"), std::string::npos) << man.out;
}

TEST(CommandLine, ProgressIsPrintedAsGdalPrintsIt) {
    test::TempDir dir;
    const std::string layers = std::string(TRAVIK_DATA_DIR);
    const std::string done = "0...10...20...30...40...50...60...70...80...90...100 - done.\n";
    const std::string commands[] = {
        "export " + Q(kDemo) + " --out demo.gpkg --progress",
        "dxf " + Q(kDemo) + " --scale 10000 --out demo.dxf --progress",
        "print " + Q(kDemo) + " --scale 10000 --paper A3 --out demo.pdf --progress",
    };
    for (const std::string& c : commands) {
        const CliRun r = Cli(c, dir);
        ASSERT_EQ(r.status, 0) << c << "\n" << r.err;
        EXPECT_NE(r.err.find(done), std::string::npos) << c << "\n" << r.err;
        EXPECT_EQ(r.out.find("..."), std::string::npos) << r.out;
        // Without the option, none.
        const std::string quiet = c.substr(0, c.size() - std::string(" --progress").size());
        const CliRun q = Cli(quiet, dir);
        ASSERT_EQ(q.status, 0) << quiet;
        EXPECT_EQ(q.err.find("0..."), std::string::npos) << q.err;
    }
}

}  // namespace
}  // namespace travik

namespace travik {
namespace {

// travik-cli itself needs neither GDAL nor Qt's printing: the commands that do run in
// travik-cli-full beside it, reached with the same arguments; both list the same commands.
TEST(CommandLine, TheCommandsWithoutGisOrPrintingLoadNeitherLibrary) {
    test::TempDir dir;
    const CliRun libs = test::RunShell("ldd '" + kExe + "'", dir.path);
    ASSERT_EQ(libs.status, 0) << libs.err;
    EXPECT_NE(libs.out.find("libQt6Gui"), std::string::npos) << libs.out;
    for (const char* heavy : {"libgdal", "libQt6PrintSupport", "libQt6Widgets"})
        EXPECT_EQ(libs.out.find(heavy), std::string::npos) << heavy;
    const CliRun full = test::RunShell("ldd '" + kExe + "-full'", dir.path);
    EXPECT_NE(full.out.find("libgdal"), std::string::npos) << full.out;

    const CliRun light = Cli("--help", dir), all = test::RunShell("'" + kExe + "-full' --help", dir.path);
    EXPECT_EQ(light.out, all.out);
    // A command of the full program answers through travik-cli as its own.
    const CliRun help = Cli("worldfile --help", dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--raster"), std::string::npos) << help.out;
    const CliRun fault = Cli("print", dir);
    EXPECT_EQ(fault.status, 2);
    EXPECT_NE(fault.err.find("travik-cli print"), std::string::npos) << fault.err;
}

}  // namespace
}  // namespace travik
