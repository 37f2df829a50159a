/*
 * Puts up the modal dialogs of map orientation: the coordinates of one control point, the
 * residuals of two approximations with a choice between them, a sheet by system, scale and
 * nomenclature, and a plain list of result lines. Each is built on the stack, filled by Load and
 * run with exec; where there is an answer, it is read back before the dialog goes out of scope.
 * The QtDialogs methods at the end are the way in for the editor's side. They differ in what a
 * cancel leaves behind: the point dialog hands back the typed text anyway, the sheet dialog
 * changes nothing.
 */
#include "app/OrnDlg.h"

#include <QButtonGroup>
#include <QComboBox>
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
#include "geodesy/Nomenclature.h"

namespace travik {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The parent owns the field, so nobody deletes it by hand.
QLineEdit* Field(QWidget* parent, int width) {
    auto* e = new QLineEdit(parent);
    e->setFixedWidth(width);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

// Edit is used from index 1, as in OrnDialogData: 1 and 2 are X and Y, 3 to 5 the degrees, minutes
// and seconds of B, 6 to 8 those of L. Load and Result copy by the same numbers, so a field moved
// here must keep its index.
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
            // Each value is followed by its unit, hence the step of two columns. The seconds of L,
            // row 1 and k 2, are Edit[8] in column 5 with their sign in column 6.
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
    CancelButton = new QPushButton("Отмена", this);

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
    // textEdited comes from the operator's typing and not from setText, so filling the fields in
    // Load does not count as typing. The last kind typed wins.
    connect(Edit[3], &QLineEdit::textEdited, this, [this] { typedKind_ = 2; });
    connect(AcceptButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TOrnDlg::Load(const OrnDialogData& data) {
    for (int i = 1; i <= 8; ++i) Edit[i]->setText(Q(data.Edit[i]));
    pointNumber_ = data.PointNumber;
    NumberLabel->setText(QString::number(data.PointNumber));
    // 0 stands for nothing typed since loading. It is set afresh here, so the TypedKind that comes
    // in with the data is not used.
    typedKind_ = 0;
}

// The point number goes back as it was loaded, since the dialog only shows it. The texts are
// returned as typed, with no check that they are numbers.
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
    // With the degrees of B selected, the first key typed replaces the text left from the point
    // before.
    Edit[3]->selectAll();
}

// The grid has the captions in row 0 and the heads in row 1; the residual rows start at row 2 and
// are made in Load, when their number is known.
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
    // Both approximations in metres, under the same heads.
    const char* heads[] = {"Номер точки", "dx (m)", "dy (m)", "dx (m)", "dy (m)", "на бумаге",
                           "без точки"};
    for (int c = 0; c < 7; ++c) {
        auto* h = new QLabel(heads[c], this);
        h->setAlignment(Qt::AlignCenter);
        // Load finds heads 5 and 6 by these object names to show or hide them, so the names and
        // the column numbers must stay in step.
        h->setObjectName(QString("Head%1").arg(c));
        grid->addWidget(h, 1, c);
    }
    Grid = grid;
    // Under the rows: each approximation's root mean square residual.
    RmsHead = new QLabel("СКО", this);
    RmsHead->setAlignment(Qt::AlignCenter);
    // The root mean square labels are created here but placed in the grid by Load, because their
    // row depends on the number of points.
    Rms1 = new QLabel(this);
    Rms2 = new QLabel(this);
    for (QLabel* l : {Rms1, Rms2}) {
        l->setFont(mono);
        l->setAlignment(Qt::AlignCenter);
    }
    SuspectLabel = new QLabel(this);
    SuspectLabel->setVisible(false);
    QFont bold = SuspectLabel->font();
    bold.setBold(true);
    SuspectLabel->setFont(bold);

    auto* accept = new QGroupBox("Принять", this);
    auto* ab = new QHBoxLayout(accept);
    FirstButton = new QRadioButton("Первое", accept);
    SecondButton = new QRadioButton("Второе", accept);
    // Radio buttons with the same parent exclude each other, so checking one is enough to clear
    // the other.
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
    layout->addWidget(SuspectLabel);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TRezOrnDlg::Load(const OrnResultsData& data) {
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Columns 5 and 6 hold the values on paper. Their heads are hidden here and their cells below
    // by the same flag, so that no head is left without its column.
    for (int c = 5; c < 7; ++c)
        if (QLabel* h = findChild<QLabel*>(QString("Head%1").arg(c))) h->setVisible(data.OnPaper);
    for (size_t r = 0; r < data.Rows.size(); ++r) {
        // Labels are made only for rows not there yet; a later Load writes new text into the
        // existing ones. As r rises by one at a time, the row pushed is always Cells[r].
        if (Cells.size() <= r) {
            std::array<QLabel*, 7> row{};
            for (int c = 0; c < 7; ++c) {
                auto* cell = new QLabel(this);
                cell->setFont(mono);
                cell->setAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
                cell->setMinimumWidth(c == 0 ? 40 : 70);
                Grid->addWidget(cell, 2 + static_cast<int>(r), c);
                row[c] = cell;
            }
            Cells.push_back(row);
        }
        const OrnResultRow& row = data.Rows[r];
        const std::string paper = row.PaperMm + (row.Marked ? " !" : "");
        // The pointers follow the order of the heads. They point into data and at the local paper,
        // so they are good only within this pass of the loop.
        const std::string* texts[] = {&row.Number, &row.Dx1, &row.Dy1, &row.Dx2,
                                      &row.Dy2,    &paper,   &row.LeaveOneOutMm};
        for (int c = 0; c < 7; ++c) {
            Cells[r][c]->setText(Q(*texts[c]));
            Cells[r][c]->setVisible(c < 5 || data.OnPaper);
        }
        // A residual over the limit stands out in red.
        Cells[r][5]->setStyleSheet(row.Marked ? "color: #c00000;" : "");
    }
    // The line goes right under the last point: with 4 points the rows take 2 to 5 and this one is
    // 6. Each value spans the dx and dy columns of its approximation.
    const int rmsRow = 2 + static_cast<int>(data.Rows.size());
    Grid->addWidget(RmsHead, rmsRow, 0);
    Grid->addWidget(Rms1, rmsRow, 1, 1, 2);
    Grid->addWidget(Rms2, rmsRow, 3, 1, 2);
    Rms1->setText(Q(data.Rms1));
    Rms2->setText(Q(data.Rms2));
    SuspectLabel->setText(Q(data.Suspect));
    SuspectLabel->setVisible(!data.Suspect.empty());
    // Both calls are needed. Qt does not let the checked button of an exclusive group be unchecked
    // directly, so with AcceptFirst false it is the second call that moves the choice.
    FirstButton->setChecked(data.AcceptFirst);
    SecondButton->setChecked(!data.AcceptFirst);
}

void TRezOrnDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Enter accepts the approximation offered; the arrows still reach the radio group.
    OkButton->setFocus();
}

// System42 is checked before its signal is connected, since FillScales needs ScaleBox, which is
// created only afterwards. The first list is then filled by the explicit call at the end.
TSheetDlg::TSheetDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Углы рамки по номенклатуре");
    auto* system = new QGroupBox("Система", this);
    auto* sb = new QHBoxLayout(system);
    System42 = new QRadioButton("1942", system);
    System63 = new QRadioButton("1963", system);
    System42->setChecked(true);
    sb->addWidget(System42);
    sb->addWidget(System63);
    ScaleBox = new QComboBox(this);
    NomenclatureEdit = new QLineEdit(this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Отмена", this);
    ok->setDefault(true);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel("Масштаб 1:", this), 0, 0);
    form->addWidget(ScaleBox, 0, 1);
    form->addWidget(new QLabel("Номенклатура", this), 1, 0);
    form->addWidget(NomenclatureEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(system);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // One connection serves both systems, because System42 toggles whichever of the two is picked.
    // The current scale is read before FillScales clears the box, and so survives the change if
    // the new system has it.
    connect(System42, &QRadioButton::toggled, this,
            [this] { FillScales(ScaleBox->currentData().toInt()); });
    FillScales(10000);
}

void TSheetDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The nomenclature is what is typed; the system and scale usually stand as offered.
    NomenclatureEdit->setFocus();
    NomenclatureEdit->selectAll();
}

// Offers the scales of the checked system and selects keep among them. If keep is not offered, the
// last entry is taken, which is the largest scale, as the denominators descend. A keep of 0, which
// PassportSheet gives when no scale is known, ends there too: findData returns -1 and the index
// becomes count() - 1.
void TSheetDlg::FillScales(int keep) {
    ScaleBox->clear();
    for (int scale : {1000000, 500000, 200000, 100000, 50000, 25000, 10000}) {
        const bool offered = System42->isChecked() ? IsSheetScale1942(scale) : IsSheetScale1963(scale);
        if (offered) ScaleBox->addItem(QString::number(scale), scale);
    }
    const int at = ScaleBox->findData(keep);
    ScaleBox->setCurrentIndex(at >= 0 ? at : ScaleBox->count() - 1);
}

void TSheetDlg::Load(const SheetChoice& sheet) {
    (sheet.System == 1963 ? System63 : System42)->setChecked(true);
    // The system must be set first, as it decides which scales are listed. The call is needed even
    // though a change of system refills the box: that refill keeps the old scale, and no signal
    // comes when the system stays the same.
    FillScales(sheet.Scale);
    NomenclatureEdit->setText(Q(sheet.Nomenclature));
}

// The scale comes from the item's data, not its text; an empty box would give 0. The nomenclature
// loses the blanks around it but is not checked here.
SheetChoice TSheetDlg::Result() const {
    SheetChoice s;
    s.System = System63->isChecked() ? 1963 : 1942;
    s.Scale = ScaleBox->currentData().toInt();
    s.Nomenclature = NomenclatureEdit->text().trimmed().toStdString();
    return s;
}

bool TRezOrnDlg::FirstChosen() const { return FirstButton->isChecked(); }

// There is no button: the window is closed by its frame or Esc, and nothing is read back from it.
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

// Returns true only for "Принять". PointNumber in data is left alone; just the texts and the typed
// kind are copied back. The result can be read after exec because closing hides the dialog and its
// fields live until the function ends.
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
bool QtDialogs::AskSheet(SheetChoice& sheet) {
    TSheetDlg dialog(parent_);
    dialog.Load(sheet);
    // On cancel the caller's sheet stays as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    sheet = dialog.Result();
    return true;
}
void QtDialogs::ShowOrientationResults(OrnResultsData& data) { RunRezOrnDlg(parent_, data); }
void QtDialogs::ShowResidualList(const std::vector<std::string>& lines) {
    RunOrnPresizFrm(parent_, lines);
}

}  // namespace travik
