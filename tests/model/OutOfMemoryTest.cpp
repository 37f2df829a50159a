// Running out of memory while a map's files are read: the usual error naming the file,
// never an abort of the program.
#include <gtest/gtest.h>

#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "model/Workspace.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

TEST(OutOfMemory, MapFilesTooLargeForMemoryAreReportedWithTheirName) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    const struct {
        const char* name;
        std::function<void(MapState&, const std::string&)> read;
    } readers[] = {
        {"big.bim", [](MapState& m, const std::string& p) { ReadMapFile(m, p); }},
        {"big.nzm", [](MapState& m, const std::string& p) { ReadNamesFile(m, p); }},
        {"big.uzl", [](MapState& m, const std::string& p) { ReadNodeFile(m, p); }},
    };
    test::TempDir dir;
    for (const auto& r : readers) {
        const std::string path = dir.file(r.name);
        test::MakeSparseFile(path, 3ull << 30);  // 3 GB under a 1 GB limit
        const std::string result = test::RunWithMemoryLimit(1ull << 30, [&] {
            Workspace ws;
            r.read(ws.map, path);
        });
        EXPECT_EQ(result, "error: " + path + ": недостаточно памяти для чтения файла") << r.name;
    }
}

}  // namespace
}  // namespace travik
