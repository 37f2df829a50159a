// join OUT.bim MAP1.bim MAP2.bim ...: adjacent sheets into one map, as the window joins
// them, for scripts.
#include <cstdio>

#include "cli/Commands.h"
#include "model/Join.h"

namespace travik {

namespace {

// Checks the words of the command line, hands the maps and the output path to JoinMaps, and
// reports the result. Warnings go to stderr, so stdout carries just the summary and, with
// snapping, its report. The checks rely on Fail not returning, since the lines after them index
// into the words.
int Run(const CliArgs& args) {
    const std::vector<std::string>& words = args.Positional();
    if (words.empty()) args.Fail("не указаны ни итоговая карта, ни карты для объединения");
    if (words.size() < 2) args.Fail("не указаны карты для объединения");
    // The first word is the output and the rest keep their order: all, west, east gives the maps
    // west, east.
    const std::vector<std::string> maps(words.begin() + 1, words.end());
    if (maps.size() > kMaxJoinedMaps)
        args.Fail("больше " + std::to_string(kMaxJoinedMaps) + " карт");
    JoinOptions options;
    if (args.Has("snap")) {
        options.Snap = args.Number("snap").value_or(0);
        // Written as a negated comparison so that NaN is refused too; a missing value has become 0
        // and fails here as well.
        if (!(options.Snap > 0)) args.Fail("--snap: нужно число метров больше 0");
    }
    const JoinedMap joined = JoinMaps(maps, words.front(), options);
    for (const std::string& m : joined.Messages)
        std::fprintf(stderr, "travik-cli join: %s\n", m.c_str());
    std::printf("%s: объектов %zu, названий %zu из %zu карт, ObjectCounter %d\n",
                joined.Map.MapFileName.c_str(), joined.Map.ObjectList.size(),
                joined.Map.NameList.size(), maps.size(), joined.Map.ObjectCounter);
    // Snap is above 0 only if the option was given and passed its check.
    if (options.Snap > 0) std::printf("%s\n", SnapReport(joined).c_str());
    return 0;
}

}  // namespace

// MinArgs is 0 because Run tests the number of paths itself and has a separate message for each
// case.
const CliCommand kJoinCommand{
    .Name = "join",
    .Summary = "объединяет смежные карты в одну",
    .Synopsis = "ИТОГ.bim КАРТА1.bim [КАРТА2.bim ...] [--snap М]",
    .Description =
        "Объединяет карты в данном порядке в ИТОГ.bim с его .orm и .nzm: границы\n"
        "охватывают все карты, объекты и названия следуют карта за картой, объекты\n"
        "сохраняют свои номера. Карта без .bim не добавляет объектов (выводится\n"
        "предупреждение). Ничего не пишется, когда карта не читается или ИТОГ заменил бы\n"
        "одну из карт.\n"
        "С --snap концы линий разных карт, лежащие у общей рамки не дальше М метров друг\n"
        "от друга, сводятся в одну точку (их среднее), а линии одного кода, сошедшиеся\n"
        "там концами, становятся одним объектом; сколько сведено и соединено, выводится.\n",
    .Options = {{"snap", "М", "сводить концы линий у общей рамки в пределах М метров"}},
    .MinArgs = 0,
    .MaxArgs = -1,
    .Example = "travik-cli join all.bim west.bim east.bim",
    .Run = Run,
};

}  // namespace travik
