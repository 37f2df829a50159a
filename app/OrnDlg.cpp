#include "app/OrnDlg.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/QtDialogs.h"

namespace travik {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* Field(QWidget* parent, int width) {
    auto* e = new QLineEdit(parent);
    e->setFixedWidth(width);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

TOrnDlg::TOrnDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Геодезические координаты");
    for (int i = 1; i <= 8; ++i) {
        Edit[i] = Field(this, i <= 2 ? 130 : 48);
        Edit[i]->setObjectName(QString("Edit%1").arg(i));
    }

    auto* rect = new QGroupBox("Прямоугольные", this);
    auto* rg = new QGridLayout(rect);
    rg->addWidget(new QLabel("X", rect), 0, 0);
    rg->addWidget(Edit[1], 0, 1);
    rg->addWidget(new QLabel("Y", rect), 1, 0);
    rg->addWidget(Edit[2], 1, 1);

    auto* geo = new QGroupBox("Географические", this);
    auto* gg = new QGridLayout(geo);
    const char* units[] = {"°", "'", "\""};
    for (int row = 0; row < 2; ++row) {
        gg->addWidget(new QLabel(row == 0 ? "B" : "L", geo), row, 0);
        for (int k = 0; k < 3; ++k) {
            gg->addWidget(Edit[3 + row * 3 + k], row, 1 + 2 * k);
            gg->addWidget(new QLabel(units[k], geo), row, 2 + 2 * k);
        }
    }

    NumberLabel = new QLabel(this);
    NumberLabel->setObjectName("NumberLabel");
    QFont bold = NumberLabel->font();
    bold.setBold(true);
    NumberLabel->setFont(bold);
    AcceptButton = new QPushButton("Принять", this);
    AcceptButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);

    auto* groups = new QHBoxLayout;
    groups->addWidget(rect);
    groups->addWidget(geo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel("№", this));
    buttons->addWidget(NumberLabel);
    buttons->addStretch();
    buttons->addWidget(AcceptButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Typing tells which coordinates the operator means.
    connect(Edit[1], &QLineEdit::textEdited, this, [this] { typedKind_ = 1; });
    connect(Edit[3], &QLineEdit::textEdited, this, [this] { typedKind_ = 2; });
    connect(AcceptButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TOrnDlg::Load(const OrnDialogData& data) {
    for (int i = 1; i <= 8; ++i) Edit[i]->setText(Q(data.Edit[i]));
    pointNumber_ = data.PointNumber;
    NumberLabel->setText(QString::number(data.PointNumber));
    typedKind_ = 0;
}

OrnDialogData TOrnDlg::Result() const {
    OrnDialogData d;
    for (int i = 1; i <= 8; ++i) d.Edit[i] = Edit[i]->text().toStdString();
    d.PointNumber = pointNumber_;
    d.TypedKind = typedKind_;
    return d;
}

void TOrnDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit[3]->setFocus();
    Edit[3]->selectAll();
}

TRezOrnDlg::TRezOrnDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Результаты ориентирования");
    auto* title = new QLabel("Расхождения на ориентирных точках", this);
    QFont big = title->font();
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    auto* first = new QLabel("Первое приближение", this);
    auto* second = new QLabel("Второе приближение", this);
    first->setAlignment(Qt::AlignCenter);
    second->setAlignment(Qt::AlignCenter);
    grid->addWidget(first, 0, 1, 1, 2);
    grid->addWidget(second, 0, 3, 1, 2);
    const char* heads[] = {"Номер точки", "dx", "dy", "dx (m)", "dy (m)"};
    for (int c = 0; c < 5; ++c) {
        auto* h = new QLabel(heads[c], this);
        h->setAlignment(Qt::AlignCenter);
        grid->addWidget(h, 1, c);
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 5; ++c) {
            auto* cell = new QLabel(this);
            cell->setFont(mono);
            cell->setAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            cell->setMinimumWidth(c == 0 ? 40 : 70);
            grid->addWidget(cell, 2 + r, c);
            Cells[r][c] = cell;
        }
    }

    auto* accept = new QGroupBox("Принять", this);
    auto* ab = new QHBoxLayout(accept);
    FirstButton = new QRadioButton("Первое", accept);
    SecondButton = new QRadioButton("Второе", accept);
    SecondButton->setChecked(true);
    ab->addWidget(FirstButton);
    ab->addWidget(SecondButton);
    OkButton = new QPushButton("OK", this);
    OkButton->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(accept);
    bottom->addStretch();
    bottom->addWidget(OkButton, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TRezOrnDlg::Load(const OrnResultsData& data) {
    for (int r = 0; r < kRows; ++r) {
        const bool shown = r < static_cast<int>(data.Rows.size());
        for (int c = 0; c < 5; ++c) {
            Cells[r][c]->setVisible(shown);
            Cells[r][c]->clear();
        }
        if (!shown) continue;
        const OrnResultRow& row = data.Rows[r];
        const std::string* texts[] = {&row.Number, &row.Dx1, &row.Dy1, &row.Dx2, &row.Dy2};
        for (int c = 0; c < 5; ++c) Cells[r][c]->setText(Q(*texts[c]));
    }
    FirstButton->setChecked(data.AcceptFirst);
    SecondButton->setChecked(!data.AcceptFirst);
}

bool TRezOrnDlg::FirstChosen() const { return FirstButton->isChecked(); }

TOrnPresizFrm::TOrnPresizFrm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle("Результаты ориентирования");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(300, 200);
}

void TOrnPresizFrm::Load(const std::vector<std::string>& lines) {
    Memo1->clear();
    for (const std::string& line : lines) Memo1->appendPlainText(Q(line));
}

bool RunOrnDlg(QWidget* parent, OrnDialogData& data) {
    TOrnDlg dialog(parent);
    dialog.Load(data);
    const bool ok = dialog.exec() == QDialog::Accepted;
    const OrnDialogData result = dialog.Result();
    // One dialog serves every point, so what was typed stays for the next one, cancelled
    // or not.
    data.TypedKind = result.TypedKind;
    data.Edit = result.Edit;
    return ok;
}

void RunRezOrnDlg(QWidget* parent, OrnResultsData& data) {
    TRezOrnDlg dialog(parent);
    dialog.Load(data);
    dialog.exec();
    // Closed by "OK" or by its close box, the choice counts.
    data.AcceptFirst = dialog.FirstChosen();
}

void RunOrnPresizFrm(QWidget* parent, const std::vector<std::string>& lines) {
    TOrnPresizFrm window(parent);
    window.Load(lines);
    window.exec();
}

bool QtDialogs::AskControlPoint(OrnDialogData& data) { return RunOrnDlg(parent_, data); }
void QtDialogs::ShowOrientationResults(OrnResultsData& data) { RunRezOrnDlg(parent_, data); }
void QtDialogs::ShowResidualList(const std::vector<std::string>& lines) {
    RunOrnPresizFrm(parent_, lines);
}

}  // namespace travik
