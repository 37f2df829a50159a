/*
 * Shows the object layer names in a list and records the outcome in choice_, which the caller
 * reads after the dialog closes. Each button's handler fills choice_ before it calls accept or
 * reject.
 */
#include "app/SloiObjFrm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace travik {

TSloiObjFrm::TSloiObjFrm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Слои");
    ListBox1 = new QListWidget(this);
    for (const auto& name : ObjectLayerNames()) ListBox1->addItem(QString::fromStdString(name));
    // Measured after the names are added, because the column hint comes from the items present.
    ListBox1->setMinimumWidth(ListBox1->sizeHintForColumn(0) + 24);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("&Закрыть", this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        choice_.Button = LayerButton::Ok;
        // An item can stay current after it is deselected, so the row counts only when it is also
        // selected. Otherwise OK still accepts, with Index -1 and an empty Name.
        int row = ListBox1->currentItem() && ListBox1->currentItem()->isSelected()
                      ? ListBox1->currentRow()
                      : -1;
        choice_.Index = row;
        choice_.Name = row >= 0 ? ListBox1->item(row)->text().toStdString() : std::string();
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        choice_ = LayerChoice{LayerButton::Close, -1, {}};
        reject();
    });
    // Double-clicking a layer is the same as selecting it and pressing OK.
    connect(ListBox1, &QListWidget::itemDoubleClicked, BitBtn1, &QPushButton::click);
}

void TSloiObjFrm::Select(int index) {
    if (index >= 0 && index < ListBox1->count()) {
        ListBox1->setCurrentRow(index);
    } else {
        // Reached for any index outside the list, not just -1. Both the highlight and the current
        // row are dropped.
        ListBox1->clearSelection();
        ListBox1->setCurrentRow(-1);
    }
}

}  // namespace travik
