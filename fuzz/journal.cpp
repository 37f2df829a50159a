// Fuzzes the recovery journal's reader and its replay onto a small map: whatever a journal
// holds, the replayed map can be saved, and undoing every replayed step gives back the map
// it was replayed onto.
#include <cstdio>
#include <cstdlib>

#include "model/EditJournal.h"
#include "model/MapDocument.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "platform/Error.h"
#include "tests/model/MapImage.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    JournalContents journal;
    try {
        journal = DecodeJournal(Bytes(data, data + size), "fuzz.journal");
    } catch (const TravikError&) {
        return 0;
    }
    Workspace ws;
    testing_support::FillSmallMap(ws.map);
    MapDocument doc(ws.map);
    const Bytes objects = EncodeMapFile(ws.map), names = EncodeNamesFile(ws.map.NameList);
    ReplayJournal(doc, journal);
    try {
        EncodeMapFile(ws.map);
        EncodeNamesFile(ws.map.NameList);
        EncodeNodeFile(ws.map.NodeList);
    } catch (const TravikError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Fail("the replayed map cannot be saved");
    }
    while (doc.Undo()) {
    }
    if (EncodeMapFile(ws.map) != objects) Fail("undoing the replay does not give the objects back");
    if (EncodeNamesFile(ws.map.NameList) != names) Fail("undoing the replay does not give the names back");
    if (!ws.map.NodeList.empty()) Fail("undoing the replay leaves nodes");
    return 0;
}
