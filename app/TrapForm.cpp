/*
 * Two modal dialogs, each built on the stack of the QtDialogs method that opens it. One turns a
 * choice among seven scales into a denominator, which is read after the dialog closes. The other
 * is filled once, in its constructor, from the sheet's data; after that a button parses the typed
 * X and Y, converts them and writes B and L. The constructor and the button's handler share the
 * numbering of the Edit array, so a field moved in one must be moved in the other.
 */
#include "app/TrapForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "app/QtDialogs.h"
#include "geodesy/Trapezium.h"

namespace travik {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Index i means the same scale here, in the captions and in the dialog's buttons, so the order of
// all three must agree. The first three entries are the ones hidden for system 1963.
constexpr int kScales[7] = {1000000, 500000, 200000, 100000, 50000, 25000, 10000};
constexpr const char* kScaleCaptions[7] = {"1:1000 000", "1:500 000", "1:200 000", "1:100 000",
                                           "1:50 000",   "1:25 000",  "1:10 000"};

// The field's number; a decimal comma is taken as a point. Nothing for an empty or
// malformed field.
std::optional<double> FieldNumber(const QLineEdit* e) {
    QString t = e->text().trimmed();
    t.replace(',', '.');
    bool ok = false;
    // The C locale makes the result independent of the user's settings: "12,5" has become "12.5"
    // and gives 12.5, while "1,234,5" has become "1.234.5" and is refused.
    const double v = QLocale::c().toDouble(t, &ok);
    // The parser can accept words such as "inf" and "nan", so a successful parse alone does not
    // make the value usable.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The sheet drawn as a trapezium with its corners numbered, the diagonal 2-4 and the
// lengths of the sides on paper.
QImage Schematic(const Trapezium& t) {
    QImage img(250, 220, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    // Corners 1 to 4 run from the bottom left up and clockwise, as y grows downwards in an image.
    // The outline is fixed; only the lengths written on it come from the sheet.
    const QPoint c[4] = {{20, 200}, {40, 20}, {200, 20}, {220, 200}};
    for (int i = 0; i < 4; ++i) {
        p.drawRect(c[i].x(), c[i].y(), 6, 6);
        // The number stands outside the outline: for corner 1 it starts at 20 - 15 = 5, for corner
        // 3 at 200 + 10 = 210.
        const int x = i < 2 ? c[i].x() - 15 : c[i].x() + 10;
        p.drawText(x, c[i].y() + 10, QString::number(i + 1));
    }
    p.drawLine(c[1], c[2]);
    p.drawLine(c[2], c[3]);
    p.drawLine(c[3], c[0]);
    p.drawLine(c[0], c[1]);
    p.drawLine(c[1], c[3]);
    auto text = [&](int x, int y, double cm) { p.drawText(x, y + 10, Q(FormatSideCm(cm))); };
    text(100, 10, t.NorthCm);
    text(100, 200, t.SouthCm);
    text(20, 100, t.WestCm);
    text(110, 100, t.DiagonalCm);
    return img;
}

QLineEdit* ReadOnly(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setMinimumWidth(110);
    return e;
}

}  // namespace

TEchelForm::TEchelForm(int system, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Выбор масштаба");
    auto* group = new QGroupBox("Масштабы", this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* exclusive = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        Buttons[static_cast<size_t>(i)] = new QRadioButton(kScaleCaptions[i], group);
        exclusive->addButton(Buttons[static_cast<size_t>(i)], i);
        groupLayout->addWidget(Buttons[static_cast<size_t>(i)]);
        // Hidden rather than left out, so that button i still matches kScales[i] and the array has
        // no null entries.
        if (system == 1963 && i < 3) Buttons[static_cast<size_t>(i)]->hide();
    }
    OkButton = new QPushButton("OK", this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Отмена", this);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Tests isHidden() and not isVisible(), because this is read after the dialog has closed: by then
// no button is visible, but only those hidden on purpose count as hidden.
int TEchelForm::Scale() const {
    for (int i = 0; i < 7; ++i)
        if (Buttons[static_cast<size_t>(i)]->isChecked() &&
            !Buttons[static_cast<size_t>(i)]->isHidden())
            return kScales[i];
    return 0;
}

TTrapForm::TTrapForm(const TrapeziumWindowData& data,
                     std::function<void(const std::string&)> message, QWidget* parent)
    : QDialog(parent), message_(std::move(message)) {
    setWindowTitle("Трапеция");
    const Trapezium& t = data.Sheet;
    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap::fromImage(Schematic(t)));
    NomenclatureLabel = new QLabel(Q(NomenclatureCaption(data.Nomenclature)), this);
    QFont bold = NomenclatureLabel->font();
    bold.setBold(true);
    NomenclatureLabel->setFont(bold);
    ScaleLabel = new QLabel(Q(ScaleCaption(data.Scale)), this);

    for (int i = 1; i <= 20; ++i) {
        // Only 17 and 18, the X and Y of the point to convert, can be typed into; 1 to 16 hold the
        // corners and 19 and 20 the converted B and L.
        Edit[static_cast<size_t>(i)] = i <= 16 || i >= 19 ? ReadOnly(this) : new QLineEdit(this);
        Edit[static_cast<size_t>(i)]->setObjectName(QString("Edit%1").arg(i));
    }
    auto* corners = new QGridLayout;
    const char* heads[] = {"", "B", "L", "X", "Y"};
    for (int k = 0; k < 5; ++k) corners->addWidget(new QLabel(heads[k], this), 0, k);
    for (int i = 0; i < 4; ++i) {
        const TrapeziumCorner& c = t.Corner[i];
        corners->addWidget(new QLabel(QString::number(i + 1), this), i + 1, 0);
        Edit[static_cast<size_t>(1 + i)]->setText(Q(FormatCornerAngle(c.B)));
        Edit[static_cast<size_t>(5 + i)]->setText(Q(FormatCornerAngle(c.L)));
        Edit[static_cast<size_t>(9 + i)]->setText(Q(FormatCornerX(c.X)));
        Edit[static_cast<size_t>(13 + i)]->setText(Q(FormatCornerY(t.SheetZone, c.Y)));
        // Fields are numbered down the columns, four to a column: corner 3 (i = 2) has B in
        // Edit[3], L in Edit[7], X in Edit[11] and Y in Edit[15], all in grid row 3.
        for (int k = 0; k < 4; ++k)
            corners->addWidget(Edit[static_cast<size_t>(1 + i + 4 * k)], i + 1, k + 1);
    }

    auto* panel = new QGroupBox("Пересчёт точки", this);
    auto* pg = new QGridLayout(panel);
    const char* names[] = {"X", "Y", "B", "L"};
    for (int k = 0; k < 4; ++k) {
        pg->addWidget(new QLabel(names[k], panel), k, 0);
        pg->addWidget(Edit[static_cast<size_t>(17 + k)], k, 1);
    }
    SpeedButton1 = new QPushButton("X,Y → B,L", panel);
    SpeedButton1->setObjectName("SpeedButton1");
    pg->addWidget(SpeedButton1, 4, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    CloseButton = new QPushButton("Закрыть", this);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(NomenclatureLabel);
    left->addWidget(ScaleLabel);
    left->addWidget(Image1);
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addLayout(corners);
    right->addWidget(panel);
    right->addStretch();
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    auto* close = new QHBoxLayout;
    close->addStretch();
    close->addWidget(CloseButton);
    layout->addLayout(close);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TTrapForm::SpeedButton1Click() {
    QLineEdit* xField = Edit[17];
    QLineEdit* yField = Edit[18];
    // Empty fields are tested first because FieldNumber gives nothing for both an empty and a
    // malformed field, and the two cases have different messages. Past both tests the conversion
    // gets two finite numbers.
    if (xField->text().trimmed().isEmpty() || yField->text().trimmed().isEmpty()) {
        message_("Введите X и Y точки");
        return;
    }
    const std::optional<double> x = FieldNumber(xField), y = FieldNumber(yField);
    if (!x || !y) {
        message_("X и Y должны быть числами");
        return;
    }
    const TrapeziumPoint p = ConvertTrapeziumPoint(*x, *y);
    Edit[19]->setText(Q(FormatPointAngle(p.B)));
    Edit[20]->setText(Q(FormatPointAngle(p.L)));
}

// False means cancelled, and `scale` is then left untouched. OK does not require a choice, so true
// can come with a scale of 0, which the caller has to expect.
bool QtDialogs::AskSheetScale(int system, int& scale) {
    TEchelForm dialog(system, parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    scale = dialog.Scale();
    return true;
}

void QtDialogs::ShowTrapezium(const TrapeziumWindowData& data) {
    // The callback captures this object, which is sound because the form lives only until exec()
    // returns. The form reads `data` in its constructor and keeps no reference to it.
    TTrapForm form(data, [this](const std::string& text) { ShowMessage(text); }, parent_);
    form.exec();
}

}  // namespace travik
