// The menu "Создать объект" handed to the editor.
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
                    // Beyond the classic commands: digitizing that follows the line on the scan.
                    Item("TraceButton", "Трассировка",
                         [this] { editor_->TraceButtonClick(Action("TraceButton")->isChecked()); },
                         Latch),
                    Item("VectorizeMenu", "Векторизовать слой", [this] { VectorizeClick(); }),
                    Item("ContourMarksMenu", "Отметки горизонталей",
                         [this] { ContourElevationsClick(); }),
                    Separator(),
                    Item("OtmenaCrea", "Отмена", Ed(&Editor::OtmenaCreaClick)),
                });
}

}  // namespace travik
