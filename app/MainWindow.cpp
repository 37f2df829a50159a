// The main window's construction: the creation handler, the commands of the menus and the
// tool bar with their initial states, the central area and the status bars, and the
// window's side of the editor's interface.
#include "app/MainWindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "app/PictureView.h"
#include "app/ProgramDir.h"
#include "app/QtDialogs.h"
#include "app/StatusPanels.h"
#include "platform/Error.h"
#include "platform/qt/QtCanvas.h"

namespace travik {

namespace {

// Command flags.
enum : unsigned {
    Latch = 1,     // a tool button that stays down until clicked again
    Disabled = 2,  // starts disabled
    Ticked = 4,    // a menu item that starts with its check mark
    Hidden = 8,
    Later = 16,  // its feature is not in this build yet: present and disabled
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool IsScrollKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

}  // namespace

TForm1::TForm1(const TForm1Options& options) {
    if (options.DialogPort) {
        dialogs_ = options.DialogPort;
    } else {
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    screenWidth_ = options.ScreenWidth;
    if (screenWidth_ <= 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        screenWidth_ = screen ? screen->geometry().width() : 1024;
    }
    ws_.ProgramDir = options.ProgramDir;
    if (ws_.ProgramDir.empty()) {
        ws_.ProgramDir = FindProgramDir(QDir::currentPath().toStdString(),
                                        QCoreApplication::applicationDirPath().toStdString());
    }
    editor_ = std::make_unique<Editor>(ws_, *this, *dialogs_);
    editor_->SetPictures(&pictures_);

    setWindowTitle("TRAVIK - Векторизатор");
    setWindowIcon(QIcon(ProgramIcon(32)));
    resize(840, 428);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateCentralArea();
    // Keys reach the window first, whichever control has the focus.
    qApp->installEventFilter(this);
    FormCreate();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    editor_->SetCanvas(nullptr);
    canvas_.reset();
}

QAction* TForm1::Action(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* TForm1::Command(const QString& name, const QString& caption, unsigned flags) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setIcon(CommandIcon(name));
    a->setIconVisibleInMenu(true);
    a->setCheckable(flags & (Latch | Ticked));
    a->setChecked(flags & Ticked);
    a->setEnabled(!(flags & (Disabled | Later)));
    a->setVisible(!(flags & Hidden));
    actions_[name] = a;
    return a;
}

QMenu* TForm1::SubMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_[name] = menu->menuAction();
    return menu;
}

void TForm1::CreateActions() {
    // Tool-bar commands, left to right, with their hints.
    struct Button {
        const char* name;
        const char* hint;
        unsigned flags;
    };
    const Button buttons[] = {
        {"KfUv", "Увеличить", Latch},
        {"KfUm", "Уменьшить", 0},
        {"ShowButton", "Обновить экран", 0},
        {"FindButton", "Искать объект", Latch | Later},
        {"BlickButton", "Мигание", Latch},
        {"ColorButton", "Изменить цвет", Later},
        {"VectButton", "Включить/ выключить векторизатор", Latch},
        {"NachUzelButton", "Начать с узла", Latch | Disabled},
        {"EndUzelButton", "Закончить на узле", Latch | Later},
        {"PiketButton1", "По пикетам", Latch | Later},
        {"DelLastPiket", "Удалить последний пикет", Later},
        {"SloyShowButton", "Слой", 0},
        {"LargeButton", "Ввести широну объекта", Hidden | Disabled},
        {"FontButton", "Шрифт", Later},
        {"GeocordButton", "Координаты и расстояния", Latch | Later},
        {"JoinMap", "Соединить карты", Later},
        {"PrnCanv", "Печать", Later},
        {"MoveRastrButton", "Перемещение изображения", Latch},
        {"NomenklatButton", "Коорд.углов рамки в сист. 1942", Later},
        {"N63Button", "Коорд.углов рамки в сист. 1963", Later},
        {"GranLineButton", "Граничная линия", Later},
        {"CalndrButton", "Календарь", Latch},
        {"AboutButton", "О программе", 0},
    };
    for (const Button& b : buttons) {
        QAction* a = Command(b.name, b.hint, b.flags);
        a->setToolTip(b.hint);
    }
    // Captions shown on the buttons that have them.
    Action("NomenklatButton")->setIconText("42");
    Action("N63Button")->setIconText("63");
    Action("GranLineButton")->setIconText("Gl");

    // Commands shared by a menu item and a tool button are one action under both names.
    QAction* exit = Command("N6", "Выход");
    exit->setShortcut(Qt::Key_F10);
    exit->setToolTip("Выход");
    exit->setIcon(CommandIcon("ExitButton"));
    actions_["ExitButton"] = exit;
    QAction* save = Command("SaveFile", "Сохранить");
    save->setToolTip("Сохранить в файле");
    save->setIcon(CommandIcon("SpeedButton2"));
    actions_["SpeedButton2"] = save;

    auto on = [this](const char* name, auto handler) {
        connect(Action(name), &QAction::triggered, this, handler);
    };
    on("N6", [this] { close(); });
    on("SaveFile", [this] { SaveFileClick(); });
    on("KfUv", [this] { KfUvClick(); });
    on("KfUm", [this] { KfUmClick(); });
    on("ShowButton", [this] { Redraw(); });
    on("BlickButton", [this] { BlickButtonClick(); });
    on("VectButton", [this] { VectButtonClick(); });
    on("SloyShowButton", [this] { SloyShowButtonClick(); });
    on("MoveRastrButton", [this] { MoveRastrButtonClick(); });
    on("CalndrButton", [this] { CalndrButtonClick(); });
    on("AboutButton", [this] { AboutButtonClick(); });
}

void TForm1::CreateMenus() {
    auto add = [](QMenu* menu, QAction* a) { menu->addAction(a); };

    QMenu* file = SubMenu(nullptr, "N1", "Файл");
    add(file, Command("OpenFile", "Открыть"));
    add(file, Action("SaveFile"));
    add(file, Command("SaveAs1", "Сохранить как..."));
    add(file, Command("OrnSave", "Сохранить ориентировку"));
    add(file, Command("Psprt", "Паспорт", Later));
    file->addSeparator();
    add(file, Command("InfoFileMenu", "Информация", Later));
    QMenu* exprt = SubMenu(file, "ExprtMenu", "Экспорт ");
    add(exprt, Command("AutoCadMenu", "Экспорт в  AutoCad", Later));
    add(exprt, Command("AcadNastrSloyMenu", "Настройка слоев", Later));
    add(file, Action("N6"));

    QMenu* rastr = SubMenu(nullptr, "Rastr1", "Растр");
    add(rastr, Command("OpenRastr", "Открыть"));
    add(rastr, Command("ImageProp", "Свойства", Disabled));

    QMenu* uzels = SubMenu(nullptr, "UzelsMenu1", "Узлы");
    add(uzels, Command("CreaUzls", "Создать"));
    add(uzels, Command("ShowUzls", "Показать", Disabled));
    add(uzels, Command("SaveUzls", "Сохранить", Disabled));
    add(uzels, Command("SaveUzlsAs", "Сохранить как...", Disabled));
    add(uzels, Command("ChangeUzl", "Переместить", Disabled));
    uzels->addSeparator();
    add(uzels, Command("LoadUzls1", "Загрузить"));
    uzels->addSeparator();
    add(uzels, Command("OtmenaUzlMenu", "Отмена"));

    QMenu* crea = SubMenu(nullptr, "CreaButton", "Создать объект");
    add(crea, Command("LineButton", "Линейный", Later));
    add(crea, Command("AreaButton", "Площадной", Later));
    add(crea, Command("PointButton", "Точечный", Later));
    QMenu* figures = SubMenu(crea, "FigrsMenu", "Фигуры");
    add(figures, Command("RectMenu", "Прямоугольник", Later));
    add(figures, Command("CircleMenu", "Круг", Later));
    add(figures, Command("ArcMenu", "Дуга", Later));
    crea->addSeparator();
    add(crea, Command("OtmenaCrea", "Отмена", Later));

    QMenu* chars = SubMenu(nullptr, "CharsMenu", "Характеристики");
    add(chars, Command("CreaCharsMenu", "Создать/добавить ", Disabled));
    add(chars, Command("DeleteCharsMenu", "Удалить ", Disabled));
    add(chars, Command("CharsChangeMenu", "Корректировать", Disabled));
    add(chars, Command("ChangeFontChars", "Заменить шрифт у всех характ.", Later));
    chars->addSeparator();
    add(chars, Command("OtmenaChars", "Отмена", Later));

    QMenu* editor = SubMenu(nullptr, "N7", "Редактор");
    const std::pair<const char*, const char*> objectItems[] = {
        {"DeleteButton", "Удалить объект"},
        {"ChangeButton", "Переместить объект"},
        {"DelPointButton", "Удалить точку"},
        {"MovPoinButton", "Переместить точку"},
        {"Udline", "Удалить фрагмент"},
        {"IsertFagmBitton", "Вставить фрагмент"},
        {"ChangDirection", "Изменить направление"},
        {"ChangeSem", "Изменить семантику"},
        {"SloiChangeMenu", "Изменить слой"},
        {"zmknut", "Замкнуть"},
        {"RazmkMenu", "Разомкнуть"},
        {"JointUzelMenu", "Привязать конечную точку к узлу"},
        {"TurnObj", "Вращать объект"},
        {"ParallelMenu", "Параллельный"},
        {"DivideButton", "Разделить объект"},
        {"SuitButton", "Найти следующий объект"},
        {"BringToFirst", "Объект на передний план"},
        {"SendToLast", "Объект на задний план"},
        {"PiketShowMenu", "Показать пикеты"},
        {"DivPiketsMenu", "Разрядить пикеты"},
        {"ChangeOtmGor", "Изменить отметку горизонтали"},
    };
    for (auto [name, caption] : objectItems) add(editor, Command(name, caption, Disabled));
    add(editor, Command("SostObjMenu", "Составить объект", Later));
    editor->addSeparator();
    add(editor, Command("OtmenaRedk", "Отмена"));

    QMenu* names = SubMenu(nullptr, "Nazvania", "Названия");
    add(names, Command("CreaNazv", "Создать"));
    add(names, Command("VyvNazv", "Вывести"));
    add(names, Command("MoveNazv", "Переместить"));
    add(names, Command("DelNazv", "Удалить"));
    add(names, Command("KorrNazv", "Корректировать"));
    add(names, Command("DisplDelet", "Убрать с экрана"));
    add(names, Command("SaveNaz", "Сохранить названия"));
    add(names, Command("FontChangeMenu", "Сменить шрифт у всех названий", Later));
    names->addSeparator();
    add(names, Command("CancelNaz", "Отмена"));
    names->addSeparator();

    QMenu* tools = SubMenu(nullptr, "Tools1", "Опции");
    add(tools, Command("ToolsCre", "Формирование объектов", Later));
    add(tools, Command("NazShow", "Названия карты", Ticked));
    add(tools, Command("SemnShow", "Семантика", Ticked));
    add(tools, Command("UzlsShow", "Показывать узлы", Ticked | Disabled));
    Action("UzlsShow")->setChecked(false);
    add(tools, Command("ShowCharMenu", "Показывать характеристики", Ticked | Later));
    add(tools, Command("Precision", "Точные измерения", Later));
    add(tools, Command("CursCrois", "Курсор - крест"));
    add(tools, Command("CursDefault", "Курсор - стрелка"));
    add(tools, Command("Klsfktr", "Классификатор", Later));
    add(tools, Command("PiketButton", "Показать пикеты (все)", Later));
    add(tools, Command("Bringtofront", "Площадные вперед", Later));
    add(tools, Command("SendToBack", "Площадные в конец", Later));
    add(tools, Command("GrupToFrontMenu", "Группу объектов вперед", Later));
    add(tools, Command("GrupToBackMenu", "Группу объектов в конец", Later));
    add(tools, Command("SemChangeGrup", "Сменить семантику у группы объектов", Later));
    add(tools, Command("SloyToSend", "Слой в конец", Disabled));
    add(tools, Command("SloyToFront", "Слой вперед", Disabled));
    tools->addSeparator();
    add(tools, Command("VosstanUzels", "Восстановить узлы"));

    QMenu* cushes = SubMenu(nullptr, "Cushes", "Слои");
    add(cushes, Command("ShowCushes", "Показать", Later));
    add(cushes, Command("FormCushes", "Формировать", Later));
    add(cushes, Command("SloyOtkl", "Отключить/Включить", Later));

    QMenu* scale = SubMenu(nullptr, "N16", "Масштаб");
    add(scale, Command("Escale5", "1:500 - 1:5000", Ticked));
    add(scale, Command("Escale10", "1:10 000 - 1:500 000", Ticked));
    Action("Escale10")->setChecked(false);

    QMenu* orn = SubMenu(nullptr, "OrntMenu", "Ориентирование");
    add(orn, Command("OrnPointsCrea", "Создать ориентир. точки"));
    add(orn, Command("OrnExecute", "Выполнить ориентирование"));
    add(orn, Command("OrnPresizMenu", "Результаты", Hidden));
    orn->addSeparator();
    add(orn, Command("OrnWorldFile", "Сохранить привязку растра"));

    QMenu* form = SubMenu(nullptr, "FormObjMenu", "Формировать объект");
    Action("FormObjMenu")->setVisible(false);
    add(form, Command("OtborObj", "Отбор объектов", Later));
    QMenu* type = SubMenu(form, "N3", "Тип объекта");
    add(type, Command("tip2", "линейный", Later));
    add(type, Command("tip3", "площадной", Later));
    add(form, Command("Formir", "Сформировать общий ", Later));
    add(form, Command("SaveNewObj1", "Запомнить", Disabled));
    add(form, Command("DeleteOldObj", "Убрать старые", Disabled));
    form->addSeparator();
    add(form, Command("CancelNewObj", "Отмена", Later));

    SubMenu(nullptr, "Add1", "Добавить");
    Action("Add1")->setVisible(false);

    auto on = [this](const char* name, auto handler) {
        connect(Action(name), &QAction::triggered, this, handler);
    };
    on("OpenFile", [this] { OpenFileClick(); });
    on("SaveAs1", [this] { SaveAs1Click(); });
    on("OpenRastr", [this] { OpenRastrClick(); });
    on("ImageProp", [this] { ImagePropClick(); });
    on("SloiChangeMenu", [this] { SloiChangeMenuClick(); });
    ConnectEditMenu();
    ConnectCreateMenu();
    on("SemnShow", [this] { SemnShowClick(); });
    on("CursCrois", [this] { CursCroisClick(); });
    on("CursDefault", [this] { CursDefaultClick(); });
    on("Escale5", [this] { Escale5Click(); });
    on("Escale10", [this] { Escale10Click(); });
    ConnectNodeAndNameMenus();
    ConnectCharsAndMeasuring();
    ConnectOrientationMenu();
}

void TForm1::CreateToolBar() {
    ToolBar2 = addToolBar("ToolBar2");
    ToolBar2->setObjectName("ToolBar2");
    ToolBar2->setMovable(false);
    ToolBar2->setFixedHeight(29);
    ToolBar2->setIconSize(QSize(16, 16));
    const char* order[] = {
        "ExitButton",      "SpeedButton2",  "KfUv",           "KfUm",           "ShowButton",
        "FindButton",      "BlickButton",   "ColorButton",    "VectButton",     "NachUzelButton",
        "EndUzelButton",   "PiketButton1",  "DelLastPiket",   "SloyShowButton", "LargeButton",
        "FontButton",      "GeocordButton", "JoinMap",        "PrnCanv",        "MoveRastrButton",
        "NomenklatButton", "N63Button",     "GranLineButton", "CalndrButton",   "AboutButton"};
    for (const char* name : order) {
        QAction* a = Action(name);
        ToolBar2->addAction(a);
        if (auto* button = qobject_cast<QToolButton*>(ToolBar2->widgetForAction(a))) {
            button->setObjectName(name);
            button->setFixedSize(23, 22);
            button->setAutoRaise(true);
        }
    }
    SpinEdit = new QSpinBox(ToolBar2);
    SpinEdit->setObjectName("SpinEdit");
    SpinEdit->setToolTip("Толщина линии");
    SpinEdit->setRange(1, 50);
    SpinEdit->setValue(1);
    // The boxes take the keyboard only when clicked into, and give it back to the picture
    // once the choice is made, so that keys meant for the map never change them.
    SpinEdit->setFocusPolicy(Qt::ClickFocus);
    ToolBar2->addWidget(SpinEdit);
    connect(SpinEdit, &QSpinBox::valueChanged, this, [this](int v) { SpinEdit1Change(v); });
    connect(SpinEdit, &QSpinBox::editingFinished, this, [this] {
        // Enter, not the focus leaving for another control.
        if (SpinEdit->hasFocus()) FocusPicture();
    });

    ComboBox1 = new QComboBox(ToolBar2);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setToolTip("Семантика");
    ComboBox1->setPlaceholderText("Семантика");
    ComboBox1->setFixedWidth(251);
    ComboBox1->setMaxVisibleItems(45);
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    ToolBar2->addWidget(ComboBox1);
    connect(ComboBox1, &QComboBox::activated, this, [this](int) {
        SelectSemantics();
        // After the list has closed, which hands the focus back to the box.
        QTimer::singleShot(0, this, [this] { FocusPicture(); });
    });
}

void TForm1::CreateCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ScrollBox1 = new QScrollArea(central);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::NoFocus);  // the window's keys scroll it
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    Image = new PictureView;
    Image->setObjectName("Image");
    Image->setFocusPolicy(Qt::ClickFocus);
    ScrollBox1->setWidget(Image);
    ScrollBox1->setWidgetResizable(false);
    layout->addWidget(ScrollBox1, 1);

    Image->MouseDown = [this](Qt::MouseButton b, QPoint p) { ImageMouseDown(b, p.x(), p.y()); };
    Image->MouseMove = [this](QPoint p) { ImageMouseMove(p.x(), p.y()); };
    Image->MouseUp = [this](Qt::MouseButton b, QPoint p) { ImageMouseUp(b, p.x(), p.y()); };

    MonthCalendar1 = new QCalendarWidget(ScrollBox1);
    MonthCalendar1->setObjectName("MonthCalendar1");
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MonthCalendar1->setGridVisible(true);
    MonthCalendar1->setLocale(QLocale(QLocale::Russian));  // month and day names in Russian
    MonthCalendar1->move(4, 4);
    MonthCalendar1->adjustSize();
    MonthCalendar1->hide();

    StatusBar2 = new StatusPanels({300, 270, 50, 50}, central);
    StatusBar2->setObjectName("StatusBar2");
    StatusBar1 = new StatusPanels({100, 50, 60, 250, 300, 250}, central);
    StatusBar1->setObjectName("StatusBar1");
    layout->addWidget(StatusBar2);
    layout->addWidget(StatusBar1);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// The creation handler: shared state, the default font, the classifier; the state the
// window starts in whatever the data files hold.
void TForm1::FormCreate() {
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    ws_.font = DefaultFont{};
    ws_.map = MapState{};
    ws_.view.ZoomStage = 0;
    ws_.sel.CurrentSemCode = -1;
    ws_.map.MapFileName.clear();
    ws_.map.NamesFileName.clear();
    ws_.TitlePrefix = "TRAVIK - Векторизатор ";
    ws_.view.RasterMode = false;
    ws_.sel.CurrentLayer = -1;
    ws_.map.ObjectCounter = -1;
    ws_.map.NodeCount = -1;
    ResetModes();
    FocusPicture();
    Timer1->start();
    Timer1Timer();
    // The classifier last: a missing or unreadable file is reported and leaves everything
    // above in its initial state.
    ws_.PicturesFileName = ws_.ProgramDir + "/sem5n.ris";
    SwitchScaleRange(5, true);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    Timer1->stop();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // A scroll key is taken here and goes no further, so it never comes back as seen.
        const bool seen = event == keyHandled_ && key->timestamp() == keyHandledTime_ &&
                          !IsScrollKey(key->key());
        // Only keys meant for this window (not for a dialog above it), and each press once:
        // the filter sees a key again as it propagates to the parents.
        if (!w) {
            if (watched == static_cast<QObject*>(windowHandle())) keyHandled_ = nullptr;  // a new press arrives
        } else if (!seen && ((w->window() == this && w == QApplication::focusWidget()) ||
                             (w == this && !QApplication::focusWidget()))) {
            keyHandled_ = event;
            keyHandledTime_ = key->timestamp();
            FormKeyDown(key->key());
            // The scroll keys move the picture and nothing else: a box of the tool bar
            // with the focus would otherwise change its entry or number on the same press.
            if (IsScrollKey(key->key())) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- the editor's interface ---------------------------------------------------------------

void TForm1::SetStatus1(int panel, const std::string& text) {
    if (panel >= 0 && panel < StatusBar1->Count()) StatusBar1->SetText(panel, Q(text));
}
void TForm1::SetStatus2(int panel, const std::string& text) {
    if (panel >= 0 && panel < StatusBar2->Count()) StatusBar2->SetText(panel, Q(text));
}

QAction* TForm1::ButtonAction(UiButton button) const {
    switch (button) {
        case UiButton::FindButton:
            return Action("FindButton");
        case UiButton::BlickButton:
            return Action("BlickButton");
        case UiButton::KfUv:
            return Action("KfUv");
        case UiButton::NachUzelButton:
            return Action("NachUzelButton");
        case UiButton::EndUzelButton:
            return Action("EndUzelButton");
        case UiButton::PiketButton1:
            return Action("PiketButton1");
        case UiButton::GeocordButton:
            return Action("GeocordButton");
        case UiButton::MoveRastrButton:
            return Action("MoveRastrButton");
    }
    return nullptr;
}

void TForm1::SetButtonDown(UiButton button, bool down) {
    ButtonAction(button)->setChecked(down);
    // The editor stops blinking as a command starts: the blink is taken off the picture
    // now, before the command draws (or deletes the object).
    if (button == UiButton::BlickButton && !down) EndBlinkPaint();
}
bool TForm1::IsButtonDown(UiButton button) const { return ButtonAction(button)->isChecked(); }
void TForm1::SetButtonEnabled(UiButton button, bool enabled) {
    ButtonAction(button)->setEnabled(enabled);
}

void TForm1::EnableObjectCommands(bool enabled) {
    // The commands on a found object.
    for (const char* name :
         {"DeleteButton", "ChangeButton", "ChangeSem", "MovPoinButton", "DelPointButton",
          "Udline", "IsertFagmBitton", "ChangDirection", "SloiChangeMenu", "zmknut",
          "RazmkMenu", "TurnObj", "DivideButton", "SuitButton", "LargeButton", "BringToFirst",
          "SendToLast", "PiketShowMenu", "DivPiketsMenu", "ParallelMenu", "JointUzelMenu",
          "ChangeOtmGor", "CreaCharsMenu", "DeleteCharsMenu", "CharsChangeMenu"})
        Action(name)->setEnabled(enabled);
}

void TForm1::EnableNodeCommands() {
    for (const char* name : {"ShowUzls", "SaveUzls", "SaveUzlsAs", "ChangeUzl", "UzlsShow"})
        Action(name)->setEnabled(true);
}

void TForm1::SetCursor(UiCursor cursor) {
    switch (cursor) {
        case UiCursor::Default:
            QApplication::restoreOverrideCursor();
            Image->unsetCursor();
            if (crossCursor_) Image->setCursor(CrossCursor());
            break;
        case UiCursor::HourGlass:
            QApplication::setOverrideCursor(Qt::WaitCursor);
            break;
        case UiCursor::HandPoint:
            Image->setCursor(Qt::PointingHandCursor);
            break;
    }
}

void TForm1::Repaint() { Image->update(); }

void TForm1::FocusPicture() { Image->setFocus(Qt::OtherFocusReason); }

int TForm1::ClientWidth() const { return width(); }
int TForm1::ClientHeight() const { return height() - menuBar()->height(); }

void TForm1::ScrollBy(int dx, int dy) {
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    h->setValue(h->value() + dx);  // the scroll bars keep the values within their ranges
    v->setValue(v->value() + dy);
}

void TForm1::MoveImageBy(int dx, int dy) {
    // Moving the picture by (dx, dy) inside the scroll box is scrolling the box the other
    // way; the scroll bars keep the picture reachable.
    ScrollBy(-dx, -dy);
}

}  // namespace travik
