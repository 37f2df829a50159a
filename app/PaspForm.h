// The passport dialog "Паспорт трапеции": the eleven entries of the sheet's passport, the
// coordinate system an editable list. It only edits; the caller reads and writes the file.
#pragma once

#include <QDialog>
#include <array>

#include "model/Passport.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace travik {

class TPasport : public QDialog {
public:
    explicit TPasport(QWidget* parent = nullptr);

    void Load(const TPassport& passport);
    TPassport Result() const;

    // By the entry's place in the file (0 nomenclature ... 10 scale); the coordinate
    // system's entry is ComboBox1 and Fields[1] is null.
    std::array<QLineEdit*, kPassportLines> Fields{};
    QComboBox* ComboBox1 = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
};

}  // namespace travik
