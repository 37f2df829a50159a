/*
 * Builds the print scale dialog and carries a PrintScaleChoice into its controls and out again.
 * AskPrintScale loads the caller's choice, runs the dialog and writes the answer back only on OK.
 * A scale button and the arbitrary scale can both be set at once: Choice reports each as it stands
 * and leaves it to the caller to decide between them.
 */
#include "app/PrnEshelFrm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/QtDialogs.h"

namespace travik {

TPrnEshelFrm::TPrnEshelFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("PrnEshelFrm");
    setWindowTitle("Печать");
    auto* layout = new QVBoxLayout(this);

    auto* scales = new QGroupBox("Масштабы", this);
    scales->setObjectName("GroupBox1");
    auto* scalesLayout = new QVBoxLayout(scales);
    // Exclusive by hand: a group box's buttons could not all be left unchosen once one is.
    auto* group = new QButtonGroup(this);
    const char* captions[] = {"1:500", "1:1000", "1:2000", "1:5000", "1:10 000"};
    // The loop index is both the button's id in the group and the ScaleButton value of the choice,
    // so the captions must keep their order. The object names count from 1: index 0 is
    // RadioButton1.
    for (int i = 0; i < 5; ++i) {
        ScaleButtons[i] = new QRadioButton(captions[i], scales);
        ScaleButtons[i]->setObjectName(QString("RadioButton%1").arg(i + 1));
        group->addButton(ScaleButtons[i], i);
        scalesLayout->addWidget(ScaleButtons[i]);
    }
    layout->addWidget(scales);

    CheckBox1 = new QCheckBox("Произвольный масштаб", this);
    CheckBox1->setObjectName("CheckBox1");
    layout->addWidget(CheckBox1);
    auto* own = new QHBoxLayout;
    Label1 = new QLabel("Знаменатель масштаба", this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    own->addWidget(Label1);
    own->addWidget(Edit1);
    layout->addLayout(own);

    auto* paper = new QGroupBox("Формат", this);
    paper->setObjectName("RadioGroup1");
    auto* paperLayout = new QHBoxLayout(paper);
    A3Button = new QRadioButton("A3", paper);
    A3Button->setObjectName("A3");
    A1Button = new QRadioButton("A1", paper);
    A1Button->setObjectName("A1");
    // The two buttons exclude each other as radio buttons of one parent, without a group of their
    // own.
    A3Button->setChecked(true);
    paperLayout->addWidget(A3Button);
    paperLayout->addWidget(A1Button);
    layout->addWidget(paper);

    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Отмена", this);
    CancelButton->setObjectName("CancelButton");
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { ShowArbitrary(on); });
    // The toggled signal comes only on a change and the box starts unchecked, so the fields are
    // hidden here by hand.
    ShowArbitrary(false);
}

void TPrnEshelFrm::ShowArbitrary(bool on) {
    Label1->setVisible(on);
    Edit1->setVisible(on);
}

void TPrnEshelFrm::SetChoice(const PrintScaleChoice& c) {
    // In a new dialog no scale is chosen yet, so an index outside 0 to 4 leaves all five
    // unchecked.
    for (int i = 0; i < 5; ++i) ScaleButtons[i]->setChecked(i == c.ScaleButton);
    CheckBox1->setChecked(c.Arbitrary);
    Edit1->setText(QString::fromStdString(c.ArbitraryText));
    (c.Paper == PaperFormat::A1 ? A1Button : A3Button)->setChecked(true);
    ShowArbitrary(c.Arbitrary);
}

PrintScaleChoice TPrnEshelFrm::Choice() const {
    PrintScaleChoice c;
    // With none checked, ScaleButton keeps the value a new PrintScaleChoice has.
    for (int i = 0; i < 5; ++i)
        if (ScaleButtons[i]->isChecked()) c.ScaleButton = i;
    c.Arbitrary = CheckBox1->isChecked();
    // The text is handed over unparsed, even when its field is hidden.
    c.ArbitraryText = Edit1->text().toStdString();
    c.Paper = A1Button->isChecked() ? PaperFormat::A1 : PaperFormat::A3;
    return c;
}

bool QtDialogs::AskPrintScale(PrintScaleChoice& choice) {
    TPrnEshelFrm dialog(parent_);
    dialog.SetChoice(choice);
    if (dialog.exec() != QDialog::Accepted) return false;
    choice = dialog.Choice();
    return true;
}

}  // namespace travik
