// Nodes: the ".uzl" file byte for byte and its malformed records; AddNode numbering,
// FindNodeAt, RestoreNodes and the data change of moving a node.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/NodeFile.h"
#include "model/Nodes.h"
#include "platform/Error.h"
#include "tests/model/ByteFixture.h"

namespace travik {
namespace {

using test::ByteFixture;

// A record is a number, X, Y and a link count, 24 bytes, followed by 4 bytes for each link; -1
// stands for no links.
TEST(NodeFile, DecodesTheFixtureSkippingLinksAndEncodesWithoutThem) {
    ByteFixture f;
    f.i32(0).f64(6000000.5).f64(7500000.25).i32(-1);
    // If the two links were not stepped over, the third record would be read from the value 11
    // instead of its number 3.
    f.i32(7).f64(1).f64(2).i32(2).i32(11).i32(12);  // a record with two link values
    f.i32(3).f64(3).f64(4).i32(-1);
    NodeListT nodes;
    DecodeNodeFile(f.b.data(), f.size(), "f.uzl", nodes);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->Number, 0);
    EXPECT_EQ(nodes[0]->X, 6000000.5);
    EXPECT_EQ(nodes[0]->Y, 7500000.25);
    EXPECT_EQ(nodes[1]->Number, 7);
    // The count is reset along with the dropped links. Were it left at 2, the encoder would
    // announce links that it does not write.
    EXPECT_EQ(nodes[1]->LinkCount, -1);
    EXPECT_EQ(nodes[2]->Number, 3);

    ByteFixture want;
    want.i32(0).f64(6000000.5).f64(7500000.25).i32(-1);
    want.i32(7).f64(1).f64(2).i32(-1);
    want.i32(3).f64(3).f64(4).i32(-1);
    EXPECT_EQ(EncodeNodeFile(nodes), want.b);
}

TEST(NodeFile, RefusesMalformedRecordsKeepingTheNodesReadBefore) {
    // One good record of 24 bytes goes before each bad tail. The offsets in the messages count
    // from the start of the file: X of the second record is at 24 + 4 = 28 and Y at 36.
    ByteFixture one;
    one.i32(0).f64(1).f64(2).i32(-1);
    // The huge count, taken four bytes a link, does not fit in 32 bits, so the check for room must
    // not wrap round and let it pass.
    struct Case {
        const char* what;
        ByteFixture tail;
        const char* message;
    } cases[] = {
        {"record cut short", ByteFixture().i32(1).f64(1), "обрывается"},
        {"links past the end", ByteFixture().i32(1).f64(1).f64(2).i32(3).i32(9), "не помещается"},
        {"huge link count", ByteFixture().i32(1).f64(1).f64(2).i32(0x7FFFFFFF), "не помещается"},
        // A node that is no number would tie line ends to nowhere; the offset is the field's.
        {"NaN X", ByteFixture().i32(1).f64(std::nan("")).f64(2).i32(-1),
         "поле X не конечное число (NaN) (смещение 28)"},
        {"infinite Y", ByteFixture().i32(1).f64(1).f64(-std::numeric_limits<double>::infinity()).i32(-1),
         "поле Y не конечное число (бесконечность) (смещение 36)"},
    };
    for (const Case& c : cases) {
        Bytes b = one.b;
        b.insert(b.end(), c.tail.b.begin(), c.tail.b.end());
        NodeListT nodes;
        try {
            DecodeNodeFile(b.data(), b.size(), "d/bad.uzl", nodes);
            ADD_FAILURE() << c.what;
        } catch (const TravikError& e) {
            std::string msg = e.what();
            EXPECT_EQ(msg.rfind("d/bad.uzl: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        }
        // The good record stays in the list although the call threw.
        EXPECT_EQ(nodes.size(), 1u) << c.what;
    }
}

TEST(Nodes, ANewNodeTakesNoNumberThatLineEndsOrNodesAlreadyUse) {
    // The map's node file not loaded: its lines are still tied to nodes 0 and 1.
    MapState map;
    // Only the end is tied here; a start of -1 means that the line begins at no node.
    for (const std::int32_t tie : {0, 1}) {
        auto obj = std::make_unique<TObj>();
        obj->Kind = KindLine;
        obj->StartNode = -1;
        obj->EndNode = tie;
        obj->Vertices = {{0, 0}, {1, 1}};
        map.ObjectList.push_back(std::move(obj));
    }
    // The search begins at the node count, 0, and goes up past the tied 0 and 1.
    EXPECT_EQ(AddNode(map, 10, 20).Number, 2);
    // Renumbered as a restored node 3: the count 1 is tied, so 2; then 2 and 3 are taken.
    map.NodeList.front()->Number = 3;
    EXPECT_EQ(AddNode(map, 30, 40).Number, 2);
    EXPECT_EQ(AddNode(map, 50, 60).Number, 4);
    // The count is how many nodes there are, not the highest number plus one: three nodes here
    // carry the numbers 3, 2 and 4.
    EXPECT_EQ(map.NodeCount, 3);
}

// With no lines tied and no nodes yet, the numbers follow the count: 0, 1, 2. The file has no
// header, so its size is 3 * 24 = 72 bytes.
TEST(Nodes, ThreeNewNodesAreNumberedFromZeroAndMakeA72ByteFile) {
    test::TempDir dir;
    MapState map;
    AddNode(map, 10, 20);
    AddNode(map, 30, 40);
    TUzel& last = AddNode(map, 50, 60);
    EXPECT_EQ(last.Number, 2);
    EXPECT_EQ(map.NodeCount, 3);
    ASSERT_EQ(map.NodeList.size(), 3u);
    EXPECT_EQ(map.NodeList[1]->Number, 1);
    EXPECT_EQ(map.NodeList[1]->LinkCount, -1);

    const std::string path = dir.file("n.uzl");
    // A wrong count put in on purpose: writing the file must set it again from the list.
    map.NodeCount = -1;
    WriteNodeFile(map, path);
    EXPECT_EQ(map.NodeCount, 3);
    EXPECT_EQ(test::FileBytes(path).size(), 72u);

    MapState back;
    // A node left from before, which reading must replace and not add to.
    back.NodeList.push_back(std::make_unique<TUzel>());
    std::vector<int> drawn;
    // The callback gets each node read, in file order, which lets a caller draw them as they come.
    ReadNodeFile(back, path, [&](const TUzel& u) { drawn.push_back(u.Number); });
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(back.NodeCount, 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(*back.NodeList[i], *map.NodeList[i]);
    EXPECT_THROW(WriteNodeFile(map, ""), TravikError);
}

// The second record breaks off after 12 of its 24 bytes. The count has to be set even when the
// read throws, or it would disagree with the list and mislead the numbering of the next node.
TEST(Nodes, ReadingABadFileKeepsTheNodesBeforeItAndCountsThem) {
    test::TempDir dir;
    ByteFixture f;
    f.i32(0).f64(1).f64(2).i32(-1).i32(1).f64(3);
    const std::string path = dir.file("bad.uzl");
    test::PutFile(path, f.b);
    MapState map;
    EXPECT_THROW(ReadNodeFile(map, path), TravikError);
    EXPECT_EQ(map.NodeList.size(), 1u);
    EXPECT_EQ(map.NodeCount, 1);
}

std::unique_ptr<TObj> Line(std::uint8_t kind, int start, int end, std::vector<TXY> v) {
    auto o = std::make_unique<TObj>();
    o->Kind = kind;
    o->StartNode = start;
    o->EndNode = end;
    o->Vertices = std::move(v);
    return o;
}

// Objects are gone through in list order, and the first end that names a node places it. Node 4
// comes from the start of the first line, (1, 1), and node 9 from its end, (3, 3); the later ends
// at (30, 30) and (40, 40) add nothing.
TEST(Nodes, RestoreMakesEachTiedNodeOnceAtTheFirstObjectsVertex) {
    MapState map;
    map.ObjectList.push_back(Line(KindLine, 4, 9, {{1, 1}, {2, 2}, {3, 3}}));
    map.ObjectList.push_back(Line(KindLine, 9, -1, {{30, 30}, {4, 4}}));
    map.ObjectList.push_back(Line(KindLine, -1, 4, {{5, 5}, {40, 40}}));
    map.ObjectList.push_back(Line(KindLine, 12, 13, {}));  // no vertices: no ends to use
    // The old node and the count of 17 must both go, as restoring builds the list anew.
    map.NodeList.push_back(std::make_unique<TUzel>());
    map.NodeCount = 17;
    RestoreNodes(map);
    ASSERT_EQ(map.NodeList.size(), 2u);
    EXPECT_EQ(map.NodeCount, 2);
    EXPECT_EQ(*map.NodeList[0], (TUzel{4, 1, 1, -1, {}}));
    EXPECT_EQ(*map.NodeList[1], (TUzel{9, 3, 3, -1, {}}));
}

TEST(Nodes, MovingANodeDragsEveryTiedEnd) {
    MapState map;
    map.ObjectList.push_back(Line(KindLine, 4, -1, {{0, 0}, {1, 1}, {2, 2}}));
    map.ObjectList.push_back(Line(KindLine, 1, 4, {{5, 5}, {6, 6}, {0, 0}}));
    map.ObjectList.push_back(Line(KindArea, 4, 4, {{0, 0}, {0, 9}, {9, 9}, {0, 0}}));
    map.ObjectList.push_back(Line(KindLine, 4, 4, {{0, 0}, {3, 0}, {3, 3}, {0, 0}}));
    map.ObjectList.push_back(Line(KindLine, 2, 3, {{7, 7}, {8, 8}}));
    // The node is not in the map's list: line ends are matched to it by number alone.
    TUzel node{4, 0, 0, -1, {}};
    std::vector<TObj*> moved;
    // The callback is called once for each changed object, even when both its ends are tied, so
    // the five objects give four calls.
    MoveNode(map, node, 100, 200, [&](TObj& o) { moved.push_back(&o); });
    const TXY at{100, 200};
    EXPECT_EQ(node.X, 100);
    EXPECT_EQ(node.Y, 200);
    EXPECT_EQ(map.ObjectList[0]->Vertices, (std::vector<TXY>{at, {1, 1}, {2, 2}}));
    EXPECT_EQ(map.ObjectList[1]->Vertices, (std::vector<TXY>{{5, 5}, {6, 6}, at}));
    // An area's first and last vertices repeat the same point, so both must move or the outline
    // would come open.
    EXPECT_EQ(map.ObjectList[2]->Vertices, (std::vector<TXY>{at, {0, 9}, {9, 9}, at}));
    // A line that loops back onto its start node stays closed on the node.
    EXPECT_EQ(map.ObjectList[3]->Vertices, (std::vector<TXY>{at, {3, 0}, {3, 3}, at}));
    EXPECT_EQ(map.ObjectList[4]->Vertices, (std::vector<TXY>{{7, 7}, {8, 8}}));
    EXPECT_EQ(moved.size(), 4u);
}

// The cases fix the tolerance at 2 pixels along each axis separately: (102, 98) is off by 2 both
// ways and still hits. (103, 100) is 3 from the first node but 2 from the second, so it finds
// number 1.
TEST(Nodes, FindNodeAtUsesTheVertexToleranceAndSnapsTheClick) {
    Workspace ws;
    // With this view a pixel's x is the ground Y less YMin, and its y is XMax less the ground X,
    // so X = 900 falls on row 100.
    ws.view.XMax = 1000;
    ws.view.YMin = 0;
    ws.view.ViewScale = 1;
    AddNode(ws.map, 900, 100);  // pixel (100, 100)
    AddNode(ws.map, 900, 101);  // pixel (101, 100): the first one wins where both match
    struct Case {
        TGn click;
        int number;
    } cases[] = {{{100, 100}, 0},  {{102, 98}, 0},  {{103, 100}, 1}, {{104, 100}, -1},
                 {{100, 103}, -1}, {{97, 100}, -1}, {{98, 102}, 0}};
    for (const Case& c : cases) {
        // A copy, because a hit moves the click onto the node's own pixel; the case keeps the
        // place that was clicked.
        TGn click = c.click;
        NodeHit hit = FindNodeAt(ws, click);
        EXPECT_EQ(hit.Number, c.number) << c.click.x << "," << c.click.y;
        if (c.number == 0) {
            EXPECT_EQ(click, (TGn{100, 100}));
            EXPECT_EQ(hit.X, 900);
        } else if (c.number < 0) {
            // A miss must leave the click where it was.
            EXPECT_EQ(click, c.click);
        }
    }
}

}  // namespace
}  // namespace travik
