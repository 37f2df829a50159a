// Composing an object out of found ones, the reorderings of "Опции" and the replacement of
// a code, as the operator gives them: presses of the find tool and the menu commands.
#include <gtest/gtest.h>

#include "model/MapDocument.h"
#include "symbology/Classifier.h"
#include "tests/MemoryLimit.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

// Drives the compose tool, the list reorderings and the code replacement through the same calls
// the menu makes, then checks the map, the messages and the undo steps. Composing runs in a fixed
// order: choose a code, start picking, add each found object, form the composed object, store it,
// and then optionally remove the members. The fixture holds a document over the editor's map, so
// each test can tell a command that made a step from one that was refused. The code replacement
// tests extend the fixture with a small classifier and a scripted dialog.
class ComposeScenario : public EditorScenario {
protected:
    // Marks the empty map as saved, so Modified() turns false again once every step of a test is
    // undone.
    ComposeScenario() { doc.MarkSaved(kAllParts); }

    // A press of the find tool on the pixel, then "Добавить".
    void PickAt(int x, int y) {
        press(x, y);
        // An ASSERT in a helper returns from the helper only: the failing test goes on, but
        // Add1Click is not reached without a found object.
        ASSERT_NE(ws.map.CurrentObject, nullptr) << "nothing found at " << x << "," << y;
        editor.Compose().Add1Click();
    }
    // An object keeps its number when the list is rearranged, so the sequence of numbers shows
    // both the order and which objects remain.
    std::vector<int> Order() const {
        std::vector<int> n;
        for (const auto& o : ws.map.ObjectList) n.push_back(o->Number);
        return n;
    }

    // Refers to the map inside the base fixture's workspace, which is built before this member and
    // destroyed after it.
    MapDocument doc{ws.map};
};

TEST_F(ComposeScenario, TwoLinesComposedStoredAndTheOldOnesRemoved) {
    // a and b get different start nodes and only a gets a characteristic, so the checks on the
    // stored line can tell which member each value came from.
    TObj& a = addObject({At(100, 100), At(200, 100)});
    a.StartNode = 1;
    TChars c;
    c.CharText = "7;";
    a.Chars.push_back(c);
    TObj& b = addObject({At(200, 300), At(200, 100)});  // ends where a ends
    b.StartNode = 4;
    choose(2131);

    editor.Compose().OtborObjClick();
    EXPECT_TRUE(editor.Compose().ComposeMenuState().Picking);
    EXPECT_TRUE(editor.Compose().ComposeMenuState().AddShown);
    EXPECT_TRUE(editor.Modes().FindMode);
    PickAt(150, 100);
    PickAt(200, 250);
    // Added after a, b is turned to go on from a's end, and that is a step of its own.
    EXPECT_EQ(b.Vertices, (TDn{At(200, 100), At(200, 300)}));
    // Turning swaps the nodes along with the vertices: b's start node 4 is now its end node.
    EXPECT_EQ(b.EndNode, 4);
    EXPECT_EQ(doc.UndoName(), "Добавить");

    editor.Compose().FormirClick();
    ASSERT_NE(editor.Compose().ComposedObject(), nullptr);
    EXPECT_EQ(ws.map.ObjectList.size(), 2u) << "not in the map before it is stored";
    // Members are joined by plain concatenation, so the shared vertex (200,100) stands twice.
    EXPECT_EQ(editor.Compose().ComposedObject()->Vertices,
              (TDn{At(100, 100), At(200, 100), At(200, 100), At(200, 300)}));
    EXPECT_FALSE(editor.Modes().FindMode);
    ComposeMenu m = editor.Compose().ComposeMenuState();
    EXPECT_TRUE(m.StoreEnabled);
    EXPECT_FALSE(m.ComposeEnabled);
    EXPECT_FALSE(m.AddShown);
    EXPECT_EQ(ws.sel.CurrentKind, KindNone);

    // Counted relative to the present, because turning b has already made a step.
    const size_t steps = doc.StepCount();
    editor.Compose().SaveNewObj1Click();
    EXPECT_EQ(doc.StepCount(), steps + 1);
    EXPECT_EQ(doc.UndoName(), "Запомнить");
    ASSERT_EQ(ws.map.ObjectList.size(), 3u);
    const TObj& line = last();
    // The members hold numbers 0 and 1, so the stored object takes the next one.
    EXPECT_EQ(line.Number, 2);
    EXPECT_EQ(line.Kind, KindLine);
    EXPECT_EQ(line.SemCode, 2131);
    EXPECT_EQ(line.Layer, 3);
    EXPECT_EQ(line.Style(), ws.sel.CurrentStyle());
    // The ends of the line come from the ends of the chain: node 1 from the start of a, node 4
    // from the turned b.
    EXPECT_EQ(line.StartNode, 1);
    EXPECT_EQ(line.EndNode, 4);
    EXPECT_EQ(line.CharsCount(), 1);
    EXPECT_EQ(editor.Compose().ComposedObject(), nullptr);
    m = editor.Compose().ComposeMenuState();
    EXPECT_FALSE(m.Picking);
    // Removing the old objects becomes possible only after storing; it needs the members that were
    // just composed.
    EXPECT_TRUE(m.RemoveOldEnabled);
    EXPECT_FALSE(m.StoreEnabled);
    EXPECT_TRUE(m.ComposeEnabled);

    const int redraws = ui.redraws;
    editor.Compose().DeleteOldObjClick();
    EXPECT_EQ(Order(), (std::vector<int>{2}));
    EXPECT_EQ(ui.redraws, redraws + 1) << "the removed members stay on the picture";
    EXPECT_FALSE(editor.Compose().ComposeMenuState().RemoveOldEnabled);
    EXPECT_EQ(doc.UndoName(), "Убрать старые");
    EXPECT_TRUE(doc.Modified());

    // Back through the three steps to the map as it was.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(doc.Undo());
    // The undone steps are the removal, the storing and the turning of b, in that order. The last
    // one gives b back its original direction, and the map equals its saved state again.
    EXPECT_EQ(Order(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ws.map.ObjectList[1]->Vertices, (TDn{At(200, 300), At(200, 100)}));
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ComposeScenario, AMemberEndingOnThePreviousEndInXOrYIsTurnedUnlessItGoesOnFromIt) {
    const struct {
        const char* what;
        std::vector<TXY> second;
        std::vector<TXY> composed;
    } cases[] = {
        {"ends on the end", {At(300, 200), At(200, 100)},
         {At(100, 100), At(200, 100), At(200, 100), At(300, 200)}},
        // The last vertex has a's X (the same pixel row) but lies elsewhere: turned too.
        {"shares only X", {At(300, 200), At(300, 100)},
         {At(100, 100), At(200, 100), At(300, 100), At(300, 200)}},
        {"shares only Y", {At(300, 200), At(200, 250)},
         {At(100, 100), At(200, 100), At(200, 250), At(300, 200)}},
        // The first vertex already goes on from the end: left as it is.
        {"starts on the end, ends on its X", {At(200, 100), At(300, 100)},
         {At(100, 100), At(200, 100), At(200, 100), At(300, 100)}},
        {"shares nothing", {At(300, 200), At(250, 250)},
         {At(100, 100), At(200, 100), At(300, 200), At(250, 250)}},
    };
    // Every case composes the same first line, ending at (200,100), with another second one. At()
    // takes pixels, and a pixel row is one map X while a column is one map Y, so (300,100) shares
    // X with that end and (200,250) shares Y.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws.map.ObjectList.clear();
        addObject({At(100, 100), At(200, 100)});
        TObj& second = addObject(c.second);
        // Needed on every pass, because the cancel at the end of the previous one drops the chosen
        // code.
        choose(41);
        editor.Compose().OtborObjClick();
        PickAt(150, 100);
        // Set directly instead of by a press, so the case depends on the vertices alone and not on
        // what the find tool hits.
        ws.map.CurrentObject = &second;
        editor.Compose().Add1Click();
        editor.Compose().FormirClick();
        ASSERT_NE(editor.Compose().ComposedObject(), nullptr);
        EXPECT_EQ(editor.Compose().ComposedObject()->Vertices, c.composed);
        // Empties the picked list before the next pass clears the object list; otherwise it would
        // keep pointers to destroyed objects.
        editor.Compose().CancelNewObjClick();
    }
}

// The end the next member is compared with is that of the last member still picked: an
// undo empties the list, and a member deleted while picking leaves it.
TEST_F(ComposeScenario, TheNextMemberGoesOnFromTheMembersStillPicked) {
    TObj& a = addObject({At(100, 100), At(200, 100)});
    TObj& b = addObject({At(200, 300), At(200, 100)});  // turned: then it ends at (200,300)
    // c ends exactly where the turned b ends and starts elsewhere, so it would be turned if b's
    // end were still remembered after the undo.
    TObj& c = addObject({At(300, 100), At(200, 300)});
    choose(41);
    editor.Compose().OtborObjClick();
    PickAt(150, 100);
    ws.map.CurrentObject = &b;
    editor.Compose().Add1Click();
    ASSERT_EQ(b.Vertices, (TDn{At(200, 100), At(200, 300)}));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(ws.map.GroupList.empty());
    // c comes first now: nothing is before it to go on from.
    ws.map.CurrentObject = &c;
    editor.Compose().Add1Click();
    EXPECT_EQ(c.Vertices, (TDn{At(300, 100), At(200, 300)}));
    // The only step, the turning of b, is undone, and adding c made none.
    EXPECT_EQ(doc.UndoName(), "") << "c was turned after the undone member";

    // Starting to pick again begins an empty list: c, added just before, is not in the list
    // checked below.
    editor.Compose().OtborObjClick();
    ws.map.CurrentObject = &a;
    editor.Compose().Add1Click();
    ws.map.CurrentObject = &b;  // (200,300)->(200,100) again: turned once more
    editor.Compose().Add1Click();
    editor.DeleteButtonClick();  // b goes, and leaves the picked list
    ASSERT_EQ(ws.map.GroupList, (std::vector<TObj*>{&a}));
    // Its last vertex is a's end (200,100) and its first is not, so it has to be turned.
    TObj& d = addObject({At(300, 300), At(200, 100)});  // ends where a ends
    ws.map.CurrentObject = &d;
    editor.Compose().Add1Click();
    EXPECT_EQ(d.Vertices, (TDn{At(200, 100), At(300, 300)})) << "compared with b's end";
}

// An object keeps at most 255 characteristics (the map file counts them in a byte): a
// member that would take the composed object past that is refused, and so is composing
// when a member gained some after it was added.
TEST_F(ComposeScenario, CompositionPastTheCharacteristicsLimitIsRefused) {
    const auto withChars = [this](std::vector<TXY> vertices, int n) -> TObj& {
        TObj& o = addObject(std::move(vertices));
        o.Chars.resize(static_cast<size_t>(n));
        return o;
    };
    // The list owns its objects through pointers, so these references stay valid as more objects
    // are added.
    TObj& a = withChars({At(100, 100), At(200, 100)}, 200);
    TObj& b = withChars({At(200, 100), At(200, 200)}, 55);
    TObj& c = withChars({At(300, 300), At(200, 200)}, 1);  // would be turned
    choose(41);
    editor.Compose().OtborObjClick();
    // The counts run 200, then 255, which is still allowed, then 256, which is refused.
    for (TObj* o : {&a, &b, &c}) {
        ws.map.CurrentObject = o;
        editor.Compose().Add1Click();
    }
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               "У общего объекта было бы больше 255 характеристик. "
                               "Объект не добавлен."}));
    EXPECT_EQ(ws.map.GroupList, (std::vector<TObj*>{&a, &b}));
    // The limit is checked before the turning: c ends on b's end, yet keeps its direction and
    // leaves no step behind.
    EXPECT_EQ(c.Vertices, (TDn{At(300, 300), At(200, 200)}));
    EXPECT_EQ(doc.StepCount(), 0u);

    editor.Compose().FormirClick();  // exactly 255
    ASSERT_NE(editor.Compose().ComposedObject(), nullptr);
    EXPECT_EQ(editor.Compose().ComposedObject()->CharsCount(), 255);
    editor.Compose().CancelNewObjClick();

    choose(41);
    editor.Compose().OtborObjClick();
    for (TObj* o : {&a, &b}) {
        ws.map.CurrentObject = o;
        editor.Compose().Add1Click();
    }
    // The members now hold 200 + 56 = 256, which adding could not have caught, so forming has to
    // count again.
    b.Chars.emplace_back();
    ui.messages.clear();
    editor.Compose().FormirClick();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               "У общего объекта было бы больше 255 характеристик. "
                               "Объект не сформирован."}));
    EXPECT_EQ(editor.Compose().ComposedObject(), nullptr);
}

// The composed object holds copies of its members' vertices, a member picked again once more:
// one too large for the memory left is refused as the characteristics past the limit are,
// instead of ending the program.
TEST_F(ComposeScenario, ACompositionTooLargeForTheMemoryLeftIsRefused) {
    if (!kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    const std::string result = RunWithMemoryLimit(1ull << 30, [this] {
        TObj& big = addObject({At(100, 100)});
        // All vertices are equal, so each further copy already starts on the previous end and
        // needs no turning, which would cost time and memory.
        big.Vertices.assign(16u << 20, At(100, 100));  // 256 MB, never turned
        choose(41);
        editor.Compose().OtborObjClick();
        // Four copies of 256 MB make 1 GB, the whole limit, with the original vertices still to be
        // held beside them.
        for (int i = 0; i < 4; ++i) {
            ws.map.CurrentObject = &big;
            editor.Compose().Add1Click();
        }
        editor.Compose().FormirClick();
        // Failures and the expected outcome all leave as thrown errors, because the text of the
        // error is what the limited run hands back for comparison.
        if (ui.messages.size() != 1 || editor.Compose().ComposedObject() != nullptr)
            throw TravikError("composed, or refused without a word");
        // An object picked several times stands in the list as many times, and a refusal keeps
        // that list for another attempt.
        if (ws.map.GroupList.size() != 4) throw TravikError("the choice is gone");
        throw TravikError(ui.messages[0]);
    });
    EXPECT_EQ(result, "error: Недостаточно памяти для общего объекта. Объект не сформирован.");
}

TEST_F(ComposeScenario, ACompositeAreaIsClosedAndShowsNoArea) {
    addObject({At(100, 100), At(200, 100)});
    addObject({At(200, 100), At(200, 200)});
    choose(3101);
    editor.Compose().OtborObjClick();
    PickAt(150, 100);
    PickAt(200, 150);
    editor.Compose().tip3Click();
    editor.Compose().FormirClick();
    editor.Compose().SaveNewObj1Click();
    EXPECT_EQ(last().Kind, KindComposite);
    // The first vertex is repeated at the end to close the outline, after the doubled joint at
    // (200,100).
    EXPECT_EQ(last().Vertices,
              (TDn{At(100, 100), At(200, 100), At(200, 100), At(200, 200), At(100, 100)}));
    EXPECT_EQ(ui.Prompt4(), "Площадь=      0.00 га.");
}

TEST_F(ComposeScenario, RefusalsSayWhatIsMissingAndChangeNothing) {
    addObject({At(100, 100), At(200, 100)});
    editor.Compose().OtborObjClick();
    // The picked list is empty here too, but the missing code is reported first and alone.
    editor.Compose().FormirClick();  // no semantics chosen
    choose(41);
    editor.Compose().FormirClick();  // nothing picked
    editor.Compose().SaveNewObj1Click();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Присвойте семантику", "Объекты не отобраны",
                                                     "Объект не создан"}));
    EXPECT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(doc.StepCount(), 0u);
}

TEST_F(ComposeScenario, CancelGivesUpTheComposedObjectAndTheChoices) {
    addObject({At(100, 100), At(200, 100)});
    choose(41);
    editor.Compose().OtborObjClick();
    PickAt(150, 100);
    editor.Compose().tip3Click();
    // One member is enough to form an object: the message check at the end would show a refusal
    // here.
    editor.Compose().FormirClick();
    const int redraws = ui.redraws;
    editor.Compose().CancelNewObjClick();
    EXPECT_EQ(ui.redraws, redraws + 1) << "the composed object stays on the picture";
    EXPECT_EQ(editor.Compose().ComposedObject(), nullptr);
    EXPECT_TRUE(ws.map.GroupList.empty());
    // -1 stands for no code chosen, so the next composition has to start with choosing one.
    EXPECT_EQ(ws.sel.CurrentSemCode, -1);
    EXPECT_EQ(ws.sel.CurrentKind, KindNone);
    const ComposeMenu m = editor.Compose().ComposeMenuState();
    EXPECT_FALSE(m.Picking);
    EXPECT_FALSE(m.AddShown);
    EXPECT_TRUE(m.ComposeEnabled);
    EXPECT_FALSE(m.RemoveOldEnabled);
    editor.Compose().SaveNewObj1Click();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Объект не создан"}));
    EXPECT_EQ(ws.map.ObjectList.size(), 1u);
}

TEST_F(ComposeScenario, ReorderingsAreStepsThatLetTheFoundObjectGo) {
    addObject({At(10, 10), At(20, 10)}, KindLine);                 // 0
    addObject({At(10, 10), At(20, 20), At(10, 10)}, KindArea);     // 1
    addObject({At(50, 50)}, KindPoint);                            // 2
    addObject({At(30, 30), At(40, 40), At(30, 30)}, KindArea);     // 3
    // Objects 0 and 2 form the group for the commands further down; they are also the two that are
    // not areas.
    ws.map.ObjectList[2]->SemCode = 2131;
    ws.map.ObjectList[0]->SemCode = 2131;
    editor.Find().FindButtonClick();
    press(15, 10);
    ASSERT_NE(ws.map.CurrentObject, nullptr);

    editor.SendToBackClick();
    // Areas 1 and 3 move to the end of the list, and both parts keep their inner order.
    EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(ui.lastObjectCommands(), false);
    EXPECT_FALSE(editor.Modes().FindMode);
    EXPECT_FALSE(ws.display.BlinkOn);
    EXPECT_EQ(ui.redraws, 0) << "the new order shows at the next redraw";
    EXPECT_EQ(doc.UndoName(), "Площадные в конец");

    editor.BringtofrontClick();
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 0, 2}));
    choose(2131);
    editor.GrupToBackMenuClick();
    // The group 0, 2 already stands at the end, so this command changes nothing.
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 0, 2}));
    editor.GrupToFrontMenuClick();
    EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1, 3}));
    // Four commands were given, but the second to last left the order alone and counts neither as
    // a step nor as a map change.
    EXPECT_EQ(doc.StepCount(), 3u) << "an order left as it was is no step";
    EXPECT_EQ(ui.mapChanges, 3);
}

// The group is the objects of the chosen code: without a code the commands say so and the
// order stays.
TEST_F(ComposeScenario, GroupReorderingsWithoutSemanticsSaySo) {
    addObject({At(10, 10), At(20, 10)}, KindLine);
    addObject({At(10, 10), At(20, 20), At(10, 10)}, KindArea);
    ws.sel.CurrentSemCode = -1;
    editor.GrupToFrontMenuClick();
    editor.GrupToBackMenuClick();
    // The parentheses make two copies of the text, one for each command.
    EXPECT_EQ(ui.messages, (std::vector<std::string>(2, "Присвойте семантику!")));
    EXPECT_EQ(Order(), (std::vector<int>{0, 1}));
    EXPECT_EQ(doc.StepCount(), 0u);
}

class SemChangeScenario : public ComposeScenario {
protected:
    SemChangeScenario() {
        // The dialog scripts refer to these entries by position: 0 is code 2131, 1 is 3101 and 2
        // is 41.
        classifier = ClassifierFromLines({"Горизонтали основные;2131;0;1;1;8;0;",
                                          "Реки;3101;16711680;2;1;8;0;", "Дороги;41;255;3;1;8;0;"});
        editor.SetClassifier(&classifier);
        for (int code : {2131, 41, 2131}) {
            TObj& o = addObject({At(10, 10), At(20, 20)});
            o.SemCode = code;
            // Differs from the colour of every classifier entry, so a replacement that also took
            // over the new code's style would show.
            o.PenColor = 0x00ABCDEF;
        }
    }
    std::vector<int> Codes() const {
        std::vector<int> c;
        for (const auto& o : ws.map.ObjectList) c.push_back(o->SemCode);
        return c;
    }
    Classifier classifier;
    using Step = SemChangeStep;
};

TEST_F(SemChangeScenario, TheOldCodeIsReplacedByTheNewOneAndTheStyleStays) {
    // Plays the operator's actions in the dialog: item 0 as the old code, item 1 as the new one,
    // then the replacement.
    ui.semChanges.push_back({{Step::Old, 0}, {Step::New, 1}, {Step::Replace}});
    editor.SemChangeGrupClick();
    EXPECT_EQ(Codes(), (std::vector<int>{3101, 41, 3101}));
    for (const auto& o : ws.map.ObjectList) EXPECT_EQ(o->PenColor, 0x00ABCDEFu);
    ASSERT_EQ(ui.semChangeShown.size(), 1u);
    EXPECT_EQ(ui.semChangeShown[0].Items, 3u);
    EXPECT_EQ(ui.semChangeShown[0].StaticText1, "Старая: Горизонтали основные");
    EXPECT_EQ(ui.semChangeShown[0].StaticText2, "Новая: Реки");
    EXPECT_EQ(doc.UndoName(), "Сменить семантику у группы объектов");
    // Both objects change in one step, with one notice of a changed map, and a single undo
    // restores them.
    EXPECT_EQ(ui.mapChanges, 1);
    EXPECT_EQ(ui.redraws, 0);
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Codes(), (std::vector<int>{2131, 41, 2131}));
}

TEST_F(SemChangeScenario, AReplacementWithoutBothCodesIsRefused) {
    // The old code is checked before the new one, so the first attempt names only the old. The
    // choice of no item gives its own message and leaves the new code unset, which is why the
    // third attempt is refused like the second.
    ui.semChanges.push_back({{Step::Replace},
                             {Step::Old, 2},
                             {Step::Replace},
                             {Step::New, -1},  // no item chosen
                             {Step::Replace},
                             {Step::Old, 1}});
    editor.SemChangeGrupClick();
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Не указана старая семантика", "Не указана новая семантика",
                                        "Семантика не выбрана", "Не указана новая семантика"}));
    EXPECT_EQ(Codes(), (std::vector<int>{2131, 41, 2131}));
    EXPECT_EQ(doc.StepCount(), 0u);
    // Each choice adds its name to the caption.
    EXPECT_EQ(ui.semChangeShown[0].StaticText1, "Старая: Дороги Реки");
    // The failed choice added no name here.
    EXPECT_EQ(ui.semChangeShown[0].StaticText2, "Новая:");
}

}  // namespace
}  // namespace travik::test
