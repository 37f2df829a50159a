// The window's side of the editor's interface (editor/EditorUi.h): the status panels, the
// buttons and the object commands, the cursor, showing the picture and moving it, the
// snapping marker, and the editor's report of changed and written parts. The full redraw
// and the zoom to a rectangle are the view's own (MainWindowView.cpp).
#include <QApplication>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

#include "app/Icons.h"
#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "app/StatusPanels.h"
#include "editor/Snap.h"

namespace travik {

void TForm1::SetStatus1(int panel, const std::string& text) {
    if (panel >= 0 && panel < StatusBar1->Count())
        StatusBar1->SetText(panel, QString::fromStdString(text));
}
void TForm1::SetStatusTip1(int panel, const std::string& tip) {
    if (panel >= 0 && panel < StatusBar1->Count())
        StatusBar1->SetTip(panel, QString::fromStdString(tip));
}
void TForm1::SetStatus2(int panel, const std::string& text) {
    if (panel >= 0 && panel < StatusBar2->Count())
        StatusBar2->SetText(panel, QString::fromStdString(text));
}
std::string TForm1::StatusText1(int panel) const {
    if (panel < 0 || panel >= StatusBar1->Count()) return {};
    return StatusBar1->Text(panel).toStdString();
}
std::string TForm1::StatusText2(int panel) const {
    if (panel < 0 || panel >= StatusBar2->Count()) return {};
    return StatusBar2->Text(panel).toStdString();
}

QAction* TForm1::ButtonAction(UiButton button) const {
    switch (button) {
        case UiButton::FindButton:
            return Action("FindButton");
        case UiButton::BlickButton:
            return Action("BlickButton");
        case UiButton::KfUv:
            return Action("KfUv");
        case UiButton::NachUzelButton:
            return Action("NachUzelButton");
        case UiButton::EndUzelButton:
            return Action("EndUzelButton");
        case UiButton::PiketButton1:
            return Action("PiketButton1");
        case UiButton::GeocordButton:
            return Action("GeocordButton");
        case UiButton::MoveRastrButton:
            return Action("MoveRastrButton");
    }
    return nullptr;
}

void TForm1::SetButtonDown(UiButton button, bool down) {
    ButtonAction(button)->setChecked(down);
    // The editor stops blinking as a command starts: the blink is taken off the picture
    // now, before the command draws (or deletes the object).
    if (button == UiButton::BlickButton && !down) EndBlinkPaint();
}
bool TForm1::IsButtonDown(UiButton button) const { return ButtonAction(button)->isChecked(); }
void TForm1::SetButtonEnabled(UiButton button, bool enabled) {
    ButtonAction(button)->setEnabled(enabled);
}

void TForm1::EnableObjectCommands(bool enabled) {
    // The commands on a found object; those of "Характеристики" stay offered and say that
    // an object must be found first.
    objectFound_ = enabled;
    for (const char* name :
         {"DeleteButton",  "ChangeButton",    "ChangeSem",      "MovPoinButton",  "DelPointButton",
          "Udline",        "IsertFagmBitton", "ChangDirection", "SloiChangeMenu", "zmknut",
          "RazmkMenu",     "TurnObj",         "DivideButton",   "SuitButton",     "LargeButton",
          "BringToFirst",  "SendToLast",      "PiketShowMenu",  "DivPiketsMenu",  "ParallelMenu",
          "JointUzelMenu", "ChangeOtmGor"})
        Action(name)->setEnabled(enabled);
}

void TForm1::EnableNodeCommands() {
    for (const char* name : {"ShowUzls", "SaveUzls", "SaveUzlsAs", "ChangeUzl", "UzlsShow"})
        Action(name)->setEnabled(true);
}

void TForm1::SetCursor(UiCursor cursor) {
    switch (cursor) {
        case UiCursor::Default:
            QApplication::restoreOverrideCursor();
            Image->unsetCursor();
            if (crossCursor_) Image->setCursor(CrossCursor());
            break;
        case UiCursor::HourGlass:
            QApplication::setOverrideCursor(Qt::WaitCursor);
            break;
        case UiCursor::HandPoint:
            Image->setCursor(Qt::PointingHandCursor);
            break;
    }
}

void TForm1::Repaint() { Image->update(); }

int TForm1::ClientWidth() const { return width(); }
int TForm1::ClientHeight() const { return height() - menuBar()->height(); }

void TForm1::ScrollBy(int dx, int dy) {
    // The view keeps the origin within the picture, as scroll bars keep their values.
    PanTo(ws_.view.OriginX + dx, ws_.view.OriginY + dy);
}

void TForm1::MoveImageBy(int dx, int dy) {
    // The drag since the press: the picture follows the mouse by what it has not yet moved.
    PanBy(dx - dragApplied_.x(), dy - dragApplied_.y());
    dragApplied_ = QPoint(dx, dy);
}

void TForm1::ShowSnapMarker(const SnapTarget& t) {
    const PictureView::MarkerKind kind = t.Kind == SnapKind::Vertex    ? PictureView::VertexMarker
                                         : t.Kind == SnapKind::Node    ? PictureView::NodeMarker
                                         : t.Kind == SnapKind::Segment ? PictureView::SegmentMarker
                                                                       : PictureView::NoMarker;
    Image->SetMarker(kind, QPoint(t.Pixel.x, t.Pixel.y));
}

// A change drawn on the frame: the kept frame no longer shows the map as it is.
void TForm1::MapChanged() {
    mapLayer_ = QImage();
    NoteChange(PartObjects);
}
void TForm1::NamesChanged() {
    mapLayer_ = QImage();
    NoteChange(PartNames);
}
void TForm1::NodesChanged() {
    mapLayer_ = QImage();
    NoteChange(PartNodes);
}
void TForm1::NamesSaved() {
    doc_.FilesWritten(PartNames);
    MarkSaved(false, true);
}
void TForm1::NodesSaved() {
    doc_.FilesWritten(PartNodes);
    MarkSaved(false, false, true);
}

}  // namespace travik
