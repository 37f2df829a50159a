/*
 * Puts a modal dialog of two combo boxes over a SemChangeSession. Each pick sends the combo's
 * index to the session, and both captions are then read back from it, so the dialog keeps no copy
 * of the choice. The session is held by reference and must outlive the dialog; ShowSemChange
 * ensures this by running the dialog on its own stack until it closes.
 */
#include "app/SemChangeFrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/QtDialogs.h"
#include "editor/SemChange.h"

namespace travik {

TSemChangeFrm::TSemChangeFrm(SemChangeSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("SemChangeFrm");
    setWindowTitle("Замена семантики");
    auto* grid = new QGridLayout(this);
    auto box = [this](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(name);
        b->setMaxVisibleItems(30);
        b->setMinimumWidth(300);
        for (const std::string& item : session_.Names()) b->addItem(QString::fromStdString(item));
        // Qt makes the first item added to an empty combo box current, so the index is reset after
        // filling to start with nothing chosen.
        b->setCurrentIndex(-1);
        return b;
    };
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName("StaticText1");
    StaticText1->setWordWrap(true);  // each choice lengthens it
    ComboBox1 = box("ComboBox1");
    StaticText2 = new QLabel(this);
    StaticText2->setObjectName("StaticText2");
    StaticText2->setWordWrap(true);
    ComboBox2 = box("ComboBox2");
    Button1 = new QPushButton("Заменить", this);
    Button1->setObjectName("Button1");
    BitBtn1 = new QPushButton("&Закрыть", this);
    BitBtn1->setObjectName("BitBtn1");
    grid->addWidget(StaticText1, 0, 0);
    grid->addWidget(ComboBox1, 1, 0);
    grid->addWidget(StaticText2, 2, 0);
    grid->addWidget(ComboBox2, 3, 0);
    grid->addWidget(Button1, 1, 1);
    grid->addWidget(BitBtn1, 3, 1);
    // activated also fires when the user picks the item already shown, unlike currentIndexChanged,
    // so a repeated pick reaches the session too.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Click(); });
    connect(ComboBox2, &QComboBox::activated, this, [this](int) { ComboBox2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    ShowCaptions();
}

void TSemChangeFrm::ComboBox1Click() {
    session_.ComboBox1Click(ComboBox1->currentIndex());
    ShowCaptions();
}

void TSemChangeFrm::ComboBox2Click() {
    session_.ComboBox2Click(ComboBox2->currentIndex());
    ShowCaptions();
}

// Does not close the dialog, so another pair can be chosen and replaced before it is dismissed.
void TSemChangeFrm::Button1Click() { session_.Button1Click(); }

void TSemChangeFrm::ShowCaptions() {
    StaticText1->setText(QString::fromStdString(session_.StaticText1()));
    StaticText2->setText(QString::fromStdString(session_.StaticText2()));
}

void QtDialogs::ShowSemChange(SemChangeSession& session) {
    TSemChangeFrm dialog(session, parent_);
    dialog.exec();
}

}  // namespace travik
