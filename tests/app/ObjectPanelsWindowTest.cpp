// The status panels that describe an object in the real window: the found object's name and
// code, length, text, characteristics, layer and number, and the length of an object just
// made. Once the object has left the map (deleted, removed after composing, its creation
// undone, its deletion redone, another map opened) no panel goes on describing it; a panel
// that shows something else by then keeps it, and an object still on the map keeps its
// description.
#include <functional>
#include <set>
#include <utility>

#include <QComboBox>

#include "model/View.h"
#include "tests/app/WindowTestSupport.h"

namespace travik::test {
namespace {

// A panel: the bar (1 the lower one, 2 the upper one) and its index.
using PanelId = std::pair<int, int>;

// The panels that describe the found objec
const std::vector<PanelId>& ObjectPanels() {
    static const std::vector<PanelId> panels = {{1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}, {2, 3}};
    return panels;
}

class ObjectPanelsWindowTest : public OneLineMapWindow {
protected:
    void SetUp() override {
        OneLineMapWindow::SetUp();
        // Every panel about the line has something to show.
        TObj& line = *ws().map.ObjectList.front();
        line.Text = "мост";
        TChars c;
        c.CharKind = 1;
        c.CharText = "12;";
        line.Chars.push_back(c);
    }
    std::string Text(PanelId p) { return p.first == 1 ? Panel1(p.second) : Panel2(p.second); }
    TGn VertexPixel(const TObj& obj, int i) {
        return WorldToScreen(ws().view, obj.Vertices.at(static_cast<size_t>(i)));
    }
    void Find(const TObj& obj) {
        if (!A("FindButton")->isChecked()) A("FindButton")->trigger();
        Click(VertexPixel(obj, 0));
        ASSERT_EQ(ws().map.CurrentObject, &obj);
        ws().display.BlinkOn = false;
    }
    void FindTheLine() { Find(*ws().map.ObjectList.front()); }
    // A road digitized across an empty part of the shee
    void DigitizeARoad() {
        window->ComboBox1->setCurrentIndex(2);  // "Дороги", 41
        window->SelectSemantics();
        ws().sel.CurrentLayer = 4;
        A("LineButton")->trigger();
        Click(500, 400);
        Click(700, 450);
        Click(700, 450, Qt::RightButton);
        ASSERT_EQ(ws().map.ObjectList.size(), 2u);
    }
};

TEST_F(ObjectPanelsWindowTest, NoPanelDescribesAnObjectThatHasLeftTheMap) {
    struct Case {
        const char* name;
        // Brings the window to the panels as they are looked at (the object found, or made).
        std::function<void()> prepare;
        // Takes the object off the map, or does what must leave it there.
        std::function<void()> act;
        // The panels that must be cleared; every other one keeps what it showed.
        std::vector<PanelId> cleared;
    };
    const auto found = [this] { FindTheLine(); };
    const Case cases[] = {
        {"\"Удалить объект\"", found, [this] { A("DeleteButton")->trigger(); },
         ObjectPanels()},
        {"\"Убрать старые\" after the found line was composed into a road",
         [this] {
             A("ToolsCre")->trigger();
             window->ComboBox1->setCurrentIndex(2);
             window->SelectSemantics();
             A("OtborObj")->trigger();
             FindTheLine();
             A("Add1")->trigger();
             A("Formir")->trigger();
             A("SaveNewObj1")->trigger();
             ASSERT_EQ(ws().map.ObjectList.size(), 2u);
         },
         [this] {
             A("DeleteOldObj")->trigger();
             ASSERT_EQ(ws().map.ObjectList.size(), 1u);
         },
         ObjectPanels()},
        {"the deletion undone, the line found again, the deletion redone",
         [this] {
             FindTheLine();
             A("DeleteButton")->trigger();
             A("UndoMenu")->trigger();
             FindTheLine();
         },
         [this] {
             A("RedoMenu")->trigger();
             ASSERT_TRUE(ws().map.ObjectList.empty());
         },
         ObjectPanels()},
        {"a road made and found, its creation undone",
         [this] {
             DigitizeARoad();
             Find(*ws().map.ObjectList.back());
         },
         [this] {
             A("UndoMenu")->trigger();
             ASSERT_EQ(ws().map.ObjectList.size(), 1u);
         },
         {{1, 4}, {1, 5}, {2, 2}, {2, 3}}},  // it has no text and no characteristics
        {"the length of a road just made, its creation undone",
         [this] { DigitizeARoad(); },
         [this] { A("UndoMenu")->trigger(); },
         {{1, 5}}},
        {"another map opened", found,
         [this] {
             WriteMap(scratch.Path("other"), 2, true);
             ui.openNames.push_back(scratch.Path("other.bim"));
             window->OpenFileClick();
             ASSERT_EQ(ws().map.MapFileName, scratch.Path("other.bim"));
         },
         ObjectPanels()},
        {"the found line's name given way to a measured area, then the line deleted",
         [this] {
             FindTheLine();
             A("GeocordButton")->trigger();
             Click(300, 300);
             Click(400, 300);
             Click(400, 400);
             Click(300, 300, Qt::RightButton);
             ASSERT_EQ(Panel1(4).rfind("Площадь=", 0), 0u);
         },
         [this] { A("DeleteButton")->trigger(); },
         {{1, 3}, {2, 1}, {2, 2}, {2, 3}}},
        {"a change of direction undone: the line is still on the map", found,
         [this] {
             A("ChangDirection")->trigger();
             A("UndoMenu")->trigger();
             ASSERT_EQ(ws().map.ObjectList.size(), 1u);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepare();
        if (HasFatalFailure()) return;
        std::map<PanelId, std::string> before;
        for (const PanelId& p : ObjectPanels()) before[p] = Text(p);
        const std::set<PanelId> cleared(c.cleared.begin(), c.cleared.end());
        for (const PanelId& p : cleared) ASSERT_FALSE(before[p].empty()) << p.first << "." << p.second;
        c.act();
        if (HasFatalFailure()) return;
        for (const PanelId& p : ObjectPanels())
            EXPECT_EQ(Text(p), cleared.count(p) ? std::string() : before[p])
                << "panel " << p.first << "." << p.second;
    }
}

}  // namespace
}  // namespace travik::test
