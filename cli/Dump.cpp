// dump MAP: the whole map as JSON, keyed by the field names of the records.
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "cli/Json.h"

namespace travik {

namespace {

// Doubles go out in the shortest form that reads back to the same bits; JSON has no NaN
// or infinity, so those are written as null.
QJsonValue Dbl(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null); }
// Widens an integer field of whatever width to 64 bits, so the callers need no cast of their own.
// A reader that keeps JSON numbers as doubles holds such values exactly only up to 2^53.
QJsonValue Int(long long v) { return QJsonValue(static_cast<qint64>(v)); }
QJsonValue Str(const std::string& s) { return QJsonValue(JsonText(s)); }
// A point becomes a two-element array, X first and Y second, with no keys. A coordinate that is
// not finite leaves a null in its place, so the array still has two elements.
QJsonArray Pair(const TXY& p) { return QJsonArray{Dbl(p.X), Dbl(p.Y)}; }

// Calls item on the elements in container order, so an index in the JSON is the position in the
// map's own list. An empty container gives [], not null.
template <typename Items, typename Item>
QJsonArray Array(const Items& items, Item item) {
    QJsonArray a;
    for (const auto& e : items) a.append(item(e));
    return a;
}

// The two font flags are tested for truth and come out as 0 or 1, while DumpName writes its flags
// as the numbers stored. Qt keeps the keys of a QJsonObject sorted, so the order of the pairs here
// does not set the order of the output.
QJsonObject DumpChars(const TChars& c) {
    return {{"CharKind", Int(c.CharKind)},   {"CharText", Str(c.CharText)},
            {"Placement", Int(c.Placement)}, {"X1", Dbl(c.X1)},
            {"Y1", Dbl(c.Y1)},               {"X2", Dbl(c.X2)},
            {"Y2", Dbl(c.Y2)},               {"FontName", Str(c.FontName)},
            {"FontBold", c.FontBold ? 1 : 0}, {"FontItalic", c.FontItalic ? 1 : 0},
            {"FontColor", Int(c.FontColor)}, {"FontSize", Int(c.FontSize)}};
}

// Nests the object's Chars records and its vertices as arrays of their own. StartNode and EndNode
// go out as the stored numbers and are not looked up in the node list.
QJsonObject DumpObject(const TObj& o) {
    return {{"Number", Int(o.Number)},
            {"StartNode", Int(o.StartNode)},
            {"EndNode", Int(o.EndNode)},
            {"Kind", Int(o.Kind)},
            {"SemCode", Int(o.SemCode)},
            {"Figure", Int(o.Figure)},
            {"Layer", Int(o.Layer)},
            {"Text", Str(o.Text)},
            {"PenColor", Int(o.PenColor)},
            {"PenStyle", Int(o.PenStyle)},
            {"PenWidth", Int(o.PenWidth)},
            {"BrushStyle", Int(o.BrushStyle)},
            {"BrushColor", Int(o.BrushColor)},
            {"Reserved", Int(o.Reserved)},
            {"Chars", Array(o.Chars, DumpChars)},
            {"Width", Dbl(o.Width)},
            {"Elevation", Dbl(o.Elevation)},
            {"ExtraText", Str(o.ExtraText)},
            {"Vertices", Array(o.Vertices, Pair)}};
}

// PointCount comes from a method of the record, not from the length of the array written beside
// it.
QJsonObject DumpName(const TNazv& n) {
    return {{"OldName", Str(n.OldName)},     {"NewName", Str(n.NewName)},
            {"PointCount", Int(n.PointCount())}, {"Points", Array(n.Points, Pair)},
            {"FontName", Str(n.FontName)},   {"FontBold", Int(n.FontBold)},
            {"FontItalic", Int(n.FontItalic)}, {"FontColor", Int(n.FontColor)},
            {"FontSize", Int(n.FontSize)},   {"NameLayer", Int(n.NameLayer)},
            {"Reserved", Int(n.Reserved)},   {"ReservedFlag", Int(n.ReservedFlag)}};
}

// Only the count of links is written for a node, not the links themselves.
QJsonObject DumpNode(const TUzel& u) {
    return {{"Number", Int(u.Number)}, {"X", Dbl(u.X)}, {"Y", Dbl(u.Y)},
            {"LinkCount", Int(u.LinkCount)}};
}

// The floating-point fields go through Dbl, so one that holds NaN or infinity reads as null while
// the rest of the record stays usable.
QJsonObject DumpOrientation(const OrientationRecord& r) {
    return {{"XMax", Dbl(r.XMax)},       {"XMin", Dbl(r.XMin)},
            {"YMax", Dbl(r.YMax)},       {"YMin", Dbl(r.YMin)},
            {"MeanV", Dbl(r.MeanV)},     {"MeanU", Dbl(r.MeanU)},
            {"AxialMeridian", Dbl(r.AxialMeridian)}, {"MeanX", Dbl(r.MeanX)},
            {"MeanY", Dbl(r.MeanY)},     {"CorrA", Dbl(r.CorrA)},
            {"CorrB", Dbl(r.CorrB)},     {"PixelSize", Dbl(r.PixelSize)},
            {"CoordKind", Int(r.CoordKind)}, {"OrnState", Int(r.OrnState)},
            {"StretchX", Dbl(r.StretchX)}, {"StretchY", Dbl(r.StretchY)}};
}

// The whole document is built in memory before PrintJson is called, so an exception while loading
// or converting leaves no half-written JSON from this function.
int Run(const CliArgs& args) {
    CliMap m = LoadMapForCli(args.Arg(0));
    const MapState& map = m.ws.map;
    // The lists hold pointers to their records, hence the lambdas that dereference before calling
    // the Dump functions. Both arms of the Orientation choice are wrapped in QJsonValue because
    // the conditional operator needs one common type.
    QJsonObject j{
        {"ObjectCounter", Int(map.ObjectCounter)},
        {"NodeCount", Int(map.NodeCount)},
        {"Objects", Array(map.ObjectList, [](const auto& o) { return DumpObject(*o); })},
        {"Names", Array(map.NameList, [](const auto& n) { return DumpName(*n); })},
        {"Nodes", Array(map.NodeList, [](const auto& u) { return DumpNode(*u); })},
        {"Orientation", m.HasOrientation ? QJsonValue(DumpOrientation(m.ws.view.Orientation))
                                         : QJsonValue(QJsonValue::Null)},
    };
    PrintJson(j);
    return 0;
}

}  // namespace

// Run reads Arg(0) without testing that it is there, so MinArgs must not drop below 1.
const CliCommand kDumpCommand{
    .Name = "dump",
    .Summary = "вся карта в JSON",
    .Synopsis = "КАРТА",
    .Description =
        "Выводит карту (объекты, названия, узлы, ориентирование) одним объектом JSON в UTF-8\n"
        "с именами полей записей. Числа с плавающей точкой записаны так, что читаются в те\n"
        "же биты. Names и Nodes пусты, а Orientation равно null, когда их файлов нет.\n",
    .Options = {},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli dump demo.bim > demo.json",
    .Run = Run,
};

}  // namespace travik
