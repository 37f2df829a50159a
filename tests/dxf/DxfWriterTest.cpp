// The group-code writer: number formats in their widths, code-page conversion, line ends.
#include <gtest/gtest.h>

#include <clocale>

#include "dxf/DxfWriter.h"

namespace travik {
namespace {

// Pins the writer's output byte for byte. The first two tests call FormatInt and FormatReal with
// tables of value, width and wanted text; the others drive a DxfWriter and compare Output(), in
// which codes and values alike end with CR LF. The last test sends one sequence through a
// collecting writer and a writer with a sink, and flushes both before it compares them.
TEST(DxfWriter, IntegersAreRightAlignedInTheirWidth) {
    struct Case {
        std::int64_t v;
        int width;
        const char* want;
    } cases[] = {
        {5, 4, "   5"},   {-12, 4, " -12"}, {1234, 4, "1234"}, {123456, 4, "123456"},
        {3, 2, " 3"},     {10, 2, "10"},    {2, 8, "       2"}, {64, 6, "    64"},
        {0, 0, "0"},      {-2147483647, 4, "-2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatInt(c.v, c.width), c.want) << c.v;
}

// The width is a minimum: 45 with two decimals takes five characters where 3 are asked. 12.25 is
// exact in binary, and its tie goes to the even digit, giving 12.2. The last row overflows to
// infinity, which is written as zero.
TEST(DxfWriter, RealsHaveTheirDecimalsAndWidth) {
    struct Case {
        double v;
        int decimals, width;
        const char* want;
    } cases[] = {
        {25, 1, 5, " 25.0"},  {1234.5, 1, 5, "1234.5"}, {45, 2, 3, "45.00"},
        {6, 1, 4, " 6.0"},    {2, 1, 10, "       2.0"}, {90, 1, 0, "90.0"},
        {359.96, 1, 0, "360.0"}, {12.25, 1, 4, "12.2"},  {1.5, 0, 4, "   2"},
        {1e300 * 1e300, 1, 4, " 0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatReal(c.v, c.decimals, c.width), c.want) << c.v;
}

TEST(DxfWriter, NumbersIgnoreTheLocale) {
    // A locale with a decimal comma must not reach the drawing.
    const char* set = std::setlocale(LC_ALL, "ru_RU.UTF-8");
    if (!set) set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    DxfWriter w;
    w.Real(" 50", 12.5, 1, 0);
    w.Int(" 10", 1234567, 4);
    // The locale belongs to the whole process, so it is put back before later tests run.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(w.Output(), " 50\r\n12.5\r\n 10\r\n1234567\r\n");
}

TEST(DxfWriter, TextsAreWrittenInTheCyrillicCodePage) {
    DxfWriter w;
    w.Text("  1", "Река");
    w.Text("  1", "a\xE2\x9C\x93" "b");  // a check mark has no cp1251 form
    w.Bytes("  8", "0");
    w.Line("EOF");
    EXPECT_EQ(w.Output(), "  1\r\n\xD0\xE5\xEA\xE0\r\n  1\r\na?b\r\n  8\r\n0\r\nEOF\r\n");
}

TEST(DxfWriter, ASinkGetsTheSameBytesInBufferLoads) {
    // Over three buffers' worth of lines, one of them longer than a buffer.
    std::vector<std::string> pieces;
    DxfWriter collected, sunk([&](std::string_view p) { pieces.emplace_back(p); });
    const std::string longLine(1500000, 'x');
    for (DxfWriter* w : {&collected, &sunk}) {
        // The product stays within int: at most 199999 * 7919, about 1.58 billion.
        for (int i = 0; i < 200000; ++i) w->Int(" 10", i * 7919 % 100000);
        w->Line(longLine);
        w->Real(" 50", 1.25, 2, 0);
        w->Flush();
    }
    std::string joined;
    for (const std::string& p : pieces) joined += p;
    EXPECT_GT(pieces.size(), 2u);
    for (const std::string& p : pieces) EXPECT_LE(p.size(), longLine.size() + 2);
    EXPECT_EQ(joined, collected.Output());
    const std::string head = " 10\r\n   0\r\n 10\r\n7919\r\n", tail = " 50\r\n1.25\r\n";
    EXPECT_EQ(collected.Output().substr(0, head.size()), head);
    EXPECT_EQ(collected.Output().substr(collected.Output().size() - tail.size()), tail);
    EXPECT_TRUE(sunk.Output().empty());
}

}  // namespace
}  // namespace travik
