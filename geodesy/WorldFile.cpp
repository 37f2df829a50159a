/*
 * Builds the names and text of the files that go beside a raster, and tests whether an orientation
 * fits a raster's size. The names come from the path string alone, through one shared search for
 * the extension. The text and the test both rest on the raster transform, so the coefficients
 * written here must change together with its formulas. Nothing here touches the disk.
 */
#include "geodesy/WorldFile.h"

#include <cctype>
#include <charconv>

#include "geodesy/RasterTransform.h"

namespace travik {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Start of the extension (the last "." of the file name), or npos.
size_t ExtensionStart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos) return dot;
    // A dot in a folder name does not count: "maps.v2/scan" has no extension.
    if (slash != std::string_view::npos && dot < slash) return std::string_view::npos;
    // A name that starts with its only dot, such as "dir/.jpg", is all name and no extension.
    if (dot == (slash == std::string_view::npos ? 0 : slash + 1)) return std::string_view::npos;
    return dot;
}

std::string Number(double v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buf, res.ptr);
}

}  // namespace

std::string WorldFileExtension(std::string_view rasterPath) {
    const size_t dot = ExtensionStart(rasterPath);
    const std::string ext = dot == std::string_view::npos ? "" : Lower(rasterPath.substr(dot));
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif") return ".jgw";
    if (ext == ".bmp") return ".bpw";
    return ".wld";
}

std::string WorldFilePath(std::string_view rasterPath) {
    const size_t dot = ExtensionStart(rasterPath);
    // Without an extension dot is npos and substr keeps the whole path: "scan" gives "scan.wld".
    std::string base(rasterPath.substr(0, dot));
    return base + WorldFileExtension(rasterPath);
}

std::string ProjectionFilePath(std::string_view rasterPath) {
    return std::string(rasterPath.substr(0, ExtensionStart(rasterPath))) + ".prj";
}

std::string WorldFileText(const OrientationRecord& orn) {
    // The transform is affine, so its coefficients are the differences between the
    // ground positions of neighbouring pixel centres, taken exactly from its terms.
    const double k = orn.PixelSize;
    const double northPerColumn = k * orn.CorrB * orn.StretchX;
    // Negative because rows grow downward while northing grows upward.
    const double northPerRow = -k * (1 - orn.CorrA) * orn.StretchX;
    const double eastPerColumn = k * (1 - orn.CorrA) * orn.StretchY;
    const double eastPerRow = k * orn.CorrB * orn.StretchY;
    const GroundPoint origin = RasterToGroundAt(orn, 0, 0);
    std::string s;
    // X is northing in this program, so origin.Y is written before origin.X.
    for (double v : {eastPerColumn, northPerColumn, eastPerRow, northPerRow, origin.Y, origin.X})
        s += Number(v) + "\n";
    return s;
}

std::string AuxXmlPath(std::string_view rasterPath) { return std::string(rasterPath) + ".aux.xml"; }

bool ControlPointsOnRaster(const OrientationRecord& orn, int width, int height) {
    // Nothing to compare against counts as a pass, so no warning follows from an unknown size.
    if (!orn.IsOriented() || width <= 0 || height <= 0) return true;
    // A width of 2000 gives a slack of 100, so columns -100 to 2099 pass.
    const double slackU = width / 20.0, slackV = height / 20.0;
    auto inside = [&](double u, double v) {
        return u >= -slackU && u <= width - 1 + slackU && v >= -slackV && v <= height - 1 + slackV;
    };
    // MeanV holds minus the row, hence the sign.
    if (!inside(orn.MeanU, -orn.MeanV)) return false;
    for (double x : {orn.XMin, orn.XMax})
        for (double y : {orn.YMin, orn.YMax}) {
            // Pixels beyond the int range arrive clamped, not wrapped, so a far-off corner cannot
            // land inside by overflow.
            const RasterPixel p = GroundToRaster(orn, x, y);
            if (!inside(p.Column, p.Row)) return false;
        }
    return true;
}

std::string ControlPointsOffRasterMessage(const std::string& rasterPath, int width, int height) {
    return "Ориентирные точки лежат вне растра " + rasterPath + " (" + std::to_string(width) +
           " x " + std::to_string(height) +
           " точек): ориентирование, вероятно, выполнено по другому растру.";
}

}  // namespace travik
