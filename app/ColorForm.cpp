/*
 * Lets the operator change the pen and brush of an object's style in a modal dialog and say what
 * the change applies to. RunColorForm gives the form a copy of the caller's data, and the controls
 * change that copy, data_, redrawing the samples from it as they go. The caller's data is
 * overwritten only after "Сохранить", with what Data() returns. The button faces and samples share
 * the same drawing helpers, so a face and its sample show a style alike.
 */
#include "app/ColorForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/QtDialogs.h"
#include "platform/qt/QtCanvas.h"

namespace travik {

namespace {

// Width of both samples. The draw methods read the size back from the labels, so it is fixed on
// them before the first drawing.
constexpr int kSampleWidth = 170;

// One row describes one style button. Its style value is also the button's id in its group, which
// ties a click to the value stored in the style.
struct StyleButton {
    const char* name;
    const char* hint;
    std::uint8_t style;
};

// The order here is only the order on screen: what is stored comes from the enum value in each
// row, not from its position.
constexpr std::array<StyleButton, 6> kPenButtons{{
    {"SolidPen", "Сплошная", static_cast<std::uint8_t>(PenStyle::Solid)},
    {"DashPen", "Штриховая", static_cast<std::uint8_t>(PenStyle::Dash)},
    {"DotPen", "Пунктирная", static_cast<std::uint8_t>(PenStyle::Dot)},
    {"DashDotPen", "Штрихпунктирная", static_cast<std::uint8_t>(PenStyle::DashDot)},
    {"DashDotDotPen", "Штрихпунктирная с двумя точками", static_cast<std::uint8_t>(PenStyle::DashDotDot)},
    {"ClearPen", "Без линии", static_cast<std::uint8_t>(PenStyle::Clear)},
}};

// The buttons are laid out four to a row in this order, so moving an entry moves its button
// without changing the value it stores.
constexpr std::array<StyleButton, 8> kBrushButtons{{
    {"SolidBrushBut", "Сплошная", static_cast<std::uint8_t>(BrushStyle::Solid)},
    {"HorizontalBrushBut", "Горизонтальная штриховка", static_cast<std::uint8_t>(BrushStyle::Horizontal)},
    {"VerticalBrushBut", "Вертикальная штриховка", static_cast<std::uint8_t>(BrushStyle::Vertical)},
    {"FDiagonalBrushBut", "Косая штриховка вправо", static_cast<std::uint8_t>(BrushStyle::FDiagonal)},
    {"BDiagonalBrushBut", "Косая штриховка влево", static_cast<std::uint8_t>(BrushStyle::BDiagonal)},
    {"CrossBrushBut", "Сетка", static_cast<std::uint8_t>(BrushStyle::Cross)},
    {"DiagCrossBrushBut", "Косая сетка", static_cast<std::uint8_t>(BrushStyle::DiagCross)},
    {"ClearBrushBut", "Без заливки", static_cast<std::uint8_t>(BrushStyle::Clear)},
}};

// A white picture drawn on by the map's own canvas, so that the samples and the button
// faces look as the map will.
QPixmap Drawn(int width, int height, const std::function<void(Canvas&)>& draw) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner block ends the canvas's life before the picture is converted, so drawing is
        // over by the time the pixels are copied.
        QtCanvas canvas(picture);
        draw(canvas);
    }
    return QPixmap::fromImage(picture);
}

// The line stops 5 pixels short of each side: on a face 36 wide it runs from x = 5 to x = 31.
void DrawPenLine(Canvas& c, int width, int y, TColor color, int penWidth, std::uint8_t style) {
    c.SetPen({color, penWidth, static_cast<PenStyle>(style), PenMode::Copy});
    c.MoveTo(5, y);
    c.LineTo(width - 5, y);
}

// The outline is a solid line one pixel wide whatever the brush, so the "Без заливки" style still
// shows as an empty box.
void DrawBrushBox(Canvas& c, int width, int height, TColor color, std::uint8_t style) {
    c.SetPen({0, 1, PenStyle::Solid, PenMode::Copy});
    c.SetBrush({color, static_cast<BrushStyle>(style)});
    c.Rectangle(0, 0, width, height);
}

QToolButton* FaceButton(QWidget* parent, const StyleButton& b, const QPixmap& face) {
    auto* button = new QToolButton(parent);
    button->setObjectName(b.name);
    button->setToolTip(b.hint);
    button->setCheckable(true);
    button->setIcon(face);
    button->setIconSize(face.size());
    return button;
}

// The face of a colour button: a plain 28 x 16 block of the colour now in the working copy.
QPixmap Swatch(TColor color) {
    QPixmap p(28, 16);
    p.fill(ToQColor(color));
    return p;
}

}  // namespace

TColorForm::TColorForm(const StyleDialogData& data, ColorChooser chooseColor, QWidget* parent)
    : QDialog(parent), data_(data), chooseColor_(std::move(chooseColor)) {
    setWindowTitle("Color");
    SemanticText = new QLabel(QString::fromStdString(data_.SemanticText), this);
    SemanticText->setObjectName("SemanticText");

    auto* pen = new QGroupBox("Карандаш", this);
    PenColButton = new QToolButton(pen);
    PenColButton->setObjectName("PenColButton");
    PenColButton->setToolTip("Выбор цвета");
    SpinEdit1 = new QSpinBox(pen);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setToolTip("Толщина линии");
    SpinEdit1->setRange(1, 16);
    penGroup_ = new QButtonGroup(this);
    auto* penStyles = new QHBoxLayout;
    for (size_t i = 0; i < kPenButtons.size(); ++i) {
        const StyleButton& b = kPenButtons[i];
        PenButtons[i] = FaceButton(pen, b, Drawn(36, 14, [&b](Canvas& c) {
                                       DrawPenLine(c, 36, 7, 0, 1, b.style);
                                   }));
        // With the style as id, button(style) finds the button to press at opening, and idClicked
        // hands back the style itself.
        penGroup_->addButton(PenButtons[i], b.style);
        penStyles->addWidget(PenButtons[i]);
    }
    Image2 = new QLabel(pen);
    Image2->setObjectName("Image2");
    Image2->setFixedSize(kSampleWidth, 20);
    auto* penTop = new QHBoxLayout;
    penTop->addWidget(PenColButton);
    penTop->addWidget(SpinEdit1);
    penTop->addStretch();
    auto* penLayout = new QVBoxLayout(pen);
    penLayout->addLayout(penTop);
    penLayout->addLayout(penStyles);
    penLayout->addWidget(Image2);

    auto* brush = new QGroupBox("Заливка", this);
    BrshColButton = new QToolButton(brush);
    BrshColButton->setObjectName("BrshColButton");
    BrshColButton->setToolTip("Цвет заливки");
    brushGroup_ = new QButtonGroup(this);
    auto* brushStyles = new QGridLayout;
    for (size_t i = 0; i < kBrushButtons.size(); ++i) {
        const StyleButton& b = kBrushButtons[i];
        BrushButtons[i] = FaceButton(brush, b, Drawn(22, 16, [&b](Canvas& c) {
                                         DrawBrushBox(c, 22, 16, 0, b.style);
                                     }));
        brushGroup_->addButton(BrushButtons[i], b.style);
        // Four to a row: entry 5, "Сетка", goes to row 1, column 1, counting from 0.
        brushStyles->addWidget(BrushButtons[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    Image3 = new QLabel(brush);
    Image3->setObjectName("Image3");
    Image3->setFixedSize(kSampleWidth, 40);
    auto* brushTop = new QHBoxLayout;
    brushTop->addWidget(BrshColButton);
    brushTop->addStretch();
    auto* brushLayout = new QVBoxLayout(brush);
    brushLayout->addLayout(brushTop);
    brushLayout->addLayout(brushStyles);
    brushLayout->addWidget(Image3);

    auto* accept = new QGroupBox("Принять ", this);
    // Neither choice is pressed at opening, and nothing forces one before saving. Data() then
    // reports StyleTarget::None.
    RadioButton1 = new QRadioButton("Для выбранного объекта", accept);
    RadioButton2 = new QRadioButton("Для всех объектов данного типа", accept);
    auto* acceptLayout = new QVBoxLayout(accept);
    acceptLayout->addWidget(RadioButton1);
    acceptLayout->addWidget(RadioButton2);

    SaveButton = new QPushButton("Сохранить", this);
    CancelButton = new QPushButton("Отмена", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);

    auto* groups = new QHBoxLayout;
    groups->addWidget(pen);
    groups->addWidget(brush);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SemanticText);
    layout->addLayout(groups);
    layout->addWidget(accept);
    layout->addLayout(buttons);

    // The working copy as the dialog opens: the width box, the pressed style buttons, the
    // colour buttons' faces and both samples.
    // A width beyond the box's 1 to 16 is shown at its end and kept until the box is changed.
    SpinEdit1->setValue(data_.Style.PenWidth);
    // button() gives null for a style that no button has; then none is pressed and the stored
    // style stays until one is clicked.
    if (auto* b = penGroup_->button(data_.Style.PenStyle)) b->setChecked(true);
    if (auto* b = brushGroup_->button(data_.Style.BrushStyle)) b->setChecked(true);
    ShowColors();
    DrawPenSample();
    DrawBrushSample();

    connect(PenColButton, &QToolButton::clicked, this, [this] { ChooseColor(&ObjectStyle::PenColor); });
    connect(BrshColButton, &QToolButton::clicked, this, [this] { ChooseColor(&ObjectStyle::BrushColor); });
    // Connected after setValue above, so the box's clamping does not reach the working copy: a
    // width of 20 shows as 16, but data_ keeps 20 and the sample is drawn with 20.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int width) {
        data_.Style.PenWidth = width;
        DrawPenSample();
    });
    connect(penGroup_, &QButtonGroup::idClicked, this, [this](int style) {
        data_.Style.PenStyle = static_cast<std::uint8_t>(style);
        DrawPenSample();
    });
    connect(brushGroup_, &QButtonGroup::idClicked, this, [this](int style) {
        data_.Style.BrushStyle = static_cast<std::uint8_t>(style);
        DrawBrushSample();
    });
    connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The target is read from the radio buttons at this moment, replacing whatever target the form was
// opened with.
StyleDialogData TColorForm::Data() const {
    StyleDialogData d = data_;
    d.Target = RadioButton1->isChecked()   ? StyleTarget::ThisObject
               : RadioButton2->isChecked() ? StyleTarget::AllOfCode
                                           : StyleTarget::None;
    return d;
}

// The member pointer picks the pen or the brush colour, so one method serves both buttons. The
// chooser works on a local copy: with no chooser, or when it returns false, the style and the
// samples stay as they were.
void TColorForm::ChooseColor(TColor ObjectStyle::*color) {
    TColor c = data_.Style.*color;
    if (!chooseColor_ || !chooseColor_(c)) return;
    data_.Style.*color = c;
    ShowColors();
    DrawPenSample();
    DrawBrushSample();
}

// The icon size follows the swatch, so the style's default icon size does not shrink it.
void TColorForm::ShowColors() {
    for (auto [button, color] : {std::pair{PenColButton, data_.Style.PenColor},
                                 std::pair{BrshColButton, data_.Style.BrushColor}}) {
        const QPixmap swatch = Swatch(color);
        button->setIcon(swatch);
        button->setIconSize(swatch.size());
    }
}

// The line is drawn at y = 10, the middle of the label, which is 20 high.
void TColorForm::DrawPenSample() {
    const ObjectStyle& s = data_.Style;
    const int w = Image2->width();
    Image2->setPixmap(Drawn(w, Image2->height(), [&](Canvas& c) {
        DrawPenLine(c, w, 10, s.PenColor, s.PenWidth, s.PenStyle);
    }));
}

void TColorForm::DrawBrushSample() {
    const ObjectStyle& s = data_.Style;
    const int w = Image3->width(), h = Image3->height();
    Image3->setPixmap(Drawn(w, h, [&](Canvas& c) { DrawBrushBox(c, w, h, s.BrushColor, s.BrushStyle); }));
}

// Returns false on cancel and leaves data untouched; true means data holds the edited style and
// the chosen target.
bool RunColorForm(QWidget* parent, StyleDialogData& data, ColorChooser chooseColor) {
    TColorForm form(data, std::move(chooseColor), parent);
    if (form.exec() != QDialog::Accepted) return false;
    data = form.Data();
    return true;
}

// The form gets its colour picker as a callback to this object's ChooseColor. The captured pointer
// is needed only while the modal form runs within this call.
bool QtDialogs::EditObjectStyle(StyleDialogData& data) {
    return RunColorForm(parent_, data, [this](TColor& c) { return ChooseColor(c); });
}

}  // namespace travik
