/*
 * Asks for a new name, an old name and a name layer in a modal dialog. RunVvodNaz fills it through
 * Load, waits for the answer and copies Result back: the texts only after OK, the layer in either
 * case. The layer lives in layer_ and not in the combo box, so a value the box cannot show
 * survives the dialog.
 */
#include "app/VvodNazDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtDialogs.h"
#include "platform/Codec.h"
#include "symbology/MapLayers.h"

namespace travik {

namespace {

// The names file holds at most 255 characters of each text, in cp1251.
constexpr int kTextLimit = 255;

}  // namespace

TVvodNaz::TVvodNaz(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Названия");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x00));  // olive
    setPalette(pal);

    // Created before Edit1 because Tab follows the order of creation, and Edit2 stands in the
    // upper row.
    Edit2 = new QLineEdit(this);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(kTextLimit);
    Edit2->setMaxLength(kTextLimit);
    Edit1->setMinimumWidth(260);
    SloiComboBox = new QComboBox(this);
    for (const auto& name : NameLayerNames()) SloiComboBox->addItem(QString::fromStdString(name));
    // Adding items selects the first one; -1 shows that no layer is chosen yet.
    SloiComboBox->setCurrentIndex(-1);
    OkButton = new QPushButton("OK", this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Отмена", this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Новое название", this), 0, 0);
    grid->addWidget(Edit2, 0, 1);
    grid->addWidget(new QLabel("Старое название", this), 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(new QLabel("Слой", this), 2, 0);
    grid->addWidget(SloiComboBox, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated comes only from the user's choice, not from setCurrentIndex, so Load does not
    // overwrite layer_ through this handler.
    connect(SloiComboBox, &QComboBox::activated, this, [this](int index) { layer_ = index; });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // A text the names file cannot hold is refused here, where it is typed.
        for (QLineEdit* edit : {Edit2, Edit1}) {
            if (!fitsCp1251(edit->text().toStdString())) {
                QMessageBox::warning(this, windowTitle(),
                                     "Название содержит знаки, которые нельзя сохранить.");
                // The dialog stays open with the refused field focused; the new name is tested
                // first.
                edit->setFocus();
                return;
            }
        }
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Edit2->setFocus();
}

void TVvodNaz::Load(const NameDialogData& data) {
    Edit1->setText(QString::fromStdString(data.OldName));
    Edit2->setText(QString::fromStdString(data.NewName));
    layer_ = data.NameLayer;
    // A layer outside the list shows as no choice but stays in layer_: with 12 items, 40 shows
    // blank and Result still returns 40.
    SloiComboBox->setCurrentIndex(layer_ >= 0 && layer_ < SloiComboBox->count() ? layer_ : -1);
    Edit2->setFocus();
}

NameDialogData TVvodNaz::Result() const {
    return {Edit1->text().toStdString(), Edit2->text().toStdString(), layer_};
}

bool RunVvodNaz(QWidget* parent, NameDialogData& data) {
    TVvodNaz dialog(parent);
    dialog.Load(data);
    const bool ok = dialog.exec() == QDialog::Accepted;
    const NameDialogData result = dialog.Result();
    // Copied before the test of ok, so a layer chosen and then cancelled is still passed back.
    data.NameLayer = result.NameLayer;
    if (ok) {
        data.OldName = result.OldName;
        data.NewName = result.NewName;
    }
    return ok;
}

bool QtDialogs::AskName(NameDialogData& data) { return RunVvodNaz(parent_, data); }

}  // namespace travik
