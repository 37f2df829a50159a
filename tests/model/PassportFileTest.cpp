// The ".psp" passport: eleven cp1251 lines with CR LF, short files, foreign line ends,
// and entries that would break the line structure.
#include <gtest/gtest.h>

#include "model/Passport.h"
#include "platform/Error.h"
#include "tests/model/ByteFixture.h"

namespace travik {
namespace {

TEST(PassportFile, WritesElevenCp1251LinesAndReadsThemBack) {
    test::TempDir dir;
    TPassport p = DefaultPassport();
    p.Entries[0] = "N-37-4-А";
    p.Entries[1] = "Условная";  // not one of the list's items: kept as typed
    const std::string path = dir.file("s.psp");
    WritePassportFile(path, p);
    std::string want =
        "N-37-4-\xC0\r\n\xD3\xF1\xEB\xEE\xE2\xED\xE0\xFF\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
        "\xC1\xE0\xEB\xF2\xE8\xE9\xF1\xEA\xE0\xFF\r\n\xC2\xC5\xD0\xD1\xC0\xCD\r\n1:\r\n";
    auto got = test::FileBytes(path);
    EXPECT_EQ(std::string(got.begin(), got.end()), want);
    EXPECT_EQ(ReadPassportFile(path), p);
}

TEST(PassportFile, DefaultsAreThoseOfTheDialog) {
    TPassport p = DefaultPassport();
    EXPECT_EQ(p.Entries[1], "Географическая 1942 г.");
    EXPECT_EQ(p.Entries[8], "Балтийская");
    EXPECT_EQ(p.Entries[9], "ВЕРСАН");
    EXPECT_EQ(p.Entries[10], "1:");
    EXPECT_EQ(p.Entries[0], "");
}

TEST(PassportFile, ReadsShortFilesAndBareLineFeeds) {
    struct Case {
        std::string text;
        std::vector<std::string> first;  // the leading entries; the rest must be empty
    } cases[] = {
        {"", {}},
        {"A\r\nB", {"A", "B"}},
        {"A\nB\n\nD\n", {"A", "B", "", "D"}},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
    };
    for (const Case& c : cases) {
        TPassport p = DecodePassport(c.text);
        for (size_t i = 0; i < 11; ++i)
            EXPECT_EQ(p.Entries[i], i < c.first.size() ? c.first[i] : "") << c.text << " #" << i;
    }
}

TEST(PassportFile, RefusesEntriesThatWouldBreakTheLines) {
    for (const char* bad : {"две\nстроки", "cr\r", "日本"}) {
        TPassport p;
        p.Entries[3] = bad;
        EXPECT_THROW(EncodePassport(p, "p.psp"), TravikError) << bad;
    }
}

}  // namespace
}  // namespace travik
