/*
 * Draws the program's icons, splash picture and cross cursor in code with QPainter, so no image
 * files are loaded here. A command icon is looked up by command name in a table of drawing
 * functions, and the one found runs on a fresh transparent pixmap that Paint prepares. The program
 * icon and the splash picture go through Paint too, with drawings of their own, while the cross
 * cursor sets up its own pixmap. The table is the only state kept between calls; pixmaps are
 * painted anew on each call. As QPixmap needs a running GUI application, call these functions only
 * after the application object exists.
 */
#include "app/Icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>

namespace travik {

namespace {

// The side of a command icon in pixels. The glyphs below are drawn with literal coordinates for a
// 20 by 20 square, so changing this number alone resizes the pixmap and the text box but not the
// shapes.
constexpr int kGlyph = 20;

using Draw = std::function<void(QPainter&)>;

// Gives each drawing a new painter, so pens and brushes set by one glyph never reach another. The
// transparent fill comes first because a new QPixmap has undefined contents.
QPixmap Paint(int w, int h, const Draw& draw) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

// The size is in pixels, not points, so the letters keep their proportion to the glyph whatever
// the screen resolution. The text is centred in the whole glyph square and takes its own pen,
// whatever the caller set before.
void Text(QPainter& p, const QString& s, const QColor& c, int px = 9) {
    QFont f("DejaVu Sans");
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRect(0, 0, kGlyph, kGlyph), Qt::AlignCenter, s);
}

// The lens spans 2 to 13, so its centre is 7.5 and both strokes cross there. The horizontal stroke
// alone makes a minus; `plus` adds the vertical one.
void Magnifier(QPainter& p, bool plus) {
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.setPen(QPen(QColor(90, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    if (plus) p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
}

// A line along the middle with a node at one end; the node's place and colour tell the
// start from the end.
void LineWithNode(QPainter& p, double lineFrom, double lineTo, double nodeLeft, const QColor& c) {
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(lineFrom, 10), QPointF(lineTo, 10));
    // Drawn after the line, the node covers its end: for the start node the line begins at 7 and
    // the node spans 2 to 10. Its height of 6 to 14 centres it on the line at 10.
    p.setBrush(c);
    p.drawEllipse(QRectF(nodeLeft, 6, 8, 8));
}

// The first `count` of the three picket dots.
void PicketDots(QPainter& p, int count) {
    // `count` must not exceed 3, the size of the array below; zero draws nothing.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    const QPointF dots[3] = {QPointF(3, 12), QPointF(9, 6), QPointF(14, 13)};
    for (int i = 0; i < count; ++i) p.drawEllipse(QRectF(dots[i], QSizeF(3, 3)));
}

// The table is built on the first call and lives until the program ends, so references and
// iterators into it stay valid. It holds only functions; nothing is painted while it is built.
// Names are matched exactly, case included, and if a name were entered twice the first entry would
// stay.
const std::map<QString, Draw>& Glyphs() {
    static const std::map<QString, Draw> glyphs = {
        {"ExitButton",
         [](QPainter& p) {
             p.setPen(QPen(QColor(120, 70, 20), 1.5));
             p.setBrush(QColor(190, 140, 80));
             p.drawRect(QRectF(4, 2, 10, 16));
             p.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(10, 10), QPointF(18, 10));
             p.drawLine(QPointF(15, 7), QPointF(18, 10));
             p.drawLine(QPointF(15, 13), QPointF(18, 10));
         }},
        {"SpeedButton2",
         [](QPainter& p) {
             p.setPen(QPen(QColor(20, 30, 90), 1));
             p.setBrush(QColor(50, 80, 170));
             // The half coordinates put a pen of width 1 on whole pixels: centred on 2.5 it covers
             // 2 to 3. On a whole coordinate antialiasing would smear it over two pixels.
             p.drawRect(QRectF(2.5, 2.5, 15, 15));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(5.5, 2.5, 9, 6));
             p.setBrush(QColor(190, 190, 190));
             p.drawRect(QRectF(5.5, 11.5, 9, 6));
         }},
        {"OpenFile",
         [](QPainter& p) {
             p.setPen(QPen(QColor(130, 100, 20), 1));
             p.setBrush(QColor(240, 200, 80));
             QPainterPath path;
             path.moveTo(2, 5);
             path.lineTo(8, 5);
             path.lineTo(10, 7);
             path.lineTo(17, 7);
             path.lineTo(17, 16);
             path.lineTo(2, 16);
             path.closeSubpath();
             p.drawPath(path);
         }},
        {"KfUv", [](QPainter& p) { Magnifier(p, true); }},
        {"KfUm", [](QPainter& p) { Magnifier(p, false); }},
        {"ShowButton",
         [](QPainter& p) {
             p.setPen(QPen(QColor(0, 130, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
             // The arc starts at 30 degrees and runs 280, leaving a gap of 80 on the right; the
             // arrowhead below covers its starting end.
             p.drawArc(QRectF(3, 3, 14, 14), 30 * 16, 280 * 16);
             p.setBrush(QColor(0, 130, 0));
             p.setPen(Qt::NoPen);
             p.drawPolygon(QPolygonF({QPointF(13, 1), QPointF(19, 5), QPointF(13, 9)}));
         }},
        {"FindButton",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 1.5));
             p.drawLine(QPointF(3, 17), QPointF(17, 3));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(220, 0, 0));
             p.drawPolygon(
                 QPolygonF({QPointF(6, 6), QPointF(16, 10), QPointF(11, 11), QPointF(10, 16)}));
         }},
        {"BlickButton",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(255, 200, 0));
             QPolygonF star;
             // Sixteen points 22.5 degrees apart alternate between radius 8.5 and 3.5, which gives
             // eight rays. Point 0 is the tip at (18.5, 10), point 1 the notch near (13.2, 11.3).
             for (int i = 0; i < 16; ++i) {
                 double r = i % 2 ? 3.5 : 8.5;
                 double a = i * 3.14159265 / 8;
                 star << QPointF(10 + r * std::cos(a), 10 + r * std::sin(a));
             }
             p.drawPolygon(star);
             p.setBrush(QColor(220, 0, 0));
             p.drawEllipse(QRectF(7, 7, 6, 6));
         }},
        {"ColorButton",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(230, 30, 30));
             p.drawEllipse(QRectF(2, 3, 9, 9));
             p.setBrush(QColor(30, 170, 30));
             p.drawEllipse(QRectF(9, 3, 9, 9));
             p.setBrush(QColor(30, 60, 230));
             p.drawEllipse(QRectF(5.5, 9, 9, 9));
         }},
        {"VectButton",
         [](QPainter& p) {
             p.fillRect(QRectF(2, 2, 16, 16), QColor(225, 215, 170));
             p.setPen(QPen(QColor(0, 0, 200), 1.6));
             p.drawPolyline(
                 QPolygonF({QPointF(3, 15), QPointF(7, 8), QPointF(12, 12), QPointF(17, 4)}));
             p.setBrush(Qt::white);
             p.setPen(QPen(Qt::black, 1));
             // The two inner vertices of the polyline above, repeated by hand: move them together.
             // Each square reaches 1.5 to every side of its vertex.
             for (QPointF v : {QPointF(7, 8), QPointF(12, 12)})
                 p.drawRect(QRectF(v.x() - 1.5, v.y() - 1.5, 3, 3));
         }},
        {"NachUzelButton", [](QPainter& p) { LineWithNode(p, 7, 18, 2, QColor(0, 160, 0)); }},
        {"EndUzelButton", [](QPainter& p) { LineWithNode(p, 2, 13, 10, QColor(200, 0, 0)); }},
        {"PiketButton1", [](QPainter& p) { PicketDots(p, 3); }},
        // A line drawn up to another, its end held in the snapping marker.
        {"SnapMenu",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 1.5));
             p.drawLine(QPointF(2, 16), QPointF(18, 16));
             p.drawLine(QPointF(4, 3), QPointF(11, 16));
             p.setPen(QPen(QColor(230, 0, 200), 1.5));
             p.setBrush(Qt::NoBrush);
             // Centred on (11, 16), where the slanting line meets the horizontal one; without a
             // fill the joint stays visible inside.
             p.drawRect(QRectF(7.5, 12.5, 7, 7));
         }},
        // A winding line on the scan with the tracer's path laid along it.
        {"TraceButton",
         [](QPainter& p) {
             p.fillRect(QRectF(2, 2, 16, 16), QColor(240, 230, 200));
             QPainterPath line;
             line.moveTo(3, 15);
             line.cubicTo(6, 2, 12, 18, 17, 4);
             // The same path is stroked twice, the wide grey line first, so that the thin dashed
             // one lies on top with grey showing on both sides.
             p.setPen(QPen(QColor(60, 60, 60), 3));
             p.drawPath(line);
             p.setPen(QPen(QColor(220, 0, 0), 1.2, Qt::DashLine));
             p.drawPath(line);
             p.setBrush(QColor(220, 0, 0));
             p.setPen(Qt::NoPen);
             p.drawEllipse(QPointF(3, 15), 1.8, 1.8);
             p.drawEllipse(QPointF(17, 4), 1.8, 1.8);
         }},
        {"DelLastPiket",
         [](QPainter& p) {
             PicketDots(p, 2);
             // The cross is centred on (15, 14), over the place of the third dot, which PicketDots
             // leaves out when asked for two.
             p.setPen(QPen(QColor(220, 0, 0), 2));
             p.drawLine(QPointF(12, 11), QPointF(18, 17));
             p.drawLine(QPointF(18, 11), QPointF(12, 17));
         }},
        {"SloyShowButton",
         [](QPainter& p) {
             p.setPen(QPen(QColor(40, 40, 40), 1));
             const QColor c[3] = {QColor(80, 140, 230), QColor(90, 190, 90), QColor(240, 190, 60)};
             // Drawn from the bottom up, at y = 12, 8 and 4, so each sheet partly covers the one
             // below it.
             for (int i = 0; i < 3; ++i) {
                 double y = 12 - i * 4;
                 p.setBrush(c[i]);
                 p.drawPolygon(QPolygonF(
                     {QPointF(10, y - 4), QPointF(18, y), QPointF(10, y + 4), QPointF(2, y)}));
             }
         }},
        {"LargeButton",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 1.2));
             p.drawLine(QPointF(2, 6), QPointF(18, 6));
             p.drawLine(QPointF(2, 14), QPointF(18, 14));
             p.setPen(QPen(QColor(200, 0, 0), 1.2));
             p.drawLine(QPointF(10, 6), QPointF(10, 14));
         }},
        {"FontButton", [](QPainter& p) { Text(p, "A", QColor(0, 0, 140), 15); }},
        {"GeocordButton",
         [](QPainter& p) {
             p.setPen(QPen(QColor(60, 60, 60), 1));
             p.setBrush(QColor(250, 230, 140));
             p.drawRect(QRectF(1.5, 7.5, 17, 6));
             // The ticks stand at x = 4, 7, 10, 13 and 16. The odd step makes x alternate between
             // even and odd, so long ticks (to 11) and short ones (to 10) take turns.
             for (int x = 4; x < 18; x += 3)
                 p.drawLine(QPointF(x, 7.5), QPointF(x, x % 2 ? 10 : 11));
         }},
        {"JoinMap",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 1));
             p.setBrush(QColor(170, 210, 250));
             p.drawRect(QRectF(2.5, 4.5, 8, 11));
             p.setBrush(QColor(250, 210, 170));
             p.drawRect(QRectF(9.5, 4.5, 8, 11));
         }},
        {"PrnCanv",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(5.5, 2.5, 9, 6));
             p.setBrush(QColor(150, 150, 150));
             p.drawRect(QRectF(2.5, 8.5, 15, 7));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(5.5, 13.5, 9, 4));
         }},
        {"MoveRastrButton",
         [](QPainter& p) {
             p.setPen(QPen(QColor(40, 40, 40), 1.6));
             p.drawLine(QPointF(10, 2), QPointF(10, 18));
             p.drawLine(QPointF(2, 10), QPointF(18, 10));
             p.setBrush(QColor(40, 40, 40));
             p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(7, 5), QPointF(13, 5)}));
             p.drawPolygon(QPolygonF({QPointF(10, 19), QPointF(7, 15), QPointF(13, 15)}));
             p.drawPolygon(QPolygonF({QPointF(1, 10), QPointF(5, 7), QPointF(5, 13)}));
             p.drawPolygon(QPolygonF({QPointF(19, 10), QPointF(15, 7), QPointF(15, 13)}));
         }},
        {"NomenklatButton", [](QPainter& p) { Text(p, "42", QColor(0, 0, 150), 11); }},
        {"N63Button", [](QPainter& p) { Text(p, "63", QColor(0, 100, 0), 11); }},
        {"GranLineButton", [](QPainter& p) { Text(p, "Gl", QColor(150, 0, 0), 11); }},
        {"CalndrButton",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(2.5, 3.5, 15, 14));
             // Starts at 3 and 4, just inside the outline, whose pen covers 2 to 3 and 3 to 4, so
             // the black frame stays whole.
             p.fillRect(QRectF(3, 4, 14, 4), QColor(200, 0, 0));
             p.setPen(QPen(QColor(80, 80, 80), 1));
             // Two rows (y = 10 and 13) of four points (x = 5, 8, 11 and 14).
             for (int y = 10; y <= 15; y += 3)
                 for (int x = 5; x <= 15; x += 3) p.drawPoint(x, y);
         }},
        {"AboutButton",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(30, 80, 200));
             p.drawEllipse(QRectF(2, 2, 16, 16));
             Text(p, "i", Qt::white, 13);
         }},
    };
    return glyphs;
}

}  // namespace

// A name without a glyph gives a null icon, not an error.
QIcon CommandIcon(const QString& name) {
    auto it = Glyphs().find(name);
    if (it == Glyphs().end()) return {};
    return QIcon(Paint(kGlyph, kGlyph, it->second));
}

QPixmap ProgramIcon(int size) {
    return Paint(size, size, [size](QPainter& p) {
        // The drawing is laid out on a 32 by 32 square and scaled to `size`, pen widths included:
        // at 64 the factor is 2 and a pen of 1.5 becomes 3 pixels. Dividing by 32.0 keeps the
        // fraction; in integers a size of 16 would give 0.
        p.scale(size / 32.0, size / 32.0);
        p.setPen(QPen(QColor(20, 40, 100), 1.5));
        p.setBrush(QColor(235, 225, 180));
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
        p.setPen(QPen(QColor(150, 110, 60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(9, 9, 14, 12));
        p.drawEllipse(QRectF(12, 12, 8, 6));
        p.setPen(QPen(QColor(0, 90, 200), 2));
        p.drawPolyline(
            QPolygonF({QPointF(3, 25), QPointF(10, 22), QPointF(16, 26), QPointF(29, 20)}));
        p.setPen(QPen(QColor(200, 0, 0), 1.6));
        p.drawLine(QPointF(22, 4), QPointF(22, 12));
        p.drawLine(QPointF(18, 8), QPointF(26, 8));
    });
}

// The size 398 by 228 is repeated in the gradient, the river and the grid, so a change must be
// made in all of them. Later strokes cover earlier ones, which keeps the texts above the grid.
QPixmap SplashPicture() {
    return Paint(398, 228, [](QPainter& p) {
        QLinearGradient sky(0, 0, 0, 228);
        sky.setColorAt(0, QColor(20, 50, 140));
        sky.setColorAt(1, QColor(40, 110, 200));
        p.fillRect(QRect(0, 0, 398, 228), sky);
        // Contour lines of a hill, as on a sheet.
        p.setPen(QPen(QColor(230, 190, 120, 200), 1.2));
        for (int i = 0; i < 7; ++i) {
            // The rings shrink from 150 by 80 to 36 by 20 while the centre drifts from (250, 130)
            // to (268, 118), so they crowd together on one side like a steeper slope. The
            // outermost reaches x = 400 and is clipped at the edge.
            double rx = 150 - i * 19, ry = 80 - i * 10;
            p.drawEllipse(QPointF(250 + i * 3, 130 - i * 2), rx, ry);
        }
        // A river traced over it.
        p.setPen(QPen(QColor(140, 220, 255), 3));
        QPainterPath river;
        river.moveTo(0, 200);
        river.cubicTo(90, 170, 130, 228, 230, 190);
        // The control points on both sides of (230, 190) lie almost on one straight line through
        // it, so the two curves join without a visible corner.
        river.cubicTo(300, 165, 340, 210, 398, 180);
        p.drawPath(river);
        // A grid of sheet lines.
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        for (int x = 0; x < 398; x += 50) p.drawLine(x, 0, x, 228);
        for (int y = 0; y < 228; y += 50) p.drawLine(0, y, 398, y);
        QFont title("DejaVu Sans");
        title.setPixelSize(46);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 30, 398, 60), Qt::AlignCenter, "TRAVIK");
        QFont sub("DejaVu Sans");
        sub.setPixelSize(18);
        p.setFont(sub);
        p.drawText(QRect(0, 90, 398, 30), Qt::AlignCenter, "Векторизатор");
        sub.setPixelSize(12);
        // The painter keeps its own copy of the font, so the new size takes effect only when it is
        // set again.
        p.setFont(sub);
        p.setPen(QColor(220, 230, 255));
        p.drawText(QRect(0, 120, 398, 20), Qt::AlignCenter, "Версия 2.0");
    });
}

QCursor CrossCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the cursor.
        QPainter p(&pm);
        // A white halo under a black cross keeps the cursor visible on dark rasters.
        for (auto [pen, w] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
            p.setPen(QPen(pen, w));
            // The four arms stop 3 pixels short of the centre, leaving the point being aimed at
            // uncovered.
            p.drawLine(16, 1, 16, 13);
            p.drawLine(16, 19, 16, 31);
            p.drawLine(1, 16, 13, 16);
            p.drawLine(19, 16, 31, 16);
        }
    }
    // The hot spot is the middle of the gap, where the arms would meet.
    return QCursor(pm, 16, 16);
}

}  // namespace travik
