// The menu "Создать объект" handed to the editor.
#include "app/MainWindow.h"

namespace travik {

// Supplies the rows for starting, tracing and cancelling new objects, with the figures in a nested
// menu. Rows made with Ed call the creation tool, then repaint the picture and refresh the edit
// commands; the others call the editor or the window directly. TraceButton passes on its tick,
// which Qt has flipped by then, so true means tracing was just switched on. The tool bar shows the
// same action by that name, so the name has to match there.
CommandRow TForm1::CreateObjectMenu() {
    return Menu("CreaButton", "Создать объект",
                {
                    Item("LineButton", "Линейный", Ed(&Editor::Creation, &CreateTool::LineButtonClick)),
                    Item("AreaButton", "Площадной", Ed(&Editor::Creation, &CreateTool::AreaButtonClick)),
                    Item("PointButton", "Точечный", Ed(&Editor::Creation, &CreateTool::PointButtonClick)),
                    Menu("FigrsMenu", "Фигуры",
                         {
                             Item("RectMenu", "Прямоугольник", Ed(&Editor::Creation, &CreateTool::RectMenuClick)),
                             Item("CircleMenu", "Круг", Ed(&Editor::Creation, &CreateTool::CircleMenuClick)),
                             Item("ArcMenu", "Дуга", Ed(&Editor::Creation, &CreateTool::ArcMenuClick)),
                         }),
                    // Beyond the classic commands: digitizing that follows the line on the scan.
                    Item("TraceButton", "Трассировка",
                         [this] { editor_->Creation().TraceButtonClick(Action("TraceButton")->isChecked()); },
                         Latch),
                    Item("VectorizeMenu", "Векторизовать слой", [this] { VectorizeClick(); }),
                    Item("ContourMarksMenu", "Отметки горизонталей",
                         [this] { ContourElevationsClick(); }),
                    Separator(),
                    Item("OtmenaCrea", "Отмена", Ed(&Editor::Creation, &CreateTool::OtmenaCreaClick)),
                });
}

}  // namespace travik
