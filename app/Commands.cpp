// The menus and the tool bar built from their command tables, and the tables of the
// window's own menus ("Файл", "Растр", "Опции", "Слои", "Масштаб", the hidden ones) and of
// the tool bar. The editor's menus have their tables in the files of their subjects.
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <new>

#include "app/Icons.h"
#include "app/MainWindow.h"
#include "app/PictureView.h"

namespace travik {

namespace {
// Turns rows of command tables into actions, menus and tool buttons, and supplies several of those
// tables. CreateMenus walks the menu tables through BuildMenu, which has MakeCommand turn each
// plain row into a QAction and file it in actions_ by name. CreateToolBar then makes its own
// actions or fetches ones already filed, so the menus have to be built first. A click runs the
// row's handler inside RunGuarded; handlers wrapped by Ed or Shown also repaint the picture and
// refresh the edit commands afterwards.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The editor is looked up through editor_ when the command runs, not when the table is built, so
// the handler holds no pointer to it. Going through Shown gives the command its repaint and
// refresh.
std::function<void()> TForm1::Ed(void (Editor::*command)()) {
    return Shown([this, command] { (editor_.get()->*command)(); });
}

// Wraps a command without running it. If the command throws, the repaint and the refresh are
// skipped and the exception passes on to RunGuarded, which the action's connection puts around the
// whole.
std::function<void()> TForm1::Shown(std::function<void()> command) {
    // The picture is shown again after each command for the marks and drawings it made.
    return [this, command = std::move(command)] {
        command();
        Image->update();
        RefreshEditCommands();
    };
}

// Handlers are called from Qt's event handling, which exceptions must not cross, so running out of
// memory ends here in a message. Only std::bad_alloc is caught; a handler that can throw anything
// else has to catch it itself.
void TForm1::RunGuarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::bad_alloc&) {
        // Nothing more is drawn or made here: the memory is short. The step the command
        // opened has closed with what it touched, and undo gives it back.
        dialogs_->ShowMessage("Недостаточно памяти: команда не выполнена до конца.");
    }
}

// The closure owns its copy of the command, because the row it came from is a temporary that is
// gone once the menus are built. It takes no arguments, so the checked state sent by
// QAction::triggered is dropped and a handler that needs it asks the action.
std::function<void()> TForm1::Guarded(std::function<void()> command) {
    return [this, command = std::move(command)] { RunGuarded(command); };
}

// Makes the single action behind a row. The window is its parent and owns it, so a menu and the
// tool bar can both show it and share its tick, enabled state and shortcut.
QAction* TForm1::MakeCommand(const CommandRow& row) {
    auto* a = new QAction(Q(row.caption), this);
    a->setObjectName(Q(row.name));
    a->setIcon(CommandIcon(Q(row.glyph.empty() ? row.name : row.glyph)));
    a->setIconVisibleInMenu(true);
    // Checked alone does not make an action checkable, so a row that starts ticked passes Check as
    // well: Check | Checked is 6, 6 & 3 gives 2 and makes it checkable, and 6 & 4 gives 4 and
    // ticks it.
    a->setCheckable(row.flags & (Latch | Check));
    a->setChecked(row.flags & Checked);
    // A row needs a handler to start enabled, whatever its flags, which is how Later rows come out
    // grey. An empty lambda counts as a handler: such a row stays clickable and merely holds a
    // tick for others to read.
    a->setEnabled(row.handler && !(row.flags & Disabled));
    a->setVisible(!(row.flags & Hidden));
    if (!row.hint.empty()) a->setToolTip(Q(row.hint));
    if (!row.shortcut.empty()) a->setShortcut(QKeySequence(Q(row.shortcut)));
    if (!row.iconText.empty()) a->setIconText(Q(row.iconText));
    if (row.handler) connect(a, &QAction::triggered, this, Guarded(row.handler));
    // Both names lead to the same action, so enabling or ticking it through either one changes the
    // menu item and the button together. Names must be unique across all tables, as a later row
    // would take over the entry.
    actions_[Q(row.name)] = a;
    if (!row.alsoNamed.empty()) actions_[Q(row.alsoNamed)] = a;
    return a;
}

// Builds one menu and, by calling itself, its sub-menus; a null parent means the menu bar. Of the
// flags only Hidden is applied to a menu. The handler is tied to aboutToShow, so it can bring the
// items up to date just before they are seen.
void TForm1::BuildMenu(QMenu* parent, const CommandRow& row) {
    QMenu* menu = parent ? parent->addMenu(Q(row.caption)) : menuBar()->addMenu(Q(row.caption));
    menu->setObjectName(Q(row.name));
    QAction* a = menu->menuAction();
    a->setObjectName(Q(row.name));
    a->setVisible(!(row.flags & Hidden));
    actions_[Q(row.name)] = a;
    if (row.handler) connect(menu, &QMenu::aboutToShow, this, Guarded(row.handler));
    for (const CommandRow& item : row.items) {
        // Tested first because a separator is otherwise an ordinary row without a handler and
        // would become a disabled item captioned with nothing.
        if (item.name == "-")
            menu->addSeparator();
        else if (item.menu)
            BuildMenu(menu, item);
        else
            menu->addAction(MakeCommand(item));
    }
}

// The order of the list is the order on the menu bar. Each table is built once, here; later
// changes of state go through the actions, not the rows.
void TForm1::CreateMenus() {
    for (const CommandRow& menu :
         {FileMenu(), RastrMenu(), NodesMenu(), CreateObjectMenu(), CharsMenu(), EditMenu(),
          NamesMenu(), OptionsMenu(), LayersMenu(), ScaleMenu(), OrientationMenu(),
          FormObjectMenu()})
        BuildMenu(nullptr, menu);
    // A command of the menu bar itself, shown while objects are picked for composing.
    menuBar()->addAction(MakeCommand(Item("Add1", "Добавить", Composing(&ComposeTool::Add1Click), Hidden)));
}

void TForm1::CreateToolBar() {
    ToolBar2 = addToolBar("ToolBar2");
    ToolBar2->setObjectName("ToolBar2");
    ToolBar2->setMovable(false);
    ToolBar2->setFixedHeight(29);
    ToolBar2->setIconSize(QSize(16, 16));
    for (const CommandRow& row : ToolBarCommands()) {
        // A shared row carries only a name, which must already be in actions_, as a menu row's own
        // name or its second one.
        QAction* a = row.shared ? Action(Q(row.name)) : MakeCommand(row);
        // A shared action keeps the tip from its menu row; the shared row's caption is empty and
        // would wipe it.
        if (!row.shared) a->setToolTip(Q(row.caption));
        ToolBar2->addAction(a);
        if (auto* button = qobject_cast<QToolButton*>(ToolBar2->widgetForAction(a))) {
            // The button takes the tool bar's name for the command, which can differ from the
            // action's: the button is SpeedButton2 while its action is SaveFile.
            button->setObjectName(Q(row.name));
            button->setFixedSize(23, 22);
            button->setAutoRaise(true);
        }
    }
}

// The save and exit rows carry second names, SpeedButton2 and ExitButton, that the tool bar looks
// them up by; renaming one side alone breaks the button. RecentMenu is created without items and
// can be reached through actions_.
CommandRow TForm1::FileMenu() {
    return Menu("N1", "Файл",
                {
                    Item("OpenFile", "Открыть", [this] { OpenFileClick(); }).Key("Ctrl+O"),
                    Item("SaveFile", "Сохранить", [this] { SaveFileClick(); })
                        .Key("Ctrl+S")
                        .Hint("Сохранить в файле")
                        .Also("SpeedButton2")
                        .Glyph("SpeedButton2"),
                    Item("SaveAs1", "Сохранить как...", [this] { SaveAs1Click(); })
                        .Key("Ctrl+Shift+S"),
                    Item("OrnSave", "Сохранить ориентировку", Ed(&Editor::ControlPoints, &ControlPointTool::OrnSaveClick)),
                    Item("Psprt", "Паспорт", [this] { PsprtClick(); }),
                    Separator(),
                    Item("InfoFileMenu", "Информация", [this] { InfoFileMenuClick(); }),
                    Menu("ExprtMenu", "Экспорт ",
                         {
                             Item("AutoCadMenu", "Экспорт в  AutoCad",
                                  [this] { AutoCadMenuClick(); }),
                             Item("AcadNastrSloyMenu", "Настройка слоев",
                                  [this] { AcadNastrSloyMenuClick(); }),
                             Item("GisExportMenu", "Экспорт в ГИС...",
                                  [this] { GisExportClick(); }),
                         }),
                    Menu("RecentMenu", "Последние файлы", {}),
                    Separator(),
                    Item("N6", "Выход", [this] { close(); })
                        .Key("F10")
                        .Hint("Выход")
                        .Also("ExitButton")
                        .Glyph("ExitButton"),
                });
}

CommandRow TForm1::RastrMenu() {
    return Menu("Rastr1", "Растр",
                {
                    Item("OpenRastr", "Открыть", [this] { OpenRastrClick(); }),
                    Item("ImageProp", "Свойства", [this] { ImagePropClick(); }, Disabled),
                });
}

CommandRow TForm1::OptionsMenu() {
    return Menu(
        "Tools1", "Опции",
        {
            Item("ToolsCre", "Формирование объектов", [this] { ToolsCreClick(); }, Check),
            Item("NazShow", "Названия карты", [] {}, Check | Checked),
            Item("SemnShow", "Семантика", [this] { SemnShowClick(); }, Check | Checked),
            // Offered with the nodes; the tick is read by whoever draws them.
            Item("UzlsShow", "Показывать узлы", [] {}, Check | Disabled),
            Item("ShowCharMenu", "Показывать характеристики",
                 [this] {
                     // Qt flips the tick before it emits triggered, so isChecked() already gives
                     // the new state. This handler is not wrapped by Ed and asks for its own
                     // repaint.
                     editor_->Chars().ShowCharMenuClick(Action("ShowCharMenu")->isChecked());
                     Image->update();
                 },
                 Check | Checked),
            Item("Precision", "Точные измерения",
                 [this] {
                     editor_->Measuring().PrecisionClick();
                     // The click has already flipped the tick, but the tool has the last word, so
                     // the tick is set again from Precision(). Setting it from code does not emit
                     // triggered, so the handler is not run a second time.
                     Action("Precision")->setChecked(editor_->Measuring().Precision());
                     Image->update();
                 },
                 Check),
            // Its button on the tool bar is the same command.
            Item("SnapMenu", "Привязка к объектам", [this] { SnapMenuClick(); }, Latch)
                .Hint("Привязка к вершинам, узлам и отрезкам других объектов (Shift - без привязки)"),
            Item("SnapToleranceMenu", "Допуск привязки...", [this] { SnapToleranceMenuClick(); }),
            Item("CursCrois", "Курсор - крест", [this] { CursCroisClick(); }),
            Item("CursDefault", "Курсор - стрелка", [this] { CursDefaultClick(); }),
            Item("Klsfktr", "Классификатор", [this] { KlsfktrClick(); }),
            Item("PiketButton", "Показать пикеты (все)", Ed(&Editor::Pickets, &PicketTool::PiketButtonClick)),
            Item("Bringtofront", "Площадные вперед", Ed(&Editor::BringtofrontClick)),
            Item("SendToBack", "Площадные в конец", Ed(&Editor::SendToBackClick)),
            Item("GrupToFrontMenu", "Группу объектов вперед", Ed(&Editor::GrupToFrontMenuClick)),
            Item("GrupToBackMenu", "Группу объектов в конец", Ed(&Editor::GrupToBackMenuClick)),
            Item("SemChangeGrup", "Сменить семантику у группы объектов",
                 Ed(&Editor::SemChangeGrupClick)),
            Later("SloyToSend", "Слой в конец"),
            Later("SloyToFront", "Слой вперед"),
            Separator(),
            Item("VosstanUzels", "Восстановить узлы", Ed(&Editor::Nodes, &NodeTool::VosstanUzelsClick)),
        });
}

CommandRow TForm1::LayersMenu() {
    return Menu("Cushes", "Слои",
                {
                    Item("ShowCushes", "Показать", [this] { ShowCushesClick(); }),
                    Item("FormCushes", "Формировать", [this] { FormCushesClick(); }),
                    Item("SloyOtkl", "Отключить/Включить", [this] { SloyOtklClick(); }, Check),
                });
}

// The two scale ranges are separate checkable rows with no exclusive group made here, so a click
// by itself flips only the clicked row's tick. The zoom rows share ZoomStep, with 1 for closer and
// -1 for farther.
CommandRow TForm1::ScaleMenu() {
    return Menu("N16", "Масштаб",
                {
                    Item("Escale5", "1:500 - 1:5000", [this] { Escale5Click(); }, Check | Checked),
                    Item("Escale10", "1:10 000 - 1:500 000", [this] { Escale10Click(); }, Check),
                    Separator(),
                    Item("ZoomInStep", "Крупнее", [this] { ZoomStep(1); }).Key("+"),
                    Item("ZoomOutStep", "Мельче", [this] { ZoomStep(-1); }).Key("-"),
                    Item("ViewFit", "Показать весь лист", [this] { ViewFitClick(); }),
                    Item("ViewOneToOne", "1:1", [this] { ViewOneToOneClick(); }),
                });
}

// Rows stand in the order of the buttons. Those made by SharedButton show a menu's action and take
// flags, shortcut and handler from the menu row, so changing them here has no effect.
std::vector<CommandRow> TForm1::ToolBarCommands() {
    return {
        SharedButton("ExitButton"),
        SharedButton("SpeedButton2"),
        Item("KfUv", "Увеличить", [this] { KfUvClick(); }, Latch),
        Item("KfUm", "Уменьшить", [this] { KfUmClick(); }),
        Item("ShowButton", "Обновить экран", [this] { Redraw(); }),
        Item("FindButton", "Искать объект", [this] { FindButtonClick(); }, Latch),
        Item("BlickButton", "Мигание", [this] { BlickButtonClick(); }, Latch),
        Item("ColorButton", "Изменить цвет", [this] { ColorButtonClick(); }),
        Item("VectButton", "Включить/ выключить векторизатор", [this] { VectButtonClick(); },
             Latch),
        // Enabled by the creation commands.
        Item("NachUzelButton", "Начать с узла", [this] { editor_->Creation().NachUzelButtonClick(); },
             Latch | Disabled),
        Item("EndUzelButton", "Закончить на узле", Ed(&Editor::Creation, &CreateTool::EndUzelButtonClick), Latch),
        // Digitizing reads whether it is down.
        Item("PiketButton1", "По пикетам", [] {}, Latch),
        SharedButton("TraceButton"),
        SharedButton("SnapMenu"),
        Item("DelLastPiket", "Удалить последний пикет", Ed(&Editor::Creation, &CreateTool::DelLastPiketClick)),
        Item("SloyShowButton", "Слой", [this] { SloyShowButtonClick(); }),
        Item("LargeButton", "Ввести широну объекта", Ed(&Editor::LargeButtonClick),
             Hidden | Disabled),
        Item("FontButton", "Шрифт", Ed(&Editor::Chars, &CharsTool::FontButtonClick)),
        // The tool decides whether it is on; the button shows what it decided.
        Item("GeocordButton", "Координаты и расстояния", Ed(&Editor::Measuring, &MeasureTool::GeocordButtonClick), Latch),
        Item("JoinMap", "Соединить карты", [this] { JoinMapClick(); }),
        Item("PrnCanv", "Печать", [this] { PrnCanvClick(); }),
        Item("MoveRastrButton", "Перемещение изображения", [this] { MoveRastrButtonClick(); },
             Latch),
        Item("NomenklatButton", "Коорд.углов рамки в сист. 1942", [this] { NomenklatButtonClick(); })
            .IconText("42"),
        Item("N63Button", "Коорд.углов рамки в сист. 1963", [this] { N63ButtonClick(); })
            .IconText("63"),
        Item("GranLineButton", "Граничная линия", Ed(&Editor::BoundaryLine, &BoundaryLineTool::GranLineButtonClick))
            .IconText("Gl"),
        Item("CalndrButton", "Календарь", [this] { CalndrButtonClick(); }, Latch),
        Item("AboutButton", "О программе", [this] { AboutButtonClick(); }),
    };
}

}  // namespace travik
