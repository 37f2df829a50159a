// A status bar of fixed-width text panels, one of which can show the progress bar of a
// long operation. It repaints itself synchronously when asked, because long operations
// run inside one event handler and never return to the event loop until they end.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace travik {

class StatusPanels : public QWidget {
public:
    StatusPanels(std::vector<int> widths, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(texts_.size()); }
    int PanelWidth(int i) const { return widths_.at(i); }
    QString Text(int i) const { return texts_.at(i); }
    void SetText(int i, const QString& text);
    QRect PanelRect(int i) const;

    // Turns panel `i` into the owner-drawn progress bar (percent 0) or back to text.
    void BeginProgress(int i);
    void EndProgress();
    bool InProgress() const { return progressPanel_ >= 0; }
    int Percent() const { return percent_; }
    // Sets the percentage; the bar is repainted at once when it reaches a multiple of ten
    // other than the last one painted, so an operation repaints it at most ten times.
    void SetPercent(int percent);
    // How many times the progress bar has been repainted since BeginProgress.
    int ProgressRepaints() const { return progressRepaints_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<int> widths_;
    std::vector<QString> texts_;
    int progressPanel_ = -1;
    int percent_ = 0;
    int lastPainted_ = 0;
    int progressRepaints_ = 0;
};

}  // namespace travik
