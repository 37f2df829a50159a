// validate MAP [--tolerance M] [--json]: the map check, for scripts that take a map in.
#include <cstdio>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "model/Validate.h"
#include "platform/Error.h"

namespace travik {

namespace {

// Checks one map and reports through both its output and its exit status. The tolerance is settled
// first, then the map is loaded, ValidateMap lists its problems, and the list goes to stdout as
// text or JSON. An empty list gives 0 and a filled one 1, while a TravikError on the way gives 2.
int Run(const CliArgs& args) {
    ValidateOptions options;
    options.Tolerance = kDefaultValidateTolerance;
    if (args.Has("tolerance")) {
        const std::optional<double> tol = args.Number("tolerance");
        // Zero is accepted. The test for a missing value comes first, since the comparison and the
        // next line both read *tol.
        if (!tol || *tol < 0) args.Fail("--tolerance: нужно число метров, 0 или больше");
        options.Tolerance = *tol;
    }
    // Status 1 says the map has problems: a map that cannot be read ends with 2, as a
    // wrong command line does.
    try {
        CliMap m = LoadMapForCli(args.Arg(0));
        // Without an orientation Bounds keeps its default, so the outside-bounds check runs only
        // for a map that has its .orm.
        if (m.HasOrientation) options.Bounds = MapBoundsOf(m.ws.view);
        const std::vector<MapProblem> problems = ValidateMap(m.ws.map, options);
        const std::string text = args.Has("json") ? ProblemsJson(problems) : ProblemsText(problems);
        std::fputs(text.c_str(), stdout);
        return problems.empty() ? 0 : 1;
    } catch (const TravikError& e) {
        // Caught here because RunCommand would turn it into status 1, which for this command means
        // a map with problems. The message goes to stderr, which keeps stdout clear for the JSON.
        std::fprintf(stderr, "travik-cli validate: %s\n", e.what());
        return 2;
    }
}

}  // namespace

const CliCommand kValidateCommand{
    .Name = "validate",
    .Summary = "проверка карты: висячие концы, самопересечения, незамкнутые контуры...",
    .Synopsis = "КАРТА [--tolerance М] [--json]",
    .Description =
        "Проверяет объекты карты: dangle (конец линии ближе М метров к другой линии, но не\n"
        "на ней), self-intersection (самопересечение), unclosed-area (незамкнутый контур\n"
        "или меньше трёх точек), duplicate-vertex (две равные точки подряд), zero-length\n"
        "(объект без протяжённости), outside-bounds (точка за границами из .orm, когда он\n"
        "есть), duplicate-object (тот же код и те же точки, что у другого объекта).\n"
        "Выводит по строке на каждую проблему: \"ВИД ОБЪЕКТ X Y\", или с --json\n"
        "{\"Problems\": [{\"Kind\": ..., \"Object\": N, \"At\": [X, Y]}, ...]}.\n"
        "Код выхода 0, когда проблем нет, 1, когда они есть, 2, когда карта не читается\n"
        "или параметры неверны.\n",
    .Options = {{"tolerance", "М", "допуск висячего конца в метрах (по умолчанию 1)"},
                {"json", "", "вывод в JSON"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli validate demo.bim --tolerance 0.5 --json",
    .Run = Run,
};

}  // namespace travik
