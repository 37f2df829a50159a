// Fuzzes the ".dor" residuals reader; what it accepts must write and read back stably.
#include "fuzz/FileRoundTrip.h"
#include "model/OrientationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    fuzz::CheckRoundTrip(
        [](const std::uint8_t* d, size_t n) {
            return EncodeResiduals(DecodeResiduals(d, n, "fuzz.dor"));
        },
        data, size);
    return 0;
}
