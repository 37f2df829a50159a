#include "app/FontForm.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/QtDialogs.h"
#include "platform/qt/QtCanvas.h"

namespace travik {

namespace {

constexpr int kMaxFontSize = 30;

// A system colour (negative) has no RGB to start from: black, as it is taken.
TColor ShownColor(std::int64_t color) { return color < 0 ? 0 : static_cast<TColor>(color & 0x00FFFFFF); }

// The sizes Qt's chooser offers are those of the family (up to 72 points); the texts of the
// map keep at most kMaxFontSize. The size list is cut to those each time the chooser fills
// it, and its size box takes no more.
void OfferOnlyKeptSizes(QFontDialog* dialog) {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (qobject_cast<const QIntValidator*>(edit->validator()))
            edit->setValidator(new QIntValidator(1, kMaxFontSize, edit));
    }
    for (QListView* list : dialog->findChildren<QListView*>()) {
        auto* model = qobject_cast<QStringListModel*>(list->model());
        if (!model) continue;
        const auto cut = [model] {
            const QStringList sizes = model->stringList();
            if (sizes.isEmpty()) return;
            for (const QString& s : sizes) {
                bool number = false;
                s.toInt(&number);
                if (!number) return;  // the families or the styles
            }
            int kept = 0;
            while (kept < sizes.size() && sizes[kept].toInt() <= kMaxFontSize) ++kept;
            if (kept < sizes.size()) model->removeRows(kept, sizes.size() - kept);
        };
        QObject::connect(model, &QAbstractItemModel::modelReset, list, cut);
        cut();
    }
}

}  // namespace

TFontForm::TFontForm(const FontDialogData& font, ColorChooser chooseColor, QWidget* parent)
    : QDialog(parent), font_(font), chooseColor_(std::move(chooseColor)) {
    setWindowTitle("Шрифт");
    // Qt's font dialog as a part of this one, without buttons of its own.
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setWindowFlags(Qt::Widget);
    FontDialog1->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    OfferOnlyKeptSizes(FontDialog1);
    QFont initial(QString::fromStdString(font.Name));
    initial.setPointSize(std::clamp(font.Size, 1, kMaxFontSize));
    initial.setBold(font.Bold);
    initial.setItalic(font.Italic);
    initial.setUnderline(font.Underline);
    initial.setStrikeOut(font.StrikeOut);
    FontDialog1->setCurrentFont(initial);

    ColorButton = new QToolButton(this);
    ColorButton->setObjectName("ColorButton");
    ColorButton->setToolTip("Цвет");
    OkButton = new QPushButton("OK", this);
    OkButton->setDefault(true);
    // The buttons Qt's own font dialog would show, as its other texts are Russian.
    CancelButton = new QPushButton("Отмена", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel("Цвет", this));
    buttons->addWidget(ColorButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FontDialog1, 1);
    layout->addLayout(buttons);
    ShowColor();

    connect(ColorButton, &QToolButton::clicked, this, [this] {
        TColor c = ShownColor(font_.Color);
        if (!chooseColor_ || !chooseColor_(c)) return;
        font_.Color = c;
        ShowColor();
    });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

FontDialogData TFontForm::Data() const {
    FontDialogData d = font_;
    const QFont chosen = FontDialog1->currentFont();
    d.Name = chosen.family().toStdString();
    // pointSize() is -1 for a font sized in pixels; the size passed in is used then, under the
    // same upper limit.
    d.Size = std::min(chosen.pointSize() > 0 ? chosen.pointSize() : font_.Size, kMaxFontSize);
    d.Bold = chosen.bold();
    d.Italic = chosen.italic();
    d.Underline = chosen.underline();
    d.StrikeOut = chosen.strikeOut();
    return d;
}

void TFontForm::ShowColor() {
    QPixmap swatch(28, 16);
    swatch.fill(ToQColor(ShownColor(font_.Color)));
    ColorButton->setIcon(swatch);
    ColorButton->setIconSize(swatch.size());
}

bool RunFontDialog(QWidget* parent, FontDialogData& font, ColorChooser chooseColor) {
    TFontForm form(font, std::move(chooseColor), parent);
    if (form.exec() != QDialog::Accepted) return false;
    font = form.Data();
    return true;
}

bool QtDialogs::ChooseFont(FontDialogData& font) {
    return RunFontDialog(parent_, font, [this](TColor& c) { return ChooseColor(c); });
}

}  // namespace travik
