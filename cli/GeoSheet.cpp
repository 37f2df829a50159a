// sheet --system 1942|1963 --scale N NOMENCLATURE [--json]: the corners of a map sheet
// in geographic and Gauss-Krüger coordinates, its zone and the sides on paper.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "geodesy/Angles.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/Trapezium.h"

namespace travik {

namespace {
// The text form hands the angles to the formatters in radians, as ComputeTrapezium gives them;
// only the axial meridian is turned into degrees here.
void PrintText(const std::string& name, int scale, const Trapezium& t) {
    std::printf("%s\n%s\n", NomenclatureCaption(name).c_str(), ScaleCaption(scale).c_str());
    std::printf("axial meridian: %.0f\nzone: %.0f\n", t.SheetAxialMeridian * 180 / kPi,
                t.SheetZone);
    // The corners are printed from 1, and the side names below use those numbers: "north 2-3"
    // joins Corner[1] and Corner[2].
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

// The JSON form gives the values unrounded, with angles in decimal degrees, where PrintText gives
// them as the trapezium window writes them.
void PrintJsonSheet(int system, const std::string& name, int scale, const Trapezium& t) {
    const double deg = 180 / kPi;
    QJsonArray corners;
    for (int i = 0; i < 4; ++i) {
        // Nothing but the zone is added to Y: zone 12 with a c.Y of 243793.6 comes out as
        // 12243793.6. FormatCornerY takes the same two values in the text form.
        const TrapeziumCorner& c = t.Corner[i];
        // Y carries the zone prefix, as the point conversion reads it back.
        corners.append(QJsonObject{{"Corner", i + 1},
                                   {"B", c.B * deg},
                                   {"L", c.L * deg},
                                   {"X", c.X},
                                   {"Y", t.SheetZone * 1000000 + c.Y}});
    }
    // System appears only in this form, so PrintText has no parameter for it.
    PrintJson(QJsonObject{
        {"System", system},
        {"Scale", scale},
        {"Nomenclature", JsonText(name)},
        {"SheetAxialMeridian", t.SheetAxialMeridian * deg},
        {"SheetZone", t.SheetZone},
        {"Corners", corners},
        {"SidesCm", QJsonObject{{"North", t.NorthCm},
                                {"South", t.SouthCm},
                                {"West", t.WestCm},
                                {"Diagonal", t.DiagonalCm}}},
    });
}

// Checks the system, then the scale against that system, then the sheet name, since each check
// depends on the one before it.
int Run(const CliArgs& args) {
    // The default of 0 lies outside the permitted 1 to 1000000000, so it can only mean that the
    // option was left out. The Has tests below then name the missing option before either value is
    // used.
    const int system = args.Int("system", 1, 1000000000, 0);
    const int scale = args.Int("scale", 1, 1000000000, 0);
    if (!args.Has("system")) args.Fail("не указан параметр --system");
    if (!args.Has("scale")) args.Fail("не указан параметр --scale");
    // Has to come before the choices below, which treat whatever is not 1942 as 1963.
    if (system != 1942 && system != 1963) args.Fail("--system: система 1942 или 1963");
    // Each system has its own set of sheet scales, so one that suits 1942 may be refused for 1963;
    // 1:1000000 is an example.
    if (system == 1942 ? !IsSheetScale1942(scale) : !IsSheetScale1963(scale))
        args.Fail("--scale: масштаб 1:" + std::to_string(scale) + " не предусмотрен для системы " +
                  std::to_string(system) + " г.");
    const std::string& name = args.Arg(0);
    // The scale goes in with the name, so the name is read as a sheet of that scale and not on its
    // own.
    const NomenclatureResult r =
        system == 1942 ? ParseNomenclature1942(scale, name) : ParseNomenclature1963(scale, name);
    // Sheet is used only after this test; on failure the parser's own message is what the user
    // sees.
    if (!r.Ok) throw TravikError(r.Message);
    const Trapezium t = ComputeTrapezium(r.Sheet, scale);
    if (args.Has("json"))
        PrintJsonSheet(system, name, scale, t);
    else
        PrintText(name, scale, t);
    return 0;
}

}  // namespace

// One positional argument, the sheet name. Both options are mandatory, but that is enforced in
// Run, not by this record.
const CliCommand kSheetCommand{
    .Name = "sheet",
    .Summary = "углы, зона и стороны листа карты по его номенклатуре",
    .Synopsis = "--system 1942|1963 --scale N НОМЕНКЛАТУРА [--json]",
    .Description =
        "НОМЕНКЛАТУРА: например K-42-144-А-а-1 или 25-41-Б (UTF-8). Выводит четыре угла\n"
        "(1 юго-западный, 2 северо-западный, 3 северо-восточный, 4 юго-восточный) с B, L,\n"
        "X и Y, осевой меридиан, зону и стороны на бумаге в см, как их пишет окно\n"
        "трапеции; с --json: десятичные градусы и метры.\n",
    .Options = {{"system", "1942|1963", "система разграфки (обязательна)"},
                {"scale", "N",
                 "масштаб 1:N: 1000000, 500000, 200000, 100000, 50000, 25000 или 10000 (в системе "
                 "1963 г. от 100000) (обязателен)"},
                {"json", "", "вывод одним объектом JSON"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli sheet --system 1942 --scale 100000 K-42-13 --json",
    .Run = Run,
};

}  // namespace travik
