// trace SCAN --from U,V --to U,V: the line drawn on the scan between two points, as the
// window's tracing follows it, in raster pixels as JSON.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/GeoArgs.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/qt/RasterPicture.h"

namespace travik {

namespace {
// Parses two raster positions, loads the scan, checks that both lie on it and lets TraceLine
// follow the line between them. The path is then printed as JSON on one line. Wrong arguments
// return 2, while a TravikError raised during loading or tracing is caught here and returns 1. A
// search that finds no line is still a result: it prints Found false and returns 0.
constexpr const char* kUsage =
    "usage: travik-cli trace SCAN --from U,V --to U,V\n"
    "  Follows the line drawn on the scan from the first raster position to the second\n"
    "  (columns U to the right, rows V downward, whole pixels) and prints\n"
    "  {\"Found\": true|false, \"Path\": [[U, V], ...]}: the simplified path, or the straight\n"
    "  segment with Found false when no line of the first point's colour joins the points.\n";

// Reads both halves as real numbers and then insists that they are whole: "12,5" gives column 12,
// row 5, while "12.5,3" is refused. The split is at the first comma. On failure p is left
// untouched.
bool ParsePoint(const std::string& s, ScanPoint& p) {
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return false;
    double u = 0, v = 0;
    if (!ParseNumberArg(s.substr(0, comma), u) || !ParseNumberArg(s.substr(comma + 1), v))
        return false;
    if (u != static_cast<int>(u) || v != static_cast<int>(v)) return false;
    p = {static_cast<int>(u), static_cast<int>(v)};
    return true;
}
}  // namespace

int CmdTrace(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string scanPath;
    ScanPoint from, to;
    bool hasFrom = false, hasTo = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--from" || a == "--to") && i + 1 < args.size()) {
            // Binds to the point the option names, so one branch serves both. A repeated option
            // overwrites the earlier position.
            ScanPoint& p = a == "--from" ? from : to;
            if (!ParsePoint(args[++i], p)) {
                std::fprintf(stderr, "trace: %s needs whole pixels U,V\n%s", a.c_str(), kUsage);
                return 2;
            }
            (a == "--from" ? hasFrom : hasTo) = true;
        } else if (scanPath.empty() && !a.empty() && a[0] != '-') {
            scanPath = a;
        } else {
            std::fprintf(stderr, "trace: unexpected argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (scanPath.empty() || !hasFrom || !hasTo) {
        std::fprintf(stderr, "trace: SCAN, --from and --to are needed\n%s", kUsage);
        return 2;
    }
    try {
        const QImage scan = LoadRasterPicture(scanPath);
        // Positions count from zero, so on a scan 100 pixels wide column 99 is the last one
        // accepted.
        for (const ScanPoint& p : {from, to})
            if (p.u < 0 || p.v < 0 || p.u >= scan.width() || p.v >= scan.height())
                throw TravikError(scanPath + ": точка " + std::to_string(p.u) + "," +
                                  std::to_string(p.v) + " вне растра " +
                                  std::to_string(scan.width()) + " x " +
                                  std::to_string(scan.height()));
        // Borrows the image's memory without copying, so scan must stay alive and unchanged while
        // pixels is in use. The cast and the division rest on four bytes a pixel: a row of 1600
        // bytes gives a step of 400 pixels.
        const ScanPixels pixels{reinterpret_cast<const std::uint32_t*>(scan.constBits()),
                                static_cast<std::size_t>(scan.bytesPerLine() / 4), scan.width(),
                                scan.height()};
        const TraceResult r = TraceLine(pixels, from, to);
        std::string json = std::string("{\"Found\": ") + (r.Found ? "true" : "false") + ", \"Path\": [";
        for (size_t i = 0; i < r.Path.size(); ++i) {
            // The separator goes before each position but the first, giving [[1, 2], [3, 4]], or
            // [] for an empty path.
            if (i) json += ", ";
            json += "[" + std::to_string(r.Path[i].u) + ", " + std::to_string(r.Path[i].v) + "]";
        }
        json += "]}\n";
        std::fputs(json.c_str(), stdout);
        return 0;
    } catch (const TravikError& e) {
        std::fprintf(stderr, "trace: %s\n", e.what());
        return 1;
    }
}

}  // namespace travik
