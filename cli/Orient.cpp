// orient SCAN --points FILE [--system 1942|1963 --scale N --sheet NOM] [--first]
// [--limit MM]: the orientation of a scan from control points given in a text file, or from
// the four corners of a named sheet, written as the window writes it (".orm" and ".dor"
// beside the scan), with the residuals, also in millimetres of paper, as JSON.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/GeoArgs.h"
#include "geodesy/Angles.h"
#include "geodesy/SheetOrientation.h"
#include "model/OrientationFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {
// Reads the control points as rows of numbers, fits an orientation to them, writes the .orm and
// .dor beside the scan and prints the residuals as one JSON object. The rows become points in one
// of two ways: with a sheet they supply only the raster positions of its corners, otherwise each
// row is a whole point. The existing .orm, if any, feeds the computation before it is replaced.
// Bad arguments return 2 through Usage; faults in the data are thrown as TravikError, caught in
// CmdOrient and turned into 1.
constexpr const char* kUsage =
    "usage: travik-cli orient SCAN --points FILE [--system 1942|1963 --scale N --sheet NOM]\n"
    "                         [--first] [--limit MM]\n"
    "  FILE holds one control point a line (blank lines and # comments are skipped):\n"
    "    U V X Y   raster column and row, then X (north) and Y (east) in metres, or\n"
    "    U V B L   raster column and row, then latitude and longitude in degrees (taken\n"
    "              as such when |B| <= 90 and |L| <= 360).\n"
    "  With --sheet the file gives the raster positions U V of the sheet's four corners,\n"
    "  1 south-west, 2 north-west, 3 north-east, 4 south-east, and the corners' coordinates\n"
    "  come from the nomenclature (--system and --scale needed).\n"
    "  Writes SCAN's .orm and .dor as the window does (second approximation, or the first\n"
    "  with --first) and prints the residuals as JSON: metres, and with --scale millimetres\n"
    "  of paper, each point's leave-one-out residual, the points over --limit (default 0.3\n"
    "  mm) and the point probably clicked wrong.\n";

struct Options {
    std::string scan, points, sheet;
    // Zero means the option was not given. --sheet needs both values; a scale without a sheet is
    // also accepted and turns on the millimetre figures.
    int system = 0, scale = 0;
    bool first = false;
    double limitMm = kDefaultResidualLimitMm;
};

// Returns the exit status so that a caller can report and leave in one statement. The 2 keeps a
// wrong command line apart from the 1 of a data fault.
int Usage(const std::string& what) {
    std::fprintf(stderr, "orient: %s\n%s", what.c_str(), kUsage);
    return 2;
}

// The numbers of each line of the points file that holds any.
std::vector<std::vector<double>> ReadNumberLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw TravikError(path + ": не удалось открыть файл");
    std::vector<std::vector<double>> lines;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in the message is the line's place in
        // the file.
        ++number;
        // Cuts from the first # to the end, so a comment may also follow numbers: "10 20 # corner"
        // gives the two values 10 and 20.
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
        // Rows without numbers are dropped, so an index into the result counts points, not lines
        // of the file. The messages in CmdOrient about a corner or a point use that count.
        if (!values.empty()) lines.push_back(std::move(values));
    }
    return lines;
}

ControlPoint FromLine(const std::vector<double>& v) {
    ControlPoint p;
    p.u = v[0];
    p.v = v[1];
    if (std::fabs(v[2]) <= 90 && std::fabs(v[3]) <= 360) {
        p.Kind = kCoordGeographic;
        p.X = v[2] * kPi / 180;
        p.Y = v[3] * kPi / 180;
        p.LongitudeDegrees = std::floor(v[3]);
    } else {
        p.X = v[2];
        p.Y = v[3];
    }
    return p;
}

std::string Field(const char* name, double value) {
    return std::string("\"") + name + "\": " + JsonNumber(value);
}

}  // namespace

int CmdOrient(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches no branch that takes one, and ends
        // up as an unexpected argument.
        const bool hasValue = i + 1 < args.size();
        if (a == "--points" && hasValue) {
            o.points = args[++i];
        } else if (a == "--sheet" && hasValue) {
            o.sheet = args[++i];
        } else if (a == "--system" && hasValue) {
            const std::string& s = args[++i];
            if (s != "1942" && s != "1963") return Usage("--system is 1942 or 1963");
            o.system = s == "1942" ? 1942 : 1963;
        } else if (a == "--scale" && hasValue) {
            if (!ParseIntArg(args[++i], o.scale)) return Usage("--scale needs a positive integer");
        } else if (a == "--limit" && hasValue) {
            // Written as !(x > 0) rather than x <= 0 so that a NaN is refused as well.
            if (!ParseNumberArg(args[++i], o.limitMm) || !(o.limitMm > 0))
                return Usage("--limit needs a positive number of millimetres");
        } else if (a == "--first") {
            o.first = true;
        } else if (o.scan.empty() && !a.empty() && a[0] != '-') {
            o.scan = a;
        } else {
            return Usage("unexpected argument '" + a + "'");
        }
    }
    if (o.scan.empty()) return Usage("SCAN is missing");
    if (o.points.empty()) return Usage("--points is missing");
    if (!o.sheet.empty() && (o.system == 0 || o.scale == 0))
        return Usage("--sheet needs --system and --scale");

    try {
        const std::vector<std::vector<double>> lines = ReadNumberLines(o.points);
        std::vector<ControlPoint> points;
        if (!o.sheet.empty()) {
            const NomenclatureResult nom = o.system == 1942
                                               ? ParseNomenclature1942(o.scale, o.sheet)
                                               : ParseNomenclature1963(o.scale, o.sheet);
            // Tested before nom.Ok, so a scale that is not offered is reported as a wrong argument
            // with status 2, whatever the nomenclature parser said.
            const bool offered =
                o.system == 1942 ? IsSheetScale1942(o.scale) : IsSheetScale1963(o.scale);
            if (!offered) return Usage("the scale 1:" + std::to_string(o.scale) + " is not offered");
            if (!nom.Ok) throw TravikError(nom.Message);
            if (lines.size() != 4)
                throw TravikError(o.points + ": нужны 4 угла рамки, по строке \"U V\" на угол");
            points = SheetCornerPoints(nom.Sheet);
            // Row i belongs to corner i, so the order of the rows matters. Only u and v are
            // overwritten; the ground coordinates stay as SheetCornerPoints set them.
            for (size_t i = 0; i < 4; ++i) {
                if (lines[i].size() != 2)
                    throw TravikError(o.points + ": угол " + std::to_string(i + 1) +
                                      ": нужны два числа, U и V");
                points[i].u = lines[i][0];
                points[i].v = lines[i][1];
            }
        } else {
            for (size_t i = 0; i < lines.size(); ++i) {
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
        // Stays default-constructed when the scan has no .orm yet.
        OrientationRecord current;
        if (FileExists(orm)) current = ReadOrientationFile(orm);
        const OrientationOutcome outcome = ComputeOrientation(points, current, kGridPointLimit);
        if (!outcome.Ok) throw TravikError(outcome.Message);
        const AcceptedOrientation accepted = AcceptOrientation(outcome.Fit, o.first);

        std::vector<Residual> dor;
        // The .dor takes only dx and dy of each residual, in the order of the points.
        for (const ControlResidual& r : accepted.Residuals) dor.push_back({r.dx, r.dy});
        // Both files are written only after the fit has succeeded, so a failed computation leaves
        // the earlier .orm and .dor as they were.
        WriteOrientationFile(orm, accepted.Record);
        WriteResidualsFile(o.scan, dor);

        const int scale = o.scale;
        OrientationCheck check;
        // Without a scale the check stays empty. Each later use of it sits behind the same scale >
        // 0 test, and a new use must do so too, or check.Points[i] would read past the end.
        if (scale > 0)
            check = CheckOrientation(points, accepted.Residuals, o.first, scale, o.limitMm);
        std::string json = "{\"Orm\": " + JsonString(orm) +
                           ", \"Dor\": " + JsonString(ChangeFileExt(o.scan, ".dor")) +
                           ", \"Approximation\": " + (o.first ? "1" : "2") + ", " +
                           Field("StretchX", accepted.Record.StretchX) + ", " +
                           Field("StretchY", accepted.Record.StretchY) + ", " +
                           Field("PixelSize", accepted.Record.PixelSize);
        if (scale > 0)
            json += ", \"Scale\": " + std::to_string(scale) + ", " + Field("LimitMm", o.limitMm) +
                    ", " + Field("RmsMm", check.RmsMm);
        json += ", \"Points\": [";
        for (size_t i = 0; i < accepted.Residuals.size(); ++i) {
            const ControlResidual& r = accepted.Residuals[i];
            if (i) json += ", ";
            json += "{\"Number\": " + std::to_string(i + 1) + ", " + Field("dx", r.dx) + ", " +
                    Field("dy", r.dy);
            if (scale > 0) {
                // Relies on check.Points running parallel to accepted.Residuals, one entry for
                // each point in the same order.
                const PointCheck& pc = check.Points[i];
                json += ", " + Field("dxMm", pc.dxMm) + ", " + Field("dyMm", pc.dyMm) +
                        ", \"Marked\": " + (pc.Marked ? "true" : "false") + ", \"LeaveOneOut\": ";
                // A point without a valid leave-one-out result gets null, so the key is present
                // either way.
                json += pc.LeaveOneOutOk ? "{" + Field("dx", pc.LooDx) + ", " +
                                               Field("dy", pc.LooDy) + ", " +
                                               Field("Mm", pc.LooMm) + "}"
                                         : std::string("null");
            }
            json += "}";
        }
        json += "]";
        if (scale > 0) {
            json += ", \"Suspect\": ";
            // Suspect is a zero-based index, negative when no point stands out. It is printed plus
            // one to match "Number": index 2 appears as 3. SuspectPointMessage is given the index
            // itself.
            json += check.Suspect < 0 ? "null, \"SuspectMessage\": null"
                                      : std::to_string(check.Suspect + 1) +
                                            ", \"SuspectMessage\": " +
                                            JsonString(SuspectPointMessage(check.Suspect));
        }
        json += "}\n";
        // The text is printed in one go at the end, so a fault thrown earlier leaves stdout empty
        // instead of holding half an object.
        std::fputs(json.c_str(), stdout);
        return 0;
    } catch (const TravikError& e) {
        std::fprintf(stderr, "orient: %s\n", e.what());
        return 1;
    }
}

}  // namespace travik
