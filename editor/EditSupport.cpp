// Vertex picks, marks, object erase and draw, and number input for the editing operations.
#include "editor/EditSupport.h"

#include <charconv>
#include <cmath>

#include "model/HitTest.h"
#include "model/View.h"
#include "symbology/DrawObject.h"

namespace travik {

int PickFirstVertex(const TNn& pixels, const TGn& press) {
    // The lowest index wins when several vertices lie under the press. If vertices 0 and 4 of a
    // closed outline share a pixel, this gives 0 and PickLastVertex gives 4.
    for (size_t i = 0; i < pixels.size(); ++i)
        if (NearVertex(press, pixels[i])) return static_cast<int>(i);
    return -1;
}

int PickLastVertex(const TNn& pixels, const TGn& press) {
    // The index is tested before it is decremented, so the unsigned counter never wraps inside the
    // body: three pixels are visited as 2, 1, 0, and an empty list ends at once.
    for (size_t i = pixels.size(); i-- > 0;)
        if (NearVertex(press, pixels[i])) return static_cast<int>(i);
    return -1;
}

void LayRubberSegment(Canvas& canvas, TGn from, TGn shown, TGn to) {
    // With equal ends the two not-xor passes would cancel and take the visible segment away, so it
    // is left as it lies and the pen is not touched.
    if (shown == to) return;
    canvas.SetPenWidth(1);
    canvas.SetPenColor(kFeedbackBlue);
    // In not-xor the first line removes the segment already shown and the second lays the new one.
    // This works only if the pen matches the one that drew it.
    canvas.SetPenMode(PenMode::NotXor);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(shown.x, shown.y);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
    // Only the mode is put back; the width and the blue colour stay set for the caller.
    canvas.SetPenMode(PenMode::Copy);
}

void MarkPixel(Canvas& canvas, const TGn& p, int r) {
    const BrushStyle brush = canvas.Brush().Style;
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    canvas.SetBrushStyle(brush);
}

void DrawVertexMarks(Canvas& canvas, const ViewState& view, const TObj& obj, int r) {
    for (const TXY& v : obj.Vertices) MarkPixel(canvas, WorldToScreen(view, v), r);
}

void MarkPixels(Canvas& canvas, const TNn& pixels, int r) {
    for (const TGn& p : pixels) MarkPixel(canvas, p, r);
}

void TogglePenColor(Canvas& canvas) {
    canvas.SetPenColor(canvas.Pen().Color == kMarkRed ? kMarkYellow : kMarkRed);
}

void DrawDragOutline(Canvas& canvas, const TNn& pixels) {
    const CanvasPen pen = canvas.Pen();
    const CanvasBrush brush = canvas.Brush();
    // The mode is part of the saved pen, so restoring the pen also ends not-xor.
    canvas.SetPen({kFeedbackBlue, 1, PenStyle::Solid, PenMode::NotXor});
    canvas.SetBrush({kWhite, BrushStyle::Solid});
    canvas.Polyline(pixels);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void PaintObject(Canvas* canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures) {
    if (canvas == nullptr) return;
    canvas->SetPenMode(PenMode::Copy);
    DrawObject(*canvas, ws, obj, pictures);
}

// Call it before the vertices change: both passes draw obj as it is now, so a shape already edited
// would leave the old one on the picture.
void EraseObject(Canvas* canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures) {
    if (canvas == nullptr) return;
    // The found object may be showing in the blink colour, or under vertex marks; drawn in
    // its own sign first, the not-xor pass then gives back the background and leaves no
    // coloured ghost of the old shape.
    canvas->SetPenMode(PenMode::Copy);
    DrawObject(*canvas, ws, obj, pictures);
    canvas->SetPenMode(PenMode::NotXor);
    DrawObject(*canvas, ws, obj, pictures);
    canvas->SetPenMode(PenMode::Copy);
}

std::optional<double> ParseReal(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > 64) return std::nullopt;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') ++i;
    const size_t start = i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" are
    // refused.
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        int expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    // Leftover text refuses the whole input: "12,5" stops at index 2 of 4.
    if (i != text.size()) return std::nullopt;
    // from_chars takes neither a plus sign nor, in every library, a bare leading point.
    std::string s(text.substr(start));
    // At least one digit was found, so s is not empty here. "-.5e1" arrives as ".5e1", becomes
    // "0.5e1", reads as 5 and returns -5.
    if (s[0] == '.') s.insert(s.begin(), '0');
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A value beyond the range of double, such as "1e999", fails here through ec.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace travik
