#include "app/CharsForm.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "app/QtDialogs.h"
#include "editor/CharsForm.h"

namespace travik {

namespace {

constexpr int kEditW = 40, kEditH = 20;
constexpr int kPanelW = 226, kPanelH = 58;

// The anchor as the panels show it: a small red circle.
class AnchorShape : public QWidget {
public:
    AnchorShape(QWidget* parent, int x, int y) : QWidget(parent) {
        setGeometry(x - 4, y - 4, 9, 9);
        setToolTip("Точка привязки");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::red, 1));
        p.setBrush(Qt::red);
        p.drawEllipse(QRectF(1, 1, 6.5, 6.5));
    }
};

QFrame* Rule(QWidget* parent, int x, int y, int w) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(x, y, w, 2);
    return line;
}

}  // namespace

TCharsForm::TCharsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Характеристика объекта");
    setFixedSize(546, 280);

    // Where each panel stands, with its radio button to its left.
    const QPoint panelAt[7] = {{}, {32, 8}, {304, 8}, {32, 74}, {304, 74}, {32, 140}, {304, 140}};
    const char* panelNames[7] = {"", "Panel2", "Panel4", "Panel3", "Panel5", "Panel6", "Panel7"};
    for (int k = 1; k <= 6; ++k) {
        Panel[k] = new QFrame(this);
        Panel[k]->setObjectName(panelNames[k]);
        Panel[k]->setFrameShape(QFrame::StyledPanel);
        Panel[k]->setGeometry(panelAt[k].x(), panelAt[k].y(), kPanelW, kPanelH);
        Radio[k] = new QRadioButton(this);
        Radio[k]->setObjectName(QString("RadioButton%1").arg(k));
        Radio[k]->setGeometry(panelAt[k].x() - 22, panelAt[k].y() + kPanelH / 2 - 9, 20, 18);
    }
    // A value holding ";" would split in two, so the boxes do not take it.
    auto* noSeparator = new QRegularExpressionValidator(QRegularExpression("[^;]*"), this);
    const auto edit = [&](int n, int kind, int x, int y) {
        auto* e = new QLineEdit(Panel[kind]);
        e->setObjectName(QString("Edit%1").arg(n));
        e->setGeometry(x, y, kEditW, kEditH);
        e->setValidator(noSeparator);
        e->setMaxLength(255);
        e->installEventFilter(this);
        Edit[n] = e;
    };
    // 1: a value to the right of the anchor.
    new AnchorShape(Panel[1], 24, 29);
    edit(1, 1, 34, 19);
    // 2: a value on either side.
    edit(2, 2, 14, 19);
    new AnchorShape(Panel[2], 66, 29);
    edit(3, 2, 76, 19);
    // 3: a framed value.
    new AnchorShape(Panel[3], 24, 29);
    auto* frame = new QFrame(Panel[3]);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(18, 14, kEditW + 22, kEditH + 10);
    edit(4, 3, 32, 19);
    // 4: two values one above the other.
    new AnchorShape(Panel[4], 24, 29);
    edit(5, 4, 34, 6);
    edit(6, 4, 34, 32);
    // 5: value, anchor, value, a fraction, value.
    edit(7, 5, 4, 19);
    new AnchorShape(Panel[5], 52, 29);
    edit(8, 5, 60, 19);
    edit(9, 5, 110, 6);
    Rule(Panel[5], 110, 28, kEditW);
    edit(10, 5, 110, 32);
    edit(11, 5, 158, 19);
    // 6: leftmost value, a fraction, value, anchor, two values one above the other.
    edit(12, 6, 4, 19);
    edit(13, 6, 50, 6);
    Rule(Panel[6], 50, 28, kEditW);
    edit(14, 6, 50, 32);
    edit(15, 6, 96, 19);
    new AnchorShape(Panel[6], 144, 29);
    edit(16, 6, 154, 6);
    edit(17, 6, 154, 32);

    // The six forms as a screen reader tells them: each choice by the layout it stands
    // for, each box by the form and its place in it.
    static const char* const kFormNames[7] = {
        "",
        "Вид 1: значение справа от точки привязки",
        "Вид 2: значения по обе стороны точки привязки",
        "Вид 3: значение в рамке",
        "Вид 4: два значения одно над другим",
        "Вид 5: значение, точка привязки, значение, дробь, значение",
        "Вид 6: значение, дробь, значение, точка привязки, два значения одно над другим",
    };
    static const std::pair<int, const char*> kBoxNames[18] = {
        {0, ""},
        {1, "значение"},
        {2, "значение слева"},        {2, "значение справа"},
        {3, "значение в рамке"},
        {4, "верхнее значение"},      {4, "нижнее значение"},
        {5, "значение слева"},        {5, "значение справа от точки привязки"},
        {5, "числитель"},             {5, "знаменатель"},
        {5, "значение справа"},
        {6, "значение слева"},        {6, "числитель"},
        {6, "знаменатель"},           {6, "значение перед точкой привязки"},
        {6, "верхнее значение"},      {6, "нижнее значение"},
    };
    for (int k = 1; k <= 6; ++k) {
        Radio[k]->setAccessibleName(kFormNames[k]);
        Panel[k]->setAccessibleName(kFormNames[k]);
    }
    for (int n = 1; n <= 17; ++n)
        Edit[n]->setAccessibleName(QString("Вид %1: %2").arg(kBoxNames[n].first).arg(kBoxNames[n].second));

    auto* panel8 = new QGroupBox("Ориентировка", this);
    panel8->setObjectName("Panel8");
    panel8->setGeometry(32, 206, 226, 64);
    Radio[7] = new QRadioButton("Стандартная", panel8);
    Radio[7]->setObjectName("RadioButton7");
    Radio[7]->setGeometry(10, 20, 200, 18);
    Radio[8] = new QRadioButton("Произвольная", panel8);
    Radio[8]->setObjectName("RadioButton8");
    Radio[8]->setGeometry(10, 40, 200, 18);
    // The kinds and the orientations are two separate choices.
    for (QRadioButton* r : {Radio[1], Radio[2], Radio[3], Radio[4], Radio[5], Radio[6]})
        r->setAutoExclusive(false);
    for (int k = 1; k <= 6; ++k)
        connect(Radio[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (!on) {
                // One kind always stays chosen.
                bool any = false;
                for (int j = 1; j <= 6; ++j) any = any || Radio[j]->isChecked();
                if (!any) Radio[k]->setChecked(true);
                return;
            }
            for (int j = 1; j <= 6; ++j)
                if (j != k) Radio[j]->setChecked(false);
        });

    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    OkBtn->setGeometry(344, 236, 88, 28);
    CloseBtn = new QPushButton("Отмена", this);
    CloseBtn->setObjectName("CloseBtn");
    CloseBtn->setGeometry(442, 236, 88, 28);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    Show(CharsDialogData{});
}

bool TCharsForm::eventFilter(QObject* watched, QEvent* event) {
    // A press in any edit box chooses its panel's kind.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 1; k <= 6; ++k)
            for (int e : CharsKindEdits(k))
                if (watched == Edit[e]) Radio[k]->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}

void TCharsForm::Show(const CharsDialogData& d) {
    for (int e = 1; e <= 17; ++e) Edit[e]->setText(QString::fromStdString(d.Edit[e]));
    const int kind = (d.Kind >= 1 && d.Kind <= 6) ? d.Kind : 1;
    Radio[kind]->setChecked(true);
    Radio[d.Arbitrary ? 8 : 7]->setChecked(true);
}

CharsDialogData TCharsForm::Data() const {
    CharsDialogData d;
    for (int k = 1; k <= 6; ++k)
        if (Radio[k]->isChecked()) d.Kind = k;
    for (int e = 1; e <= 17; ++e) d.Edit[e] = Edit[e]->text().toStdString();
    d.Arbitrary = Radio[8]->isChecked();
    return d;
}

bool RunCharsForm(QWidget* parent, CharsDialogData& data) {
    TCharsForm form(parent);
    form.Show(data);
    // Focus lands on the chosen kind's first box, not on one that would choose another.
    if (auto edits = CharsKindEdits(data.Kind); !edits.empty()) form.Edit[edits[0]]->setFocus();
    if (form.exec() != QDialog::Accepted) return false;
    data = form.Data();
    return true;
}

bool QtDialogs::EditChars(CharsDialogData& data) { return RunCharsForm(parent_, data); }

}  // namespace travik
