// The orientation dialogs: the coordinates of one control point, the residuals of both
// approximations with the choice of the one to keep, and the list of stored residuals.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "editor/EditorUi.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace travik {

// "Геодезические координаты": X and Y, or B and L in degrees, minutes and seconds.
class TOrnDlg : public QDialog {
public:
    explicit TOrnDlg(QWidget* parent = nullptr);

    void Load(const OrnDialogData& data);
    // The fields as they stand, and the kind the typing chose.
    OrnDialogData Result() const;

    std::array<QLineEdit*, 9> Edit{};  // Edit[1] .. Edit[8]
    QLabel* NumberLabel = nullptr;
    QPushButton* AcceptButton = nullptr;  // "Принять"
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int typedKind_ = 0;
    int pointNumber_ = 1;
};

// "Результаты ориентирования": the residuals at the points in both approximations and the
// radio group "Принять".
class TRezOrnDlg : public QDialog {
public:
    explicit TRezOrnDlg(QWidget* parent = nullptr);

    void Load(const OrnResultsData& data);
    bool FirstChosen() const;

    // Row i, columns: number, dx and dy of the first, dx and dy of the second, and with the
    // sheet's scale known the residual on paper and the one with the point left out.
    std::vector<std::array<QLabel*, 7>> Cells;
    QLabel* RmsHead = nullptr;       // "СКО"
    QLabel* Rms1 = nullptr;          // of the first approximation, "0.04 мм"
    QLabel* Rms2 = nullptr;          // of the second
    QLabel* SuspectLabel = nullptr;  // "Вероятно, ошибочна точка 3"
    QGridLayout* Grid = nullptr;
    QRadioButton* FirstButton = nullptr;   // "Первое"
    QRadioButton* SecondButton = nullptr;  // "Второе"
    QPushButton* OkButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The sheet whose frame corners are clicked: the system, the scale offered for it and the
// nomenclature.
class TSheetDlg : public QDialog {
public:
    explicit TSheetDlg(QWidget* parent = nullptr);
    void Load(const SheetChoice& sheet);
    SheetChoice Result() const;

    QRadioButton* System42 = nullptr;  // "1942"
    QRadioButton* System63 = nullptr;  // "1963"
    QComboBox* ScaleBox = nullptr;
    QLineEdit* NomenclatureEdit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillScales(int keep);
};

// "Результаты ориентирования" of the menu: one line a point, in a scrolling box.
class TOrnPresizFrm : public QDialog {
public:
    explicit TOrnPresizFrm(QWidget* parent = nullptr);
    void Load(const std::vector<std::string>& lines);

    QPlainTextEdit* Memo1 = nullptr;
};

// Each runs its dialog modally over the data. The coordinate dialog is true for
// "Принять" and hands back the typed kind either way; the results dialog hands back the
// choice however it was closed.
bool RunOrnDlg(QWidget* parent, OrnDialogData& data);
void RunRezOrnDlg(QWidget* parent, OrnResultsData& data);
void RunOrnPresizFrm(QWidget* parent, const std::vector<std::string>& lines);

}  // namespace travik
