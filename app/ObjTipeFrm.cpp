/*
 * Lays out two mutually exclusive radio buttons above an OK button; AreaSelected reads the button
 * itself, so the answer is still there after the dialog closes, for as long as the object lives.
 */
#include "app/ObjTipeFrm.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace travik {

TObjTipeFrm::TObjTipeFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("ObjTipeFrm");
    setWindowTitle("Тип объекта");
    auto* layout = new QVBoxLayout(this);
    RadioButton1 = new QRadioButton("Площадной", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton("Линейный", this);
    RadioButton2->setObjectName("RadioButton2");
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Must follow the addWidget calls, because the hint is computed from the layout's contents;
    // the width is at least 180.
    setFixedSize(sizeHint().expandedTo(QSize(180, 0)));
}

bool TObjTipeFrm::AreaSelected() const { return RadioButton1->isChecked(); }

}  // namespace travik
