// Sheets that meet: ends at the common frame brought together, pieces of one line joined.
#include <gtest/gtest.h>

#include <map>

#include "model/Join.h"
#include "model/MapFile.h"
#include "tests/TempDir.h"
#include "tests/model/EdgeSheets.h"
#include "tests/model/ObjTestSupport.h"

namespace travik {
namespace {

using test::TempDir;

std::map<std::string, TDn> ByText(const ObjectListT& list) {
    std::map<std::string, TDn> out;
    for (const auto& o : list) out[o->Text] = o->Vertices;
    return out;
}

class JoinSnap : public ::testing::Test {
protected:
    TempDir dir;
    std::string a = dir.file("a"), b = dir.file("b");
    void SetUp() override {
        test::WriteEdgeSheet(a, false);
        test::WriteEdgeSheet(b, true);
    }
    JoinedMap Join(double snap) {
        return JoinMaps({a + ".orm", b + ".orm"}, dir.file("ab.bim"), {.Snap = snap});
    }
};

TEST_F(JoinSnap, WithoutSnapTheLinesStayApart) {
    const JoinedMap j = Join(0);
    EXPECT_EQ(j.Map.ObjectList.size(), 9u);
    EXPECT_EQ(j.SnappedEnds, 0);
    EXPECT_EQ(j.JoinedLines, 0);
    EXPECT_EQ(ByText(j.Map.ObjectList)["a:road"].back(), (TXY{500, 1999.85}));
    // A reach below the gap moves nothing either.
    const JoinedMap near = Join(0.2);
    EXPECT_EQ(near.SnappedEnds, 0);
    EXPECT_EQ(ByText(near.Map.ObjectList), ByText(j.Map.ObjectList));
}

TEST_F(JoinSnap, EndsMeetAtTheirMeanAndPiecesOfOneLineBecomeOne) {
    const JoinedMap j = Join(0.5);
    EXPECT_EQ(j.SnappedEnds, 8);
    EXPECT_EQ(j.JoinedLines, 2);
    EXPECT_EQ(SnapReport(j), "Сведено концов линий у рамок: 8, соединено линий: 2");
    auto lines = ByText(j.Map.ObjectList);
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines["a:road"],
              (TDn{{500, 1100}, {500, 1500}, {500, 2000}, {500, 2500}, {500, 2900}}));
    EXPECT_EQ(lines["a:contour"], (TDn{{300, 1200}, {300, 2000}, {300, 2800}}));
    EXPECT_FALSE(lines.count("b:road"));
    EXPECT_FALSE(lines.count("b:contour"));
    // Different codes, or one code at two elevations, meet and stay two objects.
    EXPECT_EQ(lines["a:track"].back(), (TXY{700, 2000}));
    EXPECT_EQ(lines["b:road2"].front(), (TXY{700, 2000}));
    EXPECT_EQ(lines["a:contour110"].back(), lines["b:contour115"].front());
    EXPECT_EQ(lines["a:inner"], (TDn{{100, 1100}, {100, 1500}}));

    // The file written is the joined map.
    MapState written;
    ReadMapFile(written, dir.file("ab.bim"));
    EXPECT_EQ(ByText(written.ObjectList), lines);
}

}  // namespace
}  // namespace travik
