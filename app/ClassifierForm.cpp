/*
 * Edits a classifier, kept as text lines of name, code, pen and brush, together with a file of
 * small pictures keyed by the same codes. The lines live in RichEdit2 and are parsed from there
 * whenever they are needed, while editor_ holds the file names, the drawing grid, the composed
 * picture and the picture list. Pen settings and brush style go straight into the shared
 * Selection; the brush colour stays in brushColor_. A picture is made in a fixed order: left
 * clicks toggle cells, a right click composes, and the add button stores. Loading, starting anew
 * and closing first pass through MaybeKeepLines().
 */
#include "app/ClassifierForm.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/PictureView.h"
#include "app/WaitCursor.h"
#include "app/WindowDialogs.h"
#include "model/Workspace.h"
#include "platform/Error.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/Classifier.h"

namespace travik {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

const char* const kClassifierFilter = "Семантика (*.smn);;Рисунки (*.ris);;Все файлы (*)";
const char* const kNewFile = "Новый";
constexpr TColor kWhite = 0x00FFFFFF;
constexpr QRgb kGridRed = qRgb(255, 0, 0);

// The brush buttons in their order, and the brush style each one takes.
constexpr int kBrushButtonStyles[] = {0, 2, 3, 4, 5, 6, 7, 1};
// The index is the pen style itself: button k passes k to PenStyleClick(), so the order must
// follow PenStyle. The hints run in the same order.
const char* const kPenButtonNames[] = {"SolidPen",   "DashPen",       "DotPen",
                                       "DashDotPen", "DashDotDotPen", "ClearPen"};
// Same order as kBrushButtonStyles, where the index is not the style: button 1 takes style 2, and
// the last one, ClearBrushBut, takes style 1.
const char* const kBrushButtonNames[] = {"SolidBrushBut",     "HorizontalBrushBut",
                                         "VerticalBrushBut",  "FDiagonalBrushBut",
                                         "BDiagonalBrushBut", "CrossBrushBut",
                                         "DiagCrossBrushBut", "ClearBrushBut"};
const char* const kPenStyleHints[] = {"Сплошная",        "Штриховая",
                                      "Пунктирная",      "Штрихпунктирная",
                                      "Штрихпунктирная с двумя точками", "Без линии"};
const char* const kBrushStyleHints[] = {"Сплошная",               "Горизонтальная штриховка",
                                        "Вертикальная штриховка", "Косая штриховка вправо",
                                        "Косая штриховка влево",  "Сетка",
                                        "Косая сетка",            "Без заливки"};

QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A line across `image` at mid height in the pen; the clear pen shows as white.
void DrawPenLine(QImage& image, TColor color, int width, int style) {
    // Erases the previous sample, since the same image is drawn again on each change.
    image.fill(Qt::white);
    QtCanvas c(image);
    const bool clear = style == static_cast<int>(PenStyle::Clear);
    c.SetPenColor(clear ? kWhite : color);
    c.SetPenWidth(width);
    c.SetPenStyle(clear ? PenStyle::Solid : static_cast<PenStyle>(style));
    // The line stops short of both edges: in a 40x12 glyph it runs from (6, 6) to (35, 6).
    c.MoveTo(6, image.height() / 2);
    c.LineTo(image.width() - 5, image.height() / 2);
}

// A rectangle over all of `image` in the brush; the clear brush shows as white.
void DrawBrushRect(QImage& image, TColor color, int style) {
    image.fill(Qt::white);
    QtCanvas c(image);
    const bool clear = style == static_cast<int>(BrushStyle::Clear);
    // The outline is black whatever the brush colour.
    c.SetPenColor(0);
    c.SetBrushColor(clear ? kWhite : color);
    c.SetBrushStyle(clear ? BrushStyle::Solid : static_cast<BrushStyle>(style));
    c.Rectangle(0, 0, image.width(), image.height());
}

// A row of `n` style buttons of which one is down at a time, button k showing glyph(k).
QHBoxLayout* StyleRow(std::vector<QToolButton*>& buttons, const char* const* names,
                      const char* const* hints, int n, const std::function<QImage(int)>& glyph,
                      const std::function<void(int)>& click, QWidget* parent) {
    // A QButtonGroup is exclusive by default, so checking one button releases the others, and the
    // click handlers only have to check the right one. Buttons are appended in order, which makes
    // the position in `buttons` equal to k.
    auto* group = new QButtonGroup(parent);
    auto* row = new QHBoxLayout;
    for (int k = 0; k < n; ++k) {
        auto* b = new QToolButton(parent);
        b->setObjectName(names[k]);
        b->setToolTip(hints[k]);
        b->setCheckable(true);
        b->setAutoRaise(true);
        const QImage image = glyph(k);
        b->setIcon(QPixmap::fromImage(image));
        b->setIconSize(image.size());
        // `click` is copied into each handler, because the parameter is a reference that may be
        // gone once this function returns.
        QObject::connect(b, &QToolButton::clicked, parent, [click, k] { click(k); });
        group->addButton(b);
        buttons.push_back(b);
        row->addWidget(b);
    }
    return row;
}

// Hands over the address of the image. Later drawing changes that same image and only calls
// update(), so the image has to be a member that lives as long as the view, not a temporary.
PictureView* View(const char* name, const QImage& image, QWidget* parent) {
    auto* v = new PictureView(parent);
    v->setObjectName(name);
    v->SetPicture(&image);
    return v;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* Box(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

}  // namespace

// Builds the widgets, then connects them, then sets the starting state. `sel` is the caller's own
// object, so pen and brush choices made here remain in it after the dialog closes.
TForm2::TForm2(Selection& sel, const std::string& picturesFile, WindowDialogs& dialogs,
               MainWindowHooks hooks, QWidget* parent)
    : QDialog(parent), sel_(sel), dialogs_(dialogs), hooks_(std::move(hooks)),
      editor_(picturesFile) {
    setWindowTitle("Классификатор");
    setObjectName("Form2");

    auto* title = new QLabel("СОЗДАНИЕ И КОРРЕКТИРОВКА КЛАССИФИКАТОРА", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);

    // The classifier's lines.
    RichEdit2 = new QPlainTextEdit(this);
    RichEdit2->setObjectName("RichEdit2");
    RichEdit2->setFixedSize(400, 236);
    RichEdit2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Edit3 = Box("Edit3", this);
    Edit4 = Box("Edit4", this);
    Edit4->setMaximumWidth(80);
    AddRich2Button = Button("AddRich2", "Добавить", this);
    LoadButton = Button("LoadButton", "Загрузить", this);
    NewKlsfButton = Button("NewKlsfButton", "Новый", this);
    SaveButton = Button("Save", "Сохранить", this);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Edit5 = Box("Edit5", this);
    Edit5->setMaximumWidth(80);
    Button2 = Button("Button2", "Поиск", this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFixedWidth(400);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel("Название", this));
    entry->addWidget(Edit3, 1);
    entry->addWidget(new QLabel("Код", this));
    entry->addWidget(Edit4);
    entry->addWidget(AddRich2Button);
    auto* files = new QHBoxLayout;
    files->addWidget(LoadButton);
    files->addWidget(NewKlsfButton);
    files->addWidget(SaveButton);
    files->addStretch(1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Код", this));
    search->addWidget(Edit5);
    search->addWidget(Button2);
    search->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(RichEdit2);
    left->addLayout(entry);
    left->addLayout(files);
    left->addWidget(Label3);
    left->addLayout(search);
    left->addWidget(ListBox1, 1);

    // Pen and brush.
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName("SpinEdit2");
    SpinEdit2->setRange(1, 10);
    auto* penGroup = new QGroupBox("Карандаш", this);
    QHBoxLayout* penRow = StyleRow(
        PenStyleButtons, kPenButtonNames, kPenStyleHints, 6,
        [](int s) {
            QImage glyph = WhiteImage(40, 12);
            DrawPenLine(glyph, 0, 1, s);
            return glyph;
        },
        [this](int s) { PenStyleClick(s); }, this);
    PenColButton = Button("PenColButton", "Цвет", this);
    penSample_ = WhiteImage(120, 21);
    Image2 = View("Image2", penSample_, this);
    auto* penLayout = new QGridLayout(penGroup);
    penLayout->addLayout(penRow, 0, 0, 1, 3);
    penLayout->addWidget(SpinEdit2, 1, 0);
    penLayout->addWidget(PenColButton, 1, 1);
    penLayout->addWidget(Image2, 1, 2);

    auto* brushGroup = new QGroupBox("Заливка", this);
    QHBoxLayout* brushRow = StyleRow(
        BrushStyleButtons, kBrushButtonNames, kBrushStyleHints, 8,
        [](int k) {
            QImage glyph = WhiteImage(16, 16);
            // Turns the button number into a style: k = 1 draws style 2, k = 7 draws style 1.
            DrawBrushRect(glyph, 0, kBrushButtonStyles[k]);
            return glyph;
        },
        [this](int k) { BrushStyleClick(kBrushButtonStyles[k]); }, this);
    BrshColButton = Button("BrshColButton", "Цвет", this);
    brushSample_ = WhiteImage(60, 30);
    Image3 = View("Image3", brushSample_, this);
    auto* brushLayout = new QGridLayout(brushGroup);
    brushLayout->addLayout(brushRow, 0, 0, 1, 2);
    brushLayout->addWidget(BrshColButton, 1, 0);
    brushLayout->addWidget(Image3, 1, 1);

    // The picture: the grid, its preview and the pictures of the classifier.
    grid_ = WhiteImage(192, 171);
    Image1 = View("Image1", grid_, this);
    Image1->MouseDown = [this](Qt::MouseButton b, QPoint p) { Image1MouseDown(b, p.x(), p.y()); };
    auto* note = new QLabel(
        "Примечание: Окончание построения рисунка - щелчок правой клавишей Mouse", this);
    note->setWordWrap(true);
    preview_ = WhiteImage(86, 86);
    PaintBox1 = View("PaintBox1", preview_, this);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setRange(1, 10);
    SpinEdit1->setValue(4);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    AddRisButton = Button("AddRisButton", "Добавить ", this);
    // Nothing has been composed yet. A right click on the grid enables the button, and
    // AddRisButtonClick() disables it again when it is done.
    AddRisButton->setEnabled(false);
    ShowKorrButton = Button("ShowKorrButton", "Показать рисунок", this);
    NextButton = Button("NextButton", "Следующий рисунок", this);
    PredButton = Button("PredButton", "Предыдущий рисунок", this);
    NachButton = Button("NachButton", "С первого", this);
    ExitButton = Button("ExitButton", "Выход", this);

    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(PaintBox1);
    previewColumn->addWidget(new QLabel("Масштаб изображения", this));
    previewColumn->addWidget(SpinEdit1);
    previewColumn->addWidget(Label1);
    previewColumn->addWidget(Label2);
    previewColumn->addStretch(1);
    auto* drawing = new QHBoxLayout;
    drawing->addWidget(Image1, 0, Qt::AlignTop);
    drawing->addLayout(previewColumn);
    auto* pictureButtons = new QGridLayout;
    pictureButtons->addWidget(AddRisButton, 0, 0);
    pictureButtons->addWidget(ShowKorrButton, 0, 1);
    pictureButtons->addWidget(PredButton, 1, 0);
    pictureButtons->addWidget(NextButton, 1, 1);
    pictureButtons->addWidget(NachButton, 2, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(penGroup);
    right->addWidget(brushGroup);
    right->addLayout(drawing);
    right->addWidget(note);
    right->addLayout(pictureButtons);
    right->addWidget(Label4);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ExitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(AddRich2Button, &QPushButton::clicked, this, [this] { AddRich2(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(NewKlsfButton, &QPushButton::clicked, this, [this] { NewKlsfButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(PenColButton, &QPushButton::clicked, this, [this] { PenColButtonClick(); });
    connect(BrshColButton, &QPushButton::clicked, this, [this] { BrshColButtonClick(); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int w) {
        sel_.CurrentPenWidth = w;
        DrawPenSample();
    });
    connect(AddRisButton, &QPushButton::clicked, this, [this] { AddRisButtonClick(); });
    connect(ShowKorrButton, &QPushButton::clicked, this, [this] { ShowKorrButtonClick(); });
    connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
    connect(PredButton, &QPushButton::clicked, this, [this] { PredButtonClick(); });
    connect(NachButton, &QPushButton::clicked, this, [this] { NachButtonClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { reject(); });
    // The line under the cursor fills the name and code boxes.
    connect(RichEdit2, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // Field 0 is the name and field 1 the code. Each cursor move overwrites both boxes,
        // including text typed there but not yet added.
        const std::string line = S(RichEdit2->textCursor().block().text());
        Edit3->setText(Q(ClassifierField(line, 0)));
        Edit4->setText(Q(ClassifierField(line, 1)));
    });

    // No semantics is chosen while the classifier may change; a new line starts from a thin
    // solid black pen, an empty brush and white.
    sel_.CurrentSemCode = -1;
    sel_.CurrentPenWidth = 1;
    sel_.CurrentPenStyle = static_cast<std::uint8_t>(PenStyle::Solid);
    sel_.CurrentPenColor = 0;
    sel_.CurrentBrushStyle = static_cast<std::uint8_t>(BrushStyle::Clear);
    brushColor_ = kWhite;
    // The range set earlier has already moved the box from 0 to 1, so this raises no valueChanged.
    // That is why the width is assigned directly above and the sample drawn explicitly below.
    SpinEdit2->setValue(1);
    // setChecked() does not emit clicked, so the click handlers do not run and the styles above
    // have to be set by hand to match.
    PenStyleButtons[0]->setChecked(true);
    BrushStyleButtons[7]->setChecked(true);
    DrawGrid();
    DrawPenSample();
    DrawBrushSample();
    ShowFileLabels();
    // ShowFileLabels() fills both labels; the classifier's is blanked again until a classifier is
    // loaded, started or saved here.
    Label3->clear();
    RichEdit2->document()->setModified(false);
}

TForm2::~TForm2() = default;

// Drops empty lines at the end but keeps those in between: "a", "", "b", "" gives "a", "", "b". An
// empty editor gives an empty list, although split() returns one empty string for it.
std::vector<std::string> TForm2::Lines() const {
    std::vector<std::string> lines;
    for (const QString& l : RichEdit2->toPlainText().split('\n')) lines.push_back(S(l));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Reports a bad code itself, so callers just return when they get no value.
std::optional<std::int32_t> TForm2::CodeFrom(QLineEdit* box) {
    const std::optional<std::int32_t> code = ParseCodeBox(S(box->text()));
    if (!code) dialogs_.ShowMessage(kCodeNotInteger);
    return code;
}

void TForm2::ShowFileLabels() {
    Label3->setText(Q(editor_.ClassifierFile.empty() ? kNewFile : editor_.ClassifierFile));
    Label4->setText(Q(editor_.PicturesFile.empty() ? kNewFile : editor_.PicturesFile));
}

// Gives the file dialogs their starting name. With no classifier file yet, "signs.ris" suggests
// "signs.smn" in the same folder; completeBaseName() cuts only the last suffix, so "a.b.ris"
// suggests "a.b.smn". Whether that file exists is not checked. With neither file known the result
// is empty.
std::string TForm2::ShownClassifierFile() const {
    if (!editor_.ClassifierFile.empty()) return editor_.ClassifierFile;
    // Not loaded nor saved yet: the classifier of the pictures in use, beside them.
    if (!editor_.PicturesFile.empty())
        return S(QFileInfo(Q(editor_.PicturesFile)).dir().filePath(
            QFileInfo(Q(editor_.PicturesFile)).completeBaseName() + ".smn"));
    return {};
}

// Returns true when the caller may discard the current lines. It asks when the text was edited or
// when pictures are still waiting to be saved, even if the lines are unchanged.
bool TForm2::MaybeKeepLines() {
    if (!RichEdit2->document()->isModified() && !editor_.PicturesWaiting) return true;
    switch (dialogs_.AskSaveChanges("Сохранить изменения классификатора?")) {
        case SaveAnswer::Yes:
            // A cancelled file dialog or a failed save returns false, so the caller stops and the
            // edits stay in the window.
            return SaveClick();
        case SaveAnswer::No:
            return true;
        case SaveAnswer::Cancel:
            break;
    }
    return false;
}

// The Exit button calls this directly, and Qt calls it for Escape and for the window's close
// button, so every such way out asks about unsaved changes first.
void TForm2::reject() {
    if (MaybeKeepLines()) QDialog::reject();
}

// --- the classifier's lines ---------------------------------------------------------------

void TForm2::LoadButtonClick() {
    if (!MaybeKeepLines()) return;
    const std::string path = dialogs_.OpenFileNameAt(kClassifierFilter, ShownClassifierFile());
    if (path.empty()) return;
    // Filled completely before any widget is touched, so a load that throws leaves the lines on
    // view as they were.
    ClassifierEditor::Loaded loaded;
    try {
        WaitCursor wait;
        loaded = editor_.Load(path);
    } catch (const TravikError& e) {
        return dialogs_.ShowMessage(e.what());
    }
    QStringList lines;
    for (const std::string& l : loaded.Lines) lines << Q(l);
    RichEdit2->setPlainText(lines.join('\n'));
    // The text now matches the file. MaybeKeepLines() relies on this flag, so it is reset after
    // the text is set.
    RichEdit2->document()->setModified(false);
    ShowFileLabels();
    // A warning comes with a load that succeeded, so it is shown over the new lines.
    if (!loaded.Warning.empty()) dialogs_.ShowMessage(loaded.Warning);
}

void TForm2::AddRich2() {
    const std::string name = S(Edit3->text());
    const std::string code = S(Edit4->text());
    // Has to come before the code is parsed below: the result there is dereferenced without a
    // test, which holds only for a code accepted here.
    if (const std::string refusal = CheckEntryBoxes(name, code); !refusal.empty())
        return dialogs_.ShowMessage(refusal);
    ClassifierEntry e;
    e.Name = name;
    e.Code = *ParseCodeBox(code);
    e.PenColor = sel_.CurrentPenColor;
    e.PenWidth = sel_.CurrentPenWidth;
    e.PenStyle = sel_.CurrentPenStyle;
    e.BrushStyle = sel_.CurrentBrushStyle;
    // The one setting not taken from the shared Selection.
    e.BrushColor = brushColor_;
    // Adds to the text only; no file changes until SaveClick(). The document becomes modified, so
    // closing will ask.
    RichEdit2->appendPlainText(Q(FormatClassifierLine(e)));
}

// Searches the lines as they stand in the editor, unsaved edits included. A code that is not an
// integer leaves the earlier results in place, while a code without a match empties the list.
void TForm2::Button2Click() {
    const std::optional<std::int32_t> code = CodeFrom(Edit5);
    if (!code) return;
    ListBox1->clear();
    for (const std::string& line : LinesWithCode(Lines(), *code)) ListBox1->addItem(Q(line));
}

void TForm2::NewKlsfButtonClick() {
    if (!MaybeKeepLines()) return;
    editor_.New();
    RichEdit2->clear();
    RichEdit2->document()->setModified(false);
    ShowFileLabels();
}

// Returns true only when the files were saved, which MaybeKeepLines() depends on. Refusing to
// apply the classifier at once does not change the result.
bool TForm2::SaveClick() {
    const std::string name = dialogs_.SaveFileNameAt(kClassifierFilter, ShownClassifierFile());
    if (name.empty()) return false;
    ClassifierEditor::Saved saved;
    try {
        WaitCursor wait;
        saved = editor_.Save(name, Lines());
    } catch (const TravikError& e) {
        dialogs_.ShowMessage(e.what());
        return false;
    }
    // Only after a successful save; clearing the flag earlier would let a failed save lose the
    // edits without a question.
    RichEdit2->document()->setModified(false);
    ShowFileLabels();
    // Passes on the names returned by the save, not the name typed. Reload may be unset, and then
    // the answer has no effect.
    if (dialogs_.AskYesNo(kApplyNow) && hooks_.Reload) hooks_.Reload(saved.Classifier, saved.Pictures);
    return true;
}

// --- pen and brush ---------------------------------------------------------------------------

void TForm2::DrawPenSample() {
    DrawPenLine(penSample_, sel_.CurrentPenColor, sel_.CurrentPenWidth, sel_.CurrentPenStyle);
    Image2->update();
}

void TForm2::DrawBrushSample() {
    DrawBrushRect(brushSample_, brushColor_, sel_.CurrentBrushStyle);
    Image3->update();
}

// `style` must be 0 to 5, as it also indexes the buttons. Checking the button matters when the
// call does not come from a click, and it does not call back into this method.
void TForm2::PenStyleClick(int style) {
    sel_.CurrentPenStyle = static_cast<std::uint8_t>(style);
    PenStyleButtons[static_cast<std::size_t>(style)]->setChecked(true);
    DrawPenSample();
}

void TForm2::BrushStyleClick(int style) {
    sel_.CurrentBrushStyle = static_cast<std::uint8_t>(style);
    // Goes back from style to button through the table: style 2 is found at k = 1.
    for (std::size_t k = 0; k < BrushStyleButtons.size(); ++k)
        if (kBrushButtonStyles[k] == style) BrushStyleButtons[k]->setChecked(true);
    DrawBrushSample();
}

void TForm2::PenColButtonClick() {
    // The stored colour itself is handed to the chooser, and the sample is redrawn only if it
    // reports a choice.
    if (dialogs_.ChooseColor(sel_.CurrentPenColor)) DrawPenSample();
}

void TForm2::BrshColButtonClick() {
    if (dialogs_.ChooseColor(brushColor_)) DrawBrushSample();
}

// --- the picture -----------------------------------------------------------------------------

void TForm2::DrawGrid() {
    grid_.fill(Qt::white);
    {
        // The inner block ends the painter before the view is asked to show the image.
        QPainter p(&grid_);
        p.setPen(QColor(kGridRed));
        // One line more than there are cells, to close the last row and column.
        for (int k = 0; k <= kGridCells; ++k) {
            const int x = kGridLeft + k * kGridCellSize, y = kGridTop + k * kGridCellSize;
            p.drawLine(x, kGridTop, x, kGridBottom);
            p.drawLine(kGridLeft, y, kGridRight, y);
        }
        // Set cells are black; the anchor cell, which falls on the object's point, is blue
        // while it is empty.
        for (int i = 1; i <= kGridCells; ++i)
            for (int j = 1; j <= kGridCells; ++j) {
                const GridCell cell{i, j};
                const bool set = editor_.Grid.IsSet(cell);
                if (!set && !(cell == kAnchorCell)) continue;
                // Cells count from 1, and the offset of 1 with the size less 1 keeps the red lines
                // visible. If the grid began at 20 with cells of 10, cell 3 would start at 20 + 2
                // * 10 + 1 = 41 and fill pixels 41 to 49.
                const int x = kGridLeft + (i - 1) * kGridCellSize + 1;
                const int y = kGridTop + (j - 1) * kGridCellSize + 1;
                p.fillRect(x, y, kGridCellSize - 1, kGridCellSize - 1, set ? Qt::black : Qt::blue);
            }
    }
    Image1->update();
}

void TForm2::ClearPreview() {
    preview_.fill(Qt::white);
    PaintBox1->update();
}

// Draws over what is already there, so callers clear the preview first when they want a single
// picture. Points outside the image are skipped, which matters at larger scales, as setPixel()
// needs a valid position.
void TForm2::PlotPreview(const std::vector<TGn>& points, TColor color) {
    const QRgb rgb = ToQColor(color).rgb();
    for (const TGn& p : points)
        if (preview_.rect().contains(p.x, p.y)) preview_.setPixel(p.x, p.y, rgb);
    PaintBox1->update();
}

void TForm2::Image1MouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        // A click that falls on no cell gives no value and changes nothing.
        if (const std::optional<GridCell> cell = GridCellAt(x, y)) {
            editor_.Grid.Toggle(*cell);
            DrawGrid();
        }
    } else if (button == Qt::RightButton) {
        // The picture takes its code from the entry box, so without an integer there nothing is
        // composed and the add button keeps its state.
        const std::optional<std::int32_t> code = CodeFrom(Edit4);
        if (!code) return;
        // Fills editor_.Buffer, which the preview below reads, so it must come first.
        editor_.Compose(*code, sel_.CurrentPenColor);
        ClearPreview();
        PlotPreview(ComposedPreviewPoints(editor_.Buffer, SpinEdit1->value()), editor_.Buffer.Color);
        AddRisButton->setEnabled(true);
    }
}

// Puts the composed picture into the list in memory first and then into the file. The list
// therefore already holds it when the user declines the file or the file cannot be written.
void TForm2::AddRisButtonClick() {
    if (editor_.AddToList()) dialogs_.ShowInformation(kReplacedInList);
    ClassifierEditor::StoreResult stored;
    try {
        stored = editor_.StoreInFile([this] { return dialogs_.AskYesNo(kAskReplacePicture); });
    } catch (const TravikError& e) {
        // Leaves the button enabled, so the same picture can be tried again.
        return dialogs_.ShowMessage(e.what());
    }
    using Stored = ClassifierEditor::Stored;
    switch (stored.What) {
        case Stored::Declined:
            return;  // the picture may still be stored after all
        case Stored::Full:
            dialogs_.ShowMessage(PicturesFileFullText(editor_.PicturesFile));
            break;
        case Stored::Appended:
        case Stored::Replaced:
            // Called only when the file really changed, by a picture appended or replaced.
            if (hooks_.PicturesStored) hooks_.PicturesStored(editor_.PicturesFile);
            break;
        case Stored::NoFile:
            break;
    }
    AddRisButton->setEnabled(false);
}

void TForm2::ShowKorrButtonClick() {
    // An empty box is passed over silently; any other text that is not an integer gets a message
    // from CodeFrom().
    if (Edit4->text().isEmpty()) return;
    const std::optional<std::int32_t> code = CodeFrom(Edit4);
    if (!code) return;
    Label1->setText(Edit3->text());
    Label2->clear();
    ClearPreview();
    // Several pictures may share a code. They are drawn over one another, each in its own colour,
    // and Label2 ends with the index of the last. With no match the preview stays white and Label2
    // empty.
    for (std::size_t i : editor_.ShowCode(*code)) {
        Label2->setText(QString::number(i));
        const PictureRecord& rec = editor_.ZnakList[i];
        PlotPreview(StoredPreviewPoints(rec, SpinEdit1->value()), rec.Color);
    }
    DrawGrid();
}

// Moves through the pictures by `delta`. At either end only a message appears, and the labels and
// preview keep the picture shown before.
void TForm2::Step(int delta) {
    switch (editor_.Step(delta)) {
        case ClassifierEditor::StepResult::PastLast:
            return dialogs_.ShowInformation(kLastPicture);
        case ClassifierEditor::StepResult::BeforeFirst:
            return dialogs_.ShowInformation(kFirstPicture);
        case ClassifierEditor::StepResult::Shown:
            break;
    }
    const PictureRecord& rec = editor_.Buffer;
    Label2->setText(QString::number(editor_.Current));
    // The name is looked up in the lines now in the editor, unsaved edits included. A code without
    // a line gets a message, but its picture is still drawn.
    if (const std::optional<std::string> name = SemanticName(ClassifierFromLines(Lines()), rec.Code))
        Label1->setText(Q(*name));
    else
        dialogs_.ShowMessage(kCodeNotFound + std::to_string(rec.Code));
    // One picture at a time: stepping shows the picture it reached, not a pile of them.
    ClearPreview();
    PlotPreview(StoredPreviewPoints(rec, SpinEdit1->value()), rec.Color);
}

void TForm2::NextButtonClick() { Step(+1); }
void TForm2::PredButtonClick() { Step(-1); }

// Leaves the labels and the preview alone; they change once a following Step() reaches a picture.
void TForm2::NachButtonClick() {
    editor_.ToFirst();
    DrawGrid();
}

}  // namespace travik
