// Reading and writing the ".psp" sheet passport.
#include "model/Passport.h"

#include "platform/BinaryIO.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

// Converts the sheet passport between its entries in memory and cp1251 text, where an entry is
// known only by its line position. Decoding tolerates missing lines and either line end, while
// encoding throws rather than write text that would not read back the same. The file functions add
// only whole-file reading and replacing around the two.
TPassport DefaultPassport() {
    TPassport p;
    p.Entries[1] = "Географическая 1942 г.";
    p.Entries[8] = "Балтийская";
    p.Entries[9] = "ВЕРСАН";
    p.Entries[10] = "1:";
    return p;
}

TPassport DecodePassport(std::string_view text) {
    TPassport p;
    size_t pos = 0;
    for (int i = 0; i < kPassportLines && pos < text.size(); ++i) {
        size_t end = text.find('\n', pos);
        // Computed before end is replaced by the text size, since npos is what marks a last line
        // without LF. For A, CR, LF, B the first pass finds LF at 2 and resumes at 3; the second
        // takes B and stops at 4.
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        p.Entries[size_t(i)] = fromCp1251(line);
        pos = next;
    }
    return p;
}

std::string EncodePassport(const TPassport& passport, const std::string& target) {
    std::string where = target.empty() ? std::string() : target + ": ";
    std::string out;
    for (int i = 0; i < kPassportLines; ++i) {
        const std::string& e = passport.Entries[size_t(i)];
        // A line break inside an entry would shift every later entry by a line.
        if (e.find_first_of("\r\n") != std::string::npos)
            throw TravikError(where + "строка " + std::to_string(i + 1) +
                              " паспорта содержит перевод строки");
        auto win = toCp1251(e);
        if (!win)
            throw TravikError(where + "строка " + std::to_string(i + 1) +
                              " паспорта содержит символы вне кодировки Windows-1251");
        out += *win;
        out += "\r\n";
    }
    return out;
}

TPassport ReadPassportFile(const std::string& pspPath) {
    Bytes bytes = ReadWholeFile(pspPath);
    return DecodePassport(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WritePassportFile(const std::string& pspPath, const TPassport& passport) {
    // An entry that cannot be encoded throws before ReplaceFile runs, so the existing file stays.
    ReplaceFile(pspPath, EncodePassport(passport, pspPath));
}

}  // namespace travik
