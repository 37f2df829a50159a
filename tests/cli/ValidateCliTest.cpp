// travik-cli validate, run as a program: what it prints and the status it ends with.
#include <gtest/gtest.h>

#include "tests/TempDir.h"
#include "tests/cli/CliRun.h"
#include "tests/model/FaultyMap.h"

namespace travik {
namespace {

using test::TempDir;

// The single quotes make the shell take a path as one word whatever spaces it has, so s must hold
// no single quote itself.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// args goes to the shell as it stands: callers quote the paths and leave the options bare. The
// program is looked for one level above the data folder.
test::CliRun Validate(const std::string& args, const TempDir& scratch) {
    return test::RunShell(Q(std::string(TRAVIK_DATA_DIR) + "/../travik-cli") + " validate " + args,
                          scratch.path);
}

TEST(ValidateCli, PrintsEachProblemAndEndsWithOne) {
    TempDir dir, scratch;
    const std::string base = dir.file("faulty");
    test::WriteFaultyMap(base);
    const auto text = Validate(Q(base + ".bim"), scratch);
    EXPECT_EQ(text.status, 1) << text.err;
    // Each line is the kind, the object's number and a position, in rising order of object number.
    EXPECT_EQ(text.out,
              "dangle 3 100.3 400\nduplicate-vertex 4 500 200\nself-intersection 5 650 150\n"
              "unclosed-area 6 900 100\nzero-length 7 850 500\noutside-bounds 8 500 1200\n"
              "duplicate-object 11 300 600\n");

    // This run names the map without its .bim extension, so both forms must open the same file.
    const auto json = Validate(Q(base) + " --json --tolerance 0.2", scratch);
    EXPECT_EQ(json.status, 1) << json.err;
    // 0.3 m is beyond a tolerance of 0.2 m: no dangle.
    EXPECT_EQ(json.out.rfind("{\"Problems\": [\n  {\"Kind\": \"duplicate-vertex\", \"Object\": 4, "
                             "\"At\": [500, 200]},\n",
                             0),
              0u)
        << json.out;
    EXPECT_EQ(json.out.find("dangle"), std::string::npos);
}

TEST(ValidateCli, TheDemoSheetIsSound) {
    TempDir scratch;
    // A sound map still prints a complete JSON object, so a reader of the output needs no special
    // case for empty text.
    const auto r = Validate(Q(std::string(TRAVIK_DATA_DIR) + "/demo/demo.bim") + " --json", scratch);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"Problems\": []}\n");
}

TEST(ValidateCli, WrongArgumentsAndMissingMapsEndWithTwo) {
    TempDir dir, scratch;
    test::WriteFaultyMap(dir.file("m"));
    // In turn: no map at all, --tolerance without its value, a negative value, a value that is no
    // number, an unknown option, and a map that does not exist. Status 2 keeps these apart from
    // status 1, which means the map was read and has problems.
    for (const std::string& args :
         {std::string(""), Q(dir.file("m.bim")) + " --tolerance", Q(dir.file("m.bim")) + " --tolerance -1",
          Q(dir.file("m.bim")) + " --tolerance x", Q(dir.file("m.bim")) + " --fast",
          Q(dir.file("none.bim"))}) {
        const auto r = Validate(args, scratch);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

}  // namespace
}  // namespace travik
