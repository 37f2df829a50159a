// The dialog "Тип объекта" of composing an object from pickets: area or line, chosen with
// two radio buttons; closing it in any way keeps the choice shown.
#pragma once

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace travik {

class TObjTipeFrm : public QDialog {
public:
    explicit TObjTipeFrm(QWidget* parent = nullptr);

    // True while "Площадной" is selected (as it is at start).
    bool AreaSelected() const;

    QRadioButton* RadioButton1 = nullptr;  // "Площадной"
    QRadioButton* RadioButton2 = nullptr;  // "Линейный"
    QPushButton* Button1 = nullptr;        // OK
};

}  // namespace travik
