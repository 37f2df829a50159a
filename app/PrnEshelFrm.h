// The print scale dialog: five scale buttons under "Масштабы", a denominator of one's own
// under "Произвольный масштаб", the paper under "Формат", OK and Cancel. It only moves the
// choice between its controls and a PrintScaleChoice; the print command judges it.
#pragma once

#include <QDialog>

#include "symbology/PrintScale.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace travik {

class TPrnEshelFrm : public QDialog {
public:
    explicit TPrnEshelFrm(QWidget* parent = nullptr);

    void SetChoice(const PrintScaleChoice& choice);
    PrintScaleChoice Choice() const;

    QRadioButton* ScaleButtons[5] = {};  // "1:500" .. "1:10 000"
    QCheckBox* CheckBox1 = nullptr;      // "Произвольный масштаб"
    QLabel* Label1 = nullptr;            // "Знаменатель масштаба"
    QLineEdit* Edit1 = nullptr;
    QRadioButton* A3Button = nullptr;
    QRadioButton* A1Button = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void ShowArbitrary(bool on);
};

}  // namespace travik
