// The commands of travik-cli. Each cli/<Name>.cpp defines one CliCommand: its synopsis,
// description, options and example, and the function that runs it on the parsed arguments;
// main.cpp lists them in its table. The function returns the exit status; it throws
// TravikError for a refused file or value (status 1) and CliUsageError, through
// CliArgs::Fail, for a fault of the command line (status 2).
#pragma once

#include "cli/CliParser.h"

namespace travik {

extern const CliCommand kInfoCommand;       // info MAP [--json]
extern const CliCommand kDumpCommand;       // dump MAP
extern const CliCommand kCheckCommand;      // check MAP
extern const CliCommand kGeoToGkCommand;    // geo2gk --lon0 DEG B L
extern const CliCommand kGkToGeoCommand;    // gk2geo X Y
extern const CliCommand kSheetCommand;      // sheet --system S --scale N NOMENCLATURE
extern const CliCommand kWorldFileCommand;  // worldfile MAP
extern const CliCommand kRenderCommand;     // render MAP --out FILE.png [--width PX] ...
extern const CliCommand kPrintCommand;      // print MAP --scale N --paper A3|A1 --out FILE.pdf
extern const CliCommand kDxfCommand;        // dxf MAP --scale N --out FILE.dxf ...
extern const CliCommand kExportCommand;     // export MAP --out FILE [--format F] [--crs EPSG:N]
extern const CliCommand kTraceCommand;      // trace SCAN --from U,V --to U,V
extern const CliCommand kVectorizeCommand;  // vectorize SCAN --colour RRGGBB (--json | --out MAP)
extern const CliCommand kOrientCommand;     // orient SCAN --points FILE [--sheet NOM ...]
extern const CliCommand kJoinCommand;       // join OUT.bim MAP1.bim MAP2.bim ... [--snap M]
extern const CliCommand kValidateCommand;   // validate MAP [--tolerance M] [--json]

// The option every command of long work takes.
inline CliOption ProgressOption() {
    return {"progress", "", "ход работы на stderr, как у программ GDAL: 0...10...100 - done."};
}

}  // namespace travik
