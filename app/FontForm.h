// The font dialog of the "Шрифт" button: Qt's font chooser (family, style, size, underline
// and strike-out) with the colour of the texts beside it, which Qt's own dialog has not.
#pragma once

#include <QDialog>

#include "app/ColorForm.h"
#include "app/WindowDialogs.h"

class QFontDialog;
class QPushButton;
class QToolButton;

namespace travik {

class TFontForm : public QDialog {
public:
    TFontForm(const FontDialogData& font, ColorChooser chooseColor, QWidget* parent = nullptr);

    // The font as chosen, its size cut to 30 points.
    FontDialogData Data() const;

    QFontDialog* FontDialog1 = nullptr;
    QToolButton* ColorButton = nullptr;  // "Цвет"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void ShowColor();

    FontDialogData font_;
    ColorChooser chooseColor_;
};

// The modal dialog preset to `font`; true for OK, with the font read back.
bool RunFontDialog(QWidget* parent, FontDialogData& font, ColorChooser chooseColor);

}  // namespace travik
