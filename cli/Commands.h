// The commands of travik-cli: one function per command, each taking the arguments after
// the command's name and returning the exit status. main.cpp lists them in its table.
#pragma once

#include <string>
#include <vector>

namespace travik {

using CommandArgs = std::vector<std::string>;

int CmdInfo(const CommandArgs& args);   // info MAP
int CmdDump(const CommandArgs& args);   // dump MAP
int CmdCheck(const CommandArgs& args);  // check MAP
int CmdGeoToGk(const CommandArgs& args);    // geo2gk --lon0 DEG B L
int CmdGkToGeo(const CommandArgs& args);    // gk2geo X Y
int CmdSheet(const CommandArgs& args);      // sheet --system S --scale N NOMENCLATURE
int CmdWorldFile(const CommandArgs& args);  // worldfile MAP
int CmdRender(const CommandArgs& args);     // render MAP --out FILE.png [--width PX] ...
int CmdPrint(const CommandArgs& args);      // print MAP --scale N --paper A3|A1 --out FILE.pdf
int CmdDxf(const CommandArgs& args);        // dxf MAP --scale N --out FILE.dxf ...
int CmdExport(const CommandArgs& args);     // export MAP --out FILE [--format F] [--crs EPSG:N]
int CmdTrace(const CommandArgs& args);      // trace SCAN --from U,V --to U,V
int CmdOrient(const CommandArgs& args);     // orient SCAN --points FILE [--sheet NOM ...]
int CmdJoin(const CommandArgs& args);       // join OUT.bim MAP1.bim MAP2.bim ...

// True when the arguments ask for the command's help ("--help" or "-h").
bool WantsHelp(const CommandArgs& args);

}  // namespace travik
