/*
 * Turns drawing calls into a list of records instead of pixels. Each drawing method goes through
 * Record, which stores the points and the current pen, brush and font; methods with a colour,
 * flood mode or text then add it to the new record. Measuring text adds no record and depends only
 * on the text and the font size.
 */
#include "platform/RecordingCanvas.h"

#include <algorithm>

#include "platform/Codec.h"

namespace travik {

// A point is 1/72 inch; the screen has 96 pixels per inch.
int RecordingCanvas::CharHeight(int points) { return std::max(0, (points * 4 + 1) / 3); }
// Two thirds of the point size, rounded to nearest: 10 points give 21 / 3 = 7 pixels, beside a
// height of 41 / 3 = 13. Negative sizes give 0.
int RecordingCanvas::CharWidth(int points) { return std::max(0, (points * 2 + 1) / 3); }

std::vector<CanvasCall> RecordingCanvas::Calls(CanvasOp op) const {
    std::vector<CanvasCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [op](const CanvasCall& c) { return c.Op == op; });
    return out;
}

// The returned reference points into calls_, so callers finish the record at once: the next call
// may move the vector's storage.
CanvasCall& RecordingCanvas::Record(CanvasOp op, std::vector<CanvasPoint> pts) {
    CanvasCall& c = calls_.emplace_back();
    c.Op = op;
    c.Points = std::move(pts);
    c.Pen = Pen();
    c.Brush = Brush();
    c.Font = Font();
    return c;
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Record(CanvasOp::Rectangle, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Record(CanvasOp::Ellipse, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Record(CanvasOp::Arc, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

void RecordingCanvas::SetPixel(int x, int y, TColor color) {
    Record(CanvasOp::Pixel, {{x, y}}).Color = color;
}

void RecordingCanvas::FloodFill(int x, int y, TColor color, FloodMode mode) {
    CanvasCall& c = Record(CanvasOp::FloodFill, {{x, y}});
    c.Color = color;
    c.Flood = mode;
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
    Record(CanvasOp::Text, {{x, y}}).Text = std::string(text);
}

TextSize RecordingCanvas::TextExtent(std::string_view text) {
    return {charCount(text) * CharWidth(Font().Size), CharHeight(Font().Size)};
}

void RecordingCanvas::DoLine(CanvasPoint from, CanvasPoint to) {
    Record(CanvasOp::Line, {from, to});
}

// The points are copied, as a span does not own them and the record outlives the call.
void RecordingCanvas::DoPolyline(std::span<const CanvasPoint> pts) {
    Record(CanvasOp::Polyline, {pts.begin(), pts.end()});
}

void RecordingCanvas::DoPolygon(std::span<const CanvasPoint> pts) {
    Record(CanvasOp::Polygon, {pts.begin(), pts.end()});
}

}  // namespace travik
