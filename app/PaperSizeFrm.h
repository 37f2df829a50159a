// The window "Paper Size": how large the print of the view comes out on paper, width and
// height in millimetres, shown on top of the window while the printer is chosen.
#pragma once

#include <QWidget>

#include "symbology/PrintScale.h"

class QLineEdit;

namespace travik {

class TParerSizeFrm : public QWidget {
public:
    explicit TParerSizeFrm(QWidget* parent = nullptr);

    void ShowSize(const SizeMm& size);

    QLineEdit* Edit1 = nullptr;  // "Width"
    QLineEdit* Edit2 = nullptr;  // "Height"
};

}  // namespace travik
