// Fuzzes the ".psp" passport reader; what it reads must write and read back stably.
#include <string>

#include "fuzz/FileRoundTrip.h"
#include "model/Passport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace travik;
    fuzz::CheckRoundTrip(
        [](const std::uint8_t* d, size_t n) {
            TPassport p = DecodePassport(std::string_view(reinterpret_cast<const char*>(d), n));
            std::string text = EncodePassport(p);
            return fuzz::Bytes(text.begin(), text.end());
        },
        data, size);
    return 0;
}
