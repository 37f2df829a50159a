// "Векторизовать слой" and "Отметки горизонталей" in the window: the dialog over the scan,
// the presses it asks for on the picture, and the lines drawn over the scan until accepted.
#include <QPainter>
#include <algorithm>

#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "app/VectorizeForm.h"
#include "model/View.h"
#include "symbology/SemCodes.h"
#include "vectorize/MapLines.h"

namespace travik {

// Installs the painter of everything drawn over the scan. It reads the form and picks_ at each
// paint, so later changes need only Image->update(), and installing it again does no harm.
void TForm1::ShowScanPicks() {
    Image->Overlay = [this](QPainter& p) {
        if (vectorizeForm_) {
            // The form speaks in scan pixels; the window shows them at its zoom and origin.
            p.save();
            // A point is scaled first and then shifted, though the calls stand the other way
            // round: at zoom 2 and origin 100, scan column 80 lands at 80 * 2 - 100 = 60.
            p.translate(-ws_.view.OriginX, -ws_.view.OriginY);
            p.scale(ws_.view.RasterZoom, ws_.view.RasterZoom);
            vectorizeForm_->PaintOverlay(p);
            p.restore();
        }
        // The dragged figure is kept in the coordinates of the mouse events, so it is drawn
        // outside the transform above. An ink pick never sets pressed and draws nothing.
        const bool drag = picks_.pressed && (picks_.mode == ScanPicks::Mode::Area ||
                                             picks_.mode == ScanPicks::Mode::ContourLine);
        if (!drag) return;
        p.save();
        p.setPen(QPen(QColor(0, 120, 255), 1, Qt::DashLine));
        if (picks_.mode == ScanPicks::Mode::Area)
            p.drawRect(QRect(picks_.first, picks_.current).normalized());
        else
            p.drawLine(picks_.first, picks_.current);
        p.restore();
    };
    Image->update();
}

// Opens the dialog only over a loaded scan in raster mode with the orientation done; otherwise the
// operator is told which is lacking.
void TForm1::VectorizeClick() {
    ResetModes();
    const ScanPixels scan = sheet_.Scan();
    if (scan.empty() || !ws_.view.RasterMode) {
        dialogs_->ShowMessage("Растр не загружен.");
        return;
    }
    if (!ws_.view.Orientation.IsOriented()) {
        dialogs_->ShowMessage("Ориентирование не выполнено.");
        return;
    }
    // An earlier dialog is closed before the new one is made, because its finish handler resets
    // picks_ and the prompt, which would otherwise disturb the new dialog.
    if (vectorizeForm_) vectorizeForm_->close();
    TVectorizeForm::Host host;
    host.Prompt = [this](const std::string& text) { SetStatus1(4, text); };
    host.OverlayChanged = [this] { Image->update(); };
    host.Pick = [this](ScanPicks::Mode m) { picks_.Start(m); };
    host.Accept = [this](const std::vector<VectorLine>& lines, const ClassifierEntry& entry) {
        // Without a current layer the lines have nowhere to go; returning false keeps the dialog
        // and its lines, so a layer can be chosen and the lines accepted again.
        if (ws_.sel.CurrentLayer == -1) {
            dialogs_->ShowMessage("Укажите слой!");
            return false;
        }
        const auto added =
            AddVectorLines(ws_, lines, {entry.Code, ws_.sel.CurrentLayer, entry.Style()});
        MapChanged();
        Redraw();
        RefreshEditCommands();
        SetStatus1(4, "Линий добавлено: " + std::to_string(added.size()));
        return true;
    };
    vectorizeForm_ = new TVectorizeForm(this, scan, classifier_, std::move(host));
    vectorizeForm_->setAttribute(Qt::WA_DeleteOnClose);
    ShowScanPicks();
    vectorizeForm_->show();
}

// Needs no scan and no dialog, since the line is matched with contours already in the map. The
// overlay is installed here too, as the vectorizing dialog may not have been opened before.
void TForm1::ContourElevationsClick() {
    ResetModes();
    picks_.Start(ScanPicks::Mode::ContourLine);
    ShowScanPicks();
    SetStatus1(4, "Проведите линию через горизонтали: укажите её начало.");
}

// Returns true when the press belonged to a pick and false when none is waiting. The right button
// abandons the pick; other buttons besides the left are swallowed without effect.
bool TForm1::ScanPickPress(Qt::MouseButton button, int x, int y) {
    if (picks_.mode == ScanPicks::Mode::None) return false;
    if (button == Qt::RightButton) {
        picks_.Stop();
        SetStatus1(4, "");
        Image->update();
        return true;
    }
    if (button != Qt::LeftButton) return true;
    const QPoint at(x, y);
    switch (picks_.mode) {
        case ScanPicks::Mode::Ink: {
            // One press completes an ink pick, so the mode ends before the form gets the colour's
            // pixel.
            picks_.Stop();
            const TGn pixel = ScanPixelAt(ws_.view, x, y);
            if (vectorizeForm_) vectorizeForm_->InkPicked(QPoint(pixel.x, pixel.y));
            break;
        }
        case ScanPicks::Mode::Area:
            // An area starts at the press and ends in ScanPickRelease, while a contour line takes
            // two separate presses.
            picks_.pressed = true;
            picks_.first = picks_.current = at;
            break;
        case ScanPicks::Mode::ContourLine:
            if (!picks_.pressed) {
                picks_.pressed = true;
                picks_.first = picks_.current = at;
                SetStatus1(4, "Укажите конец линии.");
            } else {
                // The start is copied and the pick ended before ContourLineDrawn, which opens
                // input boxes; otherwise the dashed line would still be drawn and follow the mouse
                // behind them.
                const QPoint first = picks_.first;
                picks_.Stop();
                Image->update();
                ContourLineDrawn(first, at);
            }
            break;
        case ScanPicks::Mode::None:
            break;
    }
    Image->update();
    return true;
}

// Moves are taken for the pick even before its first point is given, but only a started figure
// follows the mouse.
bool TForm1::ScanPickMove(int x, int y) {
    if (picks_.mode == ScanPicks::Mode::None) return false;
    if (picks_.pressed) {
        picks_.current = QPoint(x, y);
        Image->update();
    }
    return true;
}

bool TForm1::ScanPickRelease(Qt::MouseButton button, int x, int y) {
    if (picks_.mode == ScanPicks::Mode::None) return false;
    if (picks_.mode == ScanPicks::Mode::Area && picks_.pressed && button == Qt::LeftButton) {
        // From the press to the release: columns and rows up to the release, not at it, in
        // the scan's pixels.
        const TGn a = ScanPixelAt(ws_.view, std::min(picks_.first.x(), x), std::min(picks_.first.y(), y));
        const TGn b = ScanPixelAt(ws_.view, std::max(picks_.first.x(), x), std::max(picks_.first.y(), y));
        // QRect takes its last column and row as inside, hence the minus one: scan columns 10 and
        // 20 give 10 to 19, a width of 10.
        const QRect area(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1));
        picks_.Stop();
        // A click or a drag of at most one pixel either way is dropped, leaving the form's former
        // area as it was.
        if (vectorizeForm_ && area.width() > 1 && area.height() > 1)
            vectorizeForm_->AreaPicked(area);
        Image->update();
    }
    return true;
}

// Asks for the first elevation and the interval, then gives elevations to the contours crossed
// between a and b. Cancelling either question, or crossing no contour, leaves the map unchanged.
void TForm1::ContourLineDrawn(QPoint a, QPoint b) {
    SetStatus1(4, "");
    const auto ask = [this](const std::string& prompt) -> std::optional<double> {
        // A text that is no number is reported and asked for again; only cancelling leaves without
        // a value.
        while (true) {
            const std::optional<std::string> text =
                dialogs_->InputBox("Отметки горизонталей", prompt, "");
            if (!text) return std::nullopt;
            if (const std::optional<double> v = ParseElevationText(*text)) return v;
            dialogs_->ShowMessage("Ошибка в отметке-не допустимый символ.");
        }
    };
    const std::optional<double> first = ask("Отметка первой горизонтали:");
    if (!first) return;
    const std::optional<double> interval =
        ask("Сечение рельефа (вниз по склону - со знаком минус):");
    if (!interval) return;
    const auto crossings = ContourElevations(
        ws_.map, ScreenToWorld(ws_, TGn{a.x(), a.y()}), ScreenToWorld(ws_, TGn{b.x(), b.y()}),
        *first, *interval, [](std::int32_t code) { return IsContourCode(code); });
    if (crossings.empty()) {
        dialogs_->ShowMessage("Линия не пересекает горизонталей.");
        return;
    }
    const int n = ApplyContourElevations(ws_.map, crossings);
    MapChanged();
    RefreshEditCommands();
    SetStatus1(4, "Отметки даны горизонталям: " + std::to_string(n));
}

}  // namespace travik
