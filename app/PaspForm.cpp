/*
 * Edits a passport in a modal dialog whose rows are built from one table, kRows, that ties each
 * label to its entry's index in the file. Load copies the entries into the boxes by that index and
 * Result collects them the same way, so the order on screen can differ from the order in the file.
 * EditPassport runs the two around exec and hands the new passport back only when the dialog was
 * accepted.
 */
#include "app/PaspForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtDialogs.h"

namespace travik {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The entries as the dialog stands them from top to bottom: the file line each shows and
// its label.
struct Row {
    int line;
    const char* label;
};
// Each index from 0 to 10 must stand here exactly once: Load and Result go through all of them and
// use the box without a null check. Moving a row changes only the screen; index 8, for instance,
// is shown third.
constexpr Row kRows[] = {
    {0, "Номенклатура"},         {1, "Система координат"},  {8, "Система высот"},
    {2, "Исходный материал"},    {10, "Масштаб"},           {7, "Соответс. местности"},
    {9, "Предпр.-изготовитель"}, {3, "Дата начала работ"},  {4, "Дата окончания работ"},
    {5, "Ф.И.О. исполнителя"},   {6, "Работу принял"},
};

}  // namespace

TPasport::TPasport(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Паспорт трапеции");
    auto* title = new QLabel("ПАСПОРТ ТРАПЕЦИИ", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    for (const Row& r : kRows) {
        QWidget* field = nullptr;
        // Entry 1 gets the editable list: its three items are suggestions, and other text is kept
        // as typed.
        if (r.line == 1) {
            ComboBox1 = new QComboBox(this);
            ComboBox1->setEditable(true);
            ComboBox1->addItems({"Географическая 1942 г.", "Прямоугольная 1942 г.", "Местная"});
            ComboBox1->setObjectName("ComboBox1");
            field = ComboBox1;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setMinimumWidth(260);
            Fields[static_cast<size_t>(r.line)] = edit;
            field = edit;
        }
        form->addRow(r.label, field);
    }
    SaveBtn = new QPushButton("Сохранить", this);
    ExitBtn = new QPushButton("Выход", this);
    connect(SaveBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The dialog keeps to the size its contents ask for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TPasport::Load(const TPassport& passport) {
    // Each entry is shown from its beginning: a text longer than its box (the source
    // material often is) would otherwise open scrolled to its end.
    for (int i = 0; i < kPassportLines; ++i) {
        const QString text = Q(passport.Entries[static_cast<size_t>(i)]);
        QLineEdit* edit = i == 1 ? ComboBox1->lineEdit() : Fields[static_cast<size_t>(i)];
        edit->setText(text);
        edit->setCursorPosition(0);
    }
}

TPassport TPasport::Result() const {
    TPassport p;
    for (int i = 0; i < kPassportLines; ++i)
        p.Entries[static_cast<size_t>(i)] =
            (i == 1 ? ComboBox1->currentText() : Fields[static_cast<size_t>(i)]->text())
                .toStdString();
    return p;
}

bool QtDialogs::EditPassport(TPassport& passport) {
    TPasport dialog(parent_);
    dialog.Load(passport);
    if (dialog.exec() != QDialog::Accepted) return false;
    passport = dialog.Result();
    return true;
}

}  // namespace travik
