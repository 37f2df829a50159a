#include "platform/qt/QtCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace travik {

QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
           (static_cast<TColor>(c.blue()) << 16);
}

namespace {

std::uint32_t ToArgb(TColor c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool Is32Bit(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

Qt::PenStyle QtPenStyle(PenStyle s) {
    switch (s) {
        case PenStyle::Dash:
            return Qt::DashLine;
        case PenStyle::Dot:
            return Qt::DotLine;
        case PenStyle::DashDot:
            return Qt::DashDotLine;
        case PenStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case PenStyle::Clear:
            return Qt::NoPen;
        case PenStyle::Solid:
        case PenStyle::InsideFrame:
            return Qt::SolidLine;
    }
    return Qt::SolidLine;  // a value read from a file outside the known styles
}

Qt::BrushStyle QtBrushStyle(BrushStyle s) {
    switch (s) {
        case BrushStyle::Solid:
            return Qt::SolidPattern;
        case BrushStyle::Clear:
            return Qt::NoBrush;
        case BrushStyle::Horizontal:
            return Qt::HorPattern;
        case BrushStyle::Vertical:
            return Qt::VerPattern;
        case BrushStyle::FDiagonal:
            return Qt::FDiagPattern;
        case BrushStyle::BDiagonal:
            return Qt::BDiagPattern;
        case BrushStyle::Cross:
            return Qt::CrossPattern;
        case BrushStyle::DiagCross:
            return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

// The box of two corners in either order, as x1 <= x2, y1 <= y2.
void Order(int& x1, int& y1, int& x2, int& y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
}

// Whether an ordered box has room for a pixel and a size an int holds: a box of a
// vertex far off the picture (a circle through points at the ends of the pixel range)
// cannot be given to the painter, whose rectangles are ints, and draws nothing.
bool DrawableBox(int x1, int y1, int x2, int y2) {
    const std::int64_t w = std::int64_t{x2} - x1, h = std::int64_t{y2} - y1;
    return w >= 1 && h >= 1 && w <= INT32_MAX && h <= INT32_MAX;
}

}  // namespace

QtCanvas::QtCanvas(QPaintDevice& device, int deviceWidth) {
    if (device.devType() == QInternal::Image) {
        image_ = static_cast<QImage*>(&device);
        if (Is32Bit(image_->format()) && !image_->isNull()) {
            // Taken before the painter begins, so the pixels are not detached under it.
            bits_.Bits = reinterpret_cast<std::uint32_t*>(image_->bits());
            bits_.Width = image_->width();
            bits_.Height = image_->height();
            bits_.StrideWords = static_cast<int>(image_->bytesPerLine() / 4);
        }
        written_ = {0, 0, image_->width(), image_->height()};
    } else if (device.devType() == QInternal::Printer) {
        written_ = {0, 0, device.width(), device.height()};
    }
    deviceWidth_ = deviceWidth > 0 ? deviceWidth : device.width();
    painter_.begin(&device);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
}

void QtCanvas::SetPixelOrigin(int x, int y) {
    originX_ = x;
    bits_.OddX = x & 1;
    bits_.OddY = y & 1;
    // The brush patterns repeat every 8 pixels from the picture's corner.
    painter_.setBrushOrigin(QPoint(-(((x % 8) + 8) % 8), -(((y % 8) + 8) % 8)));
}

QtCanvas::QtCanvas(QImage& picture, int rowFrom, int rowTo, int deviceWidth) {
    image_ = &picture;
    rowFrom = std::clamp(rowFrom, 0, picture.height());
    rowTo = std::clamp(rowTo, rowFrom, picture.height());
    deviceWidth_ = deviceWidth > 0 ? deviceWidth : picture.width();
    if (Is32Bit(picture.format()) && !picture.isNull() && rowTo > rowFrom) {
        bits_.Bits = reinterpret_cast<std::uint32_t*>(picture.bits());
        bits_.Width = picture.width();
        bits_.Height = picture.height();
        bits_.StrideWords = static_cast<int>(picture.bytesPerLine() / 4);
        bits_.ClipTop = rowFrom;
        bits_.ClipBottom = rowTo;
        // An image of the band's own over the same pixels, the whole picture's size, so
        // that its painter makes every decision as over the whole picture (the painter cuts
        // dashed outlines to the device, for one); the clip keeps it to the band's rows.
        band_ = std::make_unique<QImage>(reinterpret_cast<uchar*>(bits_.Bits), picture.width(),
                                         picture.height(), picture.bytesPerLine(),
                                         picture.format());
        band_->setDotsPerMeterX(picture.dotsPerMeterX());
        band_->setDotsPerMeterY(picture.dotsPerMeterY());
    } else {
        band_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);  // draws nowhere
        rowFrom = rowTo = 0;
    }
    painter_.begin(band_.get());
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setClipRect(QRect(0, rowFrom, band_->width(), rowTo - rowFrom));
    written_ = {0, rowFrom, band_->width(), rowTo};
}

QtCanvas::~QtCanvas() {
    if (painter_.isActive()) painter_.end();
}

bool QtCanvas::FastLines() const {
    const CanvasPen& p = Pen();
    return bits_.Bits != nullptr && p.Width <= 1 &&
           (p.Style == PenStyle::Solid || p.Style == PenStyle::InsideFrame);
}

LineInk QtCanvas::Ink() const { return {ToArgb(Pen().Color), Pen().Mode == PenMode::NotXor}; }

void QtCanvas::ApplyMode() {
    painter_.setCompositionMode(Pen().Mode == PenMode::NotXor
                                    ? QPainter::RasterOp_NotSourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
}

void QtCanvas::ApplyPen(bool withPen) {
    const CanvasPen& p = Pen();
    if (!withPen || p.Style == PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(p.Color));
    pen.setStyle(QtPenStyle(p.Style));
    if (p.Width > 1) {
        pen.setWidth(p.Width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setWidth(0);  // cosmetic: one pixel on every device
    }
    painter_.setPen(pen);
}

void QtCanvas::ApplyBrush() {
    const CanvasBrush& b = Brush();
    painter_.setBrush(b.Style == BrushStyle::Clear
                          ? QBrush(Qt::NoBrush)
                          : QBrush(ToQColor(b.Color), QtBrushStyle(b.Style)));
}

const QPoint* QtCanvas::ToQt(std::span<const CanvasPoint> pts) {
    qpts_.resize(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) qpts_[i] = QPoint(pts[i].x, pts[i].y);
    return qpts_.data();
}

void QtCanvas::DoLine(CanvasPoint from, CanvasPoint to) {
    if (Pen().Style == PenStyle::Clear) return;
    if (FastLines()) {
        RasterLine(bits_, Ink(), from.x, from.y, to.x, to.y);
        return;
    }
    if (Pen().Mode == PenMode::NotXor) {
        const CanvasPoint ends[] = {from, to};
        if (NotXorAsCopy(Shape::Line, ends)) return;
    }
    if (bits_.Bits && RasterizesStyled(Pen())) {
        StyledStroke st{Pen().Width, Pen().Style, 0};
        RasterStyledLine(bits_, ToArgb(Pen().Color), st, from.x, from.y, to.x, to.y);
        return;
    }
    if (from == to) return;
    ApplyMode();
    ApplyPen(true);
    painter_.drawLine(from.x, from.y, to.x, to.y);
}

void QtCanvas::DoPolyline(std::span<const CanvasPoint> pts) {
    if (pts.size() < 2 || Pen().Style == PenStyle::Clear) return;
    if (FastLines()) {
        RasterPolyline(bits_, Ink(), pts);
        return;
    }
    if (Pen().Mode == PenMode::NotXor && NotXorAsCopy(Shape::Polyline, pts)) return;
    if (bits_.Bits && RasterizesStyled(Pen())) {
        StyledStroke st{Pen().Width, Pen().Style, 0};
        const std::uint32_t argb = ToArgb(Pen().Color);
        for (std::size_t i = 1; i < pts.size(); ++i)
            RasterStyledLine(bits_, argb, st, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
        return;
    }
    ApplyMode();
    ApplyPen(true);
    painter_.drawPolyline(ToQt(pts), static_cast<int>(pts.size()));
}

namespace {

// The eight-by-eight bits of a hatch brush as the painter lays it on the picture (anchored
// at the picture's origin), taken from the painter itself once per style.
const std::uint8_t* HatchBits(BrushStyle style) {
    using Tile = std::array<std::uint8_t, 8>;
    static const std::array<Tile, 8> tiles = [] {
        std::array<Tile, 8> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            QImage tile(8, 8, QImage::Format_RGB32);
            tile.fill(Qt::white);
            {
                QPainter p(&tile);
                p.fillRect(tile.rect(),
                           QBrush(Qt::black, QtBrushStyle(static_cast<BrushStyle>(i))));
            }
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if ((tile.pixel(x, y) & 0xFFFFFF) == 0)
                        out[i][static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(1u << x);
        }
        return out;
    }();
    const auto i = static_cast<std::size_t>(style);
    return i < tiles.size() ? tiles[i].data() : nullptr;
}

}  // namespace

bool QtCanvas::OwnFill(std::span<const CanvasPoint> pts) {
    const BrushStyle style = Brush().Style;
    if (!bits_.Bits || Pen().Mode != PenMode::Copy || style == BrushStyle::Clear) return false;
    const std::uint8_t* pattern = style == BrushStyle::Solid ? nullptr : HatchBits(style);
    if (style != BrushStyle::Solid && !pattern) return false;
    return RasterPolygonFill(bits_, ToArgb(Brush().Color), pattern, pts);
}

// A shape in not-XOR: the pixels copy mode would paint, each toggled once with the colour
// copy mode gives it, so that a second drawing gives the picture back. Toggled separately,
// the fill of a polygon and the outline over it would leave the outline in the fill colour,
// the painter's pattern brushes would invert the pixels between the hatch lines, and the
// painter's wide lines are not the pixels of our own wide pens in copy mode.
bool QtCanvas::NotXorAsCopy(Shape shape, std::span<const CanvasPoint> pts) {
    if (!bits_.Bits) return false;
    std::int64_t x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const CanvasPoint& p : pts) {
        x0 = std::min<std::int64_t>(x0, p.x), x1 = std::max<std::int64_t>(x1, p.x);
        y0 = std::min<std::int64_t>(y0, p.y), y1 = std::max<std::int64_t>(y1, p.y);
    }
    const int pad = Pen().Width + 2;
    // Whole hatch cells from the picture's origin, so the pattern lies as it does there.
    x0 = std::max<std::int64_t>(0, x0 - pad) & ~std::int64_t{7};
    y0 = std::max<std::int64_t>(0, y0 - pad) & ~std::int64_t{7};
    x1 = std::min<std::int64_t>(bits_.Width, x1 + pad + 1);
    y1 = std::min<std::int64_t>(bits_.Height, y1 + pad + 1);
    if (x0 >= x1 || y0 >= y1) return true;
    QImage scratch(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), QImage::Format_ARGB32);
    scratch.fill(0u);  // alpha 0: not painted
    {
        std::vector<CanvasPoint> moved(pts.begin(), pts.end());
        for (CanvasPoint& p : moved) {
            p.x = static_cast<int>(p.x - x0);
            p.y = static_cast<int>(p.y - y0);
        }
        QtCanvas copy(scratch, deviceWidth_);
        CanvasPen pen = Pen();
        pen.Mode = PenMode::Copy;
        copy.SetPen(pen);
        copy.SetBrush(Brush());
        if (shape == Shape::Polygon)
            copy.Polygon(moved);
        else if (shape == Shape::Polyline)
            copy.Polyline(moved);
        else {
            copy.MoveTo(moved[0].x, moved[0].y);
            copy.LineTo(moved[1].x, moved[1].y);
        }
    }
    // The scratch covers what it would over the whole picture; a band takes its own rows.
    const int fromRow = std::max<int>(0, bits_.Top() - static_cast<int>(y0));
    const int toRow = std::min<int>(scratch.height(), bits_.Bottom() - static_cast<int>(y0));
    for (int y = fromRow; y < toRow; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(scratch.constScanLine(y));
        std::uint32_t* dst = bits_.Bits + (y0 + y) * bits_.StrideWords + x0;
        for (int x = 0; x < scratch.width(); ++x)
            if (src[x] >> 24) dst[x] = (dst[x] & 0xFF000000u) | (~(src[x] ^ dst[x]) & 0x00FFFFFFu);
    }
    return true;
}

void QtCanvas::DoPolygon(std::span<const CanvasPoint> pts) {
    if (pts.empty()) return;
    if (Pen().Mode == PenMode::NotXor && (Brush().Style != BrushStyle::Clear || !FastLines()) &&
        NotXorAsCopy(Shape::Polygon, pts))
        return;
    const bool fastOutline = FastLines();
    const bool styledOutline = !fastOutline && bits_.Bits && RasterizesStyled(Pen());
    const bool painterOutline = !fastOutline && !styledOutline && Pen().Style != PenStyle::Clear;
    // The fill first, then the outline over it, whoever draws each.
    const bool filled = Brush().Style == BrushStyle::Clear || OwnFill(pts);
    if (!filled || painterOutline) {
        ApplyMode();
        if (filled)
            painter_.setBrush(Qt::NoBrush);
        else
            ApplyBrush();
        ApplyPen(painterOutline);
        painter_.drawPolygon(ToQt(pts), static_cast<int>(pts.size()), Qt::OddEvenFill);
    }
    if (fastOutline) {
        RasterPolyline(bits_, Ink(), pts);
        if (pts.size() > 1)
            RasterLine(bits_, Ink(), pts.back().x, pts.back().y, pts.front().x, pts.front().y);
    } else if (styledOutline) {
        StyledStroke st{Pen().Width, Pen().Style, 0};
        const std::uint32_t argb = ToArgb(Pen().Color);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const CanvasPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            RasterStyledLine(bits_, argb, st, a.x, a.y, b.x, b.y);
        }
    }
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Order(x1, y1, x2, y2);
    if (!DrawableBox(x1, y1, x2, y2)) return;
    ApplyMode();
    ApplyBrush();
    if (Pen().Style == PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
        painter_.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
        return;
    }
    ApplyPen(true);
    // A pen wider than one pixel is centred on the outline; the box keeps its size.
    painter_.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Order(x1, y1, x2, y2);
    if (!DrawableBox(x1, y1, x2, y2)) return;
    // Small plain circles (point signs, vertex marks, nodes) are the most common shape
    // of a map; QPainter builds a curve path for each one.
    const BrushStyle bs = Brush().Style;
    if (FastLines() && (bs == BrushStyle::Solid || bs == BrushStyle::Clear)) {
        const LineInk fill{ToArgb(Brush().Color), Pen().Mode == PenMode::NotXor};
        RasterEllipse(bits_, Ink(), bs == BrushStyle::Solid ? &fill : nullptr, x1, y1, x2, y2);
        return;
    }
    ApplyMode();
    ApplyBrush();
    ApplyPen(true);
    painter_.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void QtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Order(x1, y1, x2, y2);
    if (!DrawableBox(x1, y1, x2, y2) || Pen().Style == PenStyle::Clear) return;
    // The curve runs through the centres of the box's edge pixels, so that it covers the
    // box x1 <= x < x2 as Ellipse does (a box one pixel smaller loses a column and a row
    // of an even-sized circle).
    const QRectF box(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
    // In double: the sum of two corners far apart on either side overflows an int.
    const double cx = (double(x1) + x2 - 1) / 2.0, cy = (double(y1) + y2 - 1) / 2.0;
    const double a = std::max(1.0, (x2 - x1 - 1) / 2.0), b = std::max(1.0, (y2 - y1 - 1) / 2.0);
    // Qt measures arc angles on the ellipse's parameter; the radial points give the angle of
    // a ray from the centre, so each is turned into the parameter where that ray meets it.
    const auto param = [&](int x, int y) {
        const double dx = x - cx, up = cy - y;
        double t = std::atan2(up * a, dx * b) * 180.0 / std::numbers::pi;
        if (t < 0) t += 360.0;
        return t;
    };
    const double start = param(x3, y3);
    double span = param(x4, y4) - start;
    if (span <= 0) span += 360.0;  // equal rays: the whole ellipse
    ApplyMode();
    ApplyPen(true);
    painter_.drawArc(box, static_cast<int>(std::lround(start * 16)),
                     static_cast<int>(std::lround(span * 16)));
}

void QtCanvas::SetPixel(int x, int y, TColor color) {
    if (bits_.Bits) {
        if (x >= 0 && y >= bits_.Top() && x < bits_.Width && y < bits_.Bottom())
            bits_.Bits[static_cast<std::ptrdiff_t>(y) * bits_.StrideWords + x] = ToArgb(color);
        return;
    }
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.setPen(QPen(ToQColor(color), 0));
    painter_.drawPoint(x, y);
}

void QtCanvas::FloodFill(int x, int y, TColor color, FloodMode mode) {
    if (!bits_.Bits || Brush().Style == BrushStyle::Clear) return;
    const int top = bits_.Top(), bottom = bits_.Bottom();
    if (x < 0 || y < top || x >= bits_.Width || y >= bottom) return;
    const std::uint32_t key = ToArgb(color) & 0x00FFFFFF;
    const std::uint32_t fill = ToArgb(Brush().Color);
    auto at = [&](int px, int py) -> std::uint32_t& {
        return bits_.Bits[static_cast<std::ptrdiff_t>(py) * bits_.StrideWords + px];
    };
    auto inside = [&](int px, int py) {
        const bool isKey = (at(px, py) & 0x00FFFFFF) == key;
        return mode == FloodMode::Border ? !isKey : isKey;
    };
    // A fill colour that the region test would accept again would loop for ever.
    const bool fillIsInside =
        mode == FloodMode::Border ? (fill & 0x00FFFFFF) != key : (fill & 0x00FFFFFF) == key;
    if (!inside(x, y)) return;
    if (fillIsInside && (at(x, y) | 0xFF000000) == fill) return;
    // Scanline fill with an explicit stack; a visited mask keeps it finite whatever the
    // colours are.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(bits_.Width) * bits_.Height, 0);
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        // Plain variables rather than a structured binding: the lambda below captures sy.
        const int sx = stack.back().first, sy = stack.back().second;
        stack.pop_back();
        auto visited = [&](int px) {
            return seen[static_cast<std::size_t>(sy) * bits_.Width + px];
        };
        if (visited(sx) || !inside(sx, sy)) continue;
        int l = sx, r = sx;
        while (l > 0 && !visited(l - 1) && inside(l - 1, sy)) --l;
        while (r + 1 < bits_.Width && !visited(r + 1) && inside(r + 1, sy)) ++r;
        for (int px = l; px <= r; ++px) {
            seen[static_cast<std::size_t>(sy) * bits_.Width + px] = 1;
            at(px, sy) = fill;
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < top || ny >= bottom) continue;
            for (int px = l; px <= r; ++px)
                if (!seen[static_cast<std::size_t>(ny) * bits_.Width + px] && inside(px, ny))
                    stack.emplace_back(px, ny);
        }
    }
}

struct QtCanvas::FontEntry {
    CanvasFont Key;  // the colour and escapement left at their defaults: they do not shape
    double Scale = 1;
    QFont Font;
    QFontMetrics Metrics;
    // Asked of Metrics once: each question takes Qt's font database lock, which the bands
    // drawing at once would otherwise queue on for every text.
    int Ascent = 0;
    int Height = 0;
    int MaxWidth = 0;
};

const QtCanvas::FontEntry& QtCanvas::CurrentFont() {
    CanvasFont key = Font();
    key.Color = 0;
    key.Escapement = 0;
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        const FontEntry& e = *fonts_[i];
        // The size first: the name is mostly the same.
        if (e.Key.Size == key.Size && e.Key.Bold == key.Bold && e.Key.Italic == key.Italic &&
            e.Scale == fontScale_ && e.Key.Name == key.Name) {
            // The last one used first: texts come in runs of one font.
            if (i != 0) std::swap(fonts_[0], fonts_[i]);
            return *fonts_[0];
        }
    }
    QFont font(QString::fromStdString(key.Name));
    if (fontScale_ == 1)
        font.setPointSize(std::max(1, key.Size));
    else
        font.setPointSizeF(std::max(1, key.Size) * fontScale_);
    font.setBold(key.Bold);
    font.setItalic(key.Italic);
    font.setStyleStrategy(QFont::NoAntialias);
    QFontMetrics metrics(font, painter_.device());
    // A map's texts come in few faces but many sizes (a characteristic's font shrinks to
    // fit its line).
    constexpr std::size_t kKept = 128;
    if (fonts_.size() == kKept) fonts_.pop_back();
    const int ascent = metrics.ascent(), height = metrics.height(), maxWidth = metrics.maxWidth();
    fonts_.insert(fonts_.begin(),
                  std::make_unique<FontEntry>(FontEntry{key, fontScale_, font, std::move(metrics),
                                                        ascent, height, maxWidth}));
    return *fonts_[0];
}

bool QtCanvas::TextMayReachRows(int y, std::string_view text, const FontEntry& f) const {
    if (bits_.ClipTop <= 0 && bits_.ClipBottom >= bits_.Height) return true;
    // The text's pixels lie within a box of its length by its height from (x, y), turned
    // by the escapement; each side is taken generously (the length as twice the widest
    // glyph per character, for the glyphs a fallback font gives; the height twice, for
    // accents and italics), so the rows it can reach are its height's worth of a level
    // text, and more only as far as it turns.
    std::int64_t chars = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    const double length = static_cast<double>(chars) * 2 * std::max(f.MaxWidth, f.Height) + f.Height;
    const double height = 2.0 * f.Height;
    const double turn = Font().Escapement / 10.0 * (std::numbers::pi / 180.0);
    const double reach = std::abs(std::sin(turn)) * length + std::abs(std::cos(turn)) * height + 16;
    if (!(reach < 1e9)) return true;
    const auto r = static_cast<std::int64_t>(std::ceil(reach));
    return std::int64_t{y} + r >= bits_.Top() && std::int64_t{y} - r < bits_.Bottom();
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
    if (Font().Size <= 0 || text.empty()) return;
    const FontEntry& f = CurrentFont();
    if (!TextMayReachRows(y, text, f)) return;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setFont(f.Font);
    painter_.setPen(ToQColor(Font().Color));
    painter_.translate(x, y);
    // Escapement turns counter-clockwise; the painter turns clockwise on the screen.
    if (Font().Escapement != 0) painter_.rotate(-Font().Escapement / 10.0);
    painter_.drawText(0, f.Ascent,
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter_.restore();
}

TextSize QtCanvas::TextExtent(std::string_view text) {
    if (Font().Size <= 0) return {};
    const FontEntry& f = CurrentFont();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {f.Metrics.horizontalAdvance(s), f.Height};
}

}  // namespace travik
