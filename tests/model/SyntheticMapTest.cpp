// The synthetic map generator: exact sizes, every kind present, one seed one map.
#include <gtest/gtest.h>

#include "tools/SyntheticMap.h"

namespace travik {
namespace {

// Counts through VertexCount() of each object, so the result is the total the generator has to
// match against the requested Vertices.
long long TotalVertices(const Workspace& ws) {
    long long n = 0;
    for (const auto& o : ws.map.ObjectList) n += o->VertexCount();
    return n;
}

TEST(SyntheticMap, HonoursObjectAndVertexCountsAndStaysOnTheSheet) {
    struct Case {
        int objects;
        long long vertices;
    } cases[] = {{1, 1}, {10, 200}, {1000, 20000}, {5000, 123457}};
    // Each case starts from a fresh workspace and leaves the sheet bounds in the options at their
    // defaults; the coordinate checks read those same bounds back.
    for (const Case& c : cases) {
        Workspace ws;
        SyntheticMapOptions o;
        o.Objects = c.objects;
        o.Vertices = c.vertices;
        GenerateSyntheticMap(ws, o);
        ASSERT_EQ(static_cast<int>(ws.map.ObjectList.size()), c.objects);
        // ObjectCounter holds the highest number in use, not the count: one object gives 0, a
        // thousand give 999.
        EXPECT_EQ(ws.map.ObjectCounter, c.objects - 1);
        // The exact vertex total is asked for only from ten objects up; for the single object just
        // the count, the bounds and the closing of areas are checked.
        if (c.objects >= 10) {
            EXPECT_EQ(TotalVertices(ws), c.vertices) << c.objects;
        }
        for (const auto& obj : ws.map.ObjectList) {
            for (const TXY& p : obj->Vertices) {
                // Shapes may overrun the sheet, but by no more than 400 ground units on any side.
                ASSERT_GE(p.X, o.XMin - 400);
                ASSERT_LE(p.X, o.XMax + 400);
                ASSERT_GE(p.Y, o.YMin - 400);
                ASSERT_LE(p.Y, o.YMax + 400);
            }
            // An area is stored closed, with its first vertex repeated as the last one.
            if (obj->IsArea()) {
                EXPECT_EQ(obj->Vertices.front(), obj->Vertices.back());
            }
        }
    }
}

TEST(SyntheticMap, MixesKindsAndTiesEndsToExistingNodes) {
    Workspace ws;
    SyntheticMapOptions o;
    o.Objects = 2000;
    o.Vertices = 40000;
    o.Names = 20;
    GenerateSyntheticMap(ws, o);
    // Indexed directly by Kind, so the six slots hold only for kinds numbered 0 to 5.
    int byKind[6] = {};
    for (const auto& obj : ws.map.ObjectList) byKind[obj->Kind]++;
    EXPECT_GT(byKind[KindPoint], 0);
    EXPECT_GT(byKind[KindLine], 0);
    EXPECT_GT(byKind[KindArea], 0);
    EXPECT_GT(byKind[KindComposite], 0);
    EXPECT_EQ(ws.map.NameList.size(), 20u);
    ASSERT_FALSE(ws.map.NodeList.empty());
    // Unlike ObjectCounter, NodeCount is the plain number of nodes here.
    EXPECT_EQ(ws.map.NodeCount, static_cast<int>(ws.map.NodeList.size()));
    for (const auto& obj : ws.map.ObjectList) {
        // A negative node index means the end is free. A tied end must lie on its node exactly,
        // with no tolerance, and at() turns an index past the list into a failure.
        if (obj->StartNode >= 0) {
            const TUzel& u = *ws.map.NodeList.at(size_t(obj->StartNode));
            EXPECT_EQ(obj->Vertices.front(), (TXY{u.X, u.Y}));
        }
        if (obj->EndNode >= 0) {
            const TUzel& u = *ws.map.NodeList.at(size_t(obj->EndNode));
            EXPECT_EQ(obj->Vertices.back(), (TXY{u.X, u.Y}));
        }
    }
    EXPECT_TRUE(ws.view.Orientation.IsOriented());
}

TEST(SyntheticMap, SameSeedSameMapOtherSeedOtherMap) {
    auto make = [](std::uint64_t seed) {
        auto ws = std::make_unique<Workspace>();
        SyntheticMapOptions o;
        o.Objects = 300;
        o.Vertices = 5000;
        o.Seed = seed;
        o.Names = 5;
        GenerateSyntheticMap(*ws, o);
        return ws;
    };
    // Two maps from seed 7 and one from seed 8; the options are otherwise equal, so the seed alone
    // can make them differ.
    auto a = make(7), b = make(7), c = make(8);
    ASSERT_EQ(a->map.ObjectList.size(), b->map.ObjectList.size());
    bool allSame = true, anyDiffer = false;
    for (size_t i = 0; i < a->map.ObjectList.size(); ++i) {
        allSame = allSame && *a->map.ObjectList[i] == *b->map.ObjectList[i];
        // One differing object is enough: two seeds may agree on some objects by chance.
        anyDiffer = anyDiffer || !(*a->map.ObjectList[i] == *c->map.ObjectList[i]);
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDiffer);
    for (size_t i = 0; i < a->map.NameList.size(); ++i)
        EXPECT_EQ(*a->map.NameList[i], *b->map.NameList[i]);
}

}  // namespace
}  // namespace travik
