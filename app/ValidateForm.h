// "Проверка карты": the problems of the map in a list beside the window. Choosing one
// shows it on the map; "Исправить" mends the kinds that can be mended as one step.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "model/Validate.h"

class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace travik {

// What a problem is called in the list.
std::string ProblemTitle(ProblemKind kind);
// One row of the list: "Висячий конец: объект 12 (6062000.50, 7498000.25)".
std::string ProblemRowText(const MapProblem& problem);

class TValidateForm : public QDialog {
public:
    explicit TValidateForm(QWidget* parent = nullptr);

    // The list shows `problems`; the label says how many.
    void ShowProblems(const std::vector<MapProblem>& problems, const std::string& note = {});
    double Tolerance() const;

    // What the buttons and the list ask of the window.
    std::function<void()> OnCheck;
    std::function<void()> OnMend;
    std::function<void(int)> OnChoose;  // the row chosen

    QDoubleSpinBox* ToleranceEdit = nullptr;
    QListWidget* ProblemList = nullptr;
    QLabel* CountLabel = nullptr;
    QPushButton* CheckButton = nullptr;
    QPushButton* MendButton = nullptr;
    QPushButton* CloseButton = nullptr;
};

}  // namespace travik
