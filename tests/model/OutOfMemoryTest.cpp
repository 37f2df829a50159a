// Running out of memory while a map's files are read: the usual error naming the file,
// never an abort of the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "model/EditJournal.h"
#include "model/MapDocument.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "model/Workspace.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

TEST(OutOfMemory, MapFilesTooLargeForMemoryAreReportedWithTheirName) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    const struct {
        const char* name;
        std::function<void(MapState&, const std::string&)> read;
    } readers[] = {
        {"big.bim", [](MapState& m, const std::string& p) { ReadMapFile(m, p); }},
        {"big.nzm", [](MapState& m, const std::string& p) { ReadNamesFile(m, p); }},
        {"big.uzl", [](MapState& m, const std::string& p) { ReadNodeFile(m, p); }},
    };
    test::TempDir dir;
    for (const auto& r : readers) {
        const std::string path = dir.file(r.name);
        test::MakeSparseFile(path, 3ull << 30);  // 3 GB under a 1 GB limit
        const std::string result = test::RunWithMemoryLimit(1ull << 30, [&] {
            Workspace ws;
            r.read(ws.map, path);
        });
        EXPECT_EQ(result, "error: " + path + ": недостаточно памяти для чтения файла") << r.name;
    }
}

// The recovery journal is read whole when its map is opened. One that fits in the memory
// left, but not twice, is replayed as far as its records go (here a record of nothing but
// zeros, which is no step): never an abort when the map it belongs to is opened.
TEST(OutOfMemory, AJournalNearTheMemoryLeftIsReadWithoutACopy) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    test::TempDir dir;
    const std::string path = dir.file("big.journal");
    Workspace ws;
    EditJournal(path, HeaderFor(ws.map)).Close(false);
    // A frame of 700 MB of zeros with its right checksum (FNV-1a of n zero bytes is the
    // offset basis times the prime to the n-th power), the zeros a hole in the file.
    constexpr std::uint32_t kLength = 700u << 20;
    std::uint32_t check = 2166136261u, prime = 16777619u;
    for (std::uint32_t n = kLength; n > 0; n >>= 1, prime *= prime)
        if (n & 1) check *= prime;
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        for (std::uint32_t v : {kLength, check})
            for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + kLength);
    const std::string result = test::RunWithMemoryLimit(1ull << 30, [&] {
        const JournalContents journal = ReadJournal(path);
        if (journal.Records.size() != 1 || journal.Damaged) throw TravikError("not one whole record");
        Workspace opened;
        MapDocument doc(opened.map);
        const ReplayResult r = ReplayJournal(doc, journal);
        if (!r.Damaged || r.Steps != 0) throw TravikError("the zeros replayed as a step");
    });
    EXPECT_EQ(result, "done");
}

// The recovery journal takes the unsaved parts of a map when it starts and every step after,
// each as a record built in memory. One that does not fit in the memory left (a map never
// saved, a step over most of a large map) is the usual error when the journal starts, and
// stops the journal after a step, as a journal that cannot be written does: the step stays
// made and the program goes on.
TEST(OutOfMemory, ARecordTooLargeForTheJournalStopsTheJournalNotTheProgram) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    for (bool saved : {false, true}) {
        test::TempDir dir;
        const std::string bim = dir.file("big.bim"), journal = dir.file("big.journal");
        if (saved) std::ofstream(bim, std::ios::binary) << "";  // no unsaved objects then
        const std::string result = test::RunWithMemoryLimit(1ull << 30, [&] {
            Workspace ws;
            auto road = std::make_unique<TObj>();
            road->Kind = KindLine;
            road->SemCode = 41;
            road->Vertices.resize(16u << 20);  // 256 MB
            ws.map.ObjectList.push_back(std::move(road));
            ws.map.MapFileName = bim;
            MapDocument doc(ws.map);
            doc.StartJournal(journal);
            {
                EditStepScope step(ws.map, "Заменить код");
                TouchObject(ws.map, *ws.map.ObjectList[0]);
                ws.map.ObjectList[0]->SemCode = 42;
            }
            if (doc.StepCount() != 1 || ws.map.ObjectList[0]->SemCode != 42) throw TravikError("no step");
            if (doc.JournalError().empty() || doc.Journaling()) throw TravikError("the journal goes on");
        });
        EXPECT_EQ(result, saved ? "done" : "error: " + OutOfMemoryText(journal)) << saved;
    }
}

// A command that runs out of memory half-way (its copies of the objects it changed took the
// memory left) ends through its step's close, which needs memory of its own to make the
// step. The program goes on: the map keeps what the command changed, is not taken for
// saved, and no step is left open to swallow the next command's.
TEST(OutOfMemory, AStepThatCannotBeMadeForLackOfMemoryLeavesTheMapChangedAndNoStepOpen) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    const std::string result = test::RunWithLimit(RLIMIT_AS, RLIM_INFINITY, [&] {
        Workspace ws;
        for (int i = 0; i < 2000; ++i) {
            auto o = std::make_unique<TObj>();
            o->Number = i;
            o->Kind = KindLine;
            o->SemCode = 41;
            o->Vertices.assign(50, TXY{1.0 * i, 2.0});
            ws.map.ObjectList.push_back(std::move(o));
        }
        MapDocument doc(ws.map);
        doc.MarkSaved(PartObjects | PartNames | PartNodes);
        {
            EditStepScope earlier(ws.map, "Заменить код");
            TouchObject(ws.map, *ws.map.ObjectList[0]);
            ws.map.ObjectList[0]->SemCode = 40;
        }
        std::unique_ptr<test::MemoryHog> hog;
        bool stopped = false;
        try {
            EditStepScope step(ws.map, "Заменить код");
            for (int i = 0; i < 1000; ++i) {
                TouchObject(ws.map, *ws.map.ObjectList[static_cast<size_t>(i)]);
                ws.map.ObjectList[static_cast<size_t>(i)]->SemCode = 42;
            }
            // Whatever memory the limit leaves is taken, as the command's copies would.
            test::LimitMemoryTo(8u << 20);
            hog = std::make_unique<test::MemoryHog>();
            for (int i = 1000; i < 2000; ++i) {
                TouchObject(ws.map, *ws.map.ObjectList[static_cast<size_t>(i)]);
                ws.map.ObjectList[static_cast<size_t>(i)]->SemCode = 42;
            }
        } catch (const std::bad_alloc&) {
            stopped = true;
        }
        hog.reset();
        test::LiftMemoryLimit();
        if (!stopped) throw TravikError("the command found memory after all");
        for (int i = 0; i < 1000; ++i)
            if (ws.map.ObjectList[static_cast<size_t>(i)]->SemCode != 42) throw TravikError("a change lost");
        if (StepOpen(ws.map)) throw TravikError("a step left open");
        if (!doc.PartModified(PartObjects)) throw TravikError("the changed map is taken for saved");
        // Undo never gives a map the steps did not make.
        while (doc.CanUndo()) doc.Undo();
        for (int i = 0; i < 1000; ++i)
            if (ws.map.ObjectList[static_cast<size_t>(i)]->SemCode != 42) throw TravikError("undo took a change back");
        // The next command is a step as any other.
        {
            EditStepScope next(ws.map, "Заменить код");
            TouchObject(ws.map, *ws.map.ObjectList[1500]);
            ws.map.ObjectList[1500]->SemCode = 7;
        }
        if (!doc.CanUndo() || !doc.Undo() || ws.map.ObjectList[1500]->SemCode != 41)
            throw TravikError("no step after the stop");
    });
    EXPECT_EQ(result, "done");
}

// A recovery whose memory runs out inside a step of the replay (here the step's record of
// the list, the first thing a step takes) drops that step with the replay: left open, every
// step of the session would nest in it (none to undo), and the map opened again would park
// the replayed objects in it instead of freeing them.
TEST(OutOfMemory, AReplayStoppedInsideAStepLeavesNoStepOpen) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    test::TempDir dir;
    const std::string bim = dir.file("big.bim"), journal = dir.file("big.journal");
    const std::string result = test::RunWithLimit(RLIMIT_AS, RLIM_INFINITY, [&] {
        Workspace ws;
        ws.map.MapFileName = bim;
        for (int i = 0; i < 200000; ++i) {
            auto o = std::make_unique<TObj>();
            o->Number = i;
            o->Kind = KindLine;
            o->SemCode = 41;
            ws.map.ObjectList.push_back(std::move(o));
        }
        MapDocument doc(ws.map);
        doc.StartJournal(journal);
        {
            EditStepScope step(ws.map, "Заменить код");
            TouchObject(ws.map, *ws.map.ObjectList[7]);
            ws.map.ObjectList[7]->SemCode = 42;
        }
        doc.StopJournal(false);
        ws.map.ObjectList[7]->SemCode = 41;  // the map as the session started it
        JournalContents contents = ReadJournal(journal);
        // The step alone, onto the objects as they are here.
        if (contents.Records.empty()) throw TravikError("no record");
        contents.Records.erase(contents.Records.begin(), contents.Records.end() - 1);
        struct stat was {}, is {};
        ::stat(journal.c_str(), &was);
        // What the recovery opens again when it stops is a map without files here: the
        // memory held back below would not take the whole map anew.
        ws.map.MapFileName = dir.file("elsewhere.bim");
        // Room for the record's one object, not for a record of the 200 000 in the list.
        test::LimitMemoryTo(16u << 20);
        auto hog = std::make_unique<test::MemoryHog>(256u << 10);
        const ReplayResult r = doc.Recover(journal, contents);
        hog.reset();
        test::LiftMemoryLimit();
        ::stat(journal.c_str(), &is);
        if (!r.OutOfMemory) throw TravikError("the replay found memory after all");
        if (is.st_ino != was.st_ino || is.st_size != was.st_size || doc.Journaling())
            throw TravikError("the journal was started afresh");
        if (StepOpen(ws.map)) throw TravikError("a step left open");
        if (!ws.map.ObjectList.empty()) throw TravikError("half a replay kept");
        {
            EditStepScope step(ws.map, "Новый объект");
            ws.map.ObjectList.push_back(std::make_unique<TObj>());
            ++ws.map.ObjectCounter;
        }
        if (!doc.CanUndo() || !doc.Undo() || !ws.map.ObjectList.empty())
            throw TravikError("no step after the replay stopped");
    });
    EXPECT_EQ(result, "done");
}

// Recovery runs as the program starts. A journal that can be read but not replayed in the
// memory left (its map was built in a session that had more) must not end every start of
// the program: the replay stops, says so, and the journal is kept as it was for a start
// with more memory.
TEST(OutOfMemory, AJournalThatCannotBeReplayedInTheMemoryLeftIsKept) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    test::TempDir dir;
    const std::string bim = dir.file("big.bim"), journal = dir.file("big.journal");
    {
        Workspace ws;
        ws.map.MapFileName = bim;  // never saved: the journal takes the objects whole
        for (int i = 0; i < 200000; ++i) {
            auto o = std::make_unique<TObj>();
            o->Number = i;
            o->Kind = KindLine;
            o->Vertices.assign(20, TXY{500, 1500});
            ws.map.ObjectList.push_back(std::move(o));
        }
        MapDocument doc(ws.map);
        doc.StartJournal(journal);
        doc.StopJournal(false);
    }
    int stopped = 0;
    for (size_t mb = 100; mb <= 400; mb += 25) {
        const std::string result = test::RunWithMemoryLimit(mb << 20, [&] {
            Workspace ws;
            ws.map.MapFileName = bim;
            MapDocument doc(ws.map);
            struct stat was {}, is {};
            ::stat(journal.c_str(), &was);
            const ReplayResult r = doc.Recover(journal, ReadJournal(journal));
            ::stat(journal.c_str(), &is);
            if (!r.OutOfMemory && ws.map.ObjectList.size() != 200000u) throw TravikError("objects lost");
            if (!r.OutOfMemory) return;
            if (is.st_ino != was.st_ino || doc.Journaling()) throw TravikError("the journal was started afresh");
            // The map as its files have it (none yet), without half a step to undo.
            if (!ws.map.ObjectList.empty() || doc.CanUndo()) throw TravikError("half a replay kept");
            throw TravikError("stopped");
        });
        stopped += result == "error: stopped";
        EXPECT_TRUE(result == "done" || result == "error: stopped" ||
                    result == "error: " + OutOfMemoryText(journal))
            << mb << " MB: " << result;
    }
    EXPECT_GT(stopped, 0) << "no limit stopped the replay: the test shows nothing";
}

}  // namespace
}  // namespace travik
