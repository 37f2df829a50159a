// Restyling objects and names in one step.
#include "model/StyleChanges.h"

#include <gtest/gtest.h>

#include "model/MapDocument.h"

namespace travik {
namespace {

// Gives each object the pen colour 0x111111, which none of the styles applied below use, so a
// restyled object can be told from an untouched one and undo can be checked against a known value.
std::unique_ptr<TObj> Obj(int number, int code) {
    auto o = std::make_unique<TObj>();
    o->Number = number;
    o->SemCode = code;
    o->PenColor = 0x111111;
    return o;
}

TEST(SetObjectStyle, OneObjectOrEveryObjectOfItsCodeAndNoOther) {
    const ObjectStyle blue{0xFF0000, 1, 4, 0, 0x00FFFF};
    const struct {
        bool all;
        std::vector<bool> changed;  // objects 0..3, codes 2131, 2131, 31, 2131
    } cases[] = {{false, {false, true, false, false}}, {true, {true, true, false, true}}};
    for (const auto& c : cases) {
        MapState map;
        MapDocument doc(map);
        // Object 2 alone gets code 31. Restyling from object 1 therefore changes one object
        // without `all`, and with it objects 0, 1 and 3, which share code 2131.
        for (int i = 0; i < 4; ++i) map.ObjectList.push_back(Obj(i, i == 2 ? 31 : 2131));
        // Marking the document saved here is what gives the later Modified() checks their meaning:
        // true after the restyle, false again once undo has returned to the saved state.
        doc.MarkSaved(kAllParts);
        const int n = SetObjectStyle(map, *map.ObjectList[1], blue, c.all);
        EXPECT_EQ(n, std::count(c.changed.begin(), c.changed.end(), true));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(map.ObjectList[i]->Style() == blue, c.changed[i]) << c.all << " " << i;
        EXPECT_TRUE(doc.Modified());
        // A single Undo must bring back all the objects at once, so three changed objects still
        // count as one step.
        ASSERT_TRUE(doc.Undo());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(map.ObjectList[i]->PenColor, 0x111111u);
        EXPECT_FALSE(doc.Modified());
    }
}

// The font name is cut by characters: a Cyrillic name cut by bytes would end inside a
// letter, and the map could then not be saved.
TEST(SetFontOfAll, NamesAndCharacteristicsTakeTheDefaultFontWithItsNameCutTo25) {
    // The Cyrillic name keeps 22 letters and 3 spaces, which is 47 bytes of UTF-8. A cut at 25
    // bytes would fall inside the "а" of "Роман".
    const struct {
        const char* font;
        const char* kept;
    } cases[] = {
        {"Times New Roman Cyr Condensed Extra", "Times New Roman Cyr Conde"},
        {"Таймс Нью Роман Кириллица Узкий", "Таймс Нью Роман Кириллица"},
        {"Arial", "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        MapState map;
        MapDocument doc(map);
        for (int i = 0; i < 2; ++i) {
            auto n = std::make_unique<TNazv>();
            n->FontName = "Arial";
            map.NameList.push_back(std::move(n));
        }
        // Objects with two, no and one characteristics: the expected result of 2 from
        // SetFontOfAllChars counts objects changed, not the three characteristics.
        for (int chars : {2, 0, 1}) {
            map.ObjectList.push_back(Obj(static_cast<int>(map.ObjectList.size()), 31));
            map.ObjectList.back()->Chars.resize(static_cast<size_t>(chars));
        }
        doc.MarkSaved(kAllParts);
        DefaultFont f;
        f.DefaultFontName = c.font;
        f.DefaultFontBold = true;
        f.DefaultFontItalic = false;
        f.DefaultFontSize = 12;
        f.DefaultFontColor = 0x0000FF;

        EXPECT_EQ(SetFontOfAllNames(map, f), 2);
        for (const auto& n : map.NameList) {
            EXPECT_EQ(n->FontName, c.kept);
            EXPECT_EQ(n->FontBold, 1);
            EXPECT_EQ(n->FontItalic, 0);
            EXPECT_EQ(n->FontSize, 12);
            EXPECT_EQ(n->FontColor, 0x0000FFu);
        }
        // These flags have to be read before SetFontOfAllChars runs, because that call marks the
        // objects part as modified too.
        EXPECT_TRUE(doc.PartModified(PartNames));
        EXPECT_FALSE(doc.PartModified(PartObjects));

        EXPECT_EQ(SetFontOfAllChars(map, f), 2);  // the object without characteristics stays
        for (const auto& o : map.ObjectList)
            for (const TChars& ch : o->Chars) {
                EXPECT_EQ(ch.FontName, c.kept);
                EXPECT_TRUE(ch.FontBold);
                EXPECT_FALSE(ch.FontItalic);
                EXPECT_EQ(ch.FontSize, 12);
                EXPECT_EQ(ch.FontColor, 0x0000FFu);
            }
        EXPECT_TRUE(doc.PartModified(PartObjects));
        EXPECT_EQ(doc.UndoName(), "Заменить шрифт у всех характ.");
        ASSERT_TRUE(doc.Undo());
        // The characteristics were made by resize() with an empty font name, so undo has to return
        // to that and not to "Arial".
        EXPECT_EQ(map.ObjectList[0]->Chars[0].FontName, "");
    }
}

}  // namespace
}  // namespace travik
