// trace SCAN --from U,V --to U,V: the line drawn on the scan between two points, as the
// window's tracing follows it, in raster pixels as JSON.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/qt/RasterPicture.h"

namespace travik {

namespace {
bool ParsePoint(const std::string& s, ScanPoint& p) {
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return false;
    double u = 0, v = 0;
    if (!ParseNumberArg(s.substr(0, comma), u) || !ParseNumberArg(s.substr(comma + 1), v))
        return false;
    // The cast drops the fraction, so 20.5 becomes 20, differs and is refused. p is written only
    // after both numbers pass.
    if (u != static_cast<int>(u) || v != static_cast<int>(v)) return false;
    p = {static_cast<int>(u), static_cast<int>(v)};
    return true;
}
int Run(const CliArgs& args) {
    const std::string scanPath = args.Arg(0);
    ScanPoint from, to;
    for (const char* name : {"from", "to"}) {
        ScanPoint& p = std::string(name) == "from" ? from : to;
        if (!ParsePoint(args.Required(name), p))
            args.Fail(std::string("--") + name + " '" + args.Value(name) +
                      "': нужны целые точки растра U,V");
    }
    const QImage scan = LoadRasterPicture(scanPath);
    // Width and height are exclusive: on a scan 300 wide, U runs from 0 to 299.
    for (const ScanPoint& p : {from, to})
        if (p.u < 0 || p.v < 0 || p.u >= scan.width() || p.v >= scan.height())
            throw TravikError(scanPath + ": точка " + std::to_string(p.u) + "," +
                              std::to_string(p.v) + " вне растра " + std::to_string(scan.width()) +
                              " x " + std::to_string(scan.height()));
    // The stride is counted in 4-byte pixels, not bytes, as a row may be wider than the picture.
    // The pointer leads into scan, which must live until TraceLine returns.
    const ScanPixels pixels{reinterpret_cast<const std::uint32_t*>(scan.constBits()),
                            static_cast<std::size_t>(scan.bytesPerLine() / 4), scan.width(),
                            scan.height()};
    const TraceResult r = TraceLine(pixels, from, to);
    QJsonArray path;
    for (const ScanPoint& p : r.Path) path.append(QJsonArray{p.u, p.v});
    PrintJson(QJsonObject{{"Found", r.Found}, {"Path", path}});
    // A line that was not found still ends with 0; scripts must read Found.
    return 0;
}

}  // namespace

const CliCommand kTraceCommand{
    .Name = "trace",
    .Summary = "линия, нарисованная на растре между двумя точками, в JSON",
    .Synopsis = "РАСТР --from U,V --to U,V",
    .Description =
        "Прослеживает линию, нарисованную на растре, от первой точки растра до второй\n"
        "(столбцы U вправо, строки V вниз, целые точки) и выводит\n"
        "{\"Found\": true|false, \"Path\": [[U, V], ...]}: упрощённый путь, или прямой\n"
        "отрезок с Found false, когда никакая линия цвета первой точки их не соединяет.\n",
    .Options = {{"from", "U,V", "начальная точка растра (обязательна)"},
                {"to", "U,V", "конечная точка растра (обязательна)"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli trace scan.png --from 20,100 --to 280,152",
    .Run = Run,
};

}  // namespace travik
