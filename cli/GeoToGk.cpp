// geo2gk --lon0 DEG B L: geodetic latitude and longitude to Gauss-Krüger x and y.
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"
#include "platform/Error.h"

namespace travik {

namespace {

// Reads one positional argument as a number. The name in what goes into the refusal, so the user
// learns which of the two was wrong.
double NumberArg(const CliArgs& args, std::size_t i, const char* what) {
    double v = 0;
    if (!ParseNumberArg(args.Arg(i), v)) args.Fail(std::string(what) + " '" + args.Arg(i) + "': не число");
    return v;
}

int Run(const CliArgs& args) {
    // An optional, because 0 is a proper meridian: only a missing option is refused, not a zero
    // value.
    const std::optional<double> lon0 = args.Number("lon0");
    if (!lon0) args.Fail("не указан параметр --lon0");
    const double b = NumberArg(args, 0, "B"), l = NumberArg(args, 1, "L");
    // Strictly below 90, so 89.9 passes and 90 does not. The message quotes the latitude as it was
    // typed.
    if (!(std::fabs(b) < 90))
        throw TravikError("широта " + args.Arg(0) + " вне -90..90 (полюса исключены)");
    // GeodeticToGauss is given radians for its three angles: 55.75 degrees goes in as about 0.973.
    const double deg = kPi / 180;
    const GaussXY g = GeodeticToGauss(b * deg, l * deg, *lon0 * deg);
    std::printf("x: %.4f\ny: %.4f\n", g.x, g.y);
    return 0;
}

}  // namespace

// Two positional arguments, latitude first; Run reads both by position.
const CliCommand kGeoToGkCommand{
    .Name = "geo2gk",
    .Summary = "широта и долгота в x и y Гаусса-Крюгера",
    .Synopsis = "--lon0 ГРАД B L",
    .Description =
        "B, L: широта и долгота, десятичные градусы (эллипсоид Красовского 1940 г.).\n"
        "Выводит x (на север) и y (на восток от осевого меридиана, без добавки 500 км)\n"
        "в метрах с четырьмя знаками после точки.\n",
    .Options = {{"lon0", "ГРАД", "осевой меридиан зоны, десятичные градусы (обязателен)"}},
    .MinArgs = 2,
    .MaxArgs = 2,
    .Example = "travik-cli geo2gk --lon0 39 55.75 37.6",
    .Run = Run,
};

}  // namespace travik
