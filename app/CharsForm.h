// The dialog "Характеристика объекта": six panels, one per arrangement, each with its edit
// boxes where the values stand around the anchor, the orientation, OK and Cancel.
#pragma once

#include <QDialog>
#include <array>

#include "editor/EditorUi.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QFrame;

namespace travik {

class TCharsForm : public QDialog {
public:
    explicit TCharsForm(QWidget* parent = nullptr);

    // Pokaz's values into the widgets, and the widgets read back at OK.
    void Show(const CharsDialogData& data);
    CharsDialogData Data() const;

    std::array<QLineEdit*, 18> Edit{};     // Edit[1] .. Edit[17]
    std::array<QRadioButton*, 9> Radio{};  // RadioButton1 .. RadioButton8
    std::array<QFrame*, 7> Panel{};        // the panels of kinds 1 .. 6
    QPushButton* OkBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The modal dialog over `data`; true for OK.
bool RunCharsForm(QWidget* parent, CharsDialogData& data);

}  // namespace travik
