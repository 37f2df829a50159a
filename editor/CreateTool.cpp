// Digitizing new objects: the creation commands, the start-node press, the vertex press,
// point objects with their elevation, the finishing press with the rectangle, the closing
// of areas and the contour elevation, and taking the last digitized point back.
#include "editor/Create.h"
#include "editor/EditSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "editor/CharsForm.h"
#include "editor/Editor.h"
#include "geodesy/Angles.h"
#include "model/MapDocument.h"
#include "model/HitTest.h"
#include "model/Measure.h"
#include "model/Nodes.h"
#include "model/Objects.h"
#include "model/View.h"
#include "platform/Canvas.h"
#include "platform/Codec.h"
#include "symbology/DrawObject.h"

namespace travik {

namespace {

constexpr TColor kYellow = 0x0000FFFF;
// The pen of the rubber lines (mouse move, step 2).
constexpr TColor kRubberColor = 0x00FF0000;

}  // namespace

// --- pure pieces ------------------------------------------------------------------------

void MarkCircle(Canvas& canvas, TGn p, int r) {
    const BrushStyle brush = canvas.Brush().Style;
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    canvas.SetBrushStyle(brush);
}

void CompleteRectangle(TDn& points) {
    points.resize(std::max<size_t>(points.size(), 3));
    const TXY p0 = points[0], p1 = points[1], p2 = points[2];
    const Direction d01 = DirectionAngle(p0.X, p0.Y, p1.X, p1.Y);
    const Direction d12 = DirectionAngle(p1.X, p1.Y, p2.X, p2.Y);
    double a = d01.Angle;
    if (d01.Distance < d12.Distance) a = d12.Angle - kPi / 2;
    a += kPi / 2;
    if (a >= 2 * kPi) a -= 2 * kPi;
    if (a - d12.Angle < 0) a += kPi;
    if (a - d12.Angle >= kPi / 2) a -= kPi;
    const double dx = d12.Distance * std::cos(a), dy = d12.Distance * std::sin(a);
    points.resize(5);
    points[2] = {p1.X + dx, p1.Y + dy};
    points[3] = {p0.X + dx, p0.Y + dy};
    points[4] = p0;
}

void CloseAreaRing(TDn& points, const std::vector<TGn>& pixels) {
    if (points.empty()) return;
    const size_t last = points.size() - 1;
    const bool onFirst =
        last > 0 && last < pixels.size() &&
        std::llabs(static_cast<long long>(pixels[last].x) - pixels[0].x) <= kRingCloseReach &&
        std::llabs(static_cast<long long>(pixels[last].y) - pixels[0].y) <= kRingCloseReach;
    if (onFirst)
        points.back() = points.front();
    else
        points.push_back(points.front());
}

std::string Fixed(double v, int width, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    return buf;
}

std::string LengthAreaText(const Measurement& m) {
    if (m.Area > 0)
        return "Площадь=" + Fixed(Hectares(m.Area), 10, 2) +
               " га. Периметр=" + Fixed(m.Length, 4, 1) + " м.";
    return "Длина= " + Fixed(m.Length, 4, 1) + " м.";
}

// --- commands ---------------------------------------------------------------------------

void Editor::StartCreation(std::uint8_t kind, std::uint8_t figure) {
    ResetModes();
    if (ws.sel.CurrentSemCode == -1) {
        dialogs.ShowMessage("Присвойте семантику!");
    } else if (ws.sel.CurrentLayer == -1) {
        dialogs.ShowMessage("Укажите слой!");
    } else {
        ws.map.PointList.clear();
        modes.FindMode = false;
        ws.display.BlinkOn = false;
        ui.SetButtonDown(UiButton::BlickButton, false);
        ui.SetButtonDown(UiButton::FindButton, false);
        if (canvas_) canvas_->SetPenStyle(PenStyle::Solid);
        Arm(ArmedTool::Create);
        presses_.Reset();
        ws.sel.CurrentStartNode = -1;
        ws.sel.CurrentEndNode = -1;
        click.ClickPixels.clear();
        click.ClickWorld.clear();
        trace_.stretches.clear();
        ui.SetButtonEnabled(UiButton::NachUzelButton, true);
    }
    // The kind and figure follow the command even when it was refused.
    ws.sel.CurrentKind = kind;
    ws.sel.CurrentFigure = figure;
    if (Armed(ArmedTool::Create)) ui.Prompt(CreationPrompt());
}

std::string Editor::CreationPrompt() const {
    const int n = presses_.Value();
    const char* const kEnd = " Правая кнопка – конец.";
    switch (ws.sel.CurrentFigure) {
        case FigureRect: {
            static const char* const steps[] = {"Укажите первый угол прямоугольника.",
                                                "Укажите второй угол прямоугольника.",
                                                "Укажите ширину прямоугольника."};
            return n < 3 ? steps[n] : "Правая кнопка – построить прямоугольник.";
        }
        case FigureCircle:
            return n < 3 ? "Укажите точку окружности (" + std::to_string(n + 1) + " из 3)."
                         : std::string("Правая кнопка – построить круг.");
        case FigureArc: {
            static const char* const steps[] = {"Укажите начало дуги.", "Укажите точку на дуге.",
                                                "Укажите конец дуги."};
            return n < 3 ? steps[n] : "Правая кнопка – построить дугу.";
        }
        default:
            break;
    }
    if (ws.sel.CurrentKind == KindPoint) return std::string("Укажите местоположение объекта.") + kEnd;
    const bool area = ws.sel.CurrentKind == KindArea;
    if (n == 0) return area ? "Укажите первую точку контура." : "Укажите первую точку линии.";
    if (trace_.on && ws.view.RasterMode)
        return std::string("Щёлкните дальше по линии растра: участок пройдёт по ней.") + kEnd;
    return std::string(area ? "Укажите следующую точку контура." : "Укажите следующую точку линии.") +
           kEnd;
}

void Editor::LineButtonClick() { StartCreation(KindLine, FigureNone); }
void Editor::AreaButtonClick() { StartCreation(KindArea, FigureNone); }
void Editor::PointButtonClick() { StartCreation(KindPoint, FigureNone); }
void Editor::RectMenuClick() { StartCreation(KindArea, FigureRect); }
void Editor::CircleMenuClick() { StartCreation(KindLine, FigureCircle); }
void Editor::ArcMenuClick() { StartCreation(KindLine, FigureArc); }

void Editor::OtmenaCreaClick() {
    ResetModes();
    presses_.Reset();
    ui.Prompt("");
}

void Editor::NachUzelButtonClick() {
    modes.StartAtNode = ui.IsButtonDown(UiButton::NachUzelButton);
}
void Editor::EndUzelButtonClick() { modes.EndAtNode = ui.IsButtonDown(UiButton::EndUzelButton); }

// --- presses ----------------------------------------------------------------------------

void Editor::AppendClickPoint(TGn pixel, const TXY& world) {
    // The two buffers stay index-parallel with the press count whatever another mode left.
    click.ClickPixels.resize(presses_.Value());
    click.ClickWorld.resize(presses_.Value());
    click.ClickPixels.push_back(pixel);
    click.ClickWorld.push_back(world);
    presses_.Step();
}

void Editor::RaiseNodeButtons() {
    modes.StartAtNode = false;
    ui.SetButtonDown(UiButton::NachUzelButton, false);
    ui.SetButtonEnabled(UiButton::NachUzelButton, false);
    ui.SetButtonDown(UiButton::EndUzelButton, false);
    modes.EndAtNode = false;
}

void Editor::PaintNewObject(TObj& obj) {
    if (!canvas_) return;
    canvas_->SetPenMode(PenMode::Copy);
    DrawObject(*canvas_, ws, obj, pictures_);
}

// The pen of digitizing's rubber lines: one pixel, solid, in not-XOR, so that drawing a line
// again takes it away.
void Editor::SetRubberPen() {
    canvas_->SetPenMode(PenMode::NotXor);
    canvas_->SetPenColor(kRubberColor);
    canvas_->SetPenWidth(1);
    canvas_->SetPenStyle(PenStyle::Solid);
}

// The rubber lines left on the picture while the first `count` points were collected, the
// last one from the last point to `rubberTo`, drawn again in not-XOR and so removed.
void Editor::EraseDigitizedOutline(int count, TGn rubberTo) {
    count = std::min(count, static_cast<int>(click.ClickPixels.size()));
    if (!canvas_ || count <= 0) return;
    SetRubberPen();
    for (int i = 1; i <= count; ++i) {
        const TGn from = click.ClickPixels[i - 1];
        const TGn to = i < count ? click.ClickPixels[i] : rubberTo;
        canvas_->MoveTo(from.x, from.y);
        canvas_->LineTo(to.x, to.y);
    }
    canvas_->SetPenMode(PenMode::Copy);
}

// Row 4: the first vertex of the new object taken from a node.
bool Editor::RowStartAtNode(MouseButton) {
    if (!modes.StartAtNode || presses_.Value() != 0) return false;
    TGn at{click.ClickX, click.ClickY};
    const NodeHit node = FindNodeAt(ws, at);
    if (node.Number < 0) {
        dialogs.ShowMessage("Узел не найден");
        return true;
    }
    click.ClickX = at.x;
    click.ClickY = at.y;
    if (canvas_) canvas_->SetPenColor(kYellow);
    AppendClickPoint(at, {node.X, node.Y});
    ws.sel.CurrentStartNode = node.Number;
    RaiseNodeButtons();
    if (ws.sel.CurrentKind == KindPoint) {
        ResetModes();
        EditStepScope step(ws.map, "Создать объект");
        TObj& obj = CreateObjectFromPoints(ws, click.ClickWorld);
        ui.MapChanged();
        PaintNewObject(obj);
        presses_.Reset();
        click.ClickPixels.clear();
        click.ClickWorld.clear();
        ui.Repaint();
    }
    return true;
}

// Row 5: vertices and the finishing press of the object being digitized.
bool Editor::RowCreate(MouseButton b) {
    if (!Armed(ArmedTool::Create)) return false;
    if (b == MouseButton::Right) {
        FinishObject();
        return true;
    }
    // A turn armed beside digitizing takes its pivot, handle and drop presses from the row
    // after: they are no vertices of the object.
    if (turn_.Takes(ctx_.PressInHand(b))) return false;
    return AddVertex(b);
}

// A vertex at the press, or on the picket under it while "По пикетам" is down. True when
// the press ends here.
bool Editor::AddVertex(MouseButton b) {
    TGn pixel{click.ClickX, click.ClickY};
    TXY world;
    if (ui.IsButtonDown(UiButton::PiketButton1)) {
        const ObjectHit picket = FindVertexAt(ws, pixel);
        if (!picket) {
            dialogs.ShowMessage("Пикет не найден");
            return true;
        }
        world = {picket.X, picket.Y};
        click.ClickX = pixel.x;
        click.ClickY = pixel.y;
        // The segment left on the screen is the rubber line to where the mouse last was;
        // it is laid again to end on the picket, so that taking the point back or
        // finishing the object takes away exactly what is shown.
        const int n = std::min(presses_.Value(), static_cast<int>(click.ClickPixels.size()));
        if (canvas_ && n > 0 && rubberShown_ != pixel) {
            const TGn from = click.ClickPixels[n - 1];
            SetRubberPen();
            canvas_->MoveTo(from.x, from.y);
            canvas_->LineTo(rubberShown_.x, rubberShown_.y);
            canvas_->MoveTo(from.x, from.y);
            canvas_->LineTo(pixel.x, pixel.y);
            canvas_->SetPenMode(PenMode::Copy);
        }
        // The rubber line now starts on the picket, not where the mouse was pressed.
        click.RubberEnd = pixel;
    } else {
        if (TracePress(pixel)) return false;
        world = snap_.GroundOf(ws, pixel);
    }
    AppendClickPoint(pixel, world);
    // A stretch the tracing could not follow keeps its word on the panel.
    if (ui.StatusText1(4) != kTraceMissed) ui.Prompt(CreationPrompt());
    if (ws.sel.CurrentKind == KindPoint && b == MouseButton::Left) {
        MakePointObject(pixel, true);
        return true;
    }
    return false;
}

std::optional<std::string> Editor::AskStorableText(const std::string& caption,
                                                   const std::string& prompt,
                                                   const std::string& defaultText) {
    for (;;) {
        std::optional<std::string> answer = dialogs.InputBox(caption, prompt, defaultText);
        if (!answer || fitsCp1251(*answer)) return answer;
        dialogs.ShowMessage("Текст содержит знаки, которые нельзя сохранить в файлах карты.");
    }
}

// The elevation of an elevation point: asked again while the answer is empty or not a
// number; nullopt when the operator cancels, which gives up the point.
std::optional<std::string> Editor::AskPointElevation() {
    for (;;) {
        std::optional<std::string> answer = AskStorableText("Отметка", "", "");
        if (!answer) return std::nullopt;
        if (ParseReal(*answer)) return answer;
        dialogs.ShowMessage("Введите отметку");
    }
}

// The elevation of a contour: asked again while the answer is not a number; nullopt when
// the operator cancels, which gives up the contour.
std::optional<double> Editor::AskContourElevation() {
    for (;;) {
        const std::optional<std::string> answer = dialogs.InputBox("Отметка горизонтали", "", "");
        if (!answer) return std::nullopt;
        if (const std::optional<double> v = ParseReal(*answer)) return *v;
        dialogs.ShowMessage("Ошибка в отметке-не допустимый символ.");
    }
}

// A point object from the points collected so far (one, or more after middle presses);
// point creation stays armed.
void Editor::MakePointObject(TGn press, bool askElevation) {
    std::vector<TChars> chars;
    if (askElevation && IsElevationPointCode(ws.sel.CurrentSemCode)) {
        const std::optional<std::string> elevation = AskPointElevation();
        if (!elevation) {
            // Cancelled: no object, and creation ends as a right press ends it.
            FinishObject();
            return;
        }
        TChars c;
        c.CharKind = 1;
        c.Placement = 1;
        c.CharText = *elevation + ";";
        ApplyDefaultFont(ws, c, nullptr);  // the font name cut to what a mark keeps
        const TXY anchor = ScreenToWorld(ws, press);
        const TXY end = ScreenToWorld(
            ws, TGn{press.x + ws.font.DefaultFontSize * charCount(c.CharText), press.y});
        c.X1 = anchor.X;
        c.Y1 = anchor.Y;
        c.X2 = end.X;
        c.Y2 = end.Y;
        chars.push_back(std::move(c));
    }
    // The mark of the press once the point is sure to be made, so that a cancelled one
    // leaves none.
    if (canvas_) MarkCircle(*canvas_, press, 2);
    EditStepScope step(ws.map, "Создать объект");
    TObj& obj = CreateObjectFromPoints(ws, click.ClickWorld);
    ui.MapChanged();
    obj.Chars = std::move(chars);
    PaintNewObject(obj);
    ui.Repaint();
    presses_.Reset();
    PointButtonClick();
}

void Editor::ShowLengthAndArea(const TObj& obj) { Describe(1, 5, obj, LengthAreaText(Measure(obj))); }

// The right press of digitizing.
void Editor::FinishObject() {
    ui.SetButtonDown(UiButton::PiketButton1, false);
    if (ws.sel.CurrentKind == KindPoint || presses_.Value() <= 0) {
        // A right press ends point creation; before any point it ends any creation, with
        // nothing to make an object of.
        ResetModes();
        presses_.Reset();
        click.ClickPixels.clear();
        click.ClickWorld.clear();
        if (ws.sel.CurrentKind != KindPoint) {
            ui.Prompt("");
            RaiseNodeButtons();
        }
        return;
    }
    // The rubber segments of the outline go before the object is drawn in its sign: the
    // sign need not cover them (gaps of a dashed line, an area closed on its first point
    // rather than on the last press), and the last one runs to the finishing press.
    EraseDigitizedOutline(presses_.Value(), rubberShown_);
    if (modes.EndAtNode) {
        TGn at{click.ClickX, click.ClickY};
        const NodeHit node = FindNodeAt(ws, at);
        if (node.Number < 0) {
            dialogs.ShowMessage("Узел не найден");
            return;
        }
        click.ClickX = at.x;
        click.ClickY = at.y;
        AppendClickPoint(at, {node.X, node.Y});
        ws.sel.CurrentEndNode = node.Number;
        ui.SetButtonDown(UiButton::EndUzelButton, false);
        modes.EndAtNode = false;
    }
    TDn points(click.ClickWorld.begin(), click.ClickWorld.begin() + presses_.Value());
    // A rectangle comes with its closing corner; any other area is closed here.
    if (ws.sel.CurrentFigure == FigureRect)
        CompleteRectangle(points);
    else if (ws.sel.CurrentKind == KindArea)
        CloseAreaRing(points, click.ClickPixels);
    const bool contour = IsContourCode(ws.sel.CurrentSemCode);
    const std::optional<double> elevation = contour ? AskContourElevation() : 0.0;
    if (!elevation) {
        // Cancelled: no contour, and creation ends as it ends before any point.
        ResetModes();
        presses_.Reset();
        click.ClickPixels.clear();
        click.ClickWorld.clear();
        ui.Prompt("");
        RaiseNodeButtons();
        ui.Repaint();
        return;
    }
    EditStepScope step(ws.map, "Создать объект");
    TObj& obj = CreateObjectFromPoints(ws, points);
    ui.MapChanged();
    if (contour) obj.Elevation = *elevation;
    ResetModes();
    presses_.Reset();
    ShowLengthAndArea(obj);
    ui.Prompt("");
    click.ClickPixels.clear();
    click.ClickWorld.clear();
    PaintNewObject(obj);
    RaiseNodeButtons();
    ui.Repaint();
}

void Editor::DelLastPiketClick() {
    // Only points being digitized can be taken back; other modes' counters are not
    // points of ClickPixels.
    if (!Armed(ArmedTool::Create)) return;
    // A traced stretch goes back whole, as it came.
    int count = 1;
    if (!trace_.stretches.empty() && trace_.stretches.back().end == presses_.Value()) {
        count = trace_.stretches.back().size;
        trace_.stretches.pop_back();
    }
    for (int i = 0; i < count && Armed(ArmedTool::Create); ++i) TakeBackLastPoint();
}

void Editor::TakeBackLastPoint() {
    if (canvas_) {
        // The rubber pen of digitizing, whatever was drawn since the last mouse move.
        canvas_->SetPenMode(PenMode::NotXor);
        canvas_->SetPenColor(kRubberColor);
        canvas_->SetPenWidth(1);
        canvas_->SetPenStyle(PenStyle::Solid);
        canvas_->MoveTo(click.ClickX, click.ClickY);
        canvas_->LineTo(click.RubberEnd.x, click.RubberEnd.y);
    }
    presses_.Set(presses_.Value() - 1);
    if (presses_.Value() <= 0) {
        if (canvas_) canvas_->SetPenMode(PenMode::Copy);
        dialogs.ShowInformation("Удалены все точки.");  // what was asked for, no failure
        presses_.Reset();
        click.ClickPixels.clear();
        click.ClickWorld.clear();
        Disarm(ArmedTool::Create);
        ui.Repaint();
        return;
    }
    const int n = presses_.Value();
    const TGn last = click.ClickPixels[n - 1];
    click.ClickX = last.x;
    click.ClickY = last.y;
    if (canvas_ && n < static_cast<int>(click.ClickPixels.size())) {
        const TGn removed = click.ClickPixels[n];
        canvas_->MoveTo(last.x, last.y);
        canvas_->LineTo(removed.x, removed.y);
    }
    if (canvas_) canvas_->SetPenMode(PenMode::Copy);
    click.RubberEnd = last;
    click.AnchorPixel = last;
    click.ClickPixels.resize(n);
    click.ClickWorld.resize(n);
    ui.Prompt(CreationPrompt());
    ui.Repaint();
}

}  // namespace travik
