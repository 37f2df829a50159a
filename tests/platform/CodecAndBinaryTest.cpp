/*
 * Checks the conversion between UTF-8 and CP1251, the binary reader and writer whose strings are
 * stored in CP1251, the reading of whole files and the replacing of a file. Expected bytes are
 * written out by hand beside the round trips, so a writer and a reader that agree on a wrong
 * layout still fail. A reader takes values from the writer's buffer in the order they were
 * written. The file tests work on real files in temporary folders.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <filesystem>
#include <fstream>

#include "platform/BinaryIO.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "tests/TempDir.h"

using namespace travik;

TEST(Codec, RoundTripsCyrillicAndCountsCharacters) {
    // Ten characters take 18 bytes in UTF-8 and 10 in CP1251, so the size shows that a conversion
    // took place. The first byte alone would not: Р begins with 0xD0 in both.
    std::string text = "Река Ёж №5";
    auto win = toCp1251(text);
    ASSERT_TRUE(win.has_value());
    EXPECT_EQ(win->size(), 10u);
    EXPECT_EQ(static_cast<unsigned char>((*win)[0]), 0xD0);  // Р
    EXPECT_EQ(fromCp1251(*win), text);
    EXPECT_EQ(charCount(text), 10);
    EXPECT_EQ(leftChars(text, 4), "Река");
}

TEST(Codec, RefusesTextOutsideCp1251) {
    EXPECT_FALSE(fitsCp1251("漢字"));
    EXPECT_TRUE(fitsCp1251("abc"));
}

TEST(Codec, TheUnassignedByteOfCp1251ComesBackAsItCame) {
    // 0x98 has no character: it is kept as U+0098 and written back as 0x98, wherever it
    // stands among other text.
    for (const std::string cp1251 : {std::string("\x98"), std::string("\xCB\x98\xF1 x\x98\x98")}) {
        const std::string utf8 = fromCp1251(cp1251);
        // EF BF BD is U+FFFD, the replacement character; with it in the text the original byte
        // could not be restored.
        EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos);
        EXPECT_EQ(toCp1251(utf8), cp1251);
    }
    EXPECT_EQ(fromCp1251(std::string("\xCB\x98", 2)), "Л\xC2\x98");
    // U+0098 by itself fits; the one character after it is enough to have the whole text refused.
    EXPECT_FALSE(fitsCp1251("\xC2\x98漢"));
}

TEST(BinaryIO, CountedStringLayoutAndLimits) {
    BinaryWriter w;
    w.countedString("", 256, "Text");
    w.countedString("Лес", 256, "Text");
    // L is a little-endian int32 that counts the length byte and the characters: 1 for the empty
    // string, 4 for the three letters of "Лес". The length byte follows, then one CP1251 byte per
    // letter.
    const Bytes expected = {1, 0, 0, 0, 0, 4, 0, 0, 0, 3, 0xCB, 0xE5, 0xF1};
    EXPECT_EQ(w.data(), expected);
    BinaryReader r(w.data(), "t");
    EXPECT_EQ(r.countedString(256, "Text"), "");
    EXPECT_EQ(r.countedString(256, "Text"), "Лес");
    EXPECT_TRUE(r.atEnd());

    // The limit is on L, not on the characters: 26 letters give L = 27, so 25 is the most that a
    // limit of 26 lets through.
    EXPECT_THROW(w.countedString(std::string(26, 'a'), 26, "FontName"), TravikError);
    EXPECT_THROW(w.countedString("漢", 256, "Text"), TravikError);
}

TEST(BinaryIO, RejectsBadLengthsAndTruncation) {
    // L = 0 is refused because even an empty string has L = 1. In the third case L = 5 promises
    // four characters after the length byte, and two are there.
    struct Case {
        Bytes data;
        int maxL;
    } cases[] = {
        {{0, 0, 0, 0}, 256},                  // L = 0
        {{0x01, 0x01, 0, 0, 0}, 256},         // L = 257
        {{5, 0, 0, 0, 4, 'a', 'b'}, 256},     // runs past the end
        {{0xFF, 0xFF, 0xFF, 0xFF}, 256},      // negative
        {{27, 0, 0, 0}, 26},                  // font name too long
        {{1, 0}, 256},                        // truncated length
    };
    for (const auto& c : cases) {
        BinaryReader r(c.data, "f.bim");
        EXPECT_THROW(r.countedString(c.maxL, "Text"), TravikError);
    }
}

TEST(BinaryIO, NumbersAreLittleEndian) {
    BinaryWriter w;
    w.int32(-2);
    w.uint8(7);
    w.float64(1.5);
    w.extended80(-1234.5);
    BinaryReader r(w.data(), "t");
    EXPECT_EQ(r.int32(), -2);
    EXPECT_EQ(r.uint8(), 7);
    EXPECT_EQ(r.float64(), 1.5);
    EXPECT_EQ(r.extended80(), -1234.5);
    // -2 is stored as FE FF FF FF. The double starts after 4 + 1 bytes and ends at index 12.
    EXPECT_EQ(w.data()[0], 0xFE);
    EXPECT_EQ(w.data()[12], 0x3F);  // high byte of 1.5
    EXPECT_THROW(r.int32(), TravikError);
}

// Every reader of a whole file goes through ReadWholeFile. Something else where the file
// should be (a folder, a FIFO, a link to one) is refused at once: a FIFO would otherwise hold
// the program until something writes into it, and a folder was said to be too large.
TEST(BinaryIO, OnlyARegularFileIsReadWhole) {
    test::TempDir dir;
    const std::string folder = dir.file("sheet.orm"), fifo = dir.file("pipe.orm"), link = dir.file("link.orm");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, link);
    for (const std::string& path : {folder, fifo, link}) {
        // Read on another thread, so that a read that blocks is reported after five seconds
        // instead of hanging the test.
        auto read = std::async(std::launch::async, [path]() -> std::string {
            try {
                ReadWholeFile(path);
                return "read";
            } catch (const TravikError& e) {
                return e.what();
            }
        });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << path << ": the read waits";
            // Opening the FIFO for writing releases a reader blocked on it, and closing it gives
            // that reader an end of file; otherwise get() below would wait forever. O_NONBLOCK
            // makes the open fail at once when nobody is reading.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets it go
            if (writer >= 0) ::close(writer);
        }
        const std::string result = read.get();
        EXPECT_EQ(result.rfind("Не удается открыть файл " + path, 0), 0u) << result;
        EXPECT_EQ(result.find("памяти"), std::string::npos) << result;
    }
    const std::string file = dir.file("real.orm");
    std::ofstream(file, std::ios::binary) << "abc";
    std::filesystem::create_symlink(file, dir.file("to-real.orm"));
    EXPECT_EQ(ReadWholeFile(dir.file("to-real.orm")), (Bytes{'a', 'b', 'c'}));
    EXPECT_THROW(ReadWholeFile(dir.file("missing.orm")), TravikError);
}

TEST(FileReplace, KeepsOldFileAsBackupAndChangesExtension) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("travik-fr-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "map.bim").string();
    ReplaceFile(path, "one");
    // The first call had no old file to keep; this one turns "one" into the backup.
    ReplaceFile(path, "two");
    auto read = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(path), "two");
    EXPECT_EQ(read(path + ".bak"), "one");
    EXPECT_THROW(ReplaceFile((dir / "no" / "x.bim").string(), "z"), TravikError);
    EXPECT_EQ(ChangeFileExt("/a.b/map.bim", ".orm"), "/a.b/map.orm");
    // The dot in the folder's name is not taken for the start of an extension: the new one is
    // appended.
    EXPECT_EQ(ChangeFileExt("/a.b/map", ".orm"), "/a.b/map.orm");
    fs::remove_all(dir);
}
