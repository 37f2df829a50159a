// The main window's construction: the creation handler, the commands of the menus and the
// tool bar with their initial states, the central area and the status bars.
#include "app/MainWindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QStandardPaths>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/Icons.h"
#include "app/PictureView.h"
#include "platform/qt/ScanLayer.h"
#include "app/QtDialogs.h"
#include "geodesy/SheetOrientation.h"
#include "app/StatusPanels.h"
#include "platform/Error.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/ProgramDir.h"

namespace travik {

namespace {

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
        auto own = std::make_unique<QtDialogs>(this);
        own->SetMapFileName([this] { return ws_.map.MapFileName; });
        ownDialogs_ = std::move(own);
        dialogs_ = ownDialogs_.get();
    }
    screenWidth_ = options.ScreenWidth;
    printerDialog_ = options.PrinterDialog;
    if (screenWidth_ <= 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        screenWidth_ = screen ? screen->geometry().width() : 1024;
    }
    ws_.ProgramDir = options.ProgramDir;
    if (ws_.ProgramDir.empty()) {
        ws_.ProgramDir = ProgramDataDir();
    }
    stateDir_ = options.StateDir.empty() ? DefaultStateDir() : options.StateDir;
    lockOwner_ = options.LockAs.value_or(LockOwner::ThisProcess());
    {
        std::string userDir = options.UserDataDir;
        if (userDir.empty())
            userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
        // The installed data folder is the package's, read-only whatever the permissions
        // say (an administrator could write there): layer lists go to the user's folder.
        const std::string exeDir = ExecutableDir();
        const bool installed = std::filesystem::path(ws_.ProgramDir).lexically_normal() ==
                               std::filesystem::path(InstalledDataDir(exeDir)).lexically_normal();
        ws_.LayerDir = ChooseLayerDir(installed ? std::string() : ws_.ProgramDir, userDir);
        if (ws_.LayerDir.empty()) ws_.LayerDir = ws_.ProgramDir;  // the messages name it
    }
    editor_ = std::make_unique<Editor>(ws_, *this, *dialogs_);
    // Residuals over this many millimetres of paper are marked; a setting of the user's.
    editor_->ControlPoints().SetResidualLimitMm(
        QSettings("TRAVIK", "travik").value("orientation/residualLimitMm", kDefaultResidualLimitMm).toDouble());
    editor_->SetPictures(&pictures_);

    // "[*]" is where Qt shows the unsaved-changes mark ("*"), and nothing without changes.
    setWindowTitle("TRAVIK - Векторизатор[*]");
    setWindowIcon(QIcon(ProgramIcon(32)));
    resize(840, 428);
    editor_->SetClassifier(&classifier_);
    CreateMenus();
    Action("RedoMenu")->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    // "Выход" answers the desktop's own key too.
    Action("N6")->setShortcuts({QKeySequence("F10"), QKeySequence("Ctrl+Q")});
    AssignMnemonics();
    setAcceptDrops(true);
    CreateToolBar();
    CreateToolBarBoxes();
    ws_.display.CharsVisible = Action("ShowCharMenu")->isChecked();
    CreateCentralArea();
    // Keys reach the window first, whichever control has the focus.
    qApp->installEventFilter(this);
    doc_.Subscribe(follower_);
    FormCreate();
}

TForm1::~TForm1() {
    doc_.Unsubscribe(follower_);
    // Gone without a crash: the changes were saved or given up.
    doc_.StopJournal(true);
    ReleaseLock();
    unnamedMap_.clear();
    SweepUnnamedMaps();
    qApp->removeEventFilter(this);
    editor_->SetCanvas(nullptr);
    canvas_.reset();
}

QAction* TForm1::Action(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// The pen width and the semantics box, after the buttons.
void TForm1::CreateToolBarBoxes() {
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

    ScrollBox1 = new ViewArea(central);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::NoFocus);  // the window's keys scroll it
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    Image = new PictureView;
    Image->setObjectName("Image");
    Image->setAccessibleName("Карта");
    Image->setFocusPolicy(Qt::ClickFocus);
    ScrollBox1->SetView(Image);
    layout->addWidget(ScrollBox1, 1);

    Image->MouseDown = [this](Qt::MouseButton b, QPoint p) {
        RunGuarded([&] { ImageMouseDown(b, p.x(), p.y()); });
    };
    Image->MouseMove = [this](QPoint p) { RunGuarded([&] { ImageMouseMove(p.x(), p.y()); }); };
    Image->MouseUp = [this](Qt::MouseButton b, QPoint p) {
        RunGuarded([&] { ImageMouseUp(b, p.x(), p.y()); });
    };
    Image->Wheel = [this](int steps, QPoint at) { RunGuarded([&] { ZoomStep(steps, at); }); };
    Image->Pan = [this](int dx, int dy) { RunGuarded([&] { PanBy(dx, dy); }); };
    ScrollBox1->Scrolled = [this](int x, int y) { RunGuarded([&] { PanTo(x, y); }); };
    ScrollBox1->Resized = [this] { RunGuarded([&] { ShowView(false); }); };

    MonthCalendar1 = new QCalendarWidget(ScrollBox1);
    MonthCalendar1->setObjectName("MonthCalendar1");
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MonthCalendar1->setGridVisible(true);
    MonthCalendar1->setLocale(QLocale(QLocale::Russian));  // month and day names in Russian
    MonthCalendar1->move(4, 4);
    MonthCalendar1->adjustSize();
    MonthCalendar1->hide();

    StatusBar2 = new StatusPanels({300, 270, 50, 50, 160}, central);
    StatusBar2->setObjectName("StatusBar2");
    StatusBar2->setAccessibleName("Найденный объект");
    StatusBar2->SetPanelNames({"Текущий слой", "Характеристики объекта", "Слой объекта",
                               "Номер объекта", "Фильтр слоев"});
    StatusBar1 = new StatusPanels({100, 50, 60, 250, 300, 250}, central);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setAccessibleName("Строка состояния");
    StatusBar1->SetPanelNames({"Масштаб", "Время", "Указатель", "Ход операции, текст объекта",
                               "Подсказка", "Измерения"});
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
    doc_.StopJournal(true);
    ReleaseLock();
    if (keepWindowState_) {
        QSettings s("TRAVIK", "travik");
        s.setValue("window/geometry", saveGeometry());
        s.setValue("window/state", saveState());
    }
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Space held over the picture: a left drag pans.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched == Image) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            Image->SetSpaceHeld(event->type() == QEvent::KeyPress);
    }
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
            RunGuarded([&] { FormKeyDown(key->key()); });
            // The scroll keys move the picture and nothing else: a box of the tool bar
            // with the focus would otherwise change its entry or number on the same press.
            if (IsScrollKey(key->key())) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FocusPicture() { Image->setFocus(Qt::OtherFocusReason); }

}  // namespace travik
