// Fuzzes the ".orm" orientation reader: the first 132 bytes must come back unchanged.
#include <cstring>

#include "fuzz/FileRoundTrip.h"
#include "model/OrientationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    try {
        OrientationRecord rec = DecodeOrientationRecord(data, size, "fuzz.orm");
        Bytes out = EncodeOrientationRecord(rec);
        if (out.size() != kOrientationRecordSize || std::memcmp(out.data(), data, out.size()) != 0)
            std::abort();
    } catch (const TravikError&) {
        if (size >= kOrientationRecordSize) std::abort();  // a whole record is never refused
    }
    return 0;
}
