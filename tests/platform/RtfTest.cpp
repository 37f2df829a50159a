/*
 * Checks how RTF and plain text are turned into a list of UTF-8 lines, how such a list is written
 * as RTF, and how the file functions built on both behave. Most reader rules sit in one table of
 * input bytes and expected lines, all fed to ReadRtfParagraphs. The writer is checked partly on
 * its raw bytes but mostly by passing its output back to that reader, so a reader fault can appear
 * as a writer failure. Tests that write files make their own TempDir, so they share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "tests/TempDir.h"

using namespace travik;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR and LF bytes as they are. A file that can't be opened gives an empty
// string, not an error, so callers must check for that themselves.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A final LF adds no empty line: "a\n" and "a" both give one line, and empty text gives none. A CR
// would stay at the end of its line, so the expected file must use bare LF.
std::vector<std::string> SplitLf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

using test::TempDir;

}  // namespace

TEST(Rtf, LibreOfficeDocumentGivesItsParagraphsAndNoTrailingEmptyLine) {
    std::string rtf = ReadFileText(TRAVIK_FIXTURES_DIR "/classifier-libreoffice.rtf");
    std::string expected = ReadFileText(TRAVIK_FIXTURES_DIR "/classifier-libreoffice.expected.txt");
    // If both fixtures were missing, both sides of the comparison would be empty lists and the
    // test would pass without reading anything.
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(ReadRtfParagraphs(rtf), SplitLf(expected));
}

struct RtfCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string input;
    std::vector<std::string> lines;
};

class RtfReadCase : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfReadCase, Paragraphs) {
    const RtfCase& c = GetParam();
    EXPECT_EQ(ReadRtfParagraphs(c.input), c.lines) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReadCase,
    ::testing::Values(
        RtfCase{"PlainParagraphs", "{\\rtf1 one\\par two\\par}", {"one", "two"}},
        RtfCase{"LastParagraphWithoutMark", "{\\rtf1 one\\par two}", {"one", "two"}},
        RtfCase{"EmptyDocument", "{\\rtf1\\ansi }", {}},
        RtfCase{"EmptyParagraphsInsideAreKept", "{\\rtf1 a\\par\\par b\\par}", {"a", "", "b"}},
        RtfCase{"OnlyEmptyParagraphs", "{\\rtf1 \\par \\par }", {"", ""}},
        RtfCase{"NestedGroupsKeepText", "{\\rtf1 {a{\\b b}{{c}}}d\\par}", {"abcd"}},
        RtfCase{"ParInsideGroup", "{\\rtf1 {\\i x\\par y}\\par}", {"x", "y"}},
        RtfCase{"SkippedTables",
                "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}body\\par}",
                {"body"}},
        RtfCase{"StarDestinationsSkipped",
                "{\\rtf1 a{\\*\\generator Writer;}{\\*\\unknownthing {x}y}b\\par}",
                {"ab"}},
        RtfCase{"PictureSkipped", "{\\rtf1 a{\\pict\\pngblip 89504e47}b\\par}", {"ab"}},
        RtfCase{
            "BinaryDataSkipped", std::string("{\\rtf1 a{\\*\\blob\\bin4 }\\{\\}b\\par}"), {"ab"}},
        RtfCase{"FieldResultKept",
                "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par}",
                {"link"}},
        RtfCase{
            "HexEscapesAreCp1251", "{\\rtf1 \\'e0\\'c1\\'a8\\'b8 \\'ab\\'bb\\par}", {"аБЁё «»"}},
        RtfCase{"UnicodeWithDefaultFallback", "{\\rtf1 \\u1088?\\u1099?\\par}", {"ры"}},
        RtfCase{"UnicodeWithHexFallback", "{\\rtf1\\uc1 \\u1088\\'f0x\\par}", {"рx"}},
        RtfCase{"UcTwoSkipsTwo", "{\\rtf1\\uc2 \\u1088\\'f0\\'f0y\\par}", {"рy"}},
        RtfCase{"UcZeroSkipsNothing", "{\\rtf1\\uc0 \\u1088 y\\par}", {"рy"}},
        RtfCase{"UcIsScopedToGroup", "{\\rtf1 {\\uc2 \\u1088??}\\u1088??\\par}", {"рр?"}},
        RtfCase{"NegativeUnicode", "{\\rtf1 \\u-4064?\\par}", {"\xEF\x80\xA0"}},
        RtfCase{"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?\\par}", {"\xF0\x9F\x98\x80"}},
        RtfCase{"FallbackDoesNotSwallowParagraphMark", "{\\rtf1 \\u1088\\par x\\par}", {"р", "x"}},
        RtfCase{"LineAndTab", "{\\rtf1 a\\tab b\\line c\\par}", {"a\tb", "c"}},
        RtfCase{"EscapedSymbols", "{\\rtf1 \\{x\\}\\\\y\\par}", {"{x}\\y"}},
        RtfCase{"EscapedControlCharactersDropped",
                "{\\rtf1 a\\'0a\\'0db\\u10?c\\'09d\\par}",
                {"abc\td"}},
        RtfCase{"NamedPunctuation",
                "{\\rtf1 \\endash\\emdash\\ldblquote q\\rdblquote\\par}",
                {"\u2013\u2014\u201Cq\u201D"}},
        RtfCase{"FileLineBreaksIgnored", "{\\rtf1 ab\r\ncd\\par\r\n}", {"abcd"}},
        RtfCase{"BackslashNewlineIsParagraph", "{\\rtf1 a\\\nb\\par}", {"a", "b"}},
        RtfCase{"DelimitingSpaceConsumedOnce", "{\\rtf1\\b  x\\par}", {" x"}},
        RtfCase{"TextAfterDocumentIgnored", "{\\rtf1 a\\par}junk\\par more", {"a"}},
        RtfCase{"MissingClosingBraces", "{\\rtf1 {a\\par {b", {"a", "b"}},
        RtfCase{"ExtraClosingBraceEndsDocument", "{\\rtf1 a}}}}\\par b", {"a"}},
        RtfCase{"TruncatedEscapes", "{\\rtf1 a\\'e", {"a"}},
        RtfCase{"TruncatedControlWord", "{\\rtf1 a\\", {"a"}},
        RtfCase{"BrokenHexEscapeKeepsText", "{\\rtf1 a\\'zzb\\par}", {"azzb"}},
        RtfCase{"RawCp1251BytesInBody", "{\\rtf1 \xCA\xE0\xF0\xF2\xE0\\par}", {"Карта"}},
        RtfCase{"DestinationNamedInDocumentGroupDoesNotHideBody",
                "{\\rtf1\\fonttbl text\\par}",
                {"text"}},
        RtfCase{"HugeParameterIsHarmless",
                "{\\rtf1\\uc99999999999999 \\u99999999999?a\\par}",
                {"\uFFFDa"}},
        RtfCase{"PlainTextCrLf", "\xD0\xE5\xEA\xE0\r\nline 2\r\n", {"Река", "line 2"}},
        RtfCase{"PlainTextLfNoFinalBreak", "a\n\nb", {"a", "", "b"}},
        RtfCase{"PlainTextUtf8Bom", "\xEF\xBB\xBFРека\n", {"Река"}},
        RtfCase{"PlainTextEmpty", "", {}},
        RtfCase{"NotQuiteRtfIsPlain", "{\\rtx1 a}\n", {"{\\rtx1 a}"}}),
    [](const ::testing::TestParamInfo<RtfCase>& info) { return std::string(info.param.name); });

// Nesting is read up to the limit without recursion; a file that opens more groups than
// that (each costs memory) is refused with the limit named, however many it opens.
TEST(Rtf, DeepNestingIsReadUpToTheLimitAndRefusedPastIt) {
    // The outer group is one level, hence depth - 1 inner braces. A depth of 0 would wrap round to
    // a huge count.
    auto nested = [](std::size_t depth) {
        return "{\\rtf1 " + std::string(depth - 1, '{') + "deep\\par" + std::string(depth - 1, '}') +
               "}";
    };
    EXPECT_EQ(ReadRtfParagraphs(nested(kMaxRtfGroupDepth)), std::vector<std::string>{"deep"});
    for (std::size_t depth : {kMaxRtfGroupDepth + 1, std::size_t{2000000}}) {
        try {
            ReadRtfParagraphs(nested(depth));
            ADD_FAILURE() << depth << " levels were read";
        } catch (const TravikError& e) {
            // The limit is sought as the plain digits 1000, so changing the constant or how the
            // message prints it means changing this too.
            EXPECT_NE(std::string(e.what()).find("1000"), std::string::npos) << e.what();
        }
    }
    // Groups that close again do not add up.
    std::string flat = "{\\rtf1 ";
    // With the outer group, no more than two groups are open at once, though 5000 are opened in
    // all. A reader that counted groups opened, not groups open, would refuse this.
    for (int i = 0; i < 5000; ++i) flat += "{a}";
    flat += "}";
    EXPECT_EQ(ReadRtfParagraphs(flat), std::vector<std::string>{std::string(5000, 'a')});
}

TEST(Rtf, WrittenDocumentHasTheHeaderWordProcessorsNeed) {
    std::string doc = WriteRtfDocument({"Река"});
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(doc.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
    EXPECT_NE(doc.find("\\fcharset204"), std::string::npos);
    // The four letters as cp1251 bytes, with hex digits in lower case; the search is
    // case-sensitive.
    EXPECT_NE(doc.find("\\'d0\\'e5\\'ea\\'e0\\par"), std::string::npos);
    // Pure ASCII document: nothing outside 7 bits, so any reader's code page is fine.
    for (char c : doc) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_EQ(doc.back(), '\n');
    // Exactly two bytes follow the closing brace, the last being the newline checked above.
    EXPECT_EQ(doc[doc.size() - 3], '}');
}

TEST(Rtf, WriteThenReadRoundTrips) {
    // No lines, one empty line and two empty lines must stay distinct, so the writer has to mark
    // each line's end. Braces, backslashes and text that looks like control words must come back
    // as text, and characters outside cp1251 must survive too.
    const std::vector<std::vector<std::string>> documents = {
        {},
        {""},
        {"", ""},
        {"Гидрография...;3100;16711680;1;1;8;16777215;", "...озёра «Круглое»;3120;0;1;1;1;0;"},
        {" leading and trailing spaces ", "\ttab\tinside", "braces {x} and \\backslash\\"},
        {"ASCII 123", "Ёлки-палки №7 — тире", "Ελληνικά 漢字 😀 outside cp1251"},
        {"par\\par not a control word", "\\'e0 literally"},
    };
    for (const auto& lines : documents) {
        EXPECT_EQ(ReadRtfParagraphs(WriteRtfDocument(lines)), lines);
    }
}

TEST(Rtf, WriterReplacesInvalidUtf8SplitsLineBreaksAndDropsControls) {
    // The literals are split because a hex escape takes every hex digit after it: "\xFFb" would be
    // read as one oversized escape.
    const std::vector<std::string> written = {std::string("a\xFF") + "b", "x\r\ny",
                                              std::string("c\x01\x7F") + "d"};
    // Three strings give four lines: the CR LF pair counts as one break, the stray 0xFF byte
    // becomes a question mark, and 0x01 and 0x7F vanish.
    EXPECT_EQ(ReadRtfParagraphs(WriteRtfDocument(written)),
              (std::vector<std::string>{"a?b", "x", "y", "cd"}));
}

TEST(Rtf, TextListFileRoundTripKeepsBackupAndReportsMissingFile) {
    TempDir dir;
    std::string path = (dir.path / "Sloys.rtf").string();
    WriteTextListFile(path, {"Гидрография", "Рельеф"});
    // The outer parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(ReadTextListFile(path), (std::vector<std::string>{"Гидрография", "Рельеф"}));
    WriteTextListFile(path, {"Дороги"});
    EXPECT_EQ(ReadTextListFile(path), std::vector<std::string>{"Дороги"});
    // The second write must leave the first list, still readable, beside the new file.
    EXPECT_EQ(ReadTextListFile(path + ".bak"), (std::vector<std::string>{"Гидрография", "Рельеф"}));

    std::string missing = (dir.path / "nothing.rtf").string();
    try {
        ReadTextListFile(missing);
        FAIL() << "reading a missing file must throw";
    } catch (const TravikError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

TEST(Rtf, PlainTextListFileIsRead) {
    TempDir dir;
    std::string path = (dir.path / "codes.txt").string();
    {
        // The inner block closes the stream, so the bytes are on disk before the file is read.
        std::ofstream out(path, std::ios::binary);
        // The second line is cp1251 with no byte order mark, and must come back as UTF-8.
        out << "3100\r\n\xD0\xE5\xEA\xE0\r\n";
    }
    EXPECT_EQ(ReadTextListFile(path), (std::vector<std::string>{"3100", "Река"}));
}

// Lines of a list go into list boxes whole: a file with one line past the limit is refused
// with the file, the line and the limit named, in either form and whatever the characters.
TEST(Rtf, AListLineLongerThanTheLimitIsRefused) {
    // Gives n characters in 2n bytes, which tells a limit on characters from one on bytes.
    auto cyrillic = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += "\xD0\x96";  // Ж
        return s;
    };
    const struct {
        std::string line;  // UTF-8
        bool refused;
    } cases[] = {
        {std::string(kMaxTextListLineChars, 'a'), false},
        {cyrillic(kMaxTextListLineChars), false},  // 2000 bytes, 1000 characters
        {std::string(kMaxTextListLineChars + 1, 'a'), true},
        {cyrillic(kMaxTextListLineChars + 1), true},
        {std::string(10'000'000, 'a') + ";1;0;1;1;8;0;", true},
    };
    for (const auto& c : cases) {
        for (bool rtf : {true, false}) {
            // A new directory for each pass means no earlier file lies at the path, which the
            // check that a refused write leaves nothing depends on.
            TempDir dir;
            const std::string path = (dir.path / "sem5n.smn").string();
            // The tested line stands second, between two ordinary ones, to match the line number
            // expected in the message.
            const std::vector<std::string> lines = {"Река;31;0;1;1;8;0;", c.line, "Озеро;32;"};
            if (rtf) {
                // The writer refuses what the reader would; the file is made as another
                // program would make it.
                if (c.refused) {
                    EXPECT_THROW(WriteTextListFile(path, lines), TravikError);
                    EXPECT_FALSE(std::filesystem::exists(path));
                } else {
                    WriteTextListFile(path, lines);
                }
                // Replaces whatever the list writer made, so the reader is tested on
                // WriteRtfDocument's output, which can hold lines past the limit. The temporary
                // stream closes at the end of the statement, before the read.
                std::ofstream(path, std::ios::binary) << WriteRtfDocument(lines);
            } else {
                std::ofstream out(path, std::ios::binary);
                // The mark at the front says the text is UTF-8. Read as cp1251, each Ж would be
                // two characters, and the line of exactly the limit would count double.
                out << "\xEF\xBB\xBF" << lines[0] << "\r\n" << lines[1] << "\r\n" << lines[2] << "\r\n";
            }
            try {
                const std::vector<std::string> read = ReadTextListFile(path);
                EXPECT_FALSE(c.refused) << c.line.size() << " bytes were read";
                EXPECT_EQ(read, lines);
            } catch (const TravikError& e) {
                EXPECT_TRUE(c.refused) << e.what();
                const std::string text = e.what();
                // The message must begin with the path and then the line number, counted from 1.
                EXPECT_EQ(text.rfind(path + ": строка 2 ", 0), 0u) << text;
                EXPECT_NE(text.find("1000"), std::string::npos) << text;
            }
        }
    }
}
