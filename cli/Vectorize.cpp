// vectorize SCAN --colour RRGGBB ...: the line work of one ink of a scan as centre lines, in
// raster pixels as JSON, or as line objects of a map through the scan's orientation.
#include "vectorize/Vectorize.h"

#include <cctype>
#include <cmath>
#include <string>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/Progress.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/qt/RasterPicture.h"
#include "symbology/Classifier.h"
#include "symbology/ClassifierSet.h"
#include "symbology/ContourCode.h"
#include "symbology/ProgramDir.h"
#include "vectorize/MapLines.h"

namespace travik {

namespace {

// Extracts the lines of one ink from a scan and either prints them or stores them as map objects.
// The option readers fill a VectorizeOptions, whose own defaults stand for whatever is not given.
// Run then checks the option combinations, loads the scan and calls VectorizeInk once for both
// outputs. Only the map output needs the scan's orientation and the classifier, so JSON works on a
// scan that has neither.
std::uint32_t Colour(const CliArgs& args) {
    const std::string s = args.Required("colour");
    bool hex = s.size() == 6;
    // The digits are checked by hand because std::stoul would accept a sign, leading spaces or
    // "0x" and stop quietly at the first wrong character. The cast to unsigned char is needed as
    // isxdigit is undefined for negative values.
    for (char ch : s) hex = hex && std::isxdigit(static_cast<unsigned char>(ch));
    if (!hex) args.Fail("--colour '" + s + "': нужен цвет RRGGBB в шестнадцатеричной записи");
    return static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
}

// Reads a number from 0 to 10000, both ends allowed. It serves the colour tolerance as well as the
// lengths in pixels. The caller passes the field's present value as fallback, which keeps the
// defaults in VectorizeOptions.
double Pixels(const CliArgs& args, const char* name, double fallback) {
    if (!args.Has(name)) return fallback;
    const std::optional<double> v = args.Number(name);
    if (!v || *v < 0 || *v > 10000)
        args.Fail(std::string("--") + name + " '" + args.Value(name) +
                  "': нужно число от 0 до 10000");
    return *v;
}

// Accepts any two opposite corners, in either order. Without the option the bounds in o stay as
// they are.
void Region(const CliArgs& args, VectorizeOptions& o) {
    if (!args.Has("region")) return;
    const std::string s = args.Value("region");
    long long v[4];
    size_t at = 0;
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
        // The fourth piece takes the rest of the string, so a fifth number ends up inside it and
        // is left for ParseWholeArg to judge. For "10,20,300,400" the pieces start at 0, 3, 6 and
        // 10. A missing comma clears ok, which ends the loop before the wrapped value of at is
        // used.
        const size_t comma = k < 3 ? s.find(',', at) : s.size();
        // The limit of a billion keeps each value within int for the casts below.
        ok = comma != std::string::npos && ParseWholeArg(s.substr(at, comma - at), v[k]) &&
             std::llabs(v[k]) <= 1000000000LL;
        at = comma + 1;
    }
    if (ok) {
        o.U0 = static_cast<int>(std::min(v[0], v[2]));
        o.U1 = static_cast<int>(std::max(v[0], v[2]));
        o.V0 = static_cast<int>(std::min(v[1], v[3]));
        o.V1 = static_cast<int>(std::max(v[1], v[3]));
    }
    // Equal columns or rows enclose nothing and are refused too. ok is tested first, as the bounds
    // are set only when it holds.
    if (!ok || o.U1 <= o.U0 || o.V1 <= o.V0)
        args.Fail("--region '" + s + "': нужен прямоугольник растра U0,V0,U1,V1 в целых точках");
}

std::string Hex(std::uint32_t c) {
    char buf[8];
    // The mask limits the text to six digits, so it fits the buffer with its end mark.
    std::snprintf(buf, sizeof buf, "%06X", c & 0xFFFFFF);
    return buf;
}

// Keeps the JSON short: 12.3456 is written as 12.35.
double Hundredths(double x) { return std::round(x * 100) / 100; }

int Run(const CliArgs& args) {
    const std::string scanPath = args.Arg(0);
    VectorizeOptions o;
    o.Colour = Colour(args);
    o.Tolerance = Pixels(args, "tolerance", o.Tolerance);
    o.MinLength = Pixels(args, "min-length", o.MinLength);
    o.Bridge = Pixels(args, "bridge", o.Bridge);
    Region(args, o);
    const bool json = args.Has("json");
    const std::string outPath = args.Value("out");
    // Equal truth values mean that both outputs were asked for or neither was; each case is an
    // error.
    if (json == !outPath.empty()) args.Fail("нужно одно из --json и --out");
    if (json && args.Has("code")) args.Fail("--code: только с --out");
    // -1 stands for no code given. Zero is a valid code, hence the tests for code >= 0 further
    // down.
    const int code = args.Int("code", 0, 999999999, -1);

    Workspace ws;
    if (!json) {
        // The orientation is checked before the scan is loaded, so a missing one is reported
        // without waiting for the tracing. For sheet.jpg the file is sheet.orm.
        const std::string orm = ChangeFileExt(scanPath, ".orm");
        if (FileExists(orm)) ws.view.Orientation = ReadOrientationFile(orm);
        if (!ws.view.Orientation.IsOriented()) throw TravikError("Ориентирование не выполнено.");
    }
    const QImage scan = LoadRasterPicture(scanPath);
    const ScanPixels pixels{reinterpret_cast<const std::uint32_t*>(scan.constBits()),
                            static_cast<std::size_t>(scan.bytesPerLine() / 4), scan.width(),
                            scan.height()};
    TermProgress progress(args.Has("progress"));
    // Tracing fills the bar to 95 percent, and Done completes it after the output work: 50 of 100
    // shows 0.475. The callback holds progress by reference, so progress must outlive the
    // VectorizeInk call.
    o.Progress = [&](int done, int total) { progress(0.95 * done / total); };
    const VectorizeResult r = VectorizeInk(pixels, o);
    // Finding nothing is an error in both modes, so no empty map is written.
    if (r.Lines.empty()) throw TravikError("Линии цвета " + Hex(o.Colour) + " не найдены.");
    if (json) {
        progress.Done();
        QJsonArray lines;
        for (const VectorLine& l : r.Lines) {
            QJsonArray points;
            for (const LinePoint& p : l)
                points.append(QJsonArray{Hundredths(p.u), Hundredths(p.v)});
            lines.append(points);
        }
        PrintJson(QJsonObject{{"Lines", lines}});
        return 0;
    }
    const Classifier classifier = LoadClassifier(ClassifierFileFor(ProgramDataDir(), kLargeScaleRange));
    // A given code must exist in the classifier; otherwise the contour entry is used. Either
    // lookup may come back empty.
    const std::optional<ClassifierEntry> entry =
        code >= 0 ? EntryOfCode(classifier, code) : ContourEntry(classifier);
    if (!entry)
        throw TravikError(code >= 0 ? "кода " + std::to_string(code) + " нет в классификаторе"
                                    : "в классификаторе нет кода горизонталей");
    VectorLineObjects as;
    as.Code = entry->Code;
    as.Style = entry->Style();
    // The lines go into ws.map through the orientation read into ws.view above, so that must be in
    // place by now.
    const auto added = AddVectorLines(ws, r.Lines, as);
    WriteMapFile(ws.map, outPath);
    // The map opens over its scan with the scan's orientation.
    const std::string mapOrm = ChangeFileExt(outPath, ".orm");
    // An existing .orm is never overwritten. With sheet.jpg and sheet.bim in one folder, it is the
    // very file the orientation was read from.
    if (!FileExists(mapOrm)) WriteOrientationFile(mapOrm, ws.view.Orientation);
    progress.Done();
    PrintJson(QJsonObject{{"Map", JsonText(outPath)},
                          {"Objects", static_cast<qint64>(added.size())},
                          {"Code", as.Code}});
    return 0;
}

}  // namespace

// The help repeats default values that Run takes from VectorizeOptions, so a change there must be
// made in this text as well.
const CliCommand kVectorizeCommand{
    .Name = "vectorize",
    .Summary = "линии одного цвета растра разом: в JSON или в карту",
    .Synopsis =
        "РАСТР --colour RRGGBB [--tolerance DE] [--min-length PX] [--bridge PX]\n"
        "    [--region U0,V0,U1,V1] (--json | --out КАРТА.bim [--code N])",
    .Description =
        "Находит осевые линии краски цвета RRGGBB на растре: точки в пределах DE (цветовое\n"
        "расстояние CIELAB, по умолчанию 30) от него вместе с их размытыми краями; линии\n"
        "соединяются через пересечения с другими красками шириной до 12 точек, а через\n"
        "разрывы под подписи - только до --bridge PX (по умолчанию 0: нет); линии короче\n"
        "--min-length PX (по умолчанию 30) отбрасываются. --region ограничивает поиск\n"
        "столбцами U0..U1 и строками V0..V1 растра.\n"
        "С --json выводит {\"Lines\": [[[u, v], ...], ...]} в точках растра (столбец, строка).\n"
        "С --out пишет карту КАРТА.bim (и её .orm) с линейным объектом на каждую линию,\n"
        "через ориентирование растра (.orm рядом с ним), кода N (по умолчанию - код\n"
        "горизонталей классификатора).\n",
    .Options = {{"colour", "RRGGBB", "цвет краски линий (обязателен)"},
                {"tolerance", "DE", "допуск цвета, дельта E CIELAB (30)"},
                {"min-length", "PX", "кратчайшая сохраняемая линия, точек (30)"},
                {"bridge", "PX", "соединять линии через разрывы под подписи до PX точек (0)"},
                {"region", "U0,V0,U1,V1", "прямоугольник растра, где искать"},
                {"json", "", "вывести линии в JSON"},
                {"out", "КАРТА.bim", "записать линии в карту"},
                {"code", "N", "код объектов карты"},
                ProgressOption()},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli vectorize sheet.jpg --colour 9A5A2A --out contours.bim",
    .Run = Run,
};

}  // namespace travik
