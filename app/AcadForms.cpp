/*
 * Collects the choices for a DXF export and edits the list of layers that the export offers. The
 * export dialog reads the layer list once, while it is built, and turns a click of its run button
 * into a scale, a set of ticked layers, a file name and then one of two export calls. The set-up
 * dialog changes the same kDxfLayerList and rereads it after saving or deleting a layer. A
 * TravikError from reading, building, exporting or changing layers ends here as a message, and the
 * dialog stays usable.
 */
#include "app/AcadForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/WaitCursor.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfGround.h"
#include "dxf/DxfLayerSetup.h"
#include "app/WindowDialogs.h"
#include "gis/MapCrs.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "symbology/LayerLists.h"

namespace travik {

namespace {

// Both conversions go through UTF-8, so Russian layer names survive the trip between the widgets
// and the std::string functions.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Caption i belongs to the button with id i, and OkBitBtnClick() uses that id as an index into
// kDxfScales. The two arrays must keep the same order and length; id 1, for example, is the button
// "1:1000".
const char* const kScaleCaptions[10] = {"1:500",    "1:1000",   "1:2000",    "1:5000",
                                        "1:10 000", "1:25 000", "1:50 000",  "1:100 000",
                                        "1:200 000", "1:500 000"};

}  // namespace

// Fills the layer list last, after the widgets and connections exist, so a missing or unreadable
// list still leaves a complete dialog with no layers in it. Any message about the list appears
// before the caller reaches exec().
TACadForm::TACadForm(Workspace& ws, WindowDialogs& dialogs, DxfProgressPanel progress, QWidget* parent)
    : QDialog(parent), ws_(ws), dialogs_(dialogs), progress_(std::move(progress)) {
    setWindowTitle("Экспорт в AutoCad");
    auto* scales = new QGroupBox("Масштаб", this);
    auto* scaleLayout = new QVBoxLayout(scales);
    RadioGroup1 = new QButtonGroup(this);
    // No scale is checked here, so the user has to choose one before the export goes on.
    for (int i = 0; i < 10; ++i) {
        ScaleButtons[i] = new QRadioButton(kScaleCaptions[i], scales);
        RadioGroup1->addButton(ScaleButtons[i], i);
        scaleLayout->addWidget(ScaleButtons[i]);
    }
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    ColorCheck = new QCheckBox("Цвет по слою", this);
    ColorCheck->setChecked(true);
    auto* coords = new QGroupBox("Координаты", this);
    auto* coordsLayout = new QVBoxLayout(coords);
    SheetCoordsButton = new QRadioButton("Листа: десятые доли миллиметра от угла вида", coords);
    GroundCoordsButton = new QRadioButton("Местности: метры в системе карты, с файлом системы координат рядом", coords);
    SheetCoordsButton->setChecked(true);
    coordsLayout->addWidget(SheetCoordsButton);
    coordsLayout->addWidget(GroundCoordsButton);
    OkBitBtn = new QPushButton("Выполнить", this);
    OkBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton("Отмена", this);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Слои", this));
    right->addWidget(CheckListBox1);
    right->addWidget(ColorCheck);
    right->addWidget(coords);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBitBtn);
    buttons->addWidget(CancelBitBtn);
    auto* top = new QHBoxLayout;
    top->addWidget(scales);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });

    const std::string list = LayerListToRead(LayerFoldersOf(ws_), kDxfLayerList);
    if (!FileExists(list)) {
        dialogs_.ShowMessage(kDxfNoLayers);
        return;
    }
    try {
        for (const std::string& name : ReadLayerList(list)) {
            auto* item = new QListWidgetItem(Q(name), CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Layers start ticked, so leaving the list alone exports them all.
            item->setCheckState(Qt::Checked);
        }
    } catch (const TravikError& e) {
        dialogs_.ShowMessage(e.what());
    }
}

// Checks the choices in order and stops at the first one missing. The scale and the layers are
// stored before the file name is asked for, so giving up in the file dialog writes nothing but
// leaves the new values in ExportScale() and DxfLayerList().
void TACadForm::OkBitBtnClick() {
    // checkedId() is -1 while no button of the group is checked; the test below keeps that value
    // from becoming an array index.
    const int chosen = RadioGroup1->checkedId();
    if (chosen < 0) {
        dialogs_.ShowMessage(kDxfNoScale);
        return;
    }
    exportScale_ = kDxfScales[chosen];
    std::vector<std::string> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.push_back(S(CheckListBox1->item(i)->text()));
    try {
        layers_ = BuildDxfLayerList(LayerFoldersOf(ws_), ticked);
    } catch (const TravikError& e) {
        // Without this, DxfLayerList() would still return the layers of an earlier run after a
        // failed build.
        layers_.clear();
        dialogs_.ShowMessage(e.what());
        return;
    }
    const std::string out = dialogs_.SaveDxfFileName(DefaultDxfPath(ws_.map.MapFileName));
    if (out.empty()) return;
    const bool ground = GroundCoordsButton->isChecked();
    std::string failure, note;
    {
        // The cursor and the progress panel are held only for this block. A TravikError is caught
        // inside it, so End still runs, and the texts are carried out in variables to be shown
        // afterwards.
        WaitCursor wait;
        // The callbacks may be unset, and calling an empty std::function would throw.
        if (progress_.Begin) progress_.Begin();
        try {
            if (ground) {
                DxfGroundOptions o;
                o.ExportScale = exportScale_;
                o.ColorByLayer = ColorCheck->isChecked();
                o.Progress = progress_.Set;
                const MapCrs crs = MapCrsOf(ws_.map, ws_.view);
                // An Epsg of zero means the map's system is not known. The export still runs, with
                // an empty projection text.
                const std::string prj = crs.Epsg ? EsriPrjText(crs.Epsg) : std::string();
                ExportGroundDxfFile(ws_.map, layers_, out, prj, o);
                // Reached only when the export did not throw, so a failure is never followed by
                // the note about the missing .prj.
                if (!crs.Epsg)
                    note = "Система координат карты не определена (" + crs.Reason +
                           "): файл .prj не записан.";
            } else {
                DxfExportOptions o;
                o.ExportScale = exportScale_;
                o.ColorByLayer = ColorCheck->isChecked();
                o.Progress = progress_.Set;
                ExportDxfFile(ws_.map, ws_.view, layers_, ws_.ProgramDir, out, o);
            }
        } catch (const TravikError& e) {
            failure = e.what();
        }
        if (progress_.End) progress_.End();
    }
    // Shown with the normal cursor, once the status bar shows text again.
    if (!failure.empty()) dialogs_.ShowMessage(failure);
    if (!note.empty()) dialogs_.ShowInformation(note);
}

// Resets the results before closing, so after this button ExportScale() is 0 and DxfLayerList() is
// empty.
void TACadForm::CancelBitBtnClick() {
    exportScale_ = 0;
    layers_.clear();
    reject();
}

// Keeps the classifier and the dialog port by reference, so both must outlive the dialog; the
// layer folders are copied.
TAcadSloiFrm::TAcadSloiFrm(const LayerFolders& programDir, const Classifier& classifier,
                           WindowDialogs& dialogs, QWidget* parent)
    : QDialog(parent), programDir_(programDir), classifier_(classifier), dialogs_(dialogs) {
    setWindowTitle("AcadSloiFrm");
    ListBox2 = new QListWidget(this);
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row i of the list is entry i of the classifier. SaveButtonClick() passes row numbers on as
    // entry numbers, so the list must not be sorted or filtered.
    for (const std::string& name : classifier_.Names) ListBox2->addItem(Q(name));
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    // The text cannot be edited but has to stay selectable, because the selection is how a layer
    // is named for saving, recolouring and deleting.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Edit1 = new QLineEdit(this);
    SaveButton = new QPushButton("Сохранить", this);
    DeleteButton = new QPushButton("Удалить", this);
    ColorGrid1 = new QWidget(this);
    ColorGrid1->setObjectName("ColorGrid1");
    auto* grid = new QGridLayout(ColorGrid1);
    grid->setSpacing(2);
    const auto& colors = ColorGridColors();
    for (int i = 0; i < 16; ++i) {
        const TColor c = colors[i].Color;
        ColorCells[i] = new QPushButton(ColorGrid1);
        ColorCells[i]->setObjectName(colors[i].Name);
        ColorCells[i]->setToolTip(colors[i].Name);
        ColorCells[i]->setFixedSize(28, 28);
        // A TColor holds red in its lowest byte, then green, then blue: 0x00FF8000 gives rgb(0,
        // 128, 255).
        ColorCells[i]->setStyleSheet(QString("background-color: rgb(%1, %2, %3); border: 1px solid gray;")
                                         .arg(c & 0xFF)
                                         .arg((c >> 8) & 0xFF)
                                         .arg((c >> 16) & 0xFF));
        // Four cells to a row: cell 6 goes to row 1, column 2.
        grid->addWidget(ColorCells[i], i / 4, i % 4);
        connect(ColorCells[i], &QPushButton::clicked, this, [this, i] { ColorGrid1Click(i); });
    }
    Edit2 = new QLineEdit(this);
    ChangeColButton = new QPushButton("Изменить цвет", this);
    CloseButton = new QPushButton("&Закрыть", this);

    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel("Существующие слои", this));
    middle->addWidget(RichEdit1, 1);
    middle->addWidget(new QLabel("Название слоя", this));
    middle->addWidget(Edit1);
    auto* layerButtons = new QHBoxLayout;
    layerButtons->addWidget(SaveButton);
    layerButtons->addWidget(DeleteButton);
    middle->addLayout(layerButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(ColorGrid1);
    right->addWidget(new QLabel("Цвет", this));
    right->addWidget(Edit2);
    right->addWidget(ChangeColButton);
    right->addStretch();
    right->addWidget(CloseButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListBox2, 2);
    layout->addLayout(middle, 1);
    layout->addLayout(right);
    resize(900, 520);

    // An empty selection is ignored, so clicking in the list or reloading it does not wipe a name
    // already in the box.
    connect(RichEdit1, &QPlainTextEdit::selectionChanged, this, [this] {
        const QString selected = RichEdit1->textCursor().selectedText();
        if (!selected.isEmpty()) Edit1->setText(selected);
    });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(ChangeColButton, &QPushButton::clicked, this, [this] { ChangeColButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    LoadLayerList();
    Edit1->clear();
}

// Replaces the whole text, but only once the list has been read; after an error the previous names
// stay on view.
void TAcadSloiFrm::LoadLayerList() {
    try {
        const std::vector<std::string> names = ReadLayerList(LayerListToRead(programDir_, kDxfLayerList));
        QStringList lines;
        for (const std::string& n : names) lines << Q(n);
        RichEdit1->setPlainText(lines.join('\n'));
    } catch (const TravikError& e) {
        dialogs_.ShowMessage(e.what());
    }
}

void TAcadSloiFrm::ColorGrid1Click(int index) { Edit2->setText(ColorGridColors()[index].Name); }

// Needs a name and a colour. The rows selected are collected first and then deselected, so after a
// refusal by the command the entries have to be chosen again, while the name and colour are still
// in their boxes. After success only the name is cleared, and the colour stays for the next layer.
void TAcadSloiFrm::SaveButtonClick() {
    const std::string name = S(Edit1->text()), colour = S(Edit2->text());
    if (name.empty()) return dialogs_.ShowMessage(kNoLayerName);
    if (colour.empty()) return dialogs_.ShowMessage(kNoLayerColor);
    std::vector<int> selected;
    for (int i = 0; i < ListBox2->count(); ++i)
        if (ListBox2->item(i)->isSelected()) selected.push_back(i);
    ListBox2->clearSelection();
    try {
        const std::string message =
            SaveDxfLayerCommand(programDir_, name, colour, SelectedCodeFields(classifier_, selected));
        // A non-empty text ends the command: it is shown, and neither the list nor the name box is
        // refreshed.
        if (!message.empty()) return dialogs_.ShowMessage(message);
    } catch (const TravikError& e) {
        return dialogs_.ShowMessage(e.what());
    }
    LoadLayerList();
    Edit1->clear();
}

void TAcadSloiFrm::DeleteButtonClick() {
    // The layer to delete is the one selected in the list, not the name typed in Edit1; with
    // nothing selected the click does nothing.
    const std::string name = S(RichEdit1->textCursor().selectedText());
    if (name.empty()) return;
    try {
        RemoveLayer(programDir_, kDxfLayerList, name);
    } catch (const TravikError& e) {
        return dialogs_.ShowMessage(e.what());
    }
    LoadLayerList();
}

// The list shows names only, so a change of colour needs no reload. The boxes are cleared only on
// success, which lets the user correct a refused name or colour.
void TAcadSloiFrm::ChangeColButtonClick() {
    try {
        const std::string message =
            ChangeDxfLayerColorCommand(programDir_, S(Edit1->text()), S(Edit2->text()));
        if (!message.empty()) return dialogs_.ShowMessage(message);
    } catch (const TravikError& e) {
        return dialogs_.ShowMessage(e.what());
    }
    Edit1->clear();
    Edit2->clear();
}

}  // namespace travik
