/*
 * Runs two dialogs over the display layer files: TSloysForm adds and removes layers, and
 * TViewSloysFrm turns ticked layers into a code filter. Both fill their lists through
 * ReadListOrSay, so an unreadable list gives a message and an empty dialog. TSloysForm reads the
 * list again after an edit, while TViewSloysFrm writes straight into the caller's DisplaySwitches
 * and then asks for a redraw. The references they keep must outlive them; the layer folders are
 * copied.
 */
#include "app/SloysForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/WindowDialogs.h"
#include "model/Workspace.h"
#include "platform/Error.h"
#include "symbology/Classifier.h"
#include "symbology/LayerLists.h"

namespace travik {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The layer list, or nothing after saying why it could not be read.
std::vector<std::string> ReadListOrSay(const LayerFolders& layerDir, WindowDialogs& dialogs) {
    // The error ends here, so the constructors that call this can finish building their dialogs
    // with no layers listed.
    try {
        return ReadLayerList(LayerListToRead(layerDir, kDisplayLayerList));
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
        return {};
    }
}

}  // namespace

TSloysForm::TSloysForm(const LayerFolders& layerDir, const Classifier& classifier,
                       WindowDialogs& dialogs, QWidget* parent)
    : QDialog(parent), layerDir_(layerDir), classifier_(classifier), dialogs_(dialogs) {
    setWindowTitle("Формирование слоев");
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows follow the order of classifier_.Names, so a row number is also a position in Names.
    // AddButtonClick relies on this when it passes the selected rows to SelectedCodeFields;
    // sorting the list would pair rows with the wrong entries.
    for (const std::string& name : classifier_.Names) ListBox2->addItem(Q(name));
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    // Set after setReadOnly, which replaces the interaction flags itself. Names have to stay
    // selectable because the selection fills Edit1 and tells DeleteButtonClick what to remove.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    AddButton = new QPushButton("Добавить", this);
    DeleteButton = new QPushButton("Удалить", this);
    CancelButton = new QPushButton("&Отмена", this);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Существующие слои", this));
    right->addWidget(RichEdit1, 1);
    right->addWidget(new QLabel("Название  слоя", this));
    right->addWidget(Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addWidget(DeleteButton);
    buttons->addWidget(CancelButton);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListBox2, 2);
    layout->addLayout(right, 1);
    resize(800, 500);

    connect(RichEdit1, &QPlainTextEdit::selectionChanged, this, [this] {
        const QString selected = RichEdit1->textCursor().selectedText();
        // An empty selection is ignored, so clicking elsewhere in the list does not wipe a name
        // already typed.
        if (!selected.isEmpty()) Edit1->setText(selected);
    });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    LoadLayerList();
    Edit1->clear();
}

// Puts one layer on each line. Replacing the whole text also drops the selection, so a second
// press of the delete button does nothing until a name is selected again.
void TSloysForm::LoadLayerList() {
    QStringList lines;
    for (const std::string& n : ReadListOrSay(layerDir_, dialogs_)) lines << Q(n);
    RichEdit1->setPlainText(lines.join('\n'));
}

// Adds a layer named by Edit1 from the classifier entries selected in ListBox2. An empty name
// stops it before the selection is touched; every later outcome leaves ListBox2 deselected.
void TSloysForm::AddButtonClick() {
    const std::string name = S(Edit1->text());
    if (name.empty()) return dialogs_.ShowMessage(kNoLayerName);
    std::vector<int> selected;
    for (int i = 0; i < ListBox2->count(); ++i)
        if (ListBox2->item(i)->isSelected()) selected.push_back(i);
    // The row numbers are already copied. Clearing comes before the attempt, so the entries must
    // be chosen anew even after a failure.
    ListBox2->clearSelection();
    try {
        switch (AddDisplayLayer(layerDir_, name, SelectedCodeFields(classifier_, selected))) {
            case LayerEditResult::NoCodes:
                // Returns without reloading the list, unlike the case below, where the name has
                // been listed and must appear.
                return dialogs_.ShowMessage(kNoLayerCodes);
            case LayerEditResult::NoFileForName:
                // The name is listed, but its codes could not be kept: say so rather than
                // let the user find an empty layer later (the DXF layers say the same).
                dialogs_.ShowMessage("Недопустимое название слоя: " + name);
                break;
            default:
                break;
        }
    } catch (const TravikError& e) {
        return dialogs_.ShowMessage(e.what());
    }
    LoadLayerList();
    Edit1->setText(Q(name));
}

// The name is the text selected in RichEdit1, not the content of Edit1, so a name that is only
// typed deletes nothing. The selection is passed on exactly as it stands: with half a line
// selected, that half is the name.
void TSloysForm::DeleteButtonClick() {
    const std::string name = S(RichEdit1->textCursor().selectedText());
    if (name.empty()) return;
    try {
        RemoveLayer(layerDir_, kDisplayLayerList, name);
    } catch (const TravikError& e) {
        return dialogs_.ShowMessage(e.what());
    }
    LoadLayerList();
}

TViewSloysFrm::TViewSloysFrm(const LayerFolders& layerDir, DisplaySwitches& display,
                             WindowDialogs& dialogs, std::function<void()> redrawByLayers,
                             QWidget* parent)
    : QDialog(parent),
      layerDir_(layerDir),
      display_(display),
      dialogs_(dialogs),
      redrawByLayers_(std::move(redrawByLayers)) {
    setWindowTitle("Вывод по слоям");
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    for (const std::string& name : ReadListOrSay(layerDir_, dialogs_)) {
        auto* item = new QListWidgetItem(Q(name), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so it is set even though
        // it is unticked. Layers shown earlier are not ticked again.
        item->setCheckState(Qt::Unchecked);
    }
    // Matches the button, which starts unchecked. toggled is not emitted for that initial state,
    // so a value left from before would otherwise remain.
    display_.NoAreaFill = false;
    NalojButton = new QToolButton(this);
    NalojButton->setObjectName("NalojButton");
    NalojButton->setCheckable(true);
    NalojButton->setToolTip("Без заливки фона");
    NalojButton->setText("▭");
    OtborKodov = new QPushButton("Показать", this);
    CancelBitBtn = new QPushButton("&Закрыть", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NalojButton);
    buttons->addStretch();
    buttons->addWidget(OtborKodov);
    buttons->addWidget(CancelBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    // Changes only the switch; this handler does not redraw the map.
    connect(NalojButton, &QToolButton::toggled, this, [this](bool down) { display_.NoAreaFill = down; });
    connect(OtborKodov, &QPushButton::clicked, this, [this] { OtborKodovClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });
}

void TViewSloysFrm::OtborKodovClick() {
    std::vector<std::string> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.push_back(S(CheckListBox1->item(i)->text()));
    // Only the ticked names are passed. With three layers listed and the first and third ticked,
    // the filter is collected from those two.
    CodeFilterChoice choice = CollectCodeFilter(layerDir_, ticked);
    display_.CodeFilter = std::move(choice.Codes);
    // A message keeps the dialog open and skips the redraw, so the ticks can be corrected. The
    // filter has been replaced by then, whatever it held before.
    if (!choice.Message.empty()) return dialogs_.ShowMessage(choice.Message);
    // The filter must already be in display_ here, since the callback draws the map through it.
    redrawByLayers_();
    accept();
}

// Switches the filter off and empties it, rather than restoring what was set before the dialog
// opened. No redraw is requested here.
void TViewSloysFrm::CancelBitBtnClick() {
    display_.CodeFilterOn = false;
    display_.CodeFilter.clear();
    reject();
}

}  // namespace travik
