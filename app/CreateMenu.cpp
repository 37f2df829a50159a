// The menu "Создать объект" handed to the editor, and the editor's report of changed
// objects, names and nodes.
#include "app/MainWindow.h"

namespace travik {

CommandRow TForm1::CreateObjectMenu() {
    return Menu("CreaButton", "Создать объект",
                {
                    Item("LineButton", "Линейный", Ed(&Editor::LineButtonClick)),
                    Item("AreaButton", "Площадной", Ed(&Editor::AreaButtonClick)),
                    Item("PointButton", "Точечный", Ed(&Editor::PointButtonClick)),
                    Menu("FigrsMenu", "Фигуры",
                         {
                             Item("RectMenu", "Прямоугольник", Ed(&Editor::RectMenuClick)),
                             Item("CircleMenu", "Круг", Ed(&Editor::CircleMenuClick)),
                             Item("ArcMenu", "Дуга", Ed(&Editor::ArcMenuClick)),
                         }),
                    Separator(),
                    Item("OtmenaCrea", "Отмена", Ed(&Editor::OtmenaCreaClick)),
                });
}

void TForm1::MapChanged() { SetModified(true); }
void TForm1::NamesChanged() { SetModified(false, true); }
void TForm1::NodesChanged() { SetModified(false, false, true); }
void TForm1::NamesSaved() { MarkSaved(false, true); }
void TForm1::NodesSaved() { MarkSaved(false, false, true); }

}  // namespace travik
