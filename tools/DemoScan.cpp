// travik-demo-scan: writes demo-scan.jpg beside the demo sheet, the sheet as a scanner
// gives a printed paper sheet: the map drawn by the program's own rendering inside the
// frame of the real 1:10 000 trapezium that holds the demo area, with its corner marks, its
// kilometre grid and its labels, on paper tone with noise, turned a little on the scanner,
// at 300 dpi. It is not oriented, so that a new user can try orienting it by its corners and
// grid crosses. Every value comes from fixed seeds: the build writes the same bytes.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "geodesy/Nomenclature.h"
#include "geodesy/Trapezium.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "platform/Error.h"
#include "platform/NumberLocale.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/Pictures.h"
#include "symbology/Redraw.h"

namespace travik {
namespace {

constexpr const char* kSheet = "N-37-42-Г-г-4";
constexpr int kScale = 10000;
constexpr double kDpi = 300;
// Pixels of the scan per metre of ground: pixels per millimetre of paper, times the
// millimetres of paper a metre of ground takes at the scale.
constexpr double kPixelsPerMetre = kDpi / 25.4 * 1000.0 / kScale;
constexpr double kMarginMetres = 160;     // 16 mm of paper round the frame
constexpr double kTurnDegrees = 0.6;      // as the sheet lay on the scanner
constexpr double kGridStep = 1000;        // the kilometre grid

struct Frame {
    Trapezium trap;
    double xMax = 0, yMin = 0;  // ground at the picture's top left
    int width = 0, height = 0;
    double prefix = 0;          // the zone's million of the eastings
    QPointF At(double X, double prefixedY) const {
        return {(prefixedY - yMin) * kPixelsPerMetre, (xMax - X) * kPixelsPerMetre};
    }
    QPointF Corner(int i) const { return At(trap.Corner[i].X, prefix + trap.Corner[i].Y); }
};

Frame SheetFrame() {
    const NomenclatureResult nom = ParseNomenclature1942(kScale, kSheet);
    if (!nom.Ok) throw TravikError(std::string(kSheet) + ": " + nom.Message);
    Frame f;
    f.trap = ComputeTrapezium(nom.Sheet, kScale);
    f.prefix = f.trap.SheetZone * 1e6;
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    for (const TrapeziumCorner& c : f.trap.Corner) {
        xMin = std::min(xMin, c.X), xMax = std::max(xMax, c.X);
        yMin = std::min(yMin, f.prefix + c.Y), yMax = std::max(yMax, f.prefix + c.Y);
    }
    f.xMax = xMax + kMarginMetres;
    f.yMin = yMin - kMarginMetres;
    f.width = static_cast<int>(std::lround((yMax - yMin + 2 * kMarginMetres) * kPixelsPerMetre));
    f.height = static_cast<int>(std::lround((xMax - xMin + 2 * kMarginMetres) * kPixelsPerMetre));
    return f;
}

// The map inside the frame, drawn as the window draws it at this scale.
void DrawMap(QImage& picture, const Frame& f, const std::string& demoBase,
             const PictureFile* pictures) {
    Workspace ws;
    ReadMapFile(ws.map, demoBase + ".bim");
    ReadNamesFile(ws.map, demoBase + ".nzm");
    ws.ScaleRange = 10;
    ws.view.RasterMode = false;
    ws.view.XMax = f.xMax;
    ws.view.YMin = f.yMin;
    ws.view.XMin = f.xMax - f.height / kPixelsPerMetre;
    ws.view.YMax = f.yMin + f.width / kPixelsPerMetre;
    ws.view.ViewScale = kPixelsPerMetre;
    ws.view.ScaleDenominator = kScale;
    QtCanvas canvas(picture, f.width);
    RedrawOptions opt;
    opt.PictureWidth = f.width;
    opt.PictureHeight = f.height;
    opt.Pictures = pictures;
    Redraw(canvas, ws, opt);
}

// The frame of the trapezium, its outer frame, the corner marks, the kilometre grid inside
// it with the kilometre labels outside, and the sheet's name and scale.
void DrawSheetFurniture(QImage& picture, const Frame& f) {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPolygonF inner({f.Corner(0), f.Corner(1), f.Corner(2), f.Corner(3)});
    const double mm = kDpi / 25.4;

    // The grid, clipped to the frame: thin lines every kilometre.
    p.save();
    QPainterPath clip;
    clip.addPolygon(inner);
    p.setClipPath(clip);
    p.setPen(QPen(QColor(40, 40, 40), 0.1 * mm));
    const double xLo = std::ceil(f.trap.Corner[0].X / kGridStep) * kGridStep;
    const double xHi = std::max(f.trap.Corner[1].X, f.trap.Corner[2].X);
    const double yLo = std::ceil((f.prefix + f.trap.Corner[0].Y) / kGridStep) * kGridStep;
    const double yHi = f.prefix + std::max(f.trap.Corner[2].Y, f.trap.Corner[3].Y);
    const double west = f.prefix + std::min(f.trap.Corner[0].Y, f.trap.Corner[1].Y) - 500;
    const double east = yHi + 500;
    const double south = std::min(f.trap.Corner[0].X, f.trap.Corner[3].X) - 500;
    const double north = xHi + 500;
    for (double X = xLo; X <= xHi; X += kGridStep) p.drawLine(f.At(X, west), f.At(X, east));
    for (double Y = yLo; Y <= yHi; Y += kGridStep) p.drawLine(f.At(south, Y), f.At(north, Y));
    p.restore();

    // The inner frame, and the outer frame 1.5 mm outside it.
    p.setPen(QPen(Qt::black, 0.12 * mm));
    p.drawPolygon(inner);
    QPolygonF outer;
    const QPointF centre = (f.Corner(0) + f.Corner(2)) / 2;
    for (const QPointF& c : inner) {
        QPointF d = c - centre;
        outer << c + QPointF(d.x() > 0 ? 1.5 * mm : -1.5 * mm, d.y() > 0 ? 1.5 * mm : -1.5 * mm);
    }
    p.setPen(QPen(Qt::black, 0.6 * mm));
    p.drawPolygon(outer);
    // Corner marks: short strokes continuing each side past the corner.
    p.setPen(QPen(Qt::black, 0.15 * mm));
    for (int i = 0; i < 4; ++i) {
        const QPointF c = f.Corner(i), a = f.Corner((i + 1) % 4), b = f.Corner((i + 3) % 4);
        for (const QPointF& other : {a, b}) {
            QPointF d = c - other;
            d /= std::hypot(d.x(), d.y());
            p.drawLine(c, c + d * (2.5 * mm));
        }
    }

    // Kilometre labels: the last two digits, outside the frame.
    QFont font("DejaVu Sans");
    font.setPixelSize(static_cast<int>(2.2 * mm));
    p.setFont(font);
    p.setPen(Qt::black);
    auto label = [&](double km) {
        const int v = static_cast<int>(std::lround(km / 1000)) % 100;
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", v);
        return QString(buf);
    };
    const double westEdge = f.prefix + f.trap.Corner[0].Y, eastEdge = f.prefix + f.trap.Corner[3].Y;
    for (double X = xLo; X <= xHi; X += kGridStep) {
        const QPointF l = f.At(X, westEdge), r = f.At(X, eastEdge);
        p.drawText(QRectF(l.x() - 9 * mm, l.y() - 2 * mm, 6 * mm, 4 * mm), Qt::AlignRight | Qt::AlignVCenter, label(X));
        p.drawText(QRectF(r.x() + 3 * mm, r.y() - 2 * mm, 6 * mm, 4 * mm), Qt::AlignLeft | Qt::AlignVCenter, label(X));
    }
    for (double Y = yLo; Y <= yHi; Y += kGridStep) {
        const QPointF s = f.At(f.trap.Corner[0].X, Y), n = f.At(f.trap.Corner[1].X, Y);
        p.drawText(QRectF(s.x() - 3 * mm, s.y() + 3 * mm, 6 * mm, 4 * mm), Qt::AlignCenter, label(Y));
        p.drawText(QRectF(n.x() - 3 * mm, n.y() - 7 * mm, 6 * mm, 4 * mm), Qt::AlignCenter, label(Y));
    }

    QFont title("DejaVu Sans");
    title.setPixelSize(static_cast<int>(4 * mm));
    title.setBold(true);
    p.setFont(title);
    const QPointF top = (f.Corner(1) + f.Corner(2)) / 2, bottom = (f.Corner(0) + f.Corner(3)) / 2;
    p.drawText(QRectF(top.x() - 40 * mm, top.y() - 14 * mm, 80 * mm, 6 * mm), Qt::AlignCenter,
               QString::fromUtf8(kSheet));
    title.setBold(false);
    title.setPixelSize(static_cast<int>(3 * mm));
    p.setFont(title);
    p.drawText(QRectF(bottom.x() - 40 * mm, bottom.y() + 8 * mm, 80 * mm, 5 * mm), Qt::AlignCenter,
               "1:10 000");
}

// The printed sheet as the scanner sees it: on paper tone, with the scanner's noise.
void AddPaperAndNoise(QImage& scan) {
    std::uint32_t seed = 20241218;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 24) % 17) - 8;
    };
    for (int y = 0; y < scan.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < scan.width(); ++x) {
            const QRgb c = row[x];
            const int n = noise();
            auto tone = [n](int v, int paper) { return std::clamp(v * paper / 255 + n, 0, 255); };
            row[x] = qRgb(tone(qRed(c), 242), tone(qGreen(c), 233), tone(qBlue(c), 210));
        }
    }
}

}  // namespace
}  // namespace travik

int main(int argc, char** argv) {
    using namespace travik;
    if (argc != 2) {
        std::fprintf(stderr, "usage: travik-demo-scan DATA_DIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    KeepNumbersInCLocale();
    const std::string data = argv[1];
    try {
        const Frame f = SheetFrame();
        QImage sheet(f.width, f.height, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        std::optional<PictureFile> pictures;
        try {
            pictures.emplace(data + "/sem100n.ris");
        } catch (const TravikError& e) {
            std::fprintf(stderr, "travik-demo-scan: %s; point signs drawn as circles\n", e.what());
        }
        DrawMap(sheet, f, data + "/demo/demo", pictures ? &*pictures : nullptr);
        DrawSheetFurniture(sheet, f);
        // Turned on the scanner: the corners the turn opens are paper too.
        const QImage turned = sheet.convertToFormat(QImage::Format_ARGB32)
                                  .transformed(QTransform().rotate(kTurnDegrees),
                                               Qt::SmoothTransformation);
        QImage scan(turned.size(), QImage::Format_RGB32);
        scan.fill(Qt::white);
        {
            QPainter p(&scan);
            p.drawImage(0, 0, turned);
        }
        AddPaperAndNoise(scan);
        const std::string out = data + "/demo/demo-scan.jpg";
        if (!scan.save(QString::fromStdString(out), "JPEG", 85))
            throw TravikError(out + ": the picture could not be written");
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-demo-scan: %s\n", e.what());
        return 1;
    }
    return 0;
}
