// The map document's notices: what each step, undo and redo reports (the items by their
// identity, the parts, the ground touched in both states), the map opened and closed, the
// modified state told once per change, and a replayed journal told once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/EditJournal.h"
#include "model/MapDocument.h"
#include "model/MapFile.h"
#include "model/MapNotices.h"
#include "model/NamesFile.h"
#include "model/Objects.h"
#include "model/Workspace.h"
#include "platform/FileReplace.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

// Every notice as a line, and each change whole.
class Recorder : public MapListener {
public:
    std::vector<std::string> heard;
    std::vector<MapChange> changes;
    std::vector<unsigned> modified;

    void MapOpened(MapState&) override { heard.push_back("opened"); }
    void MapClosed(MapState&) override { heard.push_back("closed"); }
    void MapChanged(MapState&, const MapChange& c) override {
        static const char* causes[] = {"step", "undo", "redo", "replay"};
        heard.push_back(std::string(causes[static_cast<int>(c.Cause)]) + " " + c.StepName);
        changes.push_back(c);
    }
    void ModifiedChanged(MapState&, unsigned parts) override {
        heard.push_back("modified " + std::to_string(parts));
        modified.push_back(parts);
    }
};

GroundExtent Box(double xMin, double yMin, double xMax, double yMax) {
    GroundExtent e;
    e.Add(xMin, yMin);
    e.Add(xMax, yMax);
    return e;
}

TObj* Line(MapState& map, int number, std::vector<TXY> vertices) {
    auto o = std::make_unique<TObj>();
    o->Number = number;
    o->Kind = KindLine;
    o->Vertices = std::move(vertices);
    map.ObjectList.push_back(std::move(o));
    return map.ObjectList.back().get();
}

// Three lines, a name and a node, saved; a recorder subscribed.
struct Subscribed {
    Workspace ws;
    MapDocument doc{ws.map};
    Recorder heard;
    TObj* a = nullptr;
    TObj* b = nullptr;
    TObj* c = nullptr;
    Subscribed() {
        a = Line(ws.map, 1, {{0, 0}, {10, 10}});
        b = Line(ws.map, 2, {{100, 100}, {110, 120}});
        c = Line(ws.map, 3, {{500, 500}, {510, 500}});
        auto n = std::make_unique<TNazv>();
        n->NewName = "Ока";
        n->Points = {{200, 200}, {210, 230}};
        ws.map.NameList.push_back(std::move(n));
        auto u = std::make_unique<TUzel>();
        u->X = 300;
        u->Y = 310;
        ws.map.NodeList.push_back(std::move(u));
        doc.ForgetSteps();
        doc.MarkSaved(kAllParts);
        doc.Subscribe(heard);
    }
    ~Subscribed() { doc.Unsubscribe(heard); }
    const MapChange& Last() const { return heard.changes.back(); }
};

template <class T>
std::vector<const T*> Ids(std::initializer_list<const T*> items) {
    return std::vector<const T*>(items);
}

TEST(MapNotices, AnObjectChangedInPlaceIsReportedWithBothOfItsStates) {
    Subscribed m;
    {
        EditStepScope step(m.ws.map, "Переместить вершину");
        TouchObject(m.ws.map, *m.b);
        m.b->Vertices[1] = {150, 90};
    }
    ASSERT_EQ(m.heard.changes.size(), 1u);
    const MapChange& made = m.Last();
    EXPECT_EQ(made.Cause, MapChangeCause::Step);
    EXPECT_EQ(made.StepName, "Переместить вершину");
    EXPECT_EQ(made.Parts, unsigned{PartObjects});
    EXPECT_EQ(made.Objects.Changed, Ids<TObj>({m.b}));
    EXPECT_TRUE(made.Objects.Added.empty() && made.Objects.Removed.empty() &&
                made.Objects.Moved.empty());
    EXPECT_TRUE(made.Names.Empty() && made.Nodes.Empty());
    // The vertex where it was and where it went: (110, 120) and (150, 90).
    EXPECT_EQ(made.Extent, Box(100, 90, 150, 120));
    EXPECT_FALSE(made.Whole);
    EXPECT_NE(made.Step, nullptr);

    ASSERT_TRUE(m.doc.Undo());
    ASSERT_TRUE(m.doc.Redo());
    ASSERT_EQ(m.heard.changes.size(), 3u);
    for (size_t i : {1u, 2u}) {
        const MapChange& c = m.heard.changes[i];
        EXPECT_EQ(c.Cause, i == 1 ? MapChangeCause::Undo : MapChangeCause::Redo);
        EXPECT_EQ(c.StepName, "Переместить вершину");
        EXPECT_EQ(c.Objects.Changed, Ids<TObj>({m.b}));
        EXPECT_EQ(c.Extent, Box(100, 90, 150, 120));
    }
}

// Made, undone and redone: what one way adds the other removes, and the removed item can
// still be read while the notice is handled (its step holds it).
TEST(MapNotices, AddedAndRemovedSwapWithUndo) {
    struct Case {
        const char* name;
        bool add;  // else remove c
    };
    for (const Case& k : {Case{"Создать", true}, Case{"Удалить", false}}) {
        SCOPED_TRACE(k.name);
        Subscribed m;
        const TObj* item = nullptr;
        {
            EditStepScope step(m.ws.map, k.name);
            if (k.add) {
                item = Line(m.ws.map, 4, {{-20, 40}, {-10, 60}});
            } else {
                item = m.c;
                RemoveFromObjectList(m.ws.map, m.c);
            }
        }
        const GroundExtent where = k.add ? Box(-20, 40, -10, 60) : Box(500, 500, 510, 500);
        ASSERT_EQ(m.heard.changes.size(), 1u);
        EXPECT_EQ(m.Last().Objects.Added, k.add ? Ids<TObj>({item}) : Ids<TObj>({}));
        EXPECT_EQ(m.Last().Objects.Removed, k.add ? Ids<TObj>({}) : Ids<TObj>({item}));
        EXPECT_EQ(m.Last().Extent, where);

        ASSERT_TRUE(m.doc.Undo());
        const MapChange& undone = m.Last();
        EXPECT_EQ(undone.Objects.Added, k.add ? Ids<TObj>({}) : Ids<TObj>({item}));
        EXPECT_EQ(undone.Objects.Removed, k.add ? Ids<TObj>({item}) : Ids<TObj>({}));
        EXPECT_EQ(undone.Extent, where);
        EXPECT_EQ(undone.Objects.Changed.size() + undone.Objects.Moved.size(), 0u);
        ASSERT_TRUE(m.doc.Redo());
        EXPECT_EQ(m.Last().Objects.Added, k.add ? Ids<TObj>({item}) : Ids<TObj>({}));
        EXPECT_EQ(m.Last().Extent, where);
    }
}

TEST(MapNotices, AnObjectBroughtForwardIsMovedAndTheObjectsItPassedToo) {
    Subscribed m;
    {
        EditStepScope step(m.ws.map, "На передний план");
        auto& list = m.ws.map.ObjectList;
        std::rotate(list.begin(), list.begin() + 1, list.end());  // a goes last: drawn on top
    }
    const MapChange& c = m.Last();
    EXPECT_TRUE(c.Objects.Added.empty() && c.Objects.Removed.empty() && c.Objects.Changed.empty());
    // The run that moved: b and c went one place down, a to the end.
    EXPECT_EQ(c.Objects.Moved, Ids<TObj>({m.b, m.c, m.a}));
    EXPECT_EQ(c.Extent, Box(0, 0, 510, 500));
    EXPECT_EQ(c.Parts, unsigned{PartObjects});
}

TEST(MapNotices, NamesNodesAndCharacteristicsTouchTheirGround) {
    Subscribed m;
    TNazv* name = m.ws.map.NameList.front().get();
    TUzel* node = m.ws.map.NodeList.front().get();
    {
        EditStepScope step(m.ws.map, "Правка");
        TouchName(m.ws.map, *name);
        name->Points[1] = {220, 240};
        TouchNode(m.ws.map, *node);
        node->X = 320;
        // A characteristic set off its object: its end lies far from the line.
        TouchObject(m.ws.map, *m.a);
        TChars ch;
        ch.X1 = 5;
        ch.Y1 = 5;
        ch.X2 = -40;
        ch.Y2 = 70;
        m.a->Chars.push_back(ch);
    }
    const MapChange& c = m.Last();
    EXPECT_EQ(c.Parts, unsigned{PartObjects | PartNames | PartNodes});
    EXPECT_EQ(c.Objects.Changed, Ids<TObj>({m.a}));
    EXPECT_EQ(c.Names.Changed, Ids<TNazv>({name}));
    EXPECT_EQ(c.Nodes.Changed, Ids<TUzel>({node}));
    // The line (0..10), its characteristic's end (-40, 70), the name's points both before
    // and after (up to 220, 240), the node before and after (300 and 320, 310).
    EXPECT_EQ(c.Extent, Box(-40, 0, 320, 310));
}

TEST(MapNotices, AStepThatChangesNothingIsNotReported) {
    Subscribed m;
    {
        EditStepScope step(m.ws.map, "Ничего");
        TouchObject(m.ws.map, *m.a);  // touched, left as it was
    }
    EXPECT_TRUE(m.heard.heard.empty());
}

TEST(MapNotices, TheModifiedStateIsToldOnceEachTimeItChanges) {
    Subscribed m;
    auto moveA = [&](double x) {
        EditStepScope step(m.ws.map, "Сдвиг");
        TouchObject(m.ws.map, *m.a);
        m.a->Vertices[0].X = x;
    };
    moveA(1);
    moveA(2);  // still the objects alone: nothing new to tell
    {
        EditStepScope step(m.ws.map, "Название");
        TouchName(m.ws.map, *m.ws.map.NameList.front());
        m.ws.map.NameList.front()->NewName = "Волга";
    }
    m.doc.MarkSaved(PartNames);
    m.doc.Undo();  // the name back: modified against the names just saved
    m.doc.Undo();
    m.doc.Undo();  // the objects as saved
    EXPECT_EQ(m.heard.modified, (std::vector<unsigned>{1, 3, 1, 3, 2}));
}

TEST(MapNotices, OpeningClosesTheMapBeforeItIsReadAndNobodyHearsAfterUnsubscribing) {
    test::TempDir dir;
    const std::string path = dir.file("sheet.bim");
    {
        Workspace saved;
        Line(saved.map, 1, {{0, 0}, {1, 1}});
        WriteMapFile(saved.map, path);
    }
    Subscribed m;
    {
        EditStepScope step(m.ws.map, "Сдвиг");
        TouchObject(m.ws.map, *m.a);
        m.a->Vertices[0].X = 7;
    }
    m.heard.heard.clear();
    EXPECT_TRUE(m.doc.Open(path).empty());
    EXPECT_EQ(m.heard.heard, (std::vector<std::string>{"closed", "modified 0", "opened"}));
    m.doc.Unsubscribe(m.heard);
    m.heard.heard.clear();
    m.doc.Close();
    EXPECT_TRUE(m.heard.heard.empty());
    m.doc.Subscribe(m.heard);  // the fixture lets it go
}

// A journal replayed after a crash goes through many steps and undos: those who follow the
// map hear of it once, as a change of everything, and the find's index hears every step.
TEST(MapNotices, AReplayedJournalIsToldOnceAsAWholeChange) {
    test::TempDir dir;
    const std::string mapPath = dir.file("sheet.bim");
    const std::string journal = dir.file("sheet.journal");
    {
        Workspace saved;
        Line(saved.map, 1, {{0, 0}, {1, 1}});
        Line(saved.map, 2, {{5, 5}, {6, 8}});
        WriteMapFile(saved.map, mapPath);
        WriteNamesFile(saved.map, ChangeFileExt(mapPath, ".nzm"));
    }
    {
        Workspace session;
        MapDocument doc(session.map);
        ASSERT_TRUE(doc.Open(mapPath).empty());
        doc.StartJournal(journal);
        for (double x : {3.0, 4.0, 5.0}) {
            EditStepScope step(session.map, "Сдвиг");
            TouchObject(session.map, *session.map.ObjectList.front());
            session.map.ObjectList.front()->Vertices[0].X = x;
        }
        doc.Undo();
        doc.StopJournal(false);
    }
    Workspace ws;
    MapDocument doc(ws.map);
    ASSERT_TRUE(doc.Open(mapPath).empty());
    Recorder heard;
    doc.Subscribe(heard);
    const ReplayResult r = doc.Recover(journal, ReadJournal(journal));
    EXPECT_FALSE(r.Damaged);
    ASSERT_EQ(ws.map.ObjectList.front()->Vertices[0].X, 4.0);
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"replay ", "modified 1"}));
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_TRUE(heard.changes[0].Whole);
    EXPECT_EQ(heard.changes[0].Parts, kAllParts);
    EXPECT_EQ(heard.changes[0].Step, nullptr);
    doc.Unsubscribe(heard);
}

}  // namespace
}  // namespace travik
