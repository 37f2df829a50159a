// Digitizing new objects: the creation commands, the start-node press, the vertex press,
// point objects with their elevation, the finishing press with the rectangle, the closing
// of areas and the contour elevation, and taking the last digitized point back; the pieces
// of it that composing from pickets uses too.
#include "editor/CreateTool.h"

#include "editor/Create.h"
#include "editor/EditSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "editor/CharsForm.h"
#include "editor/Snap.h"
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

void CreateTool::StartCreation(std::uint8_t kind, std::uint8_t figure) {
    ctx.ResetModes();
    if (ctx.ws.sel.CurrentSemCode == -1) {
        ctx.dialogs.ShowMessage("Присвойте семантику!");
    } else if (ctx.ws.sel.CurrentLayer == -1) {
        ctx.dialogs.ShowMessage("Укажите слой!");
    } else {
        ctx.ws.map.PointList.clear();
        ctx.modes.FindMode = false;
        ctx.ws.display.BlinkOn = false;
        ctx.ui.SetButtonDown(UiButton::BlickButton, false);
        ctx.ui.SetButtonDown(UiButton::FindButton, false);
        if (ctx.canvas) ctx.canvas->SetPenStyle(PenStyle::Solid);
        ctx.Arm(ArmedTool::Create);
        presses_.Reset();
        ctx.ws.sel.CurrentStartNode = -1;
        ctx.ws.sel.CurrentEndNode = -1;
        ctx.click.ClickPixels.clear();
        ctx.click.ClickWorld.clear();
        stretches_.clear();
        ctx.ui.SetButtonEnabled(UiButton::NachUzelButton, true);
    }
    // The kind and figure follow the command even when it was refused.
    ctx.ws.sel.CurrentKind = kind;
    ctx.ws.sel.CurrentFigure = figure;
    if (ctx.Armed(ArmedTool::Create)) ctx.ui.Prompt(CreationPrompt());
}

std::string CreateTool::CreationPrompt() const {
    const int n = presses_.Value();
    const char* const kEnd = " Правая кнопка – конец.";
    switch (ctx.ws.sel.CurrentFigure) {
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
    if (ctx.ws.sel.CurrentKind == KindPoint) return std::string("Укажите местоположение объекта.") + kEnd;
    const bool area = ctx.ws.sel.CurrentKind == KindArea;
    if (n == 0) return area ? "Укажите первую точку контура." : "Укажите первую точку линии.";
    if (tracing_ && ctx.ws.view.RasterMode)
        return std::string("Щёлкните дальше по линии растра: участок пройдёт по ней.") + kEnd;
    return std::string(area ? "Укажите следующую точку контура." : "Укажите следующую точку линии.") +
           kEnd;
}

void CreateTool::LineButtonClick() { StartCreation(KindLine, FigureNone); }
void CreateTool::AreaButtonClick() { StartCreation(KindArea, FigureNone); }
void CreateTool::PointButtonClick() { StartCreation(KindPoint, FigureNone); }
void CreateTool::RectMenuClick() { StartCreation(KindArea, FigureRect); }
void CreateTool::CircleMenuClick() { StartCreation(KindLine, FigureCircle); }
void CreateTool::ArcMenuClick() { StartCreation(KindLine, FigureArc); }

void CreateTool::OtmenaCreaClick() {
    ctx.ResetModes();
    presses_.Reset();
    ctx.ui.Prompt("");
}

void CreateTool::NachUzelButtonClick() {
    ctx.modes.StartAtNode = ctx.ui.IsButtonDown(UiButton::NachUzelButton);
}
void CreateTool::EndUzelButtonClick() {
    ctx.modes.EndAtNode = ctx.ui.IsButtonDown(UiButton::EndUzelButton);
}

void CreateTool::TraceButtonClick(bool down) {
    tracing_ = down;
    if (ctx.Armed(ArmedTool::Create)) ctx.ui.Prompt(CreationPrompt());
}

void CreateTool::OnMove(TGn mouse) {
    const int n = presses_.Value();
    if (ctx.Armed(ArmedTool::Create) && ctx.ws.sel.CurrentKind != KindPoint && n > 0 &&
        n <= static_cast<int>(ctx.click.ClickPixels.size()))
        ctx.RubberLine(ctx.click.ClickPixels[n - 1], ctx.click.RubberEnd, mouse);
}

// --- presses ----------------------------------------------------------------------------

void AppendClickPoint(ClickState& click, PressCount& presses, TGn pixel, const TXY& world) {
    // The two buffers stay index-parallel with the press count whatever another mode left.
    click.ClickPixels.resize(presses.Value());
    click.ClickWorld.resize(presses.Value());
    click.ClickPixels.push_back(pixel);
    click.ClickWorld.push_back(world);
    presses.Step();
}

void RaiseNodeButtons(ToolContext& ctx) {
    ctx.modes.StartAtNode = false;
    ctx.ui.SetButtonDown(UiButton::NachUzelButton, false);
    ctx.ui.SetButtonEnabled(UiButton::NachUzelButton, false);
    ctx.ui.SetButtonDown(UiButton::EndUzelButton, false);
    ctx.modes.EndAtNode = false;
}

void PaintNewObject(ToolContext& ctx, TObj& obj) {
    if (!ctx.canvas) return;
    ctx.canvas->SetPenMode(PenMode::Copy);
    DrawObject(*ctx.canvas, ctx.ws, obj, ctx.pictures);
}

// The pen of digitizing's rubber lines: one pixel, solid, in not-XOR, so that drawing a line
// again takes it away.
void SetRubberPen(Canvas& canvas) {
    canvas.SetPenMode(PenMode::NotXor);
    canvas.SetPenColor(kRubberColor);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
}

// The rubber lines left on the picture while the first `count` points were collected, the
// last one from the last point to `rubberTo`, drawn again in not-XOR and so removed.
void EraseDigitizedOutline(ToolContext& ctx, int count, TGn rubberTo) {
    count = std::min(count, static_cast<int>(ctx.click.ClickPixels.size()));
    if (!ctx.canvas || count <= 0) return;
    SetRubberPen(*ctx.canvas);
    for (int i = 1; i <= count; ++i) {
        const TGn from = ctx.click.ClickPixels[i - 1];
        const TGn to = i < count ? ctx.click.ClickPixels[i] : rubberTo;
        ctx.canvas->MoveTo(from.x, from.y);
        ctx.canvas->LineTo(to.x, to.y);
    }
    ctx.canvas->SetPenMode(PenMode::Copy);
}

// Row 4: the first vertex of the new object taken from a node.
bool CreateTool::StartAtNodePress(const Press&) {
    if (!ctx.modes.StartAtNode || presses_.Value() != 0) return false;
    TGn at{ctx.click.ClickX, ctx.click.ClickY};
    const NodeHit node = FindNodeAt(ctx.ws, at);
    if (node.Number < 0) {
        ctx.dialogs.ShowMessage("Узел не найден");
        return true;
    }
    ctx.click.ClickX = at.x;
    ctx.click.ClickY = at.y;
    if (ctx.canvas) ctx.canvas->SetPenColor(kYellow);
    AppendClickPoint(ctx.click, presses_, at, {node.X, node.Y});
    ctx.ws.sel.CurrentStartNode = node.Number;
    RaiseNodeButtons(ctx);
    if (ctx.ws.sel.CurrentKind == KindPoint) {
        ctx.ResetModes();
        EditStepScope step(ctx.ws.map, "Создать объект");
        TObj& obj = CreateObjectFromPoints(ctx.ws, ctx.click.ClickWorld);
        ctx.ui.MapChanged();
        PaintNewObject(ctx, obj);
        presses_.Reset();
        ctx.click.ClickPixels.clear();
        ctx.click.ClickWorld.clear();
        ctx.ui.Repaint();
    }
    return true;
}

// Row 5: vertices and the finishing press of the object being digitized.
bool CreateTool::OnPress(const Press& press) {
    if (!ctx.Armed(ArmedTool::Create)) return false;
    if (press.button == MouseButton::Right) {
        FinishObject();
        return true;
    }
    // A turn armed beside digitizing takes its pivot, handle and drop presses from the row
    // after: they are no vertices of the object.
    if (turnTakes_(press)) return false;
    return AddVertex(press);
}

// A vertex at the press, or on the picket under it while "По пикетам" is down. True when
// the press ends here.
bool CreateTool::AddVertex(const Press& press) {
    TGn pixel{ctx.click.ClickX, ctx.click.ClickY};
    TXY world;
    if (ctx.ui.IsButtonDown(UiButton::PiketButton1)) {
        const ObjectHit picket = FindVertexAt(ctx.ws, pixel);
        if (!picket) {
            ctx.dialogs.ShowMessage("Пикет не найден");
            return true;
        }
        world = {picket.X, picket.Y};
        ctx.click.ClickX = pixel.x;
        ctx.click.ClickY = pixel.y;
        // The segment left on the screen is the rubber line to where the mouse last was;
        // it is laid again to end on the picket, so that taking the point back or
        // finishing the object takes away exactly what is shown.
        const int n = std::min(presses_.Value(), static_cast<int>(ctx.click.ClickPixels.size()));
        if (ctx.canvas && n > 0 && ctx.click.RubberShown != pixel) {
            const TGn from = ctx.click.ClickPixels[n - 1];
            SetRubberPen(*ctx.canvas);
            ctx.canvas->MoveTo(from.x, from.y);
            ctx.canvas->LineTo(ctx.click.RubberShown.x, ctx.click.RubberShown.y);
            ctx.canvas->MoveTo(from.x, from.y);
            ctx.canvas->LineTo(pixel.x, pixel.y);
            ctx.canvas->SetPenMode(PenMode::Copy);
        }
        // The rubber line now starts on the picket, not where the mouse was pressed.
        ctx.click.RubberEnd = pixel;
    } else {
        if (TracePress(pixel)) return false;
        world = snap_.GroundOf(ctx.ws, pixel);
    }
    AppendClickPoint(ctx.click, presses_, pixel, world);
    // A stretch the tracing could not follow keeps its word on the panel.
    if (ctx.ui.StatusText1(4) != kTraceMissed) ctx.ui.Prompt(CreationPrompt());
    if (ctx.ws.sel.CurrentKind == KindPoint && press.button == MouseButton::Left) {
        MakePointObject(pixel, true);
        return true;
    }
    return false;
}

std::optional<std::string> AskStorableText(EditorDialogs& dialogs, const std::string& caption,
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
std::optional<std::string> CreateTool::AskPointElevation() {
    for (;;) {
        std::optional<std::string> answer = AskStorableText(ctx.dialogs, "Отметка", "", "");
        if (!answer) return std::nullopt;
        if (ParseReal(*answer)) return answer;
        ctx.dialogs.ShowMessage("Введите отметку");
    }
}

// The elevation of a contour: asked again while the answer is not a number; nullopt when
// the operator cancels, which gives up the contour.
std::optional<double> AskContourElevation(EditorDialogs& dialogs) {
    for (;;) {
        const std::optional<std::string> answer = dialogs.InputBox("Отметка горизонтали", "", "");
        if (!answer) return std::nullopt;
        if (const std::optional<double> v = ParseReal(*answer)) return *v;
        dialogs.ShowMessage("Ошибка в отметке-не допустимый символ.");
    }
}

// A point object from the points collected so far (one, or more after middle presses);
// point creation stays armed.
void CreateTool::MakePointObject(TGn press, bool askElevation) {
    std::vector<TChars> chars;
    if (askElevation && IsElevationPointCode(ctx.ws.sel.CurrentSemCode)) {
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
        ApplyDefaultFont(ctx.ws, c, nullptr);  // the font name cut to what a mark keeps
        const TXY anchor = ScreenToWorld(ctx.ws, press);
        const TXY end = ScreenToWorld(
            ctx.ws, TGn{press.x + ctx.ws.font.DefaultFontSize * charCount(c.CharText), press.y});
        c.X1 = anchor.X;
        c.Y1 = anchor.Y;
        c.X2 = end.X;
        c.Y2 = end.Y;
        chars.push_back(std::move(c));
    }
    // The mark of the press once the point is sure to be made, so that a cancelled one
    // leaves none.
    if (ctx.canvas) MarkCircle(*ctx.canvas, press, 2);
    EditStepScope step(ctx.ws.map, "Создать объект");
    TObj& obj = CreateObjectFromPoints(ctx.ws, ctx.click.ClickWorld);
    ctx.ui.MapChanged();
    obj.Chars = std::move(chars);
    PaintNewObject(ctx, obj);
    ctx.ui.Repaint();
    presses_.Reset();
    PointButtonClick();
}

void ShowLengthAndArea(ToolContext& ctx, const TObj& obj) {
    ctx.Describe(1, 5, obj, LengthAreaText(Measure(obj)));
}

// The right press of digitizing.
void CreateTool::FinishObject() {
    ctx.ui.SetButtonDown(UiButton::PiketButton1, false);
    if (ctx.ws.sel.CurrentKind == KindPoint || presses_.Value() <= 0) {
        // A right press ends point creation; before any point it ends any creation, with
        // nothing to make an object of.
        ctx.ResetModes();
        presses_.Reset();
        ctx.click.ClickPixels.clear();
        ctx.click.ClickWorld.clear();
        if (ctx.ws.sel.CurrentKind != KindPoint) {
            ctx.ui.Prompt("");
            RaiseNodeButtons(ctx);
        }
        return;
    }
    // The rubber segments of the outline go before the object is drawn in its sign: the
    // sign need not cover them (gaps of a dashed line, an area closed on its first point
    // rather than on the last press), and the last one runs to the finishing press.
    EraseDigitizedOutline(ctx, presses_.Value(), ctx.click.RubberShown);
    if (ctx.modes.EndAtNode) {
        TGn at{ctx.click.ClickX, ctx.click.ClickY};
        const NodeHit node = FindNodeAt(ctx.ws, at);
        if (node.Number < 0) {
            ctx.dialogs.ShowMessage("Узел не найден");
            return;
        }
        ctx.click.ClickX = at.x;
        ctx.click.ClickY = at.y;
        AppendClickPoint(ctx.click, presses_, at, {node.X, node.Y});
        ctx.ws.sel.CurrentEndNode = node.Number;
        ctx.ui.SetButtonDown(UiButton::EndUzelButton, false);
        ctx.modes.EndAtNode = false;
    }
    TDn points(ctx.click.ClickWorld.begin(), ctx.click.ClickWorld.begin() + presses_.Value());
    // A rectangle comes with its closing corner; any other area is closed here.
    if (ctx.ws.sel.CurrentFigure == FigureRect)
        CompleteRectangle(points);
    else if (ctx.ws.sel.CurrentKind == KindArea)
        CloseAreaRing(points, ctx.click.ClickPixels);
    const bool contour = IsContourCode(ctx.ws.sel.CurrentSemCode);
    const std::optional<double> elevation = contour ? AskContourElevation(ctx.dialogs) : 0.0;
    if (!elevation) {
        // Cancelled: no contour, and creation ends as it ends before any point.
        ctx.ResetModes();
        presses_.Reset();
        ctx.click.ClickPixels.clear();
        ctx.click.ClickWorld.clear();
        ctx.ui.Prompt("");
        RaiseNodeButtons(ctx);
        ctx.ui.Repaint();
        return;
    }
    EditStepScope step(ctx.ws.map, "Создать объект");
    TObj& obj = CreateObjectFromPoints(ctx.ws, points);
    ctx.ui.MapChanged();
    if (contour) obj.Elevation = *elevation;
    ctx.ResetModes();
    presses_.Reset();
    ShowLengthAndArea(ctx, obj);
    ctx.ui.Prompt("");
    ctx.click.ClickPixels.clear();
    ctx.click.ClickWorld.clear();
    PaintNewObject(ctx, obj);
    RaiseNodeButtons(ctx);
    ctx.ui.Repaint();
}

void CreateTool::DelLastPiketClick() {
    // Only points being digitized can be taken back; other modes' counters are not
    // points of ClickPixels.
    if (!ctx.Armed(ArmedTool::Create)) return;
    // A traced stretch goes back whole, as it came.
    int count = 1;
    if (!stretches_.empty() && stretches_.back().end == presses_.Value()) {
        count = stretches_.back().size;
        stretches_.pop_back();
    }
    for (int i = 0; i < count && ctx.Armed(ArmedTool::Create); ++i) TakeBackLastPoint();
}

void CreateTool::TakeBackLastPoint() {
    if (ctx.canvas) {
        // The rubber pen of digitizing, whatever was drawn since the last mouse move.
        ctx.canvas->SetPenMode(PenMode::NotXor);
        ctx.canvas->SetPenColor(kRubberColor);
        ctx.canvas->SetPenWidth(1);
        ctx.canvas->SetPenStyle(PenStyle::Solid);
        ctx.canvas->MoveTo(ctx.click.ClickX, ctx.click.ClickY);
        ctx.canvas->LineTo(ctx.click.RubberEnd.x, ctx.click.RubberEnd.y);
    }
    presses_.Set(presses_.Value() - 1);
    if (presses_.Value() <= 0) {
        if (ctx.canvas) ctx.canvas->SetPenMode(PenMode::Copy);
        ctx.dialogs.ShowInformation("Удалены все точки.");  // what was asked for, no failure
        presses_.Reset();
        ctx.click.ClickPixels.clear();
        ctx.click.ClickWorld.clear();
        ctx.Disarm(ArmedTool::Create);
        ctx.ui.Repaint();
        return;
    }
    const int n = presses_.Value();
    const TGn last = ctx.click.ClickPixels[n - 1];
    ctx.click.ClickX = last.x;
    ctx.click.ClickY = last.y;
    if (ctx.canvas && n < static_cast<int>(ctx.click.ClickPixels.size())) {
        const TGn removed = ctx.click.ClickPixels[n];
        ctx.canvas->MoveTo(last.x, last.y);
        ctx.canvas->LineTo(removed.x, removed.y);
    }
    if (ctx.canvas) ctx.canvas->SetPenMode(PenMode::Copy);
    ctx.click.RubberEnd = last;
    ctx.click.AnchorPixel = last;
    ctx.click.ClickPixels.resize(n);
    ctx.click.ClickWorld.resize(n);
    ctx.ui.Prompt(CreationPrompt());
    ctx.ui.Repaint();
}

void CreateTool::PictureDrawnAnew() {
    if (!ctx.Armed(ArmedTool::Create) || ctx.ws.sel.CurrentKind == KindPoint) return;
    ClickState& click = ctx.click;
    const int n = std::min(presses_.Value(), static_cast<int>(click.ClickWorld.size()));
    click.ClickPixels.resize(click.ClickWorld.size());
    for (size_t i = 0; i < click.ClickWorld.size(); ++i)
        click.ClickPixels[i] = WorldToScreen(ctx.ws.view, click.ClickWorld[i]);
    if (n <= 0) return;
    click.RubberEnd = click.ClickPixels[static_cast<size_t>(n) - 1];
    click.RubberShown = click.RubberEnd;
    if (!ctx.canvas || n < 2) return;
    SetRubberPen(*ctx.canvas);
    for (int i = 1; i < n; ++i) {
        const TGn from = click.ClickPixels[static_cast<size_t>(i) - 1];
        const TGn to = click.ClickPixels[static_cast<size_t>(i)];
        ctx.canvas->MoveTo(from.x, from.y);
        ctx.canvas->LineTo(to.x, to.y);
    }
    ctx.canvas->SetPenMode(PenMode::Copy);
}

}  // namespace travik
