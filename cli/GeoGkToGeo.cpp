// gk2geo X Y: a Gauss-Krüger point with a zone-prefixed easting to latitude and
// longitude, as the trapezium window's point conversion does it.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "geodesy/Angles.h"
#include "geodesy/Trapezium.h"
#include "platform/Error.h"

namespace travik {

namespace {

// Prints the point twice, first in decimal degrees and then as degrees, minutes and seconds, both
// from the same radians.
int Run(const CliArgs& args) {
    double v[2] = {0, 0};
    for (std::size_t i = 0; i < 2; ++i)
        if (!ParseNumberArg(args.Arg(i), v[i]))
            args.Fail("X и Y должны быть числами, а не '" + args.Arg(i) + "'");
    // Converted before the check because the zone number tested next comes out of the conversion;
    // nothing is printed until it has passed.
    const TrapeziumPoint p = ConvertTrapeziumPoint(v[0], v[1]);
    // An easting without a prefix, such as 243793.6, is below one million and is refused;
    // 12243793.6 carries zone 12 and passes.
    if (v[1] < 1000000 || p.Zone < 1 || p.Zone > 60) {
        char buf[64];
        // Fixed notation shows the easting as people write it, not with an exponent. snprintf cuts
        // an enormous number to fit the buffer.
        std::snprintf(buf, sizeof buf, "%.1f", v[1]);
        throw TravikError(std::string("Y должен нести номер зоны от 1 до 60 (дано ") + buf + ")");
    }
    const double deg = 180 / kPi;
    std::printf("B: %.10f\nL: %.10f\n", p.B * deg, p.L * deg);
    std::printf("B: %s\nL: %s\n", FormatPointAngle(p.B).c_str(), FormatPointAngle(p.L).c_str());
    return 0;
}

}  // namespace

const CliCommand kGkToGeoCommand{
    .Name = "gk2geo",
    .Summary = "X и Y Гаусса-Крюгера с номером зоны в широту и долготу",
    .Synopsis = "X Y",
    .Description =
        "X: на север, метры. Y: на восток с номером зоны и добавкой 500 км, метры\n"
        "(зона * 1000000 + 500000 + y), например 12243793.6 в 12-й зоне.\n"
        "Выводит B и L в десятичных градусах с десятью знаками, затем в градусах, минутах\n"
        "и секундах, как их пишет окно трапеции.\n",
    .Options = {},
    .MinArgs = 2,
    .MaxArgs = 2,
    .Example = "travik-cli gk2geo 4433921.0 12243793.6",
    .Run = Run,
};

}  // namespace travik
