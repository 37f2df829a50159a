// Edit steps of the map document: every family of change undone and redone gives back the
// whole map, the modified state follows the steps, the depth is bounded by memory.
#include "model/MapDocument.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/FileReplace.h"
#include "tests/TempDir.h"
#include "tests/model/EditFamilies.h"

namespace travik {
namespace {

using namespace testing_support;

// A small map as if just opened: no steps, every part saved.
struct Opened {
    // Must be declared before doc, which is built on ws.map: the map is then constructed first and
    // destroyed last.
    Workspace ws;
    MapDocument doc{ws.map};
    // Without a family this is the plain small map. A family's Prepare may add what its command
    // needs.
    explicit Opened(const EditFamily* family = nullptr) {
        SetPixelView(ws);
        FillSmallMap(ws.map);
        if (family && family->Prepare) family->Prepare(ws);
        // Comes after the filling and the preparation, so steps they may have recorded are dropped
        // and the saved state includes their changes. Undo then cannot go back past the opened
        // map.
        doc.ForgetSteps();
        doc.MarkSaved(kAllParts);
    }
};

// Gathers the addresses of objects, names and nodes in list order, so equality means the same
// items in the same places and not merely equal copies.
std::vector<const void*> Addresses(const MapState& map) {
    std::vector<const void*> a;
    for (const auto& o : map.ObjectList) a.push_back(o.get());
    for (const auto& n : map.NameList) a.push_back(n.get());
    for (const auto& u : map.NodeList) a.push_back(u.get());
    return a;
}

TEST(EditSteps, EveryFamilyIsUndoneAndRedoneWhole) {
    // Each family gets its own opened map, so one command's result cannot influence the next.
    for (const EditFamily& family : EditFamilies()) {
        SCOPED_TRACE(family.Name);
        Opened m(&family);
        const MapImage before = ImageOf(m.ws.map);
        const auto addresses = Addresses(m.ws.map);
        family.Run(m.ws);
        const MapImage after = ImageOf(m.ws.map);
        // Without this check, a command that did nothing would pass the undo comparison trivially.
        ASSERT_NE(before, after) << "the command changed nothing";
        // One command must give one step, and this holds for the family with nested steps too: the
        // inner ones join the outer.
        ASSERT_EQ(m.doc.StepCount(), 1u);
        EXPECT_EQ(m.doc.UndoName(), family.Name);
        EXPECT_TRUE(m.doc.Modified());

        ASSERT_TRUE(m.doc.Undo());
        EXPECT_EQ(ImageOf(m.ws.map), before);
        // The very items come back, so nothing that keeps their address is left dangling.
        EXPECT_EQ(Addresses(m.ws.map), addresses);
        EXPECT_FALSE(m.doc.Modified());
        EXPECT_EQ(m.doc.RedoName(), family.Name);
        EXPECT_FALSE(m.doc.CanUndo());

        ASSERT_TRUE(m.doc.Redo());
        EXPECT_EQ(ImageOf(m.ws.map), after);
        EXPECT_TRUE(m.doc.Modified());
        // This undo starts from what redo produced, so it shows that redo leaves the step ready to
        // be undone again.
        ASSERT_TRUE(m.doc.Undo());
        EXPECT_EQ(ImageOf(m.ws.map), before);
    }
}

TEST(EditSteps, AllFamiliesInARowWalkBackAndForth) {
    Opened m;
    // states[0] is the opened map and states[i] the map after i steps; the walks below rely on
    // that numbering.
    std::vector<MapImage> states{ImageOf(m.ws.map)};
    for (const EditFamily& family : EditFamilies()) {
        if (family.Prepare) continue;  // they set up their map outside the steps
        const size_t made = m.doc.StepCount();
        family.Run(m.ws);
        // Some find their object gone by then, and change nothing.
        if (m.doc.StepCount() > made) states.push_back(ImageOf(m.ws.map));
    }
    // Guards against a run in which most commands were skipped or changed nothing, which would
    // leave little to walk through.
    ASSERT_GT(states.size(), 15u);
    ASSERT_EQ(m.doc.StepCount(), states.size() - 1);
    // The last state is the current one, so the walk starts one below it: with 16 states the first
    // undo must give states[14] and the last states[0]. The index is unsigned, and testing it
    // before the decrement ends the loop after 0.
    for (size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(m.doc.Undo());
        ASSERT_EQ(ImageOf(m.ws.map), states[i]) << "after undoing to state " << i;
    }
    // At the bottom of the steps undo reports false, as redo does at the top.
    EXPECT_FALSE(m.doc.Undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(m.doc.Redo());
        ASSERT_EQ(ImageOf(m.ws.map), states[i]) << "after redoing to state " << i;
    }
    EXPECT_FALSE(m.doc.Redo());
}

TEST(EditSteps, UndoClearsWhatPointsIntoTheMap) {
    Opened m;
    // Find makes object 1 current, which the next lines rely on when they take addresses inside
    // it.
    Find(m.ws, 1);
    m.ws.map.CurrentChars = &m.ws.map.CurrentObject->Chars.front();
    m.ws.map.GroupList.push_back(m.ws.map.CurrentObject);
    m.ws.map.CurrentName = m.ws.map.NameList.front().get();
    m.ws.map.CurrentNode = m.ws.map.NodeList.front().get();
    {
        // The step is committed when the scope closes at the end of this block, so the undo below
        // has a finished step to work on.
        EditStepScope step(m.ws.map, "Замкнуть");
        Find(m.ws, 0);
        CloseObject(m.ws.map);
    }
    // The step made object 0 current, so the pointers are set again. Object 1 was not touched by
    // the step, and its pointers must be cleared all the same.
    Find(m.ws, 1);
    m.ws.map.CurrentChars = &m.ws.map.CurrentObject->Chars.front();
    ASSERT_TRUE(m.doc.Undo());
    EXPECT_EQ(m.ws.map.CurrentObject, nullptr);
    EXPECT_EQ(m.ws.map.CurrentChars, nullptr);
    EXPECT_EQ(m.ws.map.CurrentName, nullptr);
    EXPECT_EQ(m.ws.map.CurrentNode, nullptr);
    EXPECT_TRUE(m.ws.map.PointList.empty());
    EXPECT_TRUE(m.ws.map.GroupList.empty());
}

TEST(EditSteps, AStepThatChangesNothingIsNotKept) {
    struct Case {
        const char* name;
        std::function<void(Workspace&)> run;
    };
    const Case cases[] = {
        {"nothing done", [](Workspace&) {}},
        {"touched, not changed", [](Workspace& ws) { TouchObject(ws.map, *ws.map.ObjectList[0]); }},
        {"changed back",
         [](Workspace& ws) {
             TObj& o = *ws.map.ObjectList[0];
             // Touching puts the object into the step. As its code is 5 up and 5 down again,
             // commit finds it equal to what was recorded and drops the step.
             TouchObject(ws.map, o);
             o.SemCode += 5;
             o.SemCode -= 5;
         }},
        {"made and removed",
         [](Workspace& ws) {
             TObj& made = AppendObject(ws.map, std::make_unique<TObj>());
             RemoveFromObjectList(ws.map, &made);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened m;
        // The step is opened and committed by hand instead of through EditStepScope, because the
        // test needs the result of CommitStep.
        BeginStep(m.ws.map, "x");
        c.run(m.ws);
        EXPECT_FALSE(CommitStep(m.ws.map));
        EXPECT_EQ(m.doc.StepCount(), 0u);
        EXPECT_FALSE(m.doc.Modified());
    }
}

TEST(EditSteps, ANewStepDropsTheStepsUndone) {
    Opened m;
    EditFamilies()[0].Run(m.ws);
    EditFamilies()[1].Run(m.ws);
    m.doc.Undo();
    ASSERT_EQ(m.doc.RedoCount(), 1u);
    // The state after the first step alone. The third command replaces the undone second one, so
    // undoing it must land here again.
    const MapImage mid = ImageOf(m.ws.map);
    EditFamilies()[2].Run(m.ws);
    EXPECT_FALSE(m.doc.CanRedo());
    m.doc.Undo();
    EXPECT_EQ(ImageOf(m.ws.map), mid);
}

TEST(ModifiedState, FollowsTheStepsToAndFromTheSavedState) {
    Opened m;
    auto run = [&m](int family) { EditFamilies()[static_cast<size_t>(family)].Run(m.ws); };
    run(0);
    run(2);
    EXPECT_TRUE(m.doc.Modified());
    // The saved state now sits at two steps. Undo moves to one, which is modified, redo returns to
    // two, which is not, and two more undos reach zero, which is modified although it was the
    // saved state when the map was opened.
    m.doc.MarkSaved(kAllParts);  // a save: the steps stay
    EXPECT_FALSE(m.doc.Modified());
    EXPECT_EQ(m.doc.StepCount(), 2u);
    m.doc.Undo();
    EXPECT_TRUE(m.doc.Modified());
    m.doc.Redo();
    EXPECT_FALSE(m.doc.Modified());
    m.doc.Undo();
    m.doc.Undo();
    EXPECT_TRUE(m.doc.Modified());
    // Another change while the saved state is among the steps undone: it is gone for good.
    run(1);
    EXPECT_TRUE(m.doc.Modified());
    // Back at zero steps, but the saved state was at two, on the branch that the new step dropped,
    // so no undo or redo can reach it.
    m.doc.Undo();
    EXPECT_TRUE(m.doc.Modified());
}

TEST(ModifiedState, EachPartByItsOwnSteps) {
    struct Case {
        size_t family;
        unsigned parts;
    };
    const auto families = EditFamilies();
    // Looks families up by name, so their order may change without breaking the cases. An unknown
    // name is reported as a failure and gives 0, typed as size_t because both returns of the
    // lambda must have the same type.
    auto index = [&families](const std::string& name) {
        for (size_t i = 0; i < families.size(); ++i)
            if (families[i].Name == name) return i;
        ADD_FAILURE() << name;
        return size_t{0};
    };
    const Case cases[] = {
        {index("Переместить точку"), PartObjects},
        {index("Создать название"), PartNames},
        {index("Создать узел"), PartNodes},
        // The tied line ends follow the node.
        {index("Переместить узел"), PartObjects | PartNodes},
        {index("Вложенные шаги"), PartObjects | PartNodes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(families[c.family].Name);
        Opened m(&families[c.family]);
        families[c.family].Run(m.ws);
        EXPECT_EQ(m.doc.ModifiedParts(), c.parts);
        // Saving the names alone leaves the other parts modified.
        m.doc.MarkSaved(PartNames);
        EXPECT_EQ(m.doc.ModifiedParts(), c.parts & ~PartNames);
        m.doc.Undo();
        // Undo brings objects and nodes back to their saved state, but takes names away from
        // theirs, since they were saved after the step. Creating a name goes from PartNames to
        // nothing and back to PartNames; moving a node goes from objects and nodes, unchanged by
        // the save, to nothing.
        EXPECT_EQ(m.doc.ModifiedParts(), c.parts & PartNames);
    }
}

TEST(ModifiedState, SavingWritesThePartAndKeepsTheSteps) {
    test::TempDir dir;
    Opened m;
    m.ws.map.MapFileName = dir.file("m.bim");
    EditFamilies()[0].Run(m.ws);
    m.doc.SaveObjects(dir.file("m.bim"));
    EXPECT_FALSE(m.doc.PartModified(PartObjects));
    EXPECT_TRUE(m.doc.CanUndo());
    Workspace again;
    MapDocument reread(again.map);
    // Only m.bim has been written, so the absence of the map's other files must not produce
    // messages.
    EXPECT_TRUE(reread.Open(dir.file("m.bim")).empty());
    // Only the objects are compared, because names and nodes were not saved.
    EXPECT_EQ(ImageOf(again.map).Objects, ImageOf(m.ws.map).Objects);
    EXPECT_FALSE(reread.Modified());
}

std::set<std::string> Entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// A save of each of the map's files killed before its rename leaves its temporary; opening
// the map clears them, whether or not that file is ever saved again. Other maps' files and
// their temporaries stay.
TEST(OpenMap, RemovesTemporariesThatAKilledSaveOfTheMapLeft) {
    test::TempDir dir;
    Opened m;
    // The objects and names are saved properly first, so Open has real files to read. The map's
    // other files exist only as temporaries.
    m.doc.SaveObjects(dir.file("m.bim"));
    m.doc.SaveNames(dir.file("m.nzm"));
    const std::vector<std::string> files{"m.bim", "m.nzm", "m.uzl", "m.orm", "m.psp", "m.dor",
                                         "other.bim"};
    for (const std::string& name : files) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // SIGKILL cannot be caught, so no destructor or cleanup runs in the child and its
        // temporary stays. The kill comes inside the writer, after a piece is handed over and
        // before the file could be renamed. The _exit is reached only if the child survives, and
        // it keeps the child from running the rest of the test.
        if (child == 0) {
            ReplaceFileWith(dir.file(name), [](const FilePieceWriter& write) {
                write(std::string(4096, 'x'));
                ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended normally would have finished the replacement, leaving no temporary to
        // test with.
        ASSERT_TRUE(WIFSIGNALED(status)) << name;
    }
    const std::set<std::string> before = Entries(dir.path);
    // Two saved files and seven temporaries make nine entries.
    ASSERT_EQ(before.size(), 2 + files.size()) << "each killed save left one temporary";

    Workspace again;
    MapDocument reread(again.map);
    EXPECT_TRUE(reread.Open(dir.file("m.bim")).empty());
    std::set<std::string> left = Entries(dir.path);
    std::set<std::string> others;
    for (const std::string& e : left)
        if (e.starts_with("other.bim.tmp-")) others.insert(e);
    EXPECT_EQ(others.size(), 1u) << "another map's temporary is not this map's to remove";
    for (const std::string& e : others) left.erase(e);
    // The temporaries of files that were never saved, such as m.uzl, must be gone too, while both
    // real files stay.
    EXPECT_EQ(left, (std::set<std::string>{"m.bim", "m.nzm"}));
    // The killed save of m.bim must not have harmed the file it was meant to replace.
    EXPECT_EQ(ImageOf(again.map).Objects, ImageOf(m.ws.map).Objects);
}

TEST(StepMemory, KeepsAtLeastTheMinimumAndDropsTheOldestFirst) {
    struct Case {
        // A limit of 1 byte is exceeded by any step, so in those cases minSteps alone decides how
        // many are kept.
        size_t limit, minSteps, made, kept;
    };
    const Case cases[] = {
        {size_t{1} << 30, 1000, 1200, 1200},  // room for all
        {1, 1000, 1200, 1000},                // over the limit: the minimum stays
        {1, 5, 40, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        Opened m;
        m.doc.SetMemoryLimit(c.limit, c.minSteps);
        TObj& road = *m.ws.map.ObjectList[0];
        // The code goes from 100 to 1 in the first step and rises by one in each later one. It
        // thus differs every time, and no step is dropped as unchanged.
        for (size_t i = 0; i < c.made; ++i) {
            EditStepScope step(m.ws.map, "Изменить семантику");
            TouchObject(m.ws.map, road);
            road.SemCode = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(m.doc.StepCount(), c.kept);
        // With 40 steps made and 5 kept, the first 35 are gone. The oldest one kept found the code
        // at 35, so undoing stops there and not at the original 100.
        size_t undone = 0;
        while (m.doc.Undo()) ++undone;
        EXPECT_EQ(undone, c.kept);
        // The oldest are gone: the code is the one the first step kept found.
        EXPECT_EQ(road.SemCode, c.made == c.kept ? 100 : static_cast<int>(c.made - c.kept));
        // When steps were dropped, the saved state lies before the oldest one kept and undo cannot
        // reach it, so the map stays modified.
        EXPECT_EQ(m.doc.Modified(), c.made != c.kept);
    }
}

TEST(StepMemory, OneObjectStepsHoldLittle) {
    Opened m;
    TObj& road = *m.ws.map.ObjectList[0];
    for (int i = 0; i < 1000; ++i) {
        EditStepScope step(m.ws.map, "Переместить точку");
        TouchObject(m.ws.map, road);
        road.Vertices[1].X += 1;
    }
    // The lower bound shows that the count includes the recorded object. The upper one leaves each
    // step room for two copies of one object and 256 bytes more, so the cost must not grow with
    // the number of steps before it.
    EXPECT_GT(m.doc.MemoryBytes(), 1000 * sizeof(TObj));
    EXPECT_LT(m.doc.MemoryBytes(), 1000 * (sizeof(EditStep) + 2 * sizeof(TObj) + 256));
}

TEST(EditSteps, AListChangedOutsideTheStepsIsNotUndoneBlindly) {
    Opened m;
    EditFamilies()[1].Run(m.ws);  // delete an object
    // The erase goes around the step functions, so the list no longer matches what the deletion
    // step left behind.
    m.ws.map.ObjectList.erase(m.ws.map.ObjectList.begin());  // and one more behind its back
    const MapImage now = ImageOf(m.ws.map);
    EXPECT_FALSE(m.doc.Undo());
    EXPECT_EQ(ImageOf(m.ws.map), now);
    // The refused step is not offered again, and the map still counts as modified because its
    // saved state can no longer be reached.
    EXPECT_FALSE(m.doc.CanUndo());
    EXPECT_TRUE(m.doc.Modified());
}

TEST(EditSteps, UndoIsRefusedWhileAStepIsOpen) {
    Opened m;
    EditFamilies()[0].Run(m.ws);
    BeginStep(m.ws.map, "x");
    EXPECT_FALSE(m.doc.CanUndo());
    EXPECT_FALSE(m.doc.Undo());
    // The open step changed nothing, so commit drops it and the first command's step is again the
    // one to undo.
    CommitStep(m.ws.map);
    EXPECT_TRUE(m.doc.Undo());
}

}  // namespace
}  // namespace travik
