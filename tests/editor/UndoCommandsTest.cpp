// The editor's commands each make one named step: undone, the whole map is as it was before
// the command; redone, as the command left it.
#include <gtest/gtest.h>

#include "model/MapDocument.h"
#include "model/View.h"
#include "tests/editor/ScenarioUi.h"
#include "tests/model/MapImage.h"

namespace travik::test {
namespace {

using testing_support::FillSmallMap;
using testing_support::ImageOf;
using testing_support::MapImage;

// Helpers for naming objects by number and acting on them as a user would. They look everything up
// in `ws.map` at the moment of the call, so they keep working after the test replaces the map
// between cases.
class UndoCommandsTest : public EditorScenario {
protected:
    // Searches by `Number`, not by place in the list, because several commands reorder the list.
    // An unknown number throws, so a wrong table entry fails its case instead of handing back a
    // bad reference.
    TObj& Object(int number) {
        for (const auto& o : ws.map.ObjectList)
            if (o->Number == number) return *o;
        throw std::runtime_error("no object " + std::to_string(number));
    }
    // The state a find press leaves: the object current, PointList its pixels.
    void Found(int number) {
        // `CurrentObject` points into the map's own list, so this has to run again after each map
        // reset.
        TObj& obj = Object(number);
        ws.map.CurrentObject = &obj;
        VerticesToScreen(ws.view, obj.Vertices, ws.map.PointList);
    }
    // Objects picked for composing, as the find press and "Добавить" pick them.
    void Pick(std::initializer_list<int> numbers) {
        // Composing mode is entered once. Each object must then be made current before its own
        // `Add1Click`.
        editor.Compose().OtborObjClick();
        for (int n : numbers) {
            Found(n);
            editor.Compose().Add1Click();
        }
    }
    // Gives where a vertex, counted from 0, stands on the screen now. Read it before the click
    // that moves or deletes the vertex.
    TGn Pixel(int number, int vertex) {
        return WorldToScreen(ws.view, Object(number).Vertices[static_cast<size_t>(vertex)]);
    }
};

TEST_F(UndoCommandsTest, EachCommandIsOneStepUndoneToTheWholeMapBefore) {
    // `step` is both the trace label and the exact undo name expected. `prepare` runs before the
    // document exists, so what it changes belongs to the starting state and not to the step under
    // test.
    struct Case {
        const char* step;
        std::function<void()> run;
        std::function<void()> prepare = {};
    };
    const Case cases[] = {
        {"Удалить объект", [this] { this->Found(1), this->editor.DeleteButtonClick(); }},
        {"Изменить направление",
         [this] { this->Found(0), this->editor.ChangDirectionClick(); }},
        {"Изменить семантику",
         [this] {
             this->Found(0);
             this->choose(555);
             this->editor.ChangeSemClick();
         }},
        {"Изменить слой",
         [this] {
             this->Found(2);
             // The target layer is a selection outside the map, so setting it does not by itself
             // alter the image compared.
             this->ws.sel.CurrentLayer = 6;
             this->editor.SloiChangeMenuClick();
         }},
        {"Замкнуть", [this] { this->Found(0), this->editor.zmknutClick(); }},
        {"Разомкнуть", [this] { this->Found(1), this->editor.RazmkMenuClick(); }},
        {"Объект на передний план",
         [this] { this->Found(3), this->editor.BringToFirstClick(); }},
        {"Объект на задний план",
         [this] { this->Found(0), this->editor.SendToLastClick(); }},
        {"Разрядить пикеты", [this] { this->Found(1), this->editor.DivPiketsMenuClick(); }},
        {"Привязать конечную точку к узлу",
         [this] { this->Found(3), this->editor.TieEnd().TieEndToNode(0, 100, 100); }},
        {"Заменить шрифт у всех характ.",
         [this] {
             // The font setting lies in `ws.font`, outside the imaged map; the difference must
             // come from the command that follows.
             this->ws.font.DefaultFontName = "Courier";
             this->editor.Chars().ChangeFontCharsClick();
         }},
        {"Восстановить узлы", [this] { this->editor.Nodes().VosstanUzelsClick(); },
         [this] { this->ws.map.NodeList.front()->X = 90; }},
        {"Создать узел",
         [this] {
             this->editor.Nodes().CreaUzlsClick();
             this->press(420, 420);
         }},
        {"Переместить точку",
         [this] {
             this->Found(0);
             this->editor.Vertex().MovPoinButtonClick();
             // The pixel is copied before any click: the first click lands on vertex 1, the second
             // 30 pixels to the side and 20 less in y.
             const TGn from = this->Pixel(0, 1);
             this->click(from.x, from.y);
             this->click(from.x + 30, from.y - 20);
         }},
        {"Удалить точку",
         [this] {
             this->Found(0);
             this->editor.Vertex().DelPointButtonClick();
             const TGn at = this->Pixel(0, 1);
             this->click(at.x, at.y);
         }},
        {"Площадные вперед", [this] { this->editor.BringtofrontClick(); }},
        {"Площадные в конец", [this] { this->editor.SendToBackClick(); }},
        {"Группу объектов вперед",
         [this] {
             this->choose(103);
             this->editor.GrupToFrontMenuClick();
         }},
        {"Группу объектов в конец",
         [this] {
             this->choose(100);
             this->editor.GrupToBackMenuClick();
         }},
        // The path ends where the road does: added after it, it is turned.
        {"Добавить", [this] { this->Pick({0, 3}); }},
        {"Запомнить",
         [this] {
             // The whole sequence may leave one step, so picking 0 and 1 must not add a step of
             // its own, unlike the pick of 0 and 3 above.
             this->Pick({0, 1});
             this->choose(3101);
             this->editor.Compose().FormirClick();
             this->editor.Compose().SaveNewObj1Click();
         }},
        {"Убрать старые", [this] { this->editor.Compose().DeleteOldObjClick(); },
         [this] {
             // Saving the composed object happens in `prepare`, so undoing the removal must return
             // to a map that already holds it.
             this->Pick({1, 2});
             this->choose(3101);
             this->editor.Compose().FormirClick();
             this->editor.Compose().SaveNewObj1Click();
         }},
        {"Создать объект",
         [this] {
             this->choose(41);
             this->editor.Creation().LineButtonClick();
             this->click(30, 30);
             this->click(60, 40);
             this->click(90, 30);
             this->click(90, 30, Right);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh map for each case keeps one command's edits out of the next.
        ws.map = MapState{};
        FillSmallMap(ws.map);
        if (c.prepare) c.prepare();
        MapDocument doc(ws.map);
        // Forgetting steps and marking everything saved sets the zero point: `StepCount` then
        // counts the command alone, and `Modified` must turn false again after one undo.
        doc.ForgetSteps();
        doc.MarkSaved(kAllParts);
        const MapImage before = ImageOf(ws.map);
        c.run();
        // Modes are closed before the second image, so a half-finished tool cannot blur what the
        // command left.
        editor.ResetModes();
        const MapImage after = ImageOf(ws.map);
        // Without this check a command that did nothing would pass the undo comparison. Being an
        // ASSERT, it also ends the whole table, not just this case.
        ASSERT_NE(after, before) << "the command changed nothing";
        EXPECT_EQ(doc.StepCount(), 1u);
        EXPECT_EQ(doc.UndoName(), c.step);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(ImageOf(ws.map), before);
        EXPECT_FALSE(doc.Modified());
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(ImageOf(ws.map), after);
    }
}

}  // namespace
}  // namespace travik::test
