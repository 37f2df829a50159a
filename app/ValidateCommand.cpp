// "Проверка карты" of "Редактор": the check run on the open map, the problem chosen in its
// list shown (the view brought to it, its object blinking) and the safe kinds mended as
// one step.
#include <QScrollArea>
#include <QScrollBar>

#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "app/ValidateForm.h"
#include "model/HitTest.h"
#include "model/View.h"

namespace travik {

void TForm1::ValidateMapClick() {
    if (ws_.map.MapFileName.empty() && ws_.map.ObjectList.empty())
        return dialogs_->ShowMessage("Нет карты.");
    if (!validateForm_) {
        validateForm_ = std::make_unique<TValidateForm>(this);
        validateForm_->OnCheck = [this] { RecheckMap(); };
        validateForm_->OnChoose = [this](int row) { ShowProblem(row); };
        validateForm_->OnMend = [this] { MendMapProblems(); };
        // At the window's right edge, off the middle of the view where a chosen problem
        // is brought.
        validateForm_->adjustSize();
        const QPoint corner = mapToGlobal(QPoint(width() - validateForm_->width() - 24, 80));
        validateForm_->move(corner);
    }
    RecheckMap();
    validateForm_->show();
    validateForm_->raise();
}

void TForm1::RecheckMap(const std::string& note) {
    if (!validateForm_) return;
    ValidateOptions options;
    options.Tolerance = validateForm_->Tolerance();
    options.Bounds = MapBoundsOf(ws_.view);
    problems_ = ValidateMap(ws_.map, options);
    checked_ = {doc_.StateId(), ws_.map.MapFileName, ws_.map.ObjectList.size()};
    validateForm_->ShowProblems(problems_, note);
}

bool TForm1::ProblemsCurrent() const {
    return checked_.State == doc_.StateId() && checked_.Map == ws_.map.MapFileName &&
           checked_.Objects == ws_.map.ObjectList.size();
}

void TForm1::ShowProblem(int row) {
    if (!ProblemsCurrent()) return RecheckMap("Карта изменилась и проверена снова");
    if (row < 0 || static_cast<size_t>(row) >= problems_.size()) return;
    const MapProblem& p = problems_[static_cast<size_t>(row)];
    TObj* obj = ws_.map.ObjectList[static_cast<size_t>(p.Position)].get();
    // Whatever was armed or blinking ends; the problem's object becomes the found one.
    ResetModes();
    editor_->Find().FindOff();
    EndBlinkPaint();
    TGn at = p.HasAt ? WorldToScreen(ws_.view, p.At) : TGn{};
    TGn probe = at;
    TestObject(ws_, *obj, probe);  // PointList: the object's pixels
    if (!p.HasAt && !ws_.map.PointList.empty()) at = ws_.map.PointList.front();
    // The view centred on the problem; the object's pixels are then those of the new view.
    const QWidget* port = ScrollBox1->viewport();
    PanTo(ws_.view.OriginX + at.x - port->width() / 2, ws_.view.OriginY + at.y - port->height() / 2);
    probe = p.HasAt ? WorldToScreen(ws_.view, p.At) : TGn{};
    TestObject(ws_, *obj, probe);
    ws_.map.CurrentObject = obj;
    EnableObjectCommands(true);
    ws_.display.BlinkOn = !ws_.map.PointList.empty();
    Action("BlickButton")->setChecked(ws_.display.BlinkOn);
    editor_->ShowObjectInfo();
    Image->update();
}

void TForm1::MendMapProblems() {
    if (!ProblemsCurrent()) RecheckMap();
    ResetModes();
    editor_->Find().FindOff();
    ws_.display.BlinkOn = false;
    Action("BlickButton")->setChecked(false);
    EndBlinkPaint();
    ws_.map.CurrentObject = nullptr;
    ws_.map.PointList.clear();
    EnableObjectCommands(false);
    const int mended = MendProblems(ws_.map, problems_, validateForm_->Tolerance());
    if (mended > 0) Redraw();
    RefreshEditCommands();
    RecheckMap("Исправлено: " + std::to_string(mended));
}

}  // namespace travik
