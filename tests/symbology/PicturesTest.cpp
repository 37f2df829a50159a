// The sign pictures file: its record layout, the checks of malformed files, the index of
// the first 900 records and the in-memory copy that follows changes of the file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Error.h"
#include "symbology/Pictures.h"
#include "tests/TempDir.h"
#include "tests/symbology/PictureRecords.h"

namespace travik {
namespace {

using test::Picture;
using test::TempDir;

// Copies the bytes because the offset need not be aligned for an int. There is no bounds check: at
// + 4 must not pass the end of b.
std::int32_t Int32At(const Bytes& b, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);  // the test machine is little-endian, as the file
    return v;
}

// Overwrites four bytes in place and never grows the buffer, so the offset must lie inside an
// already written record.
void PutInt32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Returns an empty string when f does not throw, so a search for expected text in the result then
// fails the test. Exceptions of other types pass through to the test framework.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const TravikError& e) {
        return e.what();
    }
    return {};
}

// The header takes 12 bytes, then come 225 X values and 225 Y values of 4 bytes. Y therefore
// starts at 12 + 900 = 912 and a record is 912 + 900 = 1812 bytes, whatever its count.
TEST(PictureRecords, LayoutOfARecord) {
    const Bytes b = WritePictureRecords({Picture(2130, {{3, 3}, {-4, 10}}, 0x00A0522D)});
    ASSERT_EQ(b.size(), kPictureRecordSize);
    EXPECT_EQ(Int32At(b, 0), 2130);
    EXPECT_EQ(b[4], 2);                                // count
    EXPECT_EQ(b[5] | b[6] | b[7], 0);                  // padding
    EXPECT_EQ(Int32At(b, 8), 0x00A0522D);              // colour
    EXPECT_EQ(Int32At(b, 12), 3);                      // X[0]
    EXPECT_EQ(Int32At(b, 16), -4);                     // X[1]
    EXPECT_EQ(Int32At(b, 20), 0);                      // X[2], unused
    EXPECT_EQ(Int32At(b, 912), 3);                     // Y[0]
    EXPECT_EQ(Int32At(b, 916), 10);                    // Y[1]
    EXPECT_EQ(Int32At(b, kPictureRecordSize - 4), 0);  // Y[224]
}

TEST(PictureRecords, WriteReadWriteIsByteExact) {
    std::vector<PictureRecord> records;
    records.push_back(Picture(10, {{3, 3}}));
    records.push_back(Picture(50, {}));  // an empty picture is a valid record
    // Offsets from -4 to 10 make a 15 by 15 grid, so this picture has 225 pixels and fills both
    // arrays to the last entry.
    std::vector<std::pair<int, int>> full;
    for (int x = -4; x <= 10; ++x)
        for (int y = -4; y <= 10; ++y) full.push_back({x, y});
    records.push_back(Picture(6001, full, 0));
    const Bytes bytes = WritePictureRecords(records);
    const std::vector<PictureRecord> back = ReadPictureRecords(bytes, "t.ris");
    EXPECT_EQ(back, records);
    EXPECT_EQ(WritePictureRecords(back), bytes);
}

// Count is 1, so entry 0 is the last one that matters. The values planted behind it lie far
// outside the grid and must still be accepted: the range check has to stop at Count.
TEST(PictureRecords, MeaninglessBytesAreIgnored) {
    Bytes b = WritePictureRecords({Picture(10, {{3, 3}})});
    b[5] = 0xAB;                  // padding
    PutInt32(b, 12 + 4, 9999);    // X[1], past the count
    PutInt32(b, 912 + 8, -9999);  // Y[2]
    const std::vector<PictureRecord> r = ReadPictureRecords(b, "t.ris");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], Picture(10, {{3, 3}}));
}

// Two records make 3624 bytes, so one byte less or more is no longer a multiple of 1812. The
// values 226, 11 and -5 are the nearest ones past the limits 225, 10 and -4. This reader numbers
// records from 0: "record 1" is the second.
TEST(PictureRecords, MalformedFilesAreRefusedWithThePath) {
    const Bytes good = WritePictureRecords({Picture(10, {{3, 3}}), Picture(20, {{1, 2}})});
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"truncated", [](Bytes& b) { b.pop_back(); }, "whole number"},
        {"trailing bytes", [](Bytes& b) { b.push_back(0); }, "whole number"},
        {"count 226", [](Bytes& b) { b[kPictureRecordSize + 4] = 226; }, "record 1"},
        {"X out of grid", [](Bytes& b) { PutInt32(b, 12, 11); }, "outside"},
        {"Y out of grid", [](Bytes& b) { PutInt32(b, kPictureRecordSize + 912, -5); }, "record 1"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the damage of one does not carry over to the next.
        Bytes b = good;
        c.spoil(b);
        const std::string msg = Message([&] { ReadPictureRecords(b, "dir/sem5n.ris"); });
        EXPECT_NE(msg.find("dir/sem5n.ris"), std::string::npos) << c.what << ": " << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
    }
}

TEST(PictureRecords, OneRecordByNumber) {
    const Bytes b = WritePictureRecords({Picture(10, {{3, 3}}), Picture(20, {{1, 2}})});
    EXPECT_EQ(ReadPictureRecord(b, 1, "t.ris"), Picture(20, {{1, 2}}));
    // Numbers start at 0, so with two records 2 is the first number past the end.
    EXPECT_NE(Message([&] { ReadPictureRecord(b, 2, "t.ris"); }).find("past the end"),
              std::string::npos);
}

TEST(PictureRecords, CountOver225IsNotWritten) {
    PictureRecord r = Picture(10, {});
    // Set by hand, since the helper raises Count only as it stores pixels and would run past the
    // arrays before reaching 226.
    r.Count = 226;
    EXPECT_THROW(WritePictureRecords({r}), TravikError);
}

// Record i has code 1000 + i, so the last record indexed, 899, has code 1899. Code 1900 stays in
// Records() but cannot be found, because Find is bound by the same limit as the index.
TEST(PictureIndexTest, OnlyTheFirst900RecordsAreIndexed) {
    std::vector<PictureRecord> records;
    for (int i = 0; i < 901; ++i) records.push_back(Picture(1000 + i, {{3, 3}}));
    const PictureIndex index = BuildPictureIndex(records);
    ASSERT_EQ(index.size(), 900u);
    EXPECT_EQ(index[899].Code, 1899);
    EXPECT_EQ(index[899].Record, 899);
    EXPECT_EQ(FindPicture(index, 1899), 899);
    EXPECT_EQ(FindPicture(index, 1900), std::nullopt);  // the 901st record

    TempDir dir;
    WritePicturesFile(dir.file("many.ris"), records);
    const PictureFile file(dir.file("many.ris"));
    EXPECT_EQ(file.Records().size(), 901u);
    EXPECT_NE(file.Find(1899), nullptr);
    EXPECT_EQ(file.Find(1900), nullptr);
}

// The two records of code 7 differ in pixel and colour, so the comparison shows which one was
// returned. FindPicture gives the record number, 0 rather than 2.
TEST(PictureIndexTest, EarliestRecordOfACodeWins) {
    TempDir dir;
    WritePicturesFile(dir.file("p.ris"),
                      {Picture(7, {{3, 3}}), Picture(8, {{1, 1}}), Picture(7, {{2, 2}}, 0x123456)});
    const PictureIndex index = LoadPictureIndex(dir.file("p.ris"));
    EXPECT_EQ(FindPicture(index, 7), 0);
    EXPECT_EQ(FindPicture(index, 8), 1);
    PictureFile file(dir.file("p.ris"));
    ASSERT_NE(file.Find(7), nullptr);
    EXPECT_EQ(*file.Find(7), Picture(7, {{3, 3}}));
    EXPECT_EQ(file.Find(9), nullptr);
}

// A file of no records is valid and finds nothing, not even code 0. A missing file is an error,
// both for the index alone and for the whole file.
TEST(PictureFileTest, EmptyAndMissingFiles) {
    TempDir dir;
    WritePicturesFile(dir.file("empty.ris"), {});
    PictureFile empty(dir.file("empty.ris"));
    EXPECT_TRUE(empty.Index().empty());
    EXPECT_EQ(empty.Find(0), nullptr);

    const std::string missing = dir.file("missing.ris");
    EXPECT_NE(Message([&] { LoadPictureIndex(missing); }).find(missing), std::string::npos);
    EXPECT_THROW(PictureFile{missing}, TravikError);
}

TEST(PictureFileTest, ReadsAgainOnlyWhenTheFileChanged) {
    TempDir dir;
    const std::string path = dir.file("sem5n.ris");
    WritePicturesFile(path, {Picture(10, {{3, 3}})}, false);
    PictureFile file(path);
    EXPECT_FALSE(file.Refresh());  // unchanged

    // Another size: a picture added by the editor.
    WritePicturesFile(path, {Picture(10, {{3, 3}}), Picture(20, {{1, 1}})}, false);
    EXPECT_TRUE(file.Refresh());
    EXPECT_NE(file.Find(20), nullptr);

    // The same size, another time: a picture redrawn in place.
    WritePicturesFile(path, {Picture(10, {{4, 4}}), Picture(30, {{1, 1}})}, false);
    const auto t = std::filesystem::last_write_time(path);
    // The size stays at two records, so the time alone must give the change away. It is moved on
    // by hand because two quick writes can get the same time stamp.
    std::filesystem::last_write_time(path, t + std::chrono::seconds(5));
    EXPECT_TRUE(file.Refresh());
    // A reload replaces the whole set: code 20 is gone from the file and must not linger from the
    // earlier load.
    EXPECT_EQ(file.Find(20), nullptr);
    EXPECT_EQ(*file.Find(10), Picture(10, {{4, 4}}));
    EXPECT_FALSE(file.Refresh());
}

TEST(PictureFileTest, AFailedReloadKeepsThePicturesLoaded) {
    TempDir dir;
    const std::string path = dir.file("sem5n.ris");
    WritePicturesFile(path, {Picture(10, {{3, 3}})}, false);
    PictureFile file(path);
    // The temporary stream closes at the end of this statement, so the two bytes are in the file
    // before Refresh looks at it.
    std::ofstream(path, std::ios::binary | std::ios::app) << "xx";  // a torn write
    EXPECT_TRUE(file.Refresh());  // the whole record is read, the torn part told
    ASSERT_NE(file.Find(10), nullptr);
    EXPECT_EQ(file.Index().size(), 1u);
    EXPECT_NE(file.Warning().find(path), std::string::npos) << file.Warning();

    // With the file gone Refresh throws, but the pictures of the last successful load must still
    // be there.
    std::filesystem::remove(path);
    EXPECT_THROW(file.Refresh(), TravikError);
    EXPECT_NE(file.Find(10), nullptr);
}

// A damaged record or a torn last record no longer costs the whole file: every whole,
// sound record is drawn, from its own place in the file, and one message names the file
// and what was skipped.
TEST(PictureFileTest, ReadsEverySoundRecordAndTellsWhatWasSkipped) {
    // Pixel 0 is the one to spoil because each record here has a single pixel; a bad value in a
    // later entry would be ignored.
    auto damage = [](Bytes& b, std::size_t record, int how) {
        const std::size_t at = record * kPictureRecordSize;
        if (how == 0) b[at + 4] = 226;                  // more pixels than the grid holds
        if (how == 1) PutInt32(b, at + 12, 11);         // pixel 0 right of the grid
        if (how == 2) PutInt32(b, at + 912, -5);        // pixel 0 above the grid
    };
    // The message numbers records from 1, so damage to record 1 is told as "запись 2". The total
    // counts whole records: 1811 trailing bytes, one short of a record, still leave it at 4.
    const struct {
        std::vector<std::pair<std::size_t, int>> damaged;  // record, how
        std::size_t trailing;
        std::vector<std::int32_t> found;  // codes that still have a picture
        std::vector<std::string> told;    // pieces of the message ("" = none at all)
    } cases[] = {
        {{}, 0, {10, 20, 30, 40}, {}},
        {{}, 700, {10, 20, 30, 40}, {"700"}},
        {{{1, 0}}, 0, {10, 30, 40}, {"1 из 4", "запись 2"}},
        {{{0, 1}, {3, 2}}, 1811, {20, 30}, {"2 из 4", "запись 1", "1811"}},
        {{{0, 0}, {1, 0}, {2, 1}, {3, 2}}, 5, {}, {"4 из 4", "5"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("sem5n.ris");
        Bytes b = WritePictureRecords({Picture(10, {{3, 3}}), Picture(20, {{1, 2}}),
                                       Picture(30, {{4, 4}}), Picture(40, {{0, 0}})});
        for (auto [record, how] : c.damaged) damage(b, record, how);
        b.resize(b.size() + c.trailing, 0x55);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                    static_cast<std::streamsize>(b.size()));
        const PictureFile file(path);
        std::vector<std::int32_t> found;
        for (std::int32_t code : {10, 20, 30, 40})
            if (const PictureRecord* r = file.Find(code)) {
                found.push_back(code);
                EXPECT_EQ(r->Code, code);
            }
        EXPECT_EQ(found, c.found) << testing::PrintToString(c.damaged);
        // The index keeps the file's record numbers.
        for (const PictureIndexEntry& e : file.Index())
            EXPECT_EQ(e.Record, (e.Code / 10) - 1) << e.Code;
        if (c.told.empty()) {
            EXPECT_EQ(file.Warning(), "");
        } else {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the path.
            EXPECT_EQ(file.Warning().rfind(path + ": ", 0), 0u) << file.Warning();
            for (const std::string& piece : c.told)
                EXPECT_NE(file.Warning().find(piece), std::string::npos)
                    << file.Warning() << " lacks " << piece;
        }
    }
}

// Skipping a damaged record does not move the later ones into the searched 900: the
// picture at position 900 stays out of reach, the one at 899 in reach.
TEST(PictureFileTest, SkippedRecordsKeepTheirPlaces) {
    TempDir dir;
    std::vector<PictureRecord> records;
    for (int i = 0; i < 901; ++i) records.push_back(Picture(1000 + i, {{3, 3}}));
    Bytes b = WritePictureRecords(records);
    b[4] = 226;  // record 0 damaged
    const std::string path = dir.file("many.ris");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
    const PictureFile file(path);
    EXPECT_EQ(file.Find(1000), nullptr);
    ASSERT_NE(file.Find(1899), nullptr);
    EXPECT_EQ(file.Find(1900), nullptr);
    // Of the first 900 records one is damaged, which leaves 899 entries. The freed place is not
    // given to record 900, and the last entry still carries record number 899.
    EXPECT_EQ(file.Index().size(), 899u);
    EXPECT_EQ(file.Index().back().Record, 899);
    // The total covers all 901 whole records, including the one beyond the searched 900.
    EXPECT_NE(file.Warning().find("1 из 901"), std::string::npos) << file.Warning();
}

}  // namespace
}  // namespace travik
