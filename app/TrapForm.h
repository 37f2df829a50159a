// The sheet scale dialog "Выбор масштаба" and the trapezium window "Трапеция": the sheet's
// corners in geographic and rectangular coordinates, its sides on paper on a schematic,
// and a panel converting one rectangular point into geographic coordinates.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "app/WindowDialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace travik {

class TEchelForm : public QDialog {
public:
    // `system` 1963 hides the three smallest scales, which that system has no sheets of.
    TEchelForm(int system, QWidget* parent = nullptr);
    // The chosen denominator; 0 when no button is chosen.
    int Scale() const;

    std::array<QRadioButton*, 7> Buttons{};  // 1:1000 000 ... 1:10 000
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

class TTrapForm : public QDialog {
public:
    // `message` shows what the conversion panel refuses.
    TTrapForm(const TrapeziumWindowData& data, std::function<void(const std::string&)> message,
              QWidget* parent = nullptr);

    // The conversion panel's button: X and Y to B and L.
    void SpeedButton1Click();

    QLabel* Image1 = nullptr;  // the schematic
    QLabel* NomenclatureLabel = nullptr;
    QLabel* ScaleLabel = nullptr;
    std::array<QLineEdit*, 21> Edit{};  // Edit[1] .. Edit[20]; Edit[0] is not used
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    std::function<void(const std::string&)> message_;
};

}  // namespace travik
