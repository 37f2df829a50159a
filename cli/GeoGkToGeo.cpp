// gk2geo X Y: a Gauss-Krüger point with a zone-prefixed easting to latitude and
// longitude, as the trapezium window's point conversion does it.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/GeoArgs.h"
#include "geodesy/Angles.h"
#include "geodesy/Trapezium.h"

namespace travik {

namespace {
// Converts one zone-prefixed Gauss-Krüger point and prints its latitude and longitude twice, in
// decimal degrees and as formatted angles. Arguments that are not two numbers return 2, an
// unusable zone returns 1.
constexpr const char* kUsage =
    "usage: travik-cli gk2geo X Y\n"
    "  X: northing, metres. Y: easting with the zone prefix and the false easting,\n"
    "  metres (zone * 1000000 + 500000 + y), e.g. 12243793.6 in zone 12.\n"
    "  Prints B and L in decimal degrees with ten decimals, then as degrees, minutes\n"
    "  and seconds the way the trapezium window writes them.\n";
}

int CmdGkToGeo(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    double v[2] = {0, 0};
    if (args.size() != 2 || !ParseNumberArg(args[0], v[0]) || !ParseNumberArg(args[1], v[1])) {
        std::fprintf(stderr, "gk2geo: X and Y must be two numbers\n%s", kUsage);
        return 2;
    }
    const TrapeziumPoint p = ConvertTrapeziumPoint(v[0], v[1]);
    // The zone is known only after the conversion, so it is checked here, before anything is
    // printed. An easting of 12243793.6 passes the lower limit, while 243793.6 has no prefix and
    // is refused whatever zone came back.
    if (v[1] < 1000000 || p.Zone < 1 || p.Zone > 60) {
        std::fprintf(stderr, "gk2geo: Y must carry a zone prefix of 1 to 60 (got %.1f)\n", v[1]);
        return 1;
    }
    // B and L come back in radians; FormatPointAngle takes them as they are.
    const double deg = 180 / kPi;
    std::printf("B: %.10f\nL: %.10f\n", p.B * deg, p.L * deg);
    std::printf("B: %s\nL: %s\n", FormatPointAngle(p.B).c_str(), FormatPointAngle(p.L).c_str());
    return 0;
}

}  // namespace travik
