// Running out of memory while the classifier, the sign pictures or a layer list are read:
// the usual error naming the file, never an abort of the program.
#include <gtest/gtest.h>

#include "symbology/Classifier.h"
#include "symbology/LayerLists.h"
#include "symbology/Pictures.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

TEST(OutOfMemory, ClassifierSetFilesTooLargeForMemoryAreReportedWithTheirName) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    const struct {
        const char* name;
        std::function<void(const std::string&)> read;
    } readers[] = {
        {"sem5n.smn", [](const std::string& p) { LoadClassifier(p); }},
        {"sem5n.ris", [](const std::string& p) { PictureFile pictures(p); }},
        {"Sloys.rtf", [](const std::string& p) { ReadLayerList(p); }},
    };
    test::TempDir dir;
    for (const auto& r : readers) {
        const std::string path = dir.file(r.name);
        test::MakeSparseFile(path, 3ull << 30);
        const std::string result = test::RunWithMemoryLimit(1ull << 30, [&] { r.read(path); });
        EXPECT_EQ(result, "error: " + path + ": недостаточно памяти для чтения файла") << r.name;
    }
}

// A file that fits but whose contents do not: the plain-text reader's lines of a 100 MB
// file of short lines outgrow the limit while they are built.
TEST(OutOfMemory, AClassifierWhoseLinesOutgrowMemoryIsReportedWithItsName) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    test::TempDir dir;
    const std::string path = dir.file("sem5n.smn");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string chunk(1 << 20, '\n');
        for (int i = 0; i < 100; ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
        std::fclose(f);
    }
    const std::string result = test::RunWithMemoryLimit(3ull << 29, [&] { LoadClassifier(path); });
    EXPECT_EQ(result, "error: " + path + ": недостаточно памяти для чтения файла");
}

}  // namespace
}  // namespace travik
