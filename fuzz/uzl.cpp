// Fuzzes the ".uzl" node reader; what it accepts must write and read back stably.
#include "fuzz/FileRoundTrip.h"
#include "model/NodeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    fuzz::CheckRoundTrip(
        [](const std::uint8_t* d, size_t n) {
            NodeListT nodes;
            DecodeNodeFile(d, n, "fuzz.uzl", nodes);
            return EncodeNodeFile(nodes);
        },
        data, size);
    return 0;
}
