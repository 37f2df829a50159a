// The recovery journal: replaying it onto the saved files gives the map the session had,
// also after the process was killed, and a cut or damaged journal gives its whole steps.
#include "model/EditJournal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "model/MapDocument.h"
#include "model/NamesFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "tests/TempDir.h"
#include "tests/model/EditFamilies.h"

namespace travik {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// A record's body framed as the journal frames it: its length and its FNV-1a checksum,
// four bytes each, lowest first, then the body.
std::string Framed(const std::string& body) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : body) h = (h ^ c) * 16777619u;
    std::string frame(8, '\0');
    for (int i = 0; i < 4; ++i) {
        frame[static_cast<size_t>(i)] = static_cast<char>((body.size() >> (8 * i)) & 0xff);
        frame[static_cast<size_t>(4 + i)] = static_cast<char>((h >> (8 * i)) & 0xff);
    }
    return frame + body;
}

// The small map saved in a folder and opened from there.
struct SavedMap {
    // The folder is declared first because mapPath and journalPath are built from it, and members
    // are initialised in the order of their declaration. It is also destroyed last.
    test::TempDir dir;
    std::string mapPath = dir.file("sheet.bim");
    std::string journalPath = dir.file("state/sheet.journal");

    // The map and its names go to disk from a workspace that ends with the constructor, so a test
    // starts from what the files hold. No journal is written here: that is left to StartJournal.
    SavedMap() {
        Workspace ws;
        FillSmallMap(ws.map);
        WriteMapFile(ws.map, mapPath);
        WriteNamesFile(ws.map, ChangeFileExt(mapPath, ".nzm"));
    }

    // A session on the map: the nodes of the small map (no node file is read on opening).
    void Open(Workspace& ws) const {
        SetPixelView(ws);
        // This document lives only for the opening. Each test then puts its own MapDocument on the
        // same map.
        MapDocument doc(ws.map);
        EXPECT_TRUE(doc.Open(mapPath).empty());
        Workspace filled;
        FillSmallMap(filled.map);
        // The nodes are put in behind the document's back, after the opening, so they belong to no
        // step and to no saved file. A journal started now has to bring them itself, which is why
        // the tests below count one step more than the session made.
        ws.map.NodeList = std::move(filled.map.NodeList);
        ws.map.NodeCount = filled.map.NodeCount;
    }

    struct Replay {
        MapImage Image;
        ReplayResult Result;
    };
    // Opens the files through the document and not through Open above, so that nodes can only come
    // from the journal. With Open they would be there anyway, and a lost node record would go
    // unnoticed.
    Replay Replayed(const std::string& journal) const {
        Workspace ws;
        SetPixelView(ws);
        MapDocument doc(ws.map);
        EXPECT_TRUE(doc.Open(mapPath).empty());
        Replay r;
        r.Result = ReplayJournal(doc, ReadJournal(journal));
        r.Image = ImageOf(ws.map);
        return r;
    }
};

size_t FileSize(const std::string& path) { return static_cast<size_t>(fs::file_size(path)); }

// The families in a row with undo and redo among them; the map after each journal record.
std::vector<MapImage> RunSession(Workspace& ws, std::vector<size_t>* journalSizes = nullptr,
                                 const std::string& journal = {}) {
    // The caller's document on the same map holds the journal. The steps made and undone through
    // this one show in the caller's StepCount too, as the undo test below relies on.
    MapDocument doc(ws.map);
    // The first state is the map before any edit, so states[k] is the map after k records.
    std::vector<MapImage> states{ImageOf(ws.map)};
    // Has to run once after each journal record, no more and no less, or the states and sizes no
    // longer line up with the records.
    auto record = [&] {
        states.push_back(ImageOf(ws.map));
        if (journalSizes) journalSizes->push_back(FileSize(journal));
    };
    int n = 0;
    for (const EditFamily& family : EditFamilies()) {
        // A family with a Prepare is left out, as nothing here would call it.
        if (family.Prepare) continue;
        const size_t made = doc.StepCount();
        family.Run(ws);
        // Without a new step there is no new record, so no state may be added for this family.
        if (doc.StepCount() == made) continue;
        record();
        // Only families that made a step count. With one step each, the fourth brings the count to
        // 4, the undos and the redo take it to 3, 2 and 3, and the next edit is made with one step
        // still undone. That is seven records for four families.
        if (++n % 4 == 0) {
            doc.Undo();
            record();
            doc.Undo();
            record();
            doc.Redo();
            record();
        }
    }
    return states;
}

TEST(Journal, ReplayedOntoTheSavedFilesGivesTheSessionsMap) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    const auto states = RunSession(ws);
    // Guards against a session that did next to nothing, for which the comparison below would
    // prove little.
    ASSERT_GT(states.size(), 20u);

    // The journal is read while the document still writes to it. Nothing is stopped or closed
    // first, so each record must already be in the file when its step is done.
    const auto replay = saved.Replayed(saved.journalPath);
    EXPECT_EQ(replay.Image, ImageOf(ws.map));
    EXPECT_FALSE(replay.Result.Damaged);
}

TEST(Journal, ReplayedStepsCanBeUndoneToTheSavedFiles) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    RunSession(ws);
    const size_t steps = doc.StepCount();

    Workspace again;
    SetPixelView(again);
    MapDocument replayed(again.map);
    replayed.Open(saved.mapPath);
    // Taken between opening and replay, without nodes: this is the state the undos must arrive at.
    const MapImage files = ImageOf(again.map);
    ReplayJournal(replayed, ReadJournal(saved.journalPath));
    EXPECT_TRUE(replayed.Modified());
    // The nodes come in one step of their own, then the session's steps with its undos.
    EXPECT_EQ(replayed.StepCount(), steps + 1);
    // Undo returns false once no step is left, which ends the loop.
    while (replayed.Undo()) {
    }
    EXPECT_EQ(ImageOf(again.map), files);
    EXPECT_FALSE(replayed.Modified());
}

TEST(Journal, ACutOrDamagedJournalReplaysItsWholeSteps) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    // The size before the first edit covers the header and the node record. It makes sizes[k] the
    // end of the record that leads to states[k].
    std::vector<size_t> sizes{FileSize(saved.journalPath)};
    const auto states = RunSession(ws, &sizes, saved.journalPath);
    doc.StopJournal(false);
    std::ifstream in(saved.journalPath, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    // Stopping adds nothing to the file, so the recorded sizes can serve as offsets into it.
    ASSERT_EQ(whole.size(), sizes.back());

    struct Case {
        size_t length;
        size_t steps;
        bool damaged;
        size_t flipAt = std::string::npos;  // a byte changed there
    };
    std::vector<Case> cases;
    // Each k needs a record after it, hence size() - 2 as the last: sizes[k + 1] must exist. Seven
    // is the point right after the first undo, undo and redo, as four families give four records
    // and these three more.
    for (size_t k : {size_t{0}, size_t{1}, size_t{7}, sizes.size() - 2}) {
        // A cut exactly between two records looks like a shorter session, so no damage is
        // reported.
        cases.push_back({sizes[k], k, false});                 // cut between records
        cases.push_back({sizes[k] + 3, k, true});               // within the next one's frame
        cases.push_back({sizes[k + 1] - 1, k, true});           // its last byte missing
        // The file keeps its full length here. The records behind the spoiled one are whole, yet
        // the replay must stop before it, since they build on the step that is lost.
        cases.push_back({whole.size(), k, true, sizes[k] + 20});  // a byte of it spoiled
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " steps " + std::to_string(c.steps));
        std::string bytes = whole.substr(0, c.length);
        // XOR with a value other than zero changes the byte whatever it held.
        if (c.flipAt != std::string::npos) bytes[c.flipAt] = static_cast<char>(bytes[c.flipAt] ^ 0x5a);
        const std::string cut = saved.dir.file("cut.journal");
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before Replayed reads it.
        std::ofstream(cut, std::ios::binary) << bytes;
        const auto replay = saved.Replayed(cut);
        // The first record brings the nodes; each state follows one more record.
        EXPECT_EQ(replay.Result.Steps, static_cast<int>(c.steps) + 1);
        EXPECT_EQ(replay.Result.Damaged, c.damaged);
        EXPECT_EQ(replay.Image, states[c.steps]);
    }
}

// A journal is the user's own file, but not beyond harm: a name whose whole font name the
// names file cannot hold (bytes that are no text, letters outside cp1251, more than 25
// characters) would make the replayed map one that cannot be saved. Such a record ends the
// replay as a damaged one does.
TEST(Journal, ANameWhoseFontTheFilesCannotHoldEndsTheReplay) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    const size_t stepAt = FileSize(saved.journalPath);
    {
        auto n = std::make_unique<TNazv>();
        n->OldName = "Петровка";
        n->Points = {{10, 10}, {10, 90}};
        n->FontName = "QQQQQ";
        EditStepScope step(ws.map, "Создать название");
        ws.map.NameList.push_back(std::move(n));
    }
    doc.StopJournal(false);
    std::ifstream in(saved.journalPath, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    auto raw = [](const std::string& s) {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((s.size() >> (8 * i)) & 0xff);
        return out + s;
    };
    // The step's record with its font name's bytes replaced, framed again.
    auto withFont = [&](const std::string& font) {
        std::string body = whole.substr(stepAt + 8);
        const size_t at = body.rfind(raw("QQQQQ"));
        EXPECT_NE(at, std::string::npos);
        body.replace(at, 9, raw(font));
        return whole.substr(0, stepAt) + Framed(body);
    };
    const struct {
        std::string font;
        bool taken;
    } cases[] = {
        {"Times New Roman Cyr", true},
        {std::string(25, 'A'), true},
        {"\xD0\xA2\xD0\xB0\xD0\xB9\xD0\xBC\xD1\x81", true},  // "Таймс"
        {std::string(26, 'A'), false},
        {"Arial\xFF\xFE", false},
        {"Noto \xE6\x97\xA5\xE6\x9C\xAC", false},
        {std::string(1 << 20, 'A'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.substr(0, 30));
        const std::string path = saved.dir.file("font.journal");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << withFont(c.font);
        Workspace back;
        SetPixelView(back);
        MapDocument replayed(back.map);
        ASSERT_TRUE(replayed.Open(saved.mapPath).empty());
        const ReplayResult r = ReplayJournal(replayed, ReadJournal(path));
        EXPECT_EQ(r.Damaged, !c.taken);
        EXPECT_EQ(r.Steps, c.taken ? 2 : 1);  // the nodes' record, then the name's
        EXPECT_EQ(back.map.NameList.back()->FontName == c.font, c.taken);
        EXPECT_NO_THROW(EncodeNamesFile(back.map.NameList));
    }
}

// A step's name goes into the menu "Отменить: ..."; a name of megabytes, which no command
// gives, would stall the window each time the menu opens. It ends the replay as a damaged
// record does; the steps before it stay.
TEST(Journal, AStepNameNoCommandGivesEndsTheReplay) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    EditFamilies()[0].Run(ws);
    const size_t stepAt = FileSize(saved.journalPath);
    EditFamilies()[1].Run(ws);
    doc.StopJournal(false);
    std::ifstream in(saved.journalPath, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    // The last record with its name (after the type and the serial) replaced, framed again.
    auto named = [&](const std::string& name) {
        std::string body = whole.substr(stepAt + 8);
        const size_t oldLength = static_cast<unsigned char>(body[9]) | static_cast<unsigned char>(body[10]) << 8;
        std::string field(4, '\0');
        for (int i = 0; i < 4; ++i) field[static_cast<size_t>(i)] = static_cast<char>((name.size() >> (8 * i)) & 0xff);
        body.replace(9, 4 + oldLength, field + name);
        return whole.substr(0, stepAt) + Framed(body);
    };
    for (const auto& [name, taken] : {std::pair{std::string("Переместить объект"), true},
                                      std::pair{std::string(10'000'000, 'x'), false}}) {
        const std::string path = saved.dir.file("named.journal");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << named(name);
        const auto replay = saved.Replayed(path);
        EXPECT_EQ(replay.Result.Damaged, !taken) << name.size();
        EXPECT_EQ(replay.Result.Steps, taken ? 3 : 2) << name.size();  // the nodes' record first
    }
}

TEST(Journal, AJournalCutInItsHeaderIsNoJournal) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    ws.map.NodeList.clear();  // nothing but the header, then
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    doc.StopJournal(false);
    for (size_t length : {size_t{0}, size_t{5}, size_t{12}, FileSize(saved.journalPath) - 1}) {
        std::ifstream in(saved.journalPath, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::string cut = saved.dir.file("cut.journal");
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, length);
        // A spoiled record still leaves the steps before it, but without a whole header there is
        // nothing to go by, so the reader throws instead of giving an empty journal.
        EXPECT_THROW(ReadJournal(cut), TravikError) << length;
    }
}

// The header's paths are shown in the question that offers the journal at the start: a path
// longer than any file can have (a journal no session wrote) would be a question of
// megabytes at every start. Such a journal is no journal: it is never offered.
TEST(Journal, AHeaderNamingNoPossibleFileIsNoJournal) {
    test::TempDir dir;
    const std::string path = dir.file("a.journal");
    const std::string tooLong(10'000'000, 'x');
    JournalHeader fine;
    fine.MapFileName = dir.file("a.bim");
    fine.MapPath = fine.MapFileName;
    fine.NamesPath = dir.file("a.nzm");
    for (int field = 0; field < 4; ++field) {
        JournalHeader h = fine;
        if (field == 1) h.MapFileName = tooLong;
        if (field == 2) h.MapPath = tooLong;
        if (field == 3) h.NamesPath = tooLong;
        EditJournal(path, h).Close(false);
        if (field == 0) {
            EXPECT_EQ(ReadJournalHeader(path).MapPath, fine.MapPath);
        } else {
            EXPECT_THROW(ReadJournal(path), TravikError) << field;
            EXPECT_THROW(ReadJournalHeader(path), TravikError) << field;
        }
    }
}

TEST(Journal, ASaveStartsItAfreshWithWhatIsStillUnsaved) {
    struct Case {
        const char* name;
        unsigned savedParts;
    };
    const Case cases[] = {
        {"everything saved", kAllParts},
        {"names only", PartNames},
        {"objects only", PartObjects},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedMap saved;
        Workspace ws;
        saved.Open(ws);
        MapDocument doc(ws.map);
        doc.StartJournal(saved.journalPath);
        RunSession(ws);
        const size_t before = FileSize(saved.journalPath);
        // Each part is saved by a call of its own, so with everything saved the journal is started
        // afresh twice.
        if (c.savedParts & PartObjects) doc.SaveObjects(saved.mapPath);
        if (c.savedParts & PartNames) doc.SaveNames(ChangeFileExt(saved.mapPath, ".nzm"));
        EXPECT_TRUE(doc.Journaling());
        if (c.savedParts == kAllParts) {
            // With nothing left unsaved the session's records must be gone, not just followed by
            // new ones.
            EXPECT_LT(FileSize(saved.journalPath), before / 4);
        }
        // Editing goes on after the save, so the journal must hold both what was left unsaved and
        // what came later.
        for (const EditFamily& family : EditFamilies())
            if (!family.Prepare) family.Run(ws);
        EXPECT_TRUE(JournalMatchesFiles(ReadJournalHeader(saved.journalPath)));
        EXPECT_EQ(saved.Replayed(saved.journalPath).Image, ImageOf(ws.map));
    }
}

TEST(Journal, ObjectsTheMapFileLeavesOutComeBackFromTheJournal) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    {
        EditStepScope step(ws.map, "Удалить точку");
        TObj& well = *ObjectNumbered(ws.map, 2);
        TouchObject(ws.map, well);
        well.Vertices.clear();
    }
    // The save comes before the journal is started, so the edit has no record. The start itself
    // has to bring the object that is missing from the file.
    doc.SaveObjects(saved.mapPath);
    doc.StartJournal(saved.journalPath);
    EXPECT_EQ(saved.Replayed(saved.journalPath).Image, ImageOf(ws.map));
}

TEST(Journal, IsOfferedOnlyWhileItsFilesAreAsItNamesThem) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    EditFamilies()[0].Run(ws);
    EXPECT_TRUE(JournalMatchesFiles(ReadJournalHeader(saved.journalPath)));
    const JournalHeader header = ReadJournalHeader(saved.journalPath);
    EXPECT_EQ(header.MapFileName, saved.mapPath);
    // Another program writes the map meanwhile.
    Workspace other;
    FillSmallMap(other.map);
    other.map.ObjectList.pop_back();
    WriteMapFile(other.map, saved.mapPath);
    // The journal has not changed since the match above; only the map file has, by one object.
    EXPECT_FALSE(JournalMatchesFiles(ReadJournalHeader(saved.journalPath)));
}

// The journal's header as a journal written before the files' digests were kept: the
// stamps end it.
void WithoutDigests(const std::string& journal) {
    std::ifstream in(journal, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    size_t length = 0;
    for (int i = 0; i < 4; ++i) length |= size_t(static_cast<unsigned char>(bytes[8 + size_t(i)])) << (8 * i);
    const std::string header = bytes.substr(16, length);
    const size_t digests = 1 + 2 * 9;  // the byte that says they follow, two of presence and value
    ASSERT_GT(header.size(), digests);
    std::ofstream(journal, std::ios::binary | std::ios::trunc)
        << bytes.substr(0, 8) << Framed(header.substr(0, header.size() - digests))
        << bytes.substr(16 + length);
}

TEST(Journal, ItsFilesMatchByTheirContentsAndAnOldJournalsByTheirStamps) {
    const auto later = [](const std::string& path) {
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::hours(1));
    };
    struct Case {
        const char* what;
        std::function<void(const SavedMap&)> change;
        bool matches, oldMatches;
    } cases[] = {
        {"nothing", [](const SavedMap&) {}, true, true},
        {"the map touched", [&](const SavedMap& m) { later(m.mapPath); }, true, false},
        {"the names touched", [&](const SavedMap& m) { later(ChangeFileExt(m.mapPath, ".nzm")); },
         true, false},
        {"the map written again with its own bytes",
         [](const SavedMap& m) {
             const Bytes b = ReadWholeFile(m.mapPath);
             ReplaceFile(m.mapPath, AsText(b));
         },
         true, false},
        // A byte changed and the time put back: the stamps alone cannot tell.
        {"a byte of the map changed, its time kept",
         [](const SavedMap& m) {
             const auto when = fs::last_write_time(m.mapPath);
             Bytes b = ReadWholeFile(m.mapPath);
             b[b.size() / 2] ^= 0x01;
             std::ofstream(m.mapPath, std::ios::binary | std::ios::trunc)
                 .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
             fs::last_write_time(m.mapPath, when);
         },
         false, true},
        {"the map written by another program",
         [](const SavedMap& m) {
             Workspace other;
             FillSmallMap(other.map);
             other.map.ObjectList.pop_back();
             WriteMapFile(other.map, m.mapPath);
         },
         false, false},
        {"the names removed", [](const SavedMap& m) { fs::remove(ChangeFileExt(m.mapPath, ".nzm")); },
         false, false},
    };
    for (const Case& c : cases) {
        for (const bool old : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (old ? ", a journal without digests" : ""));
            SavedMap saved;
            Workspace ws;
            saved.Open(ws);
            {
                MapDocument doc(ws.map);
                doc.StartJournal(saved.journalPath);
                EditFamilies()[0].Run(ws);
                doc.StopJournal(false);
            }
            const size_t records = ReadJournal(saved.journalPath).Records.size();
            ASSERT_GT(records, 1u);  // the start's and the edit's
            if (old) WithoutDigests(saved.journalPath);
            const JournalHeader header = ReadJournalHeader(saved.journalPath);
            EXPECT_EQ(header.Digested, !old);
            EXPECT_EQ(header.MapPath, saved.mapPath);
            c.change(saved);
            EXPECT_EQ(JournalMatchesFiles(header), old ? c.oldMatches : c.matches);
            // Either way its steps are still read.
            EXPECT_EQ(ReadJournal(saved.journalPath).Records.size(), records);
        }
    }
}

TEST(Journal, ACleanCloseRemovesIt) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    MapDocument doc(ws.map);
    doc.StartJournal(saved.journalPath);
    EditFamilies()[0].Run(ws);
    // Stopping with false leaves the file in place, while Close further down removes it.
    doc.StopJournal(false);
    EXPECT_TRUE(FileExists(saved.journalPath));
    doc.StartJournal(saved.journalPath);
    doc.Close();
    EXPECT_FALSE(FileExists(saved.journalPath));
    EXPECT_FALSE(doc.Journaling());
}

TEST(Journal, OneFilePerMapInTheStateFolder) {
    const std::string a = JournalPathFor("/state", "maps/a/sheet.bim");
    EXPECT_EQ(fs::path(a).parent_path(), fs::path("/state"));
    EXPECT_EQ(a, JournalPathFor("/state", "maps/a/./sheet.bim"));
    EXPECT_NE(a, JournalPathFor("/state", "maps/b/sheet.bim"));
    EXPECT_EQ(fs::path(a).extension(), ".journal");
}

// A child process edits the map through the document and is killed with SIGKILL once the
// edits are made; nothing closes or flushes its journal. The journal replayed onto the
// saved files gives the child's map.
TEST(Journal, SurvivesAKilledProcess) {
    SavedMap saved;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Forked after the files are saved, so both processes know the same paths. The child must
    // leave by _exit or a signal: a normal return would run the destructor of its SavedMap and go
    // on with the remaining tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        try {
            Workspace ws;
            saved.Open(ws);
            MapDocument doc(ws.map);
            doc.StartJournal(saved.journalPath);
            RunSession(ws);
            const char done = 1;
            if (::write(ready[1], &done, 1) != 1) ::_exit(2);
        } catch (...) {
            ::_exit(3);
        }
        // The child waits inside the block, so its document is still alive and no destructor has
        // run when the signal comes.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char done = 0;
    // Blocks until the byte arrives, or returns 0 if the child ended early. The second works only
    // because the parent has closed its own writing end.
    const ssize_t got = ::read(ready[0], &done, 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked after the kill and the wait, so that a failure leaves no child behind.
    ASSERT_EQ(got, 1) << "the child did not finish its edits";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    Workspace expected;
    saved.Open(expected);
    // The same edits run here without a journal, to give the map the child had.
    RunSession(expected);
    const auto replay = saved.Replayed(saved.journalPath);
    EXPECT_FALSE(replay.Result.Damaged);
    EXPECT_EQ(replay.Image, ImageOf(expected.map));
}

// Recovering a session replays its journal and starts the journal afresh. A process killed
// on the way (the replay of a long session takes a while) must leave a journal that still
// gives the whole session: the old one, or the new one complete.
TEST(Journal, ARecoveryKilledOnTheWayLeavesTheWholeSessionInItsJournal) {
    SavedMap saved;
    Workspace ws;
    saved.Open(ws);
    {
        MapDocument doc(ws.map);
        doc.StartJournal(saved.journalPath);
        TObj& road = *ObjectNumbered(ws.map, 0);
        for (int i = 0; i < 20000; ++i) {
            EditStepScope step(ws.map, "Переместить");
            TouchObject(ws.map, road);
            road.Vertices[0].X += 0.5;
        }
        doc.StopJournal(false);
    }
    const MapImage session = ImageOf(ws.map);
    std::ifstream in(saved.journalPath, std::ios::binary);
    const std::string journal((std::istreambuf_iterator<char>(in)), {});
    for (int delayUs : {0, 1000, 3000, 10000, 20000, 40000, 80000, 160000, 400000}) {
        std::ofstream(saved.journalPath, std::ios::binary | std::ios::trunc) << journal;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                Workspace w;
                SetPixelView(w);
                MapDocument doc(w.map);
                doc.Open(saved.mapPath);
                doc.Recover(saved.journalPath, ReadJournal(saved.journalPath));
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);  // as a crash would leave it: the journal stays
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the recovery failed";
        const auto replay = saved.Replayed(saved.journalPath);
        EXPECT_FALSE(replay.Result.Damaged) << "killed after " << delayUs << " us";
        EXPECT_EQ(replay.Image, session) << "killed after " << delayUs << " us";
    }
    // What a kill left beside the journal goes with the next start.
    Workspace w;
    MapDocument doc(w.map);
    doc.Open(saved.mapPath);
    doc.Recover(saved.journalPath, ReadJournal(saved.journalPath));
    doc.StopJournal(false);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(fs::path(saved.journalPath).parent_path()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"sheet.journal"});
}

}  // namespace
}  // namespace travik
