/*
 * Builds a small tool window with two boxes filled from the constructor's arguments; its OK button
 * only closes it with the accepted result.
 */
#include "app/ImagePropFrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace travik {

TForm3::TForm3(int width, int height, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Image Properties");
    setWindowFlag(Qt::Tool);
    Edit1 = new QLineEdit(QString::number(width), this);
    Edit2 = new QLineEdit(QString::number(height), this);
    auto* ok = new QPushButton("OK", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Constructed on the dialog, the grid becomes its layout at once; OK goes in column 1, under
    // both boxes.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Ширина", this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel("пикселей", this), 0, 2);
    grid->addWidget(new QLabel("Высота", this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel("пикселей", this), 1, 2);
    grid->addWidget(ok, 2, 1);
}

}  // namespace travik
