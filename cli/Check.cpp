// check MAP: reads every companion file and reports each fault with its file.
#include <cstdio>
#include <exception>
#include <functional>
#include <set>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "model/OrientationFile.h"
#include "model/Passport.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// The readers run one after another and a failed one does not stop the rest, so one call lists the
// faults of all the files. The map, the names and the nodes are read into the same MapState, which
// the tie check at the end relies on.
int Run(const CliArgs& args) {
    CliMap m = MapPaths(args.Arg(0));
    int faults = 0;
    auto fault = [&](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        ++faults;
    };
    // True only when the file exists and its reader returned without throwing. A missing optional
    // file gives false without counting as a fault, so the result says whether the data can be
    // used, not whether the file is to blame.
    auto step = [&](const std::string& path, bool required, const std::function<void()>& read) {
        if (!FileExists(path)) {
            if (required) fault(path + ": Нет файла " + path);
            return false;
        }
        try {
            read();
            std::printf("%s: в порядке\n", path.c_str());
            return true;
        } catch (const TravikError& e) {
            // A message that already holds the path is printed as it is; otherwise "path: " goes
            // in front, so the file is named once either way.
            std::string msg = e.what();
            // The readers name the file already; add it where a message does not.
            fault(msg.find(path) == std::string::npos ? path + ": " + msg : msg);
        } catch (const std::exception& e) {
            // Anything else a reader lets through is still this file's fault: name it and
            // go on with the others.
            fault(path + ": " + e.what());
        }
        return false;
    };
    MapState& map = m.ws.map;
    // Only this result and that of the node file are kept, because the tie check needs both; the
    // other steps matter only through the fault count.
    bool mapOk = step(m.BimPath, true, [&] { ReadMapFile(map, m.BimPath); });
    step(m.OrmPath, true, [&] { ReadOrientationFile(m.OrmPath); });
    step(m.NzmPath, false, [&] { ReadNamesFile(map, m.NzmPath); });
    bool nodesOk = step(m.UzlPath, false, [&] { ReadNodeFile(map, m.UzlPath); });
    // An absent passport is mentioned on standard output and leaves the exit status alone; step
    // would pass over it in silence.
    if (!FileExists(m.PspPath))
        std::printf("%s: нет (Заполните паспорт)\n", m.PspPath.c_str());
    else
        step(m.PspPath, false, [&] { ReadPassportFile(m.PspPath); });
    step(m.DorPath, false, [&] { ReadResidualsFile(m.DorPath); });

    // Ties to nodes that the node file does not hold.
    if (mapOk && nodesOk) {
        // Without a fully read node file this set would be incomplete and good ties would be
        // reported. A negative number means no tie: with nodes 1 and 2, an object with StartNode 5
        // and EndNode -1 gives one fault.
        std::set<int> known;
        for (const auto& u : map.NodeList) known.insert(u->Number);
        for (const auto& o : map.ObjectList)
            for (int n : {o->StartNode, o->EndNode})
                if (n >= 0 && !known.count(n))
                    fault(m.BimPath + ": объект " + std::to_string(o->Number) +
                          " привязан к узлу " + std::to_string(n) + ", которого нет в " +
                          m.UzlPath);
    }
    if (faults) std::fprintf(stderr, "ошибок: %d\n", faults);
    return faults ? 1 : 0;
}

}  // namespace

// Exactly one positional argument is demanded here, so Run can take Arg(0) without checking.
const CliCommand kCheckCommand{
    .Name = "check",
    .Summary = "читает каждый сопутствующий файл; код 0, только когда все исправны",
    .Synopsis = "КАРТА",
    .Description =
        "Читает файлы карты .bim, .orm, .nzm, .uzl, .psp и .dor. Каждая ошибка выводится\n"
        "на стандартный поток ошибок с именем своего файла; код возврата 0, только когда\n"
        "все исправны. Файлы .bim и .orm обязательны (без .orm карта не открывается),\n"
        "остальные проверяются, когда есть.\n",
    .Options = {},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli check demo.bim",
    .Run = Run,
};

}  // namespace travik
