// The texts of the main window's menus as the user sees them: every menu of the menu bar
// with its items in order, their captions exactly (trailing blanks and double spaces
// included), the separators, the captions of the tool buttons that show text, and the file
// filters of the map dialogs wherever they are shown.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "app/MainWindow.h"

namespace travik::test {
namespace {

// Checks the main window's menu texts, shortcuts and dialog filters against literal values. The
// menu test flattens both sides to text lines: Describe walks the live menus recursively, Expected
// formats a table of depth and item, and the two lists are compared line by line, so both
// functions must write the same format. The shortcut and filter tests work through ui, whose
// openFilters and saveFilters gain an entry for a dialog shown. Those counts add up within a test,
// so the order of its actions matters. SetUp builds a new window for each test.
class MenuTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = MakeWindow(ui, scratch.ProgramDir());
    }
    void TearDown() override { window.reset(); }
    // The tests use the result at once without a null check, so the name has to be one the window
    // knows.
    QAction* A(const char* name) { return window->Action(name); }

    // The order of declaration matters: members are destroyed in reverse, so the window would go
    // before the dialogs and the scratch directory it was made with, even without the reset in
    // TearDown.
    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
};

// Expected looks only at the name to tell a separator, so a caption given beside "-" would be
// ignored.
struct Item {
    std::string name;     // object name; "-" for a separator
    std::string caption;  // empty for a separator
};

// One line per item: "name caption", a separator as "-"; a submenu's items follow its own
// line, indented by two blanks per level.
void Describe(const QMenu* menu, int depth, std::vector<std::string>& out) {
    // actions() gives the items in menu order and includes hidden ones, so an item is listed
    // whether or not it is visible at the moment.
    for (const QAction* a : menu->actions()) {
        const std::string indent(2 * depth, ' ');
        // Separators are handled before the name and text are read, so a separator's own object
        // name, if it has one, plays no part in the comparison.
        if (a->isSeparator()) {
            out.push_back(indent + "-");
            continue;
        }
        // The maps opened last are the user's, not the program's texts.
        if (a->objectName().startsWith("RecentFile")) continue;
        // The words, without the mnemonic's mark.
        out.push_back(indent + a->objectName().toStdString() + " \"" +
                      QString(a->text()).remove('&').toStdString() + "\"");
        // Recursing right after the item's own line gives the order the table uses: "ExprtMenu" at
        // depth 1 is written with two blanks, then its "AutoCadMenu" at depth 2 with four. For
        // "RecentMenu" the skipped files leave just the submenu's own line, however many maps were
        // opened.
        if (a->menu()) Describe(a->menu(), depth + 1, out);
    }
}

// Turns the table into the lines Describe would write. {1, {"N6", "Выход"}} becomes two blanks,
// then N6 "Выход"; {1, {"-", ""}} becomes two blanks and a dash. A change to the indent or the
// quotes here needs the same change in Describe and in the loop over the menu bar.
std::vector<std::string> Expected(const std::vector<std::pair<int, Item>>& items) {
    std::vector<std::string> out;
    for (const auto& [depth, item] : items) {
        const std::string indent(2 * depth, ' ');
        out.push_back(item.name == "-" ? indent + "-"
                                       : indent + item.name + " \"" + item.caption + "\"");
    }
    return out;
}

TEST_F(MenuTextsTest, TheMenuBarHoldsEveryMenuWithItsItemsInOrderAndTheirExactCaptions) {
    // The number is the depth: 0 for an entry of the menu bar, 1 for an item of its menu, 2 for an
    // item of a submenu. Position counts, so a new menu item needs its row at the matching place.
    // The blanks at the end of "Экспорт " and the two inside "Экспорт в  AutoCad" are part of what
    // is compared and must not be tidied away.
    const std::vector<std::pair<int, Item>> expected = {
        {0, {"N1", "Файл"}},
        {1, {"OpenFile", "Открыть"}},
        {1, {"SaveFile", "Сохранить"}},
        {1, {"SaveAs1", "Сохранить как..."}},
        {1, {"OrnSave", "Сохранить ориентировку"}},
        {1, {"Psprt", "Паспорт"}},
        {1, {"-", ""}},
        {1, {"InfoFileMenu", "Информация"}},
        {1, {"ExprtMenu", "Экспорт "}},
        {2, {"AutoCadMenu", "Экспорт в  AutoCad"}},
        {2, {"AcadNastrSloyMenu", "Настройка слоев"}},
        {2, {"GisExportMenu", "Экспорт в ГИС..."}},
        {1, {"RecentMenu", "Последние файлы"}},
        {1, {"-", ""}},
        {1, {"N6", "Выход"}},
        {0, {"Rastr1", "Растр"}},
        {1, {"OpenRastr", "Открыть"}},
        {1, {"ImageProp", "Свойства"}},
        {0, {"UzelsMenu1", "Узлы"}},
        {1, {"CreaUzls", "Создать"}},
        {1, {"ShowUzls", "Показать"}},
        {1, {"SaveUzls", "Сохранить"}},
        {1, {"SaveUzlsAs", "Сохранить как..."}},
        {1, {"ChangeUzl", "Переместить"}},
        {1, {"-", ""}},
        {1, {"LoadUzls1", "Загрузить"}},
        {1, {"-", ""}},
        {1, {"OtmenaUzlMenu", "Отмена"}},
        {0, {"CreaButton", "Создать объект"}},
        {1, {"LineButton", "Линейный"}},
        {1, {"AreaButton", "Площадной"}},
        {1, {"PointButton", "Точечный"}},
        {1, {"FigrsMenu", "Фигуры"}},
        {2, {"RectMenu", "Прямоугольник"}},
        {2, {"CircleMenu", "Круг"}},
        {2, {"ArcMenu", "Дуга"}},
        {1, {"TraceButton", "Трассировка"}},
        {1, {"VectorizeMenu", "Векторизовать слой"}},
        {1, {"ContourMarksMenu", "Отметки горизонталей"}},
        {1, {"-", ""}},
        {1, {"OtmenaCrea", "Отмена"}},
        {0, {"CharsMenu", "Характеристики"}},
        {1, {"CreaCharsMenu", "Создать/добавить "}},
        {1, {"DeleteCharsMenu", "Удалить "}},
        {1, {"CharsChangeMenu", "Корректировать"}},
        {1, {"ChangeFontChars", "Заменить шрифт у всех характ."}},
        {1, {"-", ""}},
        {1, {"OtmenaChars", "Отмена"}},
        {0, {"N7", "Редактор"}},
        {1, {"UndoMenu", "Отменить"}},
        {1, {"RedoMenu", "Повторить"}},
        {1, {"-", ""}},
        {1, {"DeleteButton", "Удалить объект"}},
        {1, {"ChangeButton", "Переместить объект"}},
        {1, {"DelPointButton", "Удалить точку"}},
        {1, {"MovPoinButton", "Переместить точку"}},
        {1, {"Udline", "Удалить фрагмент"}},
        {1, {"IsertFagmBitton", "Вставить фрагмент"}},
        {1, {"ChangDirection", "Изменить направление"}},
        {1, {"ChangeSem", "Изменить семантику"}},
        {1, {"SloiChangeMenu", "Изменить слой"}},
        {1, {"zmknut", "Замкнуть"}},
        {1, {"RazmkMenu", "Разомкнуть"}},
        {1, {"JointUzelMenu", "Привязать конечную точку к узлу"}},
        {1, {"TurnObj", "Вращать объект"}},
        {1, {"ParallelMenu", "Параллельный"}},
        {1, {"DivideButton", "Разделить объект"}},
        {1, {"SuitButton", "Найти следующий объект"}},
        {1, {"BringToFirst", "Объект на передний план"}},
        {1, {"SendToLast", "Объект на задний план"}},
        {1, {"PiketShowMenu", "Показать пикеты"}},
        {1, {"DivPiketsMenu", "Разрядить пикеты"}},
        {1, {"ChangeOtmGor", "Изменить отметку горизонтали"}},
        {1, {"SostObjMenu", "Составить объект"}},
        {1, {"-", ""}},
        {1, {"ValidateMenu", "Проверка карты"}},
        {1, {"-", ""}},
        {1, {"OtmenaRedk", "Отмена"}},
        {0, {"Nazvania", "Названия"}},
        {1, {"CreaNazv", "Создать"}},
        {1, {"VyvNazv", "Вывести"}},
        {1, {"MoveNazv", "Переместить"}},
        {1, {"DelNazv", "Удалить"}},
        {1, {"KorrNazv", "Корректировать"}},
        {1, {"DisplDelet", "Убрать с экрана"}},
        {1, {"SaveNaz", "Сохранить названия"}},
        {1, {"FontChangeMenu", "Сменить шрифт у всех названий"}},
        {1, {"-", ""}},
        {1, {"CancelNaz", "Отмена"}},
        {1, {"-", ""}},
        {0, {"Tools1", "Опции"}},
        {1, {"ToolsCre", "Формирование объектов"}},
        {1, {"NazShow", "Названия карты"}},
        {1, {"SemnShow", "Семантика"}},
        {1, {"UzlsShow", "Показывать узлы"}},
        {1, {"ShowCharMenu", "Показывать характеристики"}},
        {1, {"Precision", "Точные измерения"}},
        {1, {"SnapMenu", "Привязка к объектам"}},
        {1, {"SnapToleranceMenu", "Допуск привязки..."}},
        {1, {"CursCrois", "Курсор - крест"}},
        {1, {"CursDefault", "Курсор - стрелка"}},
        {1, {"Klsfktr", "Классификатор"}},
        {1, {"PiketButton", "Показать пикеты (все)"}},
        {1, {"Bringtofront", "Площадные вперед"}},
        {1, {"SendToBack", "Площадные в конец"}},
        {1, {"GrupToFrontMenu", "Группу объектов вперед"}},
        {1, {"GrupToBackMenu", "Группу объектов в конец"}},
        {1, {"SemChangeGrup", "Сменить семантику у группы объектов"}},
        {1, {"SloyToSend", "Слой в конец"}},
        {1, {"SloyToFront", "Слой вперед"}},
        {1, {"-", ""}},
        {1, {"VosstanUzels", "Восстановить узлы"}},
        {0, {"Cushes", "Слои"}},
        {1, {"ShowCushes", "Показать"}},
        {1, {"FormCushes", "Формировать"}},
        {1, {"SloyOtkl", "Отключить/Включить"}},
        {0, {"N16", "Масштаб"}},
        {1, {"Escale5", "1:500 - 1:5000"}},
        {1, {"Escale10", "1:10 000 - 1:500 000"}},
        {1, {"-", ""}},
        {1, {"ZoomInStep", "Крупнее"}},
        {1, {"ZoomOutStep", "Мельче"}},
        {1, {"ViewFit", "Показать весь лист"}},
        {1, {"ViewOneToOne", "1:1"}},
        {0, {"OrntMenu", "Ориентирование"}},
        {1, {"OrnPointsCrea", "Создать ориентир. точки"}},
        {1, {"OrnCorners", "Углы рамки по номенклатуре"}},
        {1, {"OrnGridPoints", "Точки сетки"}},
        {1, {"OrnExecute", "Выполнить ориентирование"}},
        {1, {"OrnPresizMenu", "Результаты"}},
        {1, {"-", ""}},
        {1, {"OrnWorldFile", "Сохранить привязку растра"}},
        {0, {"FormObjMenu", "Формировать объект"}},
        {1, {"OtborObj", "Отбор объектов"}},
        {1, {"N3", "Тип объекта"}},
        {2, {"tip2", "линейный"}},
        {2, {"tip3", "площадной"}},
        {1, {"Formir", "Сформировать общий "}},
        {1, {"SaveNewObj1", "Запомнить"}},
        {1, {"DeleteOldObj", "Убрать старые"}},
        {1, {"-", ""}},
        {1, {"CancelNewObj", "Отмена"}},
        {0, {"Add1", "Добавить"}},
    };

    std::vector<std::string> actual;
    // Top entries are written here without an indent, which matches depth 0 in the table; Describe
    // therefore starts at depth 1 for their items.
    for (const QAction* top : window->menuBar()->actions()) {
        actual.push_back(top->objectName().toStdString() + " \"" +
                         QString(top->text()).remove('&').toStdString() + "\"");
        // "Добавить" is a command of the menu bar itself.
        if (top->menu()) Describe(top->menu(), 1, actual);
    }
    const std::vector<std::string> want = Expected(expected);
    // A fatal check, because the loop below indexes actual by the size of want and would read past
    // its end if the window had fewer items.
    ASSERT_EQ(actual.size(), want.size());
    // EXPECT lets the loop run on, so one run reports each differing line. An item moved to
    // another place shows up as a series of shifted mismatches between its old and new positions.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(actual[i], want[i]) << "item " << i;
}

// The sheet buttons are checked by iconText, the text a tool button shows, which can differ from
// the action's menu text.
TEST_F(MenuTextsTest, ExitHasItsShortcutAndTheSheetButtonsShowTheirCaptions) {
    EXPECT_EQ(A("N6")->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_EQ(A("NomenklatButton")->iconText().toStdString(), "42");
    EXPECT_EQ(A("N63Button")->iconText().toStdString(), "63");
    EXPECT_EQ(A("GranLineButton")->iconText().toStdString(), "Gl");
}

// The desktop's usual keys on the file commands, each key on one command only, and the
// keys work in the window.
TEST_F(MenuTextsTest, FileCommandsTakeTheDesktopShortcuts) {
    const std::pair<const char*, const char*> keys[] = {
        {"OpenFile", "Ctrl+O"}, {"SaveFile", "Ctrl+S"}, {"SaveAs1", "Ctrl+Shift+S"}, {"N6", "F10"}};
    for (auto [name, key] : keys) EXPECT_EQ(A(name)->shortcut(), QKeySequence(key)) << name;
    // Maps a shortcut's text to the first action found with it. emplace leaves an existing entry
    // alone, so on a clash fresh is false and it still points to the earlier owner, which lets the
    // message name both actions.
    std::map<QString, std::string> owner;
    for (QAction* a : window->findChildren<QAction*>()) {
        // Without this skip the actions that have no shortcut would all share the empty key and be
        // reported as clashing.
        if (a->shortcut().isEmpty()) continue;
        // shortcut() is the action's primary key only; further keys set on the same action are not
        // compared.
        auto [it, fresh] = owner.emplace(a->shortcut().toString(), a->objectName().toStdString());
        EXPECT_TRUE(fresh) << a->shortcut().toString().toStdString() << " on " << it->second
                           << " and " << a->objectName().toStdString();
    }

    // Qt delivers a window's shortcuts only while that window is active, so it is shown, activated
    // and its events processed before the first key is sent.
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    // The exact count also fails if one key press opens the dialog twice.
    EXPECT_EQ(ui.openFilters.size(), 1u);  // the open dialog was shown (and cancelled)
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ui.saveFilters.size(), 1u);
    // Without a map "Сохранить" asks for a name as "Сохранить как..." does.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    // The count goes from 1 to 2: the dialog of Ctrl+Shift+S was cancelled, so there is still no
    // map to save under a known name.
    EXPECT_EQ(ui.saveFilters.size(), 2u);
}

TEST_F(MenuTextsTest, TheNodeFileCommandsShowTheMapDialogsWithTheSameFilters) {
    // "Открыть" and "Сохранить как..." of the menu "Файл", cancelled.
    window->OpenFileClick();
    window->SaveAs1Click();
    // Fatal checks, since the first element of each list is read next.
    ASSERT_EQ(ui.openFilters.size(), 1u);
    ASSERT_EQ(ui.saveFilters.size(), 1u);
    // Copies, not references: the later dialogs append to the same vectors, which may move their
    // elements.
    const std::string open = ui.openFilters[0];
    const std::string save = ui.saveFilters[0];
    // Qt separates filters with ";;", so opening offers two choices and saving only one.
    EXPECT_EQ(open, "Карты (*.bim);;Все файлы (*)");
    EXPECT_EQ(save, "Карты (*.bim)");

    // "Загрузить" and "Сохранить как..." of the menu "Узлы" show the same two dialogs; the
    // second is enabled once nodes exist.
    A("VosstanUzels")->trigger();
    // Triggering a disabled action does nothing, so without this check a disabled item would only
    // show up later as a missing save dialog.
    ASSERT_TRUE(A("SaveUzlsAs")->isEnabled());
    A("LoadUzls1")->trigger();
    A("SaveUzlsAs")->trigger();
    // One dialog of each kind came from the file menu and one from the node menu, which puts the
    // node menu's filters at index 1.
    ASSERT_EQ(ui.openFilters.size(), 2u);
    ASSERT_EQ(ui.saveFilters.size(), 2u);
    // Compared with the strings already checked against their literals, so the node commands are
    // held to the same exact text.
    EXPECT_EQ(ui.openFilters[1], open);
    EXPECT_EQ(ui.saveFilters[1], save);
}

}  // namespace
}  // namespace travik::test
