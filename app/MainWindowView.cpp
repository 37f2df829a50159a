// The view commands of the main window (zoom, redraw, the timer with the clock and the
// blinking), the semantics box and the scale range, the object layer, and the picture's
// mouse and the keys handed to the editor.
#include <QTimer>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/Icons.h"
#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "app/StatusPanels.h"
#include "app/WaitCursor.h"
#include "geodesy/RasterTransform.h"
#include "model/View.h"
#include "model/HitTest.h"
#include "model/MapDocument.h"
#include "model/ObjectIndex.h"
#include "platform/Error.h"
#include "platform/RasterLimits.h"
#include "platform/qt/CanvasBands.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/ScanLayer.h"
#include "symbology/ClassifierSet.h"
#include "symbology/DrawObject.h"
#include "symbology/Nodes.h"
#include "symbology/Redraw.h"

namespace travik {

namespace {

constexpr TColor kRed = 0x0000FF;
// The zooms a scan is shown at, and the largest side of the map's whole picture, so that
// every pixel stays well inside the pixel reach.
constexpr double kMaxRasterZoom = 64;
constexpr double kMinRasterZoom = 1.0 / 64;
constexpr int kMaxViewPixels = 1 << 28;
constexpr TColor kYellow = 0x00FFFF;

QString Q(const std::string& s) { return QString::fromStdString(s); }

MouseButton ToEditorButton(Qt::MouseButton b) {
    if (b == Qt::RightButton) return MouseButton::Right;
    if (b == Qt::MiddleButton) return MouseButton::Middle;
    return MouseButton::Left;
}

}  // namespace

// --- the picture ----------------------------------------------------------------------------

void TForm1::SetPicture(QImage picture) {
    blinkUnder_ = {};  // a new picture has no blink on it
    editor_->SetCanvas(nullptr);
    canvas_.reset();
    picture_ = std::move(picture);
    if (!picture_.isNull()) {
        canvas_ = std::make_unique<QtCanvas>(picture_, screenWidth_);
        canvas_->SetFontName("Ariel");
        canvas_->SetFontSize(8);
    }
    editor_->SetCanvas(canvas_.get());
    Image->SetPicture(&picture_);
}

QImage TForm1::MakeViewPicture(const ViewState& view, const std::string& source) {
    const PictureSize whole = ViewPictureSize(view);
    const QSize frame = FrameSizeFor(QSize(std::max(whole.Width, 0), std::max(whole.Height, 0)));
    const PictureSize size{frame.width(), frame.height()};
    const std::string where = source.empty() ? std::string() : source + ": ";
    if (const std::string why = PictureTooLarge(size.Width, size.Height); !why.empty())
        throw TravikError(where + why);
    QImage picture(std::max(size.Width, 0), std::max(size.Height, 0), QImage::Format_RGB32);
    if (picture.isNull() && size.Width > 0 && size.Height > 0)
        throw TravikError(where + "недостаточно памяти для изображения " +
                          std::to_string(size.Width) + "x" + std::to_string(size.Height));
    return picture;
}

void TForm1::FillPictureWhite() {
    if (!canvas_) return;
    canvas_->SetBrushStyle(BrushStyle::Solid);
    canvas_->SetBrushColor(0xFFFFFF);
    canvas_->Painter().fillRect(QRect(QPoint(0, 0), picture_.size()), Qt::white);
}

void TForm1::ScrollToTopLeft() { PanTo(0, 0); }

// "1:" and the denominator with no decimals, right-aligned in `width` characters.
void TForm1::ShowScale(int width) { ShowViewScale(width); }

// The true scale of the view, taking 3.25 screen pixels per millimetre: over the map the
// view's north-south extent on the height of its whole picture (the frame shows it at one
// pixel a pixel); over an oriented scan the ground a window pixel spans. A scan not yet
// oriented has no scale.
void TForm1::ShowViewScale(int width) {
    ViewState& v = ws_.view;
    if (v.RasterMode) {
        if (!v.Orientation.IsOriented() || !scanLayer_) {
            DescribePicture();
            return;
        }
        const ScanPosition a = WindowToRaster(v, 0, 0), b = WindowToRaster(v, 1, 0);
        const GroundPoint p = RasterToGroundAt(v.Orientation, a.Column, a.Row);
        const GroundPoint q = RasterToGroundAt(v.Orientation, b.Column, b.Row);
        const double metres = std::hypot(q.X - p.X, q.Y - p.Y);
        v.ScaleDenominator = metres * kScreenPixelsPerMillimetre * 1000;
    } else {
        v.ScaleDenominator = ScaleDenominator(v, ViewExtent().height());
    }
    char text[64];
    std::snprintf(text, sizeof text, "1:%*.0f", width, v.ScaleDenominator);
    SetStatus1(0, text);
    DescribePicture();
}

// The picture as a screen reader tells it: what it shows and at what scale.
void TForm1::DescribePicture() {
    const std::string& shown = !ws_.map.MapFileName.empty() ? ws_.map.MapFileName : rasterFileName_;
    QString text = shown.empty() ? QString("Нет карты") : Q(shown);
    const QString scale = StatusBar1->Text(0).simplified();
    if (!scale.isEmpty()) text += ", масштаб " + scale;
    Image->setAccessibleDescription(text);
}

// A "[*]" of the path itself is doubled, which Qt shows as it is.
void TForm1::SetTitle(const std::string& path) {
    setWindowTitle(Q(ws_.TitlePrefix + path).replace("[*]", "[*][*]") + "[*]");
    DescribePicture();
}

QString TForm1::ShownTitle() const {
    QString t = windowTitle();
    const QChar literal(0xE000);  // a private-use character no title holds
    t.replace("[*][*]", literal);
    t.replace("[*]", isWindowModified() ? "*" : "");
    t.replace(literal, "[*]");
    return t;
}

// --- zoom and redraw --------------------------------------------------------------------------

void TForm1::KfUvClick() {
    editor_->Zoom().KfUvClick();
    if (canvas_) canvas_->SetBrushStyle(BrushStyle::Solid);
}

void TForm1::ZoomToRectangle(TGn first, TGn second) {
    editor_->Zoom().EndZoom();
    // A rectangle without width or height has no view to fit: the zoom is refused, and the
    // picture drawn again so that no piece of the rubber rectangle stays on it.
    const ViewState before = ws_.view;
    ViewState& v = ws_.view;
    bool zoomed = false;
    if (v.RasterMode && scanLayer_) {
        // Over the scan as over the map: the rectangle's width fitted to the screen and
        // magnified 1.447 times, its top-left corner at the window's.
        const int w = std::abs(first.x - second.x), h = std::abs(first.y - second.y);
        if (w > 0 && h > 0) {
            const ScanPosition corner =
                WindowToRaster(v, std::min(first.x, second.x), std::min(first.y, second.y));
            const double zoom = std::min(
                kMaxRasterZoom, v.RasterZoom * screenWidth_ / w * static_cast<double>(kZoomInFactor));
            v.RasterZoom = zoom;
            v.OriginX = static_cast<int>(std::lround((corner.Column + 0.5) * zoom - 0.5));
            v.OriginY = static_cast<int>(std::lround((corner.Row + 0.5) * zoom - 0.5));
            zoomed = true;
        }
    } else {
        zoomed = travik::ZoomToRectangle(v, first, second, screenWidth_);
        v.OriginX = v.OriginY = 0;  // scrolled to the top-left corner
    }
    if (!zoomed) {
        Redraw();
        return;
    }
    // A rectangle thin enough asks for a picture too large to make: the zoom is refused
    // and the view stays as it was.
    try {
        FitFrame();
    } catch (const TravikError& e) {
        ws_.view = before;
        FitFrame();
        dialogs_->ShowMessage(e.what());
        Redraw();
        return;
    }
    Redraw();
    ShowViewScale(6);
    SetStatus1(4, "");
}

void TForm1::KfUmClick() {
    editor_->Zoom().EndZoom();
    if (ws_.map.MapFileName.empty()) return;
    if (canvas_) canvas_->SetBrushStyle(BrushStyle::Solid);
    ViewState& v = ws_.view;
    if (v.RasterMode && scanLayer_) {
        // Over the scan: half the zoom about the window's centre.
        const QSize frame = picture_.size();
        const QPoint centre(frame.width() / 2, frame.height() / 2);
        const ScanPosition c = WindowToRaster(v, centre.x(), centre.y());
        v.RasterZoom = std::max(kMinRasterZoom, v.RasterZoom / 2);
        v.OriginX = static_cast<int>(std::lround((c.Column + 0.5) * v.RasterZoom - 0.5)) - centre.x();
        v.OriginY = static_cast<int>(std::lround((c.Row + 0.5) * v.RasterZoom - 0.5)) - centre.y();
        FitFrame();
        Redraw();
        ShowViewScale(5);
    } else {
        ZoomOutView(v);
        v.OriginX = v.OriginY = 0;  // scrolled to the top-left corner
        FitFrame();
        Redraw();
        // The scale of the picture that would show the whole new extent.
        v.ScaleDenominator = ScaleDenominator(
            v, static_cast<int>(std::lrint(static_cast<double>((v.XMax - v.XMin) * v.ViewScale))));
        char text[64];
        std::snprintf(text, sizeof text, "1:%5.0f", v.ScaleDenominator);
        SetStatus1(0, text);
    }
    SetStatus1(4, "");
    editor_->KfUmClick();
}

// --- the view: the frame, zooming about a point, panning -------------------------------------

QSize TForm1::ViewExtent() const {
    const ViewState& v = ws_.view;
    if (v.RasterMode && scanLayer_) {
        const double z = v.RasterZoom > 0 ? v.RasterZoom : 1.0;
        return {static_cast<int>(std::lround(ScanSize().width() * z)),
                static_cast<int>(std::lround(ScanSize().height() * z))};
    }
    const PictureSize size = ViewPictureSize(v);
    return {std::max(size.Width, 0), std::max(size.Height, 0)};
}

QSize TForm1::FrameSizeFor(QSize extent) const {
    // Before the window is shown it has no size of its own to fit: the frame is the whole
    // picture of the view, as it is drawn for a picture of its own.
    const QWidget* port = ScrollBox1->viewport();
    if (!isVisible() || port->width() <= 0 || port->height() <= 0) return extent;
    return extent.boundedTo(port->size());
}

void TForm1::FitFrame() {
    ViewState& v = ws_.view;
    const QSize extent = ViewExtent();
    const QSize frame = FrameSizeFor(extent);
    v.OriginX = std::clamp(v.OriginX, 0, std::max(0, extent.width() - frame.width()));
    v.OriginY = std::clamp(v.OriginY, 0, std::max(0, extent.height() - frame.height()));
    if (frame != picture_.size() || picture_.isNull()) {
        if (const std::string why = PictureTooLarge(frame.width(), frame.height()); !why.empty())
            throw TravikError(why);
        QImage picture(frame, QImage::Format_RGB32);
        if (picture.isNull() && !frame.isEmpty())
            throw TravikError("недостаточно памяти для изображения " +
                              std::to_string(frame.width()) + "x" + std::to_string(frame.height()));
        picture.fill(Qt::white);
        SetPicture(std::move(picture));
    }
    ScrollBox1->SetBars(extent, frame, QPoint(v.OriginX, v.OriginY));
}

void TForm1::ShowView(bool always) {
    if (!always && picture_.isNull()) return;
    const QSize frame = picture_.size();
    const QPoint origin(ws_.view.OriginX, ws_.view.OriginY);
    FitFrame();
    if (!always && frame == picture_.size() && origin == QPoint(ws_.view.OriginX, ws_.view.OriginY))
        return;
    Redraw();
    ShowViewScale(6);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    RunGuarded([this] { ShowView(false); });
}

void TForm1::StepZoom(int steps) {
    ViewState& v = ws_.view;
    // Steps count from the last scale set another way, so that as many steps back come
    // to it exactly.
    const long double now = v.RasterMode ? static_cast<long double>(v.RasterZoom) : v.ViewScale;
    if (zoomBase_ <= 0 || zoomRaster_ != v.RasterMode || now != zoomScale_) {
        zoomBase_ = now;
        zoomSteps_ = 0;
    }
    zoomSteps_ += steps;
    const long double scale = zoomBase_ * std::pow(2.0L, zoomSteps_ / 2.0L);
    if (v.RasterMode)
        v.RasterZoom = static_cast<double>(scale);
    else
        v.ViewScale = scale;
    zoomRaster_ = v.RasterMode;
    zoomScale_ = v.RasterMode ? static_cast<long double>(v.RasterZoom) : v.ViewScale;
}

void TForm1::ZoomStep(int steps, QPoint at) {
    ViewState& v = ws_.view;
    if (steps == 0 || picture_.isNull()) return;
    if (v.RasterMode ? !scanLayer_ : !(v.ViewScale > 0)) return;
    editor_->Zoom().EndZoom();
    // The point under the pointer, kept from step to step while the pointer and the view
    // stay as the last step left them, so that the rounding of one step never moves it
    // for the next, and as many steps back come to the same view.
    const auto state = [&] {
        return ZoomState{v.OriginX, v.OriginY, v.ViewScale, v.RasterZoom, v.RasterMode, at};
    };
    if (!zoomAnchored_ || !(zoomAfter_ == state())) {
        if (v.RasterMode) {
            const ScanPosition p = WindowToRaster(v, at.x(), at.y());
            zoomAnchor_ = {p.Column, p.Row};
        } else {
            const TXY g = ScreenToWorld(v, at.x(), at.y());
            zoomAnchor_ = {g.X, g.Y};
        }
    }
    const long double scaleBefore = v.ViewScale;
    const double zoomBefore = v.RasterZoom;
    const int stepsBefore = zoomSteps_;
    const long double stepScale = zoomScale_;
    StepZoom(steps);
    bool refused = false;
    if (v.RasterMode) {
        refused = v.RasterZoom > kMaxRasterZoom * 1.0001 || v.RasterZoom < kMinRasterZoom / 1.0001;
    } else {
        const PictureSize size = ViewPictureSize(v);
        refused = size.Width > kMaxViewPixels || size.Height > kMaxViewPixels ||
                  (steps < 0 && size.Width < 2 && size.Height < 2);
    }
    if (refused) {
        v.ViewScale = scaleBefore;
        v.RasterZoom = zoomBefore;
        zoomSteps_ = stepsBefore;
        zoomScale_ = stepScale;
        return;
    }
    if (v.RasterMode) {
        const double z = v.RasterZoom;
        v.OriginX = static_cast<int>(std::lround((zoomAnchor_.first + 0.5) * z - 0.5)) - at.x();
        v.OriginY = static_cast<int>(std::lround((zoomAnchor_.second + 0.5) * z - 0.5)) - at.y();
    } else {
        ViewState whole = v;
        whole.OriginX = whole.OriginY = 0;
        const TGn p = WorldToScreen(whole, zoomAnchor_.first, zoomAnchor_.second);
        v.OriginX = p.x - at.x();
        v.OriginY = p.y - at.y();
    }
    FitFrame();
    zoomAfter_ = state();
    zoomAnchored_ = true;
    Redraw();
    ShowViewScale(6);
}

void TForm1::ZoomStep(int steps) {
    ZoomStep(steps, QPoint(picture_.width() / 2, picture_.height() / 2));
}

void TForm1::PanBy(int dx, int dy) { PanTo(ws_.view.OriginX - dx, ws_.view.OriginY - dy); }

void TForm1::PanTo(int originX, int originY) {
    ViewState& v = ws_.view;
    const QPoint before(v.OriginX, v.OriginY);
    const QSize frame = picture_.size();
    v.OriginX = originX;
    v.OriginY = originY;
    FitFrame();
    if (QPoint(v.OriginX, v.OriginY) == before) return;
    // Within the window the kept frame moves and only what it uncovers is drawn.
    if (picture_.size() == frame && ShiftKeptLayer(v.OriginX - before.x(), v.OriginY - before.y()))
        return;
    Redraw(shownByLayers_);
}

void TForm1::ViewFitClick() {
    ViewState& v = ws_.view;
    editor_->Zoom().EndZoom();
    if (v.RasterMode && scanLayer_) {
        const QWidget* port = ScrollBox1->viewport();
        const QSize room = isVisible() ? port->size() : QSize(screenWidth_, screenWidth_);
        v.RasterZoom = std::min(static_cast<double>(room.width()) / ScanSize().width(),
                                static_cast<double>(room.height()) / ScanSize().height());
    } else {
        // The sheet's bounds as the map was opened, fitted to the screen.
        const OrientationRecord& r = v.Orientation;
        if (r.XMax > r.XMin && r.YMax > r.YMin) {
            v.XMax = r.XMax, v.XMin = r.XMin, v.YMax = r.YMax, v.YMin = r.YMin;
        }
        FitViewScale(v, screenWidth_);
    }
    v.OriginX = v.OriginY = 0;
    ShowView();
    ShowViewScale(5);
}

void TForm1::ViewOneToOneClick() {
    ViewState& v = ws_.view;
    editor_->Zoom().EndZoom();
    const QPoint centre(picture_.width() / 2, picture_.height() / 2);
    if (v.RasterMode && scanLayer_) {
        const ScanPosition c = WindowToRaster(v, centre.x(), centre.y());
        v.RasterZoom = 1;
        v.OriginX = static_cast<int>(std::lround(c.Column)) - centre.x();
        v.OriginY = static_cast<int>(std::lround(c.Row)) - centre.y();
    } else if (!v.RasterMode && v.YMax > v.YMin) {
        const TXY g = ScreenToWorld(v, centre.x(), centre.y());
        FitViewScale(v, screenWidth_);
        ViewState w = v;
        w.OriginX = w.OriginY = 0;
        const TGn p = WorldToScreen(w, g.X, g.Y);
        v.OriginX = p.x - centre.x();
        v.OriginY = p.y - centre.y();
    }
    ShowView();
}

// The scan into the frame from the compact sheet, at the view's zoom and origin: at one to
// one its own pixels, each window pixel otherwise the scan pixel under its centre.
void TForm1::PaintScanLayer() {
    if (picture_.isNull() || !scanLayer_) return;
    const ViewState& v = ws_.view;
    const double z = v.RasterZoom > 0 ? v.RasterZoom : 1.0;
    scanLayer_->Paint(picture_, v.OriginX / z, v.OriginY / z, z);
}

void TForm1::Redraw() { Redraw(false); }

RedrawOptions TForm1::FrameRedrawOptions(bool byLayers) {
    RedrawOptions options;
    options.PictureWidth = picture_.width();
    options.PictureHeight = picture_.height();
    // By layers the user asked for objects of some codes: names, nodes and the sheet would
    // only hide them.
    options.ShowNames = !byLayers && Action("NazShow")->isChecked();
    options.ShowNodes = !byLayers && Action("UzlsShow")->isChecked();
    options.NodeRadius = ShownNodeRadius(SpinEdit->value());
    options.Pictures = &pictures_;
    return options;
}

void TForm1::Redraw(bool byLayers) {
    editor_->Zoom().EndZoom();
    WaitCursor wait;
    ws_.display.BlinkOn = false;
    Action("BlickButton")->setChecked(false);
    editor_->Find().FindOff();
    ws_.map.PointList.clear();
    blinkUnder_ = {};  // the whole picture is drawn anew
    mapLayer_ = QImage();
    if (!canvas_) return;
    ++frameRedraws_;

    canvas_->SetBrushStyle(BrushStyle::Solid);
    RedrawOptions options = FrameRedrawOptions(byLayers);
    options.PutBackRaster = [this, byLayers](Canvas&) {
        // The sheet as it was loaded, so that what was moved or deleted leaves no trace;
        // with no sheet loaded (the vectorizer switched on by hand), a clean white page.
        if (!byLayers && scanLayer_) {
            PaintScanLayer();
        } else {
            FillPictureWhite();
        }
    };
    options.Progress = [this](int percent) { StatusBar1->SetPercent(percent); };
    StatusBar1->BeginProgress(3);
    // Every core draws its own rows of the picture, with the pixels of one canvas.
    QtCanvasBands bands(picture_, screenWidth_);
    canvas_->SetPixelOrigin(ws_.view.OriginX, ws_.view.OriginY);
    bands.SetPixelOrigin(ws_.view.OriginX, ws_.view.OriginY);
    travik::Redraw(*canvas_, bands.Canvases(), ws_, options);
    StatusBar1->EndProgress();
    // Kept for panning, as the map alone left it.
    mapLayer_ = picture_.copy();
    layerKey_ = CurrentLayerKey();
    shownByLayers_ = byLayers;
    // The tools lay what they show again on the new picture, where the view puts it.
    editor_->PictureDrawnAnew();
    Image->update();
}

TForm1::LayerKey TForm1::CurrentLayerKey() const {
    const ViewState& v = ws_.view;
    return {v.XMax, v.XMin, v.YMax, v.YMin, v.ViewScale, v.RasterZoom, v.RasterMode, doc_.StateId()};
}

void TForm1::DrawFramePart(QImage& into, const QRect& part) {
    QImage piece(part.size(), QImage::Format_RGB32);
    ViewState& v = ws_.view;
    const ViewState view = v;
    v.OriginX += part.x();
    v.OriginY += part.y();
    struct Restore {
        ViewState& v;
        const ViewState& saved;
        ~Restore() { v = saved; }
    } restore{v, view};
    if (scanLayer_ && !shownByLayers_) {
        const double z = v.RasterZoom > 0 ? v.RasterZoom : 1.0;
        scanLayer_->Paint(piece, v.OriginX / z, v.OriginY / z, z);
    } else {
        piece.fill(Qt::white);
    }
    {
        QtCanvas c(piece, screenWidth_);
        c.SetPen(canvas_->Pen());
        c.SetBrush(canvas_->Brush());
        c.SetFont(canvas_->Font());
        c.SetPixelOrigin(v.OriginX, v.OriginY);
        RedrawOptions options = FrameRedrawOptions(shownByLayers_);
        options.PictureWidth = piece.width();
        options.PictureHeight = piece.height();
        // Only the objects whose lines pass near the piece can draw on it: those the find
        // index gives for its ground, with room for the signs, pens and texts drawn about
        // an object's lines.
        options.OnlyObjects = ObjectsNear(QRect(QPoint(0, 0), piece.size()));
        travik::Redraw(c, {}, ws_, options);
    }
    QPainter p(&into);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(part.topLeft(), piece);
}

const std::vector<std::int32_t>* TForm1::ObjectsNear(const QRect& pixels) {
    constexpr int kReach = 64;  // window pixels about the part that a sign may reach into
    if (StepOpen(ws_.map)) return nullptr;
    ObjectIndex* index = ObjectIndexOf(ws_.map);
    if (!index) return nullptr;
    const QRect r = pixels.adjusted(-kReach, -kReach, kReach, kReach);
    GroundBox box{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const TXY g = ScreenToWorld(ws_.view, p.x(), p.y());
        box.XMin = std::min(box.XMin, g.X), box.XMax = std::max(box.XMax, g.X);
        box.YMin = std::min(box.YMin, g.Y), box.YMax = std::max(box.YMax, g.Y);
    }
    index->Update(ws_.map.ObjectList);
    return index->Near(ws_.map.ObjectList, box, 0);
}

bool TForm1::ShiftKeptLayer(int dx, int dy) {
    const QSize size = picture_.size();
    if (mapLayer_.isNull() || !canvas_ || mapLayer_.size() != size || !(layerKey_ == CurrentLayerKey()) ||
        std::abs(dx) >= size.width() || std::abs(dy) >= size.height())
        return false;
    editor_->Zoom().EndZoom();
    ws_.display.BlinkOn = false;
    Action("BlickButton")->setChecked(false);
    editor_->Find().FindOff();
    ws_.map.PointList.clear();
    blinkUnder_ = {};
    // The kept pixels that stay in the window, moved the other way to the origin.
    QImage next(size, QImage::Format_RGB32);
    {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(-dx, -dy), mapLayer_);
    }
    const int w = size.width(), h = size.height();
    if (dx > 0) DrawFramePart(next, QRect(w - dx, 0, dx, h));
    if (dx < 0) DrawFramePart(next, QRect(0, 0, -dx, h));
    const int x0 = dx < 0 ? -dx : 0, x1 = dx > 0 ? w - dx : w;  // the columns kept
    if (dy > 0 && x1 > x0) DrawFramePart(next, QRect(x0, h - dy, x1 - x0, dy));
    if (dy < 0 && x1 > x0) DrawFramePart(next, QRect(x0, 0, x1 - x0, -dy));
    mapLayer_ = next;
    // The canvas stays over the frame: its pixels take the new ones.
    for (int y = 0; y < h; ++y)
        std::memcpy(picture_.scanLine(y), next.constScanLine(y), static_cast<std::size_t>(w) * 4);
    canvas_->SetPixelOrigin(ws_.view.OriginX, ws_.view.OriginY);
    editor_->PictureDrawnAnew();
    Image->update();
    return true;
}

void TForm1::FindButtonClick() {
    if (Action("FindButton")->isChecked() || !editor_->Modes().FindMode) {
        editor_->Find().FindButtonClick();
    } else {
        editor_->Find().FindOff();
        ws_.display.BlinkOn = false;
        SetButtonDown(UiButton::BlickButton, false);  // the blink comes off the picture
    }
    Image->update();
}

void TForm1::BlickButtonClick() {
    ws_.display.BlinkOn = Action("BlickButton")->isChecked();
    editor_->Find().BlickButtonClick();
    if (!ws_.display.BlinkOn) EndBlinkPaint();
}

namespace {

constexpr QRgb kBlinkRed = 0xFF0000, kBlinkYellow = 0xFFFF00;

// Pieces of a blink stroke at most this long, so that the pixels kept beneath a long
// diagonal stay a narrow band rather than its whole bounding box.
constexpr int kBlinkPiece = 32;

}  // namespace

// The pixels the next blink stroke of `obj` may cover, kept before it is painted.
void TForm1::SaveUnderBlink(const TObj& obj) {
    const TNn& pts = ws_.map.PointList;
    blinkUnder_ = {};
    blinkUnder_.Object = &obj;
    blinkUnder_.Points = pts;
    blinkUnder_.PenWidth = canvas_->Pen().Width;
    const int margin = std::max(1, blinkUnder_.PenWidth) / 2 + 5;  // pen and circle radius
    const QRect whole = picture_.rect();
    auto keep = [&](QRect r) {
        r = r.normalized().adjusted(-margin, -margin, margin, margin) & whole;
        if (!r.isEmpty()) blinkUnder_.Pieces.emplace_back(r, picture_.copy(r));
    };
    auto around = [&](TGn p) { keep(QRect(QPoint(p.x, p.y), QPoint(p.x, p.y))); };
    if (obj.Kind == KindPoint) {
        for (const TGn& p : pts) around(p);
    } else {
        TGn from = pts[0];
        around(from);
        for (const TGn& p : pts) {
            if (p.x + ws_.view.OriginX <= 0) continue;
            const int steps = std::max(1, std::max(std::abs(p.x - from.x), std::abs(p.y - from.y)) /
                                              kBlinkPiece + 1);
            for (int i = 0; i < steps; ++i) {
                const QPoint a(from.x + (p.x - from.x) * i / steps,
                               from.y + (p.y - from.y) * i / steps);
                const QPoint b(from.x + (p.x - from.x) * (i + 1) / steps,
                               from.y + (p.y - from.y) * (i + 1) / steps);
                keep(QRect(a, b));
            }
            from = p;
        }
    }
    if (editor_->GroupSelecting()) around(pts[0]);
}

// Puts back the pixels kept beneath the blink where they now show a blink colour; what
// other drawing put there meanwhile stays.
void TForm1::RestoreUnderBlink() {
    if (!canvas_ || blinkUnder_.Pieces.empty()) {
        blinkUnder_ = {};
        return;
    }
    QPainter& painter = canvas_->Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (auto& [rect, saved] : blinkUnder_.Pieces) {
        QImage now = picture_.copy(rect).convertToFormat(QImage::Format_RGB32);
        const QImage before = saved.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < now.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(now.scanLine(y));
            const auto* old = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            for (int x = 0; x < now.width(); ++x) {
                const QRgb c = line[x] & 0xFFFFFF;
                if (c == kBlinkRed || c == kBlinkYellow) line[x] = old[x];
            }
        }
        painter.drawImage(rect.topLeft(), now);
    }
    painter.restore();
    blinkUnder_ = {};
}

// Blinking has stopped, or moved to another object: the picture beneath the blink comes
// back and the object, when it is still on the map, is drawn in its sign again, so it is
// not left red or yellow until the next redraw.
void TForm1::EndBlinkPaint() {
    const TObj* blinked = blinkUnder_.Object;
    RestoreUnderBlink();
    if (!canvas_ || !blinked) return;
    for (const auto& o : ws_.map.ObjectList) {
        if (o.get() != blinked) continue;
        const CanvasPen pen = canvas_->Pen();
        const CanvasBrush brush = canvas_->Brush();
        const CanvasFont font = canvas_->Font();
        canvas_->SetPenMode(PenMode::Copy);
        DrawObject(*canvas_, ws_, *o, &pictures_);
        canvas_->SetPen(pen);
        canvas_->SetBrush(brush);
        canvas_->SetFont(font);
        break;
    }
    Image->update();
}

void TForm1::Timer1Timer() {
    DisplaySwitches& d = ws_.display;
    d.BlinkPhase = d.BlinkPhase % 16 + 1;
    PaintBlink();
    SetStatus1(1, QTime::currentTime().toString("HH:mm:ss").toStdString());
}

// A press that found an object answers with its first blink at once, red, rather than at
// the next tick of the timer (up to half a second later); the ticks go on from it.
void TForm1::StartBlinkAtOnce() {
    DisplaySwitches& d = ws_.display;
    const TObj* obj = ws_.map.CurrentObject;
    if (!canvas_ || !d.BlinkOn || !obj || ws_.map.PointList.empty()) return;
    if (blinkUnder_.Object == obj && blinkUnder_.Points == ws_.map.PointList) return;
    if (d.BlinkPhase % 2 == 0) d.BlinkPhase = d.BlinkPhase % 16 + 1;
    PaintBlink();
    Timer1->start();
}

void TForm1::PaintBlink() {
    DisplaySwitches& d = ws_.display;
    if (canvas_) {
        const TObj* obj = ws_.map.CurrentObject;
        const auto& pts = ws_.map.PointList;
        const bool blinking = d.BlinkOn && obj && !pts.empty();
        if (blinkUnder_.Object &&
            (!blinking || blinkUnder_.Object != obj || blinkUnder_.Points != pts ||
             blinkUnder_.PenWidth != canvas_->Pen().Width))
            EndBlinkPaint();
        canvas_->SetPenMode(PenMode::Copy);
        if (obj && obj->PenStyle == 5) canvas_->SetPenStyle(PenStyle::Solid);
        if (blinking) {
            if (!blinkUnder_.Object) SaveUnderBlink(*obj);
            canvas_->SetPenColor(d.BlinkPhase % 2 ? kRed : kYellow);
            if (obj->Kind == KindPoint) {
                for (const TGn& p : pts) canvas_->Ellipse(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
            } else {
                canvas_->MoveTo(pts[0].x, pts[0].y);
                for (const TGn& p : pts)
                    if (p.x + ws_.view.OriginX > 0) canvas_->LineTo(p.x, p.y);
            }
            if (editor_->GroupSelecting())
                canvas_->Ellipse(pts[0].x - 3, pts[0].y - 3, pts[0].x + 3, pts[0].y + 3);
            Image->update();
        }
    }
}

// --- the semantics box and the scale range ------------------------------------------------------

void TForm1::FillSemanticsBox() {
    ComboBox1->clear();
    for (const std::string& name : classifier_.Names) ComboBox1->addItem(Q(name));
    ComboBox1->setCurrentIndex(-1);
}

// At start-up whatever can be read is taken (the classifier even when the pictures are
// missing) and the range is set either way, so that the window is usable; a later switch
// that cannot read both files of the range keeps the range in use whole.
void TForm1::SwitchScaleRange(int range, bool startUp) {
    if (startUp) {
        ws_.PicturesFileName = PicturesFileFor(ws_.ProgramDir, range);
        ws_.SemanticsFileName = ClassifierFileFor(ws_.ProgramDir, range);
        ws_.sel.CurrentSemCode = -1;
        try {
            pictures_.Load(ws_.PicturesFileName);
            if (!pictures_.Warning().empty()) dialogs_->ShowMessage(pictures_.Warning());
        } catch (const TravikError& e) {
            dialogs_->ShowMessage(e.what());
        }
        try {
            classifier_ = LoadClassifier(ws_.SemanticsFileName);
        } catch (const TravikError& e) {
            dialogs_->ShowMessage(e.what());
        }
        ws_.ScaleRange = static_cast<std::uint8_t>(range);
        FillSemanticsBox();
    } else {
        try {
            const std::string warning = travik::SwitchScaleRange(ws_, range, classifier_, pictures_);
            FillSemanticsBox();
            if (!warning.empty()) dialogs_->ShowMessage(warning);
        } catch (const TravikError& e) {
            dialogs_->ShowMessage(e.what());
        }
    }
    Action("Escale5")->setChecked(ws_.ScaleRange == 5);
    Action("Escale10")->setChecked(ws_.ScaleRange == 10);
}

void TForm1::Escale5Click() { SwitchScaleRange(5, false); }
void TForm1::Escale10Click() { SwitchScaleRange(10, false); }

void TForm1::SelectSemantics() {
    switch (travik::SelectSemantics(ws_, classifier_, ComboBox1->currentIndex())) {
        case SelectResult::NotSelected:
            dialogs_->ShowMessage(kNoSemanticsChosen);
            break;
        case SelectResult::CodeChanged:
        case SelectResult::SameCode:
            break;
    }
}

void TForm1::SemnShowClick() { ComboBox1->setVisible(Action("SemnShow")->isChecked()); }

void TForm1::SpinEdit1Change(int value) {
    if (canvas_) canvas_->SetPenWidth(value);
    ws_.sel.CurrentPenWidth = value;
}

// --- the object layer --------------------------------------------------------------------------

void TForm1::SloyShowButtonClick() {
    LayerChoice choice = dialogs_->ChooseObjectLayer(ws_.sel.CurrentLayer);
    switch (choice.Button) {
        case LayerButton::Ok:
            ws_.sel.CurrentLayer = choice.Index;
            if (choice.Index >= 0) ws_.sel.CurrentLayerName = choice.Name;
            break;
        case LayerButton::Close:
            ws_.sel.CurrentLayer = -1;
            ws_.sel.CurrentLayerName.clear();
            break;
        case LayerButton::Dismissed:
            break;
    }
    SetStatus2(0, "Слой: " + ws_.sel.CurrentLayerName);
}

void TForm1::SloiChangeMenuClick() {
    if (TObj* obj = ws_.map.CurrentObject) {
        {
            EditStepScope step(ws_.map, "Изменить слой");
            TouchObject(ws_.map, *obj);
            obj->Layer = ws_.sel.CurrentLayer;
        }
        MapChanged();
    }
    EnableObjectCommands(false);
}

// --- window commands -----------------------------------------------------------------------------

void TForm1::ResetModes() { editor_->ResetModes(); }

void TForm1::CalndrButtonClick() {
    // isHidden, not isVisible: the calendar's own state, whether or not the window shows.
    const bool show = MonthCalendar1->isHidden();
    MonthCalendar1->setVisible(show);
    Action("CalndrButton")->setChecked(show);
    if (show) MonthCalendar1->raise();
}

void TForm1::AboutButtonClick() { dialogs_->ShowAboutBox(); }

void TForm1::CursCroisClick() {
    crossCursor_ = true;
    Image->setCursor(CrossCursor());
}

void TForm1::CursDefaultClick() {
    crossCursor_ = false;
    Image->setCursor(Qt::ArrowCursor);
}

// --- the mouse of the picture and the keys
// --------------------------------------------------------

void TForm1::ImageMouseDown(Qt::MouseButton button, int x, int y) {
    dragApplied_ = QPoint();
    if (ScanPickPress(button, x, y)) return;
    editor_->SetSnapSuspended(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    editor_->ImageMouseDown(ToEditorButton(button), x, y);
    StartBlinkAtOnce();
    Image->update();
    RefreshEditCommands();
}

void TForm1::ImageMouseMove(int x, int y) {
    if (ScanPickMove(x, y)) return;
    editor_->SetSnapSuspended(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    editor_->ImageMouseMove(x, y);
    Image->update();
}

void TForm1::ImageMouseUp(Qt::MouseButton button, int x, int y) {
    if (ScanPickRelease(button, x, y)) return;
    editor_->ImageMouseUp(ToEditorButton(button), x, y);
    RefreshEditCommands();
}

void TForm1::FormKeyDown(int key) {
    EditKey k = EditKey::Other;
    switch (key) {
        case Qt::Key_PageUp:
            k = EditKey::PageUp;
            break;
        case Qt::Key_PageDown:
            k = EditKey::PageDown;
            break;
        case Qt::Key_Home:
            k = EditKey::Home;
            break;
        case Qt::Key_End:
            k = EditKey::End;
            break;
        case Qt::Key_Left:
            k = EditKey::Left;
            break;
        case Qt::Key_Right:
            k = EditKey::Right;
            break;
        case Qt::Key_Up:
            k = EditKey::Up;
            break;
        case Qt::Key_Down:
            k = EditKey::Down;
            break;
        case Qt::Key_Escape:
            k = EditKey::Escape;
            break;
        default:
            break;
    }
    if (k != EditKey::Other) editor_->FormKeyDown(k);
}

}  // namespace travik
