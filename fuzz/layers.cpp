// Fuzzes the layer list readers: the list of layer names, a display layer's codes and a
// DXF layer's colour and codes. Beyond "no crash", checks that a refusal names the file,
// that an accepted list keeps to the line limit, and that writing an RTF list and reading
// it back gives the same names.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Rtf.h"
#include "symbology/LayerLists.h"

using namespace travik;

namespace {

void Expect(bool ok) {
    if (!ok) std::abort();
}

bool Names(const std::string& path, const TravikError& e) {
    return std::string(e.what()).find(path) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        std::string d = "/tmp/travik-fuzz-layers-" + std::to_string(::getpid());
        ::mkdir(d.c_str(), 0700);
        return d;
    }();
    const std::string path = dir + "/Sloys.rtf";
    const std::string again = dir + "/again.rtf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    try {
        const std::vector<std::string> names = ReadLayerList(path);
        for (const std::string& n : names) {
            Expect(n.find('\n') == std::string::npos);
            Expect(n.size() <= 4 * kMaxTextListLineChars);
        }
        // RTF lines are what the writer writes; plain lines may hold bytes it drops.
        if (size >= 5 && std::string(reinterpret_cast<const char*>(data), 5) == "{\\rtf") {
            WriteLayerList(again, names);
            Expect(ReadLayerList(again) == names);
        }
    } catch (const TravikError& e) {
        Expect(Names(path, e));
    }
    try {
        ReadLayerCodes(path);
    } catch (const TravikError& e) {
        Expect(Names(path, e));
    }
    try {
        const DxfLayerFile dxf = ReadDxfLayerFile(path);
        Expect(dxf.ColorName.find('\n') == std::string::npos);
    } catch (const TravikError& e) {
        Expect(Names(path, e));
    }
    return 0;
}
