// The ".bim" map file: a hand-built fixture decoded and encoded byte for byte, round trips
// through real files, the rules of writing, and the malformed inputs a reader must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/MapFile.h"
#include "platform/Error.h"
#include "tests/model/ByteFixture.h"
#include "tools/SyntheticMap.h"

namespace travik {
namespace {

using test::ByteFixture;
using test::Put32;
using test::Put64;

// Offsets of the fields that the malformed cases rewrite.
struct MapFixture {
    // The bytes of the file under construction; the offsets below are taken from its size as it
    // grows, so they follow a change to an earlier field.
    ByteFixture f;
    size_t textL = 0, charsCount = 0, charFontL = 0, vertexCountA = 0, objectB = 0,
           vertexCountB = 0;
};

// Header (2, -1); a line object with a cp1251 text, one characteristic and two vertices;
// then a point object with empty strings and one vertex.
MapFixture BuildFixture() {
    MapFixture m;
    ByteFixture& f = m.f;
    // ObjectCounter, then NodeCount, as the decoding test reads them: eight bytes before the first
    // object.
    f.i32(2).i32(-1);
    // Number, StartNode, EndNode, Kind, SemCode, Figure and Layer take 22 bytes, which puts the
    // length of the text at offset 30.
    f.i32(0).i32(3).i32(-1).u8(2).i32(2131).u8(0).i32(4);
    m.textL = f.size();
    // A string is a four-byte length, its characters and a zero byte, and the length counts the
    // zero: three letters are stored as length 4 and take 8 bytes in all.
    f.str("\xC4\xEE\xEC");  // "Дом"
    f.i32(0x0000FF).i32(1).i32(2).i32(1).i32(0x00FF00).i32(-1);
    m.charsCount = f.size();
    // The number of characteristics is a single byte, so an object can hold at most 255 of them.
    f.u8(1);
    // Kind, text, placement, then the box as X1, Y1, X2, Y2. From the count byte, X2 lies 1 + 1 +
    // 9 + 1 + 16 = 28 bytes on, the offset one malformed case writes to.
    f.u8(2).str("5;3;").u8(1).f64(6000001.5).f64(7500002.5).f64(6000003.5).f64(7500040.25);
    m.charFontL = f.size();
    f.str("Arial").u8(1).u8(0).i32(0x112233).u8(8);
    f.f64(0.5).f64(152.5).str("");
    m.vertexCountA = f.size();
    // The vertex count is followed by X and Y pairs of eight bytes each, so this object ends 36
    // bytes after vertexCountA.
    f.i32(2).f64(6000000.25).f64(7500000.5).f64(6000010).f64(7500020);
    m.objectB = f.size();
    f.i32(2).i32(-1).i32(-1).u8(1).i32(50).u8(0).i32(7).str("");
    // These values equal the defaults of TObj, since the expected second object leaves the
    // matching fields unset.
    f.i32(0).i32(0).i32(1).i32(0).i32(0).i32(-1).u8(0).f64(0).f64(0).str("");
    m.vertexCountB = f.size();
    f.i32(1).f64(6000100).f64(7500100);
    return m;
}

std::vector<TObj> ExpectedObjects() {
    TObj a;
    a.Number = 0;
    a.StartNode = 3;
    a.Kind = KindLine;
    a.SemCode = 2131;
    a.Layer = 4;
    // The reader converts the cp1251 bytes, so the expected text is written in the encoding of
    // this source.
    a.Text = "Дом";
    a.PenColor = 0x0000FF;
    a.PenStyle = 1;
    a.PenWidth = 2;
    a.BrushStyle = 1;
    a.BrushColor = 0x00FF00;
    TChars c;
    c.CharKind = 2;
    c.CharText = "5;3;";
    c.Placement = 1;
    c.X1 = 6000001.5;
    c.Y1 = 7500002.5;
    c.X2 = 6000003.5;
    c.Y2 = 7500040.25;
    c.FontName = "Arial";
    c.FontBold = true;
    c.FontColor = 0x112233;
    c.FontSize = 8;
    a.Chars = {c};
    a.Width = 0.5;
    a.Elevation = 152.5;
    a.Vertices = {{6000000.25, 7500000.5}, {6000010, 7500020}};
    // Fields not set here must come out of the file equal to the defaults, so a changed default in
    // TObj fails the decoding test.
    TObj b;
    b.Number = 2;
    b.Kind = KindPoint;
    b.SemCode = 50;
    b.Layer = 7;
    b.Vertices = {{6000100, 7500100}};
    return {a, b};
}

TEST(MapFile, DecodesTheHandBuiltFixtureAndEncodesItBackByteForByte) {
    MapFixture m = BuildFixture();
    MapState map;
    DecodeMapFile(m.f.b.data(), m.f.size(), "fixture.bim", map);
    EXPECT_EQ(map.ObjectCounter, 2);
    EXPECT_EQ(map.NodeCount, -1);
    std::vector<TObj> want = ExpectedObjects();
    ASSERT_EQ(map.ObjectList.size(), want.size());
    // The list holds pointers, so the objects themselves are compared, not their addresses.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(*map.ObjectList[i], want[i]) << i;
    EXPECT_EQ(EncodeMapFile(map), m.f.b);
}

TEST(MapFile, ReadsAnObjectWithoutVerticesThatAnotherWriterStored) {
    MapFixture m = BuildFixture();
    // Keeps the first object up to its vertex count and appends a count of zero. The header still
    // says 2 while one object follows, and the reader accepts that: the end of the data closes the
    // list, not the counter.
    Bytes b(m.f.b.begin(), m.f.b.begin() + long(m.vertexCountA));
    ByteFixture zero;
    zero.i32(0);
    b.insert(b.end(), zero.b.begin(), zero.b.end());
    MapState map;
    DecodeMapFile(b.data(), b.size(), "z.bim", map);
    ASSERT_EQ(map.ObjectList.size(), 1u);
    EXPECT_TRUE(map.ObjectList[0]->Vertices.empty());
    EXPECT_EQ(EncodeMapFile(map).size(), 8u);  // and it is not written back
}

TEST(MapFile, WritesAndReadsBackThroughFilesIdentically) {
    test::TempDir dir;
    Workspace ws;
    SyntheticMapOptions o;
    o.Objects = 400;
    o.Vertices = 9000;
    o.Seed = 3;
    GenerateSyntheticMap(ws, o);
    const std::string path = dir.file("sheet.bim");
    WriteMapFile(ws.map, path);

    MapState back;
    ReadMapFile(back, path);
    EXPECT_EQ(back.ObjectCounter, ws.map.ObjectCounter);
    EXPECT_EQ(back.NodeCount, ws.map.NodeCount);
    ASSERT_EQ(back.ObjectList.size(), ws.map.ObjectList.size());
    // Stops at the first difference, since one slip in the format would otherwise report hundreds
    // of objects.
    for (size_t i = 0; i < back.ObjectList.size(); ++i)
        ASSERT_EQ(*back.ObjectList[i], *ws.map.ObjectList[i]) << i;

    const std::string again = dir.file("again.bim");
    WriteMapFile(back, again);
    // Comparing bytes after a second write also catches a stored value that equality of objects
    // might not look at.
    EXPECT_EQ(test::FileBytes(again), test::FileBytes(path));
}

TEST(MapFile, LeavesOutObjectsWithoutVerticesAndKeepsTheCounter) {
    MapFixture m = BuildFixture();
    MapState map;
    DecodeMapFile(m.f.b.data(), m.f.size(), "fixture.bim", map);
    auto emptied = std::make_unique<TObj>();
    emptied->Number = 1;
    // Placed between the two stored objects, so the output matches only if the empty one leaves no
    // trace between its neighbours.
    map.ObjectList.insert(map.ObjectList.begin() + 1, std::move(emptied));
    map.ObjectCounter = 5;
    Bytes out = EncodeMapFile(map);
    Bytes want = m.f.b;
    // The low byte of the counter comes first in the file; changing 2 to 5 leaves its other three
    // bytes zero. The counter is written as it stands and not recomputed from the two objects
    // stored.
    want[0] = 5;  // only the counter differs
    EXPECT_EQ(out, want);
}

TEST(MapFile, StoresAnEmptyTextAsLengthOneAndAZeroByte) {
    MapState map;
    auto o = std::make_unique<TObj>();
    // One vertex is needed, because an object without vertices would be left out and there would
    // be no text to look at.
    o->Vertices = {{1, 2}};
    map.ObjectList.push_back(std::move(o));
    Bytes out = EncodeMapFile(map);
    // Header 8, then Number, StartNode, EndNode (12), Kind (1), SemCode (4), Figure (1),
    // Layer (4): the Text field starts at offset 30.
    ASSERT_GT(out.size(), 35u);
    // The first four bytes are the length 1, low byte first, and the fifth is the closing zero
    // that the length counts.
    EXPECT_EQ(Bytes(out.begin() + 30, out.begin() + 35), (Bytes{1, 0, 0, 0, 0}));
}

TEST(MapFile, RefusesTextsTheFormatCannotHoldAndKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.file("m.bim");
    MapFixture m = BuildFixture();
    // A good file is in place first, so the test can show that a failed write does not replace or
    // shorten it.
    test::PutFile(path, m.f.b);
    struct Case {
        const char* what;
        // Changes one decoded object so that it no longer fits the format. With the closing zero,
        // 256 characters need length 257 and a font name of 26 needs 27, the lengths the reader
        // refuses as well; 256 characteristics overflow the count byte.
        std::function<void(TObj&)> spoil;
    } cases[] = {
        {"256 characters", [](TObj& o) { o.Text = std::string(256, 'a'); }},
        {"not in cp1251", [](TObj& o) { o.ExtraText = "日本"; }},
        {"long font name",
         [](TObj& o) {
             TChars c;
             c.FontName = std::string(26, 'F');
             o.Chars.push_back(c);
         }},
        {"256 characteristics", [](TObj& o) { o.Chars.resize(256); }},
    };
    for (const Case& c : cases) {
        MapState map;
        // Decoded afresh for each case, so the damage of one case does not carry into the next.
        DecodeMapFile(m.f.b.data(), m.f.size(), path, map);
        c.spoil(*map.ObjectList[0]);
        try {
            WriteMapFile(map, path);
            ADD_FAILURE() << c.what << ": written";
        } catch (const TravikError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << c.what;
        }
        EXPECT_EQ(test::FileBytes(path), m.f.b) << c.what;
    }
}

struct MalformedCase {
    const char* what;
    std::function<void(Bytes&)> spoil;
    // Part of the expected error text; the path before it is checked separately.
    std::string message;
    // Objects left in the list after the error: 0 when the first record is spoiled, 1 when the
    // first was complete and the second is spoiled.
    size_t kept;
};

// Ways to spoil the fixture's bytes, what the reader then says and how many objects it
// keeps.

std::vector<MalformedCase> MalformedCases(const MapFixture& m) {
    const double inf = std::numeric_limits<double>::infinity();
    // Skips the four-byte count and the eight bytes of X to reach the Y of the only vertex. It is
    // copied into the lambda, which runs after this function has returned.
    const size_t vertexBY = m.vertexCountB + 4 + 8;
    // The lambdas that capture by reference use the caller's MapFixture, which must therefore
    // outlive the returned list. A vertex count is held against the bytes left: after vertexCountB
    // there are 16, enough for one vertex, so 1000 is refused, and so is 1 once the last byte is
    // cut off. The largest count would need about 34 GB, so it has to be refused before space is
    // reserved for it.
    return {
        // A coordinate that is no number: a sign walked along it would never end.
        {"NaN vertex", [=](Bytes& b) { Put64(b, vertexBY, std::nan("")); },
         "поле Y не конечное число (NaN) (смещение " + std::to_string(vertexBY) + ")", 1},
        {"infinite vertex", [=](Bytes& b) { Put64(b, m.vertexCountA + 4 + 16, -inf); },
         "поле X не конечное число (бесконечность) (смещение " +
             std::to_string(m.vertexCountA + 4 + 16) + ")", 0},
        {"infinite characteristic box", [=](Bytes& b) { Put64(b, m.charsCount + 28, inf); },
         "поле X2 не конечное число", 0},
        {"text length 0", [&](Bytes& b) { Put32(b, m.textL, 0); }, "длина строки 0", 0},
        {"text length 257", [&](Bytes& b) { Put32(b, m.textL, 257); }, "длина строки 257", 0},
        {"font name length 27", [&](Bytes& b) { Put32(b, m.charFontL, 27); }, "длина строки 27", 0},
        {"negative vertex count", [&](Bytes& b) { Put32(b, m.vertexCountA, -1); },
         "отрицательное число вершин", 0},
        {"vertex count past the end", [&](Bytes& b) { Put32(b, m.vertexCountB, 1000); },
         "не помещается", 1},
        {"huge vertex count", [&](Bytes& b) { Put32(b, m.vertexCountB, 0x7FFFFFFF); },
         "не помещается", 1},
        {"characteristics past the end", [&](Bytes& b) { b[m.charsCount] = 255; }, "не помещается",
         0},
        {"record cut short", [&](Bytes& b) { b.resize(m.objectB + 6); }, "обрывается", 1},
        {"vertices cut short", [&](Bytes& b) { b.resize(b.size() - 1); }, "не помещается", 1},
        {"header cut short", [&](Bytes& b) { b.resize(6); }, "обрывается", 0},
    };
}

TEST(MapFile, AByteWithoutACharacterInItsTextIsWrittenBackAsItCame) {
    // "Д\x98м": 0x98 has no character in cp1251; the map must still save and join.
    MapFixture m = BuildFixture();
    // Four length bytes and the first letter come before this byte, so it replaces the second
    // letter and leaves the length valid.
    m.f.b[m.textL + 5] = 0x98;
    MapState map;
    DecodeMapFile(m.f.b.data(), m.f.b.size(), "m.bim", map);
    EXPECT_EQ(EncodeMapFile(map), m.f.b);
}

TEST(MapFile, RefusesMalformedRecordsKeepingTheObjectsReadBefore) {
    const MapFixture m = BuildFixture();
    const std::vector<MalformedCase> cases = MalformedCases(m);
    for (const MalformedCase& c : cases) {
        Bytes b = m.f.b;
        c.spoil(b);
        MapState map;
        try {
            DecodeMapFile(b.data(), b.size(), "dir/bad.bim", map);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TravikError& e) {
            std::string msg = e.what();
            // A search that may match only at position 0 tests for a prefix: the message must open
            // with the path as it was passed in.
            EXPECT_EQ(msg.rfind("dir/bad.bim: ", 0), 0u) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        }
        // An object enters the list only when its record is complete, so a half-read one does not
        // remain.
        EXPECT_EQ(map.ObjectList.size(), c.kept) << c.what;
    }
}

TEST(MapFile, ReadReportsAMissingFileAndLeavesTheMap) {
    test::TempDir dir;
    MapState map;
    // An object already in the map shows that a missing file is noticed before the list is
    // emptied.
    map.ObjectList.push_back(std::make_unique<TObj>());
    const std::string path = dir.file("none.bim");
    try {
        ReadMapFile(map, path);
        ADD_FAILURE() << "no error";
    } catch (const TravikError& e) {
        EXPECT_EQ(std::string(e.what()), "Файл " + path + " не существует");
    }
    EXPECT_EQ(map.ObjectList.size(), 1u);
}

TEST(MapFile, ReadEmptiesTheListsAndCallsTheHooksPerObject) {
    test::TempDir dir;
    const std::string path = dir.file("m.bim");
    test::PutFile(path, BuildFixture().f.b);
    MapState map;
    map.ObjectList.push_back(std::make_unique<TObj>());
    // Points into the list about to be emptied; reading must reset it, or it would be left
    // pointing at a destroyed object.
    map.CurrentObject = map.ObjectList.back().get();
    map.PointList = {{1, 1}};
    std::vector<int> drawn, percents;
    MapReadHooks hooks;
    // Called once for each object in file order, which the numbers 0 and 2 show.
    hooks.ObjectRead = [&](TObj& o) { drawn.push_back(o.Number); };
    hooks.Progress = [&](int p) { percents.push_back(p); };
    ReadMapFile(map, path, hooks);
    EXPECT_EQ(map.ObjectList.size(), 2u);
    EXPECT_EQ(map.CurrentObject, nullptr);
    EXPECT_TRUE(map.PointList.empty());
    EXPECT_EQ(drawn, (std::vector<int>{0, 2}));
    // Three objects expected from the counter, two stored: 33 % then 66 %.
    EXPECT_EQ(percents, (std::vector<int>{33, 66}));
}

TEST(MapFile, ReadingInChunksGivesTheObjectsAndTheErrorsOfAWholeRead) {
    test::TempDir dir;
    const std::string path = dir.file("big.bim");
    Workspace ws;
    SyntheticMapOptions o;
    o.Objects = 400;
    o.Vertices = 9000;
    o.Seed = 19;
    GenerateSyntheticMap(ws, o);
    // One object far larger than any chunk below, so that a record outgrows the window.
    ws.map.ObjectList[7]->Vertices.resize(3000, TXY{6063000.5, 7499000.25});
    WriteMapFile(ws.map, path);
    // The same map encoded in memory is the reference for what the chunked reads must return.
    const Bytes file = EncodeMapFile(ws.map);
    const MapFixture m = BuildFixture();
    const std::vector<MalformedCase> cases = MalformedCases(m);
    // A chunk of one byte splits every longer field, the small odd sizes move the splits through
    // the records, and 4096 takes in the whole hand-built file of 273 bytes at once.
    for (const size_t chunk : {size_t{1}, size_t{3}, size_t{8}, size_t{61}, size_t{4096},
                               size_t{1} << 20}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        MapState map;
        int read = 0;
        MapReadHooks hooks;
        hooks.ObjectRead = [&](TObj&) { ++read; };
        ReadMapFileInChunks(map, path, chunk, hooks);
        EXPECT_EQ(EncodeMapFile(map), file);  // every field of every object, in order
        EXPECT_EQ(read, static_cast<int>(ws.map.ObjectList.size()));
        EXPECT_EQ(map.ObjectCounter, ws.map.ObjectCounter);
        EXPECT_EQ(map.NodeCount, ws.map.NodeCount);

        for (const MalformedCase& c : cases) {
            Bytes b = m.f.b;
            c.spoil(b);
            const std::string bad = dir.file("bad.bim");
            test::PutFile(bad, b);
            std::string whole, chunked;
            MapState a, z;
            try {
                // Given the path of the file on disk as its name, so both messages begin alike and
                // can be compared in full.
                DecodeMapFile(b.data(), b.size(), bad, a);
            } catch (const TravikError& e) {
                whole = e.what();
            }
            try {
                ReadMapFileInChunks(z, bad, chunk);
            } catch (const TravikError& e) {
                chunked = e.what();
            }
            // Without this check two readers that both accepted the bytes would agree on an empty
            // message and pass.
            EXPECT_FALSE(whole.empty()) << c.what;
            EXPECT_EQ(chunked, whole) << c.what;  // the same words and the same offset
            // The objects read before the error are kept here too, even when they arrived in
            // earlier chunks.
            EXPECT_EQ(z.ObjectList.size(), c.kept) << c.what;
        }
    }
}

}  // namespace
}  // namespace travik
