// travik-cli: batch commands for scripts.
//
// To add a command: write cli/<Name>.cpp defining `const CliCommand k<Name>Command` (its
// synopsis, description, options, example and function), declare it in cli/Commands.h and
// add it to kCommands below; the help, the usage errors and the manual page follow from it.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "platform/Error.h"
#include "symbology/ProgramDir.h"

#ifndef TRAVIK_VERSION
#define TRAVIK_VERSION "0"
#endif

namespace travik {
namespace {

#ifndef TRAVIK_CLI_FULL
// The commands that need GDAL or the printing libraries: only their names and summaries
// here; travik-cli-full beside this program runs them (their help included).
const CliCommand kWorldFileCommand{.Name = "worldfile",
                                   .Summary = "файл привязки растра по ориентированию карты"};
const CliCommand kPrintCommand{.Name = "print",
                               .Summary = "карта в выбранном масштабе на листе A3 или A1, в PDF"};
const CliCommand kExportCommand{.Name = "export",
                                .Summary = "карта для ГИС: GeoPackage, GeoJSON, Shapefile..."};

// Runs travik-cli-full from this program's own folder with the same arguments.
[[noreturn]] void RunFull(char** argv) {
    const std::string full = ExecutableDir() + "/travik-cli-full";
    argv[0] = const_cast<char*>(full.c_str());
    ::execv(full.c_str(), argv);
    std::fprintf(stderr, "travik-cli: не удалось запустить %s: %s\n", full.c_str(),
                 std::strerror(errno));
    std::exit(1);
}
#endif

const CliCommand* const kCommands[] = {
    &kInfoCommand,   &kDumpCommand,  &kCheckCommand,  &kGeoToGkCommand, &kGkToGeoCommand,
    &kSheetCommand,  &kWorldFileCommand, &kRenderCommand, &kPrintCommand, &kDxfCommand,
    &kExportCommand, &kTraceCommand, &kVectorizeCommand, &kOrientCommand, &kJoinCommand,
    &kValidateCommand,
};

void Usage(std::FILE* out) {
    std::fputs("Использование: travik-cli КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]\n"
               "               travik-cli КОМАНДА --help\n"
               "               travik-cli --version\n\nКоманды:\n",
               out);
    for (const CliCommand* c : kCommands)
        std::fprintf(out, "  %-10s %s\n", c->Name.c_str(), c->Summary.c_str());
}

int RunCommand(const CliCommand& c, const std::vector<std::string>& words) {
    const std::string who = "travik-cli " + c.Name + ": ";
    try {
        const CliArgs args = CliArgs::Parse(c, words);
        if (args.Has("help")) {
            std::fputs(CommandHelp(c).c_str(), stdout);
            return 0;
        }
        return c.Run(args);
    } catch (const CliUsageError& e) {
        std::fprintf(stderr, "%s%s\n%s\nПодробнее: travik-cli %s --help\n", who.c_str(), e.what(),
                     CommandUsageLine(c).c_str(), c.Name.c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%sнедостаточно памяти\n", who.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s%s\n", who.c_str(), e.what());
    }
    return 1;
}

}  // namespace
}  // namespace travik

int main(int argc, char** argv) {
    using namespace travik;
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("travik-cli %s\n", TRAVIK_VERSION);
        return 0;
    }
#ifndef TRAVIK_CLI_FULL
    if (name == "--manual-page") RunFull(argv);
    for (const CliCommand* c : kCommands)
        if (name == c->Name && !c->Run) RunFull(argv);
    // Options of the commands here that need GDAL all the same: the ground drawing's ".prj".
    static constexpr std::pair<const char*, const char*> kFullOptions[] = {{"dxf", "--ground"}};
    for (const auto& [command, option] : kFullOptions)
        if (name == command)
            for (int i = 2; i < argc; ++i)
                if (std::strcmp(argv[i], option) == 0) RunFull(argv);
#endif
    if (name == "--manual-page") {  // what the build installs as travik-cli(1)
        std::vector<const CliCommand*> all(std::begin(kCommands), std::end(kCommands));
        std::fputs(ManualPage(all, TRAVIK_VERSION).c_str(), stdout);
        return 0;
    }
    for (const CliCommand* c : kCommands)
        if (name == c->Name) return RunCommand(*c, std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "travik-cli: неизвестная команда '%s'\n\n", name.c_str());
    Usage(stderr);
    return 2;
}
