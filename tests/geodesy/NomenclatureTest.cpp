/*
 * Turns map sheet names of the 1942 and 1963 systems into sheet corners, then into plane
 * coordinates, side lengths and the printed texts. A parser gives a result with Ok, a message and
 * a sheet; the sheet is read only after Ok, and ComputeTrapezium takes it together with the scale.
 * Corners run clockwise from the south-west: 0 south-west, 1 north-west, 2 north-east, 3
 * south-east. Angles are held in radians and compared in arc seconds. The last test goes the other
 * way, from a plane point with its zone prefix back to latitude and longitude.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/Trapezium.h"

namespace travik {
namespace {

// Edges in whole arc seconds, compared within a thousandth of a second.
double Sec(double d, double m, double s = 0) { return d * 3600 + m * 60 + s; }
// A right angle gives 90 * 3600 = 324000, the same unit Sec builds from degrees, minutes and
// seconds.
double ToSec(double radians) { return radians * 180 / kPi * 3600; }

// The expected sheet. For K-42, K is the 11th letter, so the north edge is 11 * 4 = 44 degrees;
// column 42 ends at (42 - 30) * 6 = 72 degrees and lies in zone 12, with the axial meridian at 12
// * 6 - 3 = 69. By the same count column 30 gives zone 0 and meridian -3.
struct SheetCase {
    int system;
    int scale;
    const char* name;
    double south, north, west, east;  // arc seconds
    double axialDeg, zone;
};

// Numbered sheets run west to east in rows from the north. At 1:100 000 a row holds 12 sheets of
// 20' by 30', so number 13 starts the second row, 20' further south. At 1:200 000 a row holds 6
// sheets of 40' by 1 degree, so number 8 is the second sheet of the second row.
TEST(Nomenclature, SheetsOfBothSystems) {
    // Letters and the last digit each halve both sides, in the order north-west, north-east,
    // south-west, south-east. In the 1963 cases the first number counts 20' steps north and the
    // second 30' steps east: from 19-38 to 25-41 is 6 * 20' = 2 degrees of latitude and 3 * 30' =
    // 1 degree 30' of longitude.
    const SheetCase cases[] = {
        {1942, 1000000, "K-42", Sec(40, 0), Sec(44, 0), Sec(66, 0), Sec(72, 0), 69, 12},
        {1942, 1000000, "k-42", Sec(40, 0), Sec(44, 0), Sec(66, 0), Sec(72, 0), 69, 12},
        {1942, 1000000, "N-37", Sec(52, 0), Sec(56, 0), Sec(36, 0), Sec(42, 0), 39, 7},
        {1942, 500000, "K-42-А", Sec(42, 0), Sec(44, 0), Sec(66, 0), Sec(69, 0), 69, 12},
        {1942, 500000, "K-42-Б", Sec(42, 0), Sec(44, 0), Sec(69, 0), Sec(72, 0), 69, 12},
        {1942, 500000, "K-42-В", Sec(40, 0), Sec(42, 0), Sec(66, 0), Sec(69, 0), 69, 12},
        {1942, 500000, "K-42-Г", Sec(40, 0), Sec(42, 0), Sec(69, 0), Sec(72, 0), 69, 12},
        {1942, 200000, "K-42-1", Sec(43, 20), Sec(44, 0), Sec(66, 0), Sec(67, 0), 69, 12},
        {1942, 200000, "K-42-8", Sec(42, 40), Sec(43, 20), Sec(67, 0), Sec(68, 0), 69, 12},
        {1942, 200000, "K-42-36", Sec(40, 0), Sec(40, 40), Sec(71, 0), Sec(72, 0), 69, 12},
        {1942, 100000, "K-42-1", Sec(43, 40), Sec(44, 0), Sec(66, 0), Sec(66, 30), 69, 12},
        {1942, 100000, "K-42-12", Sec(43, 40), Sec(44, 0), Sec(71, 30), Sec(72, 0), 69, 12},
        {1942, 100000, "K-42-13", Sec(43, 20), Sec(43, 40), Sec(66, 0), Sec(66, 30), 69, 12},
        {1942, 100000, "K-42-144", Sec(40, 0), Sec(40, 20), Sec(71, 30), Sec(72, 0), 69, 12},
        {1942, 50000, "K-42-144-А", Sec(40, 10), Sec(40, 20), Sec(71, 30), Sec(71, 45), 69, 12},
        {1942, 50000, "K-42-144-Г", Sec(40, 0), Sec(40, 10), Sec(71, 45), Sec(72, 0), 69, 12},
        {1942, 25000, "K-42-144-Г-б", Sec(40, 5), Sec(40, 10), Sec(71, 52, 30), Sec(72, 0), 69, 12},
        {1942, 25000, "K-42-144-Г-в", Sec(40, 0), Sec(40, 5), Sec(71, 45), Sec(71, 52, 30), 69, 12},
        {1942, 10000, "K-42-144-Г-г-4", Sec(40, 0), Sec(40, 2, 30), Sec(71, 56, 15), Sec(72, 0), 69,
         12},
        {1942, 10000, "K-42-1-А-а-1", Sec(43, 57, 30), Sec(44, 0), Sec(66, 0), Sec(66, 3, 45), 69,
         12},
        // Column 30 lies west of Greenwich: negative longitudes keep their sign.
        {1942, 100000, "M-30-1", Sec(51, 40), Sec(52, 0), -Sec(6, 0), -Sec(5, 30), -3, 0},
        {1963, 100000, "25-41", Sec(36, 30), Sec(36, 50), Sec(57, 29), Sec(57, 59), 57, 10},
        {1963, 100000, "19-38", Sec(34, 30), Sec(34, 50), Sec(55, 59), Sec(56, 29), 57, 10},
        {1963, 100000, "30-50", Sec(38, 10), Sec(38, 30), Sec(61, 59), Sec(62, 29), 63, 11},
        {1963, 50000, "25-41-Б", Sec(36, 40), Sec(36, 50), Sec(57, 44), Sec(57, 59), 57, 10},
        {1963, 10000, "25-41-В-а-3", Sec(36, 35), Sec(36, 37, 30), Sec(57, 29), Sec(57, 32, 45), 57,
         10},
        {1963, 100000, "40-75", Sec(41, 30), Sec(41, 50), Sec(74, 29), Sec(74, 59), 75, 13},
    };
    for (const SheetCase& c : cases) {
        const NomenclatureResult r = c.system == 1942 ? ParseNomenclature1942(c.scale, c.name)
                                                      : ParseNomenclature1963(c.scale, c.name);
        // Stops the test on a refused name, since the corners read below mean something only when
        // Ok is set.
        ASSERT_TRUE(r.Ok) << c.name << ": " << r.Message;
        // Points into r, so it is good only within this pass of the loop.
        const SheetCorner* k = r.Sheet.Corner;
        const double tol = 1e-6;
        EXPECT_NEAR(ToSec(k[0].B), c.south, tol) << c.name;
        EXPECT_NEAR(ToSec(k[1].B), c.north, tol) << c.name;
        EXPECT_NEAR(ToSec(k[0].L), c.west, tol) << c.name;
        EXPECT_NEAR(ToSec(k[2].L), c.east, tol) << c.name;
        // The corners on one edge share it exactly.
        EXPECT_EQ(k[0].B, k[3].B);
        // Exact equality matters to neighbours: an edge computed separately for each corner could
        // differ in the last bits.
        EXPECT_EQ(k[1].B, k[2].B);
        EXPECT_EQ(k[0].L, k[1].L);
        EXPECT_EQ(k[2].L, k[3].L);
        EXPECT_NEAR(r.Sheet.SheetAxialMeridian * 180 / kPi, c.axialDeg, 1e-12) << c.name;
        EXPECT_EQ(r.Sheet.SheetZone, c.zone) << c.name;
    }
}

// The cases stand on both sides of the limits. Columns 29 and 61 are refused in the 1942 system;
// in the 1963 one row 18 and columns 37 and 76 are refused, while 19, 38 and 75 pass in the table
// above. A name with too few parts is told that it does not suit the scale, and a wrong letter or
// number gets a message of its own. Letters that look alike in Latin and Cyrillic are kept apart.
TEST(Nomenclature, EachFaultHasItsMessage) {
    struct Case {
        int system, scale;
        const char* name;
        const char* message;
    } cases[] = {
        {1942, 100000, "", "Первая буква должна быть латинская"},
        {1942, 100000, "К-42-1", "Первая буква должна быть латинская"},  // Cyrillic К
        {1942, 100000, "[-42-1", "Первая буква должна быть латинская"},
        {1942, 1000000, "Z-42", "Ошибка в номенклатуре масштаба 1:1 000 000"},
        {1942, 1000000, "K-29", "Ошибка в номенклатуре масштаба 1:1 000 000"},
        {1942, 1000000, "K-4", "Ошибка в номенклатуре масштаба 1:1 000 000"},
        {1942, 1000000, "K-61", "Ошибка в номенклатуре масштаба 1:1 000 000"},
        {1942, 500000, "K-42", "Номенклатура не соответствует масштабу"},
        {1942, 500000, "K-42-Д", "Буква должна быть русская(А,Б,В,Г-заглавная"},
        {1942, 500000, "K-42-A", "Буква должна быть русская(А,Б,В,Г-заглавная"},  // Latin A
        {1942, 500000, "K-42-АБ", "Буква должна быть русская(А,Б,В,Г-заглавная"},
        {1942, 200000, "K-42", "Номенклатура не соответствует масштабу"},
        {1942, 200000, "K-42-37", "Номер листа должен быть в пределах 1..36."},
        {1942, 200000, "K-42-0", "Номер листа должен быть в пределах 1..36."},
        {1942, 100000, "K-42", "Номенклатура не соответствует масштабу 1:100 000"},
        {1942, 100000, "K-42-145", "Номер листа должен быть в пределах 1..144."},
        {1942, 100000, "K-42-x", "Номер листа должен быть в пределах 1..144."},
        {1942, 50000, "K-42-144", "Номенклатура не соответствует масштабу"},
        {1942, 50000, "K-42-144-а", "Буква должна быть русская(А,Б,В,Г-заглавная"},
        {1942, 25000, "K-42-144-А", "Номенклатура не соответствует масштабу"},
        {1942, 25000, "K-42-144-А-д", "Буква должна быть русская(а,б,в,г)"},
        {1942, 10000, "K-42-144-А-а", "Номенклатура не соответствует масштабу"},
        {1942, 10000, "K-42-144-А-а-5", "Номер листа должен быть в пределах 1..4."},
        {1942, 10000, "K-42-144-А-а-12", "Номер листа должен быть в пределах 1..4."},
        {1963, 100000, "18-41", "Ошибка в номенклатуре масштаба 1:100 000"},
        {1963, 100000, "25-37", "Ошибка в номенклатуре масштаба 1:100 000"},
        {1963, 100000, "25-76", "Ошибка в номенклатуре масштаба 1:100 000"},
        {1963, 100000, "", "Ошибка в номенклатуре масштаба 1:100 000"},
        {1963, 100000, "2x-41", "Ошибка в номенклатуре масштаба 1:100 000"},
        {1963, 50000, "25-41", "Номенклатура не соответствует масштабу"},
        {1963, 25000, "25-41-Б-е", "Буква должна быть русская(а,б,в,г)"},
    };
    for (const Case& c : cases) {
        const NomenclatureResult r = c.system == 1942 ? ParseNomenclature1942(c.scale, c.name)
                                                      : ParseNomenclature1963(c.scale, c.name);
        EXPECT_FALSE(r.Ok) << c.name;
        // The text is compared whole, so rewording a message in the parser means changing it here
        // too.
        EXPECT_EQ(r.Message, c.message) << c.system << " 1:" << c.scale << " " << c.name;
    }
    // A scale the dialogs do not offer (0: confirmed without a choice) reads as 1:100 000.
    const NomenclatureResult none = ParseNomenclature1942(0, "K-42-13");
    // Corner 1 gives the north edge and corner 3 the east one; for sheet 13 these are 43 degrees
    // 40' and 66 degrees 30'.
    const NomenclatureResult hundred = ParseNomenclature1942(100000, "K-42-13");
    ASSERT_TRUE(none.Ok);
    EXPECT_EQ(none.Sheet.Corner[1].B, hundred.Sheet.Corner[1].B);
    EXPECT_EQ(none.Sheet.Corner[3].L, hundred.Sheet.Corner[3].L);
    // Parsing accepts 0, but the scale check does not, so a caller that wants a real choice has to
    // ask this function. 1:200 000 belongs to the 1942 system only.
    EXPECT_FALSE(IsSheetScale1942(0));
    EXPECT_TRUE(IsSheetScale1942(200000));
    EXPECT_FALSE(IsSheetScale1963(200000));
    // Malformed UTF-8 is refused, not misread.
    EXPECT_FALSE(ParseNomenclature1942(500000, "K-42-\xD0").Ok);
}

TEST(Trapezium, MillionSheetK42) {
    const NomenclatureResult r = ParseNomenclature1942(1000000, "K-42");
    ASSERT_TRUE(r.Ok);
    const Trapezium t = ComputeTrapezium(r.Sheet, 1000000);
    // The expected metres are rounded to 0.1, which alone may cost 0.05; the tolerance leaves
    // little beyond that.
    EXPECT_NEAR(t.Corner[0].X, 4433921.0, 0.06);
    EXPECT_NEAR(t.Corner[0].Y, 243793.6, 0.06);
    EXPECT_NEAR(t.Corner[1].X, 4878286.5, 0.06);
    EXPECT_NEAR(t.Corner[1].Y, 259373.4, 0.06);
    // Symmetric about the axial meridian.
    EXPECT_NEAR(t.Corner[3].Y - 500000, 500000 - t.Corner[0].Y, 1e-6);
    // The sheet spans 66 to 72 degrees around the meridian at 69, so corners 1 and 2 mirror each
    // other and have the same northing.
    EXPECT_NEAR(t.Corner[2].X, t.Corner[1].X, 1e-6);

    // Sides are straight lines between the plane corners at map scale. The north one is 2 *
    // (500000 - 259373.4) = 481253.2 m, which is 48.13 cm at 1:1 000 000.
    EXPECT_EQ(FormatSideCm(t.NorthCm), "48.13");
    EXPECT_EQ(FormatSideCm(t.SouthCm), "51.24");
    EXPECT_EQ(FormatSideCm(t.WestCm), "44.46");
    EXPECT_EQ(FormatSideCm(t.DiagonalCm), "66.66");
    EXPECT_EQ(FormatCornerAngle(t.Corner[0].B), "40   0  0.0");
    EXPECT_EQ(FormatCornerAngle(t.Corner[0].L), "66   0  0.0");
    EXPECT_EQ(FormatCornerX(t.Corner[0].X), "4433921.0");
    // Corner Y holds the easting with 500000 added but no zone; the zone is a separate argument
    // and is printed in front.
    EXPECT_EQ(FormatCornerY(t.SheetZone, t.Corner[0].Y), "12 243793.6");
    EXPECT_EQ(ScaleCaption(1000000), "Масштаб 1:1000000");
    EXPECT_EQ(NomenclatureCaption("K-42"), "Номенклатура  K-42");
}

TEST(Trapezium, CornerTextsOfSmallSheets) {
    const NomenclatureResult r = ParseNomenclature1942(10000, "K-42-144-Г-г-4");
    ASSERT_TRUE(r.Ok);
    const Trapezium t = ComputeTrapezium(r.Sheet, 10000);
    // Minutes and seconds are padded to a fixed width so that the columns line up, hence the
    // varying number of spaces.
    EXPECT_EQ(FormatCornerAngle(t.Corner[1].B), "40   2 30.0");
    EXPECT_EQ(FormatCornerAngle(t.Corner[0].L), "71  56 15.0");
    EXPECT_EQ(FormatCornerAngle(t.Corner[2].L), "72   0  0.0");
    // A 2'30" x 3'45" sheet at 1:10 000 is about 46 by 53 cm.
    EXPECT_NEAR(t.WestCm, 46.3, 0.1);
    // The parallel shortens with latitude, so 3'45" of longitude comes to only about 5.3 km here.
    EXPECT_NEAR(t.SouthCm, 53.3, 0.2);
}

TEST(Trapezium, PointConversion) {
    // Corner 1 of K-42 rounded to 0.1 m.
    const TrapeziumPoint p = ConvertTrapeziumPoint(4433921.0, 12243793.6);
    // The millions of the easting are the zone: 12243793.6 splits into zone 12 and 243793.6, which
    // is 256206.4 m west of the meridian at 69 degrees.
    EXPECT_EQ(p.Zone, 12);
    EXPECT_NEAR(ToSec(p.B), Sec(39, 59, 59.99994), 0.0005);
    EXPECT_NEAR(ToSec(p.L), Sec(66, 0, 0.0007), 0.0005);
    // Rounding to a tenth comes after the split into degrees and minutes and is not carried, so
    // 59.99994 seconds prints as 60.0 and the degrees stay 39.
    EXPECT_EQ(FormatPointAngle(p.B), "39 59 60.0");
    EXPECT_EQ(FormatPointAngle(p.L), "66  0 0.0");

    // Round trip through the sheet corners of another zone.
    const NomenclatureResult r = ParseNomenclature1942(100000, "N-37-100");
    ASSERT_TRUE(r.Ok);
    const Trapezium t = ComputeTrapezium(r.Sheet, 100000);
    for (const TrapeziumCorner& c : t.Corner) {
        // Corners carry no zone, so it is put back as millions; N-37 lies in zone 7, which adds
        // 7000000.
        const TrapeziumPoint back = ConvertTrapeziumPoint(c.X, t.SheetZone * 1e6 + c.Y);
        EXPECT_NEAR(ToSec(back.B), ToSec(c.B), 1e-4);
        EXPECT_NEAR(ToSec(back.L), ToSec(c.L), 1e-4);
    }
}

}  // namespace
}  // namespace travik
