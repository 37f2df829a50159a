// "Векторизовать слой" and "Отметки горизонталей" of "Создать объект": the dialog that
// vectorizes one ink of the scan (the ink picked on the scan, tolerance, shortest line,
// label bridge, code, the area), shows the lines found over the scan before they are
// accepted and runs the work off the window's thread with a progress that can be stopped;
// and the presses on the picture that pick the ink, drag the area and draw the line across
// the contours.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Trace.h"
#include "symbology/Classifier.h"
#include "vectorize/Vectorize.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace travik {

// What the picture's presses are taken for while one of these commands waits for them.
class ScanPicks {
public:
    enum class Mode { None, Ink, Area, ContourLine };
    Mode mode = Mode::None;
    QPoint first, current;
    bool pressed = false;  // the first point of a line or an area is given
    void Start(Mode m) {
        mode = m;
        pressed = false;
    }
    void Stop() { Start(Mode::None); }
};

class TVectorizeForm : public QDialog {
public:
    struct Host {
        std::function<void(const std::string&)> Prompt;
        std::function<void()> OverlayChanged;       // the picture to be painted again
        std::function<void(ScanPicks::Mode)> Pick;  // the next presses go to the dialog
        // The lines accepted: true when they went into the map (the dialog then closes).
        std::function<bool(const std::vector<VectorLine>&, const ClassifierEntry&)> Accept;
    };
    TVectorizeForm(QWidget* parent, ScanPixels scan, const Classifier& classifier, Host host);
    ~TVectorizeForm() override;

    // What the operator picked on the scan.
    void InkPicked(QPoint pixel);
    void AreaPicked(QRect area);
    // "Найти": the lines of the ink with the values of the dialog, off the window's thread;
    // returns when the work has ended or was stopped.
    void Find();
    // "Прервать" of the progress.
    void StopFinding();
    void AcceptClick();

    const std::vector<VectorLine>& Lines() const { return lines_; }
    // Draws the lines found (and the area) over the picture.
    void PaintOverlay(QPainter& p) const;

    QLineEdit* ColourEdit = nullptr;
    QDoubleSpinBox* ToleranceSpin = nullptr;
    QDoubleSpinBox* MinLengthSpin = nullptr;
    QDoubleSpinBox* BridgeSpin = nullptr;
    QComboBox* CodeBox = nullptr;
    QLabel* AreaLabel = nullptr;
    QLabel* ResultLabel = nullptr;
    QPushButton* FindButton = nullptr;
    QPushButton* AcceptButton = nullptr;

private:
    std::optional<std::uint32_t> Colour() const;
    void ShowColour();
    ScanPixels scan_;
    std::vector<ClassifierEntry> entries_;
    Host host_;
    QLabel* swatch_ = nullptr;
    std::optional<QRect> area_;
    std::vector<VectorLine> lines_;
    bool running_ = false;
    std::atomic<bool> cancel_{false};
};

// "Отметки горизонталей": the two numbers given for a line drawn across contours, from the
// texts typed (a decimal point or comma). Empty for a text that is no number.
std::optional<double> ParseElevationText(const std::string& text);

}  // namespace travik
