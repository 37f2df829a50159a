// The colour dialog "Color": a working copy of an object's pen and brush, changed with the
// colour, width and style buttons and shown in two samples, and whether "Сохранить" is for
// the found object or for every object of its code.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "app/WindowDialogs.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace travik {

// Asks for a colour preset to the one given; true with the colour chosen.
using ColorChooser = std::function<bool(TColor& color)>;

class TColorForm : public QDialog {
public:
    TColorForm(const StyleDialogData& data, ColorChooser chooseColor, QWidget* parent = nullptr);

    // The working copy and the choice of "Принять " as they stand.
    StyleDialogData Data() const;

    QLabel* SemanticText = nullptr;
    QToolButton* PenColButton = nullptr;  // "Выбор цвета"
    QSpinBox* SpinEdit1 = nullptr;        // "Толщина линии", 1 to 16
    // SolidPen, DashPen, DotPen, DashDotPen, DashDotDotPen, ClearPen: by the pen style's number.
    std::array<QToolButton*, 6> PenButtons{};
    QToolButton* BrshColButton = nullptr;  // "Цвет заливки"
    // SolidBrushBut, HorizontalBrushBut, VerticalBrushBut, FDiagonalBrushBut,
    // BDiagonalBrushBut, CrossBrushBut, DiagCrossBrushBut, ClearBrushBut, in that order.
    std::array<QToolButton*, 8> BrushButtons{};
    QLabel* Image2 = nullptr;  // the pen sample
    QLabel* Image3 = nullptr;  // the brush sample
    QRadioButton* RadioButton1 = nullptr;  // "Для выбранного объекта"
    QRadioButton* RadioButton2 = nullptr;  // "Для всех объектов данного типа"
    QPushButton* SaveButton = nullptr;     // "Сохранить"
    QPushButton* CancelButton = nullptr;   // "Отмена"

private:
    // The colour dialog for the pen's or the brush's colour.
    void ChooseColor(TColor ObjectStyle::*color);
    void DrawPenSample();
    void DrawBrushSample();
    void ShowColors();

    StyleDialogData data_;
    ColorChooser chooseColor_;
    QButtonGroup* penGroup_ = nullptr;
    QButtonGroup* brushGroup_ = nullptr;
};

// The modal dialog over `data`; true for "Сохранить", with the values read back.
bool RunColorForm(QWidget* parent, StyleDialogData& data, ColorChooser chooseColor);

}  // namespace travik
