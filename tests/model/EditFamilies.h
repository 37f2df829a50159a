// One command of each family that changes a map, written as the editor applies them: a
// step around the model's own edits. Each runs on the small map of MapImage.h and changes
// it; the undo, redo and journal tests run them all.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/Geometry.h"
#include "model/GroupEdits.h"
#include "model/MapDocument.h"
#include "model/Nodes.h"
#include "model/Objects.h"
#include "model/StyleChanges.h"
#include "model/View.h"
#include "tests/model/MapImage.h"

namespace travik::testing_support {

// Supplies a table of named edit commands, each able to run on a workspace without knowing which
// test calls it. A caller applies Prepare, when there is one, to bring the map to its starting
// state, then Run to make the edit. Commands that act on the current object first select it with
// Find, and many then open an EditStepScope, which lasts to the end of its block and gathers the
// changes made there. The lambdas capture nothing, so what passes between them lives in the
// workspace. Several check that their objects still exist, as an earlier command may have removed
// them.
struct EditFamily {
    std::string Name;
    std::function<void(Workspace&)> Run;
    std::function<void(Workspace&)> Prepare = {};  // what the map holds before, when more
};

// One pixel a metre over a 1000 m square, so that pixels and metres read alike.
inline void SetPixelView(Workspace& ws) {
    // Set the view before calling Find, since the pixels it stores are computed from the view as
    // it stands at that moment.
    ws.view.XMax = 1000;
    ws.view.XMin = 0;
    ws.view.YMin = 0;
    ws.view.YMax = 1000;
    ws.view.ViewScale = 1;
}

// Searches by the object's own number, not its place in the list, so reordering does not matter.
// Returns null once the object has been removed; otherwise the map keeps ownership.
inline TObj* ObjectNumbered(MapState& map, int number) {
    for (const auto& o : map.ObjectList)
        if (o->Number == number) return o.get();
    return nullptr;
}

// Finds the object as the find press does: it becomes current with its vertices' pixels.
inline TObj* Find(Workspace& ws, int number) {
    // When the number is not found, the current object becomes null and the pixel list stays
    // empty, so nothing of the previous selection is left behind.
    TObj* obj = ObjectNumbered(ws.map, number);
    ws.map.CurrentObject = obj;
    ws.map.PointList.clear();
    if (obj) VerticesToScreen(ws.view, obj->Vertices, ws.map.PointList);
    return obj;
}

// Builds a fresh list on each call. Names are not unique keys: "Изменить цвет" stands for two
// entries, one object and all objects of a code.
inline std::vector<EditFamily> EditFamilies() {
    return {
        {"Переместить точку",
         [](Workspace& ws) {
             // MoveVertex is given no object, so it relies on the one Find made current. Selecting
             // comes before the step because it is not part of the edit.
             Find(ws, 0);
             EditStepScope step(ws.map, "Переместить точку");
             MoveVertex(ws, 1, {160, 870});
         }},
        {"Удалить объект",
         [](Workspace& ws) {
             // RemoveObject takes just the map, so what it removes is whatever Find selected here.
             Find(ws, 1);
             EditStepScope step(ws.map, "Удалить объект");
             RemoveObject(ws.map);
         }},
        {"Создать объект",
         [](Workspace& ws) {
             // The kind and code of the new object are not arguments; they are put into the
             // selection before the call.
             ws.sel.CurrentKind = KindLine;
             ws.sel.CurrentSemCode = 77;
             EditStepScope step(ws.map, "Создать объект");
             CreateObjectFromPoints(ws, {{10, 10}, {20, 30}, {40, 10}});
         }},
        {"Объект на передний план",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Объект на передний план");
             MoveObjectToFront(ws.map, ObjectNumbered(ws.map, 3));
         }},
        {"Объект на задний план",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Объект на задний план");
             MoveObjectToBack(ws.map, ObjectNumbered(ws.map, 0));
         }},
        {"Разделить объект",
         [](Workspace& ws) {
             TObj* road = Find(ws, 0);
             // The road is dereferenced below as the pattern for the second part, so a missing one
             // ends the command before a step is opened.
             if (!road) return;
             EditStepScope step(ws.map, "Разделить объект");
             // The first half returns the rest of the object, which the second half takes over by
             // move along with a new part modelled on the road. Both run inside one step, so the
             // split is undone as a whole.
             auto rest = SplitFirstStep(ws.map, 1);
             SplitSecondStep(ws.map, SplitPartLike(*road), std::move(*rest));
         }},
        {"Изменить направление",
         [](Workspace& ws) {
             Find(ws, 3);
             EditStepScope step(ws.map, "Изменить направление");
             Reverse(ws);
         }},
        {"Замкнуть",
         [](Workspace& ws) {
             Find(ws, 0);
             EditStepScope step(ws.map, "Замкнуть");
             CloseObject(ws.map);
         }},
        {"Разомкнуть",
         [](Workspace& ws) {
             Find(ws, 1);
             EditStepScope step(ws.map, "Разомкнуть");
             OpenObject(ws.map);
         }},
        {"Удалить фрагмент",
         [](Workspace& ws) {
             Find(ws, 1);
             EditStepScope step(ws.map, "Удалить фрагмент");
             // The two vertices inserted by Prepare shift the later ones by two, so the indices 0
             // and 4 name what were the lake's vertices 0 and 2.
             DeleteFragment(ws.map, 0, 4);
         },
         [](Workspace& ws) {
             TObj* lake = ObjectNumbered(ws.map, 1);
             // Inserting after the first vertex needs a lake with at least one. It is done outside
             // any step, as it belongs to the starting map.
             lake->Vertices.insert(lake->Vertices.begin() + 1, {{300, 350}, {310, 380}});
         }},
        {"Создать характеристику",
         [](Workspace& ws) {
             TObj* well = ObjectNumbered(ws.map, 2);
             if (!well) return;
             EditStepScope step(ws.map, "Создать характеристику");
             // The characteristic is added directly to the object, so the object has to be touched
             // first, while it still holds the state undo must return to.
             TouchObject(ws.map, *well);
             TChars c;
             c.CharKind = 2;
             c.CharText = "5;7;";
             c.FontName = "Arial";
             well->Chars.push_back(c);
         }},
        {"Изменить семантику",
         [](Workspace& ws) {
             TObj* road = ObjectNumbered(ws.map, 0);
             if (!road) return;
             EditStepScope step(ws.map, "Изменить семантику");
             // One touch before the first assignment covers all three fields. Touching after any
             // of them would record a value already changed.
             TouchObject(ws.map, *road);
             road->SemCode = 4242;
             road->PenWidth = 3;
             road->Layer = 7;
         }},
        {"Параллельный",
         [](Workspace& ws) {
             Find(ws, 3);
             // Only reads out the source for the copy, so it runs ahead of the step. With no
             // source the command returns and leaves no empty step.
             auto source = ParallelFirstStep(ws.map);
             if (!source) return;
             EditStepScope step(ws.map, "Параллельный");
             ParallelSecondStep(ws.map, *source, 5, -5);
         }},
        {"Создать название",
         [](Workspace& ws) {
             // The name is completed before the step opens; the step holds nothing but its
             // addition to the list, which takes ownership.
             auto n = std::make_unique<TNazv>();
             n->OldName = "Петровка";
             n->Points = {{10, 10}, {10, 90}, {20, 120}};
             n->FontName = "Arial";
             EditStepScope step(ws.map, "Создать название");
             ws.map.NameList.push_back(std::move(n));
         }},
        {"Удалить название",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Удалить название");
             auto& list = ws.map.NameList;
             // Ownership goes to the map's store of removed items before the slot is erased.
             // Erasing first would destroy the name, and undo would have nothing to put back. The
             // name list must not be empty.
             ParkRemoved(ws.map, std::move(list.front()));
             list.erase(list.begin());
         }},
        {"Корректировать название",
         [](Workspace& ws) {
             TNazv& n = *ws.map.NameList.back();
             EditStepScope step(ws.map, "Корректировать название");
             // Touched before the new text and the extra point are written, for the same reason as
             // with objects.
             TouchName(ws.map, n);
             n.NewName = "р. Большая Сосна";
             n.Points.push_back({610, 800});
         }},
        {"Создать узел",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Создать узел");
             AddNode(ws.map, 420, 420);
         }},
        {"Переместить узел",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Переместить узел");
             // Needs at least two nodes in the map.
             MoveNode(ws.map, *ws.map.NodeList[1], 222, 111);
         }},
        {"Восстановить узлы",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Восстановить узлы");
             RestoreNodes(ws.map);
         },
         // A node of the file off its line end, and one no line is tied to.
         [](Workspace& ws) {
             // Written directly with no step around it, so the displaced node is the state undo
             // returns to, not a change of its own.
             ws.map.NodeList.front()->X = 101;
             AddNode(ws.map, 900, 900);
         }},
        {"Удалить точку и объект",
         [](Workspace& ws) {
             // One step changes an object and then takes it away: undo gives it back whole.
             Find(ws, 0);
             EditStepScope step(ws.map, "Удалить точку и объект");
             MoveVertex(ws, 0, {1, 1});
             RemoveObject(ws.map);
         }},
        {"Вложенные шаги",
         [](Workspace& ws) {
             EditStepScope outer(ws.map, "Вложенные шаги");
             {
                 // The inner step closes at its brace while the outer is still open. The removal
                 // that follows must therefore still fall into the outer step.
                 EditStepScope inner(ws.map, "внутренний");
                 AddNode(ws.map, 10, 10);
             }
             Find(ws, 2);
             RemoveObject(ws.map);
         }},
        {"Изменить цвет",
         [](Workspace& ws) {
             TObj* lake = ObjectNumbered(ws.map, 1);
             if (!lake) return;
             // No scope is opened here, unlike most commands above. The last argument false limits
             // the style to the lake; the later entry passes true to reach every object with the
             // same code.
             SetObjectStyle(ws.map, *lake, ObjectStyle{0x00A0FF, 2, 3, 6, 0xFFCC00}, false);
         }},
        {"Сменить шрифт у всех названий",
         [](Workspace& ws) {
             DefaultFont f;
             // A long font name with bold and a size are set together, so several fields of each
             // name have to come back on undo.
             f.DefaultFontName = "Times New Roman Cyr Condensed";
             f.DefaultFontBold = true;
             f.DefaultFontSize = 14;
             f.DefaultFontColor = 0x804000;
             SetFontOfAllNames(ws.map, f);
         }},
        {"Заменить шрифт у всех характ.",
         [](Workspace& ws) {
             DefaultFont f;
             f.DefaultFontName = "Times New Roman Cyr Condensed";
             f.DefaultFontSize = 11;
             f.DefaultFontColor = 0x0000C0;
             SetFontOfAllChars(ws.map, f);
         }},
        {"Изменить цвет",  // of every object of the code, two of them
         [](Workspace& ws) {
             TObj* road = ObjectNumbered(ws.map, 0);
             if (!road) return;
             SetObjectStyle(ws.map, *road, ObjectStyle{0x00A000, 1, 2, 1, 0}, true);
         },
         [](Workspace& ws) {
             // Gives object 3 the road's code, so that the command finds two objects to restyle.
             // Both must exist.
             ObjectNumbered(ws.map, 3)->SemCode = ObjectNumbered(ws.map, 0)->SemCode;
         }},
        {"Удалить группу",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Удалить группу");
             // The objects are passed explicitly, so the selection plays no part. Looking each up
             // by number stays right although every removal shifts the positions in the list.
             for (int n : {0, 2, 3}) RemoveFromObjectList(ws.map, ObjectNumbered(ws.map, n));
         }},
        // The group commands act on whatever objects the map holds by then.
        {"Площадные вперед",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Площадные вперед");
             ReorderByKind(ws.map, true);
         }},
        {"Площадные в конец",
         [](Workspace& ws) {
             EditStepScope step(ws.map, "Площадные в конец");
             ReorderByKind(ws.map, false);
         }},
        {"Группу объектов вперед",
         [](Workspace& ws) {
             // Guards back(), which is undefined on an empty list. The code is read from the map
             // rather than fixed, so the command still finds a group after others have changed
             // codes.
             if (ws.map.ObjectList.empty()) return;
             EditStepScope step(ws.map, "Группу объектов вперед");
             ReorderByCode(ws.map, ws.map.ObjectList.back()->SemCode, true);
         }},
        {"Группу объектов в конец",
         [](Workspace& ws) {
             if (ws.map.ObjectList.empty()) return;
             EditStepScope step(ws.map, "Группу объектов в конец");
             ReorderByCode(ws.map, ws.map.ObjectList.front()->SemCode, false);
         }},
        {"Сменить семантику у группы объектов",
         [](Workspace& ws) {
             if (ws.map.ObjectList.empty()) return;
             EditStepScope step(ws.map, "Сменить семантику у группы объектов");
             // Takes the code of the first object, whatever it is by now, and replaces it in the
             // whole group with 2131.
             ReplaceSemCode(ws.map, ws.map.ObjectList.front()->SemCode, 2131);
         }},
        {"Добавить",
         [](Workspace& ws) {
             // The path ends where the road ends: added after it, it is turned.
             TObj* road = ObjectNumbered(ws.map, 0);
             // The path is selected because Reverse works on the current object. The road is
             // merely looked up, so it does not displace that selection.
             TObj* path = Find(ws, 3);
             // Unless the path ends at the road's last vertex there is nothing to turn, and the
             // command returns before a step is opened.
             if (!road || !path || !EndsWhereGroupEnds(*path, road->Vertices.back())) return;
             EditStepScope step(ws.map, "Добавить");
             Reverse(ws);
         }},
        {"Запомнить",
         [](Workspace& ws) {
             // The first two objects (on the small map the road and the lake with its
             // characteristic) as a composite area.
             if (ws.map.ObjectList.size() < 2) return;
             // The composite is prepared before the step. ComposeObject is not given the map, so
             // the step has to cover just the storing.
             ComposeTarget target;
             target.Kind = KindComposite;
             target.SemCode = 3101;
             target.Style = {0x00FF00, 5, 1, 0, 0x00FFFF};
             auto composed =
                 ComposeObject({ws.map.ObjectList[0].get(), ws.map.ObjectList[1].get()}, target);
             EditStepScope step(ws.map, "Запомнить");
             StoreComposed(ws.map, std::move(composed), 4);
         }},
        {"Убрать старые",
         [](Workspace& ws) {
             // With a single object the front and back would be the same, and the group would list
             // it twice.
             if (ws.map.ObjectList.size() < 2) return;
             // The group holds plain pointers to objects the map owns, so it has to be filled from
             // the current list just before the removal.
             ws.map.GroupList = {ws.map.ObjectList.front().get(), ws.map.ObjectList.back().get()};
             EditStepScope step(ws.map, "Убрать старые");
             RemoveGroupMembers(ws.map);
         }},
    };
}

}  // namespace travik::testing_support
