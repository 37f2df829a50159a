// The ".orm" record and the ".dor" residuals: offsets byte for byte, the bounds copied
// only after a complete read, saving the view bounds, and the malformed files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/OrientationFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "tests/model/ByteFixture.h"

namespace travik {
namespace {

using test::ByteFixture;

// Writes the record in file order. Twelve doubles fill bytes 0 to 95, the four single bytes put
// the stretch pair at 100 and 108, and the reserved bytes run from 116 to 131. The doubles all
// differ, so a field read from another's offset shows.
ByteFixture RecordFixture() {
    ByteFixture f;
    f.f64(6066600).f64(6062000).f64(7501600).f64(7497800);  // bounds
    f.f64(-1150).f64(950).f64(0.6632251157578453);          // MeanV, MeanU, AxialMeridian
    f.f64(6064300).f64(7499700).f64(0.9999).f64(0.0001).f64(2.5);
    f.u8(2).u8(2).u8(0xAB).u8(0xCD);  // CoordKind, OrnState, padding
    f.f64(1.001).f64(0.999);
    for (int i = 0; i < 16; ++i) f.u8(i);
    return f;
}

// Encoding alone would not notice two fields swapped in both directions, so some fields are also
// checked by value. Exact comparison of doubles is right here: the values are stored and read
// back, not computed.
TEST(OrientationFile, DecodesEveryOffsetAndEncodesTheSame132Bytes) {
    ByteFixture f = RecordFixture();
    // Stops the test on a mismatch, since every offset below relies on this size.
    ASSERT_EQ(f.size(), kOrientationRecordSize);
    OrientationRecord rec = DecodeOrientationRecord(f.b.data(), f.size(), "f.orm");
    EXPECT_EQ(rec.XMax, 6066600);
    EXPECT_EQ(rec.YMin, 7497800);
    EXPECT_EQ(rec.MeanV, -1150);
    EXPECT_EQ(rec.AxialMeridian, 0.6632251157578453);
    EXPECT_EQ(rec.PixelSize, 2.5);
    EXPECT_EQ(rec.CoordKind, 2);
    EXPECT_EQ(rec.Padding[1], 0xCD);
    EXPECT_EQ(rec.StretchY, 0.999);
    EXPECT_EQ(rec.ReservedBytes[15], 15);
    EXPECT_TRUE(rec.IsOriented());
    EXPECT_EQ(EncodeOrientationRecord(rec), f.b);

    // A file of two records reads like its first one.
    ByteFixture two = f;
    // The 0x55 bytes would show in the re-encoded record if anything past the first 132 were used.
    two.b.insert(two.b.end(), 132, 0x55);
    OrientationRecord first = DecodeOrientationRecord(two.b.data(), two.size(), "f.orm");
    EXPECT_EQ(EncodeOrientationRecord(first), f.b);
}

TEST(OrientationFile, RefusesEveryNumberThatIsNoNumberNamingTheFieldAndItsOffset) {
    // The bounds place the map, the rest turns a raster pixel into ground coordinates: a
    // point digitized through a field that is no number would be saved as such and the map
    // would not open again.
    const double inf = std::numeric_limits<double>::infinity();
    // The table lists all 14 doubles. The offsets jump from 88 to 100 because PixelSize ends at 96
    // and four single bytes follow it. Either sign of infinity gives the same word in the message.
    const struct {
        const char* field;
        size_t offset;
        double value;
        const char* kind;
    } cases[] = {
        {"XMax", 0, std::nan(""), "NaN"},       {"XMin", 8, inf, "бесконечность"},
        {"YMax", 16, -inf, "бесконечность"},    {"YMin", 24, std::nan(""), "NaN"},
        {"MeanV", 32, std::nan(""), "NaN"},     {"MeanU", 40, inf, "бесконечность"},
        {"AxialMeridian", 48, std::nan(""), "NaN"}, {"MeanX", 56, -inf, "бесконечность"},
        {"MeanY", 64, std::nan(""), "NaN"},     {"CorrA", 72, inf, "бесконечность"},
        {"CorrB", 80, std::nan(""), "NaN"},     {"PixelSize", 88, inf, "бесконечность"},
        {"StretchX", 100, std::nan(""), "NaN"}, {"StretchY", 108, -inf, "бесконечность"},
    };
    for (const auto& c : cases) {
        // A fresh record for each case keeps the field under test the only bad one; a bad number
        // left from an earlier case could be the one reported.
        ByteFixture f = RecordFixture();
        test::Put64(f.b, c.offset, c.value);
        try {
            DecodeOrientationRecord(f.b.data(), f.size(), "a/m.orm");
            ADD_FAILURE() << c.field << ": accepted";
        } catch (const TravikError& e) {
            // The whole text is compared, so for the first row it must read "a/m.orm: поле XMax не
            // конечное число (NaN) (смещение 0)".
            EXPECT_EQ(std::string(e.what()), std::string("a/m.orm: поле ") + c.field +
                                                 " не конечное число (" + c.kind + ") (смещение " +
                                                 std::to_string(c.offset) + ")");
        }
    }
    // The padding and the reserved bytes are carried, never read as numbers.
    ByteFixture f = RecordFixture();
    // Two doubles at 116 and 124 cover all 16 reserved bytes. The check compares encoded bytes
    // because a NaN never equals itself.
    test::Put64(f.b, 116, std::nan(""));
    test::Put64(f.b, 124, inf);
    EXPECT_EQ(EncodeOrientationRecord(DecodeOrientationRecord(f.b.data(), f.size(), "m.orm")), f.b);
}

TEST(OrientationFile, AShortFileFailsAndLeavesTheViewAsItWas) {
    test::TempDir dir;
    const std::string map = dir.file("s.bim");
    ByteFixture f = RecordFixture();
    // Only the last reserved byte is cut off, so every number is still whole and the length alone
    // must cause the refusal.
    f.b.resize(131);
    test::PutFile(ChangeFileExt(map, ".orm"), f.b);
    ViewState view;
    // These values differ from the file's 6066600 and 2, so a copy made before the read has
    // succeeded would show.
    view.XMax = 5;
    view.CoordKind = 1;
    try {
        LoadOrientation(view, map);
        ADD_FAILURE() << "accepted";
    } catch (const TravikError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.file("s.orm")), std::string::npos);
    }
    EXPECT_EQ(view.XMax, 5);
    EXPECT_EQ(view.CoordKind, 1);
    EXPECT_FALSE(view.Orientation.IsOriented());
}

TEST(OrientationFile, LoadCopiesTheBoundsAndSaveStoresTheViewBoundsOnly) {
    test::TempDir dir;
    const std::string map = dir.file("s.bim");
    ByteFixture f = RecordFixture();
    test::PutFile(dir.file("s.orm"), f.b);
    ViewState view;
    LoadOrientation(view, map);
    EXPECT_EQ(view.XMax, 6066600);
    EXPECT_EQ(view.YMin, 7497800);
    EXPECT_EQ(view.CoordKind, 2);
    EXPECT_EQ(view.AxialMeridian, 0.6632251157578453);

    // Zooming out widened the view; saving stores it, and nothing else changes.
    view.XMax += 100;
    // With XMax raised to 6066700 and XMin lowered to 6061900, only the first 32 bytes may differ
    // from the loaded file. Bytes 32 to 131, padding and reserved bytes included, must come back
    // unchanged.
    view.XMin -= 100;
    SaveOrientation(view, map);
    ByteFixture want;
    want.f64(6066700).f64(6061900).f64(7501600).f64(7497800);
    want.b.insert(want.b.end(), f.b.begin() + 32, f.b.end());
    EXPECT_EQ(test::FileBytes(dir.file("s.orm")), want.b);
}

// Nothing is loaded first, so the bound and the CoordKind set on the view must reach the file by
// themselves, while the record still reads back as not oriented.
TEST(OrientationFile, SavingBeforeAnyOrientationWritesNoTransformation) {
    test::TempDir dir;
    ViewState view;
    view.XMax = 10;
    view.CoordKind = 1;
    SaveOrientation(view, dir.file("m.bim"));
    OrientationRecord rec = ReadOrientationFile(dir.file("m.orm"));
    EXPECT_EQ(rec.XMax, 10);
    EXPECT_EQ(rec.CoordKind, 1);
    EXPECT_EQ(rec.AxialMeridian, 0);
    EXPECT_FALSE(rec.IsOriented());
}

// A 4-byte count and three pairs of doubles give 4 + 3 * 16 = 52 bytes. The writer takes the map's
// path and puts the .dor beside it; the reader takes the .dor path itself.
TEST(ResidualsFile, ThreePointsMakeFiftyTwoBytesAndReadBack) {
    test::TempDir dir;
    std::vector<Residual> r = {{0.5, -0.25}, {1.125, 2}, {-3, 0.0625}};
    WriteResidualsFile(dir.file("m.bim"), r);
    ByteFixture want;
    want.i32(3).f64(0.5).f64(-0.25).f64(1.125).f64(2).f64(-3).f64(0.0625);
    EXPECT_EQ(test::FileBytes(dir.file("m.dor")), want.b);
    EXPECT_EQ(ReadResidualsFile(dir.file("m.dor")), r);
}

TEST(ResidualsFile, RefusesBadCountsAndShortFiles) {
    // The first two files hold nothing but the count, yet the message must name the count, so it
    // is checked before the length. A count of 2 needs 36 bytes and the third file has 28; the
    // fourth ends inside the count itself.
    struct Case {
        const char* what;
        ByteFixture f;
        const char* message;
    } cases[] = {
        {"negative count", ByteFixture().i32(-1), "число опорных точек -1"},
        {"more than a hundred", ByteFixture().i32(101), "число опорных точек 101"},
        {"shorter than its count", ByteFixture().i32(2).f64(1).f64(2).f64(3), "короче"},
        {"no count", ByteFixture().raw({1, 0}), "обрывается"},
    };
    for (const Case& c : cases) {
        try {
            DecodeResiduals(c.f.b.data(), c.f.size(), "a/m.dor");
            ADD_FAILURE() << c.what;
        } catch (const TravikError& e) {
            std::string msg = e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the file name.
            EXPECT_EQ(msg.rfind("a/m.dor: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        }
    }
    // The encoder keeps the reader's limit, so it cannot produce a table the reader would refuse
    // for its count. Exactly 100 residuals still pass, as 4 + 100 * 16 = 1604 bytes.
    EXPECT_THROW(EncodeResiduals(std::vector<Residual>(101)), TravikError);
    // Grid crosses fill the table past ten typed points.
    EXPECT_EQ(DecodeResiduals(EncodeResiduals(std::vector<Residual>(100)).data(), 4 + 1600, "m.dor").size(), 100u);
}

}  // namespace
}  // namespace travik
