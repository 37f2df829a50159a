/*
 * Collects the settings for tracing lines of one colour on a scan, runs VectorizeInk with them on
 * a worker thread and holds the lines found until they are accepted or the dialog finishes. It
 * reaches the window through the Host callbacks: Pick and Prompt start a choice on the picture,
 * whose answer returns through InkPicked or AreaPicked, and OverlayChanged asks for the repaint in
 * which PaintOverlay draws. Find fills lines_, and AcceptClick passes them on with the chosen
 * classifier entry. Both area_ and lines_ are in scan pixels.
 */
#include "app/VectorizeForm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <thread>

#include "symbology/ContourCode.h"
#include "symbology/SemCodes.h"
#include "vectorize/Ink.h"

namespace travik {

// The Host callbacks are called without a test for empty, so all four must be set.
TVectorizeForm::TVectorizeForm(QWidget* parent, ScanPixels scan, const Classifier& classifier,
                               Host host)
    : QDialog(parent), scan_(scan), host_(std::move(host)) {
    setObjectName("VectorizeForm");
    setWindowTitle("Векторизовать слой");
    auto* form = new QFormLayout;
    ColourEdit = new QLineEdit;
    ColourEdit->setObjectName("ColourEdit");
    ColourEdit->setInputMask(">HHHHHH");
    ColourEdit->setText("000000");
    swatch_ = new QLabel;
    swatch_->setFixedSize(40, 20);
    swatch_->setAutoFillBackground(true);
    auto* pick = new QPushButton("Взять с растра");
    pick->setObjectName("PickInkButton");
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(ColourEdit);
    colourRow->addWidget(swatch_);
    colourRow->addWidget(pick);
    form->addRow("Цвет линий (RRGGBB):", colourRow);
    const auto spin = [](double lo, double hi, double value, int decimals) {
        auto* s = new QDoubleSpinBox;
        s->setRange(lo, hi);
        s->setDecimals(decimals);
        s->setValue(value);
        return s;
    };
    const VectorizeOptions defaults;
    ToleranceSpin = spin(1, 150, defaults.Tolerance, 0);
    MinLengthSpin = spin(0, 10000, defaults.MinLength, 0);
    BridgeSpin = spin(0, 1000, defaults.Bridge, 0);
    form->addRow("Допуск цвета (ΔE):", ToleranceSpin);
    form->addRow("Кратчайшая линия, точек:", MinLengthSpin);
    form->addRow("Мост через подписи, точек:", BridgeSpin);
    CodeBox = new QComboBox;
    CodeBox->setObjectName("CodeBox");
    // The classifier's contour code unless the operator chooses another.
    const std::optional<ClassifierEntry> contour = ContourEntry(classifier);
    for (const std::string& line : classifier.Lines) {
        const ClassifierEntry e = ParseClassifierLine(line);
        // Lines with a negative code are left out of both entries_ and CodeBox. The two grow
        // together, so an index in the box is an index in entries_, which AcceptClick relies on.
        if (e.Code < 0) continue;
        entries_.push_back(e);
        CodeBox->addItem(QString::fromStdString(std::to_string(e.Code) + " " + e.Name));
    }
    // The first entry with the contour code is selected; without a match the box stays on its
    // first item.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (contour && entries_[i].Code == contour->Code) {
            CodeBox->setCurrentIndex(static_cast<int>(i));
            break;
        }
    form->addRow("Код объектов:", CodeBox);
    AreaLabel = new QLabel("весь растр");
    auto* areaButton = new QPushButton("Указать на растре");
    auto* wholeButton = new QPushButton("Весь растр");
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(AreaLabel, 1);
    areaRow->addWidget(areaButton);
    areaRow->addWidget(wholeButton);
    form->addRow("Область:", areaRow);
    ResultLabel = new QLabel;
    FindButton = new QPushButton("Найти");
    AcceptButton = new QPushButton("Принять");
    AcceptButton->setEnabled(false);
    auto* closeButton = new QPushButton("Отмена");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FindButton);
    buttons->addStretch();
    buttons->addWidget(AcceptButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ResultLabel);
    layout->addLayout(buttons);

    connect(ColourEdit, &QLineEdit::textChanged, this, [this] { ShowColour(); });
    connect(pick, &QPushButton::clicked, this, [this] {
        host_.Pick(ScanPicks::Mode::Ink);
        host_.Prompt("Укажите линию на растре.");
    });
    connect(areaButton, &QPushButton::clicked, this, [this] {
        host_.Pick(ScanPicks::Mode::Area);
        host_.Prompt("Обведите область на растре.");
    });
    connect(wholeButton, &QPushButton::clicked, this, [this] {
        // No area means the whole scan: Find then leaves the bounds in the options at their
        // defaults.
        area_.reset();
        AreaLabel->setText("весь растр");
        host_.OverlayChanged();
    });
    connect(FindButton, &QPushButton::clicked, this, [this] { Find(); });
    connect(AcceptButton, &QPushButton::clicked, this, [this] { AcceptClick(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    // Finishing drops the lines and the area before asking for the repaint, so the picture is
    // painted without them, and ends a pick still waiting for a press.
    connect(this, &QDialog::finished, this, [this] {
        lines_.clear();
        area_.reset();
        host_.Pick(ScanPicks::Mode::None);
        host_.Prompt("");
        host_.OverlayChanged();
    });
    ShowColour();
}

TVectorizeForm::~TVectorizeForm() = default;

// The input mask allows hex digits only, but the field may be partly filled: "FF8000" gives
// 0xFF8000, while "FF80" has four characters and gives nothing.
std::optional<std::uint32_t> TVectorizeForm::Colour() const {
    const QString t = ColourEdit->text();
    if (t.size() != 6) return std::nullopt;
    bool ok = false;
    const unsigned v = t.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return v;
}

void TVectorizeForm::ShowColour() {
    QPalette pal = swatch_->palette();
    // An incomplete colour shows as white.
    pal.setColor(QPalette::Window, QColor::fromRgb(Colour().value_or(0xFFFFFF)));
    swatch_->setPalette(pal);
}

void TVectorizeForm::InkPicked(QPoint pixel) {
    const std::uint32_t c = PickInkColour(scan_, pixel.x(), pixel.y());
    // Only the low 24 bits are kept, padded to the six digits Colour() demands: 0x1A becomes
    // "00001A". Setting the text also refreshes the swatch through textChanged.
    ColourEdit->setText(QString::asprintf("%06X", c & 0xFFFFFF));
    host_.Prompt("");
}

void TVectorizeForm::AreaPicked(QRect area) {
    area_ = area.normalized().intersected(QRect(0, 0, scan_.width, scan_.height));
    // QRect::right() is the last column inside, so one is added to show the end as exclusive: left
    // 10 and width 5 give right() 14 and the text shows 15. Find passes U1 and V1 in the same way.
    AreaLabel->setText(QString::asprintf("%d,%d - %d,%d", area_->left(), area_->top(),
                                         area_->right() + 1, area_->bottom() + 1));
    host_.Prompt("");
    host_.OverlayChanged();
}

void TVectorizeForm::Find() {
    // The event loop below keeps handling the window's events while the worker runs, so a second
    // call can arrive before the first returns; it is ignored.
    if (running_) return;
    const std::optional<std::uint32_t> colour = Colour();
    if (!colour) {
        ResultLabel->setText("Цвет не указан.");
        return;
    }
    VectorizeOptions o;
    o.Colour = *colour;
    o.Tolerance = ToleranceSpin->value();
    o.MinLength = MinLengthSpin->value();
    o.Bridge = BridgeSpin->value();
    if (area_) {
        o.U0 = area_->left();
        o.V0 = area_->top();
        o.U1 = area_->right() + 1;
        o.V1 = area_->bottom() + 1;
    }
    // Cleared before the worker starts, or a stop asked of an earlier run would end this one too.
    cancel_ = false;
    o.Cancel = &cancel_;
    running_ = true;
    FindButton->setEnabled(false);
    AcceptButton->setEnabled(false);
    // The old lines go before the search, so a stopped or empty search leaves nothing to accept.
    lines_.clear();
    host_.OverlayChanged();

    // The work goes on a thread of its own; the window's thread shows its progress and
    // takes the stop, and waits for the end in an event loop of its own.
    QProgressDialog progress("Векторизация слоя...", "Прервать", 0, 100, this);
    progress.setObjectName("VectorizeProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    connect(&progress, &QProgressDialog::canceled, this, [this] { StopFinding(); });
    QEventLoop loop;
    VectorizeResult result;
    QPointer<QProgressDialog> shown(&progress);
    o.Progress = [&](int done, int total) {
        // Progress stops at 95, below the maximum at which QProgressDialog resets itself. For 50
        // of 200 done the result is 95 * 50 / 200 = 23; the lower bound of 1 avoids division by
        // zero.
        const int percent = 95 * done / std::max(1, total);
        // Widgets may be touched only on the window's thread, so the value is queued to the loop,
        // which lives there.
        QMetaObject::invokeMethod(
            &loop,
            [shown, percent] {
                if (shown) shown->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    std::thread worker([&] {
        // An exception leaving a thread function would terminate the program; here it becomes a
        // cancelled result and is reported as an interruption.
        try {
            result = VectorizeInk(scan_, o);
        } catch (...) {
            result = {};
            result.Cancelled = true;
        }
        // Queued rather than called directly: if the worker ends before loop.exec() starts, the
        // quit waits in the queue and still ends the loop.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The worker uses result, o and loop by reference, so it must have ended before they are read
    // or go out of scope.
    worker.join();
    progress.reset();
    running_ = false;
    FindButton->setEnabled(true);
    // Cancellation is tested first, so lines from an interrupted run are not offered.
    if (result.Cancelled) {
        ResultLabel->setText("Векторизация прервана.");
    } else if (result.Lines.empty()) {
        ResultLabel->setText(QString::fromStdString(
            "Линии цвета " + ColourEdit->text().toStdString() + " не найдены."));
    } else {
        lines_ = std::move(result.Lines);
        ResultLabel->setText(
            QString("Найдено линий: %1. Проверьте их на растре и примите.").arg(lines_.size()));
        AcceptButton->setEnabled(true);
    }
    host_.OverlayChanged();
}

// Only raises the flag that the worker was given; Find returns once the worker has actually ended.
void TVectorizeForm::StopFinding() { cancel_ = true; }

void TVectorizeForm::AcceptClick() {
    if (lines_.empty() || CodeBox->currentIndex() < 0) return;
    // A refusal from the host keeps the dialog open and the lines in place, so accepting can be
    // tried again.
    if (host_.Accept(lines_, entries_[static_cast<size_t>(CodeBox->currentIndex())])) {
        lines_.clear();
        close();
    }
}

// Draws in scan pixels; the caller sets the painter's transform, which scales the pen widths as
// well.
void TVectorizeForm::PaintOverlay(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (area_) {
        p.setPen(QPen(QColor(0, 120, 255), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(*area_);
    }
    // Magenta on the scan: a colour no map ink has.
    p.setPen(QPen(QColor(255, 0, 200), 1.5));
    for (const VectorLine& l : lines_) {
        QPainterPath path;
        for (size_t i = 0; i < l.size(); ++i) {
            // The half moves a vertex from the pixel's corner to its centre: pixel (10, 20) is
            // drawn at (10.5, 20.5).
            const QPointF q(l[i].u + 0.5, l[i].v + 0.5);
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        p.drawPath(path);
    }
    p.restore();
}

// The whole text must be one finite number once commas become points and outer spaces are removed:
// " 152,5 " gives 152.5, while "152.5 m" is refused because parsing stops before the end.
// from_chars ignores the locale and takes no leading plus, so "+5" is refused too.
std::optional<double> ParseElevationText(const std::string& text) {
    std::string t = text;
    for (char& c : t)
        if (c == ',') c = '.';
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.empty()) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars accepts "inf" and "nan", hence the test for a finite value.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace travik
