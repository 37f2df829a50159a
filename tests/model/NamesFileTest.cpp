// The ".nzm" names file: the fixture byte for byte, the 19/20-character font name rule,
// the round trip through a file and the malformed records.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model/NamesFile.h"
#include "platform/Error.h"
#include "tests/model/ByteFixture.h"

namespace travik {
namespace {

using test::ByteFixture;
using test::Put32;
using test::Put64;

// Byte offsets of four places in the fixture, so that a test can overwrite one field without
// counting bytes by hand: the length of the first old name, the first point count, the length of
// the first font name and the start of the second record.
struct NamesFixture {
    ByteFixture f;
    size_t oldL = 0, pointCount = 0, fontL = 0, second = 0;
};

// A three-point name "Река" (old) / "Сосновка" (new) and a two-point name without a new text.
NamesFixture BuildFixture() {
    // Each offset is the size of the buffer just before its field is appended, so the assignments
    // must stay between the writes they mark. Here they come to 0, 22, 74 and 110, in 189 bytes
    // altogether.
    NamesFixture m;
    ByteFixture& f = m.f;
    m.oldL = f.size();
    // The texts are Windows-1251, one byte a letter. A string is stored as a 4-byte L, a length
    // byte and the letters, with L counting the length byte too: "Река" has L 5 and takes 9 bytes.
    f.str("\xD0\xE5\xEA\xE0").str("\xD1\xEE\xF1\xED\xEE\xE2\xEA\xE0");
    m.pointCount = f.size();
    f.i32(3).f64(6000000).f64(7500000).f64(6000010.5).f64(7500020).f64(6000015).f64(7500050);
    m.fontL = f.size();
    // After the font name come two flag bytes, the second being the italic one, then the colour,
    // the size, the layer, an integer of -1 and the reserved flag.
    f.str("Times New Roman").u8(0).u8(1).i32(0xFF0000).u8(10).i32(4).i32(-1).u8(0);
    m.second = f.size();
    f.str("\xC7\xE0\xF0\xE5\xF7\xFC\xE5").str("").i32(2).f64(1).f64(2).f64(3).f64(4);
    f.str("Arial").u8(1).u8(0).i32(0).u8(8).i32(1).i32(-1).u8(1);
    return m;
}

TEST(NamesFile, DecodesTheFixtureAndEncodesItBackByteForByte) {
    NamesFixture m = BuildFixture();
    NameListT names;
    DecodeNamesFile(m.f.b.data(), m.f.size(), "f.nzm", names);
    ASSERT_EQ(names.size(), 2u);
    const TNazv& a = *names[0];
    EXPECT_EQ(a.OldName, "Река");
    EXPECT_EQ(a.NewName, "Сосновка");
    // The new name is shown when there is one; the second record, whose new name is empty, falls
    // back to the old one.
    EXPECT_EQ(a.ShownText(), "Сосновка");
    ASSERT_EQ(a.PointCount(), 3);
    EXPECT_EQ(a.Points[1], (TXY{6000010.5, 7500020}));
    EXPECT_EQ(a.FontName, "Times New Roman");
    EXPECT_EQ(a.FontItalic, 1);
    EXPECT_EQ(a.FontColor, 0xFF0000u);
    EXPECT_EQ(a.FontSize, 10);
    EXPECT_EQ(a.NameLayer, 4);
    const TNazv& b = *names[1];
    EXPECT_EQ(b.NewName, "");
    EXPECT_EQ(b.ShownText(), "Заречье");
    EXPECT_EQ(b.ReservedFlag, 1);
    // Encoding back also covers the bytes that have no check of their own above, such as the flag
    // before the italic one and the -1.
    EXPECT_EQ(EncodeNamesFile(names), m.f.b);
}

// L stops at 20, the length byte and nineteen characters, while the length byte goes on telling
// the full length. For the 24-character "Times New Roman Cyr Bold" the file holds L 20, length
// byte 24 and the text "Times New Roman Cyr".
TEST(NamesFile, FontNamesOverNineteenCharactersKeepTheirLengthByteAndNineteenCharacters) {
    struct Case {
        std::string font;
        std::int32_t L;
        int lengthByte;
        std::string readBack;
    } cases[] = {
        {"", 1, 0, ""},
        {"Arial", 6, 5, "Arial"},
        {std::string(19, 'a'), 20, 19, std::string(19, 'a')},
        {std::string(20, 'b'), 20, 20, std::string(19, 'b')},
        {"Times New Roman Cyr Bold", 20, 24, "Times New Roman Cyr"},
        {std::string(25, 'c'), 20, 25, std::string(19, 'c')},
    };
    for (const Case& c : cases) {
        NameListT names;
        names.push_back(std::make_unique<TNazv>());
        names[0]->FontName = c.font;
        Bytes out = EncodeNamesFile(names);
        // Two empty strings (10 bytes) and a point count of 0 (4 bytes) come first.
        ByteFixture want;
        want.i32(c.L).u8(c.lengthByte);
        // L counts the length byte, so L - 1 characters follow it: none for the empty name, five
        // for "Arial".
        for (int i = 0; i < c.L - 1; ++i) want.u8(c.font[size_t(i)]);
        // Must stop the test when the output is too short, since the next line takes iterators up
        // to this length.
        ASSERT_GE(out.size(), 14 + want.size());
        EXPECT_EQ(Bytes(out.begin() + 14, out.begin() + 14 + long(want.size())), want.b) << c.font;
        NameListT back;
        DecodeNamesFile(out.data(), out.size(), "n.nzm", back);
        ASSERT_EQ(back.size(), 1u);
        // The reader must be bounded by L and not by the length byte, or a 24-character name would
        // run five bytes into the fields after it.
        EXPECT_EQ(back[0]->FontName, c.readBack);
    }
}

// The length of 25 in the test above is still written, so 26 is the first one refused.
TEST(NamesFile, RefusesAFontNameOverTwentyFiveCharacters) {
    NameListT names;
    names.push_back(std::make_unique<TNazv>());
    names[0]->FontName = std::string(26, 'x');
    EXPECT_THROW(EncodeNamesFile(names, "n.nzm"), TravikError);
}

TEST(NamesFile, RoundTripsThroughAFileAndIgnoresAMissingOne) {
    test::TempDir dir;
    NamesFixture m = BuildFixture();
    MapState map;
    DecodeNamesFile(m.f.b.data(), m.f.size(), "f.nzm", map.NameList);
    const std::string path = dir.file("s.nzm");
    WriteNamesFile(map, path);
    EXPECT_EQ(test::FileBytes(path), m.f.b);

    // The map starts with a name of its own that is also the current one. Reading replaces the
    // list, which destroys that name, so the current pointer has to be cleared as well.
    MapState back;
    back.NameList.push_back(std::make_unique<TNazv>());
    back.CurrentName = back.NameList[0].get();
    ReadNamesFile(back, path);
    ASSERT_EQ(back.NameList.size(), 2u);
    EXPECT_EQ(*back.NameList[0], *map.NameList[0]);
    EXPECT_EQ(back.CurrentName, nullptr);

    // A map may have no names file: nothing is thrown and the two names already read stay.
    ReadNamesFile(back, dir.file("none.nzm"));
    EXPECT_EQ(back.NameList.size(), 2u);
}

TEST(NamesFile, RefusesMalformedRecordsKeepingTheNamesReadBefore) {
    const NamesFixture m = BuildFixture();
    // The second name's texts: "Заречье" (L 8, 4 + 8 bytes) and "" (L 1, 4 + 1 bytes).
    const size_t secondPoints = m.second + 12 + 5 + 4;
    // The first X follows the 4-byte point count, so its offset is 22 + 4 = 26. The text is kept
    // in a named string because the table below stores only a pointer to it.
    const std::string nanX =
        "поле X не конечное число (NaN) (смещение " + std::to_string(m.pointCount + 4) + ")";
    const std::string infY = "поле Y не конечное число (бесконечность) (смещение " +
                             std::to_string(secondPoints + 8) + ")";
    // Each case spoils one place in a fresh copy of the fixture and tells how many names must
    // survive: 0 when the damage is in the first record, 1 when it is in the second.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* message;
        size_t kept;
    } cases[] = {
        {"text length 0", [&](Bytes& b) { Put32(b, m.oldL, 0); }, "длина строки 0", 0},
        {"text length 300", [&](Bytes& b) { Put32(b, m.oldL, 300); }, "длина строки 300", 0},
        {"font length 27", [&](Bytes& b) { Put32(b, m.fontL, 27); }, "длина строки 27", 0},
        {"negative point count", [&](Bytes& b) { Put32(b, m.pointCount, -3); },
         "отрицательное число точек", 0},
        {"point count past the end", [&](Bytes& b) { Put32(b, m.pointCount, 50); }, "не помещается",
         0},
        {"second record cut", [&](Bytes& b) { b.resize(b.size() - 2); }, "обрывается", 1},
        {"string past the end", [&](Bytes& b) { b.resize(m.second + 6); }, "обрывается", 1},
        // A name laid along a point that is no number would be drawn nowhere, or for ever.
        {"NaN X of the first point", [&](Bytes& b) { Put64(b, m.pointCount + 4, std::nan("")); },
         nanX.c_str(), 0},
        {"infinite Y of the second name",
         [&](Bytes& b) { Put64(b, secondPoints + 8, std::numeric_limits<double>::infinity()); },
         infY.c_str(), 1},
    };
    for (const Case& c : cases) {
        Bytes b = m.f.b;
        c.spoil(b);
        NameListT names;
        try {
            DecodeNamesFile(b.data(), b.size(), "x/bad.nzm", names);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TravikError& e) {
            std::string msg = e.what();
            // Finding the prefix at position 0 means that the message opens with the path as it
            // was given.
            EXPECT_EQ(msg.rfind("x/bad.nzm: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        }
        EXPECT_EQ(names.size(), c.kept) << c.what;
    }
}

}  // namespace
}  // namespace travik
