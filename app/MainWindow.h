// The main window: menus and tool bar, the picture in its scroll box, both status bars, the
// view commands (zoom, redraw, the timer), the file commands, the raster backdrop, the
// semantics box and the object layer. The mouse and keys of the picture go to the editor.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandTable.h"
#include "app/ValidateForm.h"
#include "app/VectorizeForm.h"
#include "app/WindowDialogs.h"
#include "editor/Editor.h"
#include "editor/EditorUi.h"
#include "model/EditJournal.h"
#include "model/MapDocument.h"
#include "model/Workspace.h"
#include "platform/MapLock.h"
#include "symbology/Classifier.h"
#include "platform/qt/SheetRaster.h"
#include "symbology/Pictures.h"
#include "symbology/Redraw.h"

class QAction;
class QCalendarWidget;
class QComboBox;
class QMenu;
class QSpinBox;
class QPrinter;
class QTimer;
class QToolBar;

namespace travik {

class PictureView;
class ScanLayer;
class ViewArea;
class QtCanvas;
class StatusPanels;

// What a command on the found object says while none is found.
inline constexpr const char* kFindObjectFirst =
    "Сначала найдите объект: кнопка «Искать объект» и щелчок по его линии или контуру.";

// The filters of the window's map file dialogs, in the form Qt's file dialogs take: the
// open dialog (OpenDialog1) and the save dialog (SaveDialog1). Every command that shows one
// of these dialogs, the node file commands too, offers the same filter.
std::string OpenMapDialogFilter();
std::string SaveMapDialogFilter();
// The formats offered by the save dialog of "Экспорт в ГИС...".
extern const char* const kGisExportFilter;

// The recovery journals' folder in the user's application data.
std::string DefaultStateDir();

struct TForm1Options {
    WindowDialogs* DialogPort = nullptr;  // null: real dialogs and message boxes
    int ScreenWidth = 0;     // the width the view is fitted to; 0: the primary screen's
    std::string ProgramDir;  // empty: found from the current and the executable's folder
    std::string StateDir;    // the recovery journals' folder; empty: the user's state folder
    // The user's own folder for layer lists when ProgramDir is read-only; empty: the
    // platform's application data location.
    std::string UserDataDir;
    // The printer dialog of "Печать" over the printer set up for the print; true when the
    // operator confirms. Null: Qt's own printer dialog.
    std::function<bool(QPrinter&)> PrinterDialog;
    // The process the window's map locks name; none: this process. Tests give two windows
    // of one process different ones.
    std::optional<LockOwner> LockAs;
};

class TForm1 : public QMainWindow, public EditorUi {
public:
    explicit TForm1(const TForm1Options& options = {});
    ~TForm1() override;

    Workspace& ws() { return ws_; }
    Editor& editor() { return *editor_; }
    WindowDialogs& dialogs() { return *dialogs_; }

    // Every menu item and tool button by its name ("OpenFile", "KfUv", ...); a sub-menu by
    // the name of the item that opens it ("OrntMenu"). Null for an unknown name.
    QAction* Action(const QString& name) const;
    // The window's frame: the scan, the map and the tools' marks as the window shows them,
    // window pixels from its top-left corner. Until the window is first shown it holds the
    // view's whole picture.
    const QImage& Picture() const { return picture_; }

    // Map changes not yet written: the steps since each part was saved, and changes marked
    // without a step; saving clears them.
    void SetModified(bool objects, bool names = false, bool nodes = false);
    bool IsModified() const;
    bool PartModified(MapPart part) const;
    MapDocument& document() { return doc_; }

    // "Отменить" and "Повторить" of "Редактор".
    void UndoClick();
    void RedoClick();
    // At start: the newest journal a crash left is offered, and the map opened with it.
    void OfferRecoveryAtStart();
    // Whether the open map was opened read-only, another window having it open.
    bool ReadOnlyMap() const { return readOnly_; }
    // The title as the window shows it: "*" where the unsaved-changes mark goes.
    QString ShownTitle() const;

    // Commands.
    void OpenFileClick();
    // "Открыть" once the dialog has answered (empty: cancelled), with the steps that
    // follow either way; OpenMap is the part that opens the chosen file.
    void OpenMapCommand(const std::string& path);
    bool OpenMap(const std::string& path);
    void SaveFileClick();
    void SaveAs1Click();
    void OpenRastrClick();
    void LoadRaster(const std::string& path);  // "Растр"/"Открыть" once a file is chosen
    // The orientation saved beside a scan being opened, when there is one.
    void ReadScanOrientation(const std::string& path);
    // "Выполнить ориентирование": the computation, then the view fitted to its bounds.
    void OrnExecuteClick();
    WorldFileSides RasterSideFiles() const;  // the .prj, .aux.xml and size for the world file
    SheetChoice PassportSheet() const;
    // "Экспорт в ГИС...": the save dialog, then the export through GDAL.
    void GisExportClick();
    // The raster last loaded (empty: none), beside which its world file goes.
    const std::string& RasterFileName() const { return rasterFileName_; }
    void ImagePropClick();
    void VectButtonClick();
    void MoveRastrButtonClick();
    void KfUvClick();
    void KfUmClick();
    // The view (app/MainWindowView.cpp): the wheel's and the keys' steps of √2 about a
    // window pixel, panning by window pixels (the picture follows the hand), "Показать весь
    // лист" and "1:1" (one scan pixel to a screen pixel; over the map its fitted scale).
    static constexpr double kZoomStep = 1.4142135623730951;
    void ZoomStep(int steps, QPoint at);
    void ZoomStep(int steps);  // about the window's centre
    void PanBy(int dx, int dy);
    void PanTo(int originX, int originY);
    void ViewFitClick();
    void ViewOneToOneClick();
    // The size of the view's whole picture: the bounds at ViewScale, or the scan at its zoom.
    QSize ViewExtent() const;
    // Redraws of the whole frame so far (a benchmark's and a test's count).
    int FrameRedraws() const { return frameRedraws_; }
    // The bytes of the window-sized pictures the view holds: the frame and the kept one.
    std::size_t HeldPictureBytes() const {
        return static_cast<std::size_t>(picture_.sizeInBytes() + mapLayer_.sizeInBytes());
    }
    void Redraw() override;
    void Redraw(bool byLayers);
    void BlickButtonClick();
    // "Искать объект" pressed down arms finding; raised again it ends finding and the
    // blinking of the object found, which is left in its own sign.
    void FindButtonClick();
    void Timer1Timer();
    void PaintBlink();
    void StartBlinkAtOnce();
    void EndBlinkPaint();
    void SloyShowButtonClick();
    void SloiChangeMenuClick();
    void ColorButtonClick();  // "Изменить цвет"
    void SemnShowClick();
    void CalndrButtonClick();
    void AboutButtonClick();
    void PrnCanvClick();  // "Печать"
    void AutoCadMenuClick();        // "Экспорт в  AutoCad"
    void AcadNastrSloyMenuClick();  // "Настройка слоев"
    void PsprtClick();              // "Паспорт"
    void InfoFileMenuClick();       // "Информация"
    void JoinMapClick();            // "Соединить карты"
    // "Проверка карты" of "Редактор" (app/ValidateCommand.cpp): the list of problems beside
    // the window, null until first shown.
    void ValidateMapClick();
    // "Привязка к объектам" and "Допуск привязки..." of "Опции" (app/SnapMenu.cpp).
    void SnapMenuClick();
    void SnapToleranceMenuClick();
    TValidateForm* ValidateForm() const { return validateForm_.get(); }
    void NomenklatButtonClick();    // "42"
    void N63ButtonClick();          // "63"
    // "42" and "63": the scale, the nomenclature, then the trapezium window.
    void SheetCornersCommand(int system);
    void ShowCushesClick();         // "Слои", "Показать"
    void FormCushesClick();         // "Слои", "Формировать"
    void SloyOtklClick();           // "Слои", "Отключить/Включить"
    void KlsfktrClick();            // "Опции", "Классификатор"
    // "Векторизовать слой" and "Отметки горизонталей" of "Создать объект".
    void VectorizeClick();
    void ContourElevationsClick();
    TVectorizeForm* VectorizeForm() const { return vectorizeForm_; }
    const Classifier& classifier() const { return classifier_; }
    const PictureFile& pictures() const { return pictures_; }
    // Objects only, through the code filter, on a white page; then the filter is on.
    void RedrawByLayers();
    // The check of "Отключить/Включить" and the status bar follow CodeFilterOn.
    void ShowCodeFilterState();
    // "Формирование объектов" of "Опции" shows or hides the menu "Формировать объект";
    // its "Отмена" clears the semantics box as well.
    void ToolsCreClick();
    void CancelNewObjClick();
    // The composing commands offered, ticked and shown as the editor's composing stands.
    void ShowComposeState();
    void CursCroisClick();
    void CursDefaultClick();
    void Escale5Click();
    void Escale10Click();
    void SelectSemantics();  // the semantics box's choice
    void SpinEdit1Change(int value);

    // The picture's mouse and the window's keys, each handed on in one place.
    void ImageMouseDown(Qt::MouseButton button, int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp(Qt::MouseButton button, int x, int y);
    void FormKeyDown(int key);

    void ResetModes();
    // The keyboard goes to the picture (the tool-bar boxes give it back after a choice).
    void FocusPicture();

    // EditorUi (EditorPort.cpp; Redraw and ZoomToRectangle are the view's own).
    void EnableObjectCommands(bool enabled) override;
    void EnableNodeCommands() override;
    void SetStatus1(int panel, const std::string& text) override;
    void SetStatusTip1(int panel, const std::string& tip) override;
    void SetStatus2(int panel, const std::string& text) override;
    std::string StatusText1(int panel) const override;
    std::string StatusText2(int panel) const override;
    void SetButtonDown(UiButton button, bool down) override;
    bool IsButtonDown(UiButton button) const override;
    void SetButtonEnabled(UiButton button, bool enabled) override;
    void SetCursor(UiCursor cursor) override;
    void Repaint() override;
    void MapChanged() override;
    void NamesChanged() override;
    void NodesChanged() override;
    void NamesSaved() override;
    void NodesSaved() override;
    void ZoomToRectangle(TGn first, TGn second) override;
    void MoveImageBy(int dx, int dy) override;
    void ScrollBy(int dx, int dy) override;
    void ShowSnapMarker(const SnapTarget& target) override;
    int ClientWidth() const override;
    int ClientHeight() const override;

    QToolBar* ToolBar2 = nullptr;
    QSpinBox* SpinEdit = nullptr;
    QComboBox* ComboBox1 = nullptr;
    ViewArea* ScrollBox1 = nullptr;
    PictureView* Image = nullptr;
    QCalendarWidget* MonthCalendar1 = nullptr;
    StatusPanels* StatusBar2 = nullptr;  // upper
    StatusPanels* StatusBar1 = nullptr;  // lower
    QTimer* Timer1 = nullptr;

    // "Последние файлы" of "Файл": the maps opened or saved last, newest first, at most
    // kRecentFiles, kept between runs.
    static constexpr int kRecentFiles = 8;
    std::vector<std::string> RecentFiles() const;
    void AddRecentFile(const std::string& path);
    // The window's size, place and tool bar as the last run left them (maximized the first
    // time); from then on they are kept when the window closes.
    void RestoreWindowState();
    // Maps and scans dropped on the window: a map is opened, a picture loaded as the scan.
    void OpenDropped(const std::vector<std::string>& paths);
    static bool Droppable(const std::string& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // The command tables, one a menu and one the tool bar, and what is built from them.
    CommandRow FileMenu();
    CommandRow RastrMenu();
    CommandRow NodesMenu();
    CommandRow CreateObjectMenu();
    CommandRow CharsMenu();
    CommandRow EditMenu();
    CommandRow NamesMenu();
    CommandRow OptionsMenu();
    CommandRow LayersMenu();
    CommandRow ScaleMenu();
    CommandRow OrientationMenu();
    CommandRow FormObjectMenu();
    std::vector<CommandRow> ToolBarCommands();
    // An editor command as a handler, the picture shown again after it.
    std::function<void()> Ed(void (Editor::*command)());
    // A tool's command as a handler: the button reports to the tool that owns it.
    template <class T>
    std::function<void()> Ed(T& (Editor::*tool)(), void (T::*command)()) {
        return Shown([this, tool, command] { (((*editor_).*tool)().*command)(); });
    }
    // `command` with the picture shown again and the edit commands refreshed after it.
    std::function<void()> Shown(std::function<void()> command);
    // `command` as the window runs it: running out of memory on the way stops it with a
    // message instead of ending the program (what it changed so far is an undoable step).
    std::function<void()> Guarded(std::function<void()> command);
    void RunGuarded(const std::function<void()>& command);
    // A command on the object found: said to need one while none is found.
    std::function<void()> OnFoundObject(std::function<void()> command);
    bool objectFound_ = false;  // the commands on a found object are offered
    // A composing command: Ed, then the menu shows the composing's state.
    std::function<void()> Composing(void (ComposeTool::*command)());
    QAction* MakeCommand(const CommandRow& row);
    void BuildMenu(QMenu* parent, const CommandRow& menu);
    void CreateMenus();
    void CreateToolBar();
    void CreateToolBarBoxes();
    void CreateCentralArea();
    QAction* ButtonAction(UiButton button) const;

    // Replaces the picture (and the canvas over it).
    void SetPicture(QImage picture);
    // The frame's size for the view: the window's part of the whole picture, or the whole
    // picture before the window is shown.
    QSize FrameSizeFor(QSize extent) const;
    // The frame sized to the window and the view, the origin held within the picture and
    // the scroll bars set from them; throws TravikError when a frame cannot be had.
    void FitFrame();
    // The view changed: the frame fitted, drawn anew and the scale shown. Not `always`: the
    // window changed size, and the frame is drawn only when it changed with it.
    void ShowView(bool always = true);
    // The scan under the map, at the view's zoom and origin.
    void PaintScanLayer();
    void ShowViewScale(int width);
    // ViewScale or RasterZoom `steps` steps of √2 on, counted from the last scale set
    // otherwise.
    void StepZoom(int steps);
    int zoomSteps_ = 0;
    long double zoomBase_ = 0;
    long double zoomScale_ = 0;  // the scale the last step set
    bool zoomRaster_ = false;
    // The view a wheel step left, and the point it holds under the pointer (a scan position
    // or a ground point).
    struct ZoomState {
        int OriginX = 0, OriginY = 0;
        long double Scale = 0;
        double Zoom = 0;
        bool Raster = false;
        QPoint At;
        bool operator==(const ZoomState&) const = default;
    };
    ZoomState zoomAfter_;
    bool zoomAnchored_ = false;
    std::pair<double, double> zoomAnchor_;
    int frameRedraws_ = 0;
    // The frame as the last redraw left it, before any tool laid its marks on it, and the
    // view and map state it shows: a pan within the window moves it and draws only the
    // strips it uncovers. Null when it does not stand for the map as shown.
    QImage mapLayer_;
    struct LayerKey {
        double XMax = 0, XMin = 0, YMax = 0, YMin = 0;
        long double Scale = 0;
        double Zoom = 0;
        bool Raster = false;
        std::uint64_t MapState = 0;
        bool operator==(const LayerKey&) const = default;
    };
    LayerKey layerKey_;
    bool shownByLayers_ = false;  // the last redraw was "by layers"
    LayerKey CurrentLayerKey() const;
    // Moves the kept frame for an origin moved by (dx, dy) and draws what it uncovers; false
    // when there is no kept frame for this view.
    bool ShiftKeptLayer(int dx, int dy);
    // The positions of the objects that may draw on the frame's pixels `pixels`, from the
    // find index; null when every object is to be drawn.
    const std::vector<std::int32_t>* ObjectsNear(const QRect& pixels);
    // The scan and the map for the frame's pixels `part`, drawn into `into` there.
    void DrawFramePart(QImage& into, const QRect& part);
    RedrawOptions FrameRedrawOptions(bool byLayers);
    QPoint dragApplied_;  // the drag of "Перемещение изображения" applied so far
    void FillPictureWhite();
    void ScrollToTopLeft();
    void ShowScale(int width);
    void SetTitle(const std::string& path);
    void DescribePicture();
    void FillSemanticsBox();
    // The blank picture of a view; throws TravikError (prefixed with `source` when given)
    // when the view asks for a picture beyond the program's limits or the memory left.
    QImage MakeViewPicture(const ViewState& view, const std::string& source);
    void SwitchScaleRange(int range, bool startUp);
    // Asks what to do with unsaved changes; false when the operator keeps the window as it
    // is (Cancel, or a save that did not happen).
    bool MaybeSave();
    // The parts of the map just written, or given up; the title's mark follows.
    void MarkSaved(bool objects, bool names = false, bool nodes = false);
    void Report(const std::string& text);
    bool SaveAll();
    // Writes the parts of the map that changed (the objects also unchanged with
    // `objectsAlways`), first asking where the map goes when it has no file of its own;
    // false when something was not written.
    bool SaveMap(bool objectsAlways);
    // The map's file from now on; the title shows it once it is written.
    void NameMap(const std::string& path);
    bool titleFollows_ = false;

    Workspace ws_;
    MapDocument doc_{ws_.map};
    // The window's panels, picture and title follow the map document (DocumentNotices.cpp).
    class DocumentFollower final : public MapListener {
    public:
        explicit DocumentFollower(TForm1& window) : w_(window) {}
        void MapClosed(MapState& map) override;
        void MapChanged(MapState& map, const MapChange& change) override;
        void ModifiedChanged(MapState& map, unsigned parts) override;

    private:
        TForm1& w_;
    };
    DocumentFollower follower_{*this};
    std::string stateDir_;  // where the recovery journals are
    unsigned unrecorded_ = 0;  // parts changed without a step
    std::array<std::uint64_t, 3> notedState_{};
    std::optional<JournalContents> pendingRecovery_;
    std::string journalErrorShown_;
    // The map's lock (MapLockWindow.cpp): the lock file this window holds, none when
    // the map is open read-only or no lock could be made; what the map's files were when
    // read or last written.
    enum class OpenAs { Writable, ReadOnly, Cancelled };
    OpenAs LockForOpening(const std::string& path);
    // The lock of the map just opened (or, failed, let go of again).
    void KeepLockOf(const std::string& path, OpenAs as, bool opened);
    void ReleaseLock();
    // Before a map file is written: false when the map is open read-only, or the file was
    // changed on disk since it was read and the operator does not want it overwritten.
    bool MayWrite(const std::string& path);
    void StampWritten(const std::string& path);
    void StampMapFiles();
    // "Сохранить как..." under a name whose lock is another's is refused.
    bool LockForSavingAs(const std::string& path);
    LockOwner lockOwner_;
    std::string lockPath_;
    bool readOnly_ = false;
    std::map<std::string, FileStamp> stamps_;
    void StepThroughHistory(bool back);
    void RefreshEditCommands();
    void NoteChange(MapPart part);
    void StartJournal(std::optional<JournalContents> recovered);
    // The first change of a map whose journal has not started (one with no name, or on a
    // scan) starts it; a map without a file of its own is given a name in the journal's
    // folder first, with the orientation it is drawn in beside it.
    void EnsureJournal();
    // The name the journal knows the map by: its file, or the one given in the journal's
    // folder to a map that has none yet (empty before its first change).
    std::string JournalMapName() const;
    bool IsUnnamedMap(const std::string& path) const;
    // Removes what the journal's folder holds of maps without a name whose journals are gone.
    void SweepUnnamedMaps();
    // The map has a file of its own: opened from one or saved into one. A scan loaded with
    // no map open, and the window before any map, have none, and saving asks where it goes.
    bool mapHasFile_ = false;
    std::string unnamedMap_;   // the ".bim" path given in the journal's folder, or empty
    std::string journalTried_;  // the map name a journal was last started for
    // The journal of the map at `mapPath`, when there is one to offer and the operator takes
    // it; `asked` tells whether the question was put.
    std::optional<JournalContents> OfferRecovery(const std::string& mapPath, bool* asked = nullptr);
    // The key press last handed to FormKeyDown, so that the same press, going on to the
    // parents of a control that ignored it, is not handled again (a message box opened
    // meanwhile leaves no control with the focus, which would otherwise let the window
    // itself take it as a press of its own).
    const QEvent* keyHandled_ = nullptr;
    unsigned long keyHandledTime_ = 0;
    Classifier classifier_;
    PictureFile pictures_;
    std::unique_ptr<WindowDialogs> ownDialogs_;
    WindowDialogs* dialogs_ = nullptr;
    std::function<bool(QPrinter&)> printerDialog_;
    std::unique_ptr<Editor> editor_;
    int screenWidth_ = 0;

    QImage picture_;
    bool keepWindowState_ = false;  // set once RestoreWindowState ran
    void RebuildRecentMenu();
    void AssignMnemonics();
    std::string rasterFileName_;
    SheetRaster sheet_;  // the raster as loaded, kept compact for tracing
    // The window's part of the sheet painted from the compact sheet; none without a sheet.
    std::unique_ptr<ScanLayer> scanLayer_;
    QSize ScanSize() const { return sheet_.Size(); }
    std::unique_ptr<QtCanvas> canvas_;
    // What the blink painted over: the object, the positions and pen width it was painted
    // with, and the picture as it was beneath, in small pieces along the stroke. Blinking
    // ends by putting those pixels back, so no blink colour outlives it (a wide pen, parts
    // of a stroke the sign does not cover, an object deleted meanwhile).
    struct BlinkUnder {
        const TObj* Object = nullptr;
        TNn Points;
        int PenWidth = 0;
        std::vector<std::pair<QRect, QImage>> Pieces;
    };
    BlinkUnder blinkUnder_;
    // The map check's list and the state of the map it was made in.
    std::unique_ptr<TValidateForm> validateForm_;
    std::vector<MapProblem> problems_;
    struct CheckedState {
        std::uint64_t State = 0;
        std::string Map;
        size_t Objects = 0;
    } checked_;
    void RecheckMap(const std::string& note = {});
    bool ProblemsCurrent() const;
    void ShowProblem(int row);
    void MendMapProblems();
    void SaveUnderBlink(const TObj& obj);
    void RestoreUnderBlink();
    std::map<QString, QAction*> actions_;

    bool crossCursor_ = false;  // "Курсор - крест" chosen

    // The presses "Векторизовать слой" and "Отметки горизонталей" ask for on the picture,
    // taken before the editor's; the dialog of the first.
    ScanPicks picks_;
    QPointer<TVectorizeForm> vectorizeForm_;
    void ShowScanPicks();
    bool ScanPickPress(Qt::MouseButton button, int x, int y);
    bool ScanPickMove(int x, int y);
    bool ScanPickRelease(Qt::MouseButton button, int x, int y);
    void ContourLineDrawn(QPoint a, QPoint b);
};

}  // namespace travik
