/*
 * Builds a small floating window of two read-only boxes and fills them on request with a size
 * worked out elsewhere, turned to text by FormatMm.
 */
#include "app/PaperSizeFrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace travik {

TParerSizeFrm::TParerSizeFrm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("ParerSizeFrm");
    setWindowTitle("Paper Size");
    auto* grid = new QGridLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    // The figures follow from the scale and the view, so they can be copied but not typed over.
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    grid->addWidget(new QLabel("Width", this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel("мм", this), 0, 2);
    grid->addWidget(new QLabel("Height", this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel("мм", this), 1, 2);
}

// May be called again while the window is up, as the print command does when a smaller scale is
// taken.
void TParerSizeFrm::ShowSize(const SizeMm& size) {
    Edit1->setText(QString::fromStdString(FormatMm(size.Width)));
    Edit2->setText(QString::fromStdString(FormatMm(size.Height)));
}

}  // namespace travik
