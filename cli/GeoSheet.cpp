// sheet --system 1942|1963 --scale N NOMENCLATURE [--json]: the corners of a map sheet
// in geographic and Gauss-Krüger coordinates, its zone and the sides on paper.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/GeoArgs.h"
#include "geodesy/Angles.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/Trapezium.h"

namespace travik {

namespace {
// Looks up a map sheet by its nomenclature and prints its corners, zone and paper sides as text or
// JSON. CmdSheet reads the arguments, checks the system, then the scale against that system, then
// the name, and lets the matching parser turn the name into a sheet. ComputeTrapezium works from
// that sheet, and both printers only format its result.
constexpr const char* kUsage =
    "usage: travik-cli sheet --system 1942|1963 --scale N NOMENCLATURE [--json]\n"
    "  --scale N: 1000000, 500000, 200000, 100000, 50000, 25000 or 10000 (the 1963\n"
    "  system from 100000 on). NOMENCLATURE: e.g. K-42-144-А-а-1 or 25-41-Б (UTF-8).\n"
    "  Prints the four corners (1 south-west, 2 north-west, 3 north-east, 4 south-east)\n"
    "  with B, L, X and Y, the axial meridian, the zone and the sides on paper in cm,\n"
    "  as the trapezium window writes them; --json gives decimal degrees and metres.\n";

// Corner angles stay in radians for FormatCornerAngle; only the axial meridian is converted here.
// The zone goes to FormatCornerY along with Y, since the corner holds Y without its prefix.
// Corners are stored from 0 and printed from 1, which is the numbering the side labels such as
// "north 2-3" refer to.
void PrintText(const std::string& name, int scale, const Trapezium& t) {
    std::printf("%s\n%s\n", NomenclatureCaption(name).c_str(), ScaleCaption(scale).c_str());
    std::printf("axial meridian: %.0f\nzone: %.0f\n", t.SheetAxialMeridian * 180 / kPi,
                t.SheetZone);
    for (int i = 0; i < 4; ++i) {
        const TrapeziumCorner& c = t.Corner[i];
        std::printf("%d  B %s  L %s  X %s  Y %s\n", i + 1, FormatCornerAngle(c.B).c_str(),
                    FormatCornerAngle(c.L).c_str(), FormatCornerX(c.X).c_str(),
                    FormatCornerY(t.SheetZone, c.Y).c_str());
    }
    std::printf("north 2-3: %s\nsouth 1-4: %s\nwest 1-2: %s\ndiagonal 2-4: %s\n",
                FormatSideCm(t.NorthCm).c_str(), FormatSideCm(t.SouthCm).c_str(),
                FormatSideCm(t.WestCm).c_str(), FormatSideCm(t.DiagonalCm).c_str());
}

// Builds the whole object in one string. Angles are turned from radians into degrees, and numbers
// go through JsonNumber, which writes a decimal point in any locale and loses no digits. With zone
// 12 and a corner Y of 243793.6, the Y written is 12 * 1000000 + 243793.6 = 12243793.6.
void PrintJson(int system, const std::string& name, int scale, const Trapezium& t) {
    const double deg = 180 / kPi;
    std::string s = "{\"System\": " + std::to_string(system) +
                    ", \"Scale\": " + std::to_string(scale) +
                    ", \"Nomenclature\": " + JsonString(name) +
                    ", \"SheetAxialMeridian\": " + JsonNumber(t.SheetAxialMeridian * deg) +
                    ", \"SheetZone\": " + JsonNumber(t.SheetZone) + ", \"Corners\": [";
    for (int i = 0; i < 4; ++i) {
        const TrapeziumCorner& c = t.Corner[i];
        if (i) s += ", ";
        // Y carries the zone prefix, as the point conversion reads it back.
        s += "{\"Corner\": " + std::to_string(i + 1) + ", \"B\": " + JsonNumber(c.B * deg) +
             ", \"L\": " + JsonNumber(c.L * deg) + ", \"X\": " + JsonNumber(c.X) +
             ", \"Y\": " + JsonNumber(t.SheetZone * 1000000 + c.Y) + "}";
    }
    s += "], \"SidesCm\": {\"North\": " + JsonNumber(t.NorthCm) +
         ", \"South\": " + JsonNumber(t.SouthCm) + ", \"West\": " + JsonNumber(t.WestCm) +
         ", \"Diagonal\": " + JsonNumber(t.DiagonalCm) + "}}\n";
    // Written with fputs because the text contains the user's nomenclature, in which a percent
    // sign would act as a format directive for printf.
    std::fputs(s.c_str(), stdout);
}

}  // namespace

int CmdSheet(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Zero marks an option not given. ParseIntArg accepts only positive numbers, so no argument
    // can produce it, and the checks after the loop refuse it.
    int system = 0, scale = 0;
    bool json = false, haveName = false;
    std::string name;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--system" || a == "--scale") {
            int v = 0;
            if (i + 1 >= args.size() || !ParseIntArg(args[i + 1], v)) {
                std::fprintf(stderr, "sheet: %s needs a number\n%s", a.c_str(), kUsage);
                return 2;
            }
            (a == "--system" ? system : scale) = v;
            // Steps over the value just read, which would otherwise be taken for the nomenclature
            // on the next turn.
            ++i;
        } else if (a == "--json") {
            json = true;
        } else if (!haveName && (a.empty() || a[0] != '-' || a.size() == 1)) {
            // An empty argument or a lone "-" is also taken as the name and left for the parser to
            // judge. That is why haveName records its presence and name.empty() is not used.
            name = a;
            haveName = true;
        } else {
            std::fprintf(stderr, "sheet: unexpected argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (system != 1942 && system != 1963) {
        std::fprintf(stderr, "sheet: --system must be 1942 or 1963\n%s", kUsage);
        return 2;
    }
    // The two systems offer different scales, so the system must already be known to be valid
    // here.
    if (system == 1942 ? !IsSheetScale1942(scale) : !IsSheetScale1963(scale)) {
        std::fprintf(stderr, "sheet: scale %d is not offered for the %d system\n%s", scale, system,
                     kUsage);
        return 2;
    }
    if (!haveName) {
        std::fprintf(stderr, "sheet: the nomenclature is missing\n%s", kUsage);
        return 2;
    }
    const NomenclatureResult r =
        system == 1942 ? ParseNomenclature1942(scale, name) : ParseNomenclature1963(scale, name);
    // A name the parser rejects returns 1 with the parser's own message, unlike the usage errors
    // above, which return 2. Sheet is used only after this test.
    if (!r.Ok) {
        std::fprintf(stderr, "%s\n", r.Message.c_str());
        return 1;
    }
    const Trapezium t = ComputeTrapezium(r.Sheet, scale);
    if (json)
        PrintJson(system, name, scale, t);
    else
        PrintText(name, scale, t);
    return 0;
}

}  // namespace travik
