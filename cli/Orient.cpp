// orient SCAN --points FILE [--system 1942|1963 --scale N --sheet NOM] [--first|--second]
// [--limit MM]: the orientation of a scan from control points given in a text file, or from
// the four corners of a named sheet, written as the window writes it (".orm" and ".dor"
// beside the scan), with the residuals, also in millimetres of paper, as JSON.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "geodesy/Angles.h"
#include "geodesy/SheetOrientation.h"
#include "model/OrientationFile.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {
// Reads control points from a text file, computes an orientation from them, writes it beside the
// scan and prints the residuals as JSON. The points come either from lines of four numbers or from
// a named sheet, whose corner coordinates are paired with four pixel positions from the file. Both
// routes end in one list that passes through ComputeOrientation and AcceptOrientation. Files are
// written after the input checks and the computation have succeeded, and the JSON comes last.
// Figures in millimetres of paper need a scale and are left out without one.
struct Options {
    std::string scan, points, sheet;
    // Zero means not given, for both; a sheet needs both to be set.
    int system = 0, scale = 0;
    int approximation = 0;  // 1 or 2 as asked, 0: the one with the smaller residuals
    double limitMm = kDefaultResidualLimitMm;
};

// The numbers of each line of the points file that holds any.
std::vector<std::vector<double>> ReadNumberLines(const std::string& path) {
    // The error_code overload keeps exists from throwing. A missing file skips the check and is
    // reported by the failed open below.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) RequireRegularFile(path);  // a FIFO would be waited on for ever
    std::ifstream in(path);
    if (!in) throw TravikError(path + ": не удалось открыть файл");
    std::vector<std::vector<double>> lines;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in the message is the line's
        // place in the file.
        ++number;
        // The rest of the line from the first # is dropped: "10 20 # corner" leaves 10 and 20.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<double> values;
        std::string word;
        while (words >> word) {
            double v = 0;
            if (!ParseNumberArg(word, v))
                throw TravikError(path + ": строка " + std::to_string(number) + ": '" + word +
                                  "' не число");
            values.push_back(v);
        }
        // Lines without numbers leave no entry, so an index into the result counts data lines, not
        // lines of the file.
        if (!values.empty()) lines.push_back(std::move(values));
    }
    return lines;
}

// Reads v[0] to v[3] unchecked; the caller must have made sure that the line holds four numbers.
ControlPoint FromLine(const std::vector<double>& v) {
    ControlPoint p;
    p.u = v[0];
    p.v = v[1];
    // The size of the last two numbers decides their meaning, limits included. 43.5 and 76.25 are
    // taken as latitude and longitude and stored in radians, about 0.759 and 1.331, while 4800000
    // and 500000 stay metres.
    if (std::fabs(v[2]) <= 90 && std::fabs(v[3]) <= 360) {
        p.Kind = kCoordGeographic;
        p.X = v[2] * kPi / 180;
        p.Y = v[3] * kPi / 180;
        // Whole degrees are kept from the value before its conversion to radians. floor goes down
        // for negative values as well: 76.25 gives 76, and -0.5 gives -1.
        p.LongitudeDegrees = std::floor(v[3]);
    } else {
        p.X = v[2];
        p.Y = v[3];
    }
    return p;
}

int Run(const CliArgs& args) {
    Options o;
    o.scan = args.Arg(0);
    o.points = args.Required("points");
    o.sheet = args.Value("sheet");
    // Asked first, so that system stays 0 when the option is absent and the sheet check below can
    // tell.
    if (args.Has("system"))
        o.system = std::stoi(args.Choice("system", {"1942", "1963"}, "1942"));
    o.scale = args.Int("scale", 1, 1000000000, 0);
    if (const auto limit = args.Number("limit")) {
        o.limitMm = *limit;
        // The negated comparison refuses NaN along with zero and negative limits.
        if (!(o.limitMm > 0)) args.Fail("--limit: нужно положительное число миллиметров");
    }
    if (args.Has("first") && args.Has("second"))
        args.Fail("--first и --second исключают друг друга");
    o.approximation = args.Has("first") ? 1 : args.Has("second") ? 2 : 0;
    if (!o.sheet.empty() && (o.system == 0 || o.scale == 0))
        args.Fail("--sheet требует --system и --scale");
    {
        const std::vector<std::vector<double>> lines = ReadNumberLines(o.points);
        std::vector<ControlPoint> points;
        if (!o.sheet.empty()) {
            const NomenclatureResult nom = o.system == 1942
                                               ? ParseNomenclature1942(o.scale, o.sheet)
                                               : ParseNomenclature1963(o.scale, o.sheet);
            const bool offered =
                o.system == 1942 ? IsSheetScale1942(o.scale) : IsSheetScale1963(o.scale);
            // Tested before nom.Ok, so an unsupported scale is reported as such and not as a fault
            // in the sheet's name.
            if (!offered)
                args.Fail("--scale: масштаб 1:" + std::to_string(o.scale) + " не предусмотрен");
            if (!nom.Ok) throw TravikError(nom.Message);
            if (lines.size() != 4)
                throw TravikError(o.points + ": нужны 4 угла рамки, по строке \"U V\" на угол");
            // The corners bring their ground coordinates; the loop adds the pixel position from
            // the line of the same index. The file must therefore keep the corner order given in
            // the command's description: its third line goes to points[2], the north-east corner.
            points = SheetCornerPoints(nom.Sheet);
            for (size_t i = 0; i < 4; ++i) {
                if (lines[i].size() != 2)
                    throw TravikError(o.points + ": угол " + std::to_string(i + 1) +
                                      ": нужны два числа, U и V");
                points[i].u = lines[i][0];
                points[i].v = lines[i][1];
            }
        } else {
            for (size_t i = 0; i < lines.size(); ++i) {
                // The number in this message counts data lines, unlike the one from
                // ReadNumberLines.
                if (lines[i].size() != 4)
                    throw TravikError(o.points + ": точка " + std::to_string(i + 1) +
                                      ": нужны четыре числа, U V X Y или U V B L");
                points.push_back(FromLine(lines[i]));
            }
            if (points.size() > static_cast<size_t>(kGridPointLimit))
                throw TravikError(o.points + ": больше " + std::to_string(kGridPointLimit) +
                                  " ориентирных точек");
        }

        // The bytes the computation does not set come from the scan's record, as the
        // window keeps them from the record it holds.
        const std::string orm = ChangeFileExt(o.scan, ".orm");
        // Without an .orm beside the scan the computation starts from a default record.
        OrientationRecord current;
        if (FileExists(orm)) current = ReadOrientationFile(orm);
        const OrientationOutcome outcome = ComputeOrientation(points, current, kGridPointLimit);
        if (!outcome.Ok) throw TravikError(outcome.Message);
        // With no approximation asked for, the fit and the scale decide, and the scale may be 0
        // here. Otherwise first is true just for --first.
        const bool first = o.approximation == 0
                               ? PreferFirstApproximation(outcome.Fit, o.scale)
                               : o.approximation == 1;
        // The same choice selects the record and the residuals, and it is passed on to
        // CheckOrientation and the JSON, so all of them describe one approximation.
        const AcceptedOrientation accepted = AcceptOrientation(outcome.Fit, first);

        std::vector<Residual> dor;
        for (const ControlResidual& r : accepted.Residuals) dor.push_back({r.dx, r.dy});
        // Every failure thrown above leaves the existing .orm and .dor untouched. The two files
        // are written one after the other, so a fault in the second write comes when the new .orm
        // is already in place.
        WriteOrientationFile(orm, accepted.Record);
        WriteResidualsFile(o.scan, dor);

        const int scale = o.scale;
        // Stays at its defaults without a scale; each use of it below is therefore guarded by
        // scale > 0.
        OrientationCheck check;
        if (scale > 0)
            check = CheckOrientation(points, accepted.Residuals, first, scale, o.limitMm);
        QJsonObject json{{"Orm", JsonText(orm)},
                         {"Dor", JsonText(ChangeFileExt(o.scan, ".dor"))},
                         {"Approximation", first ? 1 : 2},
                         {"Rms1", outcome.Fit.FirstRms},
                         {"Rms2", outcome.Fit.SecondRms},
                         {"StretchX", accepted.Record.StretchX},
                         {"StretchY", accepted.Record.StretchY},
                         {"PixelSize", accepted.Record.PixelSize}};
        if (scale > 0) {
            json["Scale"] = scale;
            json["LimitMm"] = o.limitMm;
            json["RmsMm"] = check.RmsMm;
        }
        QJsonArray list;
        for (size_t i = 0; i < accepted.Residuals.size(); ++i) {
            const ControlResidual& r = accepted.Residuals[i];
            QJsonObject p{{"Number", static_cast<int>(i + 1)}, {"dx", r.dx}, {"dy", r.dy}};
            if (scale > 0) {
                // The check's points run parallel to the residuals, so one index serves both.
                const PointCheck& pc = check.Points[i];
                p["dxMm"] = pc.dxMm;
                p["dyMm"] = pc.dyMm;
                p["Marked"] = pc.Marked;
                // Null marks a point for which no leave-one-out residual is available.
                p["LeaveOneOut"] = pc.LeaveOneOutOk
                                       ? QJsonValue(QJsonObject{
                                             {"dx", pc.LooDx}, {"dy", pc.LooDy}, {"Mm", pc.LooMm}})
                                       : QJsonValue(QJsonValue::Null);
            }
            list.append(p);
        }
        json["Points"] = list;
        if (scale > 0) {
            // Suspect is a zero-based index, negative when there is none. It is printed one higher
            // to match Number in the list: index 2 appears as 3. SuspectPointMessage takes the
            // index as it is.
            json["Suspect"] = check.Suspect < 0 ? QJsonValue(QJsonValue::Null)
                                                : QJsonValue(check.Suspect + 1);
            json["SuspectMessage"] =
                check.Suspect < 0 ? QJsonValue(QJsonValue::Null)
                                  : QJsonValue(JsonText(SuspectPointMessage(check.Suspect)));
        }
        // PrintJson throws if stdout cannot take the text; the orientation files are already
        // written by then.
        PrintJson(json);
        return 0;
    }
}

}  // namespace

// An option with an empty second field is a switch that Run tests with Has; the others name the
// value they take.
const CliCommand kOrientCommand{
    .Name = "orient",
    .Summary = "ориентирование растра по ориентирным точкам или углам его листа",
    .Synopsis = "РАСТР --points ФАЙЛ [--system 1942|1963 --scale N --sheet НОМЕНКЛАТУРА]\n"
                "       [--first|--second] [--limit ММ]",
    .Description =
        "ФАЙЛ содержит по ориентирной точке в строке (пустые строки и комментарии # \n"
        "пропускаются):\n"
        "  U V X Y   столбец и строка растра, затем X (на север) и Y (на восток) в метрах,\n"
        "            или\n"
        "  U V B L   столбец и строка растра, затем широта и долгота в градусах (когда\n"
        "            |B| <= 90 и |L| <= 360).\n"
        "С --sheet файл даёт положения U V четырёх углов листа на растре: 1 юго-западный,\n"
        "2 северо-западный, 3 северо-восточный, 4 юго-восточный, а координаты углов\n"
        "следуют из номенклатуры (нужны --system и --scale).\n"
        "Пишет .orm и .dor РАСТРА, как окно: приближение с меньшей СКО невязок (с --scale на\n"
        "бумаге; при равенстве первое) или то, что названо --first или --second, и выводит\n"
        "невязки в JSON: в метрах, а с --scale в миллиметрах бумаги, невязку каждой точки\n"
        "без её участия, точки сверх --limit и вероятно ошибочную точку; Rms1 и Rms2 — СКО\n"
        "обоих приближений в метрах.\n",
    .Options = {{"points", "ФАЙЛ", "ориентирные точки (обязателен)"},
                {"system", "1942|1963", "система разграфки листа"},
                {"scale", "N", "знаменатель масштаба карты"},
                {"sheet", "НОМЕНКЛАТУРА", "лист, углы которого даны в ФАЙЛЕ"},
                {"first", "", "первое приближение (подобие без растяжения)"},
                {"second", "", "второе приближение (с растяжением по X и Y)"},
                {"limit", "ММ", "допустимая невязка, мм бумаги (по умолчанию 0.3)"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli orient scan.jpg --points corners.txt --system 1942 --scale 10000 "
               "--sheet K-42-144-Г-г-4",
    .Run = Run,
};

}  // namespace travik
