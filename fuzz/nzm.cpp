// Fuzzes the ".nzm" names reader; what it accepts must write and read back stably.
#include "fuzz/FileRoundTrip.h"
#include "model/NamesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    fuzz::CheckRoundTrip(
        [](const std::uint8_t* d, size_t n) {
            NameListT names;
            DecodeNamesFile(d, n, "fuzz.nzm", names);
            return EncodeNamesFile(names);
        },
        data, size);
    return 0;
}
