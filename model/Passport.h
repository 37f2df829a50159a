// The sheet passport (".psp"): eleven text entries, one line each, cp1251 with CR LF.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace travik {

constexpr int kPassportLines = 11;

// The entries in file order: nomenclature, coordinate system, source material, start
// date, end date, executor, accepted by, correspondence to the terrain, height system,
// producing enterprise, scale.
struct TPassport {
    std::array<std::string, kPassportLines> Entries;
    bool operator==(const TPassport&) const = default;
};

// The values the passport dialog starts with when there is no file.
TPassport DefaultPassport();

// The entries from a passport text: lines ended by CR LF (or LF alone); entries beyond
// the end of a short file are empty, lines after the eleventh are ignored.
TPassport DecodePassport(std::string_view cp1251Text);
// Eleven lines in cp1251, each ended by CR LF. Throws TravikError (naming `target`) for an
// entry with a line break or with characters cp1251 cannot hold.
std::string EncodePassport(const TPassport& passport, const std::string& target = {});

TPassport ReadPassportFile(const std::string& pspPath);
void WritePassportFile(const std::string& pspPath, const TPassport& passport);

}  // namespace travik
