// cp1251 <-> UTF-8 through iconv.
#include "platform/Codec.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace travik {

namespace {

// iconv descriptors are costly to open; keep one per direction, guarded for safety.
struct Converter {
    iconv_t cd;
    std::mutex lock;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as (iconv_t)-1 rather than null, so that value must not reach
        // iconv_close.
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    // Returns false when the input holds a character the target cannot hold.
    bool run(std::string_view in, std::string& out) {
        std::lock_guard<std::mutex> guard(lock);
        if (cd == reinterpret_cast<iconv_t>(-1)) return false;
        // The descriptor is shared between calls; this puts it back in its initial state, whatever
        // an earlier run that stopped on an error left in it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        std::vector<char> buffer(in.size() * 4 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        while (srcLeft > 0) {
            size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    // The resize may move the storage and leave dst dangling, so the count of
                    // bytes written is taken first and dst is rebuilt from it. src and srcLeft
                    // already stand past the converted input, and the loop resumes there.
                    size_t used = buffer.size() - dstLeft;
                    buffer.resize(buffer.size() * 2);
                    dst = buffer.data() + used;
                    dstLeft = buffer.size() - used;
                    continue;
                }
                return false;
            }
        }
        out.assign(buffer.data(), buffer.size() - dstLeft);
        return true;
    }
};

// The descriptor is opened on the first call, which toCp1251 makes only for text with a non-ASCII
// byte.
Converter& toWin() {
    static Converter c("CP1251", "UTF-8");
    return c;
}
Converter& fromWin() {
    static Converter c("UTF-8", "CP1251");
    return c;
}

}  // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): D0 9F D0 B1 gives 2.
int charCount(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

// The byte 0x98 has no character in cp1251. A text read with one keeps it as U+0098 (the
// C1 control of the same number, which no keyboard types), so that it is written back as
// the byte it was: a map holding one opens, saves and joins unchanged.
constexpr std::string_view kUnassigned = "\xC2\x98";

}  // namespace

std::optional<std::string> toCp1251(std::string_view utf8) {
    if (const size_t at = utf8.find(kUnassigned); at != std::string_view::npos) {
        auto before = toCp1251(utf8.substr(0, at));
        auto after = toCp1251(utf8.substr(at + kUnassigned.size()));
        if (!before || !after) return std::nullopt;
        return *before + '\x98' + *after;
    }
    bool ascii = true;
    for (unsigned char c : utf8)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return std::string(utf8);
    std::string out;
    if (!toWin().run(utf8, out)) return std::nullopt;
    return out;
}

bool fitsCp1251(std::string_view utf8) { return toCp1251(utf8).has_value(); }

std::string fromCp1251(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    size_t start = 0;
    // Convert runs; the byte 0x98 has no character in cp1251 and iconv refuses it.
    for (size_t i = 0; i <= cp1251.size(); ++i) {
        if (i == cp1251.size() || static_cast<unsigned char>(cp1251[i]) == 0x98) {
            std::string_view run = cp1251.substr(start, i - start);
            bool ascii = true;
            for (unsigned char c : run)
                if (c >= 0x80) {
                    ascii = false;
                    break;
                }
            if (ascii) {
                out.append(run);
            } else {
                std::string part;
                fromWin().run(run, part);
                out += part;
            }
            if (i < cp1251.size()) out += kUnassigned;
            start = i + 1;
        }
    }
    return out;
}

std::string leftChars(std::string_view utf8, int count) {
    int n = 0;
    size_t i = 0;
    for (; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) != 0x80) {
            // Stopping at the lead byte of the next character keeps the last one whole: D0 9F D0
            // B1 with count 1 stops at i = 2. A shorter text comes back entire.
            if (n == count) break;
            ++n;
        }
    }
    return std::string(utf8.substr(0, i));
}

}  // namespace travik
