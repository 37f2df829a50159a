// The classifier: its lines and names, the choice of an entry, the style digits and the
// display name of a code with its group prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/Workspace.h"
#include "platform/Error.h"
#include "symbology/Classifier.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

// Checks how classifier lines, semicolon-separated records, become names, codes and drawing
// styles. Most naming and selection tests share one read-only classifier and look its lines up by
// index or code, while each selection test fills a Workspace of its own. Parsing and formatting
// are tested both apart and as a round trip, so the digit tables must stay inverse to each other.
// The loading tests go through real files, in RTF and in cp1251 text, and end in the same naming
// and selection calls.
std::string ReadFile(const std::string& path) {
    // Binary mode leaves line ends as stored. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using test::TempDir;

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before a test loads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A classifier with two groups, a line that ends a group, and the tricky header forms.
const Classifier& GroupedClassifier() {
    // Built once and shared by reference. Tests pick lines by index (0 to 3, 6 and the last), so a
    // line inserted in the middle shifts what they select, and the line without fields must stay
    // last.
    static const Classifier c = ClassifierFromLines({
        "Гидрография...;3100;16711680;1;1;8;16777215;",  // header
        "...реки;3110;16711680;2;1;8;16777215;",         // member
        "...озера;3120;16711680;1;1;1;16744448;",        // member
        "Дороги;1500;255;3;2;8;0;",                      // plain line: ends the group
        "...тропы;1510;255;1;2;8;0;",                    // member without a header
        "Рельеф...;2130;0;1;1;8;16777215;",              // header
        "...горизонтали утолщенные;21315;0;2;1;8;0;",    // five-digit code field
        "Рельеф...;2140;0;1;1;8;0;",                     // a header with its own name
        "ab...короткий;5000;0;1;1;8;0;",                 // "..." too early: not a header
        "...после короткого;5010;0;1;1;8;0;",            // so no prefix here
        "Реки.Озера...;6000;0;1;1;8;0;",                 // first "." is not "...": not a header
        "...члены;6010;0;1;1;8;0;", "Строения...;7000;0;1;1;8;0;", "...дома;7010;0;1;1;8;0;",
        "Строения...дома;7020;0;1;1;8;0;",  // its part before "." is the prefix itself
        "без полей",                        // no ";" at all
    });
    return c;
}

TEST(SemanticName, GroupPrefixRules) {
    struct Case {
        std::int32_t code;
        std::optional<std::string> name;
    };
    // A name depends on the lines above it, not on its own line alone. Code 5010 shows this:
    // "ab...короткий" is no header, yet it ends the "Рельеф" group, so the member after it gets no
    // prefix. Code 7020 already carries its prefix and must not get it twice.
    const Case cases[] = {
        {3100, "Гидрография..."},
        {3110, "Гидрография...реки"},
        {3120, "Гидрография...озера"},
        {1500, "Дороги"},
        {1510, "...тропы"},  // the plain line above ended the group
        {2130, "Рельеф..."},
        {2131, "Рельеф...горизонтали утолщенные"},  // 21315 compared as 2131
        {21315, std::nullopt},
        {2140, "Рельеф..."},
        {5000, "ab...короткий"},
        {5010, "...после короткого"},
        {6000, "Реки.Озера..."},
        {6010, "...члены"},
        {7010, "Строения...дома"},
        {7020, "Строения...дома"},
        {4242, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SemanticName(GroupedClassifier(), c.code), c.name) << c.code;
}

TEST(SemanticName, FirstMatchingLineWins) {
    // Both lines have code 3600, and the search stops at the plain one.
    const Classifier c = ClassifierFromLines({"Леса;3600;0;1;1;1;0;", "...леса;3600;0;1;1;1;0;"});
    EXPECT_EQ(SemanticName(c, 3600), "Леса");
}

TEST(SemanticName, HeaderPrefixCountsCharactersNotBytes) {
    // Three Cyrillic characters (six bytes) before "...": the dot stands after the third
    // character only when there are at least three.
    EXPECT_EQ(GroupHeaderPrefix("Лес...;1;"), "Лес");
    // Two characters but four bytes: a count in bytes would wrongly accept this as a header.
    EXPECT_EQ(GroupHeaderPrefix("Ле...;1;"), std::nullopt);
    EXPECT_EQ(GroupHeaderPrefix("...реки;1;"), std::nullopt);
}

TEST(Classifier, NamesAreTheTextBeforeTheFirstSemicolon) {
    const Classifier& c = GroupedClassifier();
    // Names runs parallel to Lines, one name for each line, even one without fields. The assertion
    // stops the test before the indexing below.
    ASSERT_EQ(c.Names.size(), c.Lines.size());
    EXPECT_EQ(c.Names[0], "Гидрография...");
    EXPECT_EQ(c.Names[1], "...реки");  // the box shows the marker as written
    EXPECT_EQ(c.Names.back(), "");     // a line without ";"
}

TEST(ClassifierStyles, PenDigits) {
    // The stored digit is one above the style, so "3" gives 2. Blanks around it are ignored, and
    // whatever is not a single digit from 1 to 6 falls back to 0, so "12" is not read as "1".
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"1", 0},   {"2", 1}, {"3", 2}, {"4", 3}, {"5", 4}, {"6", 5},
        {" 3 ", 2}, {"0", 0}, {"7", 0}, {"x", 0}, {"", 0},  {"12", 0},
    };
    for (auto [digit, style] : cases) EXPECT_EQ(PenStyleFromDigit(digit), style) << digit;
    // The reverse mapping must return each style unchanged, or saving an entry would alter its
    // pen.
    for (std::uint8_t s = 0; s <= 5; ++s)
        EXPECT_EQ(PenStyleFromDigit(std::string(1, PenStyleDigit(s))), s);
}

TEST(ClassifierStyles, BrushDigitsFollowTheEditorButtons) {
    // Unlike the pen there is no constant shift: 2 to 7 stand for themselves, while "1" gives 0
    // and "8" gives 1. Unknown digits fall back to 1, the empty brush, not to 0, which is solid.
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"1", 0}, {"2", 2}, {"3", 3}, {"4", 4},
        {"5", 5}, {"6", 6}, {"7", 7}, {"8", 1},  // the empty brush
        {"0", 1}, {"9", 1}, {"", 1},  {"81", 1},
    };
    for (auto [digit, style] : cases) EXPECT_EQ(BrushStyleFromDigit(digit), style) << digit;
    for (std::uint8_t s = 0; s <= 7; ++s)
        EXPECT_EQ(BrushStyleFromDigit(std::string(1, BrushStyleDigit(s))), s);
}

TEST(ClassifierFields, IntegersAllowBlanksAndRejectTheRest) {
    EXPECT_EQ(ParseClassifierInt(" 2130"), 2130);
    EXPECT_EQ(ParseClassifierInt("2130 "), 2130);
    EXPECT_EQ(ParseClassifierInt("-1"), -1);
    EXPECT_EQ(ParseClassifierInt("+7"), 7);
    EXPECT_EQ(ParseClassifierInt(""), std::nullopt);
    EXPECT_EQ(ParseClassifierInt("21x"), std::nullopt);
    // A number too large for 32 bits gives no value instead of a wrapped one.
    EXPECT_EQ(ParseClassifierInt("99999999999"), std::nullopt);
    // Field indexes start at 0, so 2 is the third field.
    EXPECT_EQ(ClassifierField("a;b;c;", 2), "c");
    EXPECT_EQ(ClassifierField("a;b;c", 2), "");  // a field needs its ";"
}

TEST(SelectSemantics, ReadsCodePenAndBrush) {
    Workspace ws;
    ASSERT_EQ(SelectSemantics(ws, GroupedClassifier(), 2), SelectResult::CodeChanged);
    EXPECT_EQ(ws.sel.CurrentSemCode, 3120);
    EXPECT_EQ(ws.sel.CurrentPenColor, 16711680u);
    EXPECT_EQ(ws.sel.CurrentPenWidth, 1);
    EXPECT_EQ(ws.sel.CurrentPenStyle, 0);    // "1": solid
    EXPECT_EQ(ws.sel.CurrentBrushStyle, 0);  // "1": solid
    EXPECT_EQ(ws.sel.CurrentBrushColor, 16744448u);

    // The same workspace is used again, so the values of the first choice have to be overwritten.
    ASSERT_EQ(SelectSemantics(ws, GroupedClassifier(), 3), SelectResult::CodeChanged);
    EXPECT_EQ(ws.sel.CurrentSemCode, 1500);
    EXPECT_EQ(ws.sel.CurrentPenStyle, 1);    // "2": dash
    EXPECT_EQ(ws.sel.CurrentBrushStyle, 1);  // "8": clear
}

TEST(SelectSemantics, FiveDigitCodeIsTakenWhole) {
    Workspace ws;
    // Selection keeps all five digits of 21315, whereas SemanticName finds that line under 2131.
    SelectSemantics(ws, GroupedClassifier(), 6);
    EXPECT_EQ(ws.sel.CurrentSemCode, 21315);
}

TEST(SelectSemantics, TheChosenLayerStaysForTheSameCodeAndForAnother) {
    Workspace ws;
    SelectSemantics(ws, GroupedClassifier(), 1);
    // Set after the first selection, so that both later calls have a chosen layer they could
    // disturb.
    ws.sel.CurrentLayer = 4;
    ws.sel.CurrentLayerName = "Гидрография и гидротехнические сооружения";

    EXPECT_EQ(SelectSemantics(ws, GroupedClassifier(), 1), SelectResult::SameCode);
    EXPECT_EQ(ws.sel.CurrentLayer, 4);
    EXPECT_EQ(ws.sel.CurrentLayerName, "Гидрография и гидротехнические сооружения");

    EXPECT_EQ(SelectSemantics(ws, GroupedClassifier(), 0), SelectResult::CodeChanged);
    EXPECT_EQ(ws.sel.CurrentLayer, 4);
    EXPECT_EQ(ws.sel.CurrentLayerName, "Гидрография и гидротехнические сооружения");
}

TEST(SelectSemantics, NoItemChangesNothing) {
    Workspace ws;
    // A real selection first, so that unchanged values can be told from defaults.
    SelectSemantics(ws, GroupedClassifier(), 3);
    ws.sel.CurrentLayer = 2;
    const Selection before = ws.sel;
    // The two nearest invalid indexes: one before the first line and one past the last.
    for (int index : {-1, static_cast<int>(GroupedClassifier().size())}) {
        EXPECT_EQ(SelectSemantics(ws, GroupedClassifier(), index), SelectResult::NotSelected);
        EXPECT_EQ(ws.sel.CurrentSemCode, before.CurrentSemCode);
        EXPECT_EQ(ws.sel.CurrentLayer, before.CurrentLayer);
        EXPECT_EQ(ws.sel.CurrentPenColor, before.CurrentPenColor);
    }
}

TEST(SelectSemantics, LineWithoutFieldsGivesNoCode) {
    Workspace ws;
    // Leaves code 3100 and pen width 1 behind, so the values expected below prove that the next
    // call resets them. An existing line without fields counts as a choice, unlike an index out of
    // range.
    SelectSemantics(ws, GroupedClassifier(), 0);
    SelectSemantics(ws, GroupedClassifier(), static_cast<int>(GroupedClassifier().size()) - 1);
    EXPECT_EQ(ws.sel.CurrentSemCode, -1);  // creation then asks for a semantics
    EXPECT_EQ(ws.sel.CurrentPenColor, 0u);
    EXPECT_EQ(ws.sel.CurrentPenWidth, 0);
}

TEST(ClassifierLine, FormatThenParseGivesTheEntry) {
    ClassifierEntry e;
    e.Name = "...горизонтали основные";
    e.Code = 2130;
    e.PenColor = 0x2D52A0;
    e.PenWidth = 2;
    // Style 4 is written as digit 5, and brush style 1 below as digit 8. The colour 0x2D52A0 is
    // written in decimal, 2970272.
    e.PenStyle = 4;
    e.BrushStyle = 1;
    e.BrushColor = 16777215;
    const std::string line = FormatClassifierLine(e);
    EXPECT_EQ(line, "...горизонтали основные;2130;2970272;2;5;8;16777215;");
    const ClassifierEntry back = ParseClassifierLine(line);
    EXPECT_EQ(back.Name, e.Name);
    EXPECT_EQ(back.Code, e.Code);
    EXPECT_EQ(back.PenColor, e.PenColor);
    EXPECT_EQ(back.PenWidth, e.PenWidth);
    EXPECT_EQ(back.PenStyle, e.PenStyle);
    EXPECT_EQ(back.BrushStyle, e.BrushStyle);
    EXPECT_EQ(back.BrushColor, e.BrushColor);
}

TEST(ClassifierLine, AnyColourReadIsWrittenBackTheSame) {
    // Colours are 32-bit values; one read from a hand-edited line as -1 must not come
    // back as a number that no longer reads.
    const std::string line = "Рамка;6002;-1;1;1;8;-16777216;";
    const ClassifierEntry e = ParseClassifierLine(line);
    EXPECT_EQ(e.PenColor, 0xFFFFFFFFu);
    // Colours are written as signed numbers: 0xFFFFFFFF becomes -1, since 4294967295 would not fit
    // the 32-bit integer the parser accepts.
    EXPECT_EQ(FormatClassifierLine(e), line);
}

TEST(LoadClassifier, WordProcessorRtf) {
    const Classifier c = LoadClassifier(TRAVIK_FIXTURES_DIR "/classifier-libreoffice.rtf");
    std::vector<std::string> expected;
    std::istringstream in(ReadFile(TRAVIK_FIXTURES_DIR "/classifier-libreoffice.expected.txt"));
    // Only the line feed is removed here, so a carriage return in the expected file would stay in
    // the line.
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    EXPECT_EQ(c.Lines, expected);
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c.Names[2], "...озёра «Круглое»");
    // The prefix is built from the loaded header line, so this also depends on the order of lines
    // surviving the RTF.
    EXPECT_EQ(SemanticName(c, 3110), "Гидрография...реки постоянные");
    EXPECT_EQ(SemanticName(c, 2131), "Рельеф...горизонтали основные");
    Workspace ws;
    SelectSemantics(ws, c, 5);
    EXPECT_EQ(ws.sel.CurrentSemCode, 1500);
    EXPECT_EQ(ws.sel.CurrentPenColor, 255u);
    EXPECT_EQ(ws.sel.CurrentPenWidth, 3);
    EXPECT_EQ(ws.sel.CurrentPenStyle, 1);
}

TEST(LoadClassifier, PlainCp1251Text) {
    TempDir dir;
    // "Гидрография...;3100;..." and "...реки;3110;..." in cp1251, CR LF lines.
    const std::string text =
        "\xc3\xe8\xe4\xf0\xee\xe3\xf0\xe0\xf4\xe8\xff...;3100;16711680;1;1;8;16777215;\r\n"
        "...\xf0\xe5\xea\xe8;3110;16711680;2;1;8;16777215;\r\n";
    WriteFile(dir.file("plain.smn"), text);
    const Classifier c = LoadClassifier(dir.file("plain.smn"));
    // The final CR LF must not produce an empty third line.
    ASSERT_EQ(c.size(), 2u);
    // The file holds one byte per Cyrillic letter, while the loaded names compare equal to this
    // file's own literals, so loading converts the encoding.
    EXPECT_EQ(c.Names[0], "Гидрография...");
    EXPECT_EQ(c.Names[1], "...реки");
    EXPECT_EQ(SemanticName(c, 3110), "Гидрография...реки");
}

TEST(LoadClassifier, MissingFileNamesThePath) {
    try {
        LoadClassifier("/nonexistent/dir/sem5n.smn");
        // Without this, a load that returned normally would pass the test.
        FAIL() << "no error";
    } catch (const TravikError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/sem5n.smn"), std::string::npos);
    }
}

}  // namespace
}  // namespace travik
