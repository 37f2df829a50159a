/*
 * Turns lines, polylines, shapes, circles, arcs and texts into DXF group codes and values, sent
 * through the one writer held in the context. Each entity starts with its type, then takes layer
 * and colour from the context, then adds its geometry. The caller must therefore set EntityLayer
 * and EntityColor before the call, and the order of calls is the order in the drawing. ShapeNames
 * stands apart: it reads a shape source and settles which shape name can be used.
 */
#include "dxf/DxfEntities.h"

#include <cmath>

#include "geodesy/Rounding.h"

namespace travik {

// Takes the text after the second comma of each "*" line, without trailing blanks or CR:
// "*4,14,K7\r" gives "K7". Lines with fewer than two commas are skipped, and a repeated name is
// kept once.
ShapeNames::ShapeNames(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] != '*') continue;
        const std::size_t c1 = line.find(',');
        const std::size_t c2 = c1 == std::string_view::npos ? c1 : line.find(',', c1 + 1);
        if (c2 == std::string_view::npos) continue;
        std::string_view name = line.substr(c2 + 1);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        names_.emplace(name);
    }
}

// K3 is returned without checking that the source holds it, so an empty set answers K3 to
// everything.
std::string ShapeNames::Lookup(const std::string& wanted) const {
    return names_.count(wanted) ? wanted : std::string("K3");
}

void WriteLayerAndColor(DxfContext& c) {
    c.W.Bytes("  8", c.EntityLayer);
    // Without a colour of its own, an entity is drawn in the colour of its layer.
    if (!c.ColorByLayer) c.W.Bytes(" 62", c.EntityColor);
}

namespace {

// Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
TGn Round(DxfPoint p) { return {RoundHalfEven(p.x), RoundHalfEven(p.y)}; }

}  // namespace

void WriteLine(DxfContext& c, TGn a, TGn b) {
    DxfWriter& w = c.W;
    w.Line("  0");
    w.Line("LINE");
    WriteLayerAndColor(c);
    w.Bytes("  6", "CONTINUOUS");
    w.Int(" 10", a.x);
    w.Int(" 20", a.y);
    w.Int(" 11", b.x);
    w.Int(" 21", b.y);
}

void WriteLine(DxfContext& c, DxfPoint a, DxfPoint b) { WriteLine(c, Round(a), Round(b)); }

void WritePolyline(DxfContext& c, std::span<const TGn> points, int startWidth, int endWidth,
                   std::string_view endLayer) {
    DxfWriter& w = c.W;
    w.Line("  0");
    w.Line("POLYLINE");
    WriteLayerAndColor(c);
    w.Int(" 66", 1, 6);
    w.Int(" 40", startWidth, 2);
    w.Int(" 41", endWidth, 2);
    // This code belongs to the name that follows it: the first VERTEX, or SEQEND when there are no
    // points. Each turn of the loop likewise ends with the code for the next name, so the two must
    // stay in step.
    w.Line(" 0");
    for (const TGn& p : points) {
        w.Line("VERTEX");
        WriteLayerAndColor(c);
        w.Int(" 10", p.x);
        w.Int(" 20", p.y);
        w.Line("  0");
    }
    w.Line("SEQEND");
    w.Bytes("  8", endLayer);
}

void WriteSignPolyline(DxfContext& c, DxfPoint a, DxfPoint b, int startWidth, int endWidth) {
    const TGn pts[2] = {Round(a), Round(b)};
    WritePolyline(c, pts, startWidth, endWidth, "0");
}

void WriteShape(DxfContext& c, TGn at, const std::string& shapeName) {
    DxfWriter& w = c.W;
    w.Line("  0");
    w.Line("SHAPE");
    WriteLayerAndColor(c);
    w.Int(" 10", at.x);
    w.Int(" 20", at.y);
    w.Bytes(" 40", "1");
    w.Text("  2", shapeName);
}

namespace {

void CircleHead(DxfContext& c, const char* type) {
    c.W.Line("  0");
    c.W.Line(type);
    WriteLayerAndColor(c);
}

}  // namespace

void WriteFigureCircle(DxfContext& c, TGn centre, double radius) {
    CircleHead(c, "CIRCLE");
    c.W.Int("10", centre.x);
    c.W.Int("20", centre.y);
    c.W.Real("40", radius, 1, 5);
}

void WriteFigureArc(DxfContext& c, TGn centre, double radius, double startDeg, double endDeg) {
    CircleHead(c, "ARC");
    c.W.Int("10", centre.x);
    c.W.Int("20", centre.y);
    c.W.Real("40", radius, 1, 5);
    c.W.Real("50", startDeg, 2, 3);
    c.W.Real("51", endDeg, 2, 3);
}

void WriteSignCircle(DxfContext& c, TGn centre, double radius, int radiusWidth) {
    CircleHead(c, "CIRCLE");
    c.W.Int("10", centre.x);
    c.W.Int("20", centre.y);
    c.W.Real("40", radius, 1, radiusWidth);
}

// Chosen over the overload above by the point type: a TGn centre is already whole, a DxfPoint is
// computed. Only zero `decimals` rounds the centre first; otherwise it is written as a real.
void WriteSignCircle(DxfContext& c, DxfPoint centre, double radius, int decimals) {
    CircleHead(c, "CIRCLE");
    if (decimals == 0) {
        // Rounded as every computed point is, ties to even, then written as a whole number.
        const TGn p = Round(centre);
        c.W.Real("10", p.x, 0, 4);
        c.W.Real("20", p.y, 0, 4);
    } else {
        c.W.Real("10", centre.x, decimals, 4);
        c.W.Real("20", centre.y, decimals, 4);
    }
    c.W.Real("40", radius, 1, 4);
}

void WriteText(DxfContext& c, TGn at, std::string_view text, double rotationDeg, bool withColor) {
    DxfWriter& w = c.W;
    w.Line("  0");
    w.Line("TEXT");
    // With `withColor` false the colour is left out even when the context asks for colours by
    // object.
    if (withColor)
        WriteLayerAndColor(c);
    else
        w.Bytes("  8", c.EntityLayer);
    w.Int(" 10", at.x);
    w.Int(" 20", at.y);
    w.Bytes(" 40", "010");
    w.Bytes("  1", text);
    w.Real(" 50", rotationDeg, 1, 0);
}

}  // namespace travik
