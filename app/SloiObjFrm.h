// The object layer dialog: the eight thematic layers of a topographic map, one of which
// new objects are put on.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/WindowDialogs.h"
#include "symbology/MapLayers.h"

class QListWidget;
class QPushButton;

namespace travik {

class TSloiObjFrm : public QDialog {
public:
    explicit TSloiObjFrm(QWidget* parent = nullptr);

    void Select(int index);  // -1 clears the selection
    LayerChoice Choice() const { return choice_; }

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // "&Закрыть"

private:
    LayerChoice choice_;
};

}  // namespace travik
