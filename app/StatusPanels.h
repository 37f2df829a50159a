// A status bar of text panels, one of which can show the progress bar of a long
// operation. It repaints itself synchronously when asked, because long operations run
// inside one event handler and never return to the event loop until they end.
// Each panel has its own width; a text longer than its panel widens the panel into the
// room the bar has beyond the sum of the widths, and a text that still does not fit is
// shown whole in the panel's tool tip.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

namespace travik {

class StatusPanels : public QWidget {
public:
    StatusPanels(std::vector<int> widths, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(texts_.size()); }
    // The panel's own width; PanelRect gives the width it is shown with.
    int PanelWidth(int i) const { return widths_.at(i); }
    QString Text(int i) const { return texts_.at(i); }
    void SetText(int i, const QString& text);
    // What the panel's tool tip says instead of its text; empty: the text.
    QString Tip(int i) const { return tips_.at(i); }
    void SetTip(int i, const QString& tip) { tips_.at(i) = tip; }
    QRect PanelRect(int i) const;
    // Whether panel i shows its whole text at its size and in the bar's font.
    bool ShowsWhole(int i) const;
    // The panel under a point of the bar, -1 for none.
    int PanelAt(QPoint p) const;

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

    // What each panel is, for the accessibility interface (a screen reader reads a panel as
    // its name and the text it shows); a panel without one is called by its number.
    void SetPanelNames(std::vector<QString> names) { names_ = std::move(names); }
    QString PanelName(int i) const;
    // The panel's text as told to a screen reader: its text, or the progress while it runs.
    QString AccessibleText(int i) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    // The widths the panels are shown with at the bar's present width.
    std::vector<int> ShownWidths() const;
    // The room a text needs inside its panel's frame.
    int NeededWidth(const QString& text) const;
    QString FittedText(int i, QFont& font) const;

    std::vector<int> widths_;
    std::vector<QString> texts_;
    std::vector<QString> names_;
    std::vector<QString> tips_;
    int progressPanel_ = -1;
    int percent_ = 0;
    int lastPainted_ = 0;
    int progressRepaints_ = 0;
};

// The accessibility interfaces of every StatusPanels (the bar and its panels), installed
// once; AnnouncePanelText tells an assistive tool that panel `index` shows another text.
void InstallStatusPanelsAccessibility();
void AnnouncePanelText(StatusPanels* bar, int index);

}  // namespace travik
