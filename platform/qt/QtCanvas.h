// The canvas over a Qt paint device: the map picture (QImage), a printer (QPrinter) or a
// recorded picture (QPicture). Antialiasing is off. On a 32-bit QImage, lines (end pixel left
// out for thin ones), small ellipses and polygon fills in copy mode go through our own
// rasterizers, with the painter's pixels; everything else goes through QPainter.
#pragma once

#include <QPainter>
#include <QPoint>
#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "platform/qt/LineRaster.h"

class QImage;
class QPaintDevice;

namespace travik {

// 0x00BBGGRR to an opaque Qt colour, and back.
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

class QtCanvas : public Canvas {
public:
    // The device must outlive the canvas and must not be painted on by anyone else while
    // the canvas exists. deviceWidth is what DeviceWidth() answers (the screen width the
    // view is fitted to); 0 takes the device's own width.
    explicit QtCanvas(QPaintDevice& device, int deviceWidth = 0);
    // A canvas that writes only the rows rowFrom <= y < rowTo of a 32-bit picture, in the
    // picture's own coordinates, and gives those rows exactly the pixels a canvas over the
    // whole picture gives them (rowFrom a multiple of 8, so hatch brushes lie alike).
    // Several such canvases over bands that do not overlap may draw at once on threads of
    // their own; they are all to be made on one thread, before the drawing starts. A flood
    // fill in a band stays within its rows.
    QtCanvas(QImage& picture, int rowFrom, int rowTo, int deviceWidth);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void SetPixel(int x, int y, TColor color) override;
    // On a 32-bit QImage only; other devices ignore it.
    void FloodFill(int x, int y, TColor color, FloodMode mode = FloodMode::Border) override;
    // A font of size 0 or less writes nothing.
    void TextOut(int x, int y, std::string_view text) override;
    TextSize TextExtent(std::string_view text) override;
    int DeviceWidth() const override { return deviceWidth_; }
    // The picture, or the band's rows of it; the page on a printer; all for other devices
    // unless set.
    PixelArea WrittenArea() const override { return written_; }
    // The pixels that will show of a device that does not know its size: the page a
    // recorded picture is to be played onto. Drawing that cannot show there may be left out.
    void SetWrittenArea(const PixelArea& area) { written_ = area; }

    // Font sizes are multiplied by this (default 1). A picture recorded to be played on a
    // printer takes the printer's resolution over its own, so that its texts are measured
    // and played at the size they have when drawn on the printer itself.
    void SetFontScale(double scale) { fontScale_ = scale; }

    // The painter, for drawing the canvas does not offer (a raster backdrop, say).
    QPainter& Painter() { return painter_; }
    // The device shows part of a larger picture from its pixel (x, y): lines choose between
    // two pixels and hatch brushes lie as over that picture, so the part gets its pixels.
    void SetPixelOrigin(int x, int y);
    int PictureColumnOrigin() const override { return originX_; }

protected:
    void DoLine(CanvasPoint from, CanvasPoint to) override;
    void DoPolyline(std::span<const CanvasPoint> pts) override;
    void DoPolygon(std::span<const CanvasPoint> pts) override;

private:
    bool FastLines() const;
    LineInk Ink() const;
    // Pen and brush of the canvas state on the painter; false when the pen draws nothing.
    void ApplyPen(bool withPen);
    void ApplyBrush();
    void ApplyMode();
    // The brush of a polygon through our own scan converter; false when it is left to
    // the painter (other devices, not-xor, a polygon reaching outside the picture).
    bool OwnFill(std::span<const CanvasPoint> pts);
    enum class Shape { Line, Polyline, Polygon };
    bool NotXorAsCopy(Shape shape, std::span<const CanvasPoint> pts);
    // The font of the canvas state with its metrics, kept while the font does not change:
    // a map writes many texts in few fonts.
    struct FontEntry;
    const FontEntry& CurrentFont();
    // False when no pixel of a text written at row y can fall in this canvas's rows.
    bool TextMayReachRows(int y, std::string_view text, const FontEntry& font) const;
    const QPoint* ToQt(std::span<const CanvasPoint> pts);

    std::unique_ptr<QImage> band_;  // a band's rows of the picture, sharing its pixels
    QPainter painter_;
    PixelBuffer bits_;  // set when the device is a 32-bit QImage
    int originX_ = 0;
    QImage* image_ = nullptr;
    int deviceWidth_ = 0;
    PixelArea written_;
    double fontScale_ = 1;
    std::vector<QPoint> qpts_;
    std::vector<std::unique_ptr<FontEntry>> fonts_;
};

}  // namespace travik
