/*
 * Turns map objects, characteristics and names into drawing entities. Object vertices arrive
 * already in DXF units, while characteristics and names are converted here with DxfTransform.
 * WriteObjectEntities picks one route per object: a lone vertex becomes a shape or a small drawn
 * sign, circles and arcs go by their figure, and the rest is drawn along the vertices as a wide
 * polyline, signs or plain lines. The output goes through the DxfContext, whose EntityLayer
 * WriteNameEntity changes for the length of one text.
 */
#include "dxf/DxfObjects.h"

#include <algorithm>
#include <cmath>

#include "dxf/DxfSigns.h"
#include "geodesy/Angles.h"
#include "geodesy/Rounding.h"
#include "platform/Codec.h"
#include "symbology/Signs.h"

namespace travik {

TGn DxfTransform::operator()(double X, double Y) const {
    // At scale 2000 a metre is 5 units, so a point 10 m north and 20.5 m east of the corner gives
    // y = 50 and x = 102, the tie 102.5 going to the even number. X is north and Y east, hence the
    // swap.
    const double k = 10000.0 / ExportScale;
    return {RoundHalfEven((Y - YMin) * k), RoundHalfEven((X - XMin) * k)};
}

namespace {

double Degrees(double radians) { return radians * 180 / kPi; }

double DirectionDeg(TGn a, TGn b) {
    const Direction d = DirectionAngle(a.x, a.y, b.x, b.y);
    return d.Angle == kNoDirection ? 0 : Degrees(d.Angle);
}

bool InList(std::int32_t g, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
        if (g >= lo && g <= hi) return true;
    return false;
}

// Groups drawn as one wide polyline through all vertices.
bool WidePolylineGroup(std::int32_t g) {
    // g is the code without its last digit, so {13, 18} covers codes 130 to 189; both ends count.
    return InList(g, {{13, 18}, {21, 23}, {82, 82}, {84, 87}, {114, 114}, {119, 119},
                      {121, 123}, {130, 131}, {133, 133}, {153, 153}, {166, 167},
                      {175, 175}, {211, 211}, {217, 217}, {248, 249}, {251, 251},
                      {308, 308}, {310, 310}, {323, 323}, {342, 343}, {351, 351},
                      {400, 400}, {511, 511}, {521, 521}});
}

// Groups that also carry the tick sign on every segment.
bool TickGroup(std::int32_t g) {
    return InList(g, {{84, 87}, {153, 153}, {166, 167}, {342, 343}, {351, 351}});
}

void WritePointObject(DxfContext& c, std::int32_t code, TGn p) {
    if (code == 1104) code = 1101;
    if (code == 2071) code = 1820;
    if (code == 6001) {
        WriteLine(c, TGn{p.x, p.y - 20}, TGn{p.x, p.y + 20});
        WriteLine(c, TGn{p.x - 20, p.y}, TGn{p.x + 20, p.y});
        return;
    }
    if (code == 1198) {
        WriteSignCircle(c, p, 4, 4);
        WriteSignCircle(c, p, 2, 10);
        WriteLine(c, p, TGn{p.x, p.y + 12});
        WriteLine(c, TGn{p.x - 4, p.y + 12}, TGn{p.x + 4, p.y + 12});
        return;
    }
    const std::string wanted = WantedShapeName(code);
    WriteShape(c, p, c.Shapes ? c.Shapes->Lookup(wanted) : std::string("K3"));
}

// A circle or an arc through the first three vertices; nothing when they give no circle
// (on one line) or a radius of 0.
void WriteFigure(DxfContext& c, const TObj& obj, std::span<const TGn> v) {
    if (v.size() < 3) return;
    const std::optional<TGn> centre = CircleCentre(v);
    if (!centre) return;
    const double r = RoundHalfEven(std::hypot(static_cast<double>(v[0].x) - centre->x,
                                              static_cast<double>(v[0].y) - centre->y));
    if (r == 0) return;
    // The arc is given the direction of vertex 3 first and that of vertex 1 second; swapping the
    // two would draw the rest of the circle.
    if (obj.Figure == FigureCircle)
        WriteFigureCircle(c, *centre, r);
    else
        WriteFigureArc(c, *centre, r, DirectionDeg(*centre, v[2]), DirectionDeg(*centre, v[0]));
}

// 172: a wedge from the side between vertices 2 and 3 to its tip at vertex 1.
void WriteWedge(DxfContext& c, std::span<const TGn> v) {
    // With vertices (0, 0), (100, -10) and (100, 10) the line starts at (100, 0) with width 20 and
    // narrows to 0 at (0, 0). The caller has checked that there are three vertices.
    const TGn mid{RoundHalfEven((static_cast<double>(v[1].x) + v[2].x) / 2),
                  RoundHalfEven((static_cast<double>(v[1].y) + v[2].y) / 2)};
    const int width = RoundHalfEven(std::hypot(static_cast<double>(v[2].x) - v[1].x,
                                               static_cast<double>(v[2].y) - v[1].y));
    const TGn pts[2] = {mid, v[0]};
    WritePolyline(c, pts, width, 0, "0");
}

}  // namespace

std::string WantedShapeName(std::int32_t code) {
    if (code == 1104) code = 1101;
    if (code == 2071) code = 1820;
    switch (code) {
        case 3301:
        case 3302: return "K1";
        case 3680: return "K3";
        case 1065:
        case 1140:
        case 1142:
        case 1151:
        case 1153:
        case 1155:
        case 1320:
        case 1350:
        case 1370: return "K6";
        default: return std::to_string(code);
    }
}

void WriteObjectEntities(DxfContext& c, const TObj& obj, std::span<const TGn> v) {
    if (v.empty()) return;
    if (v.size() == 1) return WritePointObject(c, obj.SemCode, v[0]);
    if (obj.Figure == FigureCircle || obj.Figure == FigureArc) return WriteFigure(c, obj, v);
    // With two vertices code 172 goes on below, where its group 17 makes it a wide polyline.
    if (obj.SemCode == 172 && v.size() >= 3) return WriteWedge(c, v);
    const std::int32_t code = obj.SemCode;
    const std::int32_t g = code / 10;
    const bool wide = WidePolylineGroup(g), ticks = TickGroup(g);
    if (wide) WritePolyline(c, v, obj.PenWidth, obj.PenWidth, c.EntityLayer);
    const bool sign = HasSegmentSign(code);
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (ticks) WriteTickSign(c, v[i - 1], v[i]);
        // A sign replaces the plain line but not the wide polyline: code 1140 gets both.
        if (sign) {
            WriteSegmentSign(c, code, v[i - 1], v[i]);
            continue;
        }
        // Codes 10 to 19, 30 to 39 and 3300 to 3309 draw nothing here; none of them is wide,
        // ticked or signed, so the first segment already ends the work.
        if (g == 1 || g == 3 || g == 330) return;
        if (!wide && !ticks) WriteLine(c, v[i - 1], v[i]);
    }
}

namespace {

// The values of a characteristic's text: each ended by ";" (the last one too).
std::vector<std::string> CharValues(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    // "12;;7;" gives "12", "" and "7": an empty value keeps its place, since the texts are picked
    // by position, and the closing ";" adds no further one.
    while (pos < text.size()) {
        std::size_t end = text.find(';', pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

}  // namespace

void WriteCharsEntities(DxfContext& c, const TChars& ch, const DxfTransform& t) {
    const TGn a = t(ch.X1, ch.Y1), e = t(ch.X2, ch.Y2);
    const Direction d = DirectionAngle(a.x, a.y, e.x, e.y);
    // An end point on the anchor gives no direction: the block is then level.
    const double alpha = d.Angle == kNoDirection ? 0 : d.Angle;
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    const bool free = ch.Placement == 2;
    double ax = a.x, ay = a.y;
    // Moves the free block 7.5 units to the right of its direction, which for a level block is 7.5
    // down.
    if (free) ax += 7.5 * sa, ay -= 7.5 * ca;
    const double rotation = Degrees(alpha);
    // Offsets (dx along, dy across) from the anchor: level in the standard placement,
    // turned with the block in the free one.
    auto at = [&](double dx, double dy) {
        if (!free) return TGn{RoundHalfEven(ax + dx), RoundHalfEven(ay + dy)};
        return TGn{RoundHalfEven(ax + dx * ca - dy * sa), RoundHalfEven(ay + dx * sa + dy * ca)};
    };
    const std::vector<std::string> values = CharValues(ch.CharText);
    // k counts from 1. A missing value reads as empty, so it has no length and writes no text;
    // kEmpty is static because a reference to it is returned.
    auto val = [&](int k) -> const std::string& {
        static const std::string kEmpty;
        return k <= static_cast<int>(values.size()) ? values[k - 1] : kEmpty;
    };
    auto len = [&](int k) { return static_cast<double>(charCount(val(k))); };
    auto text = [&](int k, double dx, double dy) {
        if (val(k).empty()) return;
        WriteText(c, at(dx, dy), DxfText(val(k)), rotation);
    };
    auto line = [&](double dx1, double dy1, double dx2, double dy2) {
        WriteLine(c, at(dx1, dy1), at(dx2, dy2));
    };
    switch (ch.CharKind) {
        case 1: text(1, 10, 0); break;
        case 2:
            text(1, -10 * len(1), 0);
            text(2, 10, 0);
            break;
        case 4:
            text(1, 10, -15);
            text(2, 10, 0);
            break;
        case 5: {
            text(1, -10 * len(1), 0);
            text(2, 10, 0);
            // The layout allows 10 units per character. For "12;345;6;78;9;" x5 is 40 and m is 2:
            // values 3 and 4 both start at 40, the line between them runs from 40 to 50 and value
            // 5 starts at 60.
            const double x5 = 10 * len(2) + 10;
            const double m = std::max(len(3), len(4));
            text(3, x5, 10);
            text(4, x5, -5);
            if (!val(4).empty()) line(x5, 8, x5 + 10 * m - 10, 8);
            text(5, x5 + 10 * m, 5);
            break;
        }
        case 6: {
            text(1, 10, 5);
            text(2, 10, -10);
            text(3, -10 * len(3), -5);
            const double m4 = std::max(len(3), len(4));
            // With lengths 4, 2 and 1 for values 3 to 5, values 4 and 5 start at -80, the line
            // runs from -80 to -50 and value 6 is set to the left of -80. Without value 4, x6 is
            // -40, where value 3 starts.
            const double x6 = val(4).empty() ? -10 * len(3) : -10 * len(3) - 10 * m4;
            text(4, x6, 5);
            text(5, x6, -15);
            if (!val(5).empty()) {
                const double m = std::max({len(3), len(4), len(5)});
                line(x6, 0, x6 + 10 * m - 10, 0);
            }
            text(6, x6 - 10 * len(6), -5);
            break;
        }
        default: break;  // kind 3 and unknown kinds write nothing
    }
}

void WriteNameEntity(DxfContext& c, const TNazv& name, const DxfTransform& t) {
    if (name.Points.empty()) return;
    const TGn p1 = t(name.Points[0]);
    // The second point gives only the direction; further points are not used.
    const double rotation = name.Points.size() >= 2 ? DirectionDeg(p1, t(name.Points[1])) : 0;
    std::string saved = std::move(c.EntityLayer);
    c.EntityLayer = "Zemlya";
    WriteText(c, p1, DxfText(name.ShownText()), rotation, false);
    // Later entities use the same context, so its layer must be put back before returning.
    c.EntityLayer = std::move(saved);
}

}  // namespace travik
