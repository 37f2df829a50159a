// The drawing surface every map drawing routine draws on: GDI-like pen, brush and font state
// and the drawing calls, in integer device pixels. Implementations: QtCanvas (any Qt paint
// device) and RecordingCanvas (keeps the calls for tests).
#pragma once

#include <concepts>
#include <cstdint>
#include <climits>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace travik {

// A colour as the map's files store it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

// The numbers are the ones the map files store.
enum class PenStyle : std::uint8_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Clear = 5,
    InsideFrame = 6,  // solid, kept inside the bounding box of rectangles and ellipses
};

enum class PenMode : std::uint8_t {
    Copy = 0,
    NotXor = 1,  // destination = NOT(source XOR destination): drawing twice restores it
};

enum class BrushStyle : std::uint8_t {
    Solid = 0,
    Clear = 1,
    Horizontal = 2,
    Vertical = 3,
    FDiagonal = 4,  // lines falling to the right (top left to bottom right)
    BDiagonal = 5,  // lines rising to the right (bottom left to top right)
    Cross = 6,
    DiagCross = 7,
};

enum class FloodMode : std::uint8_t { Border, Surface };

// The widest pen drawn, either way (Qt's painter refuses wider ones): a width past it, as a
// damaged map can hold, draws at it, so that what a sign reaches stays within the picture's
// neighbourhood.
constexpr int kWidestPen = 32767;

constexpr int DrawnPenWidth(int w) { return w < -kWidestPen ? -kWidestPen : w > kWidestPen ? kWidestPen : w; }

struct CanvasPen {
    TColor Color = 0;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    PenMode Mode = PenMode::Copy;
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    TColor Color = 0x00FFFFFF;
    BrushStyle Style = BrushStyle::Solid;
    bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
    std::string Name = "Arial";
    int Size = 8;  // points
    bool Bold = false;
    bool Italic = false;
    TColor Color = 0;
    int Escapement = 0;  // angle of the baseline, tenths of a degree, counter-clockwise
    bool operator==(const CanvasFont&) const = default;
};

struct CanvasPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// Pixels x from Left to Right - 1 and y from Top to Bottom - 1.
struct PixelArea {
    int Left = INT_MIN;
    int Top = INT_MIN;
    int Right = INT_MAX;
    int Bottom = INT_MAX;
    bool operator==(const PixelArea&) const = default;
};

// How many times each part of a canvas's state has been set, so that a drawing which leaves
// some of its work out can tell which parts a piece of drawing changed.
struct CanvasStateWrites {
    std::uint32_t Pen = 0;
    std::uint32_t Brush = 0;
    std::uint32_t Font = 0;
    std::uint32_t Pos = 0;
    bool operator==(const CanvasStateWrites&) const = default;
};

struct TextSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TextSize&) const = default;
};

// Any point type with integer x and y members (the map's TGn among them).
template <class P>
concept PixelPoint = requires(const P& p) {
    { p.x } -> std::convertible_to<int>;
    { p.y } -> std::convertible_to<int>;
};

// Shapes follow the GDI conventions the map drawing was designed for:
// - LineTo draws from the current position to (x, y) without the end pixel and moves the
//   current position there; Polyline draws its segments the same way and does not move it.
// - Rectangle and Ellipse fill with the brush and outline with the pen the box
//   x1 <= x < x2, y1 <= y < y2 (right and bottom edges excluded).
// - Arc draws the part of the ellipse inscribed in the box, counter-clockwise on the screen,
//   from where the ray from the centre through (x3, y3) meets it to where the ray through
//   (x4, y4) meets it; equal rays draw the whole ellipse.
// - TextOut puts the top-left corner of the text at (x, y), in the font's colour, the
//   baseline turned by the font's escapement; the background is left as it is.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Pen, brush and font: plain state, read by every drawing call.
    void SetPen(const CanvasPen& pen) {
        pen_ = pen, pen_.Width = DrawnPenWidth(pen.Width), ++writes_.Pen;
    }
    void SetPenColor(TColor c) { pen_.Color = c, ++writes_.Pen; }
    void SetPenWidth(int w) { pen_.Width = DrawnPenWidth(w), ++writes_.Pen; }
    void SetPenStyle(PenStyle s) { pen_.Style = s, ++writes_.Pen; }
    void SetPenMode(PenMode m) { pen_.Mode = m, ++writes_.Pen; }
    void SetBrush(const CanvasBrush& brush) { brush_ = brush, ++writes_.Brush; }
    void SetBrushColor(TColor c) { brush_.Color = c, ++writes_.Brush; }
    void SetBrushStyle(BrushStyle s) { brush_.Style = s, ++writes_.Brush; }
    void SetFont(const CanvasFont& font) { font_ = font, ++writes_.Font; }
    void SetFontName(std::string_view name) { font_.Name = std::string(name), ++writes_.Font; }
    void SetFontSize(int points) { font_.Size = points, ++writes_.Font; }
    void SetFontBold(bool on) { font_.Bold = on, ++writes_.Font; }
    void SetFontItalic(bool on) { font_.Italic = on, ++writes_.Font; }
    void SetFontColor(TColor c) { font_.Color = c, ++writes_.Font; }
    void SetFontEscapement(int tenthsOfDegree) { font_.Escapement = tenthsOfDegree, ++writes_.Font; }

    const CanvasPen& Pen() const { return pen_; }
    const CanvasBrush& Brush() const { return brush_; }
    const CanvasFont& Font() const { return font_; }
    CanvasPoint PenPos() const { return pos_; }
    const CanvasStateWrites& StateWrites() const { return writes_; }

    void MoveTo(int x, int y) { pos_ = {x, y}, ++writes_.Pos; }
    void LineTo(int x, int y) {
        DoLine(pos_, {x, y});
        pos_ = {x, y}, ++writes_.Pos;
    }

    void Polyline(std::span<const CanvasPoint> pts) { DoPolyline(pts); }
    void Polyline(std::initializer_list<CanvasPoint> pts) { DoPolyline({pts.begin(), pts.size()}); }
    template <PixelPoint P>
    void Polyline(std::span<const P> pts) {
        DoPolyline(Points(pts));
    }
    template <PixelPoint P>
    void Polyline(std::span<P> pts) {
        DoPolyline(Points(std::span<const P>(pts)));
    }
    template <PixelPoint P>
    void Polyline(const std::vector<P>& pts) {
        DoPolyline(Points(std::span<const P>(pts)));
    }

    // Filled with the brush and outlined with the pen; closed back to the first point.
    void Polygon(std::span<const CanvasPoint> pts) { DoPolygon(pts); }
    void Polygon(std::initializer_list<CanvasPoint> pts) { DoPolygon({pts.begin(), pts.size()}); }
    template <PixelPoint P>
    void Polygon(std::span<const P> pts) {
        DoPolygon(Points(pts));
    }
    template <PixelPoint P>
    void Polygon(std::span<P> pts) {
        DoPolygon(Points(std::span<const P>(pts)));
    }
    template <PixelPoint P>
    void Polygon(const std::vector<P>& pts) {
        DoPolygon(Points(std::span<const P>(pts)));
    }

    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;
    // Fills with the brush colour the 4-connected region around (x, y): Border, every pixel
    // up to the ones of `color`; Surface, every pixel that has `color`.
    virtual void FloodFill(int x, int y, TColor color, FloodMode mode = FloodMode::Border) = 0;
    // text is UTF-8.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Width and height of the text in the current font, unturned.
    virtual TextSize TextExtent(std::string_view text) = 0;
    // Width of the drawing surface in device pixels.
    virtual int DeviceWidth() const = 0;
    // The pixels a drawing on this canvas can change: all, unless it is known to write
    // only part of a picture (its size, or one band of its rows).
    virtual PixelArea WrittenArea() const { return {}; }
    // The column of the larger picture this canvas's column 0 shows (a window onto part of
    // it): rules that speak of the picture's west edge take it from there. 0: the canvas is
    // the whole picture.
    virtual int PictureColumnOrigin() const { return 0; }

protected:
    virtual void DoLine(CanvasPoint from, CanvasPoint to) = 0;
    virtual void DoPolyline(std::span<const CanvasPoint> pts) = 0;
    virtual void DoPolygon(std::span<const CanvasPoint> pts) = 0;

private:
    template <class P>
    std::span<const CanvasPoint> Points(std::span<const P> pts) {
        if constexpr (std::is_same_v<std::remove_cv_t<P>, CanvasPoint>) {
            return pts;
        } else {
            convert_.resize(pts.size());
            for (std::size_t i = 0; i < pts.size(); ++i)
                convert_[i] = {static_cast<int>(pts[i].x), static_cast<int>(pts[i].y)};
            return convert_;
        }
    }

    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    CanvasPoint pos_;
    CanvasStateWrites writes_;
    std::vector<CanvasPoint> convert_;  // reused: drawing a map allocates once
};

}  // namespace travik
