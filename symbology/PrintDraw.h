// The map on paper: every object drawn once more in its paper sign (sizes in millimetres
// of paper or in fixed printer pixels), then the names, in printer pixels from the
// north-west corner of the view.
#pragma once

#include <cstddef>
#include <functional>

#include "model/Obj.h"

namespace travik {

class Canvas;
struct CanvasBrush;
struct Workspace;

// The factor every print passes: fixed sizes of the paper signs are multiples of it.
inline constexpr double kPrintFactor = 1.5;

// The sizes of one print: mm, the printer pixels of one millimetre of paper; factor; and
// the scale denominator, which some signs are drawn differently for.
struct PrintUnits {
    double mm = 0;
    double factor = kPrintFactor;
    double denominator = 0;
    // The S of the point signs: 0.75 mm beyond 1:1000, else 1 mm, in whole pixels.
    int S() const;
};

// PrintMm: pxPerMetre x ScaleDenominator / 1000.
PrintUnits MakePrintUnits(const Workspace& ws, double factor, double pxPerMetre);

// The print position of a ground point: x = [(Y - YMin) p], y = [(XMax - X) p], each held
// within kPrintPixelReach of the page's corner. No page is a thousandth of that, and a
// point far off it keeps room for the sizes its sign adds in int.
inline constexpr double kPrintPixelReach = 1 << 30;
TGn PrintPoint(const Workspace& ws, const TXY& v, double pxPerMetre);

// The point sign of `code` with its first vertex at (x, y). objBrush is the brush of the
// object, which some signs fill with.
void DrawPrintPointSign(Canvas& canvas, int code, int x, int y, const PrintUnits& u,
                        const CanvasBrush& objBrush);

// One object on paper: its sign by figure, kind and code, then its characteristics over
// it. Composite areas print as areas; a pen width of 0 prints as 1 and a circle or arc is
// made of its first three vertices. The object is left as it is.
void DrawObjectForPrint(Canvas& canvas, const Workspace& ws, const TObj& obj, double factor,
                        double pxPerMetre);
// The two halves of it: the sign alone, and the characteristics alone.
void DrawObjectSignForPrint(Canvas& canvas, const Workspace& ws, const TObj& obj, double factor,
                            double pxPerMetre);
void DrawObjectCharsForPrint(Canvas& canvas, const Workspace& ws, const TObj& obj,
                             double factor, double pxPerMetre);

// The sign of every object of ObjectList in order, then their characteristics over all the
// signs, then, when names is on and the map has a names file, every name at pxPerMetre.
// The map is left as it was. ws.view.ScaleDenominator must hold the print scale.
// `progress`, when given, is told the share of the items drawn after each one.
void PrintMap(Canvas& canvas, Workspace& ws, double pxPerMetre, bool names,
              const std::function<void(double)>& progress = {});

// The same drawing as a list of items (each object's sign, each object's characteristics,
// each name), so that it can be drawn in slices: the items from .. to - 1 of the count,
// `drawn` told after each sign and each name. The slices drawn one after another in order
// draw what PrintMap draws: every item sets the parts of the canvas it draws with.
std::size_t PrintMapItemCount(const Workspace& ws, bool names);
void PrintMapItems(Canvas& canvas, const Workspace& ws, double pxPerMetre, bool names,
                   std::size_t from, std::size_t to, const std::function<void()>& drawn = {});

}  // namespace travik
