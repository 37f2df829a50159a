// A canvas that draws nothing and keeps every drawing call with the pen, brush and font it
// was made with, so that tests can assert on strokes ("ticks at x = 0, 10, 20, 30").
#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace travik {

enum class CanvasOp { Line, Polyline, Polygon, Rectangle, Ellipse, Arc, Pixel, FloodFill, Text };

struct CanvasCall {
    CanvasOp Op = CanvasOp::Line;
    // Line: from, to. Polyline, Polygon: the points. Rectangle, Ellipse: the two corners.
    // Arc: the two corners, then the start and end radial points. Pixel, FloodFill, Text:
    // the one position.
    std::vector<CanvasPoint> Points;
    TColor Color = 0;  // Pixel and FloodFill
    std::string Text;  // Text
    FloodMode Flood = FloodMode::Border;  // FloodFill
    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;
    bool operator==(const CanvasCall&) const = default;
};

class RecordingCanvas : public Canvas {
public:
    // Texts are measured with a fixed cell: every character CharWidth(size) wide and
    // CharHeight(size) high, so layouts come out the same on every machine.
    static int CharHeight(int points);
    static int CharWidth(int points);

    explicit RecordingCanvas(int deviceWidth = 1920) : deviceWidth_(deviceWidth) {}

    const std::vector<CanvasCall>& Calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<CanvasCall> Calls(CanvasOp op) const;
    void Clear() { calls_.clear(); }

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void SetPixel(int x, int y, TColor color) override;
    void FloodFill(int x, int y, TColor color, FloodMode mode = FloodMode::Border) override;
    void TextOut(int x, int y, std::string_view text) override;
    TextSize TextExtent(std::string_view text) override;
    int DeviceWidth() const override { return deviceWidth_; }
    // All pixels unless set: a test may give the canvas the size of a picture or a page.
    PixelArea WrittenArea() const override { return written_; }
    void SetWrittenArea(const PixelArea& area) { written_ = area; }

protected:
    void DoLine(CanvasPoint from, CanvasPoint to) override;
    void DoPolyline(std::span<const CanvasPoint> pts) override;
    void DoPolygon(std::span<const CanvasPoint> pts) override;

private:
    CanvasCall& Record(CanvasOp op, std::vector<CanvasPoint> pts);

    int deviceWidth_;
    PixelArea written_;
    std::vector<CanvasCall> calls_;
};

}  // namespace travik
