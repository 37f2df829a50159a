// Fuzzes the ".bim" map reader; what it accepts must write and read back stably.
#include "fuzz/FileRoundTrip.h"
#include "model/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    fuzz::CheckRoundTrip(
        [](const std::uint8_t* d, size_t n) {
            MapState map;
            DecodeMapFile(d, n, "fuzz.bim", map);
            return EncodeMapFile(map);
        },
        data, size);
    return 0;
}
