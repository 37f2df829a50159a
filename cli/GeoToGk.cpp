// geo2gk --lon0 DEG B L: geodetic latitude and longitude to Gauss-Krüger x and y.
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/GeoArgs.h"
#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"

namespace travik {

namespace {
// Converts one latitude and longitude to Gauss-Krüger x and y about an axial meridian given by the
// user. The numbers are read in degrees, checked, turned into radians for GeodeticToGauss and
// printed in metres.
constexpr const char* kUsage =
    "usage: travik-cli geo2gk --lon0 DEG B L\n"
    "  B, L: latitude and longitude, decimal degrees (Krasovsky 1940 ellipsoid).\n"
    "  --lon0 DEG: the axial meridian of the zone, decimal degrees.\n"
    "  Prints x (northing) and y (easting from the axial meridian, no false easting)\n"
    "  in metres with four decimals.\n";
}

int CmdGeoToGk(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    double lon0 = 0, values[2] = {0, 0};
    bool haveLon0 = false;
    // Counts the coordinates read so far and is also the index of the next free slot: B goes to
    // values[0], L to values[1]. A third number finds no slot and is refused.
    int positional = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tested before the coordinates, so --lon0 may stand anywhere among them. There is no test
        // for a leading '-', which lets a negative latitude such as -12.5 through as a number.
        if (a == "--lon0") {
            if (i + 1 >= args.size() || !ParseNumberArg(args[i + 1], lon0)) {
                std::fprintf(stderr, "geo2gk: --lon0 needs a number of degrees\n%s", kUsage);
                return 2;
            }
            haveLon0 = true;
            ++i;
        } else if (positional < 2 && ParseNumberArg(a, values[positional])) {
            ++positional;
        } else {
            std::fprintf(stderr, "geo2gk: unexpected argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (!haveLon0 || positional != 2) {
        std::fprintf(stderr, "geo2gk: B, L and --lon0 are all required\n%s", kUsage);
        return 2;
    }
    const double b = values[0], l = values[1];
    // Both poles are refused along with everything beyond them: 89.9 passes, 90 and -90 do not.
    if (!(std::fabs(b) < 90)) {
        std::fprintf(stderr, "geo2gk: latitude %g is outside -90..90 (poles excluded)\n", b);
        return 1;
    }
    const double deg = kPi / 180;
    const GaussXY g = GeodeticToGauss(b * deg, l * deg, lon0 * deg);
    std::printf("x: %.4f\ny: %.4f\n", g.x, g.y);
    return 0;
}

}  // namespace travik
