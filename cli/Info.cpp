// info MAP [--json]: a summary of the map and its companion files.
#include <algorithm>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "cli/Json.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// Loads a map through LoadMapForCli, tallies its objects in one pass, then reports the figures as
// one JSON object or as lines of text. Both forms draw on the same Summary and the same list of
// paths, so a new figure has to be added to each. The bounds come from the orientation file and
// the extent from the vertices themselves, so the two can differ. A fault in loading is thrown
// before anything is printed.
struct Summary {
    long long Kinds[4] = {};  // point, line, area, composite
    long long Other = 0, Vertices = 0, Chars = 0;
    // While this is false no vertex has been seen, and the four limits below are placeholder zeros
    // that must not be shown.
    bool Any = false;
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

Summary Summarize(const MapState& map) {
    Summary s;
    for (const auto& o : map.ObjectList) {
        switch (o->Kind) {
            case KindPoint: ++s.Kinds[0]; break;
            case KindLine: ++s.Kinds[1]; break;
            case KindArea: ++s.Kinds[2]; break;
            case KindComposite: ++s.Kinds[3]; break;
            // A kind outside the four is still counted, so the four figures and Other add up to
            // the size of ObjectList.
            default: ++s.Other;
        }
        s.Vertices += o->VertexCount();
        s.Chars += o->CharsCount();
        for (const TXY& p : o->Vertices) {
            // The first vertex sets all four limits. Starting from the zeros would stretch the
            // extent to the origin: X of 5000 and 7000 would give 0 .. 7000 instead of 5000 ..
            // 7000.
            if (!s.Any) {
                s.XMin = s.XMax = p.X;
                s.YMin = s.YMax = p.Y;
                s.Any = true;
            }
            s.XMin = std::min(s.XMin, p.X);
            s.XMax = std::max(s.XMax, p.X);
            s.YMin = std::min(s.YMin, p.Y);
            s.YMax = std::max(s.YMax, p.Y);
        }
    }
    return s;
}

QJsonObject Bounds(double xmin, double xmax, double ymin, double ymax) {
    return {{"XMin", xmin}, {"XMax", xmax}, {"YMin", ymin}, {"YMax", ymax}};
}

int Run(const CliArgs& args) {
    CliMap m = LoadMapForCli(args.Arg(0));
    const MapState& map = m.ws.map;
    const Summary s = Summarize(map);
    // The pointers refer to strings inside m, which lives to the end of Run; their order here is
    // the order of the file list in both outputs.
    const std::string* files[] = {&m.BimPath, &m.OrmPath, &m.NzmPath,
                                  &m.UzlPath, &m.PspPath, &m.DorPath};
    if (args.Has("json")) {
        // The sizes are cast because QJsonValue has no constructor for size_t and the conversion
        // would be ambiguous.
        QJsonObject o{
            {"Map", JsonText(m.BimPath)},
            {"Objects", static_cast<qint64>(map.ObjectList.size())},
            {"Kinds", QJsonObject{{"Point", s.Kinds[0]},
                                  {"Line", s.Kinds[1]},
                                  {"Area", s.Kinds[2]},
                                  {"Composite", s.Kinds[3]},
                                  {"Other", s.Other}}},
            {"Vertices", s.Vertices},
            {"Characteristics", s.Chars},
            {"Names", static_cast<qint64>(map.NameList.size())},
            {"Nodes", static_cast<qint64>(map.NodeList.size())},
            {"ObjectCounter", map.ObjectCounter},
            {"NodeCount", map.NodeCount},
        };
        // The view holds bounds from a file only if an .orm was read. Without one the keys stay in
        // the document as null, so a reader of the JSON finds the same set of keys for every map.
        if (m.HasOrientation) {
            const ViewState& v = m.ws.view;
            o["Bounds"] = Bounds(v.XMin, v.XMax, v.YMin, v.YMax);
            o["Oriented"] = v.Orientation.IsOriented();
        } else {
            o["Bounds"] = QJsonValue::Null;
            o["Oriented"] = QJsonValue::Null;
        }
        // Both branches are wrapped in QJsonValue because an object and the Null constant have no
        // common type for the conditional.
        o["Extent"] = s.Any ? QJsonValue(Bounds(s.XMin, s.XMax, s.YMin, s.YMax))
                            : QJsonValue(QJsonValue::Null);
        QJsonArray present;
        // Presence is tested on disk for each path, which covers the .dor too, although
        // LoadMapForCli does not read it.
        for (const std::string* p : files)
            present.append(QJsonObject{{"Path", JsonText(*p)}, {"Present", FileExists(*p)}});
        o["Files"] = present;
        PrintJson(o);
        return 0;
    }
    std::printf("карта: %s\n", m.BimPath.c_str());
    std::printf("объектов: %zu\n", map.ObjectList.size());
    std::printf("  точечных: %lld\n  линейных: %lld\n  площадных: %lld\n  составных: %lld\n",
                s.Kinds[0], s.Kinds[1], s.Kinds[2], s.Kinds[3]);
    if (s.Other) std::printf("  других видов: %lld\n", s.Other);
    std::printf("вершин: %lld\n", s.Vertices);
    std::printf("характеристик: %lld\n", s.Chars);
    std::printf("названий: %zu\n", map.NameList.size());
    std::printf("узлов: %zu\n", map.NodeList.size());
    std::printf("ObjectCounter: %d\n", map.ObjectCounter);
    // This is the count from the map's header, which LoadMapForCli puts back after reading the
    // .uzl, so it may differ from the number of nodes printed above.
    std::printf("NodeCount: %d\n", map.NodeCount);
    if (m.HasOrientation) {
        const ViewState& v = m.ws.view;
        std::printf("границы: X %.3f .. %.3f, Y %.3f .. %.3f\n", v.XMin, v.XMax, v.YMin, v.YMax);
        std::printf("ориентирована: %s\n", v.Orientation.IsOriented() ? "да" : "нет");
    }
    // A map without vertices gets no extent line, where the JSON has null.
    if (s.Any)
        std::printf("охват объектов: X %.3f .. %.3f, Y %.3f .. %.3f\n", s.XMin, s.XMax, s.YMin,
                    s.YMax);
    std::printf("файлы:\n");
    for (const std::string* p : files)
        std::printf("  %s: %s\n", p->c_str(), FileExists(*p) ? "есть" : "нет");
    return 0;
}

}  // namespace

const CliCommand kInfoCommand{
    .Name = "info",
    .Summary = "объекты по видам, названия, узлы, счётчики, границы, сопутствующие файлы",
    .Synopsis = "КАРТА [--json]",
    .Description =
        "КАРТА: файл карты .bim (или любой из её сопутствующих файлов, или её имя без\n"
        "расширения). Выводит число объектов по видам, вершин, характеристик, названий и\n"
        "узлов, ObjectCounter и NodeCount, границы карты и какие сопутствующие файлы есть.\n",
    .Options = {{"json", "", "то же одним объектом JSON"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli info demo.bim --json",
    .Run = Run,
};

}  // namespace travik
