// Edits of many objects at once: reordering by kind and by code, replacing a code, and the
// pieces of composing an object out of several.
#include <gtest/gtest.h>

#include <string>

#include "model/GroupEdits.h"
#include "model/MapDocument.h"

namespace travik {
namespace {

// One object a letter: L line, A area, P point, C composite area; the number is the
// position in `kinds`, the code `codes[i]` when given.
MapState MapOfKinds(const std::string& kinds, const std::vector<int>& codes = {}) {
    MapState map;
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto o = std::make_unique<TObj>();
        o->Number = static_cast<int>(i);
        // Any letter other than L, A or P gives a composite, so a mistyped kind is not reported.
        o->Kind = kinds[i] == 'L'   ? KindLine
                  : kinds[i] == 'A' ? KindArea
                  : kinds[i] == 'P' ? KindPoint
                                    : KindComposite;
        // `codes` may be shorter than `kinds`; the objects past its end get code 0.
        o->SemCode = i < codes.size() ? codes[i] : 0;
        // One vertex is enough here, even for lines and areas, since the edits run on these maps
        // go by kind, code or group membership.
        o->Vertices = {{double(i), 0}};
        map.ObjectList.push_back(std::move(o));
    }
    // Keeps the counter at the highest number in use, as numbers start at 0: "LLA" gives 2, and
    // the next object stored gets 3. An empty `kinds` leaves it at -1.
    map.ObjectCounter = static_cast<int>(kinds.size()) - 1;
    return map;
}

// On a map from MapOfKinds the numbers are the starting positions, so the result reads as a
// permutation: {1, 3, 0, 2} means the object that was second now comes first.
std::vector<int> Order(const MapState& map) {
    std::vector<int> n;
    for (const auto& o : map.ObjectList) n.push_back(o->Number);
    return n;
}

TEST(ReorderByKind, AreasGoFirstOrLastAndCompositesStayBehindInTheirOrder) {
    const struct {
        std::string kinds;
        bool areasFirst;
        std::vector<int> order;
    } cases[] = {
        // L1, A1, P1, A2 gives A1, A2, L1, P1.
        {"LAPA", true, {1, 3, 0, 2}},
        {"LAPA", false, {0, 2, 1, 3}},
        // The composite areas follow kinds 1 to 3 either way, in the order they had.
        {"CLACPA", true, {2, 5, 1, 4, 0, 3}},
        {"CLACPA", false, {1, 4, 2, 5, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds + (c.areasFirst ? " first" : " last"));
        MapState map = MapOfKinds(c.kinds);
        EXPECT_TRUE(ReorderByKind(map, c.areasFirst));
        EXPECT_EQ(Order(map), c.order);
        // The second call runs on the map just reordered, so the return value must tell whether
        // the order changed, not whether the call was valid.
        EXPECT_FALSE(ReorderByKind(map, c.areasFirst)) << "already in that order";
    }
}

TEST(ReorderByCode, TheObjectsOfTheCodeInTheirOrderBeforeOrBehindTheRest) {
    const std::vector<int> codes = {2131, 31, 2131, 41, 2131};
    // Code 2131 sits at positions 0, 2 and 4, the other codes at 1 and 3; both groups must keep
    // their inner order in each direction.
    MapState map = MapOfKinds("LLLLL", codes);
    EXPECT_TRUE(ReorderByCode(map, 2131, false));
    EXPECT_EQ(Order(map), (std::vector<int>{1, 3, 0, 2, 4}));
    // Starts from the order the previous call left, 1, 3, 0, 2, 4, and not from a fresh map.
    EXPECT_TRUE(ReorderByCode(map, 2131, true));
    EXPECT_EQ(Order(map), (std::vector<int>{0, 2, 4, 1, 3}));
    EXPECT_FALSE(ReorderByCode(map, 77, true)) << "no object of the code";
    EXPECT_EQ(Order(map), (std::vector<int>{0, 2, 4, 1, 3}));
}

TEST(ReorderByKind, IsOneStepThatUndoGivesBack) {
    MapState map = MapOfKinds("LAPA");
    MapDocument doc(map);
    // Sets the saved state that Modified() is measured against; undoing back to it must make the
    // document unmodified again.
    doc.MarkSaved(kAllParts);
    {
        // The inner block closes the step before the document is asked about it.
        EditStepScope step(map, "Площадные в конец");
        ReorderByKind(map, false);
    }
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Order(map), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(doc.Modified());
}

TEST(ReplaceSemCode, OnlyTheCodeOfTheOldCodesObjectsChanges) {
    MapState map = MapOfKinds("LAPL", {2131, 31, 2131, 41});
    // A colour set by hand on every object, to show that a new code does not bring a new style
    // with it.
    for (const auto& o : map.ObjectList) o->PenColor = 0x123456;
    MapDocument doc(map);
    doc.MarkSaved(kAllParts);
    {
        EditStepScope step(map, "Сменить семантику у группы объектов");
        EXPECT_EQ(ReplaceSemCode(map, 2131, 2132), 2);
    }
    std::vector<int> got;
    for (const auto& o : map.ObjectList) {
        got.push_back(o->SemCode);
        EXPECT_EQ(o->PenColor, 0x123456u);
    }
    EXPECT_EQ(got, (std::vector<int>{2132, 31, 2132, 41}));
    EXPECT_EQ(doc.StepCount(), 1u);
    // Object 3 does carry 41, but replacing a code by itself counts as no change. Neither this
    // call nor the next may leave a step behind, because the Undo below has to reach the real
    // replacement.
    EXPECT_EQ(ReplaceSemCode(map, 41, 41), 0);
    EXPECT_EQ(ReplaceSemCode(map, 5, 6), 0);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(map.ObjectList[0]->SemCode, 2131);
    EXPECT_FALSE(doc.Modified());
}

TObj Line(std::vector<TXY> v) {
    TObj o;
    o.Kind = KindLine;
    o.Vertices = std::move(v);
    return o;
}

// The two ends are tested differently. For the last vertex one shared coordinate is enough: (1,5)
// matches (5,5) by its Y. The first vertex prevents turning only when both coordinates match, so a
// start at (5,9) does not. With a single vertex, first and last are the same, and the start
// decides.
TEST(EndsWhereGroupEnds, AMemberEndingOnTheEndInXOrYIsTurnedUnlessItStartsThere) {
    const TXY end{5, 5};
    const struct {
        const char* what;
        std::vector<TXY> vertices;
        bool turned;
    } cases[] = {
        {"last vertex on the end", {{9, 9}, {5, 5}}, true},
        {"first vertex on the end", {{5, 5}, {9, 9}}, false},
        {"last vertex shares only Y", {{9, 9}, {1, 5}}, true},
        {"last vertex shares only X", {{9, 9}, {5, 1}}, true},
        {"first shares only X, last on the end", {{5, 9}, {5, 5}}, true},
        {"first on the end, last shares X", {{5, 5}, {5, 9}}, false},
        {"closed on the end", {{5, 5}, {9, 9}, {5, 5}}, false},
        {"one vertex on the end", {{5, 5}}, false},
        {"nowhere near", {{1, 1}, {2, 2}}, false},
        {"no vertices", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndsWhereGroupEnds(Line(c.vertices), end), c.turned) << c.what;
}

TEST(ComposeObject, MembersVerticesInOrderTheirNodesAndCopiesOfTheirCharacteristics) {
    TObj a = Line({{1, 1}, {5, 5}});
    // The members meet at node 4, so the composed line must take its start from the first member,
    // 3, and its end from the last, 8.
    a.StartNode = 3;
    a.EndNode = 4;
    TChars mark;
    mark.CharText = "12;";
    a.Chars.push_back(mark);
    TObj b = Line({{5, 5}, {9, 9}});
    b.StartNode = 4;
    b.EndNode = 8;
    ComposeTarget target;
    target.SemCode = 2131;
    target.Layer = 2;
    target.Style = {0x00FF00, 1, 3, 1, 0x0000FF};

    auto line = ComposeObject({&a, &b}, target);
    // A composed object has no number of its own yet; StoreComposed assigns it.
    EXPECT_EQ(line->Number, 0);
    EXPECT_EQ(line->Kind, KindLine);
    EXPECT_EQ(line->SemCode, 2131);
    EXPECT_EQ(line->Layer, 2);
    EXPECT_EQ(line->Style(), target.Style);
    // The junction vertex is there twice, once from each member.
    EXPECT_EQ(line->Vertices, (TDn{{1, 1}, {5, 5}, {5, 5}, {9, 9}}));
    EXPECT_EQ(line->StartNode, 3);
    EXPECT_EQ(line->EndNode, 8);
    ASSERT_EQ(line->CharsCount(), 1);
    // Written through the composed object to prove that the characteristic was copied and is not
    // shared with the member.
    line->Chars[0].CharText = "99;";
    EXPECT_EQ(a.Chars[0].CharText, "12;") << "the member keeps a characteristic of its own";

    // The same members as a composite: the first vertex, (1,1), is added again at the end to close
    // the outline.
    target.Kind = KindComposite;
    auto area = ComposeObject({&a, &b}, target);
    EXPECT_EQ(area->Vertices, (TDn{{1, 1}, {5, 5}, {5, 5}, {9, 9}, {1, 1}}));
}

TEST(StoreAndRemoveMembers, TheComposedObjectJoinsAndEachMemberGoesOnceInOneStep) {
    MapState map = MapOfKinds("LLA");
    MapDocument doc(map);
    doc.MarkSaved(kAllParts);
    TObj* a = map.ObjectList[0].get();
    TObj* b = map.ObjectList[1].get();
    // `a` is listed twice on purpose: removal must count objects, not entries, and so return 2.
    map.GroupList = {a, b, a};
    // The current object is one of those about to be removed, so the removal has to clear this
    // pointer or it would be left dangling.
    map.CurrentObject = b;
    map.PointList = {{1, 1}};
    auto composed = ComposeObject(map.GroupList, ComposeTarget{});
    {
        EditStepScope step(map, "Запомнить");
        // The number is the counter plus one, 2 + 1 = 3, and the layer is the 6 passed here.
        TObj& stored = StoreComposed(map, std::move(composed), 6);
        EXPECT_EQ(stored.Number, 3);
        EXPECT_EQ(stored.Layer, 6);
    }
    {
        EditStepScope step(map, "Убрать старые");
        EXPECT_EQ(RemoveGroupMembers(map), 2);
    }
    EXPECT_EQ(Order(map), (std::vector<int>{2, 3}));
    EXPECT_TRUE(map.GroupList.empty());
    EXPECT_TRUE(map.PointList.empty());
    EXPECT_EQ(map.CurrentObject, nullptr);
    // Takes back only the removal: the members return to their old places ahead of the composed
    // object, which stays.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Order(map), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Order(map), (std::vector<int>{0, 1, 2}));
    // Undoing the store gives the number back too, so the next object stored would be 3 again.
    EXPECT_EQ(map.ObjectCounter, 2);
    EXPECT_FALSE(doc.Modified());
}

}  // namespace
}  // namespace travik
