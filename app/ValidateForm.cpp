/*
 * Presents the map's problems as a list and turns clicks into the callbacks OnCheck, OnMend and
 * OnChoose, which the owner assigns. The dialog checks and mends nothing itself: the owner reads
 * Tolerance(), runs the check and passes the result to ShowProblems, which rebuilds the list, the
 * count and the state of the mend button. Rows are added in the order of the vector given, so the
 * row handed to OnChoose is also the index of the problem in that vector.
 */
#include "app/ValidateForm.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

namespace travik {

std::string ProblemTitle(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::Dangle: return "Висячий конец";
        case ProblemKind::SelfIntersection: return "Самопересечение";
        case ProblemKind::UnclosedArea: return "Незамкнутый контур";
        case ProblemKind::DuplicateVertex: return "Повторная точка";
        case ProblemKind::ZeroLength: return "Объект без протяжённости";
        case ProblemKind::OutsideBounds: return "Точка за границами карты";
        case ProblemKind::DuplicateObject: return "Двойник объекта";
    }
    return "?";
}

std::string ProblemRowText(const MapProblem& p) {
    std::string row = ProblemTitle(p.Kind) + ": объект " + std::to_string(p.Object);
    if (p.HasAt) {
        char at[96];
        // snprintf cuts the text at 95 characters, so even huge coordinates cannot overrun the
        // buffer.
        std::snprintf(at, sizeof at, " (%.2f, %.2f)", p.At.X, p.At.Y);
        row += at;
    }
    // The star is the mark that the tooltip of the mend button explains.
    if (Mendable(p.Kind)) row += " *";
    return row;
}

TValidateForm::TValidateForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Проверка карты");
    // A tool window stays above its parent, and being non-modal it leaves the map usable while the
    // list is open.
    setWindowFlag(Qt::Tool);
    setModal(false);
    ToleranceEdit = new QDoubleSpinBox(this);
    ToleranceEdit->setObjectName("ToleranceEdit");
    ToleranceEdit->setRange(0, 1000);
    ToleranceEdit->setDecimals(2);
    ToleranceEdit->setSingleStep(0.1);
    ToleranceEdit->setValue(kDefaultValidateTolerance);
    ProblemList = new QListWidget(this);
    ProblemList->setObjectName("ProblemList");
    ProblemList->setMinimumSize(460, 260);
    CountLabel = new QLabel(this);
    CheckButton = new QPushButton("Проверить", this);
    MendButton = new QPushButton("Исправить", this);
    MendButton->setToolTip("Убрать повторные точки, довести висячие концы до линий, замкнуть "
                           "контуры (отмечены *); одним шагом, который можно отменить");
    CloseButton = new QPushButton("Закрыть", this);
    connect(CheckButton, &QPushButton::clicked, this, [this] {
        if (OnCheck) OnCheck();
    });
    connect(MendButton, &QPushButton::clicked, this, [this] {
        if (OnMend) OnMend();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(ProblemList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no row is current, which is not a choice. The signal comes on a change
        // of row, so clicking the current row again does not repeat it.
        if (row >= 0 && OnChoose) OnChoose(row);
    });

    auto* tolRow = new QHBoxLayout;
    tolRow->addWidget(new QLabel("Допуск висячего конца, м", this));
    tolRow->addWidget(ToleranceEdit);
    tolRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckButton);
    buttons->addWidget(MendButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tolRow);
    layout->addWidget(ProblemList);
    layout->addWidget(CountLabel);
    layout->addLayout(buttons);
}

void TValidateForm::ShowProblems(const std::vector<MapProblem>& problems, const std::string& note) {
    const QSignalBlocker quiet(ProblemList);  // filling the list chooses nothing
    ProblemList->clear();
    for (const MapProblem& p : problems) ProblemList->addItem(QString::fromStdString(ProblemRowText(p)));
    const bool mendable = std::any_of(problems.begin(), problems.end(),
                                      [](const MapProblem& p) { return Mendable(p.Kind); });
    MendButton->setEnabled(mendable);
    std::string text = problems.empty() ? "Проблем не найдено"
                                        : "Проблем: " + std::to_string(problems.size());
    // With the note "Исправлено: 3" and two problems left the label reads "Исправлено: 3. Проблем:
    // 2".
    if (!note.empty()) text = note + ". " + text;
    CountLabel->setText(QString::fromStdString(text));
}

double TValidateForm::Tolerance() const { return ToleranceEdit->value(); }

}  // namespace travik
